#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <tuple>

#include "communication/connection/qvFDT_BaseConnectionImpl.h"
#include "parameters/ParameterIds.h"
#include "tests/system/ModePages.h"
#include "tests/system/PageFixture.h"

// How the page commands take a device that answers late, refuses a read or falls silent.

namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using Texts = std::vector<std::string>;

constexpr int kAuto1 = 3052, kAuto2 = 3051, kAutoHF = 3023, kWriteToDevice = 3003;
constexpr int kInformationToggle = 3047, kToggleLock = 3048, kLock = 3013;
constexpr int kControlPageToggle = 3021, kControlMode = 3017;
constexpr int kLastResult = 3038;
// The stroke test's times and results, as its page shows them and as the DTM holds them.
constexpr int kStrokeTestResults[] = {3035, 3048, 3022, 3050, 3034, 3038};
constexpr ParameterId kResultIds[] = {par::PstTime1,   par::PstResult1, par::PstTime2,
                                      par::PstResult2, par::PstTime3,   par::PstResult3};

constexpr wchar_t kReturnQuestion[] = L"The positioner will be taken into AUTO mode. Will you proceed?";
constexpr wchar_t kStopped[] = L"The command was stopped.";
constexpr wchar_t kMayStillBeOutOfService[] = L"The positioner may still be out of service.";

std::wstring Sent(const wchar_t* subject, const wchar_t* outcome) {
    return std::wstring(subject) +
           L" was sent to the device, which did not answer, so it may or may not have taken it. " + outcome;
}

// A value that the device refused to give, which the pages show as not read.
std::wstring NotRead(const std::wstring& subject) {
    return subject + L" could not be read from the device, so it is shown as not read.";
}

// The first read that the device left unanswered, and what the pages show as not read from then on: the value itself
// ("it"), or the names of all. Unless the device confirmed a write afterwards, it may have stopped answering.
std::wstring Unanswered(const std::wstring& name, const std::wstring& shownAsNotRead = L"it",
                        bool answeredAgain = false) {
    std::wstring told = L"The device did not answer when " + name + L" was read";
    if (!answeredAgain) told += L", and may have stopped answering";
    return told + L", so " + shownAsNotRead + (shownAsNotRead == L"it" ? L" is" : L" are") + L" shown as not read.";
}

// How the command left the positioner, which ends its message.
constexpr wchar_t kReturnedToAuto[] = L"The positioner was returned to Auto.";
constexpr wchar_t kLeftOutOfService[] = L"The positioner is left out of service.";
constexpr wchar_t kTakenOutOfService[] = L"The positioner was taken out of service.";

// What a return to Auto after a calibration reads again, by name, in the order read.
constexpr wchar_t kCalibrationReadsNamed[] =
    L"\"Actual Mode\", the calibration status, \"Deadband\", \"KF\", \"KP\", \"KI\", \"KD\", \"KP_\", \"KI_\", "
    L"\"KD_\", \"Actuator Direction\", \"PV Zero\", \"PV End\", \"Tight Shut Open\", \"Thigt Shut Close\", "
    L"\"Lo Alarm\", \"Hi Alarm\", \"Lo Lo Alarm\", \"Hi Hi Alarm\", \"Deviation Deadband\", \"Deviation Time\", "
    L"\"Total Valve Travel Limit\", \"Total Valve Travel\", \"PST Mode\", \"Start Position\", \"Target Position 1\", "
    L"\"Target Position 2\", \"Tolerance\", \"Interval\", \"Limit Time\", \"Latency\", \"Partial Stroke Time 1\", "
    L"\"PST Result 1\", \"Partial Stroke Time 2\", \"PST Result 2\", \"Partial Stroke Time 3\" and \"PST Result 3\"";

class CommandAnswers : public PageFixture {
protected:
    // The requests after the first whose text begins with the prefix.
    static Texts After(const Texts& traffic, const std::string& prefix) {
        const auto first = std::ranges::find_if(traffic, [&](const std::string& t) { return t.starts_with(prefix); });
        return first == traffic.end() ? Texts{} : Texts(first + 1, traffic.end());
    }
};

// Every write of every page command, answered after the DTM has given it up. The device took it, so the command ends
// as it does after a refusal, but makes its end reads: every page shows the state that the device is in, and what the
// command made out of date and could not read again is shown as not read.
struct LateWrite {
    const char* name;
    const CLSID* page;
    int button;
    const char* late;
    std::wstring told;
    Texts endReads;
    // The actual mode that the device is in afterwards, and that every page shows.
    const wchar_t* mode;
    bool outOfService = false, discrete = false;
    std::vector<ParameterId> stored = {}, forgotten = {};
    std::optional<std::pair<int, const wchar_t*>> field = std::nullopt;
};

constexpr wchar_t kFirstModeWrite[] = L"The target mode of the transducer block (FF address 417.1)";
constexpr wchar_t kSecondModeWrite[] = L"The second target mode of a mode change (FF address 492.1)";
const Texts kModeRead = {"read 417.2"};
const Texts kControlPageReads = {"read 417.2", "read 733.0", "read 733.1", "read 615.2"};
const std::vector<ParameterId> kBlockModes = {par::OpenActualMode, par::OpenTargetMode, par::AOActualMode};
constexpr wchar_t kCalibrationNotStarted[] = L"The calibration was not started. Check the mode of the positioner.";
constexpr wchar_t kStrokeTestNotStarted[] =
    L"The partial stroke test was not started. Check the mode of the positioner.";
constexpr wchar_t kBlocksMayDiffer[] = L"The three blocks may be in different modes.";

