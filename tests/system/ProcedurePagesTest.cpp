#include <commctrl.h>

#include <map>
#include <set>

#include "parameters/ParameterFlags.h"
#include "parameters/ParameterIds.h"
#include "support/VariantConversion.h"
#include "tests/system/ModePages.h"
#include "tests/system/PageFixture.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kAuto1 = 3052, kAuto2 = 3051, kAutoHF = 3023;
constexpr int kDeviceReset = 3050, kFactoryReset = 3046;
// The stroke test's times and results, as its page shows them.
constexpr int kStrokeTestResults[] = {3035, 3048, 3022, 3050, 3034, 3038};
constexpr wchar_t kControlMode[] = L"Control Mode", kControlParameters[] = L"Control Parameters";
// How long after a confirmed reset the link may drop without an error.
constexpr ULONGLONG kResetGraceMs = 10'000;

constexpr wchar_t kLinkLost[] = L"Failed to connect to Device. Please Disconnect from Device";
constexpr wchar_t kResetUnanswered[] =
    L"The device did not answer the reset command, so it may or may not have been reset. Please reconnect to Device "
    L"and check its values.";
constexpr wchar_t kReturnQuestion[] = L"The positioner will be taken into AUTO mode. Will you proceed?";

// The requests of the bus, each on a line of its own and none left out, for the message of a failed check.
std::string Listed(const std::vector<std::string>& traffic) {
    std::string listed;
    for (const std::string& request : traffic) listed += "\n    " + request;
    return listed;
}

class ProcedurePages : public PageFixture {
protected:
    // From now on, the requests with this text meet the fault once the command has been sent and a few have passed.
    void FailAfter(std::string command, std::string request, int passing, BusFault fault) {
        dtm.channel->faultOf = [=, commanded = false](const BusRequest& sent) mutable {
            commanded |= sent.Text() == command;
            return commanded && sent.Text() == request && passing-- <= 0 ? fault : BusFault::None;
        };
    }

    void AnswerYesButStayOutOfService() const {
        dtm.frame->answerUser = [](const UserMessage& message) {
            return message.text == kReturnQuestion ? L"buttonNo" : L"buttonYes";
        };
    }
};

TEST_F(ProcedurePages, ACalibrationRunsOutOfServiceReturnsToAutoAndRereadsTheSettings) {
    OpenSettled(L"Calibration");
    dtm.frame->answerUser = [&](const UserMessage& message) {
        if (message.text == L"Calibration is done") {
            EXPECT_EQ(device.Read({od::CalibrationStatus, 1}), "00");
        }
        return L"buttonYes";
    };
    device.Set({550, 1}, "0063");

    Click(kAuto2);

    EXPECT_THAT(
        dtm.TakeMessages(),
        ElementsAre(L"This will start Autocalibration 2 and the positioner will be taken OOS. Will you proceed?",
                    L"Calibration is done", kReturnQuestion));
    EXPECT_THAT(dtm.channel->Traffic("write"),
                ElementsAre("write 417.1=01", "write 492.1=01", "write 556.1=09", "write 417.1=10", "write 492.1=10"));

    const Texts traffic = dtm.TakeTraffic();
    const auto inAuto = std::ranges::find(traffic, "write 492.1=10");
    ASSERT_NE(inAuto, traffic.end());
    // Two seconds of polls with their pauses, the one that ends them, and two more.
    EXPECT_THAT(std::count(traffic.begin(), inAuto, "read 557.1"), AllOf(testing::Ge(4), testing::Le(12)));
    const Texts reread(inAuto + 1, traffic.end());
    EXPECT_THAT(reread, HasInOrder(Texts{"read 417.2", "read 557.1", "read 551.0", "read 550.6", "read 527.0",
                                         "read 552.1", "read 553.6"}));
    EXPECT_EQ(reread.size(), 1u + 36u);
    EXPECT_THAT(dtm.DeviceValue(par::KP), HasSubstr("99"));
}

TEST_F(ProcedurePages, ACalibrationMayLeaveThePositionerOutOfService) {
    device.calibrationMs = 0;
    OpenSettled(L"Calibration");
    AnswerYesButStayOutOfService();

    Click(kAuto1);

    EXPECT_THAT(dtm.TakeTraffic(), ElementsAre("write 417.1=01", "write 492.1=01", "write 556.1=08", "read 557.1",
                                               "read 557.1", "read 557.1", "read 417.2"));
}

