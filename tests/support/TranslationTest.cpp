#include <set>

#include "platform/Registry.h"
#include "support/translation/TranslatedText.h"
#include "support/translation/TranslationFiles.h"
#include "support/translation/qvFdtTranslationImpl.h"
#include "tests/common/Testing.h"

namespace {

constexpr wchar_t kMainFile[] = L"VK_6930_FF_Translation.xml";

class Translator : public IqvFdtTranslationImpl {
public:
    std::vector<std::wstring> traces;

private:
    void TraceTranslation(const std::wstring& text) override { traces.push_back(text); }
};

constexpr wchar_t kDocument[] =
    LR"(<localization>
    <general><languages>
        <language lcid="1033" code="en-us"/> <language code="tlh"/> <language lcid="3079" code="de-at"/>
        <language lcid="7" code="de"/> <language lcid="1036" code="fr-fr"/>
    </languages></general>
    <ToolkitMessages>
        <Message id="1"><locale code="en">e</locale><locale code="en-us">us</locale><locale code="de">d</locale>
                        <locale code="de-at">at</locale></Message>
        <Message id="2"><locale code="en-us">us</locale><locale code="de">d &amp; &lt;</locale></Message>
        <Message id="3"><locale code="en">e</locale><locale code="en-us">us</locale></Message>
        <Message id="4"><locale code="en">e</locale></Message>
        <Message id="5"><locale code="de">d</locale></Message>
        <Message id="6"><locale code="en-us">us</locale><locale code="de-at"/></Message>
    </ToolkitMessages></localization>)";

class Translation : public testing::Test {
protected:
    HRESULT Load(const wchar_t* xml) { return translator->LoadTranslation(Bstr(xml), &flag); }
    std::wstring Message(long id) { return ToolkitMessageText(translator->ControllingUnknown(), id, L"built-in"); }

    Object<Translator> translator = Create<Translator>();
    VARIANT_BOOL flag = VARIANT_FALSE;
};

TEST_F(Translation, FallsBackToTheBaseLanguageThenToEnglishThenToTheBuiltInText) {
    ASSERT_EQ(Load(kDocument), S_OK);
    const struct {
        long language, message;
        std::wstring text;
    } cases[] = {{3079, 1, L"at"}, {3079, 2, L"d & <"},    {3079, 3, L"us"}, {3079, 4, L"e"},
                 {3079, 6, L""},   {1036, 5, L"built-in"}, {2055, 1, L"d"},  {1033, 7, L"built-in"}};
    for (const auto& [language, message, text] : cases) {
        ASSERT_EQ(translator->SetLanguage(language, &flag), S_OK);
        EXPECT_EQ(Message(message), text) << language << " " << message;
    }
}

TEST_F(Translation, ListsTheLanguagesThatHaveAnIdAndKeepsTheCurrentOneWhenAskedForAnother) {
    Load(kDocument);
    long number = 0;
    EXPECT_EQ(translator->GetLanguageCount(&number), S_OK);
    EXPECT_EQ(number, 4);
    EXPECT_EQ(translator->GetLanguageId(1, &number), S_OK);
    EXPECT_EQ(number, 3079);
    EXPECT_EQ(translator->GetLanguageId(4, &number), E_FAIL);

    translator->SetLanguage(3079, &flag);
    EXPECT_EQ(translator->SetLanguage(1049, &flag), S_FALSE);
    EXPECT_FALSE(flag);
    EXPECT_EQ(Message(1), L"at");
}

TEST_F(Translation, AnswersAnyQuery) {
    Load(kDocument);
    translator->SetLanguage(7, &flag);
    EXPECT_EQ(TranslatedText(translator->ControllingUnknown(), L"//Message[@id='2']"), L"d & <");
    const std::pair<const wchar_t*, HRESULT> cases[] = {{L"localization/ToolkitMessages/Message[@id=\"5\"]", S_OK},
                                                        {L"localization/ToolkitMessages/Message[@id=\"9\"]", S_FALSE},
                                                        {L"//language/@lcid", S_OK},
                                                        {L"//Message/@name", S_FALSE}};
    for (const auto& [path, answer] : cases) EXPECT_EQ(translator->HasText(Bstr(path), &flag), answer) << path;
}

