#include "parameters/ParameterIds.h"
#include "support/xml/XmlQuery.h"
#include "tests/common/DtmUnderTest.h"

namespace {

class OnlineDiagnosis : public testing::Test {
protected:
    void SetUp() override {
        dtm.SetUpNew();
        dtm.Connect();
    }

    std::wstring Status() const {
        Bstr document;
        EXPECT_EQ(dtm.As<IDtmOnlineDiagnosis>()->GetDeviceStatus(document.Receive()), S_OK);
        return GetXmlValueBSTR(LoadXmlString(document.Text()), L"FDT/DtmDeviceStatus/@fdt:statusFlag");
    }

    std::wstring Comparison() const {
        Bstr text;
        EXPECT_EQ(dtm.As<IDtmOnlineDiagnosis>()->Compare(text.Receive()), S_OK);
        const XmlDocument document = LoadXmlString(text.Text());
        if (const auto flag = GetXmlValueBSTROpt(document, L"FDT/CompareResult/@statusFlag")) return *flag;
        return GetXmlValueBSTR(document, L"FDT/fdt:CommunicationError/@communicationError");
    }

    DtmUnderTest dtm;
};

TEST_F(OnlineDiagnosis, TheStatusIsOkUntilOneIndexFails) {
    EXPECT_EQ(Status(), L"ok");
    dtm.channel->FailNext("read 551.0", BusFault::ServiceError);
    EXPECT_EQ(Status(), L"error");
    EXPECT_EQ(dtm.TakeTraffic().back(), "read 551.0");
}

TEST_F(OnlineDiagnosis, TheCompareFindsOneChangedValue) {
    dtm.channel->device.clock = [now = GetTickCount64()] { return now; };
    EXPECT_EQ(Comparison(), L"notEqual");
    ASSERT_TRUE(dtm.Upload());
    // Stored and compared, but no members of the upload list.
    for (const ParameterId id : {par::Heartbeat, par::TestText, par::CloseTargetMode, par::StopTargetMode,
                                 par::ModeValidityTrigger, par::OpenModeTrigger, par::DeviceReset}) {
        Variant value;
        ASSERT_EQ(dtm.As<IqvFdtDirectParameterAccess>()->ReadParameterDirect(Variant(id), value.Receive()), S_OK);
        dtm.SetValue(id, value);
    }
    EXPECT_EQ(Comparison(), L"equal");

    dtm.channel->FailNext("read 551.0", BusFault::ServiceError);
    EXPECT_EQ(Comparison(), L"dtmSpecific");

    const std::string uploaded = dtm.Value(par::KP);
    dtm.channel->device.Set({550, 1}, "01F3");
    EXPECT_EQ(Comparison(), L"notEqual");
    EXPECT_EQ(dtm.Value(par::KP), uploaded);
}

TEST_F(OnlineDiagnosis, AnOfflineDtmConnectsFirstAndGivesUpAtOnceWhenItCannot) {
    dtm.channel->AbortLink();
    ASSERT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));
    dtm.channel->faultOf = [](const BusRequest&) { return BusFault::CommunicationError; };
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(Status(), L"error");
    EXPECT_EQ(Comparison(), L"dtmSpecific");
    EXPECT_LT(GetTickCount64() - start, 20000u) << "there is no verification to wait for";

    dtm.channel->faultOf = nullptr;
    EXPECT_EQ(Status(), L"ok");
    EXPECT_EQ(dtm.State(), dsONLINE);
}

}  // namespace
