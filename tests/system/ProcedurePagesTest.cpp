#include "parameters/ParameterIds.h"
#include "tests/system/ModePages.h"
#include "tests/system/PageFixture.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kAuto1 = 3052, kAuto2 = 3051, kAutoHF = 3023;
constexpr int kPerformPst = 3049, kPstActualMode = 3023;
constexpr int kDeviceReset = 3050, kFactoryReset = 3046;
constexpr int kActualMode = 3016;
// How long after a confirmed reset the link may drop without an error.
constexpr ULONGLONG kResetGraceMs = 10'000;

constexpr wchar_t kLinkLost[] = L"Failed to connect to Device. Please Disconnect from Device";
constexpr wchar_t kReturnQuestion[] = L"The positioner will be taken into AUTO mode. Will you proceed?";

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
        if (message.text == L"Partial Stroke Test is done")
            for (const int result : {kPstActualMode, 3035, 3048, 3022, 3050, 3034, 3038}) shown.push_back(Text(result));
        return message.text == kReturnQuestion ? L"buttonNo" : L"buttonYes";
    };
    device.strokeTestMs = 8000;  // outlasts the pauses on both sides of the poll

    Click(kPerformPst);

    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 417.1=01", "write 492.1=01", "write 529.0=000B"));
    EXPECT_THAT(shown, ElementsAre(L"OOS", L"1.2", L"Pass", L"1.5", L"Pass", L"2.1", L"Pass"));
    EXPECT_EQ(Text(kPstActualMode), L"OOS");
    EXPECT_EQ(dtm.TakeMessages().back(), kReturnQuestion);
}

TEST_F(ProcedurePages, AStrokeTestWhoseResultsCannotBeReadIsNotDone) {
    OpenSettled(L"Partial Stroke Test");
    Answer(L"buttonYes");
    FailAfter("write 529.0=000B", "read 553.4", 0, BusFault::ServiceError);

    Click(kPerformPst);

    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Will you proceed?"), HasSubstr(L"gave no result")));
}

// A stroke test's results and the mode it leaves are out of date once the device has taken the test and the return to
// Auto. What cannot be read after that, refused or unanswered, is shown as not read, already while the user is told.
class UnreadAfterAStrokeTest : public ProcedurePages, public testing::WithParamInterface<BusFault> {
protected:
    // What the pages show while the last message is up, and that message.
    std::vector<std::wstring> Run(const char* after, const char* unread) {
        std::vector<std::wstring> whileTold;
        dtm.frame->answerUser = [&](const UserMessage&) {
            whileTold = pages.Seen();
            for (const int result : kResults) whileTold.push_back(pages.strokeTest.Text(result));
            return L"buttonYes";
        };
        FailAfter(after, unread, 0, GetParam());
        pages.strokeTest.Click(ModePages::kPerformPst);
        dtm.channel->faultOf = nullptr;
        return whileTold;
    }

    static constexpr int kResults[] = {3035, 3048, 3022, 3050, 3034, 3038};
    const ModePages pages{dtm};
};

TEST_P(UnreadAfterAStrokeTest, AResultThatCannotBeReadIsNotPassedOffAsThisTests) {
    dtm.Connect();
    ASSERT_TRUE(Eventually([&] { return pages.strokeTest.Text(3038) == L"None"; }));

    const auto whileTold = Run("write 529.0=000B", "read 553.6");

    const std::vector<UserMessage> shown = dtm.frame->userMessages;
    EXPECT_THAT(dtm.TakeMessages(),
                ElementsAre(HasSubstr(L"Will you proceed?"),
                            L"The value \"PST Result 3\" (FF address 553.6) could not be read from the device. The "
                            L"partial stroke test gave no result, and the positioner is left out of service."));
    EXPECT_EQ(shown.back().type, L"messageStop");
    EXPECT_EQ(dtm.DeviceValue(par::PstResult3), "EMPTY");
    EXPECT_THAT(whileTold, ElementsAre(L"OOS", L"OOS", L"OOS", L"OOS", L"Toggle Control mode", L"KP", L"1.2", L"Pass",
                                       L"1.5", L"Pass", L"2.1", L""));
}

