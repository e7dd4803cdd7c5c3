// Whether the connected device is the one that the data set describes.

#include <optional>

#include "communication/Answers.h"
#include "communication/client/qvFDT_GenericCommClientImpl.h"
#include "interfaces/DtmCore.h"
#include "interfaces/DtmServices.h"
#include "interfaces/Parameters.h"
#include "parameters/ParameterFlags.h"
#include "platform/Bstr.h"
#include "platform/SafeArray.h"
#include "platform/Scope.h"
#include "platform/Text.h"
#include "platform/Wait.h"
#include "support/VariantConversion.h"
#include "support/translation/TranslatedText.h"

namespace {

constexpr DWORD kVerificationTimeoutMs = 30000;

struct Message {
    long id;
    const wchar_t* builtIn;
};

constexpr Message kQuestion{7002,
                            L"The device verification between DTM and connected device failed.\n"
                            L"Further online use of this DTM might lead to unexpected results!\n\n"
                            L"Would you like to disconnect?\n\n"
                            L"Information: \texpected \t<>\tread from device\n\n"};
constexpr Message kReadFailed{7003, L"%s: read failed\n"};
constexpr Message kTitle{7004, L"Error: Online Device Verification"};

std::wstring Translated(IUnknown* dtm, const Message& message) {
    return ToolkitMessageText(dtm, message.id, message.builtIn);
}

std::optional<std::wstring> AsText(CFdtVariant value) {
    if (FAILED(value.ChangeType(VT_BSTR))) return std::nullopt;
    return TextOf(value.bstrVal);
}

// A parameter's default value is what the device must hold.
struct Expectation {
    std::wstring name;
    std::wstring value;
};

std::optional<Expectation> ExpectationOf(IqvFdtParameterInfo& parameters, const VARIANT& id) {
    CFdtVariant exists, name, value;
    const auto read = [&](ParameterMember member, CFdtVariant& into) {
        return SUCCEEDED(parameters.GetInfo(id, CFdtVariant(member), into.Receive()));
    };
    if (!read(PARINFO_EXISTS, exists) || exists.vt != VT_BOOL || !exists.boolVal) return std::nullopt;
    if (!read(PARINFO_NAME, name) || !read(PARINFO_DEFAULT, value)) return std::nullopt;
    const auto nameText = AsText(name), valueText = AsText(value);
    if (!nameText || !valueText) return std::nullopt;
    return Expectation{*nameText, *valueText};
}

// The parameter's line of the report; empty when the device agrees.
std::wstring Difference(IUnknown* dtm, IqvFdtDirectParameterAccess& device, const VARIANT& id,
                        const Expectation& expected) {
    CFdtVariant value;
    if (FAILED(device.ReadParameterDirect(id, value.Receive()))) {
        // A translation is outside text, so it is never used as a format.
        std::wstring line = Translated(dtm, kReadFailed);
        if (const size_t place = line.find(L"%s"); place != line.npos) line.replace(place, 2, expected.name);
        return line + L"\n";
    }
    const auto actual = AsText(value);
    if (!actual || *actual == expected.value) return {};
    return FormatBSTR(L"%s: \t'%s' \t<>\t'%s'\n", expected.name, expected.value, *actual);
}

bool UserWantsToDisconnect(IUnknown* dtm, const std::wstring& report) {
    LONG answer = IDNO;
    if (const auto user = Query<IqvFdtActiveXContainer>(dtm)) {
        user->ShowUserMessage(Bstr(Translated(dtm, kQuestion) + L"\n\n" + report), Bstr(Translated(dtm, kTitle)),
                              CFdtVariant(ULONG{MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2}), &answer);
    }
    return answer == IDYES;
}

}  // namespace

STDMETHODIMP CqvFDT_GenericCommClientImpl::VerifyDevice(VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    const ScopeExit wakeWaiter([this] { m_verificationEvent.Set(); });
    const HRESULT result = VerifyDeviceData();
    *ok = ToVariantBool(result == S_OK);
    return result;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::GetVerificationSetting(VARIANT* status, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(status, E_INVALIDARG);
    ClearAnswer(ok);
    *status = CFdtVariant(m_eDeviceVerificationStatus).Detach();
    return Answer(ok, true);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::SetVerificationSetting(VARIANT status, VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    if (status.vt == VT_EMPTY) return E_INVALIDARG;
    const auto converted = TryConvert<VerificationStatus>(status);
    RETURN_IF_NULL(converted, E_FAIL);
    m_eDeviceVerificationStatus = *converted;
    return Answer(ok, true);
}
CATCH_AS_HRESULT

HRESULT CqvFDT_GenericCommClientImpl::EndVerification(VerificationStatus status, HRESULT result) noexcept {
    m_eDeviceVerificationStatus = status;
    return result;
}

HRESULT CqvFDT_GenericCommClientImpl::VerifyDeviceData() {
    using enum VerificationStatus;
    if (m_eDeviceVerificationStatus == Running)
        WaitWithMessagePump(m_verificationEvent.Handle(), kVerificationTimeoutMs);
    if (m_eDeviceVerificationStatus == Done) return S_OK;
    m_eDeviceVerificationStatus = Running;
    m_verificationEvent.Reset();

    const auto lists = Self<IqvFDTParamList>();
    if (!lists) return EndVerification(Done, E_NOINTERFACE);
    const auto connected = m_connections.Connected();
    if (connected.empty()) return EndVerification(Done, S_OK);

    const CFdtVariant listKey(L"DeviceVerification\\" + connected.front().protocolId);
    VARIANT_BOOL exists = VARIANT_FALSE, ok = VARIANT_FALSE;
    if (FAILED(lists->ListExists(listKey, &exists, &ok)) || !exists) return EndVerification(Done, S_OK);
    CFdtVariant members;
    if (FAILED(lists->GetMembers(listKey, members.Receive(), &ok)) || !ok) return EndVerification(NotVerified, E_FAIL);
    if (members.IsEmpty()) return EndVerification(Done, S_OK);
    if (members.vt != kVariantArray) return E_UNEXPECTED;
    return CompareVerificationData(VariantsOf(members),
                                   *Require<IqvFdtDirectParameterAccess>(connected.front().connection).Get());
}

HRESULT CqvFDT_GenericCommClientImpl::CompareVerificationData(std::span<const VARIANT> members,
                                                              IqvFdtDirectParameterAccess& device) {
    using enum VerificationStatus;
    const auto parameters = Self<IqvFdtParameterInfo>();
    if (!parameters) return EndVerification(NotVerified, E_NOINTERFACE);
    if (members.empty()) return EndVerification(Done, S_OK);

    const auto showProgress = [this](size_t percent, bool running) {
        Self<IqvFdtBaseDTM>()->ShowProgress(Bstr(L"Device Verification"), static_cast<LONG>(percent),
                                            ToVariantBool(running));
    };
    std::wstring report;
    bool online = true;
    showProgress(0, true);
    for (size_t i = 0; online && i < members.size(); ++i) {
        showProgress(i * 100 / members.size(), true);
        const auto expected = ExpectationOf(*parameters.Get(), members[i]);
        if (!expected) continue;
        online = ClientState() == dsONLINE;
        if (online) report += Difference(ControllingUnknown(), device, members[i], *expected);
    }
    showProgress(100, false);

    if (online && report.empty()) return EndVerification(Done, S_OK);
    if (!online || ClientState() != dsONLINE) return EndVerification(Failed, S_FALSE);
    if (!UserWantsToDisconnect(ControllingUnknown(), report)) return EndVerification(Done, S_OK);
    PostGoOffline();
    return EndVerification(Failed, S_FALSE);
}
