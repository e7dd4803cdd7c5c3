#include "dtm/documents/InformationDocuments.h"
#include "dtm/documents/qvFDT_ExtDocumentMgr.h"
#include "support/xml/XmlQuery.h"
#include "tests/common/Testing.h"

namespace {

using Kind = ExternalDocument::Kind;
using Classification = ExternalDocument::Classification;
using testing::ElementsAre;

class Library : public CqvFDT_ExtDocumentMgr {
public:
    explicit Library(const std::vector<ExternalDocument>& documents) {
        for (const ExternalDocument& document : documents) AddExternalDocument(document);
    }
};

std::vector<std::wstring> Values(const Bstr& fragments, const wchar_t* query) {
    std::vector<std::wstring> values;
    for (const XmlNode& node : SelectNodes(LoadXmlString(L"<all>" + fragments.Text() + L"</all>"), query))
        values.push_back(TextContentOf(node));
    return values;
}

TEST(ExternalDocuments, AreEscapedAndResolvedButAUrlStaysAUrl) {
    const TemporaryFolder folder;
    const std::wstring manual = folder.Write(L"A&B.pdf", "");
    const std::wstring markup = L"&<>\"'";
    const auto help = [&](Kind kind, std::wstring path) -> ExternalDocument {
        return {
            .label = markup, .classification = Classification::Help, .kind = kind, .path = path, .parameters = markup};
    };
    const auto library = Create<Library>(
        std::vector{help(Kind::File, manual), help(Kind::File, L"C:\\gone\\Manual.pdf"),
                    help(Kind::Program, L"htm\\AboutFile.htm"), help(Kind::Url, L"https://example.com/?a=1&b=2"),
                    ExternalDocument{.kind = Kind::File, .path = L"unclassified"}});

    Bstr documents;
    ASSERT_EQ(library->GetDocuments(documents.Receive(), Bstr(L"any")), S_OK);
    EXPECT_THAT(Values(documents, L"//@file"),
                ElementsAre(manual, Module::Folder() + L"Manual.pdf", Module::Folder() + L"htm\\AboutFile.htm"));
    EXPECT_THAT(Values(documents, L"//@url"), ElementsAre(L"https://example.com/?a=1&b=2"));
    EXPECT_THAT(Values(documents, L"//@label"), ElementsAre(markup, markup, markup, markup));
    EXPECT_THAT(Values(documents, L"//@parameters"), ElementsAre(markup));
}

TEST(ExternalDocuments, ABitmapWithoutADeviceTypeFitsEveryOneButAnIconDoesNot) {
    using enum ExternalDocument::GraphicState;
    const auto library = Create<Library>(
        std::vector<ExternalDocument>{{.kind = Kind::Bitmap, .graphicState = Device},
                                      {.kind = Kind::Bitmap, .graphicState = Oem, .deviceTypeId = L"B"},
                                      {.kind = Kind::Icon, .graphicState = Device},
                                      {.kind = Kind::Icon, .graphicState = Diagnosis, .deviceTypeId = L"A"}});

    Bstr pictures;
    library->GetDeviceBitmap(pictures.Receive(), Bstr(L"A"));
    EXPECT_THAT(Values(pictures, L"all/fdt:DeviceBitmap/@deviceGraphicState"), ElementsAre(L"device"));
    library->GetDeviceIcon(pictures.Receive(), Bstr(L"A"));
    EXPECT_THAT(Values(pictures, L"all/fdt:DeviceIcon/@deviceGraphicState"), ElementsAre(L"diagnosis"));
    EXPECT_EQ(library->GetDocuments(pictures.Receive(), Bstr(L"A")), S_OK);
    EXPECT_EQ(pictures.Text(), L"");
}

TEST(ExternalDocuments, GoIntoTheDeviceTypesThatHaveAPlaceForThem) {
    const auto library = Create<Library>(std::vector<ExternalDocument>{
        {.kind = Kind::Bitmap},
        {.kind = Kind::Icon, .deviceTypeId = L"A"},
        {.classification = Classification::Help, .kind = Kind::Url, .path = L"http://a/?&", .deviceTypeId = L"A"},
        {.classification = Classification::Help, .kind = Kind::Url, .path = L"http://b/", .deviceTypeId = L"B"}});
    const XmlDocument info = LoadXmlString(
        LR"(<FDT xmlns="x-schema:DTMInformationSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><DtmInfo>
            <DtmDeviceTypes>
                <fdt:DtmDeviceType dtmDevTypeID="A"><fdt:DtmDocuments/><fdt:DataSetFormats/></fdt:DtmDeviceType>
                <fdt:DtmDeviceType dtmDevTypeID="B"/>
            </DtmDeviceTypes></DtmInfo></FDT>)");
    PostProcessDtmInfo(info, *library.Get());

    const XmlDocument completed = LoadXmlString(XmlOf(info));
    std::vector<std::wstring> names;
    for (const XmlNode& node : SelectNodes(completed, L"//fdt:DtmDeviceType/*")) names.push_back(NameOf(node));
    EXPECT_THAT(names, ElementsAre(L"fdt:DeviceIcon", L"fdt:DtmDocuments", L"fdt:DeviceBitmap", L"fdt:DataSetFormats"));
    const auto urls = SelectNodes(completed, L"//fdt:DtmDocuments/fdt:DtmDocument/fdt:DocumentUrl/@url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(TextContentOf(urls[0]), L"http://a/?&");
}

}  // namespace
