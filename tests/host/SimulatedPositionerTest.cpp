#include "host/SimulatedPositioner.h"

#include "tests/common/Testing.h"

namespace {

using enum SimulatedPositioner::WriteResult;

struct Positioner : testing::Test {
    Positioner() {
        device.clock = [this] { return now; };
    }

    ULONGLONG now = 1000;
    SimulatedPositioner device;
};

TEST_F(Positioner, TakesSettingsOnlyOutOfServiceAndUnlocked) {
    EXPECT_EQ(device.Write({550, 1}, "0078"), Refused);
    EXPECT_EQ(device.Write({417, 1}, "01"), Accepted);
    EXPECT_EQ(device.Read({417, 2}), "01");
    EXPECT_EQ(device.Write({550, 1}, "78"), Refused);
    EXPECT_EQ(device.Write({550, 1}, "0078"), Accepted);
    EXPECT_THAT(*device.Read({550, 0}), testing::StartsWith("0078"));
    EXPECT_EQ(device.Write({565, 0}, "01"), Accepted);
    EXPECT_EQ(device.Write({550, 1}, "0079"), Refused);

    EXPECT_EQ(device.Write({529, 0}, "00FD"), AcceptedThenRestarts);
    EXPECT_EQ(device.Read({550, 1}), "0032");
}

TEST_F(Positioner, FollowsItsOutputWithALag) {
    device.Write({615, 1}, "08");
    device.Write({619, 2}, EncodeFloat(90));
    now += 1000;
    EXPECT_THAT(DecodeFloat(*device.Read({505, 2})), testing::AllOf(testing::Gt(55), testing::Lt(85)));
    now += 60000;
    EXPECT_NEAR(DecodeFloat(*device.Read({501, 2})), 90, 0.1);
}

TEST_F(Positioner, ShowsRunningProceduresAndDiscreteOutputs) {
    device.TakeOutOfService();
    device.Write({737, 2}, "01");
    device.Write({556, 1}, "09");
    device.Write({529, 0}, "000B");
    EXPECT_EQ(device.Read({557, 1}), "01");
    EXPECT_EQ(device.Read({530, 0}), "0000D000");
    now += device.calibrationMs;
    EXPECT_EQ(device.Read({557, 1}), "00");
    EXPECT_EQ(device.Read({530, 0}), "00001000");
    EXPECT_EQ(device.Read({553, 2}), "0000");
}

}  // namespace
