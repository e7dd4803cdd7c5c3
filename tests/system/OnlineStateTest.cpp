#include "support/xml/XmlQuery.h"
#include "tests/system/StandInPage.h"
#include "tests/system/StandIns.h"
#include "tests/system/Verdict.h"

using namespace testing;

namespace {

// What the frame has heard: "previous>current" for a document, "TRUE" or "FALSE" otherwise.
std::vector<std::wstring> Reports(const HostedDtm& dtm) {
    std::vector<std::wstring> reports;
    for (const FrameCall& call : dtm.frame->calls) {
        if (call.method == "OnOnlineStateChanged") reports.push_back(call.arguments[0]);
        if (call.method != "OnStateChanged") continue;
        const XmlDocument document = LoadXmlString(call.arguments[0]);
        reports.push_back(GetXmlValueBSTR(document, L"//PreviousState/@fdt:dtmStateMachine") + L">" +
                          GetXmlValueBSTR(document, L"//CurrentState/@fdt:dtmStateMachine"));
    }
    return reports;
}

bool OffersDevicePages(const HostedDtm& dtm) {
    Bstr functions;
    ThrowIfFailed(dtm.As<IDtm>()->GetFunctions(Bstr(OperationPhaseDocument()), functions.Receive()));
    return GetXmlValueBool(LoadXmlString(functions.Text()), L"//*[@functionId='5']/Status/@enabled");
}

// With answers that come later, and with answers inside the call.
class OnlineState : public TestWithParam<std::optional<DWORD>> {};
INSTANTIATE_TEST_SUITE_P(Answers, OnlineState, Values(DWORD{5}, std::nullopt));

TEST_P(OnlineState, ANewerFrameGetsEveryChangeAsADocument) {
    DtmUnderTest dtm;
    dtm.channel->latencyMs = GetParam();
    dtm.SetUpNew();
    const auto page = Create<StandInPage>(dtm, L"page");
    page->Open();

    dtm.Connect();
    EXPECT_TRUE(Eventually([&] { return OffersDevicePages(dtm); }));
    EXPECT_TRUE(Eventually([&] { return Value(page->notifications, Contains("10003 UI4 67")); }));
    dtm.Disconnect();
    EXPECT_FALSE(OffersDevicePages(dtm));

    EXPECT_THAT(Reports(dtm), ElementsAre(L"communicationSet>goingOnline", L"goingOnline>online",
                                          L"online>goingOffline", L"goingOffline>communicationSet"));
    page->states.erase(std::ranges::unique(page->states).begin(), page->states.end());
    EXPECT_THAT(page->states, ElementsAre(8, 9, 10, 12, 11, 9, 8));
    EXPECT_THAT(dtm.TakeTraffic(), ElementsAre("connect", "initiate", "fmsAbort", "disconnect"));
    page->Close();
}

TEST_P(OnlineState, AnOlderFrameGetsOneTrueAndOneFalse) {
    DtmUnderTest dtm({.version = FdtVersion::V12});
    dtm.channel->latencyMs = GetParam();
    dtm.SetUpNew();
    dtm.Connect();
    dtm.Disconnect();
    EXPECT_THAT(Reports(dtm), ElementsAre(L"TRUE", L"FALSE"));
}

TEST(LostLink, ALinkLostWhileItIsBeingAnnouncedIsReportedInOrder) {
    DtmUnderTest dtm({.version = FdtVersion::V12});
    dtm.SetUpNew();
    const auto page = Create<StandInPage>(dtm, L"page");
    page->onState = [&](long state) {
        if (state == dsONLINE) dtm.channel->AbortLink();
    };
    page->Open();

    dtm.SetCommunication();
    EXPECT_TRUE(Eventually([&] { return Reports(dtm).size() == 2; }));
    // The event that says that the DTM has reached "online" comes from a thread of its own, at no time that a test
    // can see; so it comes here once more, now.
    ASSERT_EQ(dtm.As<IqvFdtDtmEvents>()->OnDtmEvent(Variant(DTMEVT_REACHED_ONLINE), Variant(long{dsGOINGONLINE})),
              S_OK);
    EXPECT_THAT(Reports(dtm), ElementsAre(L"TRUE", L"FALSE"));
    EXPECT_EQ(dtm.State(), dsCOMMUNICATIONSET);
    EXPECT_FALSE(OffersDevicePages(dtm));
    page->Close();
}

TEST(LostLink, OneStateDocumentNeverOvertakesAnother) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    const auto base = dtm.As<IqvFdtBaseDTM>();
    const auto page = Create<StandInPage>(dtm, L"page");
    page->Open();
    base->SetDtmState(dsCOMMUNICATIONSET);

    // The second change comes in as soon as the DTM waits for the delivery of the first.
    Scheduler later;
    page->onState = [&](long state) {
        if (state == dsGOINGONLINE) later.After(0, [&] { base->SetDtmState(dsCOMMUNICATIONSET); });
    };

