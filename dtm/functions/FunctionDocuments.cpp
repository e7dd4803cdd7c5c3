#include "dtm/functions/FunctionDocuments.h"

#include "platform/Error.h"
#include "platform/Text.h"
#include "support/ModuleFiles.h"
#include "support/xml/XmlDocument.h"

namespace {

// In the order of ApplicationId, after None.
constexpr const wchar_t* kApplicationNames[] = {
    L"fdtAdjustSetValue",      L"fdtAssetManagement", L"fdtAuditTrail",
    L"fdtConfiguration",       L"fdtDiagnosis",       L"fdtForce",
    L"fdtManagement",          L"fdtObserve",         L"fdtOfflineCompare",
    L"fdtOfflineParameterize", L"fdtOnlineCompare",   L"fdtOnlineParameterize",
    L"fdtMainOperation",
};

std::wstring ApplicationIdElement(const SFunctionInfo& function) {
    const size_t index = static_cast<size_t>(function.m_eApplicationId) - 1;
    if (index >= std::size(kApplicationNames)) Throw(E_FAIL);
    return FormatBSTR(L"<appId:ApplicationId applicationId=\"%s\"/>", kApplicationNames[index]);
}

std::wstring StatusElement(const SFunctionInfo& function) {
    const auto is = [&](FunctionStatus bit) { return (function.m_bStatus & bit) != 0; };
    return FormatBSTR(L"<Status toggle=\"%d\" checked=\"%d\" enabled=\"%d\" hidden=\"%d\" separator=\"%d\"/>",
                      is(fsTOGGLE), is(fsCHECKED), is(fsENABLED), is(fsHIDDEN),
                      function.m_eFunctionType == ftSEPARATOR);
}

std::wstring DocumentContent(const SFunctionInfo& function) {
    std::wstring content;
    if (function.m_szOpenWith)
        content += FormatBSTR(L"<OpenWith programName=\"%s\"/>", EscapeXmlAttributeText(function.m_szOpenWith));
    if (function.m_szMimeType)
        content += FormatBSTR(L"<MimeType mime-type=\"%s\"/>", EscapeXmlAttributeText(function.m_szMimeType));
    return content;
}

}  // namespace

std::wstring WriteFunctionXml(const SFunctionInfo& function, const FunctionTexts& texts) {
    const std::wstring name = EscapeXmlAttributeText(texts.name);
    const std::wstring label = EscapeXmlAttributeText(texts.label);
    const std::wstring help = EscapeXmlAttributeText(texts.help);
    switch (function.m_eFunctionType) {
        case ftFUNCTION:
        case ftFUNCTION_GUI:
        case ftSEPARATOR:
            return FormatBSTR(
                L"<Function label=\"%s\" fdt:name=\"%s\" help=\"%s\" hasGUI=\"%d\" functionId=\"%d\" printable=\"%d\" "
                L"resizable=\"%d\">%s</Function>",
                label, name, help, function.m_eFunctionType == ftFUNCTION_GUI, function.m_lFunctionId,
                function.m_bPrintable, function.m_bResizeable, StatusElement(function));
        case ftSTANDARD_FUNCTION:
            return FormatBSTR(
                L"<StandardFunction fdt:name=\"%s\" help=\"%s\" functionId=\"%d\" printableStandardFunction=\"%d\" "
                L"resizableStandardFunction=\"%d\">%s%s</StandardFunction>",
                name, help, function.m_lFunctionId, function.m_bPrintable, function.m_bResizeable,
                StatusElement(function), ApplicationIdElement(function));
        case ftDOCUMENT:
            return FormatBSTR(L"<Document label=\"%s\" help=\"%s\" path=\"%s\">%s</Document>", label, help,
                              EscapeXmlAttributeText(LoadResourceString(function.m_szDocumentPath)),
                              DocumentContent(function));
        case ftFUNCTIONS_BEGIN:
            return FormatBSTR(L"<Functions label=\"%s\" fdt:name=\"%s\" help=\"%s\">", label, name, help);
        case ftFUNCTIONS_END: return L"</Functions>";
        case ftSTANDARD_FUNCTIONS_BEGIN:
            return FormatBSTR(L"<StandardFunctions fdt:name=\"%s\" help=\"%s\">%s", name, help,
                              ApplicationIdElement(function));
        case ftSTANDARD_FUNCTIONS_END: return L"</StandardFunctions>";
    }
    Throw(E_FAIL);
}

std::wstring BuildFunctionCallDocument(long functionId) {
    return FormatBSTR(
        L"<?xml version=\"1.0\"?> <FDT \txmlns\t\t=\"x-schema:DTMFunctionCallSchema.xml\" "
        L"\txmlns:func\t=\"x-schema:DTMFunctionsSchema.xml\" \txmlns:appId\t=\"x-schema:FDTApplicationIdSchema.xml\" "
        L"\txmlns:ops\t=\"x-schema:FDTOperationPhaseSchema.xml\"> \t<FDTFunctionCall func:functionId=\"%d\"/> </FDT>",
        functionId);
}