const LateWrite kLateWrites[] = {
    {.name = "ToggleFirstWrite",
     .page = &CLSID_On_Parameters,
     .button = ModePages::kParametersToggle,
     .late = "write 417.1",
     .told = Sent(kFirstModeWrite, kStopped),
     .endReads = kModeRead,
     .mode = L"OOS"},
    {.name = "ToggleSecondWrite",
     .page = &CLSID_On_Parameters,
     .button = ModePages::kParametersToggle,
     .late = "write 492.1",
     .told = Sent(kSecondModeWrite, kStopped),
     .endReads = kModeRead,
     .mode = L"OOS"},
    {.name = "InformationToggleFirstWrite",
     .page = &CLSID_On_DeviceInfo,
     .button = kInformationToggle,
     .late = "write 417.1",
     .told = Sent(kFirstModeWrite, kStopped),
     .endReads = kModeRead,
     .mode = L"Auto",
     .outOfService = true},
    {.name = "InformationToggleSecondWrite",
     .page = &CLSID_On_DeviceInfo,
     .button = kInformationToggle,
     .late = "write 492.1",
     .told = Sent(kSecondModeWrite, kStopped),
     .endReads = kModeRead,
     .mode = L"Auto",
     .outOfService = true},
    {.name = "ControlPageToggleFirstWrite",
     .page = &CLSID_On_ControlMode,
     .button = kControlPageToggle,
     .late = "write 417.1",
     .told = Sent(kFirstModeWrite, kStopped),
     .endReads = kControlPageReads,
     .mode = L"OOS",
     .stored = kBlockModes},
    {.name = "ControlPageToggleSecondWrite",
     .page = &CLSID_On_ControlMode,
     .button = kControlPageToggle,
     .late = "write 492.1",
     .told = Sent(kSecondModeWrite, kStopped),
     .endReads = kControlPageReads,
     .mode = L"OOS",
     .stored = kBlockModes},
    {.name = "ToggleControlMode",
     .page = &CLSID_On_ControlMode,
     .button = ModePages::kToggleControlMode,
     .late = "write 555.1",
     .told = Sent(L"The value \"Control Mode\" (FF address 555.1)", kStopped),
     .endReads = {"read 555.1", "read 733.1", "read 615.2"},
     .mode = L"OOS",
     .outOfService = true,
     .stored = {par::ControlMode, par::OpenTargetMode, par::AOActualMode},
     .field = std::pair{kControlMode, L"Discrete"}},
    // The lock is read only after a pause, which the command does not reach.
    {.name = "ToggleWriteLock",
     .page = &CLSID_On_DeviceInfo,
     .button = kToggleLock,
     .late = "write 565",
     .told = Sent(L"The value \"Write Locking\" (FF address 565.0)", kStopped),
     .endReads = {},
     .mode = L"OOS",
     .outOfService = true,
     .forgotten = {par::WriteLock},
     .field = std::pair{kLock, L""}},
    {.name = "WriteToDeviceOpenBlock",
     .page = &CLSID_On_DiscrControl,
     .button = kWriteToDevice,
     .late = "write 733.1",
     .told = Sent(L"The value \"Target Mode\" (FF address 733.1)", kBlocksMayDiffer),
     .endReads = {"read 763.2", "read 793.2"},
     .mode = L"Auto",
     .discrete = true},
    {.name = "WriteToDeviceCloseBlock",
     .page = &CLSID_On_DiscrControl,
     .button = kWriteToDevice,
     .late = "write 763.1",
     .told = Sent(L"The target mode of the CLOSE block (FF address 763.1)", kBlocksMayDiffer),
     .endReads = {"read 763.2", "read 793.2"},
     .mode = L"Auto",
     .discrete = true},
    {.name = "WriteToDeviceStopBlock",
     .page = &CLSID_On_DiscrControl,
     .button = kWriteToDevice,
     .late = "write 793.1",
     .told = Sent(L"The target mode of the STOP block (FF address 793.1)", kBlocksMayDiffer),
     .endReads = {"read 763.2", "read 793.2"},
     .mode = L"Auto",
     .discrete = true},
    {.name = "CalibrationFirstWrite",
     .page = &CLSID_On_Calibration,
     .button = kAuto1,
     .late = "write 417.1=01",
     .told = Sent(kFirstModeWrite, kCalibrationNotStarted),
     .endReads = kModeRead,
     .mode = L"OOS",
     .stored = {par::TransducerActualMode}},
    {.name = "CalibrationSecondWrite",
     .page = &CLSID_On_Calibration,
     .button = kAuto1,
     .late = "write 492.1=01",
     .told = Sent(kSecondModeWrite, kCalibrationNotStarted),
     .endReads = kModeRead,
     .mode = L"OOS",
     .stored = {par::TransducerActualMode}},
    {.name = "CalibrationCommand",
     .page = &CLSID_On_Calibration,
     .button = kAuto2,
     .late = "write 556.1",
     .told = Sent(L"The calibration command (FF address 556.1)",
                  L"The calibration was not confirmed, and the positioner is left out of service."),
     .endReads = kModeRead,
     .mode = L"OOS",
     .stored = {par::TransducerActualMode}},
    {.name = "CalibrationReturnFirstWrite",
     .page = &CLSID_On_Calibration,
     .button = kAutoHF,
     .late = "write 417.1=10",
     .told = Sent(kFirstModeWrite, kMayStillBeOutOfService),
     .endReads = kModeRead,
     .mode = L"Auto",
     .stored = {par::TransducerActualMode}},
    {.name = "CalibrationReturnSecondWrite",
     .page = &CLSID_On_Calibration,
     .button = kAutoHF,
     .late = "write 492.1=10",
     .told = Sent(kSecondModeWrite, kMayStillBeOutOfService),
     .endReads = kModeRead,
     .mode = L"Auto",
     .stored = {par::TransducerActualMode}},
    {.name = "StrokeTestFirstWrite",
     .page = &CLSID_On_PstParameters,
     .button = ModePages::kPerformPst,
     .late = "write 417.1=01",
     .told = Sent(kFirstModeWrite, kStrokeTestNotStarted),
     .endReads = kModeRead,
     .mode = L"OOS",
     .stored = {par::TransducerActualMode}},
    {.name = "StrokeTestSecondWrite",
     .page = &CLSID_On_PstParameters,
     .button = ModePages::kPerformPst,
     .late = "write 492.1=01",
     .told = Sent(kSecondModeWrite, kStrokeTestNotStarted),
     .endReads = kModeRead,
     .mode = L"OOS",
     .stored = {par::TransducerActualMode}},
    // The device may be running the test, so the previous test's results are not passed off as its.
    {.name = "StrokeTestCommand",
     .page = &CLSID_On_PstParameters,
     .button = ModePages::kPerformPst,
     .late = "write 529",
     .told = Sent(L"The command object of the positioner (FF address 529.0)",
                  L"The partial stroke test gave no result, and the positioner is left out of service."),
     .endReads = kModeRead,
     .mode = L"OOS",
     .stored = {par::TransducerActualMode},
     .forgotten = std::vector<ParameterId>(std::begin(kResultIds), std::end(kResultIds)),
     .field = std::pair{kLastResult, L""}},
    {.name = "StrokeTestReturnFirstWrite",
     .page = &CLSID_On_PstParameters,
     .button = ModePages::kPerformPst,
     .late = "write 417.1=10",
     .told = Sent(kFirstModeWrite, kMayStillBeOutOfService),
     .endReads = kModeRead,
     .mode = L"Auto",
     .stored = {par::TransducerActualMode}},
    {.name = "StrokeTestReturnSecondWrite",
     .page = &CLSID_On_PstParameters,
     .button = ModePages::kPerformPst,
     .late = "write 492.1=10",
     .told = Sent(kSecondModeWrite, kMayStillBeOutOfService),
     .endReads = kModeRead,
     .mode = L"Auto",
     .stored = {par::TransducerActualMode}},
};

