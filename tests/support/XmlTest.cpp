#include "platform/Registry.h"
#include "support/xml/XmlBuilding.h"
#include "support/xml/qvFDTXMLHandlerImpl.h"
#include "tests/common/Testing.h"

namespace {

using testing::ElementsAre;
using testing::StartsWith;

constexpr wchar_t kDocument[] =
    LR"(<?xml version="1.0"?>
<FDT xmlns="x-schema:DTMParameterSchema.xml" xmlns:fdt = 'x-schema:FDTDataTypesSchema.xml'>
  <Device id="5" fdt:tag="FV-101" gain="1,5" on="1" blank=""><fdt:Version name="a"/><fdt:Version name="b"/></Device>
</FDT>)";

constexpr char kSchema[] = R"(<Schema xmlns="urn:schemas-microsoft-com:xml-data"><ElementType name="FDT"/></Schema>)";
constexpr const wchar_t* kSchemaFiles[] = {L"First.xml"};

struct XmlHandler : testing::Test {
    const TemporaryFolder folder;
    std::vector<std::string> traces;
    CqvFDTXMLHandlerImpl handler{kSchemaFiles, [this](const std::wstring& text) { traces.push_back(ToAnsi(text)); }};
};

TEST_F(XmlHandler, QueriesWorkWithAnEmptySchemaFolder) {
    EXPECT_EQ(THROWN_BY(handler.LoadXMLDocument(kDocument)), E_POINTER);
    ASSERT_EQ(handler.InitializeSchemaCache(folder.Path()), S_OK);
    EXPECT_THAT(traces,
                ElementsAre(StartsWith("::InitializeSchemaCache\nProblems while loading schema \"First.xml\"")));

    const XmlDocument document = handler.LoadXMLDocument(kDocument);
    EXPECT_EQ(GetXmlValueBSTR(document, L"FDT/Device/@fdt:tag"), L"FV-101");
    EXPECT_EQ(SelectNodes(document, L"//fdt:Version[@name='a' || @name='b']").size(), 2u);
    EXPECT_FALSE(XmlNodeExists(document, L"FDT/Device/@other:tag"));

    const XmlNode device = RequireNode(document, L"FDT/Device");
    EXPECT_EQ(GetXmlValueBSTR(device, L"@fdt:tag"), L"FV-101");
    EXPECT_EQ(Describe(GetXmlNodeValue(device, L"@gain", VT_R4)), "R4 1.5");
    EXPECT_EQ(GetXmlValueBoolOpt(device, L"@on"), true);
    EXPECT_EQ(GetXmlValueUI2Opt(device, L"@blank"), 0);
    EXPECT_EQ(GetXmlValueUI2Opt(device, L"@absent"), std::nullopt);
    EXPECT_EQ(THROWN_BY(GetXmlValueUI4(device, L"@absent")), E_FAIL);
    EXPECT_EQ(THROWN_BY(GetXmlValueUI4(device, L"@fdt:tag")), DISP_E_TYPEMISMATCH);

    const XmlNode version = RequireNode(device, L"fdt:Version");
    EXPECT_EQ(FindXmlNodeText(version, L"@id", XmlWalk::ToParents), L"5");
    EXPECT_EQ(BuildNodeXPath(version), L"/FDT/Device[@id='5']/fdt:Version[@name='a']");
}

TEST_F(XmlHandler, AMalformedDocumentOrOneWithADtdIsRefusedAndTraced) {
    handler.InitializeSchemaCache(folder.Path());
    const std::wstring dtd = L"<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>";
    for (const std::wstring& xml : {std::wstring(L"<a><b></a>"), dtd, L"<?xml version='1.0'?><!--> <b> -->" + dtd}) {
        traces.clear();
        EXPECT_FALSE(handler.LoadXMLDocument(xml));
        EXPECT_THAT(traces, ElementsAre(StartsWith("::LoadXMLDocument (ParseError)\nError 0x")));
        EXPECT_FALSE(LoadXmlString(xml));
    }
}

