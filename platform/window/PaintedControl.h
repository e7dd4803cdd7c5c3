#pragma once

#include "platform/window/ActiveXControl.h"

// An ActiveX control that draws itself: override Paint, and call ViewChanged. In its window it is painted without
// flicker, on the container's background colour.
class PaintedControl : public ActiveXControl {
protected:
    using ActiveXControl::ActiveXControl;

    Handled OnMessage(const Message& message) override;

private:
    void CreateControlWindow(HWND parent, const RECT& place) override;
    void PaintWindow(HDC device);
};