TEST_F(ProcedurePages, DuringAPollNoOtherCommandStartsAndTheWindowMayBeClosed) {
    OpenSettled(L"Calibration");
    Answer(L"buttonYes");
    dtm.channel->faultOf = [&, first = true](const BusRequest& request) mutable {
        if (request.Text() == "read 557.1" && std::exchange(first, false)) {
            PostMessageW(Page(), WM_COMMAND, MAKEWPARAM(kAuto1, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kAuto1)));
            PostMessageW(Item(IDCANCEL), BM_CLICK, 0, 0);
        }
        return BusFault::None;
    };

    Click(kAuto2);

    EXPECT_FALSE(window->IsOpen());
    EXPECT_THAT(dtm.TakeWrites(),
                ElementsAre("write 417.1=01", "write 492.1=01", "write 556.1=09", "write 417.1=10", "write 492.1=10"));
}

TEST_F(ProcedurePages, AStrokeTestShowsItsResultsBeforeItIsDone) {
    OpenSettled(L"Partial Stroke Test");
    std::vector<std::wstring> shown;
    dtm.frame->answerUser = [&](const UserMessage& message) {
        if (message.text == L"Partial Stroke Test is done") {
            shown.push_back(Text(ModePages::kStrokeTestMode));
            for (const int result : kStrokeTestResults) shown.push_back(Text(result));
        }
        return message.text == kReturnQuestion ? L"buttonNo" : L"buttonYes";
    };
    device.strokeTestMs = 8000;  // outlasts the pauses on both sides of the poll

    Click(ModePages::kPerformPst);

    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 417.1=01", "write 492.1=01", "write 529.0=000B"));
    EXPECT_THAT(shown, ElementsAre(L"OOS", L"1.2", L"Pass", L"1.5", L"Pass", L"2.1", L"Pass"));
    EXPECT_EQ(Text(ModePages::kStrokeTestMode), L"OOS");
    EXPECT_EQ(dtm.TakeMessages().back(), kReturnQuestion);
}

// A stroke test's results and the mode it leaves are out of date once the device has taken the test and the return to
// Auto. What cannot be read after that, refused or unanswered, is shown as not read, already while the user is told.
// After a read that the device did not answer, no other read is made until the device confirms a write, and the user
// is told so, and that the positioner was returned to Auto.
class UnreadAfterAStrokeTest : public ProcedurePages, public testing::WithParamInterface<BusFault> {
protected:
    // The last message: the value, and whether the device answered again after it.
    static std::wstring NotRead(const std::wstring& value, const std::wstring& address, bool answeredAgain) {
        const std::wstring named = L"\"" + value + L"\" (FF address " + address + L")";
        return (GetParam() == BusFault::Silence
                    ? L"The device did not answer when " + named + L" was read" +
                          (answeredAgain ? L"" : L", and may have stopped answering") + L", so it is shown as not read."
                    : L"The value " + named + L" could not be read from the device, so it is shown as not read.") +
               L" The positioner was returned to Auto.";
    }

    // What the pages show while the last message is up: the mode and what it allows, and the test's results.
    struct Told {
        std::vector<std::wstring> modes, results;
    };
    Told Run(const char* after, const char* unread) {
        Told whileTold;
        dtm.frame->answerUser = [&](const UserMessage&) {
            whileTold = {pages.Seen(), {}};
            for (const int result : kStrokeTestResults) whileTold.results.push_back(pages.strokeTest.Text(result));
            return L"buttonYes";
        };
        FailAfter(after, unread, 0, GetParam());
        pages.strokeTest.Click(ModePages::kPerformPst);
        dtm.channel->faultOf = nullptr;
        return whileTold;
    }

    const ModePages pages{dtm};
};

