#include "pages/common/DeviceCommand.h"

#include "tests/common/DtmUnderTest.h"

namespace {

// The pages' own limits are far too long to sit out.
TEST(DeviceCommand, AWaitThatRunsOutEndsTheProcedureWithAnError) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    dtm.Connect();

    DeviceCommand::Run(DtmAccess(dtm.As<IUnknown>().Get()), [](DeviceCommand& device) {
        device.SetFailureOutcome(L"It was given up.");
        device.WaitWhile(
            par::CalibrationStatus, [](BYTE) { return true; }, std::chrono::seconds(1));
        device.Inform(L"Done");
    });

    ASSERT_EQ(dtm.frame->userMessages.size(), 1u);
    EXPECT_EQ(dtm.frame->userMessages[0].text, L"The device did not finish in time. It was given up.");
    EXPECT_LE(dtm.channel->Traffic("read 557.1").size(), 6u);
}

}  // namespace
