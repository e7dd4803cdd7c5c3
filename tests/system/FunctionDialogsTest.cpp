#include "components/functions/FunctionDialogIds.h"
#include "parameters/ParameterIds.h"
#include "support/Files.h"
#include "tests/common/DeviceWindowUnderTest.h"
#include "tests/system/Verdict.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

constexpr wchar_t kAbout[] = L"General";
constexpr wchar_t kImportExport[] = L"Import/Export Dialog";

// A configured DTM with the window of one function.
class OpenFunction : public FrameUser {
public:
    explicit OpenFunction(const wchar_t* function, FrameOptions options = {}) : dtm(std::move(options)) {
        dtm.SetUpNew();
        m_frame = window.emplace(dtm, function).ControlWindow();
    }

    // What the import/export dialog then says.
    std::string Transfer(int button, const std::wstring& path) const {
        Type(IDC_FILE, path);
        Click(button);
        return ToAnsi(Text(IDC_OUTCOME));
    }

    DtmUnderTest dtm;
    std::optional<DeviceWindow> window;
};

TEST(FunctionDialogs, CloseThroughTheDtmAndGiveTheDataSetBack) {
    for (const wchar_t* function : {kAbout, kImportExport}) {
        OpenFunction open(function);
        const auto& frame = open.dtm.frame;
        EXPECT_EQ(frame->CountOf("LockDataSet"), frame->CountOf("UnlockDataSet") + 1);

        open.Click(IDCANCEL);
        EXPECT_TRUE(Eventually([&] { return !open.window->IsOpen() && frame->CountOf("OnApplicationClosed") == 1; }));
        EXPECT_EQ(frame->CountOf("CloseActiveXControlRequest"), 1u);
        EXPECT_EQ(frame->CountOf("LockDataSet"), frame->CountOf("UnlockDataSet"));

        EXPECT_EQ(Verdict(open.dtm, &IDtm::PrepareToRelease), kAccepted);
        EXPECT_TRUE(frame->userMessages.empty()) << "no control is left to ask about";
    }
}

TEST(FunctionDialogs, ACallThatCannotBeReadLeavesNothingRegistered) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    const auto control = CreateByClassId<IDtmActiveXControl>(ClassIdOf(L"qvFDT.qvAboutView4"));
    VARIANT_BOOL ok = VARIANT_TRUE;
    EXPECT_EQ(control->Init(Bstr(CreateGuidBSTR()), Bstr(L"<rubbish"), dtm.As<IDtm>().Get(), &ok), S_FALSE);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Verdict(dtm, &IDtm::PrepareToRelease), kAccepted);
    EXPECT_TRUE(dtm.frame->userMessages.empty());
}

TEST(FunctionDialogs, TheAboutViewShowsTheDtmsInformationAndItsAboutFile) {
    const OpenFunction about(kAbout);
    const std::pair<int, const wchar_t*> facts[] = {{IDC_DTM_NAME, L"VK-6930/VK-8830 FF"},
                                                    {IDC_DTM_VENDOR, L"Tarvik AS"},
                                                    {IDC_FDT_VERSION, L"1.2"},
                                                    {IDC_DEVICE_VENDOR, L"Maltrey Vornak Limited"}};
    for (const auto& [item, text] : facts) EXPECT_THAT(about.Text(item), StartsWith(text));
    EXPECT_THAT(about.Text(IDC_ABOUT_TEXT), StartsWith(L"VK-6930/VK-8830 FF\r\n\r\nDevice Type Manager"));
}

TEST(FunctionDialogs, AnExportedFileCarriesTheParametersToAnotherInstance) {
    const TemporaryFolder folder;
    const std::wstring path = JoinPath(folder.Path(), L"valve.par");
    const OpenFunction source(kImportExport), target(kImportExport);
    source.dtm.SetValue(par::KP, USHORT{123});

    EXPECT_THAT(source.Transfer(IDC_EXPORT, path), StartsWith("The parameters were exported"));
    EXPECT_THAT(target.Transfer(IDC_IMPORT, path), StartsWith("The parameters were imported"));
    EXPECT_EQ(target.dtm.Value(par::KP), "UI2 123");
}

TEST(FunctionDialogs, AFailedTransferSaysSoAndLeavesTheFileAlone) {
    const TemporaryFolder folder;
    const std::wstring other = folder.Write(L"other.par", "no export");
    const OpenFunction dialog(kImportExport);
    const auto& frame = dialog.dtm.frame;

    EXPECT_THAT(dialog.Transfer(IDC_IMPORT, L""), StartsWith("Choose a file"));
    EXPECT_THAT(dialog.Transfer(IDC_IMPORT, other + L".missing"), HasSubstr("could not be read"));
    EXPECT_THAT(dialog.Transfer(IDC_IMPORT, other), HasSubstr("did not accept"));
    EXPECT_THAT(dialog.Transfer(IDC_EXPORT, JoinPath(folder.Path(), L"no\\such.par")),
                HasSubstr("could not be written"));

    EXPECT_THAT(dialog.Transfer(IDC_EXPORT, other), StartsWith("Nothing was exported"));
    frame->answerUser = [](const UserMessage&) { return L"buttonYes"; };
    KernelHandle inUse(CreateFileW(other.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_THAT(dialog.Transfer(IDC_EXPORT, other), HasSubstr("could not be written"));
    EXPECT_TRUE(ReadFileBytes(other) == "no export");
    EXPECT_EQ(FindFiles(folder.Path(), L"*").size(), 1u);

    inUse.reset();
    EXPECT_THAT(dialog.Transfer(IDC_EXPORT, other), StartsWith("The parameters were exported"));
    EXPECT_NE(ReadFileBytes(other), "no export");
}

TEST(FunctionDialogs, TransfersAreOfferedOnlyWhereTheDtmAcceptsThem) {
    const OpenFunction observer(kImportExport, {.userLevel = L"observer"});
    EXPECT_FALSE(observer.IsEnabled(IDC_EXPORT) || observer.IsEnabled(IDC_IMPORT));

    OpenFunction dialog(kImportExport);
    dialog.dtm.Connect();
    EXPECT_FALSE(dialog.IsEnabled(IDC_EXPORT) || dialog.IsEnabled(IDC_IMPORT));
    EXPECT_THAT(dialog.Text(IDC_OUTCOME), StartsWith(L"Disconnect"));
    dialog.dtm.Disconnect();
    EXPECT_TRUE(dialog.IsEnabled(IDC_EXPORT) && dialog.IsEnabled(IDC_IMPORT));

    dialog.window.reset();
    dialog.dtm.frame->grantsLock = false;
    const DeviceWindow lockedOut(dialog.dtm, kImportExport);
    const FrameUser user(lockedOut.ControlWindow());
    EXPECT_TRUE(user.IsEnabled(IDC_EXPORT));
    EXPECT_FALSE(user.IsEnabled(IDC_IMPORT));
}

}  // namespace
