#include "tests/parameters/ObservedModel.h"

using namespace testing;

namespace {

class DeviceAccess : public ObservedModel {
protected:
    void SetUp() override { dtm->state = dsONLINE; }

    size_t ListCount() {
        CFdtVariant keys;
        dtm->GetChildLists(CFdtVariant(), keys.Receive(), &ok);
        return VariantsOf(keys).size();
    }

    std::vector<ULONG> MembersOf(const VARIANT& key) {
        CFdtVariant members;
        VARIANT_BOOL found;
        dtm->GetMembers(key, members.Receive(), &found);
        std::vector<ULONG> ids;
        for (const VARIANT& member : VariantsOf(members)) ids.push_back(member.ulVal);
        return ids;
    }

    const CFdtVariant kp{par::KP};
    VARIANT_BOOL ok = VARIANT_TRUE;
};

TEST_F(DeviceAccess, OfflineNothingIsSentAndOnlyAQueuedWriteIsKept) {
    dtm->state = dsCOMMUNICATIONSET;
    EXPECT_EQ(dtm->ReadDeviceParameterSync(kp, &ok), S_OK);
    EXPECT_FALSE(ok);
    EXPECT_EQ(dtm->WriteDeviceParameterSync(kp, CFdtVariant(4), &ok), S_OK);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ValueOf(par::KP), "UI2 0");

    EXPECT_EQ(dtm->WriteDeviceParameter(kp, CFdtVariant(5), &ok), S_OK);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ValueOf(par::KP), "UI2 5");
    EXPECT_TRUE(Has(par::KP, PARAM_VALUE_PENDING));
    EXPECT_THAT(dtm->Sent(AXN_STATE_CHANGED), SizeIs(1));
    EXPECT_THAT(dtm->requests, IsEmpty());
}

TEST_F(DeviceAccess, TheClientsAnswerIsTheCallersAnswer) {
    for (const bool answer : {true, false}) {
        dtm->answer = answer;
        EXPECT_EQ(dtm->WriteDeviceParameter(kp, CFdtVariant(5), &ok), S_OK);
        EXPECT_EQ(ok != VARIANT_FALSE, answer);
        EXPECT_EQ(dtm->WriteDeviceParameterSync(kp, CFdtVariant(5), &ok), S_OK);
        EXPECT_EQ(ok != VARIANT_FALSE, answer);
        EXPECT_EQ(dtm->ReadDeviceParameter(kp, &ok), S_OK);
        EXPECT_EQ(ok != VARIANT_FALSE, answer);
    }
    dtm->answer = true;
    dtm->result = E_ABORT;
    EXPECT_EQ(dtm->WriteDeviceParameterSync(kp, CFdtVariant(5), &ok), E_ABORT);
    EXPECT_FALSE(ok);
}

// A client may say that the device refused a write by its answer, as well as by an error.
TEST_F(DeviceAccess, OnlyAWriteThatTheDeviceConfirmedIsAudited) {
    ASSERT_EQ(Arrives(par::KP, 7), S_OK);
    dtm->answer = false;
    EXPECT_EQ(dtm->WriteDeviceParameterSync(kp, CFdtVariant(5), &ok), S_OK);
    EXPECT_THAT(dtm->audit, IsEmpty());

    dtm->answer = true;
    EXPECT_EQ(dtm->WriteDeviceParameterSync(kp, CFdtVariant(6), &ok), S_OK);
    EXPECT_THAT(dtm->audit, ElementsAre(L"Parameter KP (VT_UI2): 7 -> 6"));
    EXPECT_THAT(dtm->requests, ElementsAre("write UI4 1019 = I4 5", "write UI4 1019 = I4 6"));
}

TEST_F(DeviceAccess, LocalAndReadOnlyParametersNeverReachTheBus) {
    EXPECT_EQ(dtm->ReadDeviceParameter(CFdtVariant(par::Tag), &ok), S_OK);
    EXPECT_FALSE(ok);
    EXPECT_EQ(dtm->WriteDeviceParameterSync(CFdtVariant(par::AOOutputGate), CFdtVariant(123), &ok), S_OK);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ValueOf(par::AOOutputGate), "UI1 123");
    EXPECT_EQ(dtm->WriteDeviceParameter(CFdtVariant(par::TransducerActualMode), CFdtVariant(1), &ok), S_OK);
    EXPECT_THAT(dtm->requests, IsEmpty());
}

TEST_F(DeviceAccess, AFailingHookStopsTheAccess) {
    ParInfo hooked = dtm->GetResolvedParameterInfo(par::KP);
    hooked.m_lId = 5000;
    hooked.m_pfnHooks[HOOK_BEFORE_WRITE] = [](IUnknown*, ParameterId) { return E_ACCESSDENIED; };
    dtm->AddParameter(hooked);
    EXPECT_EQ(dtm->WriteDeviceParameterSync(CFdtVariant(5000), CFdtVariant(1), &ok), E_ACCESSDENIED);
    EXPECT_EQ(dtm->ReadDeviceParameterSync(CFdtVariant(5000), &ok), S_OK);
    EXPECT_THAT(dtm->requests, ElementsAre("await I4 5000"));
}

