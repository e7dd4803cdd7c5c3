#include "dtm/documents/qvFDT_DtmInformationImpl.h"

#include "dtm/documents/DocumentIds.h"
#include "dtm/documents/FrameDocument.h"
#include "dtm/documents/InformationDocuments.h"
#include "platform/Com.h"
#include "support/ModuleFiles.h"

STDMETHODIMP CqvFDT_DtmInformationImpl::GetInformation(BSTR* dtmInfo) noexcept try {
    RETURN_IF_NULL(dtmInfo, E_INVALIDARG);
    *dtmInfo = nullptr;
    if (!InState(dsENVIRONMENT_SET, dsONLINE)) return S_FALSE;

    const XmlDocument info =
        LoadFrameDocument(*this, LoadHtmlResource(Setup().fdt121 ? IDR_DTM_INFORMATION_121 : IDR_DTM_INFORMATION));
    RETURN_IF_NULL(info, S_FALSE);

    AddDeviceTypeInformation(info, ParameterHandler(), Setup().fdt121);
    if (const auto documents = Self<IqvFdtExtDocument>(); documents && Setup().fdt121)
        PostProcessDtmInfo(info, *documents.Get());
    if (const auto translation = Self<IqvFdtTranslation>()) ReplaceSupportedLanguages(info, *translation.Get());
    *dtmInfo = Bstr(XmlOf(info)).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_DtmInformationImpl::GetDeviceIdentificationInformation(BSTR deviceType, BSTR busProtocolId,
                                                                           BSTR* identification) noexcept try {
    RETURN_IF_NULL(identification, E_INVALIDARG);
    *identification = nullptr;
    const std::wstring protocol = L"{" + TextOf(busProtocolId) + L"}";
    if (IID parsed; !deviceType || FAILED(IIDFromString(protocol.c_str(), &parsed))) return E_INVALIDARG;
    if (!InState(dsENVIRONMENT_SET, dsONLINE)) return S_FALSE;

    const XmlDocument request = XmlHandler().LoadXMLDocument(TextOf(deviceType));
    const XmlDocument templates = XmlHandler().LoadXMLDocument(LoadHtmlResource(IDR_IDENTIFICATION_TEMPLATES));
    const XmlNode answer = FindIdentification(templates, request, protocol);
    RETURN_IF_NULL(answer, E_FAIL);
    *identification = Bstr(XmlOf(answer)).Detach();
    return S_OK;
}
CATCH_AS_HRESULT