TEST_F(Translation, ABrokenDocumentIsTracedAndChangesNothing) {
    EXPECT_EQ(Load(L"<localization>"), E_FAIL);
    EXPECT_EQ(translator->SetLanguage(1033, &flag), E_FAIL);
    EXPECT_EQ(Message(1), L"built-in");

    Load(kDocument);
    EXPECT_EQ(Load(L"<localization>"), E_FAIL);
    EXPECT_EQ(Message(1), L"us");
    ASSERT_EQ(translator->traces.size(), 2u);
    EXPECT_TRUE(translator->traces[0].starts_with(L"Invalid translation file:\r\n"));
}

std::string FileWith(const std::string& language, const std::string& entries) {
    return "<localization><general><languages><language " + language + "/></languages></general>" + entries +
           "</localization>";
}

TEST(TranslationFiles, OtherFilesAddTheirLanguageToTheTextsThatTheMainFileHasInEnglish) {
    const TemporaryFolder folder;
    folder.Write(kMainFile, FileWith("lcid='1033' code='en-us'",
                                     "<T id='1'><locale code='en-us'>one</locale></T>"
                                     "<T id='2'><locale code='en'>five</locale></T><T id='3'/>"));
    const auto english = LoadTranslationFolder(folder.Path()).document;
    EXPECT_EQ(LoadTranslationFolder(folder.Path()).document, english) << "an unchanged folder is read once";

    folder.Write(L"About.htm", "<html><p>no XML");
    folder.Write(L"ansi.xml", FileWith("lcid='1031' code='de'",
                                       "<T id='3'><locale code='de'>drei</locale></T>"
                                       "<T id='2'><locale code='de'>f\xFCnf</locale></T>"));
    folder.Write(L"utf8.xml",
                 "<?xml version='1.0' encoding='UTF-8'?>" +
                     FileWith("lcid='1049' code='ru'", "<T id='2'><locale code='ru'>\xD0\xBF</locale></T>"));
    const auto merged = LoadTranslationFolder(folder.Path()).document;
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->Select(L"localization/general/languages/language").size(), 3u);
    EXPECT_EQ(merged->Text(L"localization/T[@id=\"1\"]", L"de"), L"one");
    EXPECT_EQ(merged->Text(L"localization/T[@id=\"2\"]", L"de"), L"f\u00FCnf");
    EXPECT_EQ(merged->Text(L"localization/T[@id=\"2\"]", L"ru"), L"\u043F");
    EXPECT_EQ(merged->Text(L"localization/T[@id=\"3\"]", L"de"), std::nullopt);
}

TEST(TranslationFiles, TheRegistryCanNameAnotherFolder) {
    const PrivateRegistry registry(HKEY_LOCAL_MACHINE);
    EXPECT_EQ(GetTranslationFolder(), Module::Folder() + L".\\htm\\");

    const TemporaryFolder empty;
    WriteRegistryText(HKEY_LOCAL_MACHINE, L"Software\\Maltrey Vornak Limited\\VK-6930 FF\\Files", L"TranslationPath",
                      empty.Path());
    EXPECT_TRUE(GetTranslationFolder().starts_with(empty.Path()));
    EXPECT_FALSE(LoadTranslationFolder(GetTranslationFolder()).document);
}

TEST(TranslationFiles, TheShippedFileTitlesEveryPageAndKeepsTheLineBreaksOfItsMessages) {
    const auto shipped = LoadTranslationFolder(GetTranslationFolder()).document;
    ASSERT_TRUE(shipped);
    std::set<std::wstring> titles;
    for (const TranslationNode* page : shipped->Select(L"localization/ActiveXList/ActiveX"))
        titles.insert(page->Text(L"Title", L"en-us").value());
    EXPECT_EQ(titles.size(), 13u);

    const auto message = [&](int id) {
        return shipped->Text(FormatBSTR(L"localization/ToolkitMessages/Message[@id=\"%d\"]", id), L"en-us");
    };
    EXPECT_EQ(message(1001), L"There was an error during upload parameters.\r\nDo you want to stop upload?");
    EXPECT_EQ(message(7003), L"%s: read failed\n");
}

}  // namespace
