#pragma once

#include "tests/common/DeviceWindowUnderTest.h"
#include "tests/common/PageUnderTest.h"

// A configured DTM, whose pages a test opens one by one as a PageUnderTest, or all together in the "Device" window.
class PageFixture : public testing::Test, protected DeviceWindowUnderTest {
protected:
    using Texts = std::vector<std::string>;

    static constexpr int kApply = 103;

    PageFixture() { dtm.SetUpNew(); }

    void ConnectOutOfService() {
        device.TakeOutOfService();
        dtm.Connect();
    }

    // Opens the window at the page, and lets the reads end that this sets off.
    void OpenSettled(const std::wstring& page) {
        const DtmUnderTest::ReadWatch reads(dtm);
        Open(page);
        ASSERT_TRUE(reads.Settle());
        dtm.TakeTraffic();
    }

    SimulatedPositioner& device = dtm.channel->device;
};

// For a test that a refusal and a silence of the device must both pass: the two faults, and their parts of its name.
inline const auto kRefusedOrUnanswered = testing::Values(BusFault::ServiceError, BusFault::Silence);
inline std::string RefusedOrUnanswered(const testing::TestParamInfo<BusFault>& test) {
    return test.param == BusFault::Silence ? "Unanswered" : "Refused";
}

// Cyclic reads may fall between the requests of a command.
MATCHER_P(HasInOrder, expected, "has in this order " + testing::PrintToString(expected)) {
    auto next = expected.begin();
    for (const auto& item : arg)
        if (next != expected.end() && item == *next) ++next;
    return next == expected.end();
}