TEST_P(UnreadAfterAStrokeTest, AModeThatTheReturnToAutoLeftUnreadIsShownAsNotRead) {
    dtm.Connect();
    ASSERT_TRUE(Eventually([&] {
        return pages.Seen() == std::vector<std::wstring>{L"Auto", L"Auto", L"Auto", L"Auto"};
    }));
    const std::string stored = dtm.Value(par::TransducerActualMode);

    auto whileTold = Run("write 492.1=10", "read 417.2");

    const std::vector<UserMessage> shown = dtm.frame->userMessages;
    EXPECT_THAT(dtm.TakeMessages(),
                ElementsAre(HasSubstr(L"Will you proceed?"), L"Partial Stroke Test is done", kReturnQuestion,
                            L"The value \"Actual Mode\" (FF address 417.2) could not be read from the device. The "
                            L"values shown may be out of date."));
    EXPECT_EQ(shown.back().type, L"messageExclamation");
    EXPECT_EQ(dtm.DeviceValue(par::TransducerActualMode), "EMPTY");
    EXPECT_EQ(dtm.Value(par::TransducerActualMode), stored);
    whileTold.resize(whileTold.size() - std::size(kResults));
    EXPECT_THAT(whileTold, ElementsAre(L"", L"", L"", L"?"));
    EXPECT_EQ(pages.Seen(), whileTold);
}

INSTANTIATE_TEST_SUITE_P(Faults, UnreadAfterAStrokeTest, testing::Values(BusFault::ServiceError, BusFault::Silence),
                         [](const auto& test) { return test.param == BusFault::Silence ? "Unanswered" : "Refused"; });

TEST_F(ProcedurePages, NothingIsSentWithoutConsentOrWithoutALink) {
    const struct {
        const wchar_t* page;
        int button;
        const wchar_t* refusal;
        const wchar_t* offline;
    } cases[] = {{L"Calibration", kAuto1, L"buttonNo", L"Please connect to the device"},
                 {L"Partial Stroke Test", kPerformPst, L"buttonNo", L"Please connect to the device"},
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

INSTANTIATE_TEST_SUITE_P(
    Pages, FailingProcedure,
    testing::Values(Procedure{"Calibration", L"Calibration", kAutoHF, "write 556.1=0A", "read 557.1"},
                    Procedure{"StrokeTest", L"Partial Stroke Test", kPerformPst, "write 529.0=000B", "read 530.0"}),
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
    EXPECT_THAT(dtm.TakeMessages(),
                ElementsAre(HasSubstr(L"Will you proceed?"),
                            L"The device did not answer the reset command. If it stays connected, it was not reset."));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().type, L"messageExclamation");
}

// Whatever the pages have read may have changed with it, though the link stays; the data set stays as it was.
TEST_F(ProcedurePages, AConfirmedResetLeavesNoDeviceValueFromBeforeIt) {
    device.keepsLinkOnRestart = true;
    device.TakeOutOfService();
    Open(L"Device Information");
    ASSERT_TRUE(Eventually([&] { return Text(kActualMode) == L"OOS"; }));
    ASSERT_EQ(dtm.DeviceValue(par::TransducerActualMode), "UI1 1");
    const std::string stored = dtm.Value(par::TransducerActualMode);
    ChoosePage(L"Master Reset");
    Answer(L"buttonOk");

    Click(kFactoryReset);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 529.0=00FD"));
    EXPECT_EQ(dtm.DeviceValue(par::TransducerActualMode), "EMPTY");
    // The page may read the mode again as it is shown, and would then show the device's own.
    ChoosePage(L"Device Information");
    EXPECT_NE(Text(kActualMode), L"OOS");
    EXPECT_EQ(dtm.Value(par::TransducerActualMode), stored);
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

}  // namespace