class AWriteAnsweredLate : public CommandAnswers, public testing::WithParamInterface<LateWrite> {};

TEST_P(AWriteAnsweredLate, IsToldAsSentAndTheEndReadsShowTheDevice) {
    const LateWrite& row = GetParam();
    device.calibrationMs = 0;
    device.strokeTestMs = 0;
    if (row.discrete) device.Set({od::ControlMode, 1}, "01");
    if (row.outOfService) device.TakeOutOfService();
    dtm.Connect();
    const ModePages pages(dtm);
    const PageUnderTest page(dtm, *row.page);
    ASSERT_TRUE(Eventually([&] { return pages.Seen() == ModePages::Agreeing(row.outOfService ? L"OOS" : L"Auto"); }));
    ASSERT_TRUE(Eventually([&] { return page.IsShown(row.button); }));
    ASSERT_TRUE(Eventually([&] { return pages.strokeTest.Text(kLastResult) == L"None"; }));
    Answer(L"buttonYes");
    bool lateAnswerCame = false;
    dtm.channel->FailNext(row.late, BusFault::Late, [&] { lateAnswerCame = true; });
    dtm.TakeTraffic();

    page.Click(row.button);

    const std::vector<UserMessage> shown = dtm.frame->userMessages;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, row.told);
    EXPECT_EQ(shown.back().type, L"messageStop");
    EXPECT_THAT(dtm.TakeMessages(), Each(Not(HasSubstr(L"could not be"))));
    const Texts after = After(dtm.TakeTraffic(), row.late);
    EXPECT_THAT(after, Each(Not(StartsWith("write"))));
    EXPECT_THAT(after, HasInOrder(row.endReads));
    EXPECT_EQ(device.Read({od::TransducerMode, od::kActual}), std::wstring(row.mode) == L"OOS" ? "01" : "10");
    // The device may have changed its lock, and until it is read again, nothing that needs the lock off is offered.
    const bool lockForgotten = std::ranges::count(row.forgotten, par::WriteLock);
    EXPECT_EQ(pages.Seen(), lockForgotten ? ModePages::AgreeingLocked(row.mode) : ModePages::Agreeing(row.mode));
    for (const ParameterId id : row.stored) EXPECT_EQ(dtm.Value(id), dtm.DeviceValue(id)) << id;
    for (const ParameterId id : row.forgotten) EXPECT_EQ(dtm.DeviceValue(id), "EMPTY") << id;
    if (row.field) {
        EXPECT_EQ(page.Text(row.field->first), row.field->second);
    }
    ASSERT_TRUE(Eventually([&] { return lateAnswerCame; }));
}

INSTANTIATE_TEST_SUITE_P(Commands, AWriteAnsweredLate, testing::ValuesIn(kLateWrites),
                         [](const auto& test) { return std::string(test.param.name); });

// A write that the device refuses has changed nothing, so nothing that only it would have changed is forgotten.
TEST_F(CommandAnswers, ARefusedWriteForgetsNothingThatOnlyItWouldHaveChanged) {
    const struct {
        const CLSID* page;
        int button;
        const char* refused;
        std::vector<ParameterId> kept;
        int field;
        const wchar_t* shown;
    } cases[] = {
        {&CLSID_On_PstParameters, ModePages::kPerformPst, "write 529",
         std::vector<ParameterId>(std::begin(kResultIds), std::end(kResultIds)), kLastResult, L"None"},
        {&CLSID_On_DeviceInfo, kToggleLock, "write 565", {par::WriteLock}, kLock, L"Unlocked"},
    };
    ConnectOutOfService();
    for (const auto& [page, button, refused, kept, field, shown] : cases) {
        const PageUnderTest opened(dtm, *page);
        ASSERT_TRUE(Eventually([&] { return opened.Text(field) == shown; })) << refused;
        std::vector<std::string> before;
        for (const ParameterId id : kept) before.push_back(dtm.DeviceValue(id));
        Answer(L"buttonYes");
        dtm.channel->FailNext(refused, BusFault::ServiceError);

        opened.Click(button);

        EXPECT_THAT(dtm.TakeMessages(), Contains(HasSubstr(L"could not be written to the device."))) << refused;
        std::vector<std::string> after;
        for (const ParameterId id : kept) after.push_back(dtm.DeviceValue(id));
        EXPECT_EQ(after, before) << refused;
        EXPECT_EQ(opened.Text(field), shown) << refused;
    }
}

