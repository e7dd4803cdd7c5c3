#include "dtm/storage/DataSetFormat.h"
#include "support/xml/XmlQuery.h"
#include "tests/common/DtmUnderTest.h"

namespace {

XmlDocument InformationOf(const DtmUnderTest& dtm) {
    Bstr information;
    EXPECT_EQ(dtm.As<IDtmInformation>()->GetInformation(information.Receive()), S_OK);
    return LoadXmlString(information.Text());
}

TEST(Information, FollowsTheFramesFdtVersionOnceThereIsAFrame) {
    for (const FdtVersion version : {FdtVersion::V12, FdtVersion::V121}) {
        DtmUnderTest dtm({.version = version});
        dtm.InitNewDataSet();
        Bstr early;
        EXPECT_EQ(dtm.As<IDtmInformation>()->GetInformation(early.Receive()), S_FALSE);

        dtm.SetEnvironment();
        const XmlNode info = RequireNode(InformationOf(dtm), L"FDT/DtmInfo");
        const XmlNode deviceType = RequireNode(info, L"DtmDeviceTypes/fdt:DtmDeviceType");
        EXPECT_EQ(GetXmlNodeText(deviceType, L"fdt:VersionInformation/@name"), L"VK-6930/VK-8830 FF Device");
        EXPECT_EQ(GetXmlNodeText(deviceType, L".//fdt:BusCategory/@busCategory"), kFFH1BusCategory);
        EXPECT_EQ(SelectNodes(deviceType, L"fdt:SupportedLanguages/fdt:LanguageId[@languageId='1033']").size(), 1u);

        const bool fdt121 = version == FdtVersion::V121;
        EXPECT_EQ(XmlNodeExists(info, L"FDTVersion[@release='1']"), fdt121);
        EXPECT_EQ(GetXmlValueBSTROpt(deviceType, L"fdt:DataSetFormats/fdt:Current/@dataSetID").value_or(L""),
                  fdt121 ? kDataSetFormatId : L"");
    }
}

// It changes the DLL's own folder.
TEST(InformationAlone, NamesTheSchemaFolderBesideTheDllWhenThereIsOne) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    EXPECT_FALSE(XmlNodeExists(InformationOf(dtm), L"//DtmSchemaPaths"));

    wchar_t dll[MAX_PATH] = {};
    GetModuleFileNameW(GetModuleHandleW(L"VK_6930_FF.dll"), dll, MAX_PATH);
    const std::wstring folder = std::wstring(dll, wcsrchr(dll, L'\\')) + L"\\FDT XML Schemas";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const ScopeExit remove([&] { RemoveDirectoryW(folder.c_str()); });

    const auto sections = SelectNodes(InformationOf(dtm), L"FDT/DtmInfo/*");
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(NameOf(sections[2]), L"DtmSchemaPaths");
    EXPECT_EQ(GetXmlNodeText(sections[2], L"DtmSchemaPath/@fdt:path"), folder + L"\\" + kFFH1BusCategory);
}

TEST(Information, IdentifiesOnlyItsOwnDeviceTypeOnItsOwnBus) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    const auto request = [](const wchar_t* attributes) {
        return FormatBSTR(L"<FDT xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><fdt:DtmDeviceType %s/></FDT>",
                          attributes);
    };
    const std::wstring own = DeviceTypeDocument(XmlOf(InformationOf(dtm)));
    const struct {
        std::wstring deviceType;
        const wchar_t* protocol;
        HRESULT answer;
    } cases[] = {
        {own, kFFH1BusCategory, S_OK},
        {request(L"deviceTypeId='ID_0'"), L"036d1691-387b-11d4-86e1-00e0987270b9", S_OK},
        {own, L"036D1498-387B-11D4-86E1-00E0987270B9", E_FAIL},
        {own, L"FF H1", E_INVALIDARG},
        {request(L"nodeId='x\" or @devTypeId=\"ID_0'"), kFFH1BusCategory, E_FAIL},
        {request(L""), kFFH1BusCategory, E_FAIL},
        {L"<FDT", kFFH1BusCategory, E_FAIL},
    };
    for (const auto& [deviceType, protocol, answer] : cases) {
        SCOPED_TRACE(ToAnsi(deviceType));
        Bstr identification;
        EXPECT_EQ(dtm.As<IDtmInformation2>()->GetDeviceIdentificationInformation(Bstr(deviceType), Bstr(protocol),
                                                                                 identification.Receive()),
                  answer);
        EXPECT_EQ(XmlNodeExists(LoadXmlString(identification.Text()),
                                L"FDT/DevId:DeviceIdentifications/DevId:DeviceIdentification_FF_H1/"
                                L"DevId:IdBusProtocol[@fieldbusident:busProtocol='protocol_FF_H1']"),
                  answer == S_OK);
    }
}

}  // namespace
