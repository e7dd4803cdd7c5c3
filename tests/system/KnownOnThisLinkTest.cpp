// What a link knows is what it has read: nothing that an earlier link read, and nothing that a read left unanswered
// would have brought, passes for the device's, in the flags that a frame reads, in its writes, or on the pages.

#include "host/PositionerObjects.h"
#include "parameters/ParameterIds.h"
#include "support/xml/XmlQuery.h"
#include "tests/system/PageFixture.h"

namespace {

using testing::Contains;
using testing::IsEmpty;

// On Control Parameters, and on Position Control.
constexpr int kActualMode = 3012, kKP = 3040;
constexpr int kBlockActualMode = 3049, kPositionOutput = 3054, kOpenOutputControl = 3003;
const BusData kAuto = "10", kManual = "08", kLocked = "01", kDiscreteControl = "01";

class KnownOnThisLink : public PageFixture {
protected:
    bool Editable(ParameterId id) const {
        const std::vector<Held> held = HeldBy(dtm);
        return (std::ranges::find(held, id, &Held::id)->flags & PARAM_OFFLINE_WRITE) != 0;
    }

    // The frame writes KP to the device, and hears whether that was done.
    std::wstring FrameWritesKP() const {
        const std::wstring item = FormatBSTR(
            LR"(<FDT xmlns="x-schema:DTMItemListSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><List>)"
            LR"(<DtmItem fdt:id="%u"><fdt:Variant dataType="int"><fdt:NumberData number="120"/></fdt:Variant>)"
            LR"(</DtmItem></List></FDT>)",
            par::KP);
        const std::wstring id = CreateGuidBSTR();
        EXPECT_EQ(dtm.As<IDtmSingleDeviceDataAccess>()->WriteRequest(Bstr(id), Bstr(item)), S_OK);
        const XmlDocument answer = LoadXmlString(dtm.AwaitResponse("OnWriteResponse", id));
        const XmlNode written = RequireNode(answer, L"FDT/DtmItemList/DtmItem");
        return GetXmlValueBSTR(written, L"Quality/@qualityBits") + L" " +
               GetXmlValueBSTR(written, XmlNodeExists(written, L"ItemError") ? L"ItemError/*/@*" : L"fdt:Variant/*/@*");
    }

    // Control Parameters' actual mode, whether KP may be edited, and whether the frame offers Apply.
    std::wstring ControlParameters() const {
        return Text(kActualMode) + L"|" + (IsEnabled(kKP) ? L"KP editable" : L"KP locked") + L"|" +
               (IsEnabled(kApply) ? L"Apply" : L"no Apply");
    }
};

// Out of service, unlocked, in position control; the link is lost, and meanwhile the device is locked, put in Auto and
// switched to discrete control. The frame's call brings the DTM online again, and the new link cannot read the mode,
// the lock or the control mode: what the last link read of them decides nothing, and the technician's edit waits.
TEST_F(KnownOnThisLink, OnlineAgainAfterALostLinkNothingThatTheLastLinkReadDecides) {
    device.TakeOutOfService();
    OpenSettled(L"Control Parameters");
    ASSERT_TRUE(dtm.ReadFromDevice(par::ControlMode));
    ASSERT_TRUE(Eventually([&] { return ControlParameters() == L"OOS|KP editable|no Apply"; }));
    ASSERT_TRUE(Editable(par::KP) && Editable(par::AOTargetMode));
    Type(kKP, L"150");
    dtm.TakeWrites();

    dtm.channel->AbortLink();
    ASSERT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));
    ASSERT_TRUE(Eventually([&] { return !dtm.frame->userMessages.empty(); }));
    dtm.TakeMessages();
    device.Set({od::WriteLock}, kLocked);
    for (const unsigned mode : {od::TransducerMode, od::SecondTransducerMode}) device.Set({mode, od::kTarget}, kAuto);
    device.Set({od::ControlMode, 1}, kDiscreteControl);
    dtm.channel->faultOf = [](const BusRequest& request) {
        for (const char* deciding : {"read 417.2", "read 565", "read 555.1"})
            if (request.Text().starts_with(deciding)) return BusFault::ServiceError;
        return BusFault::None;
    };

    const DtmUnderTest::ReadWatch reads(dtm);
    Bstr status;
    ASSERT_EQ(dtm.As<IDtmOnlineDiagnosis>()->GetDeviceStatus(status.Receive()), S_OK);
    ASSERT_EQ(dtm.State(), dsONLINE);
    ASSERT_TRUE(reads.Settle());
    dtm.TakeTraffic();

    for (const ParameterId id : {par::KP, par::AOTargetMode, par::OpenTargetMode}) EXPECT_FALSE(Editable(id)) << id;
    EXPECT_EQ(FrameWritesKP(), L"bad invalidValue");
    EXPECT_THAT(dtm.channel->Traffic("write"), IsEmpty());
    EXPECT_EQ(ControlParameters(), L"|KP locked|no Apply");
    EXPECT_EQ(Text(kKP) + Marker(kKP), L"150*");
    EXPECT_EQ(dtm.DeviceValue(par::TransducerActualMode), "EMPTY");
    dtm.channel->faultOf = nullptr;
}