// Once the device has said that the stroke test is over, a result that it refuses to give leaves the rest of the
// command as it is: the other results are read, the test is done and the return to Auto is offered. Only the result
// that was not read is shown as such, already while the user is told that the test is done.
class AStrokeTestResultRefused : public CommandAnswers, public testing::WithParamInterface<size_t> {};

TEST_P(AStrokeTestResultRefused, LeavesTheTestDoneAndTheReturnToAutoOffered) {
    const size_t refused = GetParam();
    const std::wstring subjects[] = {
        L"The value \"Partial Stroke Time 1\" (FF address 553.1)", L"The value \"PST Result 1\" (FF address 553.2)",
        L"The value \"Partial Stroke Time 2\" (FF address 553.3)", L"The value \"PST Result 2\" (FF address 553.4)",
        L"The value \"Partial Stroke Time 3\" (FF address 553.5)", L"The value \"PST Result 3\" (FF address 553.6)"};
    device.strokeTestMs = 0;
    dtm.Connect();
    const ModePages pages(dtm);
    ASSERT_TRUE(Eventually([&] { return pages.strokeTest.Text(kLastResult) == L"None"; }));
    std::vector<std::wstring> whileDone;
    dtm.frame->answerUser = [&](const UserMessage& message) {
        if (message.text == L"Partial Stroke Test is done")
            for (const int result : kStrokeTestResults) whileDone.push_back(pages.strokeTest.Text(result));
        return L"buttonYes";
    };
    const std::string request = "read 553." + std::to_string(refused + 1);
    dtm.channel->faultOf = [&, commanded = false](const BusRequest& sent) mutable {
        commanded |= sent.Text() == "write 529.0=000B";
        return commanded && sent.Text() == request ? BusFault::ServiceError : BusFault::None;
    };

    pages.strokeTest.Click(ModePages::kPerformPst);
    dtm.channel->faultOf = nullptr;

    const std::vector<UserMessage> shown = dtm.frame->userMessages;
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Will you proceed?"), L"Partial Stroke Test is done",
                                                kReturnQuestion, NotRead(subjects[refused]) + L' ' + kReturnedToAuto));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().type, L"messageExclamation");
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 417.1=01", "write 492.1=01", "write 529.0=000B", "write 417.1=10",
                                              "write 492.1=10"));
    std::vector<std::wstring> thisTests = {L"1.2", L"Pass", L"1.5", L"Pass", L"2.1", L"Pass"};
    thisTests[refused].clear();
    EXPECT_EQ(whileDone, thisTests);
    EXPECT_EQ(dtm.DeviceValue(kResultIds[refused]), "EMPTY");
    EXPECT_EQ(pages.Seen(), ModePages::Agreeing(L"Auto"));
}

INSTANTIATE_TEST_SUITE_P(EachResult, AStrokeTestResultRefused, testing::Range<size_t>(0, 6));

// Before the device has said that the test is over, there is no result to be had.
class AStrokeTestPollFailing : public CommandAnswers, public testing::WithParamInterface<BusFault> {};

TEST_P(AStrokeTestPollFailing, GaveNoResult) {
    device.strokeTestMs = 600'000;
    dtm.Connect();
    const PageUnderTest page(dtm, CLSID_On_PstParameters);
    Answer(L"buttonYes");
    dtm.channel->faultOf = [&, polls = 0](const BusRequest& sent) mutable {
        return sent.Text() == "read 530.0" && ++polls == 2 ? GetParam() : BusFault::None;
    };

    page.Click(ModePages::kPerformPst);
    dtm.channel->faultOf = nullptr;

    const std::wstring cause =
        GetParam() == BusFault::Silence
            ? Unanswered(L"the function byte of the device status (FF address 530.0)",
                         L"the function byte of the device status and \"Actual Mode\"")
            : L"The function byte of the device status (FF address 530.0) could not be read from the device.";
    EXPECT_THAT(dtm.TakeMessages(),
                ElementsAre(HasSubstr(L"Will you proceed?"),
                            cause + L" The partial stroke test gave no result, and the positioner is left out of "
                                    L"service."));
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 417.1=01", "write 492.1=01", "write 529.0=000B"));
}

INSTANTIATE_TEST_SUITE_P(Faults, AStrokeTestPollFailing, kRefusedOrUnanswered, RefusedOrUnanswered);

// A device that falls silent during a command keeps the user waiting for one time-out, not one for each read still to
// come: those are not made, what they would have brought is shown as not read, and the user is told so. A write
// answered late is no such silence.
struct Silence {
    const char* name;
    const CLSID* page;
    int button;
    // The request after which the device answers nothing more; late itself, when asked.
    const char* after;
    bool late;
    // The first of the command's reads that goes unanswered.
    const char* unanswered;
    std::wstring told;
    const wchar_t* type;
    Texts notMade;
    std::vector<ParameterId> forgotten;
    std::pair<int, const wchar_t*> field;
    bool outOfService = false;
    const wchar_t* toTheReturn = L"buttonYes";
};

constexpr wchar_t kActualModeName[] = L"\"Actual Mode\" (FF address 417.2)";

std::vector<ParameterId> StrokeTestReads() {
    std::vector<ParameterId> ids(std::begin(kResultIds), std::end(kResultIds));
    ids.push_back(par::TransducerActualMode);
    return ids;
}

std::vector<ParameterId> CalibrationReads() {
    std::vector<ParameterId> ids = {par::TransducerActualMode};
    for (ParameterId id = par::CalibrationStatus; id <= par::KDFine; ++id) ids.push_back(id);
    for (ParameterId id = par::ActuatorDirection; id <= par::PstResult3; ++id) ids.push_back(id);
    return ids;
}