TEST_P(UnreadAfterAStrokeTest, AResultThatCannotBeReadIsNotPassedOffAsThisTests) {
    dtm.Connect();
    ASSERT_TRUE(Eventually([&] { return pages.strokeTest.Text(3038) == L"None"; }));

    const auto whileTold = Run("write 529.0=000B", "read 553.6");

    // Either leaves the test done and the return to Auto made; a device that has fallen silent answers the return's
    // writes, and so the mode that the return leaves is read.
    const std::vector<UserMessage> shown = dtm.frame->userMessages;
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Will you proceed?"), L"Partial Stroke Test is done",
                                                kReturnQuestion, NotRead(L"PST Result 3", L"553.6", true)));
    EXPECT_EQ(shown.back().type, L"messageExclamation");
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 417.1=01", "write 492.1=01", "write 529.0=000B", "write 417.1=10",
                                              "write 492.1=10"));
    EXPECT_EQ(dtm.DeviceValue(par::PstResult3), "EMPTY");
    EXPECT_EQ(whileTold.modes, ModePages::Agreeing(L"Auto"));
    EXPECT_THAT(whileTold.results, ElementsAre(L"1.2", L"Pass", L"1.5", L"Pass", L"2.1", L""));
}

TEST_P(UnreadAfterAStrokeTest, AModeThatTheReturnToAutoLeftUnreadIsShownAsNotRead) {
    dtm.Connect();
    ASSERT_TRUE(Eventually([&] { return pages.Seen() == ModePages::Agreeing(L"Auto"); }));
    const std::string stored = dtm.Value(par::TransducerActualMode);

    const auto whileTold = Run("write 492.1=10", "read 417.2");

    const std::vector<UserMessage> shown = dtm.frame->userMessages;
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Will you proceed?"), L"Partial Stroke Test is done",
                                                kReturnQuestion, NotRead(L"Actual Mode", L"417.2", false)));
    EXPECT_EQ(shown.back().type, L"messageExclamation");
    EXPECT_EQ(dtm.DeviceValue(par::TransducerActualMode), "EMPTY");
    EXPECT_EQ(dtm.Value(par::TransducerActualMode), stored);
    EXPECT_EQ(whileTold.modes, ModePages::kUnread);
    EXPECT_EQ(pages.Seen(), whileTold.modes);
}

INSTANTIATE_TEST_SUITE_P(Faults, UnreadAfterAStrokeTest, kRefusedOrUnanswered, RefusedOrUnanswered);

TEST_F(ProcedurePages, NothingIsSentWithoutConsentOrWithoutALink) {
    const struct {
        const wchar_t* page;
        int button;
        const wchar_t* refusal;
        const wchar_t* offline;
    } cases[] = {{L"Calibration", kAuto1, L"buttonNo", L"Please connect to the device"},
                 {L"Partial Stroke Test", ModePages::kPerformPst, L"buttonNo", L"Please connect to the device"},
                 {L"Master Reset", kDeviceReset, L"buttonCancel", L"Access denied. Device is not Online"},
                 {L"Master Reset", kFactoryReset, L"buttonCancel", L"Access denied. Device is not Online"}};
    device.TakeOutOfService();
    Open();

    for (const bool hasDialog : {true, false}) {
        dtm.frame->hasDialog = hasDialog;
        for (const auto& [page, button, refusal, offline] : cases) {
            ChoosePage(page);
            Answer(refusal);
            Click(button);
            EXPECT_EQ(dtm.TakeMessages().size(), hasDialog ? 1u : 0u) << button;
            EXPECT_THAT(dtm.TakeWrites(), IsEmpty()) << button;
        }
    }

    dtm.frame->hasDialog = true;
    dtm.channel->AbortLink();
    ASSERT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));
    Answer(L"buttonYes");
    for (const auto& [page, button, refusal, offline] : cases) {
        ChoosePage(page);
        Click(button);
        EXPECT_THAT(dtm.TakeMessages(), testing::Contains(offline)) << button;
    }
}

// The calibration and the stroke test must fail alike.
struct Procedure {
    const char* name;
    const wchar_t* page;
    int button;
    const char* command;
    const char* poll;
};

class FailingProcedure : public ProcedurePages, public testing::WithParamInterface<Procedure> {
protected:
    void SetUp() override {
        device.calibrationMs = device.strokeTestMs = 600'000;
        OpenSettled(GetParam().page);
        Answer(L"buttonYes");
    }

    void ExpectStop(const wchar_t* cause, const Texts& writes) {
        Click(GetParam().button);
        EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Will you proceed?"), HasSubstr(cause)));
        EXPECT_THAT(dtm.TakeWrites(), ElementsAreArray(writes));
    }

