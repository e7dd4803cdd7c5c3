// The client's channel and protocols, and what it answers without a connection.

#include "communication/client/qvFDT_GenericCommClientImpl.h"

#include <algorithm>

#include "communication/Answers.h"
#include "communication/protocol/qvFDT_BaseProtocolImpl.h"
#include "parameters/ParameterFlags.h"
#include "platform/Bstr.h"
#include "platform/SafeArray.h"
#include "support/xml/XmlQuery.h"

namespace {

// The kinds of QueryInfo that give a number back as an array of one.
constexpr ULONG kFirstNumberKind = 1;
constexpr ULONG kLastNumberKind = 2;

// Null for a parameter that is not the device's.
XmlDocument DeviceAddressOf(IqvFdtParameterHandler4& handler, const VARIANT& parameterId) {
    CFdtVariant kind, address;
    ThrowIfFailed(handler.GetParameterKind(parameterId, kind.Receive()));
    if (kind.vt != VT_UI4) Throw(E_UNEXPECTED);
    if (kind.ulVal != PARAM_KIND_DEVICE) return nullptr;

    ThrowIfFailed(handler.GetParameterAddress(parameterId, address.Receive()));
    if (address.vt != VT_BSTR) Throw(E_UNEXPECTED);
    XmlDocument document = LoadXmlString(TextOf(address.bstrVal));
    if (!document) Throw(E_FAIL);
    return document;
}

}  // namespace

CqvFDT_GenericCommClientImpl::CqvFDT_GenericCommClientImpl() = default;
CqvFDT_GenericCommClientImpl::~CqvFDT_GenericCommClientImpl() = default;

void CqvFDT_GenericCommClientImpl::AddSupportedProtocol(std::unique_ptr<CqvFDT_BaseProtocolImpl> protocol,
                                                        REFCLSID connectionClass) {
    std::wstring id = protocol->ProtocolId();
    m_supportedProtocols.push_back({std::move(protocol), std::move(id), connectionClass});
}

STDMETHODIMP CqvFDT_GenericCommClientImpl::AttachChannel(IUnknown* channel) noexcept try {
    m_channel = nullptr;
    for (const SConnectionEntry& entry : m_connections.All()) m_connections.Remove(entry.id);
    if (!channel) {
        if (IsReleasing()) ReleaseProtocols();
        return S_OK;
    }
    m_channel = Require<IFdtCommunication>(channel);
    if (!m_currentProtocol) Attempt([this] { SelectProtocol(nullptr); });
    return S_OK;
}
CATCH_AS_HRESULT

std::vector<std::wstring> CqvFDT_GenericCommClientImpl::ChannelBusCategories() const {
    const auto channel = m_channel;
    if (!channel) Throw(E_POINTER);
    Bstr xml;
    ThrowIfFailed(channel->GetSupportedProtocols(xml.Receive()));
    const XmlDocument document = LoadXmlString(xml.Text());
    if (!document) Throw(E_POINTER);

    std::vector<std::wstring> categories;
    for (const XmlNode& node : SelectNodes(document, L"FDT/fdt:BusCategories/fdt:BusCategory")) {
        if (auto category = GetXmlValueBSTROpt(node, L"@busCategory")) categories.push_back(*std::move(category));
    }
    return categories;
}

auto CqvFDT_GenericCommClientImpl::FindSupportedProtocol(std::wstring_view id) const noexcept
    -> const SSupportedProtocol* {
    const auto found = std::ranges::find_if(
        m_supportedProtocols, [&](const auto& supported) { return EqualsIgnoringCase(supported.id, id); });
    return found == m_supportedProtocols.end() ? nullptr : &*found;
}

// The only protocol; or else the only one that understands the bus information; or else the channel's first.
void CqvFDT_GenericCommClientImpl::SelectProtocol(IUnknown* busInformation) {
    const auto select = [this](CqvFDT_BaseProtocolImpl& protocol) {
        m_currentProtocol = &protocol;
        protocol.Init(ControllingUnknown());
    };
    if (m_supportedProtocols.size() == 1) return select(*m_supportedProtocols.front().protocol);

    if (busInformation) {
        std::vector<CqvFDT_BaseProtocolImpl*> understanding;
        for (const SSupportedProtocol& supported : m_supportedProtocols) {
            supported.protocol->Init(ControllingUnknown());
            if (SUCCEEDED(Attempt([&] { supported.protocol->SetBusInformation(busInformation); })))
                understanding.push_back(supported.protocol.get());
        }
        if (understanding.size() == 1) return select(*understanding.front());
    }
    for (const std::wstring& category : ChannelBusCategories()) {
        if (const auto* supported = FindSupportedProtocol(category)) return select(*supported->protocol);
    }
}

