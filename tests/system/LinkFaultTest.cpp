#include "host/FrameDocuments.h"
#include "parameters/ParameterIds.h"
#include "tests/system/StandInPage.h"
#include "tests/system/StandIns.h"

using namespace testing;

namespace {

constexpr long kGeneralFunction = 1;

// The parameter is the channel's latency: none for answers inside the call.
class LinkFault : public TestWithParam<std::optional<DWORD>> {
protected:
    DtmUnderTest dtm;

    void SetUp() override {
        dtm.channel->latencyMs = GetParam();
        dtm.channel->device.TakeOutOfService();
        dtm.channel->device.Set({550, 1}, "0078");
        dtm.SetUpNew();
        dtm.SetValue(par::KP, 1);
    }

    long Connections() const {
        long count = -1;
        dtm.As<IqvFdtConnectionManagement>()->GetConnectionCount(&count);
        return count;
    }

    void ExpectOffline() {
        EXPECT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));
        EXPECT_TRUE(Eventually([&] { return !dtm.Online(); }));
        EXPECT_EQ(dtm.Value(par::KP), "UI2 1");
    }

    void ExpectLinkLostAndUserTold() {
        ExpectOffline();
        EXPECT_EQ(Connections(), 0);
        EXPECT_FALSE(dtm.channel->Connected());
        EXPECT_TRUE(Eventually([&] { return !dtm.frame->userMessages.empty(); }));
        EXPECT_THAT(
            dtm.frame->userMessages,
            ElementsAre(Field(&UserMessage::text, L"Failed to connect to Device. Please Disconnect from Device")));
    }

    // As a technician does it: disconnect, connect, upload.
    void ExpectRecovery() {
        dtm.Disconnect();
        dtm.Connect();
        EXPECT_TRUE(dtm.Upload());
        EXPECT_EQ(dtm.Value(par::KP), "UI2 120");
        EXPECT_EQ(Connections(), 1);
    }

    void ExpectRecoveryFrom(const char* request, BusFault fault) {
        dtm.channel->FailNext(request, fault);
        dtm.SetCommunication();
        ExpectLinkLostAndUserTold();
        ExpectRecovery();
    }

    bool Sees(const char* request, size_t times) const {
        return Eventually([&] { return dtm.channel->Traffic(request).size() >= times; });
    }
};

INSTANTIATE_TEST_SUITE_P(Answers, LinkFault, Values(std::nullopt, DWORD{5}),
                         [](const auto& info) { return info.param ? "Later" : "InsideTheCall"; });

TEST_P(LinkFault, ARefusedConnect) {
    ExpectRecoveryFrom("connect", BusFault::CommunicationError);
}

TEST_P(LinkFault, ARefusedInitiate) {
    ExpectRecoveryFrom("initiate", BusFault::ServiceError);
}

TEST_P(LinkFault, AnAbortWhileGoingOnline) {
    ExpectRecoveryFrom("initiate", BusFault::Abort);
}

TEST_P(LinkFault, ADeclinedConnect) {
    dtm.channel->FailNext("connect", BusFault::Declined);
    dtm.SetCommunication();
    ExpectOffline();
    ExpectRecovery();
}

TEST_P(LinkFault, AnAbortDuringAWrite) {
    dtm.Connect();
    dtm.channel->FailNext("write 550.1", BusFault::Abort);
    EXPECT_FALSE(dtm.WriteToDevice(par::KP, USHORT{200}));
    EXPECT_NE(dtm.DeviceValue(par::KP), "UI2 200");
    ExpectLinkLostAndUserTold();
    ExpectRecovery();
}

TEST_P(LinkFault, AnAbortDuringAnUpload) {
    dtm.Connect();
    dtm.channel->FailNext("read 550.2", BusFault::Abort);
    EXPECT_FALSE(dtm.Upload());
    EXPECT_EQ(dtm.channel->Traffic("read").back(), "read 550.2");
    EXPECT_THAT(dtm.frame->ErrorMessages(), Contains(L"Upload parameters failed"));
    ExpectLinkLostAndUserTold();
    ExpectRecovery();
}

TEST_P(LinkFault, AnAbortDuringACyclicRead) {
    const auto page = Create<StandInPage>(dtm, L"page");
    page->Open();
    page->Show({{par::KI, 1000}, {par::KD, 1000}});
    dtm.Connect();
    ASSERT_TRUE(Sees("read 550.3", 1));
    dtm.channel->FailNext("read 550.2", BusFault::Abort);
    ExpectLinkLostAndUserTold();
    ExpectRecovery();

    dtm.TakeTraffic();
    EXPECT_TRUE(Sees("read 550.3", 2));
    page->Close();
}

TEST_P(LinkFault, CyclicReadsAndUploadsOutliveADeclinedAndAnUnansweredRead) {
    const auto page = Create<StandInPage>(dtm, L"page");
    page->Open();
    page->Show({{par::KI, 1000}});
    dtm.channel->FailNext("read 550.2", BusFault::Declined);
    dtm.channel->FailNext("read 550.2", BusFault::Silence);
    dtm.Connect();
    ASSERT_TRUE(Sees("read 550.2", 2));
    EXPECT_TRUE(dtm.Upload());

    dtm.TakeTraffic();
    EXPECT_TRUE(Sees("read 550.2", 2));
    page->Close();
}

