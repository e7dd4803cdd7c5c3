#include "ui/qvFDT_BaseActiveXImpl.h"

#include "interfaces/Fdt.h"
#include "platform/Com.h"
#include "platform/Handle.h"
#include "support/VariantConversion.h"
#include "support/translation/TranslatedText.h"
#include "ui/ControlSchemas.h"

namespace {

const wchar_t* BuiltInText(ControlMessage id) noexcept {
    switch (id) {
        using enum ControlMessage;
        case UploadError: return L"There was an error during upload parameters.\r\nDo you want to stop upload?";
        case UploadCaption: return L"Upload Parameters";
        case DownloadError: return L"There was an error during download parameters.\r\nDo you want to stop download?";
        case DownloadCaption: return L"Download Parameters";
        case ChangedInDevice: return L"Parameter changed in the device, do you want to load the changes to the DTM?";
        case ChangedInDtm: return L"Parameter changed in the DTM, do you want to store the changes to the device?";
        case Warning: return L"Warning";
        case ApplyChanges: return L"Apply changes?";
        case DeviceBusy: return L"The device is busy with another command. Please try again when it has finished.";
        case KeepHeldChanges:
            return L"Some of the values typed cannot be written at the moment, and wait in their fields.\r\nKeep "
                   L"the window open for them?";
    }
    return L"";
}

}  // namespace

CqvFDT_BaseActiveXImpl::CqvFDT_BaseActiveXImpl(const CLSID& classId, std::span<const CActXParInfo> map, long dialogType)
    : m_classId(classId), m_mode{.dialogType = dialogType}, m_parameters(map, *this, m_dtm, m_mode) {}