    const Texts commanded = {"write 417.1=01", "write 492.1=01", GetParam().command};
};

TEST_P(FailingProcedure, StopsAtARefusedWrite) {
    for (auto refused = commanded.begin(); refused != commanded.end(); ++refused) {
        dtm.channel->FailNext(*refused, BusFault::ServiceError);
        ExpectStop(L"could not be written", {commanded.begin(), refused + 1});
    }
}

// Once the device has taken a write, the page shows the mode that the stop left it in, and the data set holds it.
TEST_P(FailingProcedure, ReadsTheModeThatItLeavesOnceTheDeviceHasTakenAWrite) {
    for (const std::string& refused : commanded) {
        dtm.channel->FailNext(refused, BusFault::ServiceError);
        Click(GetParam().button);
        const Texts traffic = dtm.TakeTraffic();
        const Texts afterwards(std::ranges::find(traffic, refused) + 1, traffic.end());
        const bool taken = refused != commanded.front();
        EXPECT_EQ(std::ranges::count(afterwards, "read 417.2"), taken ? 1 : 0) << refused;
        if (taken) {
            EXPECT_EQ(dtm.Value(par::TransducerActualMode), "UI1 1") << refused;
        }
    }
    EXPECT_EQ(dtm.TakeMessages().size(), 2 * commanded.size());
}

TEST_P(FailingProcedure, StopsAtAFailedPoll) {
    FailAfter(GetParam().command, GetParam().poll, 2, BusFault::ServiceError);
    ExpectStop(L"could not be read", commanded);
}

TEST_P(FailingProcedure, StopsWhenTheLinkIsLostAndLeavesTheWindowWorking) {
    FailAfter(GetParam().command, GetParam().poll, 2, BusFault::Abort);
    Click(GetParam().button);
    // Nothing announced this loss of the link, so the connection reports it as well.
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Will you proceed?"), kLinkLost,
                                                HasSubstr(L"connection to the device was lost")));
    EXPECT_THAT(dtm.TakeWrites(), ElementsAreArray(commanded));

    Click(GetParam().button);
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Will you proceed?"), L"Please connect to the device"));
}

INSTANTIATE_TEST_SUITE_P(Pages, FailingProcedure,
                         testing::Values(Procedure{"Calibration", L"Calibration", kAutoHF, "write 556.1=0A",
                                                   "read 557.1"},
                                         Procedure{"StrokeTest", L"Partial Stroke Test", ModePages::kPerformPst,
                                                   "write 529.0=000B", "read 530.0"}),
                         [](const auto& test) { return test.param.name; });

TEST_F(ProcedurePages, AResetNeedsAFreshOutOfServiceAndOwnsUpToARefusal) {
    OpenSettled(L"Master Reset");
    Answer(L"buttonOk");

    Click(kDeviceReset);
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Reset state"), L"Change Target mode to OOS mode"));
    EXPECT_THAT(dtm.TakeWrites(), IsEmpty());

    device.TakeOutOfService();
    dtm.channel->FailNext("write 529", BusFault::ServiceError);
    Click(kDeviceReset);
    EXPECT_THAT(dtm.TakeMessages(),
                ElementsAre(testing::_,
                            L"The command object of the positioner (FF address 529.0) could not be written to the "
                            L"device. The command was stopped."));
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 529.0=00FE"));
    // Refused, the reset has changed nothing.
    EXPECT_EQ(dtm.DeviceValue(par::TransducerTargetMode), "UI1 1");

    // The DTM remembers "out of service" from the last attempt.
    device.Set({od::TransducerMode, od::kTarget}, "10");
    dtm.channel->FailNext("read 417.1", BusFault::ServiceError);
    Click(kFactoryReset);
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Factory Defaults"), HasSubstr(L"could not be read")));
    EXPECT_THAT(dtm.TakeWrites(), IsEmpty());

    // No reset was confirmed, so a loss of the link is an error.
    dtm.channel->AbortLink();
    EXPECT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(kLinkLost));
}

TEST_F(ProcedurePages, TheLinkMayDropAfterAResetIsConfirmed) {
    device.TakeOutOfService();
    OpenSettled(L"Master Reset");
    Answer(L"buttonOk");

    Click(kFactoryReset);

    EXPECT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 529.0=00FD"));
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Will you proceed?")));

    // On the next link, a loss is an error again.
    dtm.Disconnect();
    dtm.Connect();
    dtm.channel->AbortLink();
    EXPECT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(kLinkLost));
}