const Silence kSilences[] = {
    // Without the rule, its 37 end reads each waited out their time.
    {.name = "CalibrationAfterTheReturnToAuto",
     .page = &CLSID_On_Calibration,
     .button = kAuto1,
     .after = "write 492.1=10",
     .late = false,
     .unanswered = "read 417.2",
     .told = Unanswered(kActualModeName, kCalibrationReadsNamed) + L' ' + kReturnedToAuto,
     .type = L"messageExclamation",
     .notMade = {"read 557.1", "read 551.0", "read 550.1", "read 527.0", "read 553.6"},
     .forgotten = CalibrationReads(),
     .field = {ModePages::kInformationMode, L""}},
    {.name = "ControlPageToggleAfterALateWrite",
     .page = &CLSID_On_ControlMode,
     .button = kControlPageToggle,
     .after = "write 492.1",
     .late = true,
     .unanswered = "read 417.2",
     .told = Sent(kSecondModeWrite, kStopped) + L' ' +
             Unanswered(kActualModeName, L"\"Actual Mode\", \"Target Mode\" and \"AO FB Actual Mode\""),
     .type = L"messageStop",
     .notMade = {"read 733.0", "read 733.1", "read 615.2"},
     .forgotten = {par::TransducerActualMode, par::OpenActualMode, par::OpenTargetMode, par::AOActualMode},
     .field = {ModePages::kControlMode, L""}},
    {.name = "WriteLockToggleAfterTheWrite",
     .page = &CLSID_On_DeviceInfo,
     .button = kToggleLock,
     .after = "write 565",
     .late = false,
     .unanswered = "read 565",
     .told = Unanswered(L"\"Write Locking\" (FF address 565.0)") + L" The positioner was locked.",
     .type = L"messageStop",
     .notMade = {"read 417.2"},
     .forgotten = {par::WriteLock},
     .field = {kLock, L""},
     .outOfService = true},
    // The return to Auto is still offered, and declined: a Yes would wait out the time of its write.
    {.name = "StrokeTestOnceItIsOver",
     .page = &CLSID_On_PstParameters,
     .button = ModePages::kPerformPst,
     .after = "read 530.0",
     .late = false,
     .unanswered = "read 553.1",
     .told = Unanswered(L"\"Partial Stroke Time 1\" (FF address 553.1)",
                        L"\"Partial Stroke Time 1\", \"PST Result 1\", \"Partial Stroke Time 2\", \"PST Result 2\", "
                        L"\"Partial Stroke Time 3\", \"PST Result 3\" and \"Actual Mode\"") +
             L' ' + kLeftOutOfService,
     .type = L"messageExclamation",
     .notMade = {"read 417.2", "write 417.1=10"},
     .forgotten = StrokeTestReads(),
     .field = {kLastResult, L""},
     .toTheReturn = L"buttonNo"},
};

class ADeviceFallingSilent : public CommandAnswers, public testing::WithParamInterface<Silence> {};

TEST_P(ADeviceFallingSilent, IsToldOfAfterOneTimeOut) {
    const Silence& row = GetParam();
    device.calibrationMs = 0;
    device.strokeTestMs = 0;
    if (row.outOfService) device.TakeOutOfService();
    dtm.Connect();
    const PageUnderTest page(dtm, *row.page);
    const PageUnderTest information(dtm, CLSID_On_DeviceInfo);
    ASSERT_TRUE(Eventually([&] { return page.IsShown(row.button) && information.Text(kLock) == L"Unlocked"; }));
    for (const ParameterId id : row.forgotten)
        if (dtm.DeviceValue(id) == "EMPTY") {
            ASSERT_TRUE(dtm.ReadFromDevice(id)) << id;
        }
    std::optional<ULONGLONG> unanswered, told;
    dtm.frame->answerUser = [&](const UserMessage& message) {
        told = GetTickCount64();
        return message.text == kReturnQuestion ? row.toTheReturn : L"buttonYes";
    };
    // The link's keep-alive reads are answered: one that went unanswered while a command waits would stretch its wait.
    dtm.channel->faultOf = [&, passed = false](const BusRequest& sent) mutable {
        if (sent.Text().starts_with("read 413")) return BusFault::None;
        if (passed) {
            if (!unanswered && sent.Text().starts_with(row.unanswered)) unanswered = GetTickCount64();
            return BusFault::Silence;
        }
        passed = sent.Text().starts_with(row.after);
        return passed && row.late ? BusFault::Late : BusFault::None;
    };
    dtm.TakeTraffic();
    // What the open pages read by themselves may be read at any time, also while the command keeps from reading.
    const std::set<std::string> readByThePages = dtm.CyclicReads();

    page.Click(row.button);
    dtm.channel->faultOf = nullptr;

    const std::vector<UserMessage> shown = dtm.frame->userMessages;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, row.told);
    EXPECT_EQ(shown.back().type, row.type);
    ASSERT_TRUE(unanswered && told);
    const ULONGLONG waited = *told - *unanswered;
    RecordProperty("MillisecondsToTheMessage", std::to_string(waited));
    EXPECT_LT(waited, 10'000u) << "a second time-out was waited out";
    const Texts after = After(After(dtm.TakeTraffic(), row.after), row.unanswered);
    for (const std::string& request : row.notMade) EXPECT_THAT(after, Not(Contains(request)));
    for (const ParameterId id : row.forgotten) EXPECT_EQ(dtm.DeviceValue(id), "EMPTY") << id;
    const PageUnderTest& showing = row.field.first == ModePages::kInformationMode ? information : page;
    EXPECT_EQ(showing.Text(row.field.first), row.field.second);
}

INSTANTIATE_TEST_SUITE_P(Commands, ADeviceFallingSilent, testing::ValuesIn(kSilences),
                         [](const auto& test) { return std::string(test.param.name); });

