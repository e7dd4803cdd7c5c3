// An edit that has not been applied, while its field is closed only for a moment: for want of a value that decides it,
// or with the whole page. The technician sees it in the "Device" window.

#include "host/PositionerObjects.h"
#include "interfaces/Displays.h"
#include "interfaces/Notifications.h"
#include "interfaces/StatusItems.h"
#include "parameters/ParameterIds.h"
#include "tests/system/PageFixture.h"
#include "ui/FrameIds.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int kKP = 3040, kKD = 3056, kAnalogTargetMode = 3036, kPositionOutput = 3054;

struct EditScene;

// Out of service, or in service with the analog block in Man and its output opened by the gate.
enum class Start { OutOfService, OutputOpened };

// What closes the field for a moment, and what then opens it again. An upload does both.
struct Cause {
    const char* name;
    const wchar_t* page;
    int field;
    ULONG parameter;
    const wchar_t* typed;  // or the item chosen
    void (*close)(EditScene&);
    void (*open)(EditScene&) = nullptr;
    // On the bus, by the Apply after the field has opened; null where what is known when the value comes again keeps
    // the field closed, and the edit then goes with a word.
    const char* written = nullptr;
    // What the field shows once the edit is written, where the DTM shows it otherwise than as typed.
    const wchar_t* shownWritten = nullptr;
    Start start = Start::OutOfService;
};

// The window open at the page, with the edit in its open field.
struct EditScene : PageFixture {
    explicit EditScene(const Cause& cause) : cause(cause) {}

    const Cause& cause;

    // The field's text and marker, whether it can be edited, and whether the frame offers Apply.
    std::wstring Seen() const {
        return Text(cause.field) + L"|" + Marker(cause.field) + L"|" +
               (IsEnabled(cause.field) ? L"editable" : L"locked") + L"|" + (IsEnabled(kApply) ? L"Apply" : L"no Apply");
    }

    // The DTM tells the open controls of the parameter's state and device value, as it does after every read.
    void Tell() const {
        const auto controls = dtm.As<IqvFdtActiveXContainer>();
        for (const ULONG notification : {ULONG{AXN_STATE_CHANGED}, ULONG{AXN_DEVICE_VALUE_CHANGED}})
            controls->BroadcastNotification(Variant(notification), MakeVariantArray({cause.parameter, Variant()}));
    }

    // The next read brings the same value as before: nothing has changed in the device.
    void ReadAgain(ULONG id) {
        dtm.channel->faultOf = nullptr;
        ASSERT_TRUE(dtm.ReadFromDevice(id));
    }

    static void TimeOutTheActualMode(EditScene& test) { test.TimeOut("read 417.2", par::TransducerActualMode); }
    static void ReadTheActualMode(EditScene& test) { test.ReadAgain(par::TransducerActualMode); }
    // The device falls silent: it leaves Apply's write unanswered, and then a read of the mode.
    static void FallSilent(EditScene& test) {
        test.dtm.channel->FailNext("write 550.3", BusFault::Silence);
        test.Click(kApply);
        EXPECT_THAT(test.dtm.TakeWrites(), ElementsAre("write 550.3=0021"));
        EXPECT_THAT(test.dtm.TakeMessages(), ElementsAre(testing::HasSubstr(L"did not answer")));
        TimeOutTheActualMode(test);
    }
    static void TimeOutTheLock(EditScene& test) { test.TimeOut("read 565", par::WriteLock); }
    // The device has been locked meanwhile, and its mode is still not known.
    static void ReadALock(EditScene& test) {
        test.device.Set({od::WriteLock}, "01");
        ASSERT_TRUE(test.dtm.ReadFromDevice(par::WriteLock));
    }
    static void ReadTheLock(EditScene& test) { test.ReadAgain(par::WriteLock); }
    static void TimeOutTheControlMode(EditScene& test) { test.TimeOut("read 555.1", par::ControlMode); }
    static void ReadTheControlMode(EditScene& test) { test.ReadAgain(par::ControlMode); }
    static void TimeOutTheAnalogMode(EditScene& test) {
        // The page reads the record by itself, and such a read's answer after the one that goes unanswered would bring
        // the mode again.
        test.dtm.channel->faultOf = [](const BusRequest& request) {
            return request.Text().starts_with("read 615.2") ? BusFault::ServiceError : BusFault::None;
        };
        ASSERT_TRUE(test.dtm.AwaitOwedAnswers());
        test.TimeOut("read 615.2", par::AOModeTrigger);
    }
    static void ReadTheAnalogMode(EditScene& test) { test.ReadAgain(par::AOActualMode); }
    // Meanwhile the block has left Man, which the next read tells.
    static void ReadANewAnalogMode(EditScene& test) {
        test.device.Set({od::AnalogMode, od::kTarget}, "10");
        test.ReadAgain(par::AOActualMode);
    }

