#include "platform/window/ControlSite.h"

#include <olectl.h>

#include "platform/Variant.h"
#include "platform/window/ActiveXControl.h"

namespace {

// The window property that holds the hosted control, without a reference of its own.
constexpr wchar_t kControlProperty[] = L"VK_6930_FF.HostedControl";

constexpr OLE_COLOR kSystemColor = 0x80000000;

CLSID ClassNamed(const std::wstring& name) {
    if (!name.starts_with(L'{')) return ClassIdOf(name.c_str());
    CLSID classId;
    ThrowIfFailed(CLSIDFromString(name.c_str(), &classId));
    return classId;
}

template <class Interface>
HRESULT Nothing(Interface** result, HRESULT reason) noexcept {
    RETURN_IF_NULL(result, E_POINTER);
    *result = nullptr;
    return reason;
}

}  // namespace

Object<ControlSite> ControlSite::Host(IUnknown* control, HWND parent, const RECT& place, int id) {
    const auto site = Create<ControlSite>();
    site->CreatePlain(parent, place, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, id);
    if (const HRESULT result = Attempt([&] { site->Embed(control); }); FAILED(result)) {
        site->Destroy();
        Throw(result);
    }
    return site;
}

void ControlSite::HostTemplateItems(HWND dialog) {
    for (const HWND item : ChildrenOf(dialog)) {
        if (WindowClassName(item) != PlainClass()) continue;
        const auto control = CreateByClassId<IUnknown>(ClassNamed(WindowText(item)));
        SetWindowTextW(item, L"");
        const auto site = Create<ControlSite>();
        site->Adopt(item);
        site->Embed(control.Get());
    }
}

ComPtr<IUnknown> ControlSite::ControlIn(HWND window) noexcept {
    return window ? static_cast<IUnknown*>(GetPropW(window, kControlProperty)) : nullptr;
}

void ControlSite::Embed(IUnknown* control) {
    m_heldByWindow = KeepAlive();
    m_control = Require<IOleObject>(control);
    SetPropW(Hwnd(), kControlProperty, static_cast<IUnknown*>(m_control.Get()));
    ModifyStyle(Hwnd(), 0, WS_CLIPCHILDREN);
    ModifyStyle(Hwnd(), 0, WS_EX_CONTROLPARENT, GWL_EXSTYLE);

    DWORD status = 0;
    m_control->GetMiscStatus(DVASPECT_CONTENT, &status);
    const bool siteFirst = status & OLEMISC_SETCLIENTSITEFIRST;
    if (siteFirst) ThrowIfFailed(m_control->SetClientSite(this));
    if (const auto state = Query<IPersistStreamInit>(control)) ThrowIfFailed(state->InitNew());
    if (!siteFirst) ThrowIfFailed(m_control->SetClientSite(this));

    if (SIZEL extent; SUCCEEDED(m_control->GetExtent(DVASPECT_CONTENT, &extent)))
        m_naturalSize = HimetricToPixels(extent);
    const RECT place = ClientRect(Hwnd());
    ThrowIfFailed(m_control->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, Hwnd(), &place));
    FitControl();
}

void ControlSite::FitControl() noexcept {
    if (!m_control) return;
    const RECT place = ClientRect(Hwnd());
    SIZEL extent = PixelsToHimetric({Width(place), Height(place)});
    m_control->SetExtent(DVASPECT_CONTENT, &extent);
    if (const auto inPlace = Query<IOleInPlaceObject>(m_control)) inPlace->SetObjectRects(&place, &place);
}

void ControlSite::CloseControl() noexcept {
    RemovePropW(Hwnd(), kControlProperty);
    if (const auto control = std::exchange(m_control, nullptr)) {
        control->Close(OLECLOSE_NOSAVE);
        control->SetClientSite(nullptr);
    }
}

bool ControlSite::Forward(MSG& message) const noexcept {
    const auto active = Query<IOleInPlaceActiveObject>(m_control);
    return active && active->TranslateAccelerator(&message) == S_OK;
}

Handled ControlSite::OnMessage(const Message& message) {
    switch (message.id) {
        case WM_SIZE: FitControl(); break;
        case WM_SETFOCUS:
            if (const RECT place = ClientRect(Hwnd()); m_control)
                m_control->DoVerb(OLEIVERB_UIACTIVATE, nullptr, this, 0, Hwnd(), &place);
            if (const HWND inner = ::GetWindow(Hwnd(), GW_CHILD); inner && GetFocus() == Hwnd()) SetFocus(inner);
            return 0;
        case WM_FORWARDMSG: return Forward(message.Data<MSG>());
        case WM_DESTROY: CloseControl(); break;
        case WM_NCDESTROY: m_heldByWindow = nullptr; break;
    }
    return {};
}

STDMETHODIMP ControlSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) noexcept {
    return Nothing(moniker, E_NOTIMPL);
}

STDMETHODIMP ControlSite::GetContainer(IOleContainer** container) noexcept {
    return Nothing(container, E_NOINTERFACE);
}

STDMETHODIMP ControlSite::GetExtendedControl(IDispatch** control) noexcept {
    return Nothing(control, E_NOTIMPL);
}

STDMETHODIMP ControlSite::GetWindow(HWND* window) noexcept {
    RETURN_IF_NULL(window, E_POINTER);
    *window = Hwnd();
    return *window ? S_OK : E_FAIL;
}

STDMETHODIMP ControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* place,
                                           RECT* clip, OLEINPLACEFRAMEINFO* info) noexcept {
    RETURN_IF_NULL(frame && document && place && clip && info, E_POINTER);
    *frame = Self<IOleInPlaceFrame>().Detach();
    *document = nullptr;
    *place = *clip = ClientRect(Hwnd());
    *info = {.cb = info->cb, .hwndFrame = GetAncestor(Hwnd(), GA_ROOT)};
    return S_OK;
}

STDMETHODIMP ControlSite::OnPosRectChange(const RECT*) noexcept {
    FitControl();
    return S_OK;
}

STDMETHODIMP ControlSite::GetTypeInfoCount(UINT* count) noexcept {
    RETURN_IF_NULL(count, E_POINTER);
    *count = 0;
    return S_OK;
}

STDMETHODIMP ControlSite::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                 UINT*) noexcept {
    RETURN_IF_NULL(result, E_POINTER);
    const auto answer = [result](Variant value) {
        *result = value.Detach();
        return S_OK;
    };
    switch (id) {
        case DISPID_AMBIENT_USERMODE: return answer(true);
        case DISPID_AMBIENT_BACKCOLOR: return answer(static_cast<LONG>(kSystemColor | COLOR_BTNFACE));
        case DISPID_AMBIENT_FORECOLOR: return answer(static_cast<LONG>(kSystemColor | COLOR_BTNTEXT));
        case DISPID_AMBIENT_LOCALEID: return answer(static_cast<LONG>(GetUserDefaultLCID()));
        default: return DISP_E_MEMBERNOTFOUND;
    }
}
