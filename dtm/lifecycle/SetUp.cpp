// From a fresh or loaded data set to a configured DTM.

#include <algorithm>

#include "communication/Answers.h"
#include "dtm/lifecycle/DtmLifeCycle.h"
#include "dtm/lifecycle/WorkingCopies.h"
#include "dtm/storage/DataSetFormat.h"
#include "interfaces/Channels.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "support/xml/XmlQuery.h"

namespace {

constexpr std::pair<std::wstring_view, UserLevel> kUserLevels[] = {
    {L"observer", ulOBSERVER},
    {L"operator", ulOPERATOR},
    {L"maintenance", ulMAINTENANCE},
    {L"planningEngineer", ulPLANNING_ENGINEER},
};

std::optional<std::wstring> NameOfDeviceType(const XmlNode& deviceType) {
    return GetXmlValueBSTROpt(deviceType, L"./fdt:VersionInformation/@name");
}

}  // namespace

XmlDocument DtmLifeCycle::RequireDocument(BSTR xml) {
    auto document = XmlHandler().LoadXMLDocument(TextOf(xml));
    if (!document) Throw(E_FAIL);
    return document;
}

STDMETHODIMP DtmLifeCycle::Environment(BSTR systemTag, IFdtContainer* container, VARIANT_BOOL* ok) noexcept {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    if (!systemTag || !container) return E_INVALIDARG;

    const HRESULT result = Attempt([&] {
        SetEnvironment(systemTag, container);
        StartDtm();
    });
    return Answer(ok, SUCCEEDED(result));
}

STDMETHODIMP DtmLifeCycle::Environment2(BSTR systemTag, IFdtContainer* container, BSTR frameVersion,
                                        VARIANT_BOOL* ok) noexcept {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    if (!systemTag || !container || !frameVersion) return E_INVALIDARG;

    const HRESULT result = Attempt([&] {
        SetEnvironment(systemTag, container);
        if (!*systemTag || !*frameVersion) Throw(E_INVALIDARG);
        ReadFrameVersion(frameVersion);
        StartDtm();
    });
    return Answer(ok, SUCCEEDED(result));
}

void DtmLifeCycle::SetEnvironment(BSTR systemTag, IFdtContainer* container) {
    if (!InState(dsINIT_NEW, dsLOADED)) Throw(E_FAIL);
    Setup().systemTag = TextOf(systemTag);
    Require<IFrameDtmEvents>(container);
    Setup().container = container;
    // A released instance can be set up again, and by another frame.
    Setup().fdt121 = false;
    m_bReleasing = false;

    Bstr schemaFolder;
    ThrowIfFailed(container->GetXmlSchemaPath(schemaFolder.Receive()));
    if (const HRESULT result = XmlHandler().InitializeSchemaCache(schemaFolder.Text()); FAILED(result)) {
        Trace(FormatBSTR(L"InitializeSchemaCache returned 0x%X, maybe there is a problem with MSXML.", result));
        Throw(result);
    }
}

void DtmLifeCycle::ReadFrameVersion(BSTR frameVersion) {
    const XmlNode version = RequireNode(RequireDocument(frameVersion), L"FDT/FrameVersion/fdtvers:FDTVersion");
    const LONG release = GetXmlValueI4(version, L"@release");
    if (GetXmlValueI4(version, L"@major") != 1 || GetXmlValueI4(version, L"@minor") != 2) Throw(E_FAIL);
    if (release != 0 && release != 1) Throw(E_FAIL);

    Setup().fdt121 = release == 1;
    if (const auto channels = Self<IqvFdtChannelContainer4>(); channels && Setup().fdt121)
        channels->BroadcastEvent(CFdtVariant(LONG{AXN_SET_FDT_VERSION}), CFdtVariant(release));
}

void DtmLifeCycle::StartDtm() {
    const bool loaded = State() == dsLOADED;
    if (const HRESULT result = loaded ? Attempt([&] { InitDataSet(); }) : S_OK; FAILED(result)) {
        Trace(FormatBSTR(L"Could not initialize according to device type: 0x%08X!", result));
        Setup().container.Reset();
        Throw(result);
    }

    m_threadManager.StartThread(ControllingUnknown());
    m_threadManager.PostDtmMessageSync(ATTACH_FRAME_SYNC, Setup().container.Get());
    EnterState(loaded ? dsINITIALIZED : dsENVIRONMENT_SET);
}

