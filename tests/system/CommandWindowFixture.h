#pragma once

#include "tests/common/DeviceWindowUnderTest.h"

// The "Device" window, for tests of what its buttons send and say.
class CommandWindowFixture : public testing::Test, protected DeviceWindowUnderTest {
protected:
    using Texts = std::vector<std::string>;

    static constexpr int kApply = 103;

    // Opens the page, and lets the reads end that this sets off.
    void OpenSettled(const std::wstring& page) {
        Open(page);
        PauseWithMessagePump(1500);
        dtm.TakeTraffic();
    }

    Texts TakeWrites() const {
        Texts traffic = dtm.TakeTraffic();
        std::erase_if(traffic, [](const std::string& request) { return !request.starts_with("write"); });
        return traffic;
    }

    // Without the notice of a lost link, which is the connection's and not the command's.
    std::vector<std::wstring> TakeMessages() const {
        std::vector<std::wstring> texts;
        for (const UserMessage& message : std::exchange(dtm.frame->userMessages, {})) texts.push_back(message.text);
        std::erase(texts, L"Failed to connect to Device. Please Disconnect from Device");
        return texts;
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
