#include "platform/window/Window.h"

#include "platform/Module.h"
#include "platform/window/HostingIds.h"

namespace {

// A class that a DLL has registered outlives the DLL unless it is taken back.
class RegisteredClass {
public:
    RegisteredClass(const wchar_t* name, WNDPROC procedure) : m_name(name) {
        const WNDCLASSW description{.style = CS_DBLCLKS,
                                    .lpfnWndProc = procedure,
                                    .hInstance = Module::Handle(),
                                    .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                    .hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                    .lpszClassName = name};
        if (!RegisterClassW(&description)) ThrowLastError();
    }
    RegisteredClass(const RegisteredClass&) = delete;
    RegisteredClass& operator=(const RegisteredClass&) = delete;
    ~RegisteredClass() { UnregisterClassW(m_name, Module::Handle()); }

    const wchar_t* Name() const noexcept { return m_name; }

private:
    const wchar_t* m_name;
};

}  // namespace

Window::~Window() {
    if (!m_window) return;
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);  // the derived class is gone and can handle nothing
    DestroyWindow(m_window);
}

void Window::Destroy() noexcept {
    if (m_window) DestroyWindow(m_window);
}

void Window::Invalidate() const noexcept {
    if (m_window) InvalidateRect(m_window, nullptr, TRUE);
}

const wchar_t* Window::PlainClass() {
    static const RegisteredClass plain(L"" HOSTED_CONTROL, Procedure);
    return plain.Name();
}

void Window::CreatePlain(HWND parent, const RECT& place, DWORD style, DWORD extendedStyle, int id) {
    if (!CreateWindowExW(extendedStyle, PlainClass(), L"", style, place.left, place.top, Width(place), Height(place),
                         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Module::Handle(), this))
        ThrowLastError();
}

void Window::Adopt(HWND window) noexcept {
    m_window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Handled Window::Dispatch(HWND window, const Message& message) noexcept {
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return {};
    const auto hold = self->HoldWhileHandling();
    Handled result;
    Attempt([&] { result = self->OnMessage(message); });
    if (message.id == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->m_window = nullptr;
    }
    return result;
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam) noexcept {
    const Message message{id, wParam, lParam};
    if (id == WM_NCCREATE) {
        // An item of a dialog template has no owner yet, and may carry the template's data in place of one.
        const auto& creation = message.Data<CREATESTRUCTW>();
        const bool fromTemplate = creation.lpszName && *creation.lpszName;
        if (!fromTemplate && creation.lpCreateParams) static_cast<Window*>(creation.lpCreateParams)->Adopt(window);
    }
    if (const Handled result = Dispatch(window, message)) return *result;
    return DefWindowProcW(window, id, wParam, lParam);
}

HWND CreateSystemChild(const wchar_t* className, HWND parent, DWORD style, DWORD extendedStyle, int id) {
    const HWND child = CreateWindowExW(extendedStyle, className, L"", WS_CHILD | style, 0, 0, 0, 0, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Module::Handle(), nullptr);
    if (!child) ThrowLastError();
    return child;
}

std::wstring WindowText(HWND window) {
    std::wstring text(GetWindowTextLengthW(window), L'\0');
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size()) + 1));
    return text;
}

std::wstring WindowClassName(HWND window) {
    wchar_t name[256];
    return {name, static_cast<size_t>(GetClassNameW(window, name, std::size(name)))};
}

std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

DWORD WindowStyle(HWND window) noexcept {
    return GetWindowLongW(window, GWL_STYLE);
}

bool ModifyStyle(HWND window, DWORD remove, DWORD add, int index) noexcept {
    const DWORD before = GetWindowLongW(window, index);
    const DWORD after = (before & ~remove) | add;
    if (after != before) SetWindowLongW(window, index, after);
    return after != before;
}

RECT ClientRect(HWND window) noexcept {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

RECT PlaceOf(HWND window) noexcept {
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void Place(HWND window, const RECT& place) noexcept {
    MoveWindow(window, place.left, place.top, std::max(Width(place), 0L), std::max(Height(place), 0L), TRUE);
}

void PlaceOrHide(HWND window, const RECT& place, bool shown) noexcept {
    if (shown) Place(window, place);
    ShowWindow(window, shown ? SW_SHOWNA : SW_HIDE);
}

bool IsSelfOrInside(HWND outer, HWND window) noexcept {
    return window && (window == outer || IsChild(outer, window));
}

HWND ChildContaining(HWND parent, HWND window) noexcept {
    if (!IsChild(parent, window)) return nullptr;
    while (GetParent(window) != parent) window = GetParent(window);
    return window;
}

bool IsKeyDown(int virtualKey) noexcept {
    return GetKeyState(virtualKey) < 0;
}

bool IsKeyboardOrMouseMessage(UINT id) noexcept {
    return (id >= WM_KEYFIRST && id <= WM_UNICHAR) || (id >= WM_MOUSEFIRST && id <= WM_XBUTTONDBLCLK);
}
