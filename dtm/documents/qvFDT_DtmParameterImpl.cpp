#include "dtm/documents/qvFDT_DtmParameterImpl.h"

#include "dtm/documents/ExportedVariables.h"
#include "dtm/documents/FrameDocument.h"
#include "dtm/documents/ScopedDataSetLock.h"
#include "interfaces/Channels.h"
#include "interfaces/Communication.h"
#include "interfaces/DtmServices.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "support/xml/XmlQuery.h"
#include "support/xml/qvFDTXMLHandlerImpl.h"

namespace {

constexpr wchar_t kDocument[] =
    L"<?xml version=\"1.0\"?> <FDT xmlns\t\t\t\t=\"x-schema:DTMParameterSchema.xml\" "
    L"\txmlns:fdt\t\t\t=\"x-schema:FDTDataTypesSchema.xml\" \tfdt:storageState\t=\"%s\" \tfdt:dataSetState\t=\"%s\"> "
    L"\t%s \t<DtmDevice fdt:tag=\"%s\"> \t%s\t%s\t</DtmDevice> </FDT> ";

// Stands for an empty part, the tag included.
constexpr wchar_t kBlank[] = L" ";

std::wstring OrBlank(const std::wstring& text) {
    return text.empty() ? kBlank : text;
}

const wchar_t* GetStorageKindText(bool modified) {
    return modified ? L"transient" : L"persistent";
}

const wchar_t* GetDataSetStateText(DataSetState state) {
    switch (state) {
        case DataSetState::Default: return L"default";
        case DataSetState::ValidModified: return L"validModified";
        case DataSetState::InvalidModified: return L"invalidModified";
        case DataSetState::AllDataLoaded: return L"allDataLoaded";
    }
    Throw(E_FAIL);
}

}  // namespace

std::wstring CqvFDT_DtmParameterImpl::DocumentWithoutVariables() {
    Bstr channelReferences;
    if (const auto channels = Self<IqvFdtChannelContainer4>())
        ThrowIfFailed(channels->GetChannelReferencesDocument(channelReferences.Receive()));

    Bstr busInformation;
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (const auto protocol = Self<IqvFdtCommClientParameterProtocol>())
        ThrowIfFailed(protocol->GetBusInformation(busInformation.Receive(), &ok));

    const CFdtVariant tag = ParameterHandler().GetValue(par::Tag);
    if (tag.vt != VT_BSTR) Throw(E_INVALIDARG);

    long modified = FALSE;
    ThrowIfFailed(Require<IqvFdtStorageState>(ControllingUnknown())->IsDirty(&modified));
    return FormatBSTR(kDocument, GetStorageKindText(modified),
                      GetDataSetStateText(ParameterHandler().GetDataSetState()), Setup().dataSetText,
                      OrBlank(EscapeXmlAttributeText(TextOf(tag.bstrVal))), OrBlank(channelReferences.Text()),
                      OrBlank(busInformation.Text()));
}

STDMETHODIMP CqvFDT_DtmParameterImpl::GetParameters(BSTR, BSTR* answer) noexcept try {
    RETURN_IF_NULL(answer, E_INVALIDARG);
    *answer = nullptr;
    if (!InState(dsCONFIGURED, dsONLINE)) return S_FALSE;

    Bstr text(DocumentWithoutVariables());
    const XmlDocument document = XmlHandler().LoadXMLDocument(text.Text());
    if (document && WriteExportedVariables(document, ParameterHandler().Records()))
        RETURN_IF_FAILED(document->get_xml(text.Receive()));
    *answer = text.Detach();
    return S_OK;
}
CATCH_AS_HRESULT

void CqvFDT_DtmParameterImpl::ApplyExportedVariables(const XmlDocument& document) {
    CqvFDT_ParameterHandlerImpl& parameters = ParameterHandler();
    const std::wstring tag = GetXmlValueBSTR(document, L"FDT/DtmDevice/@fdt:tag");
    const auto variables = ReadExportedVariables(document, parameters);

    // The bus information is the last that can be refused and the first that is stored: the protocol does both at once.
    const HandlerBracket modification(parameters);
    if (const auto protocol = Self<IqvFdtCommClientParameterProtocol>()) {
        VARIANT_BOOL accepted = VARIANT_FALSE;
        ThrowIfFailed(protocol->SetBusInformation(document.Get(), &accepted));
        if (!accepted) Throw(E_FAIL);
    }
    parameters.StoreValue(par::Tag, tag == kBlank ? std::wstring() : tag);
    for (const auto& [id, value] : variables) parameters.StoreValue(id, value);
    parameters.SetDataSetState(DataSetState::ValidModified);
}

STDMETHODIMP CqvFDT_DtmParameterImpl::SetParameters(BSTR, BSTR text, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    if (!InState(dsCONFIGURED, dsONLINE) || !IsAboveObserver()) return S_FALSE;
    const XmlDocument document = LoadFrameDocument(*this, TextOf(text));
    RETURN_IF_NULL(document, S_FALSE);

    const auto alive = KeepAlive();
    const ScopedDataSetLock lock(*this);
    if (!HoldsDataSetLock()) return S_FALSE;
    if (FAILED(Attempt([&] { ApplyExportedVariables(document); }))) {
        Trace(ToolkitText(ToolkitMessage::SetParametersFailed));
        return S_FALSE;
    }
    *ok = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT
