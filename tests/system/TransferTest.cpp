#include "parameters/ParameterFlags.h"
#include "parameters/ParameterIds.h"
#include "support/ListStore.h"
#include "support/xml/XmlQuery.h"
#include "tests/system/StandInPage.h"
#include "tests/system/Verdict.h"

using namespace testing;

namespace {

class Transfer : public Test {
protected:
    void SetUp() override {
        dtm.SetUpNew();
        dtm.channel->device.Set({550, 1}, "0078");
    }

    void Connect() {
        dtm.Connect();
        dtm.TakeTraffic();
    }

    std::string RequestUpload(const wchar_t* invokeId) {
        return Verdict(dtm, &IDtmOnlineParameter::UploadRequest, Bstr(invokeId), Bstr(L"FDT"));
    }
    std::string Cancel(const wchar_t* invokeId) {
        return Verdict(dtm, &IDtmOnlineParameter::CancelAction, Bstr(invokeId));
    }

    // "invoke id=verdict" of each finished upload and download.
    std::vector<std::wstring> Finished() const {
        std::vector<std::wstring> reports;
        for (const FrameCall& call : dtm.frame->calls)
            if (call.method.ends_with("loadFinished")) reports.push_back(call.arguments[0] + L"=" + call.arguments[1]);
        return reports;
    }
    bool AwaitFinished(size_t count) const {
        return Eventually([&] { return Finished().size() >= count; });
    }

    std::wstring DataSetStateOf(const std::vector<BYTE>& image) const {
        DtmUnderTest stored;
        stored.SetUpStored(image);
        Bstr document;
        ThrowIfFailed(stored.As<IDtmParameter>()->GetParameters(Bstr(L"FDT"), document.Receive()));
        return GetXmlValueBSTR(LoadXmlString(document.Text()), L"FDT/@fdt:dataSetState");
    }

    DtmUnderTest dtm;
};

TEST_F(Transfer, AnUploadReadsEveryIndexOnceAndFillsTheDataSet) {
    Connect();
    for (const std::optional<DWORD> latency : {std::optional<DWORD>(0), std::optional<DWORD>()}) {
        dtm.channel->latencyMs = latency;
        dtm.SetValue(par::KP, 1);
        EXPECT_TRUE(dtm.Upload());

        const auto traffic = dtm.TakeTraffic();
        ASSERT_THAT(traffic, AllOf(SizeIs(90), Each(StartsWith("read "))));
        EXPECT_THAT(std::span(traffic).first(3), ElementsAre("read 486.0", "read 417.2", "read 422.0"));
        EXPECT_EQ(traffic.back(), "read 565.0");
        EXPECT_EQ(dtm.Value(par::KP), "UI2 120");
    }
    EXPECT_THAT(dtm.frame->ErrorMessages(), IsEmpty());
    EXPECT_TRUE(Eventually([&] { return dtm.frame->CallsOf("OnProgress").back().arguments[2] == L"FALSE"; }));

    EXPECT_EQ(dtm.frame->CountOf("UnlockDataSet"), 0u) << "the lock is kept until the values are stored";
    EXPECT_EQ(DataSetStateOf(dtm.Save()), L"allDataLoaded");
    EXPECT_EQ(dtm.frame->CountOf("LockDataSet"), 1u);
    EXPECT_EQ(dtm.frame->CountOf("UnlockDataSet"), 1u);
}

TEST_F(Transfer, ADataSetWithAValueThatIsNoNumberCanStillBeOpened) {
    dtm.channel->device.Set({551}, "7FC00000");
    Connect();
    ASSERT_TRUE(dtm.Upload());

    DtmUnderTest stored;
    ASSERT_NO_THROW(stored.SetUpStored(dtm.Save()));
    EXPECT_THAT(stored.Value(par::Deadzone), StrCaseEq("R4 NaN"));
    Variant flags;
    stored.As<IqvFdtParameterInfo>()->GetInfo(Variant(par::Deadzone), Variant(PARINFO_FLAGS), flags.Receive());
    EXPECT_TRUE(flags.ulVal & PARAM_RANGE_ERROR);
}

TEST_F(Transfer, AFailedUploadIsReportedAndLeavesTheDataSetAlone) {
    Connect();
    Bstr before, after;
    const auto parameters = dtm.As<IDtmParameter>();
    ASSERT_EQ(parameters->GetParameters(Bstr(L"FDT"), before.Receive()), S_OK);
    const std::string gain = dtm.Value(par::KP), deadzone = dtm.Value(par::Deadzone);

    dtm.channel->FailNext("read 550.1", BusFault::ServiceError);
    EXPECT_FALSE(dtm.Upload());
    EXPECT_THAT(dtm.frame->ErrorMessages(), Contains(L"Upload parameters failed"));
    ASSERT_EQ(parameters->GetParameters(Bstr(L"FDT"), after.Receive()), S_OK);
    EXPECT_EQ(after.Text(), before.Text());
    EXPECT_EQ(dtm.Value(par::KP), gain);
    EXPECT_EQ(dtm.Value(par::Deadzone), deadzone);

    EXPECT_TRUE(dtm.Upload());
}

TEST_F(Transfer, WithoutTheLockOrTheLinkAnUploadFailsBeforeAnyTraffic) {
    Connect();
    dtm.frame->grantsLock = false;
    EXPECT_FALSE(dtm.Upload());

    dtm.frame->grantsLock = true;
    const auto events = dtm.As<IFdtEvents>();
    events->OnLockDataSet(Bstr(L"FV-101"), Bstr(L"somebody else"));
    EXPECT_FALSE(dtm.Upload());
    EXPECT_EQ(Verdict(dtm, &IFdtEvents::OnUnlockDataSet, Bstr(L"FV-101"), Bstr(L"somebody else")), kAccepted);

    dtm.channel->AbortLink();
    ASSERT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));
    EXPECT_FALSE(dtm.Upload());
    EXPECT_THAT(dtm.TakeTraffic(), Not(Contains(StartsWith("read"))));
}

TEST_F(Transfer, ARefusedUnlockIsReported) {
    Connect();
    dtm.frame->grantsUnlock = false;
    EXPECT_TRUE(dtm.Upload());
    dtm.Save();
    EXPECT_THAT(dtm.frame->ErrorMessages(), ElementsAre(L"UnlockDataSet failed. Please clean up the database!"));
}

TEST_F(Transfer, ADownloadWritesTheMembersOfItsListAndFailsWithoutAny) {
    Connect();
    EXPECT_FALSE(dtm.Download());
    EXPECT_THAT(dtm.TakeTraffic(), IsEmpty());
    EXPECT_THAT(dtm.frame->ErrorMessages(), Contains(L"Download parameters failed"));

    ListStore(dtm.As<IqvFDTParamList>()).Add(L"DownloadList", {par::KP, par::Deadzone});
    dtm.SetValue(par::KP, 5);
    dtm.SetValue(par::Deadzone, 10);
    EXPECT_FALSE(dtm.Download()) << "the device is in service";
    dtm.TakeTraffic();

    dtm.channel->device.TakeOutOfService();
    EXPECT_TRUE(dtm.Download());
    EXPECT_THAT(dtm.TakeTraffic(), UnorderedElementsAre("write 550.1=0005", "write 551.0=41200000"));
}

TEST_F(Transfer, OneTransferIsPendingAtATimeAndTheNextMayStartInsideTheReport) {
    Connect();
    dtm.frame->onCall = [&](const FrameCall& call) {
        if (call.method != "OnUploadFinished" || call.arguments[0] != L"first") return;
        EXPECT_EQ(RequestUpload(L"third"), kAccepted);
    };
    EXPECT_EQ(RequestUpload(L"first"), kAccepted);
    EXPECT_EQ(RequestUpload(L"second"), kRefused);
    ASSERT_TRUE(AwaitFinished(2));
    EXPECT_THAT(Finished(), ElementsAre(L"first=TRUE", L"third=TRUE"));
}

TEST_F(Transfer, ATransferWaitsForTheConnectionAndIsDroppedWhenCancelledMeanwhile) {
    dtm.channel->lateMs = 1500;
    dtm.channel->FailNext("initiate", BusFault::Late);
    dtm.SetCommunication();

    EXPECT_EQ(Verdict(dtm, &IDtmOnlineParameter::DownloadRequest, Bstr(L"dropped"), Bstr(L"FDT")), kAccepted);
    EXPECT_EQ(Cancel(L"DROPPED"), kAccepted);
    EXPECT_EQ(RequestUpload(L"kept"), kRefused) << "another invoke id cancels nothing";
    EXPECT_EQ(Cancel(L"dropped"), kAccepted);
    EXPECT_EQ(RequestUpload(L"kept"), kAccepted);
    EXPECT_EQ(dtm.State(), dsGOINGONLINE);

    ASSERT_TRUE(AwaitFinished(1));
    PauseWithMessagePump(300);
    EXPECT_THAT(Finished(), ElementsAre(L"kept=TRUE"));
    EXPECT_THAT(dtm.TakeTraffic(), SizeIs(2 + 90));
    EXPECT_THAT(dtm.frame->ErrorMessages(), IsEmpty());
}

