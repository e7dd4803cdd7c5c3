#include "dtm/audit/qvFDT_AuditTrailImpl.h"

#include "platform/Com.h"
#include "support/FdtNames.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlDocument.h"

namespace {

constexpr wchar_t kDeviceStatusEvent[] =
    L"<?xml version=\"1.0\"?>\n"
    L"<FDT xmlns          =\"x-schema:DTMAuditTrailSchema.xml\"\n"
    L"\t xmlns:fdt      =\"x-schema:FDTDataTypesSchema.xml\">\n"
    L"\t<AuditTrailEvent %s >\n"
    L"\t\t<AuditTrailDeviceStatusEvent fdt:statusFlag=\"%s\">\n"
    L"\t\t\t%s \n"
    L"\t\t</AuditTrailDeviceStatusEvent>\n"
    L"\t</AuditTrailEvent>\n"
    L"</FDT>";

constexpr wchar_t kStatusInformation[] =
    L"<fdt:StatusInformation readAccess=\"1\" writeAccess=\"0\">\n"
    L"\t<fdt:EnumeratorEntry index=\"%d\" name=\"%s\" %s />\n"
    L"</fdt:StatusInformation>\n";

constexpr wchar_t kFunctionEvent[] =
    L"<?xml version=\"1.0\"?>\n"
    L"<FDT xmlns          =\"x-schema:DTMAuditTrailSchema.xml\"\n"
    L"\t xmlns:fdt      =\"x-schema:FDTDataTypesSchema.xml\">\n"
    L"\t<AuditTrailEvent %s >\n"
    L"\t\t<AuditTrailFunctionEvent fdt:display=\"%s\"/>\n"
    L"\t</AuditTrailEvent>\n"
    L"</FDT>";

constexpr wchar_t kVariableEvent[] =
    L"<?xml version=\"1.0\"?>\n"
    L"<FDT xmlns\t\t=\"x-schema:DTMAuditTrailSchema.xml\"\n"
    L"     xmlns:fdt\t=\"x-schema:FDTDataTypesSchema.xml\">\n"
    L"\t<AuditTrailEvent %s>\n"
    L"\t\t<AuditTrailVariableEvent fdt:name=\"%s\">\n"
    L"\t\t\t<ChangedFrom>\n"
    L"\t\t\t\t<AuditTrailVariable fdt:display=\"%s\"/>\n"
    L"\t\t\t</ChangedFrom>\n"
    L"\t\t\t<ChangedTo>\n"
    L"\t\t\t\t<AuditTrailVariable fdt:display=\"%s\"/>\n"
    L"\t\t\t</ChangedTo>\n"
    L"\t\t</AuditTrailVariableEvent>\n"
    L"\t</AuditTrailEvent>\n"
    L"</FDT>\n";

std::wstring Escaped(BSTR text) {
    return EscapeXmlAttributeText(TextOf(text));
}

std::wstring OptionalAttribute(const wchar_t* name, BSTR value) {
    return SysStringLen(value) ? FormatBSTR(L" %s=\"%s\" ", name, Escaped(value)) : L" ";
}

std::wstring EventAttribute(BSTR descriptor) {
    return OptionalAttribute(L"fdt:descriptor", descriptor);
}

}  // namespace

STDMETHODIMP CqvFDT_AuditTrailImpl::Transaction(VARIANT_BOOL begin, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_UNEXPECTED);
    const bool open = begin != VARIANT_FALSE;
    *ok = ToVariantBool(open == m_bTransactionOpen);
    if (*ok) return S_OK;

    const auto frame = Frame<IFrameAuditTrailEvents>();
    RETURN_IF_NULL(frame, S_OK);
    const Bstr tag(Setup().systemTag);
    RETURN_IF_FAILED(open ? frame->OnStartTransaction(tag, ok) : frame->OnEndTransaction(tag, ok));
    if (*ok) m_bTransactionOpen = open;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_AuditTrailImpl::SendEvent(BSTR document) noexcept try {
    if (!m_bTransactionOpen) return S_OK;
    const auto frame = Frame<IFrameAuditTrailEvents>();
    RETURN_IF_NULL(frame, E_FAIL);
    return frame->OnAuditTrailEvent(Bstr(Setup().systemTag), document);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_AuditTrailImpl::DeviceStatusEvent(BSTR descriptor, VARIANT statusFlag, VARIANT index,
                                                      BSTR enumeratorName, BSTR enumeratorDescriptor) noexcept try {
    if (!m_bTransactionOpen) return S_OK;
    const wchar_t* status = GetStatusName(static_cast<DeviceStatus>(VariantToULong(statusFlag)));
    std::wstring information = L" ";
    if (SysStringLen(enumeratorName)) {
        information = FormatBSTR(kStatusInformation, VariantToULong(index), Escaped(enumeratorName),
                                 OptionalAttribute(L"descriptor", enumeratorDescriptor));
    }
    return SendEvent(Bstr(FormatBSTR(kDeviceStatusEvent, EventAttribute(descriptor), status, information)));
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_AuditTrailImpl::FunctionEvent(BSTR descriptor, BSTR display) noexcept try {
    if (!m_bTransactionOpen) return S_OK;
    return SendEvent(Bstr(FormatBSTR(kFunctionEvent, EventAttribute(descriptor), Escaped(display))));
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_AuditTrailImpl::VariableEvent(BSTR descriptor, BSTR name, BSTR changedFrom, BSTR changedTo) noexcept
    try {
    RETURN_IF_NULL(name, E_INVALIDARG);
    if (!m_bTransactionOpen) return S_OK;
    return SendEvent(Bstr(FormatBSTR(kVariableEvent, EventAttribute(descriptor), Escaped(name), Escaped(changedFrom),
                                     Escaped(changedTo))));
}
CATCH_AS_HRESULT

HRESULT AuditTrailTransaction(DtmContext& dtm, const VARIANT& begin) noexcept try {
    const VARIANT_BOOL open = ToVariantBool(VariantToBool(begin));
    VARIANT_BOOL confirmed = VARIANT_FALSE;
    if (const auto trail = dtm.Self<IqvFdtAuditTrail>()) RETURN_IF_FAILED(trail->Transaction(open, &confirmed));
    return S_OK;
}
CATCH_AS_HRESULT

void AuditTrailEntry(DtmContext& dtm, const std::wstring& text, const std::wstring& descriptor) noexcept {
    if (const auto trail = dtm.Self<IqvFdtAuditTrail>())
        Attempt([&] { return trail->FunctionEvent(Bstr(descriptor), Bstr(text)); });
}
