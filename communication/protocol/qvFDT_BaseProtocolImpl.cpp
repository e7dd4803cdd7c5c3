// The protocol's hold on the parameter model, and the address table that it builds from it.

#include "communication/protocol/qvFDT_BaseProtocolImpl.h"

#include <cstdlib>

#include "interfaces/DtmCore.h"
#include "interfaces/DtmEvents.h"
#include "parameters/ParameterFlags.h"
#include "support/VarTypes.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlQuery.h"

bool CqvFDT_BaseProtocolImpl::Init(IUnknown* dtm) noexcept {
    if (m_handler) return true;
    m_handler = Query<IqvFdtParameterHandler4>(dtm).Get();
    if (!m_handler) return false;
    // With an incomplete table, the requests for the missing parameters fail one by one.
    Attempt([this] { BuildAddressTable(); });
    return true;
}

void CqvFDT_BaseProtocolImpl::Terminate() noexcept {
    m_protocolId.clear();
    m_handler = nullptr;
}

void CqvFDT_BaseProtocolImpl::BuildAddressTable() {
    const auto info = Require<IqvFdtParameterInfo>(m_handler);
    m_table = {};

    CFdtVariant count;
    ThrowIfFailed(info->GetParameterCount(count.Receive()));
    for (ULONG position = 0, end = VariantToULong(count); position < end; ++position) {
        CFdtVariant found;
        ThrowIfFailed(info->GetParameterId(CFdtVariant(position), found.Receive()));
        const ULONG id = VariantToULong(found);
        const XmlNode address = GetProtocolAddress(id);
        if (address && IsDeviceParameter(id)) m_table.Add({id, GetBitPosition(id, address)}, XmlOf(address));
    }
}

// Null when the parameter has no address in this protocol.
XmlNode CqvFDT_BaseProtocolImpl::GetProtocolAddress(ULONG id) const {
    CFdtVariant address;
    if (FAILED(m_handler->GetParameterAddress(CFdtVariant(id), address.Receive())) || address.vt != VT_BSTR) return {};
    const std::wstring text = VariantToBSTR(address);
    if (!text.starts_with(L'<')) return {};
    return SelectNode(LoadXmlString(text), FormatBSTR(L"AddressInformation/Protocol[@id=\"%s\"]", m_protocolId));
}

BitField CqvFDT_BaseProtocolImpl::GetBitPosition(ULONG id, const XmlNode& address) const {
    const ULONG offset = GetXmlValueUI4Opt(address, L".//PduPosition/@bitOffset").value_or(0);
    if (const auto length = GetXmlValueUI4Opt(address, L".//PduPosition/@wBitLength")) return {offset, *length};
    const ULONG length = GetParameterBitSize(id);
    if (length == 0) Throw(E_FAIL);
    return {offset, length};
}

// 0 when it is unknown. The limits of a text or a byte array count its elements.
ULONG CqvFDT_BaseProtocolImpl::GetParameterBitSize(ULONG id) const {
    VARTYPE type = VT_EMPTY;
    CFdtVariant minimum, maximum;
    ThrowIfFailed(m_handler->GetParameterVariant(CFdtVariant(id), nullptr, nullptr, &type, minimum.Receive(),
                                                 maximum.Receive(), nullptr, nullptr));
    if (type != VT_BSTR && type != kByteArray) return GetVarTypeBitSize(type).value_or(0);

    const LONGLONG fewest = Converted(minimum, VT_I4).lVal;
    const LONGLONG most = Converted(maximum, VT_I4).lVal;
    if (type == kByteArray) {
        if (fewest != most) Throw(E_UNEXPECTED);
        return static_cast<ULONG>(most * CHAR_BIT);
    }
    const bool wide = GetTypeInformationValue(id, L"TypeInformation/Simple/@iecType") == L"WSTRING";
    return static_cast<ULONG>(std::abs(most - fewest) * CHAR_BIT * (wide ? 2 : 1));
}

