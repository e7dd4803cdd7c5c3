// Embedding, extent and view.

#include "platform/window/ActiveXControl.h"

#include <olectl.h>

#include "platform/ComServer.h"
#include "platform/Handle.h"
#include "platform/TypeLibrary.h"

namespace {

constexpr int kHimetricPerInch = 2540;

SIZE ScreenPixelsPerInch() noexcept {
    const Owned<HDC, DeleteDC> screen(CreateCompatibleDC(nullptr));
    return {GetDeviceCaps(screen.get(), LOGPIXELSX), GetDeviceCaps(screen.get(), LOGPIXELSY)};
}

}  // namespace

SIZEL PixelsToHimetric(SIZE pixels) noexcept {
    const SIZE inch = ScreenPixelsPerInch();
    return {MulDiv(pixels.cx, kHimetricPerInch, inch.cx), MulDiv(pixels.cy, kHimetricPerInch, inch.cy)};
}

SIZE HimetricToPixels(SIZEL himetric) noexcept {
    const SIZE inch = ScreenPixelsPerInch();
    return {MulDiv(himetric.cx, inch.cx, kHimetricPerInch), MulDiv(himetric.cy, inch.cy, kHimetricPerInch)};
}

ActiveXControl::ActiveXControl(REFCLSID classId, SIZE naturalPixels) noexcept
    : m_classId(classId), m_extent(PixelsToHimetric(naturalPixels)) {}

STDMETHODIMP ActiveXControl::SetClientSite(IOleClientSite* site) noexcept {
    m_clientSite = site;
    return S_OK;
}

STDMETHODIMP ActiveXControl::GetClientSite(IOleClientSite** site) noexcept {
    RETURN_IF_NULL(site, E_POINTER);
    *site = ComPtr(m_clientSite).Detach();
    return S_OK;
}

STDMETHODIMP ActiveXControl::Close(DWORD) noexcept {
    const auto self = KeepAlive();
    InPlaceDeactivate();
    if (m_adviseHolder) m_adviseHolder->SendOnClose();
    m_viewSink = nullptr;
    return S_OK;
}

STDMETHODIMP ActiveXControl::EnumVerbs(IEnumOLEVERB** verbs) noexcept {
    RETURN_IF_NULL(verbs, E_POINTER);
    return OleRegEnumVerbs(m_classId, verbs);
}

STDMETHODIMP ActiveXControl::GetUserType(DWORD form, LPOLESTR* name) noexcept {
    RETURN_IF_NULL(name, E_POINTER);
    return OleRegGetUserType(m_classId, form, name);
}

STDMETHODIMP ActiveXControl::GetMiscStatus(DWORD, DWORD* status) noexcept {
    RETURN_IF_NULL(status, E_POINTER);
    *status = kControlStatus;
    return S_OK;
}

STDMETHODIMP ActiveXControl::SetExtent(DWORD aspect, SIZEL* extent) noexcept {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    RETURN_IF_NULL(extent, E_POINTER);
    m_extent = *extent;
    return S_OK;
}

STDMETHODIMP ActiveXControl::GetExtent(DWORD aspect, SIZEL* extent) noexcept {
    if (aspect != DVASPECT_CONTENT) return E_FAIL;
    RETURN_IF_NULL(extent, E_POINTER);
    *extent = m_extent;
    return S_OK;
}

STDMETHODIMP ActiveXControl::Advise(IAdviseSink* sink, DWORD* cookie) noexcept {
    if (!m_adviseHolder) RETURN_IF_FAILED(CreateOleAdviseHolder(&m_adviseHolder));
    return m_adviseHolder->Advise(sink, cookie);
}

STDMETHODIMP ActiveXControl::Unadvise(DWORD cookie) noexcept {
    return m_adviseHolder ? m_adviseHolder->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

STDMETHODIMP ActiveXControl::EnumAdvise(IEnumSTATDATA** connections) noexcept {
    RETURN_IF_NULL(connections, E_POINTER);
    *connections = nullptr;
    return m_adviseHolder ? m_adviseHolder->EnumAdvise(connections) : E_FAIL;
}

STDMETHODIMP ActiveXControl::OnAmbientPropertyChange(DISPID) noexcept {
    ViewChanged();
    return S_OK;
}

std::optional<Variant> ActiveXControl::Ambient(DISPID property, VARTYPE type) const noexcept {
    const auto container = Query<IDispatch>(m_clientSite);
    DISPPARAMS noArguments{};
    Variant value;
    if (!container ||
        FAILED(container->Invoke(property, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &noArguments, &value,
                                 nullptr, nullptr)) ||
        FAILED(VariantChangeType(&value, &value, 0, type)))
        return {};
    return value;
}

COLORREF ActiveXControl::BackgroundColor() const noexcept {
    COLORREF color;
    const auto ambient = Ambient(DISPID_AMBIENT_BACKCOLOR, VT_I4);
    return ambient && SUCCEEDED(OleTranslateColor(ambient->lVal, nullptr, &color)) ? color : GetSysColor(COLOR_BTNFACE);
}

STDMETHODIMP ActiveXControl::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC device, const RECTL* bounds,
                                  const RECTL*, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) noexcept try {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    RETURN_IF_NULL(device && bounds, E_INVALIDARG);
    Paint(device, {bounds->left, bounds->top, bounds->right, bounds->bottom});
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP ActiveXControl::SetAdvise(DWORD, DWORD flags, IAdviseSink* sink) noexcept {
    m_viewSink = sink;
    m_viewSinkFlags = flags;
    if (flags & ADVF_PRIMEFIRST) ViewChanged();
    return S_OK;
}

STDMETHODIMP ActiveXControl::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) noexcept {
    if (aspects) *aspects = DVASPECT_CONTENT;
    if (flags) *flags = m_viewSinkFlags;
    if (sink) *sink = ComPtr(m_viewSink).Detach();
    return S_OK;
}

void ActiveXControl::ViewChanged() noexcept {
    if (Hwnd()) return Invalidate();
    const auto sink = m_viewSink;
    if (m_viewSinkFlags & ADVF_ONLYONCE) m_viewSink = nullptr;
    if (sink) sink->OnViewChange(DVASPECT_CONTENT, -1);
}

STDMETHODIMP ActiveXControl::GetClassInfo(ITypeInfo** info) noexcept try {
    RETURN_IF_NULL(info, E_POINTER);
    *info = nullptr;
    *info = EmbeddedTypeInfo(m_classId).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

// Our controls raise no events.
STDMETHODIMP ActiveXControl::GetGUID(DWORD, GUID* id) noexcept {
    RETURN_IF_NULL(id, E_POINTER);
    *id = GUID_NULL;
    return E_FAIL;
}
