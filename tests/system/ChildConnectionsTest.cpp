#include "interfaces/DtmEvents.h"
#include "parameters/ParameterIds.h"
#include "tests/common/DtmUnderTest.h"
#include "tests/system/StandIns.h"

namespace {

TEST(ChildConnections, EndOnlyWhenTheUserAgrees) {
    const auto channel = Create<BusyChannel>();
    const StandInClass channelClass = StandInChannelClass(channel->ControllingUnknown());
    DtmUnderTest dtm;
    dtm.SetUpNew();
    VARIANT_BOOL ok = VARIANT_FALSE;
    dtm.As<IqvFdtChannelManagement>()->AddChannelByName(Bstr(L"Child"), Bstr(GuidToBSTR(CLSID_ChannelCollection)), &ok);
    ASSERT_TRUE(ok);
    dtm.Connect();

    dtm.frame->answerUser = [](const UserMessage&) { return L"buttonNo"; };
    EXPECT_EQ(dtm.As<IDtm>()->PrepareToReleaseCommunication(&ok), S_FALSE);
    EXPECT_TRUE(channel->connected);
    ASSERT_EQ(dtm.frame->userMessages.size(), 1u);
    EXPECT_EQ(dtm.frame->userMessages[0].text,
              L"There are active connections to the DTM.\nShall they be terminated now?");

    dtm.frame->answerUser = [](const UserMessage&) { return L"buttonYes"; };
    dtm.Disconnect();
    EXPECT_FALSE(channel->connected);
}

TEST(Subscriptions, AreRefusedForLocalParametersAndByTheBusProtocol) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    const auto subscribe = [&](ParameterId id) {
        return dtm.As<IqvFdtDtmEvents>()->OnDtmEvent(CFdtVariant(DTMEVT_SUBSCRIBE), CFdtVariant(id));
    };
    EXPECT_EQ(subscribe(par::Tag), E_FAIL);
    EXPECT_EQ(subscribe(par::KP), E_FAIL);
    EXPECT_EQ(subscribe(4711), E_INVALIDARG);
}

}  // namespace