std::optional<SProtocolRecord> CqvFDT_BaseProtocolImpl::FindRecord(const VARIANT& id) const {
    const SProtocolRecord* record = nullptr;
    Attempt([&] { record = m_table.FindRecord(VariantToULong(id)); });
    return record ? std::optional(*record) : std::nullopt;
}

ComPtr<IqvFdtParameterHandler4> CqvFDT_BaseProtocolImpl::Handler(HRESULT missing) const {
    if (!m_handler) Throw(missing);
    return m_handler;
}

bool CqvFDT_BaseProtocolImpl::IsDeviceParameter(ULONG id) const {
    CFdtVariant kind;
    ThrowIfFailed(Handler(E_UNEXPECTED)->GetParameterKind(CFdtVariant(id), kind.Receive()));
    return VariantToULong(kind) != PARAM_KIND_LOCAL;
}

CFdtVariant CqvFDT_BaseProtocolImpl::GetInfo(ULONG id, ULONG mask) const {
    CFdtVariant value;
    ThrowIfFailed(
        Require<IqvFdtParameterInfo>(m_handler)->GetInfo(CFdtVariant(id), CFdtVariant(mask), value.Receive()));
    return value;
}

CFdtVariant CqvFDT_BaseProtocolImpl::GetDataSetValue(ULONG id) const {
    CFdtVariant value;
    ThrowIfFailed(Handler()->GetParameterValue(CFdtVariant(id), value.Receive()));
    return value;
}

void CqvFDT_BaseProtocolImpl::ForgetDeviceValue(ULONG id) const {
    ThrowIfFailed(Require<IqvFdtParameterInfo>(Handler())->SetInfo(CFdtVariant(id), CFdtVariant(PARINFO_DEVICE_VALUE),
                                                                   CFdtVariant()));
}

// Null for a parameter that has none.
XmlDocument CqvFDT_BaseProtocolImpl::GetTypeInformation(ULONG id) const {
    const CFdtVariant text = GetInfo(id, PARINFO_TYPE_INFORMATION);
    if (text.vt != VT_BSTR || SysStringLen(text.bstrVal) == 0) return {};
    return LoadXmlString(VariantToBSTR(text));
}

std::optional<std::wstring> CqvFDT_BaseProtocolImpl::GetTypeInformationValue(ULONG id, const wchar_t* query) const {
    const XmlDocument document = GetTypeInformation(id);
    return document ? GetXmlValueBSTROpt(document, query) : std::nullopt;
}

void CqvFDT_BaseProtocolImpl::TraceText(const std::wstring& text) const {
    constexpr size_t kLongestTrace = 4095;
    if (const auto events = Query<IqvFdtDtmEvents>(m_handler)) {
        events->OnDtmEvent(CFdtVariant(LONG{DTMEVT_TRACE}), CFdtVariant(text.substr(0, kLongestTrace)));
    }
}

ProtocolRequest CqvFDT_BaseProtocolImpl::CreateGenericRequest(const VARIANT&, const VARIANT&, const std::wstring&) {
    Throw(E_NOTIMPL);
}

CFdtVariant CqvFDT_BaseProtocolImpl::HandleGenericResponse(const VARIANT&, const std::wstring&, const std::wstring&) {
    Throw(E_NOTIMPL);
}

CFdtVariant CqvFDT_BaseProtocolImpl::GetInformation(const VARIANT&, const VARIANT&) {
    Throw(E_INVALIDARG);
}

void CqvFDT_BaseProtocolImpl::GetInformationEx(const VARIANT&, const VARIANT&, const VARIANT&) {
    Throw(E_INVALIDARG);
}

std::optional<std::wstring> CqvFDT_BaseProtocolImpl::GetParameterProtocolText(const XmlDocument& address,
                                                                              const VARIANT&) {
    if (!address) Throw(E_INVALIDARG);
    if (m_protocolId.empty()) Throw(E_UNEXPECTED);
    return std::nullopt;
}