    for (int round = 0; round < 40; ++round) {
        dtm.frame->calls.clear();
        base->SetDtmState(dsGOINGONLINE);
        ASSERT_THAT(Reports(dtm), ElementsAre(L"communicationSet>goingOnline", L"goingOnline>communicationSet"));
    }
    page->Close();
    EXPECT_EQ(Verdict(dtm, &IDtm::ReleaseCommunication), kAccepted);
}

TEST(KeepAlive, AnIdleConnectionCarriesOneReadEveryFiveSeconds) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    dtm.Connect();
    ASSERT_EQ(dtm.As<I_VK_FF>()->StartPeriodicUpdate(), S_OK) << "starts no second worker";

    PauseWithMessagePump(3000);
    EXPECT_THAT(dtm.channel->Traffic("read"), IsEmpty());
    ASSERT_TRUE(Eventually([&] { return !dtm.channel->Traffic("read").empty(); }));
    PauseWithMessagePump(2000);
    EXPECT_THAT(dtm.channel->Traffic("read"), ElementsAre("read 413.0"));
    EXPECT_TRUE(Eventually([&] { return dtm.channel->Traffic("read").size() == 2; }));
}

// A DTM whose channel has a child DTM connected, so that releasing the communication asks the user first.
class KeepAliveAtRelease : public Test {
protected:
    KeepAliveAtRelease() {
        dtm.SetUpNew();
        VARIANT_BOOL ok = VARIANT_FALSE;
        dtm.As<IqvFdtChannelManagement>()->AddChannelByName(Bstr(L"Child"), Bstr(GuidToBSTR(CLSID_ChannelCollection)),
                                                            &ok);
        EXPECT_TRUE(ok);
    }
    ~KeepAliveAtRelease() override { AnswerTheQuestion(L"buttonYes"); }

    void AnswerTheQuestion(const wchar_t* button) const {
        dtm.frame->answerUser = [button](const UserMessage&) { return button; };
    }
    HRESULT PrepareToReleaseCommunication() const {
        VARIANT_BOOL ok = VARIANT_FALSE;
        return dtm.As<IDtm>()->PrepareToReleaseCommunication(&ok);
    }
    size_t KeepAliveReads() const { return dtm.channel->Traffic("read 413.0").size(); }

    const Object<BusyChannel> child = Create<BusyChannel>();
    const StandInClass childClass = StandInChannelClass(child->ControllingUnknown());
    DtmUnderTest dtm;
};

TEST_F(KeepAliveAtRelease, GoesOnWhenTheReleaseIsRefused) {
    const struct {
        const char* refusal;
        std::function<void()> arrange;
    } cases[] = {
        {"the user keeps the child's connection", [&] { AnswerTheQuestion(L"buttonNo"); }},
        {"an upload is on its way",
         [&] {
             child->connected = false;
             dtm.channel->lateMs = 3000;
             dtm.channel->FailNext("read 486.0", BusFault::Late);
             VARIANT_BOOL ok = VARIANT_FALSE;
             ASSERT_EQ(dtm.As<IDtmOnlineParameter>()->UploadRequest(Bstr(L"upload"), Bstr(L"FDT"), &ok), S_OK);
         }},
    };
    dtm.Connect();
    for (const auto& [refusal, arrange] : cases) {
        SCOPED_TRACE(refusal);
        arrange();
        ASSERT_EQ(PrepareToReleaseCommunication(), S_FALSE);
        ASSERT_EQ(dtm.State(), dsONLINE);
        const size_t before = KeepAliveReads();
        EXPECT_TRUE(Eventually([&] { return KeepAliveReads() > before; }));
    }
}

// The device accepts the connection while the release waits, and the user takes his time over the question that
// follows. The release has stopped the keep-alive read, and nothing is to start it again.
TEST_F(KeepAliveAtRelease, DoesNotStartWhileTheCommunicationIsBeingReleased) {
    dtm.channel->lateMs = 1000;
    dtm.channel->FailNext("initiate", BusFault::Late);
    dtm.SetCommunication();
    ASSERT_TRUE(Eventually([&] { return !dtm.channel->Traffic("initiate").empty(); }));
    ASSERT_EQ(dtm.State(), dsGOINGONLINE);

    long stateAtQuestion = 0;
    dtm.frame->answerUser = [&](const UserMessage&) {
        stateAtQuestion = dtm.State();
        Eventually([&] { return KeepAliveReads() != 0; }, 8000);
        return L"buttonYes";
    };
    EXPECT_EQ(PrepareToReleaseCommunication(), S_OK);
    EXPECT_EQ(stateAtQuestion, dsONLINE);
    EXPECT_EQ(KeepAliveReads(), 0u);
}

}  // namespace
