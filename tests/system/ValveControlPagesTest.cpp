#include <map>
#include <tuple>

#include "parameters/ParameterIds.h"
#include "platform/Scope.h"
#include "tests/system/PageFixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

namespace mode {
constexpr int kActual = 3037, kToggle = 3021, kControl = 3017, kToggleControl = 3053;
}
namespace position {
constexpr int kTarget = 3036, kActual = 3049, kSetpoint = 3041, kReadback = 3055, kOutput = 3054, kQuality = 3042,
              kOpenControl = 3003;
}
namespace discrete {
constexpr int kTarget = 3011, kActual = 3012, kWrite = 3003, kOpenControl = 3004, kRefresh = 3008;
constexpr int kOpen = 3002, kClose = 3006, kStop = 3057, kStopQuality = 3043;
}  // namespace discrete

const BusData kOutOfService = "01", kManual = "08", kAuto = "10";
const BusData kPositionControl = "00", kDiscreteControl = "01";

class ValveControlPages : public PageFixture {
protected:
    struct Refusal {
        BusData control, transducer, block;
        const wchar_t* reason;
    };

    // The output must be open to begin with: a refusal locks it again.
    void ExpectRefusals(unsigned blockMode, int button, int output, std::initializer_list<Refusal> refusals) {
        for (const auto& [control, transducer, block, reason] : refusals) {
            device.Set({od::ControlMode, 1}, control);
            device.Set({od::TransducerMode, od::kTarget}, transducer);
            device.Set({blockMode, od::kTarget}, block);
            Click(button);
            EXPECT_THAT(dtm.TakeMessages(), ElementsAre(reason));
            EXPECT_FALSE(IsEnabled(output)) << ToAnsi(reason);
        }
        EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
    }
};

TEST_F(ValveControlPages, TheControlModeIsOfferedOnlyOutOfServiceAndTogglesBothWays) {
    device.Set({od::kOpen.mode, od::kTarget}, kManual);
    OpenSettled(L"Control Mode");
    EXPECT_EQ(Text(mode::kControl), L"Position");
    EXPECT_FALSE(IsShown(mode::kToggleControl));

    const std::string actualMode = dtm.Value(par::TransducerActualMode);
    Click(mode::kToggle);
    EXPECT_THAT(dtm.TakeTraffic(), HasInOrder(Texts{"read 417.1", "read 555.1", "write 417.1=01", "write 492.1=01",
                                                    "read 417.2", "read 733.0", "read 733.1", "read 615.2"}));
    EXPECT_EQ(Text(mode::kActual), L"OOS");
    for (const ParameterId stored : {par::OpenActualMode, par::OpenTargetMode, par::AOActualMode})
        EXPECT_EQ(dtm.Value(stored), dtm.DeviceValue(stored)) << stored;
    // The actual mode is the device's alone.
    EXPECT_EQ(dtm.Value(par::TransducerActualMode), actualMode);
    EXPECT_NE(dtm.DeviceValue(par::TransducerActualMode), actualMode);
    ASSERT_TRUE(Eventually([&] { return IsShown(mode::kToggleControl); }));
    EXPECT_EQ(Text(mode::kToggleControl), L"Toggle Control mode");

    // The data set follows the device, as the page does.
    for (const auto& [written, shown, held] :
         {std::tuple{"write 555.1=01", L"Discrete", "UI1 1"}, std::tuple{"write 555.1=00", L"Position", "UI1 0"}}) {
        Click(mode::kToggleControl);
        EXPECT_THAT(dtm.TakeWrites(), ElementsAre(written));
        EXPECT_EQ(Text(mode::kControl), shown);
        EXPECT_EQ(dtm.Value(par::ControlMode), held);
        for (const ParameterId stored : {par::ControlMode, par::OpenTargetMode, par::AOActualMode})
            EXPECT_EQ(dtm.Value(stored), dtm.DeviceValue(stored)) << written << ", " << stored;
    }
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
    EXPECT_FALSE(IsEnabled(kApply));
}

TEST_F(ValveControlPages, NoToggleGoesByAStaleMode) {
    device.TakeOutOfService();
    OpenSettled(L"Control Mode");
    ASSERT_TRUE(dtm.ReadFromDevice(par::TransducerTargetMode));

    for (const auto& [button, read] : {std::pair{mode::kToggle, "read 417.1"}, {mode::kToggleControl, "read 555.1"}}) {
        dtm.channel->FailNext(read, BusFault::ServiceError);
        Click(button);
        EXPECT_THAT(dtm.TakeWrites(), IsEmpty()) << read;
        EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"could not be read"))) << read;
    }
}

