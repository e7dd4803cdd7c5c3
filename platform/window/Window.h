#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ComPtr.h"

struct Message {
    UINT id;
    WPARAM wParam;
    LPARAM lParam;

    // The parts of a WM_COMMAND.
    int ControlId() const noexcept { return LOWORD(wParam); }
    UINT NotifyCode() const noexcept { return HIWORD(wParam); }
    HWND Sender() const noexcept { return reinterpret_cast<HWND>(lParam); }
    bool IsClick() const noexcept { return id == WM_COMMAND && NotifyCode() == BN_CLICKED; }

    // The structure that lParam points to.
    template <class Structure>
    Structure& Data() const noexcept {
        return *reinterpret_cast<Structure*>(lParam);
    }
};

// A message's result; empty leaves the message to the system's default handling.
using Handled = std::optional<LRESULT>;

// Owns a window and receives its messages. A class that is reached along several paths derives from it virtually.
class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    // Null before the window is created and after it is destroyed, by whomever.
    HWND Hwnd() const noexcept { return m_window; }
    void Destroy() noexcept;
    void Invalidate() const noexcept;

protected:
    // An override hands what it does not handle to its base. An exception ends the handling and is dropped.
    virtual Handled OnMessage(const Message&) { return {}; }

    // A COM object answers a reference to itself, so that a handler which pumps messages cannot lose its object.
    virtual ComPtr<IUnknown> HoldWhileHandling() const noexcept { return nullptr; }

    // A window of this module's plain class, with the button-face background.
    void CreatePlain(HWND parent, const RECT& place, DWORD style, DWORD extendedStyle = 0, int id = 0);
    // Takes over a window whose procedure calls Dispatch.
    void Adopt(HWND window) noexcept;

    // Registers the class on first use.
    static const wchar_t* PlainClass();
    // Hands a message to the window's owner, if it has one.
    static Handled Dispatch(HWND window, const Message& message) noexcept;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam) noexcept;

    HWND m_window = nullptr;
};

// Offers the MSG in lParam to a hosted control before dialog handling; the answer 1 means consumed.
inline constexpr UINT WM_FORWARDMSG = 0x037F;

inline bool IsTakenByHostedControl(HWND window, MSG& message) noexcept {
    return window && SendMessageW(window, WM_FORWARDMSG, 0, reinterpret_cast<LPARAM>(&message)) == 1;
}

// For any window.

// A child of one of the system's classes, without a size yet. Its parent owns it.
HWND CreateSystemChild(const wchar_t* className, HWND parent, DWORD style, DWORD extendedStyle = 0, int id = 0);

std::wstring WindowText(HWND window);
std::wstring WindowClassName(HWND window);
// In window order, which is the tab order.
std::vector<HWND> ChildrenOf(HWND parent);
DWORD WindowStyle(HWND window) noexcept;
// Whether that changed anything. The index is GWL_STYLE or GWL_EXSTYLE.
bool ModifyStyle(HWND window, DWORD remove, DWORD add, int index = GWL_STYLE) noexcept;
RECT ClientRect(HWND window) noexcept;
// The outer rectangle, in the client coordinates of the parent.
RECT PlaceOf(HWND window) noexcept;
void Place(HWND window, const RECT& place) noexcept;
void PlaceOrHide(HWND window, const RECT& place, bool shown) noexcept;
bool IsSelfOrInside(HWND outer, HWND window) noexcept;
// The direct child of the parent that is or contains the window; null when the window lies elsewhere.
HWND ChildContaining(HWND parent, HWND window) noexcept;

bool IsKeyDown(int virtualKey) noexcept;
bool IsKeyboardOrMouseMessage(UINT id) noexcept;

constexpr RECT RectAt(LONG x, LONG y, LONG width, LONG height) noexcept {
    return {x, y, x + width, y + height};
}
constexpr LONG Width(const RECT& rect) noexcept {
    return rect.right - rect.left;
}
constexpr LONG Height(const RECT& rect) noexcept {
    return rect.bottom - rect.top;
}

// Shows the hourglass for the length of a scope.
class [[nodiscard]] WaitCursor {
public:
    WaitCursor() noexcept : m_previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { SetCursor(m_previous); }

private:
    HCURSOR m_previous;
};
