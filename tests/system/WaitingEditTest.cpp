// An edit that has not been applied, while its field is closed only for a moment: for want of a value that decides it,
// or with the whole page. The technician sees it in the "Device" window.

#include "host/PositionerObjects.h"
#include "interfaces/Notifications.h"
#include "parameters/ParameterIds.h"
#include "tests/system/PageFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int kKP = 3040, kKD = 3056, kAnalogTargetMode = 3036, kPositionOutput = 3054;

struct WaitingEdit;

// Out of service, or in service with the analog block in Man and its output opened by the gate.
enum class Start { OutOfService, OutputOpened };

// What closes the field for a moment, and what then opens it again. An upload does both.
struct Cause {
    const char* name;
    const wchar_t* page;
    int field;
    ULONG parameter;
    const wchar_t* typed;  // or the item chosen
    void (*close)(WaitingEdit&);
    void (*open)(WaitingEdit&) = nullptr;
    // On the bus, by the Apply after the field has opened; null where what is known when the value comes again keeps
    // the field closed, and the edit then goes.
    const char* written = nullptr;
    // What the field shows once the edit is written, where the DTM shows it otherwise than as typed.
    const wchar_t* shownWritten = nullptr;
    Start start = Start::OutOfService;
};

struct WaitingEdit : PageFixture, testing::WithParamInterface<Cause> {
    const Cause& cause = GetParam();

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

    static void TimeOutTheActualMode(WaitingEdit& test) { test.TimeOut("read 417.2", par::TransducerActualMode); }
    static void ReadTheActualMode(WaitingEdit& test) { test.ReadAgain(par::TransducerActualMode); }
    // The device falls silent: it leaves Apply's write unanswered, and then a read of the mode.
    static void FallSilent(WaitingEdit& test) {
        test.dtm.channel->FailNext("write 550.3", BusFault::Silence);
        test.Click(kApply);
        EXPECT_THAT(test.dtm.TakeWrites(), ElementsAre("write 550.3=0021"));
        EXPECT_THAT(test.dtm.TakeMessages(), ElementsAre(testing::HasSubstr(L"did not answer")));
        TimeOutTheActualMode(test);
    }
    static void TimeOutTheLock(WaitingEdit& test) { test.TimeOut("read 565", par::WriteLock); }
    // The device has been locked meanwhile, and its mode is still not known.
    static void ReadALock(WaitingEdit& test) {
        test.device.Set({od::WriteLock}, "01");
        ASSERT_TRUE(test.dtm.ReadFromDevice(par::WriteLock));
    }
    static void ReadTheLock(WaitingEdit& test) { test.ReadAgain(par::WriteLock); }
    static void TimeOutTheControlMode(WaitingEdit& test) { test.TimeOut("read 555.1", par::ControlMode); }
    static void ReadTheControlMode(WaitingEdit& test) { test.ReadAgain(par::ControlMode); }
    static void TimeOutTheAnalogMode(WaitingEdit& test) {
        // The page reads the record by itself, and such a read's answer after the one that goes unanswered would bring
        // the mode again.
        test.dtm.channel->faultOf = [](const BusRequest& request) {
            return request.Text().starts_with("read 615.2") ? BusFault::ServiceError : BusFault::None;
        };
        ASSERT_TRUE(test.dtm.AwaitOwedAnswers());
        test.TimeOut("read 615.2", par::AOModeTrigger);
    }
    static void ReadTheAnalogMode(WaitingEdit& test) { test.ReadAgain(par::AOActualMode); }
    // Meanwhile the block has left Man, which the next read tells.
    static void ReadANewAnalogMode(WaitingEdit& test) {
        test.device.Set({od::AnalogMode, od::kTarget}, "10");
        test.ReadAgain(par::AOActualMode);
    }

    // The frame uploads, which brings the same modes and the same gate again.
    static void Upload(WaitingEdit& test) { ASSERT_TRUE(test.dtm.Upload()); }

    // Another user locks the data set. Then a read of the actual mode brings out of service again, and the DTM tells
    // the page of the field, which it must not take for the DTM closing it.
    static void LockTheDataSet(WaitingEdit& test) {
        test.dtm.As<IFdtEvents>()->OnLockDataSet(Bstr(L"FV-101"), Bstr(L"somebody else"));
        ASSERT_TRUE(test.dtm.ReadFromDevice(par::TransducerActualMode));
        ASSERT_TRUE(test.dtm.ReadFromDevice(test.cause.parameter));
    }

    static void MakeTheDataSetEditable(WaitingEdit& test) {
        test.dtm.As<IqvFdtActiveXContainer>()->BroadcastNotification(Variant(ULONG{AXN_SET_DATASET_EDITABLE}),
                                                                     Variant(true));
    }

    // The cable is pulled, and the field's state changes while the DTM is offline.
    static void LoseTheLink(WaitingEdit& test) {
        test.dtm.channel->AbortLink();
        ASSERT_TRUE(test.dtm.Reaches(dsCOMMUNICATIONSET));
        ASSERT_TRUE(Eventually([&] { return !test.dtm.frame->userMessages.empty(); }));
        test.dtm.TakeMessages();
        test.Tell();
    }

    // As the technician does it.
    static void ConnectAgain(WaitingEdit& test) {
        test.dtm.Disconnect();
        test.dtm.Connect();
    }
};