// The upload waits for each of its reads, and the one of the actual mode goes unanswered: what it would have brought is
// not known, so nothing that out of service allowed stays open, and the technician's edit waits.
TEST_F(KnownOnThisLink, AnUploadWhoseReadOfTheModeGoesUnansweredLeavesTheModeNotKnown) {
    device.TakeOutOfService();
    OpenSettled(L"Control Parameters");
    ASSERT_TRUE(Eventually([&] { return ControlParameters() == L"OOS|KP editable|no Apply"; }));
    Type(kKP, L"120");
    ASSERT_EQ(ControlParameters(), L"OOS|KP editable|Apply");
    dtm.TakeWrites();

    // The page reads the mode by itself, and an answer to such a read that came after the upload's would bring it
    // again.
    BusFault fault = BusFault::ServiceError;
    dtm.channel->faultOf = [&](const BusRequest& request) {
        return request.Text().starts_with("read 417.2") ? fault : BusFault::None;
    };
    ASSERT_TRUE(dtm.AwaitOwedAnswers());
    fault = BusFault::Silence;
    EXPECT_FALSE(dtm.Upload());
    EXPECT_THAT(dtm.frame->ErrorMessages(), Contains(L"Upload parameters failed"));

    EXPECT_EQ(dtm.DeviceValue(par::TransducerActualMode), "EMPTY");
    EXPECT_FALSE(Editable(par::KP));
    EXPECT_EQ(ControlParameters(), L"|KP locked|no Apply");
    EXPECT_EQ(Text(kKP) + Marker(kKP), L"120*");
    EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
    dtm.channel->faultOf = nullptr;
}

// The position output, opened by its gate in Man; then every read of the analog block's record that the page makes by
// itself goes unanswered. Once the first of them has waited out its time, the mode is not known and the output locks.
TEST_F(KnownOnThisLink, APageWhoseReadsOfItsBlocksModeGoUnansweredLocksItsOutput) {
    device.Set({od::AnalogMode, od::kTarget}, kManual);
    OpenSettled(L"Position Control");
    Click(kOpenOutputControl);
    ASSERT_TRUE(Eventually([&] { return IsEnabled(kPositionOutput) && Text(kBlockActualMode) == L"Man"; }));

    std::optional<ULONGLONG> asked;
    dtm.channel->faultOf = [&](const BusRequest& request) {
        if (!request.Text().starts_with("read 615.2")) return BusFault::None;
        asked = asked.value_or(GetTickCount64());
        return BusFault::Silence;
    };
    const auto locked = [&] { return Text(kBlockActualMode).empty() && !IsEnabled(kPositionOutput); };
    ASSERT_TRUE(Eventually(locked, kBlockModeReadMs + kAnswerTimeOutMs + kEventuallyMs));
    ASSERT_TRUE(asked);
    EXPECT_GE(GetTickCount64() - *asked, kAnswerTimeOutMs - 100);
    EXPECT_EQ(dtm.DeviceValue(par::AOActualMode), "EMPTY");
    EXPECT_FALSE(Editable(par::AOOutValue));
    EXPECT_THAT(dtm.channel->Traffic("write 619"), IsEmpty());
    dtm.channel->faultOf = nullptr;
}

}  // namespace