    // The frame uploads, which brings the same modes and the same gate again.
    static void Upload(EditScene& test) { ASSERT_TRUE(test.dtm.Upload()); }

    // Another user locks the data set. Then a read of the actual mode brings out of service again, and the DTM tells
    // the page of the field, which it must not take for the DTM closing it.
    static void LockTheDataSet(EditScene& test) {
        test.dtm.As<IFdtEvents>()->OnLockDataSet(Bstr(L"FV-101"), Bstr(L"somebody else"));
        ASSERT_TRUE(test.dtm.ReadFromDevice(par::TransducerActualMode));
        ASSERT_TRUE(test.dtm.ReadFromDevice(test.cause.parameter));
    }

    // The other user lets go of the data set.
    static void UnlockTheDataSet(EditScene& test) {
        VARIANT_BOOL ok = VARIANT_FALSE;
        ASSERT_EQ(test.dtm.As<IFdtEvents>()->OnUnlockDataSet(Bstr(L"FV-101"), Bstr(L"somebody else"), &ok), S_OK);
        ASSERT_TRUE(ok);
    }

    // The field's own read goes unanswered, and then one of the mode, while nothing brings the field's value back: two
    // time-outs, and no reset.
    static void TimeOutItsReadAndTheActualMode(EditScene& test) {
        test.TimeOut("read 550", par::KD);
        EXPECT_EQ(test.Seen(), L"33|*|editable|Apply");
        bool reported = false;
        test.dtm.channel->faultOf = [&](const BusRequest& request) {
            if (request.Text().starts_with("read 550")) return BusFault::ServiceError;
            if (!request.Text().starts_with("read 417.2")) return BusFault::None;
            return reported ? BusFault::ServiceError : BusFault::Silence;
        };
        ASSERT_TRUE(test.dtm.PostRead(par::TransducerActualMode));
        reported = test.dtm.AwaitNoResponseReport(par::TransducerActualMode);
        ASSERT_TRUE(reported);
        test.dtm.channel->faultOf = [](const BusRequest& request) {
            return request.Text().starts_with("read 550") || request.Text().starts_with("read 417.2")
                       ? BusFault::ServiceError
                       : BusFault::None;
        };
    }

    // The cable is pulled, and the field's state changes while the DTM is offline.
    static void LoseTheLink(EditScene& test) {
        test.dtm.channel->AbortLink();
        ASSERT_TRUE(test.dtm.Reaches(dsCOMMUNICATIONSET));
        ASSERT_TRUE(Eventually([&] { return !test.dtm.frame->userMessages.empty(); }));
        test.dtm.TakeMessages();
        test.Tell();
    }

    // As the technician does it.
    static void ConnectAgain(EditScene& test) {
        test.dtm.Disconnect();
        test.dtm.Connect();
    }