// The link may drop within ten seconds of a confirmed reset, though it has answered since: the device may finish its
// work before it restarts. After the ten seconds its loss is an error again.
TEST_F(ProcedurePages, ALinkThatSurvivesAConfirmedResetIsMissedWhenItDrops) {
    device.keepsLinkOnRestart = true;
    device.TakeOutOfService();
    OpenSettled(L"Master Reset");
    Answer(L"buttonOk");

    Click(kDeviceReset);
    const ULONGLONG confirmed = GetTickCount64();
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 529.0=00FE"));
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Will you proceed?")));
    ASSERT_TRUE(dtm.ReadFromDevice(par::KP));
    // The idle connection's own read, which comes every five seconds.
    ASSERT_TRUE(dtm.AwaitAnswerTo("read 413.0", 9000));
    dtm.channel->AbortLink();
    ASSERT_LT(GetTickCount64() - confirmed, kResetGraceMs);
    EXPECT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());

    dtm.Disconnect();
    dtm.Connect();
    Click(kDeviceReset);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 529.0=00FE"));
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Will you proceed?")));
    PauseWithMessagePump(kResetGraceMs + 500);
    dtm.channel->AbortLink();
    EXPECT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(kLinkLost));
}

// A positioner may restart on the command before it answers, and then has most likely done it.
TEST_F(ProcedurePages, AResetThatTheDeviceDoesNotAnswerIsNoFailure) {
    device.TakeOutOfService();
    OpenSettled(L"Master Reset");
    Answer(L"buttonOk");
    dtm.channel->FailNext("write 529", BusFault::Silence);

    Click(kDeviceReset);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 529.0=00FE"));
    EXPECT_EQ(dtm.DeviceValue(par::TransducerTargetMode), "EMPTY");
    dtm.channel->AbortLink();
    EXPECT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));

    const std::vector<UserMessage> shown = dtm.frame->userMessages;
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Will you proceed?"), kResetUnanswered));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().type, L"messageExclamation");
}

// Whether it has been reset, the DTM cannot tell from an answer that comes after the time-out: the late answer is
// dropped.
TEST_F(ProcedurePages, AResetAnsweredLateMayOrMayNotHaveBeenDone) {
    device.keepsLinkOnRestart = true;
    device.TakeOutOfService();
    OpenSettled(L"Master Reset");
    Answer(L"buttonOk");
    bool lateAnswerCame = false;
    dtm.channel->FailNext("write 529", BusFault::Late, [&] { lateAnswerCame = true; });

    Click(kFactoryReset);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 529.0=00FD"));
    ASSERT_TRUE(Eventually([&] { return lateAnswerCame; }));
    EXPECT_TRUE(dtm.Online());
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Factory Defaults"), kResetUnanswered));
}

