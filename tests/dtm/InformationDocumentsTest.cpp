#include "dtm/documents/InformationDocuments.h"

#include "support/xml/XmlQuery.h"
#include "tests/parameters/ModelFixture.h"

namespace {

TEST(InformationDocuments, TheTypeInformationComesFromATextOrBetterFromAFile) {
    const auto dtm = Create<ModelDtm>();
    const auto define = [&](ParameterId id, const std::wstring& text) {
        ParInfo record;
        record.m_lId = id;
        record.m_vtDataType = VT_BSTR;
        record.m_vValue = text;
        dtm->AddParameter(record);
    };
    const auto attribute = [&](const wchar_t* query) {
        const XmlDocument info =
            LoadXmlString(LR"(<FDT xmlns:fdt="f"><fdt:DtmDeviceType deviceTypeInformation="built in"/></FDT>)");
        AddDeviceTypeInformation(info, *dtm.Get(), /*fdt121=*/true);
        return GetXmlValueBSTROpt(LoadXmlString(XmlOf(info)), query);
    };
    EXPECT_EQ(attribute(L"//@deviceTypeInformation"), L"built in");

    define(213, L"&<>\"'");
    EXPECT_EQ(attribute(L"//@deviceTypeInformation"), L"&<>\"'");
    EXPECT_EQ(attribute(L"//@deviceTypeInformationPath"), L"&<>\"'");

    const TemporaryFolder folder;
    define(102, folder.Write(L"type.txt", "from the file"));
    EXPECT_EQ(attribute(L"//@deviceTypeInformation"), L"from the file");
    EXPECT_EQ(attribute(L"//@deviceTypeInformationPath"), std::nullopt);
}

TEST(InformationDocuments, ATemplateForTheVersionComesBeforeOneForTheId) {
    const XmlDocument templates = LoadXmlString(
        LR"(<qv_FdtDevTypeIdentTemplates>
        <qv_FdtDevTypeIdentTemplate devTypeId="id" busProtocolId="{P}"><ById/></qv_FdtDevTypeIdentTemplate>
        <qv_FdtDevTypeIdentTemplate name="n" busProtocolId="{P}"><ByName/></qv_FdtDevTypeIdentTemplate>
        <qv_FdtDevTypeIdentTemplate name="n" vendor="v" version="1" busProtocolId="{P}"><ByVersion/>
        </qv_FdtDevTypeIdentTemplate></qv_FdtDevTypeIdentTemplates>)");
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {{L"name='n' vendor='v' version='1'", L"ByVersion"},
                                                               {L"name='n' vendor='v'", L"ByName"},
                                                               {L"name='n' vendor='v' version='2'", L"ById"}};
    for (const auto& [version, expected] : cases) {
        const XmlDocument request = LoadXmlString(FormatBSTR(
            L"<FDT xmlns:fdt='f'><fdt:DtmDeviceType nodeId='id'><fdt:VersionInformation %s/></fdt:DtmDeviceType></FDT>",
            version));
        const XmlNode found = FindIdentification(templates, request, L"{P}");
        EXPECT_EQ(found ? NameOf(found) : L"", expected);
    }
}

}  // namespace