// A read for the pages that the device refuses leaves the value as it was and the command to go on; one that it does
// not answer leaves no read after it to be made until the device confirms a write of the command, and both say so in
// their own words. Either way, what the command was still to ask of the user it asks, its message ends by what the
// device confirmed, and the next command reads the device as if nothing had happened.
struct ReadForThePages {
    const char* name;
    const CLSID* page;
    int button;
    // The request after which the read meets the fault.
    const char* after;
    const char* read;
    // The label of the value, and its address.
    const wchar_t* label;
    const wchar_t* address;
    std::vector<std::wstring> askedBefore;
    Texts writes;
    // Whether the device confirms a write of the command after the read, and so is read again.
    bool answeredAgain;
    // What the pages show as not read after a silence, by name ("it" for the value alone), and how the command left
    // the positioner.
    std::wstring unreadAfterASilence;
    const wchar_t* outcome;
    // Reads after it that a refusal leaves to be made, and a silence too once the device answers again.
    Texts readsAfter;
    // What the pages show of the mode at the end after a refusal, and after a silence.
    std::vector<std::wstring> seenWhenRefused, seenWhenUnanswered;
    // Values that the command was still to read, known after a refusal and not after a silence; the field of one, and
    // what it shows after a refusal. Looked at while this message is up, before a page's own update reads them.
    std::vector<ParameterId> broughtAfter;
    const PageUnderTest ModePages::*shownOn;
    int field;
    const wchar_t* shownWhenRefused;
    const wchar_t* lookedAtWhile;
    // The mode that the device is in afterwards.
    const wchar_t* mode;
};

constexpr wchar_t kStrokeTestDone[] = L"Partial Stroke Test is done";
constexpr wchar_t kStrokeTestQuestion[] =
    L"This will start Partial Stroke Test and the positioner will be taken OOS. Will you proceed?";
const Texts kStrokeTestWrites = {"write 417.1=01", "write 492.1=01", "write 529.0=000B", "write 417.1=10",
                                 "write 492.1=10"};

const ReadForThePages kReadsForThePages[] = {
    {.name = "StrokeTestLastResult",
     .page = &CLSID_On_PstParameters,
     .button = ModePages::kPerformPst,
     .after = "write 529.0=000B",
     .read = "read 553.6",
     .label = L"PST Result 3",
     .address = L"553.6",
     .askedBefore = {kStrokeTestQuestion, kStrokeTestDone, kReturnQuestion},
     .writes = kStrokeTestWrites,
     .answeredAgain = true,
     .unreadAfterASilence = L"it",
     .outcome = kReturnedToAuto,
     .readsAfter = {"read 417.2"},
     .seenWhenRefused = ModePages::Agreeing(L"Auto"),
     .seenWhenUnanswered = ModePages::Agreeing(L"Auto"),
     .broughtAfter = {},
     .shownOn = &ModePages::strokeTest,
     .field = kLastResult,
     .shownWhenRefused = L"",
     .lookedAtWhile = kStrokeTestDone,
     .mode = L"Auto"},
    {.name = "StrokeTestSecondTime",
     .page = &CLSID_On_PstParameters,
     .button = ModePages::kPerformPst,
     .after = "write 529.0=000B",
     .read = "read 553.3",
     .label = L"Partial Stroke Time 2",
     .address = L"553.3",
     .askedBefore = {kStrokeTestQuestion, kStrokeTestDone, kReturnQuestion},
     .writes = kStrokeTestWrites,
     .answeredAgain = true,
     .unreadAfterASilence =
         L"\"Partial Stroke Time 2\", \"PST Result 2\", \"Partial Stroke Time 3\" and \"PST Result 3\"",
     .outcome = kReturnedToAuto,
     .readsAfter = {"read 417.2"},
     .seenWhenRefused = ModePages::Agreeing(L"Auto"),
     .seenWhenUnanswered = ModePages::Agreeing(L"Auto"),
     .broughtAfter = {par::PstResult2, par::PstTime3, par::PstResult3},
     .shownOn = &ModePages::strokeTest,
     .field = kLastResult,
     .shownWhenRefused = L"Pass",
     .lookedAtWhile = kStrokeTestDone,
     .mode = L"Auto"},
    {.name = "CalibrationModeAfterTheReturnToAuto",
     .page = &CLSID_On_Calibration,
     .button = kAuto1,
     .after = "write 492.1=10",
     .read = "read 417.2",
     .label = L"Actual Mode",
     .address = L"417.2",
     .askedBefore = {L"This will start Autocalibration 1 and the positioner will be taken OOS. Will you proceed?",
                     L"Calibration is done", kReturnQuestion},
     .writes = {"write 417.1=01", "write 492.1=01", "write 556.1=08", "write 417.1=10", "write 492.1=10"},
     .answeredAgain = false,
     .unreadAfterASilence = kCalibrationReadsNamed,
     .outcome = kReturnedToAuto,
     .readsAfter = {"read 557.1", "read 551.0", "read 550.1", "read 527.0"},
     .seenWhenRefused = ModePages::kUnread,
     .seenWhenUnanswered = ModePages::kUnread,
     .broughtAfter = {par::CalibrationStatus, par::KP, par::ActuatorDirection},
     .shownOn = &ModePages::parameters,
     .field = ModePages::kKP,
     .shownWhenRefused = L"99",
     .lookedAtWhile = nullptr,
     .mode = L"Auto"},
    {.name = "ToggleModeEndRead",
     .page = &CLSID_On_Parameters,
     .button = ModePages::kParametersToggle,
     .after = "write 492.1=01",
     .read = "read 417.2",
     .label = L"Actual Mode",
     .address = L"417.2",
     .askedBefore = {},
     .writes = {"write 417.1=01", "write 492.1=01"},
     .answeredAgain = false,
     .unreadAfterASilence = L"it",
     .outcome = kTakenOutOfService,
     .readsAfter = {},
     .seenWhenRefused = ModePages::kUnread,
     .seenWhenUnanswered = ModePages::kUnread,
     .broughtAfter = {},
     .shownOn = &ModePages::information,
     .field = ModePages::kInformationMode,
     .shownWhenRefused = L"",
     .lookedAtWhile = nullptr,
     .mode = L"OOS"},
};