// Whatever the pages have read may have changed with it, though the link stays; the data set stays as it was. Every
// read after the reset is refused, so that what the DTM and the pages show is what the reset left of what they had.
TEST_F(ProcedurePages, AConfirmedResetLeavesNoDeviceValueFromBeforeIt) {
    device.keepsLinkOnRestart = true;
    device.TakeOutOfService();
    Open(L"Device Information");
    ASSERT_TRUE(Eventually([&] { return Text(ModePages::kInformationMode) == L"OOS"; }));
    ASSERT_EQ(dtm.DeviceValue(par::TransducerActualMode), "UI1 1");
    const std::string stored = dtm.Value(par::TransducerActualMode);
    for (const std::wstring& page : PageTitles()) ChooseSettled(page);
    // Also what no page shows, such as the last of the table, which a stroke test polls.
    for (const Held& held : HeldBy(dtm))
        if (held.inDevice && held.deviceValue == "EMPTY") dtm.ReadFromDevice(held.id);
    const std::vector<Held> before = HeldBy(dtm);
    ASSERT_NE(before.back().deviceValue, "EMPTY");
    ChoosePage(L"Master Reset");
    Answer(L"buttonOk");
    dtm.channel->faultOf = [reset = false](const BusRequest& sent) mutable {
        reset |= sent.Text().starts_with("write 529");
        return reset && sent.kind == BusRequest::Read ? BusFault::ServiceError : BusFault::None;
    };

    Click(kFactoryReset);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 529.0=00FD"));
    EXPECT_EQ(dtm.DeviceValue(par::TransducerActualMode), "EMPTY");
    // Among them the modes of the three blocks, 1005 and 1006, 1114 and 1100, 1118 and 1081.
    const std::vector<Held> after = HeldBy(dtm);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "parameter " << after[i].id);
        EXPECT_EQ(after[i].value, before[i].value);
        if (after[i].inDevice) {
            EXPECT_EQ(after[i].deviceValue, "EMPTY");
            EXPECT_TRUE(after[i].flags & PARAM_DEVICE_ERROR);
        } else {
            EXPECT_EQ(after[i].flags & PARAM_DEVICE_ERROR, before[i].flags & PARAM_DEVICE_ERROR);
        }
    }

    // The fields whose markers tell whether their values have been read. The others show no state.
    const std::map<std::wstring, std::set<int>> marked = {
        {L"Position Control", {3036, 3042, 3043, 3054}},
        {L"Discrete Control", {3001, 3002, 3005, 3006, 3007, 3011, 3039, 3040, 3043, 3057}},
        {kControlParameters, {3007, 3008, 3009, 3010, 3039, 3040, 3053, 3056}},
        {L"User Characterisation", {3019, 3021, 3022, 3024, 3025, 3026, 3027, 3028, 3029, 3030, 3032, 3033}},
        {L"Setup", {3012, 3013, 3014, 3015, 3016, 3017, 3019, 3021, 3032, 3033, 3034, 3035}},
        {L"Partial Stroke Test", {3015, 3016, 3017, 3018, 3019, 3023, 3031, 3032, 3033}},
    };
    for (const std::wstring& page : PageTitles()) {
        ChoosePage(page);
        SCOPED_TRACE(ToAnsi(page));
        const std::set<int> readMarked = marked.contains(page) ? marked.at(page) : std::set<int>();
        for (const int id : Items()) {
            if (WindowClassName(Item(id)) == WC_BUTTONW) continue;
            EXPECT_EQ(Text(id), L"") << "item " << id;
            EXPECT_EQ(Marker(id), readMarked.contains(id) ? L"?" : L"") << "item " << id;
        }
    }
    // The page may read the mode again as it is shown, and would then show the device's own.
    ChoosePage(L"Device Information");
    EXPECT_NE(Text(ModePages::kInformationMode), L"OOS");
    EXPECT_EQ(dtm.Value(par::TransducerActualMode), stored);
    dtm.channel->faultOf = nullptr;
}

// The device is in Auto after the reset, and the DTM has not read its mode yet: what needs out of service is offered as
// after any going online, before the mode has been read, on every page. Nor is its control mode known, so neither
// output block's mode may be changed until it is read again.
TEST_F(ProcedurePages, AConfirmedResetLeavesNothingOfferedThatNeedsOutOfService) {
    device.keepsLinkOnRestart = true;
    OpenSettled(kControlMode);
    const Texts plainMode = Sight();
    ChooseSettled(kControlParameters);
    const Texts plainParameters = Sight();
    // What each page offers in Auto.
    std::map<std::wstring, Texts> plainUses;
    for (const std::wstring& page : PageTitles()) {
        ChooseSettled(page);
        plainUses[page] = Sight(false);
    }

    ChoosePage(kControlParameters);
    Click(ModePages::kParametersToggle);
    ASSERT_TRUE(IsEnabled(ModePages::kKP));
    std::set<std::wstring> offeringMore;
    for (const std::wstring& page : PageTitles()) {
        ChooseSettled(page);
        if (Sight(false) != plainUses[page]) offeringMore.insert(page);
    }
    ASSERT_THAT(offeringMore, ElementsAre(kControlMode, kControlParameters, L"Partial Stroke Test", L"Setup",
                                          L"User Characterisation"));
    ChoosePage(kControlMode);
    ASSERT_TRUE(IsShown(ModePages::kToggleControlMode));
    ChoosePage(L"Master Reset");
    Answer(L"buttonOk");
    Click(kFactoryReset);
    EXPECT_THAT(dtm.TakeWrites(), testing::Contains("write 529.0=00FD"));
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Will you proceed?")));

    ChoosePage(kControlMode);
    EXPECT_FALSE(IsShown(ModePages::kToggleControlMode));
    ChoosePage(kControlParameters);
    EXPECT_FALSE(IsEnabled(ModePages::kKP));
    std::map<std::wstring, Texts> afterReset = plainUses;
    Texts& positionControl = afterReset[L"Position Control"];
    const auto targetMode = std::ranges::find(positionControl, "3036 shown usable");
    ASSERT_NE(targetMode, positionControl.end());
    *targetMode = "3036 shown locked";
    for (const std::wstring& page : PageTitles()) {
        ChooseSettled(page);
        EXPECT_EQ(Sight(false), afterReset[page]) << ToAnsi(page);
    }

    dtm.Disconnect();
    dtm.TakeTraffic();
    dtm.Connect();
    ChoosePage(kControlMode);
    EXPECT_TRUE(Eventually([&] { return Sight() == plainMode; }));
    EXPECT_EQ(Sight(), plainMode);
    // The first of the page's reads after the new link must bring every value: the next comes only a period later.
    ChoosePage(kControlParameters);
    EXPECT_TRUE(Eventually([&] { return Sight() == plainParameters; }))
        << "The bus since the link:" << Listed(dtm.channel->Traffic());
    EXPECT_EQ(Sight(), plainParameters);
}