    // Answers what the field showed before.
    std::wstring OpenAndEdit() {
        constexpr int kOpenOutputControl = 3003;
        if (cause.start == Start::OutputOpened)
            device.Set({od::AnalogMode, od::kTarget}, "08");
        else
            device.TakeOutOfService();
        OpenSettled(cause.page);
        if (cause.start == Start::OutputOpened) Click(kOpenOutputControl);
        EXPECT_TRUE(Eventually([&] { return IsEnabled(cause.field) && !Text(cause.field).empty(); }));
        const std::wstring shown = Text(cause.field);
        if (!Choices(cause.field).empty())
            Choose(cause.field, cause.typed);
        else
            Type(cause.field, cause.typed);
        EXPECT_EQ(Seen(), std::wstring(cause.typed) + L"|*|editable|Apply");
        dtm.TakeWrites();
        return shown;
    }
};

struct WaitingEdit : EditScene, testing::WithParamInterface<Cause> {
    WaitingEdit() : EditScene(GetParam()) {}
};

TEST_P(WaitingEdit, StaysAsTypedUnwrittenAndUncountedUntilItsFieldOpens) {
    const std::wstring shown = OpenAndEdit();
    ASSERT_FALSE(HasFailure());
    const std::wstring typed = cause.typed;

    cause.close(*this);
    if (cause.open) {
        EXPECT_EQ(Seen(), typed + L"|*|locked|no Apply");
        Tell();
        EXPECT_EQ(Seen(), typed + L"|*|locked|no Apply");
        EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
        EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
        cause.open(*this);
    }
    // The device closed the field, and the edit went without the technician's doing: Apply says so, once.
    if (!cause.written) {
        EXPECT_EQ(Seen(), shown + L"||locked|Apply");
        Click(kApply);
        EXPECT_THAT(dtm.TakeMessages(), ElementsAre(testing::EndsWith(L"\" was not written.")));
        EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
        EXPECT_EQ(Seen(), shown + L"||locked|no Apply");
        return;
    }
    ASSERT_TRUE(Eventually([&] { return IsEnabled(cause.field); }));
    EXPECT_EQ(Seen(), typed + L"|*|editable|Apply");
    dtm.TakeWrites();
    Click(kApply);
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre(cause.written));
    EXPECT_EQ(Seen(), (cause.shownWritten ? cause.shownWritten : typed) + L"||editable|no Apply");
}

