// A read that the device leaves unanswered, and what the pages and the DTM show after its time-out.

#include <chrono>
#include <utility>

#include "pages/On_ParametersIds.h"
#include "parameters/ParameterIds.h"
#include "platform/Scope.h"
#include "tests/common/DeviceWindowUnderTest.h"
#include "tests/system/ModePages.h"
#include "ui/ControlIds.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A parameter, and its read as the bus shows it.
struct DeviceRead {
    ULONG id;
    const char* onTheBus;
};
constexpr DeviceRead kReadOfKP{par::KP, "read 550.1"}, kReadOfActualMode{par::TransducerActualMode, "read 417.2"};

// Where the pages show the transducer block's actual mode, and the marker of a mode not read: only the stroke test's
// page has one.
constexpr struct {
    const wchar_t* page;
    int field;
    const wchar_t* unread;
} kActualModeFields[] = {
    {L"Device Information", ModePages::kInformationMode, L""},
    {L"Control Mode", ModePages::kControlMode, L""},
    {L"Control Parameters", ModePages::kParametersMode, L""},
    {L"Setup", 3051, L""},
    {L"User Characterisation", 3031, L""},
    {L"Partial Stroke Test", ModePages::kStrokeTestMode, L"?"},
};

struct UnansweredRead : testing::Test, DeviceWindowUnderTest {
    UnansweredRead() {
        // From the posted read until its time-out, every read of its parameter is answered too late, so that nothing
        // but what the test is about can bring the value meanwhile. The DTM gives a request up after five seconds,
        // half a second before its answer comes.
        dtm.channel->faultOf = [this](const BusRequest& request) {
            return waiting && request.Text() == heldBack.onTheBus ? BusFault::Late : BusFault::None;
        };
        dtm.channel->onAnswer = [this](const BusRequest&, std::chrono::steady_clock::time_point received) {
            lateAnswerCame |=
                std::chrono::steady_clock::now() - received >= std::chrono::milliseconds(dtm.channel->lateMs);
        };
    }
    ~UnansweredRead() override {
        dtm.channel->faultOf = nullptr;
        dtm.channel->onAnswer = nullptr;
    }

    void OpenParameters() {
        Open(L"Control Parameters");
        ASSERT_TRUE(Eventually([&] { return !Text(IDC_KP).empty(); }));
    }

    // As a page does it: nobody waits for the answer.
    void PostRead() {
        waiting = true;
        ASSERT_TRUE(dtm.PostRead(heldBack.id));
    }

    // Until the DTM's own report of the time-out, in the frame's error list.
    bool AwaitTimeOut() {
        waiting = !dtm.AwaitNoResponseReport(heldBack.id);
        return !waiting;
    }
    bool AwaitLateAnswer() const {
        return Eventually([this] { return lateAnswerCame; });
    }

    DeviceRead heldBack = kReadOfKP;
    bool waiting = false, lateAnswerCame = false;
};

// The device confirms a write of KP while a posted read of it waits: at the read's time-out the page goes on showing
// what the device has confirmed, as read.
TEST_F(UnansweredRead, LeavesTheValueThatAConfirmedWriteBrought) {
    dtm.channel->device.TakeOutOfService();
    OpenParameters();
    // Only the posted read is held back. A read that the page makes by itself after the write, and that the device left
    // unanswered, would rightly forget the value too; answered, it brings what the write left.
    bool heldBackSent = false;
    dtm.channel->faultOf = [&](const BusRequest& request) {
        if (!waiting || heldBackSent || request.Text() != heldBack.onTheBus) return BusFault::None;
        heldBackSent = true;
        return BusFault::Late;
    };
    Type(IDC_KP, L"120");
    PostRead();
    Click(IDC_APPLY);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 550.1=0078"));

    ASSERT_TRUE(AwaitTimeOut());
    EXPECT_EQ(Text(IDC_KP), L"120");
    EXPECT_EQ(Marker(IDC_KP), L"");
    EXPECT_EQ(dtm.DeviceValue(par::KP), "UI2 120");
    ASSERT_TRUE(AwaitLateAnswer());
    EXPECT_EQ(Marker(IDC_KP), L"");
    EXPECT_TRUE(dtm.Online());
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
}

// Each link counts its own answers, so what an earlier link brought is no answer to a read on this one, though that
// link had brought more answers by then than this one has before its read.
TEST_F(UnansweredRead, ForgetsAValueThatOnlyAnEarlierLinkBrought) {
    size_t answers = 0;
    const ScopedValue counted(dtm.channel->onAnswered, [&](const BusRequest&) { ++answers; });
    dtm.channel->device.Set({550, 1}, "0079");
    dtm.SetUpNew();
    dtm.Connect();
    // More than the second link will have brought before its read: its own answers to the frame's status request, and
    // an upload's.
    Bstr status;
    ASSERT_EQ(dtm.As<IDtmOnlineDiagnosis>()->GetDeviceStatus(status.Receive()), S_OK);
    ASSERT_TRUE(dtm.Upload());
    ASSERT_TRUE(dtm.ReadFromDevice(par::KP));
    const size_t answersOfTheFirstLink = std::exchange(answers, 0);
    dtm.channel->AbortLink();
    ASSERT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(L"Failed to connect to Device. Please Disconnect from Device"));

    // The frame asks for the device's status, so the DTM goes online again. The reads for that answer their caller
    // alone, and the 121 from the first link passes for nothing on this one, where the device now holds 122.
    dtm.channel->device.Set({550, 1}, "007A");
    ASSERT_EQ(dtm.As<IDtmOnlineDiagnosis>()->GetDeviceStatus(status.Receive()), S_OK);
    ASSERT_EQ(dtm.State(), dsONLINE);
    EXPECT_EQ(dtm.DeviceValue(par::KP), "EMPTY");
    // So a mark of the first link, were it kept while the count began again, would pass for an answer after the read.
    ASSERT_LT(answers, answersOfTheFirstLink);

    PostRead();
    ASSERT_TRUE(AwaitTimeOut());
    EXPECT_EQ(dtm.DeviceValue(par::KP), "EMPTY");
    ASSERT_TRUE(AwaitLateAnswer());
    EXPECT_EQ(dtm.DeviceValue(par::KP), "EMPTY");
    EXPECT_TRUE(dtm.Online());
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
}

// A time-out forgets the mode that an earlier read brought, and no page goes on showing it as read: a field without a
// marker shows no text, and one with a marker shows none beside its "?".
TEST_F(UnansweredRead, LeavesNoPageShowingTheValueThatItForgets) {
    dtm.channel->device.TakeOutOfService();
    heldBack = kReadOfActualMode;
    const DtmUnderTest::ReadWatch reads(dtm);
    Open(L"Device Information");
    ASSERT_TRUE(reads.Settle());
    for (const auto& [page, field, unread] : kActualModeFields) {
        ChoosePage(page);
        ASSERT_EQ(Text(field), L"OOS") << ToAnsi(page);
        ASSERT_EQ(Marker(field), L"") << ToAnsi(page);
    }

    PostRead();
    // Its reads stay unanswered to the end, so that what the pages show is what the time-out has left of the mode.
    ASSERT_TRUE(dtm.AwaitNoResponseReport(heldBack.id));
    EXPECT_EQ(dtm.DeviceValue(par::TransducerActualMode), "EMPTY");
    for (const auto& [page, field, unread] : kActualModeFields) {
        ChoosePage(page);
        SCOPED_TRACE(ToAnsi(page));
        EXPECT_EQ(Text(field), L"");
        EXPECT_EQ(Marker(field), unread);
    }
    EXPECT_TRUE(dtm.Online());
}

}  // namespace