CqvFDT_BaseProtocolImpl* CqvFDT_GenericCommClientImpl::CurrentOrFirstProtocol() const noexcept {
    if (m_currentProtocol || m_supportedProtocols.empty()) return m_currentProtocol;
    return m_supportedProtocols.front().protocol.get();
}

void CqvFDT_GenericCommClientImpl::ReleaseProtocols() {
    m_currentProtocol = nullptr;
    for (const SSupportedProtocol& supported : m_supportedProtocols) supported.protocol->Terminate();
}

HRESULT CqvFDT_GenericCommClientImpl::BuildParameterAddressTable() {
    CqvFDT_BaseProtocolImpl* protocol = CurrentOrFirstProtocol();
    RETURN_IF_NULL(protocol, S_FALSE);
    // A protocol that is not initialised yet has no parameters to look at, and builds its table when it is.
    Attempt([&] { protocol->BuildAddressTable(); });
    return S_OK;
}

STDMETHODIMP CqvFDT_GenericCommClientImpl::GetBusInformation(BSTR* document, VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    RETURN_IF_NULL(document, E_INVALIDARG);
    *document = nullptr;

    if (FrameSpeaksFdt121()) {
        std::wstring elements;
        for (const SSupportedProtocol& supported : m_supportedProtocols) {
            std::wstring content;
            supported.protocol->Init(ControllingUnknown());
            Attempt([&] { content = supported.protocol->GetBusInformation(); });
            if (content.size() > 1)
                elements +=
                    L"<BusInformation fdt:busCategory=\"" + supported.id + L"\">" + content + L"</BusInformation>";
        }
        *document = Bstr(elements).Detach();
    } else if (CqvFDT_BaseProtocolImpl* protocol = CurrentOrFirstProtocol()) {
        protocol->Init(ControllingUnknown());
        *document = Bstr(L"<BusInformation>" + protocol->GetBusInformation() + L"</BusInformation>").Detach();
    }
    return Answer(ok, true);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::SetBusInformation(IUnknown* document, VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    RETURN_IF_NULL(document, E_INVALIDARG);
    if (m_supportedProtocols.empty()) return E_UNEXPECTED;
    if (!m_currentProtocol) Attempt([&] { SelectProtocol(document); });
    if (m_currentProtocol) m_currentProtocol->SetBusInformation(document);
    return Answer(ok, true);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::GetParameterProtocolText(VARIANT parameterId, BSTR* text) noexcept try {
    RETURN_IF_NULL(text, E_INVALIDARG);
    if (!FrameSpeaksFdt121()) return S_FALSE;

    std::wstring texts;
    const auto handler = Self<IqvFdtParameterHandler4>();
    if (const XmlDocument address = handler ? DeviceAddressOf(*handler.Get(), parameterId) : nullptr) {
        for (const SSupportedProtocol& supported : m_supportedProtocols) {
            supported.protocol->Init(ControllingUnknown());
            Attempt([&] {
                const auto own = supported.protocol->GetParameterProtocolText(address, parameterId);
                if (own && own->size() > 1) texts += *own;
            });
        }
    }
    *text = Bstr(texts).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::QueryInfo(VARIANT kind, VARIANT value, VARIANT* answer) noexcept try {
    RETURN_IF_NULL(answer, E_INVALIDARG);
    VariantInit(answer);
    if (kind.ulVal >= kFirstNumberKind && kind.ulVal <= kLastNumberKind) {
        if (value.vt != VT_UI4) return E_INVALIDARG;
        Variant numbers = MakeArray(VT_UI4, 1);
        ElementsOf<ULONG>(numbers, VT_UI4).front() = value.ulVal;
        *answer = numbers.Detach();
    } else if (m_currentProtocol) {
        *answer = m_currentProtocol->GetInformation(kind, value).Detach();
    }
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::QueryInfoEx(VARIANT kind, VARIANT value, VARIANT extra) noexcept try {
    if (m_currentProtocol) m_currentProtocol->GetInformationEx(kind, value, extra);
    return S_OK;
}
CATCH_AS_HRESULT