const Cause kCauses[] = {Cause{.name = "PageLockedByAnotherUser",
                               .page = L"Control Parameters",
                               .field = kKP,
                               .parameter = par::KP,
                               .typed = L"120",
                               .close = &EditScene::LockTheDataSet,
                               .open = &EditScene::UnlockTheDataSet,
                               .written = "write 550.1=0078"},
                         Cause{.name = "LostLink",
                               .page = L"Control Parameters",
                               .field = kKP,
                               .parameter = par::KP,
                               .typed = L"120",
                               .close = &EditScene::LoseTheLink,
                               .open = &EditScene::ConnectAgain,
                               .written = "write 550.1=0078"},
                         Cause{.name = "ActualModeUnanswered",
                               .page = L"Control Parameters",
                               .field = kKD,
                               .parameter = par::KD,
                               .typed = L"33",
                               .close = &EditScene::TimeOutTheActualMode,
                               .open = &EditScene::ReadTheActualMode,
                               .written = "write 550.3=0021"},
                         // Not knowing the value under the edit is no reset.
                         Cause{.name = "ItsReadAndActualModeUnanswered",
                               .page = L"Control Parameters",
                               .field = kKD,
                               .parameter = par::KD,
                               .typed = L"33",
                               .close = &EditScene::TimeOutItsReadAndTheActualMode,
                               .open = &EditScene::ReadTheActualMode,
                               .written = "write 550.3=0021"},
                         // The write forgets the device's value under the edit, but the edit is what
                         // it was sent.
                         Cause{.name = "WriteAndActualModeUnanswered",
                               .page = L"Control Parameters",
                               .field = kKD,
                               .parameter = par::KD,
                               .typed = L"33",
                               .close = &EditScene::FallSilent,
                               .open = &EditScene::ReadTheActualMode,
                               .written = "write 550.3=0021"},
                         // What is known to close the field closes it, though the mode is not known:
                         // the edit goes.
                         Cause{.name = "ActualModeUnansweredThenLocked",
                               .page = L"Control Parameters",
                               .field = kKD,
                               .parameter = par::KD,
                               .typed = L"33",
                               .close = &EditScene::TimeOutTheActualMode,
                               .open = &EditScene::ReadALock},
                         Cause{.name = "LockUnanswered",
                               .page = L"Control Parameters",
                               .field = kKD,
                               .parameter = par::KD,
                               .typed = L"33",
                               .close = &EditScene::TimeOutTheLock,
                               .open = &EditScene::ReadTheLock,
                               .written = "write 550.3=0021"},
                         Cause{.name = "ControlModeUnanswered",
                               .page = L"Position Control",
                               .field = kAnalogTargetMode,
                               .parameter = par::AOTargetMode,
                               .typed = L"Man",
                               .close = &EditScene::TimeOutTheControlMode,
                               .open = &EditScene::ReadTheControlMode,
                               .written = "write 615.1=08"},
                         // The block's mode, told again as it was, is no new mode: the gate's opening
                         // stands.
                         Cause{.name = "AnalogModeUnanswered",
                               .page = L"Position Control",
                               .field = kPositionOutput,
                               .parameter = par::AOOutValue,
                               .typed = L"42",
                               .close = &EditScene::TimeOutTheAnalogMode,
                               .open = &EditScene::ReadTheAnalogMode,
                               .written = "write 619.2=42280000",
                               .shownWritten = L"42.0",
                               .start = Start::OutputOpened},
                         // A new mode locks the outputs until their gate opens them again.
                         Cause{.name = "AnalogModeUnansweredThenNew",
                               .page = L"Position Control",
                               .field = kPositionOutput,
                               .parameter = par::AOOutValue,
                               .typed = L"42",
                               .close = &EditScene::TimeOutTheAnalogMode,
                               .open = &EditScene::ReadANewAnalogMode,
                               .start = Start::OutputOpened},
                         Cause{.name = "Upload",
                               .page = L"Position Control",
                               .field = kPositionOutput,
                               .parameter = par::AOOutValue,
                               .typed = L"42",
                               .close = &EditScene::Upload,
                               .written = "write 619.2=42280000",
                               .shownWritten = L"42.0",
                               .start = Start::OutputOpened}};

INSTANTIATE_TEST_SUITE_P(Causes, WaitingEdit, testing::ValuesIn(kCauses),
                         [](const auto& test) { return std::string(test.param.name); });

std::wstring WaitingText(const wchar_t* label) {
    return L"The value of \"" + std::wstring(label) +
           L"\" was not written: it cannot be changed at the moment, and waits in its field.";
}

const std::wstring kKeepQuestion =
    L"Some of the values typed cannot be written at the moment, and wait in their fields.\r\nKeep the window open for "
    L"them?";

// How the technician closes the window, or the frame application releases it.
enum class Closing { Ok, Close, Release };

struct ClosingOverAWaitingEdit : EditScene, testing::WithParamInterface<std::tuple<Cause, Closing>> {
    ClosingOverAWaitingEdit() : EditScene(std::get<0>(GetParam())) {}

    const Closing closing = std::get<1>(GetParam());

    void CloseTheWindow() {
        if (closing == Closing::Ok)
            Click(IDOK);
        else if (closing == Closing::Close)
            Click(IDCANCEL);
        else
            static_cast<void>(window->Close());
    }
};

