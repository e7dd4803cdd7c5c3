#include "parameters/ParameterFlags.h"
#include "parameters/ParameterIds.h"
#include "platform/Registry.h"
#include "support/Enumerations.h"
#include "support/Files.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlQuery.h"
#include "tests/common/DtmUnderTest.h"

namespace {

using testing::ElementsAre;

constexpr long kGerman = 1031;
constexpr wchar_t kMainFile[] = L"VK_6930_FF_Translation.xml";
constexpr wchar_t kMarkup[] = L"&<>\"'";

class Languages : public testing::Test {
protected:
    // One that finds its translation in the test's own folder.
    ComPtr<IUnknown> CreateDtm() const {
        const PrivateRegistry registry(HKEY_LOCAL_MACHINE);
        WriteRegistryText(HKEY_LOCAL_MACHINE, L"Software\\Maltrey Vornak Limited\\VK-6930 FF\\Files",
                          L"TranslationPath", folder.Path());
        return CreateByClassId<IUnknown>(CLSID__VK_FF);
    }

    static CFdtVariant Info(const DtmUnderTest& dtm, ParameterId id, ParameterMember member) {
        CFdtVariant value;
        ThrowIfFailed(dtm.As<IqvFdtParameterInfo>()->GetInfo(CFdtVariant(id), CFdtVariant(member), value.Receive()));
        return value;
    }

    static std::wstring Name(const DtmUnderTest& dtm, ParameterId id) {
        return VariantToBSTR(Info(dtm, id, PARINFO_NAME));
    }

    static bool SetLanguage(const DtmUnderTest& dtm, long languageId) {
        VARIANT_BOOL available = VARIANT_FALSE;
        EXPECT_EQ(dtm.As<IDtm>()->SetLanguage(languageId, &available), S_OK);
        return available;
    }

    const TemporaryFolder folder;
};

TEST_F(Languages, ASecondFileAddsALanguageThatChangesNamesAndFunctions) {
    folder.Write(kMainFile, ReadFileBytes(Module::Folder() + L"htm\\" + kMainFile));
    folder.Write(L"German.xml", R"(<localization>
        <general><languages><language lcid="1031" code="de-de"/></languages></general>
        <DTM><ParameterList>
            <Parameter parId="1019"><Name><locale code="de">P-Anteil</locale></Name></Parameter>
        </ParameterList><FunctionList>
            <Function id="1"><Label><locale code="de">&amp;&lt;>"'</locale></Label></Function>
        </FunctionList></DTM></localization>)");
    DtmUnderTest dtm(CreateDtm(), {});
    dtm.SetUpNew();

    Bstr document;
    dtm.As<IDtmInformation>()->GetInformation(document.Receive());
    std::vector<std::wstring> languages;
    for (const XmlNode& id : SelectNodes(LoadXmlString(document.Text()), L"//fdt:LanguageId/@languageId"))
        languages.push_back(TextContentOf(id));
    EXPECT_THAT(languages, ElementsAre(L"1033", L"1031"));

    EXPECT_TRUE(SetLanguage(dtm, kGerman));
    EXPECT_EQ(Name(dtm, par::KP), L"P-Anteil");
    EXPECT_EQ(Name(dtm, par::KI), L"Parameter KI");
    dtm.As<IDtm>()->GetFunctions(Bstr(OperationPhaseDocument()), document.Receive());
    EXPECT_EQ(GetXmlNodeText(LoadXmlString(document.Text()), L"//Function[@functionId='1']/@label"), kMarkup);

    EXPECT_FALSE(SetLanguage(dtm, 1036));
    EXPECT_EQ(Name(dtm, par::KP), L"Parameter KP");
    EXPECT_FALSE(SetLanguage(dtm, 1036)) << "English is the fall-back also when it is the current language";
}

TEST_F(Languages, EnumerationsGetTheirLabelsAndAWellFormedDescriptor) {
    folder.Write(kMainFile, R"(<localization>
        <general><languages><language lcid="1033" code="en-us"/></languages></general>
        <DTM><EnumerationList>
            <Enumeration id="4711"/>
            <Enumeration id="1019"><Label><locale code="en">No enumeration</locale></Label></Enumeration>
            <Enumeration id="991"/>
            <Enumeration id="1037">
                <Label><locale code="en">Direction</locale></Label>
                <EnumerationEntry id="1">
                    <Label><locale code="en">Translated</locale></Label>
                    <Description><locale code="en">&amp;&lt;>"'</locale></Description>
                </EnumerationEntry>
            </Enumeration>
        </EnumerationList></DTM></localization>)");
    const DtmUnderTest dtm(CreateDtm(), {});
    const auto translated = [&](ParameterId id) {
        const std::wstring entries[] = {L"0;", L"0x01;One", L"2;Two"};
        dtm.As<IqvFdtParameterInfo>()->SetInfo(CFdtVariant(id), CFdtVariant(PARINFO_ENUMERATION),
                                               MakeTextArray(entries));
        dtm.As<IqvFdtTranslationEvent>()->OnLanguageChanged(kDefaultLanguageId);
        std::vector<std::wstring> texts;
        for (const EnumEntry& entry : GetEnumEntries(Info(dtm, id, PARINFO_ENUMERATION))) texts.push_back(entry.text);
        return texts;
    };

    EXPECT_THAT(translated(par::ActuatorDirection), ElementsAre(L"EnumValue = 0", L"Translated", L"Two"));
    EXPECT_THAT(translated(par::DeviceType), ElementsAre(L"", L"One", L"Two"));
    EXPECT_EQ(Name(dtm, par::ActuatorDirection), L"Direction");
    EXPECT_EQ(Name(dtm, par::KP), L"Parameter KP");
    EXPECT_EQ(GetXmlNodeText(LoadXmlString(VariantToBSTR(Info(dtm, par::ActuatorDirection, PARINFO_DESCRIPTOR))),
                             L"Enumeration[@id='1037']/EnumerationEntries/Description[@id='1']"),
              kMarkup);
}

TEST_F(Languages, WithoutTheMainFileTheDtmSaysSoAndUsesItsBuiltInTexts) {
    DtmUnderTest untranslated(CreateDtm(), {});
    untranslated.SetUpNew();
    EXPECT_TRUE(Eventually([&] { return !untranslated.frame->ErrorMessages().empty(); }));
    EXPECT_TRUE(untranslated.frame->ErrorMessages().at(0).starts_with(L"Invalid translation file:\r\n"));

    // The shipped file must not say anything else.
    const DtmUnderTest translated;
    CFdtVariant id;
    for (ULONG index = 0;
         untranslated.As<IqvFdtParameterInfo>()->GetParameterId(CFdtVariant(index), id.Receive()) == S_OK; ++index)
        EXPECT_EQ(Name(translated, id.ulVal), Name(untranslated, id.ulVal));
}

TEST(AboutFile, IsInstalledWhereTheDtmSays) {
    const DtmUnderTest dtm;
    Bstr path;
    ASSERT_EQ(dtm.As<IqvFDT_AboutInformations>()->GetAboutFile(path.Receive()), S_OK);
    EXPECT_THAT(ReadFileBytes(path.Text()), testing::HasSubstr("VK-6930/VK-8830 FF"));
}

}  // namespace
