#include "platform/window/DialogControl.h"

#include "platform/window/Canvas.h"

DialogControl::DialogControl(REFCLSID classId, int dialogId)
    : ActiveXControl(classId, DialogTemplateSize(dialogId).value_or(SIZE{})), m_dialogId(dialogId) {}

void DialogControl::CreateControlWindow(HWND parent, const RECT&) {
    CreateFromTemplate(parent, m_dialogId);
    ModifyStyle(Hwnd(), 0, WS_EX_CONTROLPARENT, GWL_EXSTYLE);
}

// The dialog's own windows show the content; without them there is only the background.
void DialogControl::Paint(HDC device, const RECT& bounds) {
    const Canvas canvas(device);
    canvas.Fill(bounds, BackgroundColor());
    if (!Hwnd()) return;
    OffsetViewportOrgEx(device, bounds.left, bounds.top, nullptr);
    IntersectClipRect(device, 0, 0, Width(bounds), Height(bounds));
    SendMessageW(Hwnd(), WM_PRINT, reinterpret_cast<WPARAM>(device), PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
}
