#pragma once

#include "platform/window/Splitter.h"

// The page side of a tree frame: the pages' parent window, and the scroll bars that a large page needs. Its upper pane
// takes the whole height, so its bar is never seen.
class CPageFrameHorSplitter : public Splitter {
public:
    CPageFrameHorSplitter() noexcept;

    HWND PageContainer() const noexcept { return Hwnd() ? m_container : nullptr; }
    void SetPageSize(SIZE size);

private:
    // One direction of scrolling, in pixels.
    struct Axis {
        HWND bar = nullptr;
        int page = 0;
        int view = 0;
        int position = 0;

        void Fit(int newView) noexcept;
        void Scroll(WPARAM request) noexcept;
    };

    Handled OnMessage(const Message& message) override;
    void Layout() override;

    void CreateChildren();
    void MovePages() const;

    HWND m_container = nullptr;
    Axis m_across;
    Axis m_down;
};