TEST_F(Transfer, ARunningUploadStopsWhenCancelledAndIsNotReportedAsTheNext) {
    Connect();
    dtm.channel->faultOf = [&](const BusRequest&) {
        if (dtm.channel->log.size() != 10) return BusFault::None;
        EXPECT_EQ(Cancel(L"cancelled"), kAccepted);
        EXPECT_EQ(RequestUpload(L"next"), kAccepted);
        return BusFault::None;
    };
    EXPECT_EQ(RequestUpload(L"cancelled"), kAccepted);
    ASSERT_TRUE(AwaitFinished(1));
    EXPECT_THAT(Finished(), ElementsAre(L"next=TRUE"));
    EXPECT_THAT(dtm.TakeTraffic(), SizeIs(AllOf(Gt(90u), Le(101u))));
    EXPECT_THAT(dtm.frame->ErrorMessages(), Not(Contains(L"Upload parameters failed")));
}

// The read that fails it holds the control's upload up until the frame has asked for its own: a refusal would end the
// upload at once, and under load before the frame's request.
TEST_F(Transfer, AControlsUploadHasNoInvokeIdButCountsAndReportsItsFailure) {
    Connect();
    bool lateAnswerCame = false;
    dtm.channel->FailNext("read 550.1", BusFault::Late, [&] { lateAnswerCame = true; });
    EXPECT_EQ(dtm.As<IqvFdtDtmEvents>()->OnDtmEvent(Variant(DTMEVT_UPLOAD), Variant(L"")), S_OK);
    EXPECT_EQ(RequestUpload(L"frame"), kRefused);
    EXPECT_TRUE(Eventually([&] { return Value(dtm.frame->ErrorMessages(), Contains(L"Upload parameters failed")); }));
    EXPECT_TRUE(Eventually([&] { return lateAnswerCame; }));
    EXPECT_THAT(Finished(), IsEmpty());
}

TEST_F(Transfer, ARefreshReadsDeviceValuesAndLeavesTheDataSetAlone) {
    Connect();
    const ListStore lists(dtm.As<IqvFDTParamList>());
    lists.Create(L"Gain");
    lists.Add(L"Gain", {par::KP});
    dtm.SetValue(par::KP, 1);

    const auto events = dtm.As<IqvFdtDtmEvents>();
    events->OnDtmEvent(Variant(DTMEVT_SET_CANCEL_FLAG), Variant(true));
    EXPECT_EQ(events->OnDtmEvent(Variant(DTMEVT_REFRESH_GROUP), MakeVariantArray({L"Gain", L""})), S_OK);
    EXPECT_THAT(dtm.TakeTraffic(), ElementsAre("read 550.1"));
    EXPECT_EQ(dtm.DeviceValue(par::KP), "UI2 120");
    EXPECT_EQ(dtm.Value(par::KP), "UI2 1");
    EXPECT_EQ(events->OnDtmEvent(Variant(DTMEVT_UPLOAD_LIST), Variant(L"")), E_ABORT) << "the flag is back";
}

TEST(Observer, MayNeitherTransferNorDiagnose) {
    DtmUnderTest dtm({.userLevel = L"observer"});
    dtm.SetUpNew();
    dtm.Connect();
    dtm.TakeTraffic();

    EXPECT_EQ(Verdict(dtm, &IDtmOnlineParameter::UploadRequest, Bstr(L"1"), Bstr(L"FDT")), kRefused);
    EXPECT_EQ(Verdict(dtm, &IDtmOnlineParameter::DownloadRequest, Bstr(L"2"), Bstr(L"FDT")), kRefused);
    EXPECT_EQ(Verdict(dtm, &IDtmOnlineParameter::CancelAction, Bstr(L"1")), kRefused);
    EXPECT_EQ(Verdict(dtm, &IDtmDiagnosis::InitCompare, Bstr(L"other")), kRefused);
    Bstr document;
    EXPECT_EQ(dtm.As<IDtmOnlineDiagnosis>()->Compare(document.Receive()), S_FALSE);
    EXPECT_EQ(dtm.As<IDtmOnlineDiagnosis>()->GetDeviceStatus(document.Receive()), S_FALSE);
    PauseWithMessagePump(200);
    EXPECT_THAT(dtm.TakeTraffic(), IsEmpty());
}

}  // namespace