STDMETHODIMP DtmLifeCycle::InitNew(BSTR deviceType, VARIANT_BOOL* ok) noexcept {
    RETURN_IF_NULL(ok, E_POINTER);
    if (!deviceType || State() != dsENVIRONMENT_SET) return Answer(ok, false);

    const HRESULT result = Attempt([&] {
        const XmlNode element = RequireNode(RequireDocument(deviceType), L"FDT/fdt:DtmDeviceType");
        Setup().dataSetText = XmlOf(element);
        CheckDeviceTypeText(Setup().dataSetText);  // or the data set could be saved, but never loaded
        if (!SelectDeviceType(element)) Throw(E_FAIL);

        ScopeExit forgetDeviceType([&] { Setup().dataSetText.clear(); });
        InitDataSet();
        forgetDeviceType.Dismiss();
        EnterState(dsINITIALIZED);
    });
    return Answer(ok, SUCCEEDED(result));
}

// Only a device type that the DTM's own information lists.
bool DtmLifeCycle::SelectDeviceType(const XmlNode& deviceType) {
    const auto name = NameOfDeviceType(deviceType);
    if (!name) return false;

    Bstr information;
    ThrowIfFailed(Require<IDtmInformation>(ControllingUnknown())->GetInformation(information.Receive()));
    return std::ranges::any_of(SelectNodes(RequireDocument(information), L"//fdt:DtmDeviceType"),
                               [&](const XmlNode& listed) { return NameOfDeviceType(listed) == name; });
}

void DtmLifeCycle::InitDataSet() {
    if (Setup().dataSetText.empty()) Throw(E_UNEXPECTED);

    if (const auto lists = Self<IqvFDTParamList>()) {
        const XmlNode deviceType = SelectNode(LoadXmlString(Setup().dataSetText), L"fdt:DtmDeviceType");
        CreateWorkingCopies(ListStore(lists), deviceType ? NameOfDeviceType(deviceType).value_or(L"") : L"");
    }
    RegisterChannels();
    ThrowIfFailed(BuildAddressTable());
}

void DtmLifeCycle::RegisterChannels() {
    const auto channels = Self<IqvFdtChannelContainer4>();
    if (!channels) return;

    VARIANT_BOOL registered = VARIANT_FALSE;
    HRESULT result = channels->RegisterChannelObjects(&registered);
    if (SUCCEEDED(result) && !registered) result = E_UNEXPECTED;
    if (FAILED(result)) {
        Trace(FormatBSTR(L"Could not initialize the channels: 0x%08X!", result));
        Setup().container.Reset();
        Throw(result);
    }
}

STDMETHODIMP DtmLifeCycle::Config(BSTR userInformation, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    if (!userInformation || State() != dsINITIALIZED) return S_FALSE;
    if (FAILED(Attempt([&] { ApplyUserLevel(userInformation); }))) return S_FALSE;
    EnterState(dsCONFIGURED);

    // The first working-out of what may be edited, and so the first that the user's level takes part in.
    auto& parameters = ParameterHandler();
    Attempt([&] {
        const HandlerBracket modification(parameters);
        parameters.RecalculateRelations(ValueSource::DataSet);
    });
    for (const ParameterId id : parameters.ParameterIds()) parameters.RevalidateParameter(id);
    return Answer(ok, true);
}
CATCH_AS_HRESULT

// A level that we do not know leaves the user an observer.
void DtmLifeCycle::ApplyUserLevel(BSTR userInformation) {
    const auto name = GetXmlValueBSTR(RequireDocument(userInformation), L"*/FDTUserInformation/@userLevel");
    const auto* known = std::ranges::find(kUserLevels, name, [](const auto& entry) { return entry.first; });
    const UserLevel level = Setup().userLevel = known != std::end(kUserLevels) ? known->second : ulOBSERVER;

    auto& parameters = ParameterHandler();
    for (const ParInfo& parameter : parameters.Records())
        if (level < parameter.m_lAttribute1) parameters.SetFlag(parameter.m_lId, PARAM_OFFLINE_WRITE, false);
    parameters.SetUserLevel(level);
    ThrowIfFailed(Announce(AXN_SET_USER_LEVEL, level));
}
