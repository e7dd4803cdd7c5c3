#pragma once

#include "tests/common/PageUnderTest.h"

// A configured DTM whose pages are opened one by one.
class PageFixture : public testing::Test {
protected:
    using Texts = std::vector<std::string>;

    PageFixture() { dtm.SetUpNew(); }

    void ConnectOutOfService() {
        dtm.channel->device.TakeOutOfService();
        dtm.Connect();
    }

    Texts TakeWrites() const {
        Texts writes = dtm.channel->Traffic("write");
        dtm.channel->log.clear();
        return writes;
    }

    std::vector<std::wstring> TakeMessages() const {
        std::vector<std::wstring> texts;
        for (const UserMessage& message : std::exchange(dtm.frame->userMessages, {})) texts.push_back(message.text);
        return texts;
    }

    DtmUnderTest dtm;
};
