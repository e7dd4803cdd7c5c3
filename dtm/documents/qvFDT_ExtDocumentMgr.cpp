#include "dtm/documents/qvFDT_ExtDocumentMgr.h"

#include "platform/Com.h"
#include "support/ModuleFiles.h"
#include "support/xml/XmlDocument.h"

namespace {

using Kind = ExternalDocument::Kind;

const wchar_t* ClassificationName(ExternalDocument::Classification classification) noexcept {
    switch (classification) {
        using enum ExternalDocument::Classification;
        case Help: return L"help";
        case TechnicalDocumentation: return L"technicalDocumentation";
        case OrderingInformation: return L"orderingInformation";
        case Miscellaneous: return L"miscellaneous";
    }
    return nullptr;
}

const wchar_t* GraphicStateAttribute(ExternalDocument::GraphicState state) noexcept {
    switch (state) {
        using enum ExternalDocument::GraphicState;
        case Device: return L"deviceGraphicState=\"device\"";
        case Diagnosis: return L"deviceGraphicState=\"diagnosis\"";
        case Oem: return L"deviceGraphicState=\"oem\"";
        default: return L"";
    }
}

std::wstring PathOf(const ExternalDocument& document) {
    return EscapeXmlAttributeText(document.kind == Kind::Url ? document.path : ResolveInstalledFile(document.path));
}

// Empty for a picture.
std::wstring ContentOf(const ExternalDocument& document) {
    switch (document.kind) {
        case Kind::File: return FormatBSTR(L"<fdt:DocumentFile file=\"%s\" />", PathOf(document));
        case Kind::Url: return FormatBSTR(L"<fdt:DocumentUrl url=\"%s\" />", PathOf(document));
        case Kind::Program:
            return FormatBSTR(L"<fdt:DocumentExe file=\"%s\" parameters=\"%s\" />", PathOf(document),
                              EscapeXmlAttributeText(document.parameters));
        default: return {};
    }
}

bool AppliesTo(const ExternalDocument& document, const std::wstring& deviceTypeId) noexcept {
    return document.deviceTypeId == deviceTypeId || (document.deviceTypeId.empty() && document.kind != Kind::Icon);
}

// These two give an empty text for a record that is not of their kind.

std::wstring DocumentElement(const ExternalDocument& document) {
    const wchar_t* classification = ClassificationName(document.classification);
    const std::wstring content = classification ? ContentOf(document) : L"";
    if (content.empty()) return {};
    return FormatBSTR(
        L"<fdt:DtmDocument xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\" label=\"%s\" help=\"%s\"  "
        L"documentClassification=\"%s\" documentLanguageId=\"%d\">\t%s</fdt:DtmDocument>\n",
        EscapeXmlAttributeText(document.label), EscapeXmlAttributeText(document.help), classification,
        document.languageId, content);
}

template <Kind kind>
std::wstring PictureElement(const ExternalDocument& picture) {
    if (picture.kind != kind) return {};
    return FormatBSTR(L"<fdt:%s xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\" %s path=\"%s\" />\n",
                      kind == Kind::Icon ? L"DeviceIcon" : L"DeviceBitmap", GraphicStateAttribute(picture.graphicState),
                      PathOf(picture));
}

HRESULT Describe(const std::vector<ExternalDocument>& documents, BSTR deviceTypeId,
                 std::wstring (*elementOf)(const ExternalDocument&), BSTR* result) noexcept try {
    RETURN_IF_NULL(result, E_POINTER);
    *result = nullptr;
    std::wstring elements;
    for (const ExternalDocument& document : documents) {
        if (AppliesTo(document, TextOf(deviceTypeId))) elements += elementOf(document);
    }
    if (!elements.empty()) *result = Bstr(elements).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

}  // namespace

STDMETHODIMP CqvFDT_ExtDocumentMgr::GetDocuments(BSTR* documents, BSTR deviceTypeId) noexcept {
    return Describe(m_documents, deviceTypeId, DocumentElement, documents);
}

STDMETHODIMP CqvFDT_ExtDocumentMgr::GetDeviceBitmap(BSTR* bitmap, BSTR deviceTypeId) noexcept {
    return Describe(m_documents, deviceTypeId, PictureElement<Kind::Bitmap>, bitmap);
}

STDMETHODIMP CqvFDT_ExtDocumentMgr::GetDeviceIcon(BSTR* icon, BSTR deviceTypeId) noexcept {
    return Describe(m_documents, deviceTypeId, PictureElement<Kind::Icon>, icon);
}