// A row's name, and whether the device refused or left unanswered.
template <class Row>
std::string RowAndFault(const testing::TestParamInfo<std::tuple<Row, BusFault>>& test) {
    return std::get<0>(test.param).name +
           std::string(std::get<1>(test.param) == BusFault::Silence ? "Unanswered" : "Refused");
}

class AReadForThePages : public CommandAnswers,
                         public testing::WithParamInterface<std::tuple<ReadForThePages, BusFault>> {};

TEST_P(AReadForThePages, IsToldInItsOwnWordsAndLeavesTheNextCommandWhole) {
    const auto& [row, fault] = GetParam();
    const bool refused = fault == BusFault::ServiceError;
    // A device that answers nothing more after the read: each read that the command still made would wait out a time.
    const bool silentToTheEnd = !refused && !row.answeredAgain;
    device.calibrationMs = 0;
    device.strokeTestMs = 0;
    dtm.Connect();
    const ModePages pages(dtm);
    const PageUnderTest page(dtm, *row.page);
    ASSERT_TRUE(Eventually([&] { return pages.Seen() == ModePages::Agreeing(L"Auto") && page.IsShown(row.button); }));
    ASSERT_TRUE(Eventually([&] { return pages.strokeTest.Text(kLastResult) == L"None"; }));
    // So that a value that the command reads again differs from the one that the pages show.
    device.Set({550, 1}, "0063");
    // What the technician sees while a message is up. The open pages' own updates go on meanwhile, and may bring what
    // the command did not read.
    struct Sight {
        Texts traffic;
        std::vector<std::wstring> seen;
        std::wstring field;
        std::vector<bool> known;
        ULONGLONG at;
    };
    std::vector<Sight> sights;
    dtm.frame->answerUser = [&](const UserMessage&) {
        Sight& sight = sights.emplace_back(
            Sight{dtm.channel->Traffic(), pages.Seen(), (pages.*row.shownOn).Text(row.field), {}, GetTickCount64()});
        for (const ParameterId id : row.broughtAfter) sight.known.push_back(dtm.DeviceValue(id) != "EMPTY");
        return L"buttonYes";
    };
    std::optional<ULONGLONG> faulted;
    // The link's keep-alive reads are answered: one that went unanswered while a command waits would stretch its wait.
    dtm.channel->faultOf = [&, passed = false](const BusRequest& sent) mutable {
        passed |= sent.Text() == row.after;
        if (!passed) return BusFault::None;
        if (sent.Text() == row.read) {
            if (!faulted) faulted = GetTickCount64();
            return fault;
        }
        return silentToTheEnd && faulted && sent.Text().starts_with("read") && !sent.Text().starts_with("read 413")
                   ? BusFault::Silence
                   : BusFault::None;
    };
    dtm.TakeTraffic();
    // What the open pages read by themselves may be read at any time, also while the command keeps from reading.
    const std::set<std::string> readByThePages = dtm.CyclicReads();

    page.Click(row.button);
    dtm.channel->faultOf = nullptr;

    const std::wstring value = L"\"" + std::wstring(row.label) + L"\" (FF address " + row.address + L")";
    std::vector<std::wstring> told = row.askedBefore;
    told.push_back(
        (refused ? NotRead(L"The value " + value) : Unanswered(value, row.unreadAfterASilence, row.answeredAgain)) +
        L' ' + row.outcome);
    const std::vector<UserMessage> shown = dtm.frame->userMessages;
    EXPECT_THAT(dtm.TakeMessages(), testing::ElementsAreArray(told));
    ASSERT_EQ(sights.size(), told.size());
    EXPECT_EQ(shown.back().type, L"messageExclamation");
    const Sight& atTheEnd = sights.back();
    Texts writes;
    std::ranges::copy_if(atTheEnd.traffic, std::back_inserter(writes),
                         [](const std::string& t) { return t.starts_with("write"); });
    EXPECT_EQ(writes, row.writes);
    const Texts after = After(After(atTheEnd.traffic, row.after), row.read);
    if (!silentToTheEnd) {
        EXPECT_THAT(after, HasInOrder(row.readsAfter));
    } else {
        // A read that an open page makes by itself may be on the bus all the same; the others must not.
        Texts notMade;
        std::ranges::copy_if(row.readsAfter, std::back_inserter(notMade),
                             [&](const std::string& read) { return !readByThePages.contains(read); });
        if (!row.readsAfter.empty()) {
            ASSERT_THAT(notMade, Not(testing::IsEmpty()));
        }
        for (const std::string& request : notMade) EXPECT_THAT(after, Not(Contains(request)));
        // Nor does it wait out a time for any of them.
        ASSERT_TRUE(faulted);
        const ULONGLONG waited = atTheEnd.at - *faulted;
        RecordProperty("MillisecondsToTheMessage", std::to_string(waited));
        EXPECT_LT(waited, ULONGLONG{CqvFDT_BaseConnectionImpl::kRequestTimeoutMs} + kEventuallyMs)
            << "a time-out was waited out after the silence";
    }
    EXPECT_EQ(atTheEnd.seen, refused ? row.seenWhenRefused : row.seenWhenUnanswered);
    const auto lookedAt =
        row.lookedAtWhile ? std::ranges::find(told, row.lookedAtWhile) - told.begin() : std::ptrdiff_t(told.size() - 1);
    const Sight& meanwhile = sights[lookedAt];
    EXPECT_EQ(meanwhile.known, std::vector<bool>(row.broughtAfter.size(), refused));
    EXPECT_EQ(meanwhile.field, refused ? row.shownWhenRefused : L"");

    // The silence was this command's alone.
    dtm.TakeTraffic();
    pages.parameters.Click(ModePages::kParametersToggle);

    const std::wstring next = std::wstring(row.mode) == L"Auto" ? L"OOS" : L"Auto";
    const std::string written = next == L"OOS" ? "01" : "10";
    EXPECT_THAT(dtm.TakeMessages(), testing::IsEmpty());
    EXPECT_THAT(dtm.TakeTraffic(),
                HasInOrder(Texts{"read 417.1", "write 417.1=" + written, "write 492.1=" + written, "read 417.2"}));
    EXPECT_EQ(pages.Seen(), ModePages::Agreeing(next));
}