TEST_P(WaitingEdit, StaysAsTypedUnwrittenAndUncountedUntilItsFieldOpens) {
    constexpr int kOpenOutputControl = 3003;
    if (cause.start == Start::OutputOpened)
        device.Set({od::AnalogMode, od::kTarget}, "08");
    else
        device.TakeOutOfService();
    OpenSettled(cause.page);
    if (cause.start == Start::OutputOpened) Click(kOpenOutputControl);
    ASSERT_TRUE(Eventually([&] { return IsEnabled(cause.field) && !Text(cause.field).empty(); }));
    const std::wstring shown = Text(cause.field);
    if (!Choices(cause.field).empty())
        Choose(cause.field, cause.typed);
    else
        Type(cause.field, cause.typed);
    const std::wstring typed = cause.typed;
    ASSERT_EQ(Seen(), typed + L"|*|editable|Apply");
    dtm.TakeWrites();

    cause.close(*this);
    if (cause.open) {
        EXPECT_EQ(Seen(), typed + L"|*|locked|no Apply");
        Tell();
        EXPECT_EQ(Seen(), typed + L"|*|locked|no Apply");
        EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
        EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
        cause.open(*this);
    }
    if (!cause.written) {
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

INSTANTIATE_TEST_SUITE_P(Causes, WaitingEdit,
                         testing::Values(Cause{.name = "PageLockedByAnotherUser",
                                               .page = L"Control Parameters",
                                               .field = kKP,
                                               .parameter = par::KP,
                                               .typed = L"120",
                                               .close = &WaitingEdit::LockTheDataSet,
                                               .open = &WaitingEdit::MakeTheDataSetEditable,
                                               .written = "write 550.1=0078"},
                                         Cause{.name = "LostLink",
                                               .page = L"Control Parameters",
                                               .field = kKP,
                                               .parameter = par::KP,
                                               .typed = L"120",
                                               .close = &WaitingEdit::LoseTheLink,
                                               .open = &WaitingEdit::ConnectAgain,
                                               .written = "write 550.1=0078"},
                                         Cause{.name = "ActualModeUnanswered",
                                               .page = L"Control Parameters",
                                               .field = kKD,
                                               .parameter = par::KD,
                                               .typed = L"33",
                                               .close = &WaitingEdit::TimeOutTheActualMode,
                                               .open = &WaitingEdit::ReadTheActualMode,
                                               .written = "write 550.3=0021"},
                                         // The write forgets the device's value under the edit, as a reset does, but
                                         // the edit is what it was sent.
                                         Cause{.name = "WriteAndActualModeUnanswered",
                                               .page = L"Control Parameters",
                                               .field = kKD,
                                               .parameter = par::KD,
                                               .typed = L"33",
                                               .close = &WaitingEdit::FallSilent,
                                               .open = &WaitingEdit::ReadTheActualMode,
                                               .written = "write 550.3=0021"},
                                         // What is known to close the field closes it, though the mode is not
                                         // known: the edit goes.
                                         Cause{.name = "ActualModeUnansweredThenLocked",
                                               .page = L"Control Parameters",
                                               .field = kKD,
                                               .parameter = par::KD,
                                               .typed = L"33",
                                               .close = &WaitingEdit::TimeOutTheActualMode,
                                               .open = &WaitingEdit::ReadALock},
                                         Cause{.name = "LockUnanswered",
                                               .page = L"Control Parameters",
                                               .field = kKD,
                                               .parameter = par::KD,
                                               .typed = L"33",
                                               .close = &WaitingEdit::TimeOutTheLock,
                                               .open = &WaitingEdit::ReadTheLock,
                                               .written = "write 550.3=0021"},
                                         Cause{.name = "ControlModeUnanswered",
                                               .page = L"Position Control",
                                               .field = kAnalogTargetMode,
                                               .parameter = par::AOTargetMode,
                                               .typed = L"Man",
                                               .close = &WaitingEdit::TimeOutTheControlMode,
                                               .open = &WaitingEdit::ReadTheControlMode,
                                               .written = "write 615.1=08"},
                                         // The block's mode, told again as it was, is no new mode: the gate's
                                         // opening stands.
                                         Cause{.name = "AnalogModeUnanswered",
                                               .page = L"Position Control",
                                               .field = kPositionOutput,
                                               .parameter = par::AOOutValue,
                                               .typed = L"42",
                                               .close = &WaitingEdit::TimeOutTheAnalogMode,
                                               .open = &WaitingEdit::ReadTheAnalogMode,
                                               .written = "write 619.2=42280000",
                                               .shownWritten = L"42.0",
                                               .start = Start::OutputOpened},
                                         // A new mode locks the outputs until their gate opens them again.
                                         Cause{.name = "AnalogModeUnansweredThenNew",
                                               .page = L"Position Control",
                                               .field = kPositionOutput,
                                               .parameter = par::AOOutValue,
                                               .typed = L"42",
                                               .close = &WaitingEdit::TimeOutTheAnalogMode,
                                               .open = &WaitingEdit::ReadANewAnalogMode,
                                               .start = Start::OutputOpened},
                                         Cause{.name = "Upload",
                                               .page = L"Position Control",
                                               .field = kPositionOutput,
                                               .parameter = par::AOOutValue,
                                               .typed = L"42",
                                               .close = &WaitingEdit::Upload,
                                               .written = "write 619.2=42280000",
                                               .shownWritten = L"42.0",
                                               .start = Start::OutputOpened}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