TEST_F(XmlHandler, SchemasAreFoundBelowTheFolderOrElseThroughTheRegistry) {
    folder.Write(L"a\\b\\First.xml", kSchema);
    handler.InitializeSchemaCache(folder.Path());

    const TemporaryFolder empty;
    const PrivateRegistry registry(HKEY_LOCAL_MACHINE);
    WriteRegistryText(HKEY_LOCAL_MACHINE, L"Software\\Quorvel system\\qv FDT Toolkit\\XML\\SchemaPaths", L"value0",
                      folder.Path());
    handler.InitializeSchemaCache(empty.Path());
    EXPECT_EQ(handler.SchemaFolder(), folder.Path());
    EXPECT_THAT(traces, ElementsAre());
}

TEST_F(XmlHandler, ReloadingEndsWhenNoNewSchemaIsAdded) {
    constexpr auto kNotFound = static_cast<HRESULT>(0x800C0006);
    constexpr wchar_t kReason[] = L"Error processing 'x-schema:Absent.xml', then 'c:\\x\\Late.xml'.";
    folder.Write(L"sub\\Late.xml", kSchema);
    handler.InitializeSchemaCache(folder.Path());
    EXPECT_FALSE(handler.LoadMissingSchema(E_FAIL, kReason));
    EXPECT_TRUE(handler.LoadMissingSchema(kNotFound, kReason));
    EXPECT_FALSE(handler.LoadMissingSchema(kNotFound, kReason));
}

TEST(Xml, AnInnerElementsTextParsesByItself) {
    const XmlDocument device = LoadXmlString(GetXmlNodeXml(LoadXmlString(kDocument), L"FDT/Device"));
    EXPECT_EQ(GetXmlValueBSTR(device, L"Device/@fdt:tag"), L"FV-101");
    Bstr uri;
    RequireNode(device, L"Device")->get_namespaceURI(uri.Receive());
    EXPECT_EQ(uri.Text(), L"x-schema:DTMParameterSchema.xml");
}

TEST(Xml, EscapedTextsReadBackTheSame) {
    const auto readBack = [](std::wstring_view text) {
        return GetXmlValueBSTR(LoadXmlString(L"<a v=\"" + EscapeXmlAttributeText(text) + L"\"/>"), L"a/@v");
    };
    for (const wchar_t* text : {L"", L"&<>\"'", L"&amp;", L" a\tb\nc ", L"\u00E4\U0001F600"})
        EXPECT_EQ(readBack(text), text);
    EXPECT_EQ(readBack(L"a\x01\xD800z"), L"a  z");
}

TEST(Xml, InsertedNodesKeepTheirOrder) {
    const XmlDocument document = LoadXmlString(L"<r><m/><n/></r>");
    const XmlNode middle = RequireNode(document, L"r/m");
    InsertXmlFragmentBefore(middle, L"<a/><b/>", L"");
    EXPECT_EQ(NameOf(InsertXmlFragmentAfter(middle, L"<c/><d/>", L"urn:x")), L"d");
    AppendXmlFragment(ParentOf(middle), L"<e/><f xmlns:p='urn:p' p:v='1'/>", L"");
    XmlAppendParsedText(ParentOf(middle), L"<g/>");
    XmlSetAttribute(XmlAppendElement(document, L"r", L"h"), L"v", 1.5);

    std::wstring names;
    for (const XmlNode& node : SelectNodes(document, L"r/*")) names += NameOf(node);
    EXPECT_EQ(names, L"abmcdnefgh");
    EXPECT_EQ(GetXmlValueBSTR(document, L"r/f/@p:v"), L"1");
    EXPECT_EQ(GetXmlValueBSTR(document, L"r/h/@v"), L"1.5");
    EXPECT_EQ(THROWN_BY(AppendXmlFragment(middle, L"no element", L"")), E_FAIL);
}

}  // namespace