STDMETHODIMP CqvFDT_BaseActiveXImpl::Initialize(IUnknown* dtm, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    RETURN_IF_NULL(dtm, E_POINTER);
    const auto alive = KeepAlive();

    m_dtm = {};
    AttachDtm(dtm);
    m_parameters.ConnectDisplayControls(ControllingUnknown());
    OnConnected();
    if (m_mode.Is(AXDLG_ONLINE) && m_mode.dtmState != dsONLINE)
        m_parameters.ReadStaticParameters();
    else
        m_parameters.ReadAllParameters();

    Notify(CFdtVariant(AXN_SET_LANGUAGE), CFdtVariant(m_mode.language));
    if (m_mode.Is(AXDLG_ONLINE)) {
        m_mode.online = m_mode.controlState == csONLINE;
        m_parameters.SetEditable(m_mode.online);
    }
    *ok = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseActiveXImpl::Terminate(VARIANT_BOOL* ok) noexcept {
    RETURN_IF_NULL(ok, E_POINTER);
    m_parameters.DisconnectDisplayControls();
    m_dtm = {};
    *ok = VARIANT_TRUE;
    return S_OK;
}

// Whatever the user must know is put to them by the operation that failed; these texts are for derived controls.
STDMETHODIMP CqvFDT_BaseActiveXImpl::ShowErrorMessage(BSTR) noexcept {
    return E_NOTIMPL;
}

STDMETHODIMP CqvFDT_BaseActiveXImpl::ShowMessage(VARIANT, BSTR text, VARIANT) noexcept {
    ShowErrorMessage(text);
    return S_OK;
}

HRESULT CqvFDT_BaseActiveXImpl::ReportError(HRESULT result, const wchar_t* format) {
    ShowErrorMessage(Bstr(FormatBSTR(format, result)));
    return result;
}

STDMETHODIMP CqvFDT_BaseActiveXImpl::GetInfo(VARIANT kind, VARIANT* info) noexcept try {
    RETURN_IF_NULL(info, E_POINTER);
    VariantInit(info);
    auto answer = AnswerInfo(VariantToULong(kind));
    if (!answer) return S_FALSE;
    *info = answer->Detach();
    return S_OK;
}
CATCH_AS_HRESULT

std::optional<CFdtVariant> CqvFDT_BaseActiveXImpl::AnswerInfo(ULONG kind) {
    if (kind == AXINFO_UPDATE_LIST) return PackParamUpdateInfoList(m_parameters.UpdateList());
    if (kind == AXINFO_PARAMETER_IDS) return MakeULongArray(m_parameters.ParameterIds());
    return std::nullopt;
}

STDMETHODIMP CqvFDT_BaseActiveXImpl::SetInfo(VARIANT, VARIANT) noexcept {
    return S_FALSE;
}

STDMETHODIMP CqvFDT_BaseActiveXImpl::SetFdtContainer(IUnknown* container) noexcept try {
    const auto frame = Query<IFdtContainer>(container);
    RETURN_IF_NULL(frame, S_FALSE);
    Bstr folder;
    RETURN_IF_FAILED(frame->GetXmlSchemaPath(folder.Receive()));
    return UseSchemaFolder(folder.Text(), L"InitializeSchemaCache returned 0x%X, maybe there isa problem with MSXML.");
}
CATCH_AS_HRESULT

HRESULT CqvFDT_BaseActiveXImpl::UseSchemaFolder(const std::wstring& folder, const wchar_t* failureFormat) {
    const HRESULT result = Attempt([&] { m_xml = ControlXmlHandler(folder); });
    return FAILED(result) ? ReportError(result, failureFormat) : result;
}

XmlDocument CqvFDT_BaseActiveXImpl::LoadXMLDocument(std::wstring_view xml) {
    if (!m_xml) Throw(E_POINTER);
    return m_xml->LoadXMLDocument(xml);
}

std::wstring CqvFDT_BaseActiveXImpl::GetToolkitMessage(ControlMessage id) const {
    return ToolkitMessageText(m_dtm.Unknown(), static_cast<long>(id), BuiltInText(id));
}

std::optional<std::wstring> CqvFDT_BaseActiveXImpl::GetClassText(const wchar_t* item) const {
    LPOLESTR received = nullptr;
    if (!m_dtm || FAILED(OleRegGetUserType(m_classId, USERCLASSTYPE_FULL, &received))) return std::nullopt;
    const Owned<LPOLESTR, CoTaskMemFree> className(received);
    return TranslatedText(m_dtm.Unknown(),
                          FormatBSTR(L"localization/ActiveXList/ActiveX[@classname=\"%s\"]/%s", className.get(), item));
}

HRESULT CqvFDT_BaseActiveXImpl::ReadDeviceParameter(size_t row) {
    const auto rows = m_parameters.Rows();
    if (!m_dtm) return ReportError(E_POINTER, L" Could not retrieve private interface of dtm!");
    if (rows.empty()) return ReportError(S_FALSE, L"No Parameter in Paramter Map!");
    if (row >= rows.size()) return E_INVALIDARG;

    const HRESULT result = m_dtm.RequestRead(rows[row].parameterId);
    return result == S_OK ? S_OK : ReportError(result, L"ReadDeviceParameter failed (hRes = %08X)!");
}

HRESULT CqvFDT_BaseActiveXImpl::WriteDeviceParameter(size_t row) {
    const auto rows = m_parameters.Rows();
    if (!m_dtm) return ReportError(E_POINTER, L"Could not retrieve private interface of dtm!");
    if (rows.empty()) return ReportError(S_FALSE, L"No Parameter Map in Parameter Map!");
    if (row >= rows.size()) return E_INVALIDARG;

    const auto value = m_parameters.ReadParameterDisplayByID(rows[row].parameterId);
    if (!value) return ReportError(E_FAIL, L"ReadParameterDisplayByID failed (hRes = %08X)!");
    const HRESULT result = m_dtm.RequestWrite(rows[row].parameterId, *value);
    return result == S_OK ? S_OK : ReportError(result, L"WriteDeviceParameter failed (hRes = %08X)!");
}