TEST_P(LinkFault, AnUnansweredReadFailsTheUploadButKeepsTheLink) {
    dtm.Connect();
    dtm.channel->FailNext("read 550.2", BusFault::Late);
    EXPECT_FALSE(dtm.Upload());
    EXPECT_EQ(dtm.Value(par::KP), "UI2 1");
    EXPECT_TRUE(dtm.Upload());
}

// A new mode of the analog block has its output read again. An answer that never comes reaches the open controls as a
// failure.
TEST_P(LinkFault, AnOutputThatTheDeviceNeverSendsIsReportedMissingInItsTime) {
    dtm.Connect();
    const auto control = Create<StandInControl>();
    control->functionCall = FunctionCallDocument(kGeneralFunction);
    ASSERT_EQ(dtm.As<IqvFdtActiveXManagement>()->ControlStarted(Bstr(L"a"), control->ControllingUnknown(), AXROLE_PAGE),
              S_OK);
    const auto missing = [&] {
        std::vector<std::string> reported;
        for (const std::string& entry : control->log)
            if (entry.find("No response from the device") != std::string::npos) reported.push_back(entry);
        return reported;
    };
    dtm.channel->faultOf = [](const BusRequest& request) {
        return request.Text().starts_with("read 619.") ? BusFault::Silence : BusFault::None;
    };
    dtm.channel->device.Set({615, 2}, "08");
    dtm.TakeTraffic();
    const ULONGLONG start = GetTickCount64();
    ASSERT_TRUE(dtm.ReadFromDevice(par::AOModeTrigger));
    EXPECT_TRUE(Sees("read 619.", 2));

    ASSERT_TRUE(Eventually([&] { return missing().size() == 2; }, 15000));
    EXPECT_GE(GetTickCount64() - start, 4900u);
    EXPECT_THAT(missing(),
                UnorderedElementsAre(HasSubstr("Index=619, SubIndex=1"), HasSubstr("Index=619, SubIndex=2")));
    EXPECT_EQ(dtm.State(), dsONLINE);
    EXPECT_EQ(dtm.As<IqvFdtActiveXManagement>()->ControlFinished(Bstr(L"a")), S_OK);
}

TEST_P(LinkFault, GoingOfflineLeavesNoConnectionEvenWhenNobodyAnswers) {
    for (const BusFault fault : {BusFault::None, BusFault::Silence}) {
        dtm.Connect();
        dtm.TakeTraffic();
        dtm.channel->FailNext("fmsAbort", fault);
        dtm.channel->FailNext("disconnect", fault);
        long left = -1;
        dtm.frame->onCall = [&](const FrameCall& call) {
            if (call.method == "OnPreparedToReleaseCommunication") left = Connections();
        };
        dtm.Disconnect();
        dtm.frame->onCall = nullptr;
        using Texts = std::vector<std::string>;
        const auto farewell =
            fault == BusFault::None ? Texts{"fmsAbort", "disconnect"} : Texts{"fmsAbort", "disconnect", "abort"};
        EXPECT_EQ(dtm.TakeTraffic(), farewell);
        EXPECT_FALSE(dtm.channel->Connected());
        EXPECT_EQ(left, 0);
    }
    EXPECT_THAT(dtm.frame->userMessages, IsEmpty());
    dtm.Connect();
    EXPECT_TRUE(dtm.Upload());
}

TEST_P(LinkFault, ALinkLostWhileGoingOfflineEndsTheFarewellWithoutAWord) {
    dtm.Connect();
    dtm.TakeTraffic();
    dtm.channel->FailNext("fmsAbort", BusFault::Abort);
    dtm.Disconnect();
    EXPECT_EQ(dtm.State(), dsCONFIGURED);
    EXPECT_THAT(dtm.TakeTraffic(), Not(Contains("disconnect")));
    EXPECT_EQ(Connections(), 0);
    EXPECT_THAT(dtm.frame->userMessages, IsEmpty());

    dtm.Connect();
    EXPECT_TRUE(dtm.Upload());
    EXPECT_EQ(dtm.Value(par::KP), "UI2 120");
}

TEST_P(LinkFault, ADeclinedDisconnectLeavesTheDtmWorkingAndReleasable) {
    dtm.Connect();
    dtm.channel->FailNext("disconnect", BusFault::Declined);
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(dtm.As<IDtm>()->PrepareToReleaseCommunication(&ok), S_OK);
    ASSERT_TRUE(Sees("disconnect", 1));
    ASSERT_TRUE(dtm.Reaches(dsONLINE));
    EXPECT_TRUE(dtm.Upload());
    ExpectRecovery();
}

TEST(SilentChannel, DoesNotKeepTheDtmFromBeingReleased) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    dtm.channel->FailNext("connect", BusFault::Silence);
    dtm.SetCommunication();
    EXPECT_EQ(dtm.State(), dsGOINGONLINE);
    dtm.Disconnect();
    EXPECT_EQ(dtm.State(), dsCONFIGURED);
    dtm.Connect();
    EXPECT_TRUE(dtm.Upload());
}

}  // namespace
