#pragma once

#include <algorithm>
#include <chrono>

#include "platform/Scope.h"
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

    // Opens the window at a page other than the first, and waits until the reads have ended that this sets off: each
    // of the page's update lists read through in a round that began once the page was shown (the DTM sets its lists
    // as it shows it), whatever was under way then, and whatever their answers set off in turn.
    void OpenSettled(const std::wstring& page) {
        Open(page);
        const auto shown = std::chrono::steady_clock::now();
        std::set<std::string> read;
        const ScopedValue recorded(dtm.channel->onAnswer, [&](const BusRequest& request, auto received) {
            if (received >= shown) read.insert(request.Text());
        });
        ASSERT_TRUE(Eventually([&] {
            return dtm.channel->AnswersOwed() == 0 && std::ranges::includes(read, dtm.CyclicReads());
        })) << testing::PrintToString(dtm.CyclicReads())
            << " read " << testing::PrintToString(read);
        dtm.TakeTraffic();
    }

    SimulatedPositioner& device = dtm.channel->device;
};

// Cyclic reads may fall between the requests of a command.
MATCHER_P(HasInOrder, expected, "has in this order " + testing::PrintToString(expected)) {
    auto next = expected.begin();
    for (const auto& item : arg)
        if (next != expected.end() && item == *next) ++next;
    return next == expected.end();
}
