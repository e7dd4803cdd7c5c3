// A read that the device leaves unanswered, and what the pages and the DTM show after its time-out.

#include <chrono>
#include <utility>

#include "pages/On_ParametersIds.h"
#include "parameters/ParameterIds.h"
#include "platform/Scope.h"
#include "tests/common/DeviceWindowUnderTest.h"
#include "ui/ControlIds.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr char kReadOfKP[] = "read 550.1";

struct UnansweredRead : testing::Test, DeviceWindowUnderTest {
    UnansweredRead() {
        // From the posted read until its time-out, every read of KP is answered too late, so that nothing but what
        // the test is about can bring KP meanwhile. The DTM gives a request up after five seconds, half a second before
        // its answer comes.
        dtm.channel->faultOf = [this](const BusRequest& request) {
            return waiting && request.Text() == kReadOfKP ? BusFault::Late : BusFault::None;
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
    void PostReadOfKP() {
        waiting = true;
        VARIANT_BOOL sent = VARIANT_FALSE;
        ASSERT_EQ(dtm.As<IqvFdtParameterHandler4>()->ReadDeviceParameter(Variant(par::KP), &sent), S_OK);
        ASSERT_TRUE(sent);
    }

    // Until the DTM's own report of the time-out, in the frame's error list.
    bool AwaitTimeOut() {
        waiting = !dtm.AwaitNoResponseReport(par::KP);
        return !waiting;
    }
    bool AwaitLateAnswer() const {
        return Eventually([this] { return lateAnswerCame; });
    }

    bool waiting = false, lateAnswerCame = false;
};

// The device confirms a write of KP while a posted read of it waits: at the read's time-out the page goes on showing
// what the device has confirmed, as read.
TEST_F(UnansweredRead, LeavesTheValueThatAConfirmedWriteBrought) {
    dtm.channel->device.TakeOutOfService();
    OpenParameters();
    Type(IDC_KP, L"120");
    PostReadOfKP();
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
    // alone, and the 121 from the first link stays, though the device now holds 122.
    dtm.channel->device.Set({550, 1}, "007A");
    ASSERT_EQ(dtm.As<IDtmOnlineDiagnosis>()->GetDeviceStatus(status.Receive()), S_OK);
    ASSERT_EQ(dtm.State(), dsONLINE);
    ASSERT_EQ(dtm.DeviceValue(par::KP), "UI2 121");
    // So a mark of the first link, were it kept while the count began again, would pass for an answer after the read.
    ASSERT_LT(answers, answersOfTheFirstLink);

    PostReadOfKP();
    ASSERT_TRUE(AwaitTimeOut());
    EXPECT_EQ(dtm.DeviceValue(par::KP), "EMPTY");
    ASSERT_TRUE(AwaitLateAnswer());
    EXPECT_EQ(dtm.DeviceValue(par::KP), "EMPTY");
    EXPECT_TRUE(dtm.Online());
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
}

}  // namespace
