// Activation in place, focus and keyboard.

#include <olectl.h>

#include "platform/Scope.h"
#include "platform/window/ActiveXControl.h"

namespace {

struct WindowContext {
    ComPtr<IOleInPlaceFrame> frame;
    ComPtr<IOleInPlaceUIWindow> document;
    RECT place{};
    RECT clip{};
};

WindowContext ContextOf(IOleInPlaceSite& site) noexcept {
    WindowContext context;
    OLEINPLACEFRAMEINFO info{.cb = sizeof info};
    site.GetWindowContext(&context.frame, &context.document, &context.place, &context.clip, &info);
    return context;
}

DWORD KeyModifiers() noexcept {
    constexpr DWORD kShift = 1, kControl = 2, kAlt = 4;
    return (IsKeyDown(VK_SHIFT) ? kShift : 0) | (IsKeyDown(VK_CONTROL) ? kControl : 0) |
           (IsKeyDown(VK_MENU) ? kAlt : 0);
}

}  // namespace

STDMETHODIMP ActiveXControl::DoVerb(LONG verb, MSG*, IOleClientSite*, LONG, HWND, const RECT*) noexcept try {
    const auto self = KeepAlive();
    switch (verb) {
        case OLEIVERB_SHOW:
        case OLEIVERB_INPLACEACTIVATE: ActivateInPlace(); return S_OK;
        case OLEIVERB_HIDE:
            UIDeactivate();
            if (Hwnd()) ShowWindow(Hwnd(), SW_HIDE);
            return S_OK;
        case OLEIVERB_DISCARDUNDOSTATE: return S_OK;
        case OLEIVERB_UIACTIVATE: break;
        default:
            if (verb < OLEIVERB_PRIMARY) return E_NOTIMPL;
    }
    ActivateInPlace();
    ActivateUi();
    return verb > OLEIVERB_PRIMARY ? OLEOBJ_S_INVALIDVERB : S_OK;
}
CATCH_AS_HRESULT

void ActiveXControl::ActivateInPlace() {
    if (!m_inPlaceSite) {
        const auto site = Require<IOleInPlaceSite>(m_clientSite, E_UNEXPECTED);
        if (site->CanInPlaceActivate() != S_OK) Throw(E_FAIL);
        ThrowIfFailed(site->OnInPlaceActivate());
        m_inPlaceSite = site;
    }
    if (!Hwnd()) {
        ScopeExit undo([this] { InPlaceDeactivate(); });
        HWND parent = nullptr;
        ThrowIfFailed(m_inPlaceSite->GetWindow(&parent));
        const WindowContext context = ContextOf(*m_inPlaceSite.Get());
        CreateControlWindow(parent, context.place);
        SetObjectRects(&context.place, &context.clip);
        undo.Dismiss();
    }
    ShowWindow(Hwnd(), SW_SHOWNA);
    if (m_clientSite) m_clientSite->ShowObject();
}

void ActiveXControl::ActivateUi() {
    if (!m_inPlaceSite || std::exchange(m_uiActive, true)) return;
    if (const HRESULT result = m_inPlaceSite->OnUIActivate(); FAILED(result)) {
        m_uiActive = false;
        Throw(result);
    }
    AnnounceActiveObject(this);
    if (!IsSelfOrInside(Hwnd(), GetFocus())) SetFocus(Hwnd());
}

void ActiveXControl::UiActivate() noexcept {
    const auto userMode = Ambient(DISPID_AMBIENT_USERMODE, VT_BOOL);
    if (!userMode || userMode->boolVal) Attempt([this] { ActivateUi(); });
}

void ActiveXControl::AnnounceActiveObject(IOleInPlaceActiveObject* active) noexcept {
    if (!m_inPlaceSite) return;
    const WindowContext context = ContextOf(*m_inPlaceSite.Get());
    for (IOleInPlaceUIWindow* window :
         {static_cast<IOleInPlaceUIWindow*>(context.frame.Get()), context.document.Get()}) {
        if (!window) continue;
        window->SetActiveObject(active, nullptr);
        if (active) window->SetBorderSpace(nullptr);
    }
}

STDMETHODIMP ActiveXControl::UIDeactivate() noexcept {
    if (!std::exchange(m_uiActive, false)) return S_OK;
    AnnounceActiveObject(nullptr);
    if (const auto site = m_inPlaceSite) site->OnUIDeactivate(FALSE);
    return S_OK;
}

STDMETHODIMP ActiveXControl::InPlaceDeactivate() noexcept {
    const auto self = KeepAlive();
    UIDeactivate();
    const auto site = std::exchange(m_inPlaceSite, nullptr);
    Destroy();
    if (site) site->OnInPlaceDeactivate();
    return S_OK;
}

STDMETHODIMP ActiveXControl::GetWindow(HWND* window) noexcept {
    RETURN_IF_NULL(window, E_POINTER);
    *window = Hwnd();
    return *window ? S_OK : E_FAIL;
}

STDMETHODIMP ActiveXControl::SetObjectRects(const RECT* place, const RECT* clip) noexcept {
    RETURN_IF_NULL(place && clip, E_POINTER);
    if (!Hwnd()) return S_OK;
    RECT visible;
    const bool clipped = IntersectRect(&visible, place, clip) && !EqualRect(&visible, place);
    OffsetRect(&visible, -place->left, -place->top);
    SetWindowRgn(Hwnd(), clipped ? CreateRectRgnIndirect(&visible) : nullptr, TRUE);  // the window owns the region
    Place(Hwnd(), *place);
    return S_OK;
}

STDMETHODIMP ActiveXControl::TranslateAccelerator(MSG* message) noexcept try {
    RETURN_IF_NULL(message, E_POINTER);
    const auto self = KeepAlive();
    if (PreTranslate(*message)) return S_OK;
    const auto site = Query<IOleControlSite>(m_clientSite);
    return site && site->TranslateAccelerator(message, KeyModifiers()) == S_OK ? S_OK : S_FALSE;
}
CATCH_AS_HRESULT

Handled ActiveXControl::OnMessage(const Message& message) {
    if (message.id == WM_SETFOCUS) UiActivate();
    if (message.id == WM_SETFOCUS || message.id == WM_KILLFOCUS) {
        const bool inside = message.id == WM_SETFOCUS || IsChild(Hwnd(), reinterpret_cast<HWND>(message.wParam));
        if (const auto site = Query<IOleControlSite>(m_clientSite)) site->OnFocus(inside);
    }
    return {};
}
