#pragma once

#include <vector>

#include "platform/window/Dialog.h"

// The buttons of a page frame: OK, Close, Apply and Help, as far as its dialog has them.
class ButtonRow {
public:
    explicit ButtonRow(const Dialog& dialog) noexcept : m_dialog(dialog) {}

    // By the type numbers of IPPFrameStyle; null when the dialog lacks it. Throws E_INVALIDARG for another number.
    HWND OfType(long type) const;
    std::vector<HWND> All() const;

    // Shown and enabled.
    bool IsUsable(int id) const noexcept;
    // Null when none is usable.
    HWND FirstUsable() const;
    HWND LastUsable() const;

    // The one that Enter presses: the focused one, or else the one with the default look. Null when there is none.
    HWND Default() const;
    void SetDefault(HWND button) const;

private:
    std::vector<HWND> Usable() const;

    const Dialog& m_dialog;
};