// OK cannot write the edit and says so; the other ways ask whether to keep it. Either way the window stays, with the
// edit as it was, until the technician gives it up.
TEST_P(ClosingOverAWaitingEdit, KeepsTheWindowUntilTheEditIsGivenUpAndWritesNothing) {
    OpenAndEdit();
    ASSERT_FALSE(HasFailure());
    const std::wstring waiting = std::wstring(cause.typed) + L"|*|locked|no Apply";
    cause.close(*this);
    ASSERT_EQ(Seen(), waiting);
    dtm.TakeMessages();

    Answer(L"buttonYes");
    CloseTheWindow();
    ASSERT_TRUE(StaysOpen());
    EXPECT_EQ(Seen(), waiting);
    ASSERT_EQ(dtm.frame->userMessages.size(), 1u);
    if (closing == Closing::Ok) {
        EXPECT_EQ(dtm.frame->userMessages[0].text, WaitingText(cause.field == kKP ? L"KP" : L"KD"));
    } else {
        EXPECT_EQ(dtm.frame->userMessages[0].text, kKeepQuestion);
        EXPECT_EQ(dtm.frame->userMessages[0].buttons, L"buttonsYesNo");
    }
    dtm.TakeMessages();

    Answer(L"buttonNo");
    if (closing == Closing::Ok)
        Click(IDCANCEL);
    else
        CloseTheWindow();
    EXPECT_TRUE(Closes());
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(kKeepQuestion));
    EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
}

std::string NameOf(const testing::TestParamInfo<std::tuple<Cause, Closing>>& test) {
    static constexpr const char* kClosings[] = {"Ok", "Close", "Release"};
    return std::string(std::get<0>(test.param).name) + "By" + kClosings[static_cast<int>(std::get<1>(test.param))];
}

// The three ways of closing a field for a moment: the other user's lock, the lost link, an unanswered read.
INSTANTIATE_TEST_SUITE_P(Causes, ClosingOverAWaitingEdit,
                         testing::Combine(testing::ValuesIn(kCauses, kCauses + 3),
                                          testing::Values(Closing::Ok, Closing::Close, Closing::Release)),
                         NameOf);

// Beside an edit that waits, another one is open: Apply writes that one, names the other, and is not done.
using ApplyBesideAWaitingEdit = PageFixture;

TEST_F(ApplyBesideAWaitingEdit, WritesTheOpenEditAndNamesTheOneThatWaits) {
    device.TakeOutOfService();
    OpenSettled(L"Position Control");
    ASSERT_TRUE(Eventually([&] { return IsEnabled(kAnalogTargetMode); }));
    Choose(kAnalogTargetMode, L"Man");
    ChooseSettled(L"Control Parameters");
    ASSERT_TRUE(Eventually([&] { return IsEnabled(kKD) && !Text(kKD).empty(); }));
    Type(kKD, L"33");
    TimeOut("read 417.2", par::TransducerActualMode);
    ASSERT_EQ(Text(kKD) + Marker(kKD), L"33*");
    ASSERT_FALSE(IsEnabled(kKD));
    ASSERT_TRUE(IsEnabled(kApply));
    dtm.TakeWrites();
    dtm.TakeMessages();

    Click(kApply);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 615.1=08"));
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(WaitingText(L"KD")));
    EXPECT_EQ(ChosenPage(), L"Control Parameters");
    EXPECT_EQ(Text(kKD) + Marker(kKD), L"33*");
    EXPECT_FALSE(IsEnabled(kKD));
    EXPECT_FALSE(IsEnabled(kApply));
}

// Another user's unlock opens the page again with its edit, and the status bar no longer says that the data set is
// locked.
struct AnotherUsersUnlock : EditScene {
    AnotherUsersUnlock() : EditScene(kCauses[0]) {}

    long DialogModeShown() const {
        long value = 0;
        Require<IqvFDTStatusBar>(ControlSite::ControlIn(GetDlgItem(m_frame, IDC_STATUS_BAR)))
            ->GetItem(STATUS_DIALOG_MODE, &value);
        return value;
    }
};

TEST_F(AnotherUsersUnlock, OpensThePageWithItsEdit) {
    OpenAndEdit();
    ASSERT_FALSE(HasFailure());
    LockTheDataSet(*this);
    ASSERT_EQ(DialogModeShown(), DIALOGMODE_OFFLINE_LOCKED);
    ASSERT_EQ(Seen(), L"120|*|locked|no Apply");

    UnlockTheDataSet(*this);
    EXPECT_EQ(DialogModeShown(), DIALOGMODE_OFFLINE);
    EXPECT_EQ(Seen(), L"120|*|editable|Apply");
    Click(kApply);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 550.1=0078"));
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
}

}  // namespace
