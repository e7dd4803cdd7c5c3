#pragma once

#include <array>

#include "platform/window/Splitter.h"

// The splitter between the tree and the page, with a column of dots on its bar to show that it can be dragged.
class CDottedVertSplitter : public Splitter {
public:
    CDottedVertSplitter() noexcept : Splitter({.bar = Vertical, .barWidth = 5, .position = 190}) {}

private:
    Handled OnMessage(const Message& message) override;
    void Layout() override;

    std::array<HWND, 5> m_dots{};
};