TEST_F(DeviceAccess, OnlyARealValueBecomesTheDeviceValue) {
    dtm->ClearDeviceValues();
    dtm->notifications.clear();
    EXPECT_EQ(Arrives(par::KP, {}), S_OK);
    EXPECT_EQ(Arrives(par::KP, L"abc"), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(dtm->SetDeviceParameterResult(VARIANT_FALSE, kp, CFdtVariant(9), Bstr(L"100% \u03A9")), S_OK);
    EXPECT_TRUE(dtm->GetDeviceValue(par::KP).IsEmpty());
    EXPECT_TRUE(Has(par::KP, PARAM_DEVICE_ERROR));
    EXPECT_THAT(dtm->messages, ElementsAre(L"100% \u03A9"));
    EXPECT_EQ(dtm->traces, dtm->messages);

    EXPECT_EQ(Arrives(par::KP, 3), S_OK);
    EXPECT_FALSE(Has(par::KP, PARAM_DEVICE_ERROR));
    EXPECT_THAT(dtm->notifications, ElementsAre(Pair(AXN_DEVICE_VALUE_CHANGED, "[UI4 1019, UI2 3]")));
    EXPECT_EQ(ValueOf(par::KP), "UI2 0");
    EXPECT_THAT(dtm->events, AllOf(SizeIs(4), Each(Field(&ModelDtm::Event::id, DTMEVT_CLEAR_REQUEST_FLAG))));
}

TEST_F(DeviceAccess, AnUploadAppliesTheRelationsOnlyAtItsEnd) {
    Arrives(par::TransducerActualMode, BYTE{0x01});
    ASSERT_TRUE(Editable(par::KP));
    dtm->duringTransfer = [&](const VARIANT& key) {
        EXPECT_THAT(MembersOf(key), SizeIs(92));
        Arrives(par::TransducerActualMode, 0x10);
        Arrives(par::ModeEditTrigger, 0x10);
        EXPECT_TRUE(Editable(par::KP));
    };
    ASSERT_EQ(dtm->UploadParameters(nullptr, Bstr(L"job"), &ok), S_OK);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(Editable(par::KP));
    EXPECT_EQ(dtm->GetDataSetState(), DataSetState::AllDataLoaded);
    EXPECT_THAT(dtm->requests, ElementsAre("upload job"));
    EXPECT_THAT(dtm->Sent(AXN_CLEAR_DIRTY), ElementsAre("BOOL -1"));
    EXPECT_EQ(ListCount(), 3u);
}

TEST_F(DeviceAccess, AFailedTransferLeavesNoStateNoListAndNoOpenTransaction) {
    dtm->result = E_ABORT;
    EXPECT_EQ(dtm->UploadParameters(nullptr, nullptr, &ok), S_OK);
    EXPECT_FALSE(ok);
    EXPECT_THAT(dtm->Sent(AXN_CLEAR_DIRTY), ElementsAre("BOOL 0"));
    EXPECT_EQ(dtm->DownloadParameters(nullptr, nullptr, &ok), E_ABORT);
    dtm->result = S_OK;
    dtm->answer = false;
    EXPECT_EQ(dtm->DownloadParameters(nullptr, nullptr, &ok), E_FAIL);
    EXPECT_FALSE(ok);

    EXPECT_EQ(dtm->GetDataSetState(), DataSetState::Default);
    EXPECT_EQ(dtm->events.back().id, DTMEVT_AUDIT_TRANSACTION);
    EXPECT_EQ(Describe(dtm->events.back().data), "I2 0");
    EXPECT_EQ(ListCount(), 3u);
}

TEST_F(DeviceAccess, TransfersAreRefusedOfflineAndAfterACancel) {
    dtm->state = dsCOMMUNICATIONSET;
    EXPECT_EQ(dtm->UploadParameters(nullptr, &ok), E_FAIL);
    dtm->state = dsONLINE;
    EXPECT_EQ(Query<IqvFdtOnlineParameter>(dtm->ControllingUnknown())->CancelTransfer(Bstr(L"job"), &ok), S_OK);
    EXPECT_EQ(dtm->UploadParameters(nullptr, &ok), E_ABORT);
    EXPECT_EQ(dtm->DownloadParameters(nullptr, &ok), E_ABORT);
    EXPECT_THAT(dtm->requests, ElementsAre("cancel job"));
}

TEST_F(DeviceAccess, AMissingListIsMadeFromTheFlags) {
    dtm->DeleteList(CFdtVariant(L"DownloadList"), &ok);
    std::vector<ULONG> written;
    dtm->duringTransfer = [&](const VARIANT& key) { written = MembersOf(key); };
    ASSERT_EQ(dtm->DownloadParameters(nullptr, &ok), S_OK);
    EXPECT_THAT(written, ElementsAre(1001, 1012, 1017, 1018, 1019, 1020, 1021, 1022, 1023, 1024, 1121, 1122, 1123, 1124,
                                     1126, 1132));
    EXPECT_THAT(dtm->Sent(AXN_CLEAR_DIRTY_ONLINE), ElementsAre("BOOL -1"));
    EXPECT_EQ(dtm->GetDataSetState(), DataSetState::AllDataLoaded);
}

}  // namespace