TEST_F(ValveControlPages, TheValveIsMovedByHandOnceTheAnalogBlockIsInMan) {
    device.Set({od::AnalogOutput, 1}, "00");
    OpenSettled(L"Position Control");
    EXPECT_FALSE(IsEnabled(position::kOutput));

    Choose(position::kTarget, L"Man");
    Click(kApply);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 615.1=08"));
    EXPECT_TRUE(Eventually([&] { return Text(position::kActual) == L"Man"; }));
    EXPECT_FALSE(IsEnabled(position::kOutput));

    Click(position::kOpenControl);
    Type(position::kOutput, L"42.5");
    Choose(position::kQuality, L"Good");
    // The block's mode is read every two seconds, which must not take the output away again.
    ASSERT_TRUE(dtm.AwaitAnswerTo("read 615.2"));
    Click(kApply);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 619.2=422A0000", "write 619.1=80"));
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
    EXPECT_TRUE(Eventually([&] { return Text(position::kReadback) == L"42.5"; }, 40'000));
    EXPECT_FALSE(IsEnabled(position::kSetpoint));

    ExpectRefusals(od::AnalogMode, position::kOpenControl, position::kOutput,
                   {{kDiscreteControl, kAuto, kManual, L"Access denied. Device is in Discrete Control Mode"},
                    {kDiscreteControl, kOutOfService, kAuto, L"Access denied. Device is in Discrete Control Mode"},
                    {kPositionControl, kOutOfService, kAuto, L"Access denied. Device is not in Auto Mode"},
                    {kPositionControl, kAuto, kAuto, L"Access denied. AO Control is not in Man Mode"}});
}

// A new data set holds 0 for the target mode, which is no mode at all.
TEST_F(ValveControlPages, TheDevicesModeIsNotMarkedInvalidForTheDataSetsSake) {
    dtm.Connect();
    const PageUnderTest page(dtm, CLSID_On_PosControl);

    ASSERT_TRUE(Eventually([&] { return page.Text(position::kActual) == L"Auto"; }));
    EXPECT_EQ(page.Text(position::kTarget), L"Auto");
    EXPECT_EQ(page.Marker(position::kTarget), L"");
}

TEST_F(ValveControlPages, AnOutputOpensOnlyOnFreshModesAndAgainAfterItsBlockHasLeftMan) {
    device.Set({od::AnalogMode, od::kTarget}, kManual);
    OpenSettled(L"Position Control");
    ASSERT_TRUE(dtm.ReadFromDevice(par::TransducerTargetMode));

    dtm.channel->FailNext("read 417.1", BusFault::ServiceError);
    Click(position::kOpenControl);
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"could not be read")));
    EXPECT_FALSE(IsEnabled(position::kOutput));

    Click(position::kOpenControl);
    EXPECT_TRUE(IsEnabled(position::kOutput));
    device.Set({od::AnalogMode, od::kTarget}, kAuto);
    EXPECT_TRUE(Eventually([&] { return !IsEnabled(position::kOutput); }));

    device.Set({od::AnalogMode, od::kTarget}, kManual);
    Click(position::kOpenControl);
    EXPECT_TRUE(IsEnabled(position::kOutput));
}

// A new mode of the analog block has its output read again. An earlier read's value must not pass for the answer that
// never came, and the answer that comes too late finds nothing waiting for it.
TEST_F(ValveControlPages, AnOutputWhoseReadGoesUnansweredShowsThatItHasNoDeviceValue) {
    OpenSettled(L"Position Control");
    ASSERT_THAT(dtm.DeviceValue(par::AOOutValue), StartsWith("R4 "));
    EXPECT_THAT(Text(position::kOutput), Not(IsEmpty()));
    EXPECT_EQ(Marker(position::kOutput) + Marker(position::kQuality), L"");

    std::optional<ULONGLONG> asked;
    int answered = 0;
    const ScopedValue late(dtm.channel->faultOf, [&](const BusRequest& request) {
        if (!request.Text().starts_with("read 619.")) return BusFault::None;
        asked = asked.value_or(GetTickCount64());
        return BusFault::Late;
    });
    const ScopedValue counted(dtm.channel->onAnswered,
                              [&](const BusRequest& request) { answered += request.Text().starts_with("read 619."); });
    device.Set({od::AnalogMode, od::kTarget}, kManual);

    // The block's mode is read by itself, and the output's read that its new mode sets off is given up in time.
    const auto marked = [&] { return Marker(position::kOutput) + Marker(position::kQuality) == L"??"; };
    ASSERT_TRUE(Eventually(marked, kBlockModeReadMs + kAnswerTimeOutMs + kEventuallyMs));
    ASSERT_TRUE(asked);
    EXPECT_GE(GetTickCount64() - *asked, kAnswerTimeOutMs - 100);
    EXPECT_EQ(dtm.DeviceValue(par::AOOutValue), "EMPTY");

    ASSERT_TRUE(Eventually([&] { return answered == 2; }));
    EXPECT_TRUE(marked());
    EXPECT_EQ(dtm.DeviceValue(par::AOOutValue), "EMPTY");
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
}

