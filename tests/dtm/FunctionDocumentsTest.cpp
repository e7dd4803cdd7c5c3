#include "dtm/functions/FunctionDocuments.h"
#include "support/xml/XmlQuery.h"
#include "tests/common/Testing.h"

namespace {

TEST(FunctionDocuments, EveryTypeOfFunctionNestsIntoOneDocumentWhateverItsTexts) {
    const wchar_t* markup = L"&<>\"'";
    std::wstring list;
    for (const FunctionType type : {ftFUNCTIONS_BEGIN, ftFUNCTION, ftSEPARATOR, ftDOCUMENT, ftSTANDARD_FUNCTIONS_BEGIN,
                                    ftSTANDARD_FUNCTION, ftSTANDARD_FUNCTIONS_END, ftFUNCTIONS_END}) {
        list += WriteFunctionXml({.m_eFunctionType = type,
                                  .m_eApplicationId = ApplicationId::MainOperation,
                                  .m_szDocumentPath = markup,
                                  .m_szOpenWith = markup},
                                 {markup, markup, markup});
    }
    const XmlDocument document = LoadXmlString(L"<FDT xmlns:fdt='f' xmlns:appId='a'>" + list + L"</FDT>");
    const XmlNode group = RequireNode(document, L"FDT/Functions");

    for (const wchar_t* query : {L"@label", L"Function/@fdt:name", L"Document/@path", L"Document/OpenWith/@programName",
                                 L"StandardFunctions/StandardFunction/@help"})
        EXPECT_EQ(GetXmlNodeText(group, query), markup) << query;
    EXPECT_EQ(GetXmlNodeText(group, L"StandardFunctions/appId:ApplicationId/@applicationId"), L"fdtMainOperation");
    EXPECT_EQ(SelectNodes(group, L"Function[@hasGUI='0']/Status[@separator='1']").size(), 1u);
    EXPECT_FALSE(XmlNodeExists(group, L"Document/MimeType"));

    EXPECT_EQ(THROWN_BY(WriteFunctionXml({.m_eFunctionType = ftSTANDARD_FUNCTION}, {})), E_FAIL);
}

}  // namespace