INSTANTIATE_TEST_SUITE_P(Commands, AReadForThePages,
                         testing::Combine(testing::ValuesIn(kReadsForThePages), kRefusedOrUnanswered),
                         RowAndFault<ReadForThePages>);

// A read without which the command cannot go on ends it, refused or unanswered. After a silence the one message tells
// of it once, in its own words, with what the pages show as not read; the pages show the rest as it was.
struct NeededRead {
    const char* name;
    const CLSID* page;
    int button;
    bool outOfService;
    // The first read of the command that meets the fault, after the request given, if any.
    const char* after;
    const char* read;
    std::vector<std::wstring> askedBefore;
    Texts writes;
    // The value as a sentence begins with it, and within one.
    std::wstring subject, named;
    std::wstring unreadAfterASilence;
    const wchar_t* outcome;
    std::vector<std::wstring> seenWhenRefused, seenWhenUnanswered;
};

const NeededRead kNeededReads[] = {
    {.name = "ToggleModeTargetMode",
     .page = &CLSID_On_Parameters,
     .button = ModePages::kParametersToggle,
     .outOfService = false,
     .after = nullptr,
     .read = "read 417.1",
     .askedBefore = {},
     .writes = {},
     .subject = L"The target mode of the transducer block (FF address 417.1)",
     .named = L"the target mode of the transducer block (FF address 417.1)",
     .unreadAfterASilence = L"it",
     .outcome = kStopped,
     .seenWhenRefused = ModePages::Agreeing(L"Auto"),
     .seenWhenUnanswered = ModePages::Agreeing(L"Auto")},
    // A lock that this link read and then could not read again counts as on.
    {.name = "WriteLockBeforeItsToggle",
     .page = &CLSID_On_DeviceInfo,
     .button = kToggleLock,
     .outOfService = true,
     .after = nullptr,
     .read = "read 565",
     .askedBefore = {},
     .writes = {},
     .subject = L"The value \"Write Locking\" (FF address 565.0)",
     .named = L"\"Write Locking\" (FF address 565.0)",
     .unreadAfterASilence = L"it",
     .outcome = kStopped,
     .seenWhenRefused = ModePages::Agreeing(L"OOS"),
     .seenWhenUnanswered = ModePages::AgreeingLocked(L"OOS")},
    {.name = "CalibrationStatus",
     .page = &CLSID_On_Calibration,
     .button = kAuto1,
     .outOfService = false,
     .after = "write 556.1=08",
     .read = "read 557.1",
     .askedBefore = {L"This will start Autocalibration 1 and the positioner will be taken OOS. Will you proceed?"},
     .writes = {"write 417.1=01", "write 492.1=01", "write 556.1=08"},
     .subject = L"The calibration status (FF address 557.1)",
     .named = L"the calibration status (FF address 557.1)",
     .unreadAfterASilence = L"the calibration status and \"Actual Mode\"",
     .outcome = L"The calibration was not confirmed, and the positioner is left out of service.",
     .seenWhenRefused = ModePages::Agreeing(L"OOS"),
     .seenWhenUnanswered = ModePages::kUnread},
};

class ANeededRead : public CommandAnswers, public testing::WithParamInterface<std::tuple<NeededRead, BusFault>> {};

TEST_P(ANeededRead, EndsTheCommandAndIsToldOnce) {
    const auto& [row, fault] = GetParam();
    const bool refused = fault == BusFault::ServiceError;
    device.calibrationMs = 0;
    if (row.outOfService) device.TakeOutOfService();
    dtm.Connect();
    const ModePages pages(dtm);
    const PageUnderTest page(dtm, *row.page);
    const std::wstring mode = row.outOfService ? L"OOS" : L"Auto";
    ASSERT_TRUE(Eventually([&] {
        return pages.Seen() == ModePages::Agreeing(mode) && page.IsShown(row.button) &&
               pages.information.Text(kLock) == L"Unlocked";
    }));
    Answer(L"buttonYes");
    dtm.channel->faultOf = [&, passed = row.after == nullptr, met = false](const BusRequest& sent) mutable {
        passed |= row.after && sent.Text() == row.after;
        if (!passed || met || !sent.Text().starts_with(row.read)) return BusFault::None;
        met = true;
        return fault;
    };
    dtm.TakeTraffic();

    page.Click(row.button);
    dtm.channel->faultOf = nullptr;

    std::vector<std::wstring> told = row.askedBefore;
    told.push_back((refused ? row.subject + L" could not be read from the device."
                            : Unanswered(row.named, row.unreadAfterASilence)) +
                   L' ' + row.outcome);
    const std::vector<UserMessage> shown = dtm.frame->userMessages;
    EXPECT_THAT(dtm.TakeMessages(), testing::ElementsAreArray(told));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().type, L"messageStop");
    EXPECT_EQ(dtm.TakeWrites(), row.writes);
    EXPECT_EQ(pages.Seen(), refused ? row.seenWhenRefused : row.seenWhenUnanswered);
    EXPECT_EQ(pages.information.Text(kLock), !refused && std::string(row.read) == "read 565" ? L"" : L"Unlocked");
}

INSTANTIATE_TEST_SUITE_P(Commands, ANeededRead, testing::Combine(testing::ValuesIn(kNeededReads), kRefusedOrUnanswered),
                         RowAndFault<NeededRead>);

}  // namespace
