#include "platform/window/PaintedControl.h"

#include "platform/Handle.h"
#include "platform/Scope.h"
#include "platform/window/Canvas.h"

void PaintedControl::CreateControlWindow(HWND parent, const RECT& place) {
    CreatePlain(parent, place, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
}

Handled PaintedControl::OnMessage(const Message& message) {
    switch (message.id) {
        case WM_ERASEBKGND: return TRUE;
        case WM_SIZE: Invalidate(); return 0;
        case WM_PAINT: {
            PAINTSTRUCT painting;
            const HDC device = BeginPaint(Hwnd(), &painting);
            const ScopeExit end([&] { EndPaint(Hwnd(), &painting); });
            PaintWindow(device);
            return 0;
        }
        case WM_PRINTCLIENT: PaintWindow(reinterpret_cast<HDC>(message.wParam)); return 0;
        default: return ActiveXControl::OnMessage(message);
    }
}

void PaintedControl::PaintWindow(HDC device) {
    const RECT area = ClientRect(Hwnd());
    const Owned<HBITMAP, DeleteObject> picture(CreateCompatibleBitmap(device, area.right, area.bottom));
    const Owned<HDC, DeleteDC> buffer(CreateCompatibleDC(device));
    SelectObject(buffer.get(), picture.get());
    Canvas(buffer.get()).Fill(area, BackgroundColor());
    Paint(buffer.get(), area);
    BitBlt(device, 0, 0, area.right, area.bottom, buffer.get(), 0, 0, SRCCOPY);
}