TEST_F(ProcedurePages, TheLinkMayDropBeforeAResetIsConfirmed) {
    device.TakeOutOfService();
    OpenSettled(L"Master Reset");
    Answer(L"buttonOk");
    dtm.channel->FailNext("write 529", BusFault::Abort);

    Click(kDeviceReset);

    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 529.0=00FE"));
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Will you proceed?")));
    // The device may have restarted all the same.
    EXPECT_EQ(dtm.DeviceValue(par::TransducerTargetMode), "EMPTY");

    // Nothing confirmed the reset, and so nothing ended the expectation but the next going online.
    dtm.Disconnect();
    dtm.Connect();
    dtm.channel->AbortLink();
    EXPECT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(kLinkLost));
}

// A device that leaves the reset unanswered may be restarting all the same, so its link has ten seconds to drop, as
// after a confirmed reset. They begin when the DTM gives the write up, some five seconds after the click.
TEST_F(ProcedurePages, ALinkThatSurvivesAnUnansweredResetIsMissedTenSecondsAfterTheTimeOut) {
    device.TakeOutOfService();
    OpenSettled(L"Master Reset");
    ULONGLONG toldUnanswered = 0;
    dtm.frame->answerUser = [&](const UserMessage& message) {
        if (message.text.find(L"did not answer the reset") != std::wstring::npos) toldUnanswered = GetTickCount64();
        return std::wstring(L"buttonOk");
    };
    // Gives the time-out: the DTM tells of it as soon as it has given the write up.
    const auto resetLeftUnanswered = [&] {
        toldUnanswered = 0;
        dtm.channel->FailNext("write 529", BusFault::Silence);
        Click(kDeviceReset);
        EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 529.0=00FE"));
        EXPECT_THAT(dtm.TakeMessages(),
                    ElementsAre(HasSubstr(L"Will you proceed?"), HasSubstr(L"did not answer the reset")));
        return toldUnanswered;
    };
    // Gives the moment of the drop.
    const auto dropAt = [&](ULONGLONG tick) {
        const ULONGLONG now = GetTickCount64();
        if (tick > now) PauseWithMessagePump(static_cast<DWORD>(tick - now));
        dtm.channel->AbortLink();
        const ULONGLONG dropped = GetTickCount64();
        EXPECT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));
        return dropped;
    };

    const ULONGLONG firstTimeOut = resetLeftUnanswered();
    ASSERT_NE(firstTimeOut, 0u);
    // A pause that overran would have tested a drop after the ten seconds.
    ASSERT_LT(dropAt(firstTimeOut + 8000) - firstTimeOut, kResetGraceMs);
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());

    dtm.Disconnect();
    dtm.Connect();
    const ULONGLONG secondTimeOut = resetLeftUnanswered();
    ASSERT_NE(secondTimeOut, 0u);
    dropAt(secondTimeOut + kResetGraceMs + 500);
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(kLinkLost));
}

}  // namespace
