#pragma once

#include <optional>

#include "platform/window/Window.h"

// A modeless child dialog from a template of this module. The template's ActiveX controls (see HostingIds.h) exist
// by the time WM_INITDIALOG arrives. OnMessage answers as a window procedure does, for every message.
class Dialog : public virtual Window {
public:
    // Null when there is no such item.
    virtual HWND Item(int id) const noexcept;

    // The ActiveX control in an item; null when there is none, or when it lacks the interface.
    template <class Interface>
    ComPtr<Interface> HostedControl(int id) const noexcept {
        return Query<Interface>(HostedIn(Item(id)));
    }

    // Offers a keyboard or mouse message to the hosted control with the focus, then to the system's dialog handling.
    bool ProcessDialogMessage(MSG& message) const noexcept;

protected:
    // Throws, and leaves no window, when the template or one of its ActiveX controls cannot be created.
    void CreateFromTemplate(HWND parent, int dialogId);

private:
    struct Creation;

    static INT_PTR CALLBACK Procedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam) noexcept;
    static ComPtr<IUnknown> HostedIn(HWND item) noexcept;
};

// The size in pixels that a dialog template of this module gets; empty when there is no such template.
std::optional<SIZE> DialogTemplateSize(int dialogId);
