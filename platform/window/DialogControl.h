#pragma once

#include "platform/window/ActiveXControl.h"
#include "platform/window/Dialog.h"

// An ActiveX control whose window is a child dialog. Its natural extent is the template's size.
class DialogControl : public ActiveXControl, public virtual Dialog {
protected:
    DialogControl(REFCLSID classId, int dialogId);

    bool PreTranslate(MSG& message) override { return ProcessDialogMessage(message); }

private:
    void CreateControlWindow(HWND parent, const RECT& place) override;
    void Paint(HDC device, const RECT& bounds) override;

    const int m_dialogId;
};