TEST_F(ValveControlPages, ADiscreteModeReachesAllThreeBlocksAndOpensTheirOutputs) {
    device.Set({od::ControlMode, 1}, kDiscreteControl);
    OpenSettled(L"Discrete Control");

    Choose(discrete::kTarget, L"Man");
    Click(kApply);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 733.1=08"));

    const ParameterId readBack[] = {par::CloseActualMode, par::StopActualMode};
    std::map<ParameterId, std::string> stored;
    for (const ParameterId id : readBack) stored[id] = dtm.Value(id);
    const ULONGLONG start = GetTickCount64();
    Click(discrete::kWrite);
    EXPECT_GE(GetTickCount64() - start, 3950u);
    EXPECT_THAT(dtm.TakeTraffic(), HasInOrder(Texts{"read 733.1", "write 733.1=08", "write 763.1=08", "write 793.1=08",
                                                    "read 763.2", "read 793.2"}));
    // The blocks' actual modes are read for the pages, and stay out of the data set.
    for (const ParameterId id : readBack) {
        EXPECT_EQ(dtm.Value(id), stored[id]) << id;
        EXPECT_NE(dtm.DeviceValue(id), stored[id]) << id;
    }
    EXPECT_TRUE(Eventually([&] { return Text(discrete::kActual) == L"Man"; }));
    EXPECT_FALSE(IsEnabled(discrete::kClose));

    for (const od::DiscreteBlock& block : od::kDiscreteBlocks) device.Set({block.output, od::kValue}, "00");
    Click(discrete::kOpenControl);
    Type(discrete::kOpen, L"1");
    Type(discrete::kClose, L"2");
    Type(discrete::kStop, L"3");
    Choose(discrete::kStopQuality, L"Uncertain");
    // The block's mode is read every second, which must not take the outputs away again.
    ASSERT_TRUE(dtm.AwaitAnswerTo("read 733.0"));
    Click(kApply);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 737.2=01", "write 767.2=02", "write 797.2=03", "write 797.1=40"));
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());

    device.Set({od::kClose.output, od::kValue}, "00");
    Click(discrete::kRefresh);
    EXPECT_EQ(Text(discrete::kClose), L"0");

    ExpectRefusals(od::kOpen.mode, discrete::kOpenControl, discrete::kClose,
                   {{kDiscreteControl, kAuto, kAuto, L"Access denied. DO Control is not in Man Mode"},
                    {kDiscreteControl, kOutOfService, kAuto, L"Access denied. Device is not in Auto Mode"},
                    {kPositionControl, kAuto, kManual, L"Access denied. Device is in Continuous Control Mode"}});
    EXPECT_TRUE(Eventually([&] { return !IsShown(discrete::kWrite); }));
}

TEST_F(ValveControlPages, NoStaleModeIsCopiedToTheDiscreteBlocks) {
    device.Set({od::ControlMode, 1}, kDiscreteControl);
    OpenSettled(L"Discrete Control");

    dtm.channel->FailNext("read 733.1", BusFault::ServiceError);
    Click(discrete::kWrite);
    EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"could not be read")));

    dtm.channel->FailNext("write 763.1", BusFault::ServiceError);
    Click(discrete::kWrite);
    EXPECT_THAT(dtm.channel->Traffic("write"), ElementsAre("write 733.1=10", "write 763.1=10"));
    EXPECT_THAT(dtm.TakeTraffic(), HasInOrder(Texts{"write 763.1=10", "read 763.2", "read 793.2"}));
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"different modes")));
}

}  // namespace
