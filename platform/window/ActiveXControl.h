#pragma once

#include <ocidl.h>

#include <optional>

#include "platform/ComObject.h"
#include "platform/Variant.h"
#include "platform/window/Window.h"

SIZEL PixelsToHimetric(SIZE pixels) noexcept;
SIZE HimetricToPixels(SIZEL himetric) noexcept;

// A windowed ActiveX control, for any standard container. Its window exists while it is active in place. The extent is
// all that it persists. Derive from PaintedControl or DialogControl, and add an IDispatch to the interface table.
class ActiveXControl : public virtual ComObject,
                       public virtual Window,
                       public IOleObject,
                       public IOleControl,
                       public IOleInPlaceObject,
                       public IOleInPlaceActiveObject,
                       public IViewObject2,
                       public IPersistStreamInit,
                       public IPersistStorage,
                       public IPersistPropertyBag,
                       public IProvideClassInfo2 {
public:
    using Interfaces = InterfaceTable<IOleObject, IOleControl, IOleInPlaceObject, Via<IOleWindow, IOleInPlaceObject>,
                                      IOleInPlaceActiveObject, IViewObject2, IViewObject, IPersistStreamInit,
                                      Via<IPersist, IPersistStreamInit>, IPersistStorage, IPersistPropertyBag,
                                      IProvideClassInfo2, IProvideClassInfo>;

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) noexcept override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) noexcept override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) noexcept override { return S_OK; }
    STDMETHODIMP Close(DWORD saveOption) noexcept override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG verb, MSG*, IOleClientSite*, LONG, HWND, const RECT*) noexcept override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) noexcept override;
    STDMETHODIMP Update() noexcept override { return S_OK; }
    STDMETHODIMP IsUpToDate() noexcept override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* classId) noexcept override { return GetClassID(classId); }
    STDMETHODIMP GetUserType(DWORD form, LPOLESTR* name) noexcept override;
    STDMETHODIMP SetExtent(DWORD aspect, SIZEL* extent) noexcept override;
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* extent) noexcept override;
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* cookie) noexcept override;
    STDMETHODIMP Unadvise(DWORD cookie) noexcept override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** connections) noexcept override;
    STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) noexcept override;
    STDMETHODIMP SetColorScheme(LOGPALETTE*) noexcept override { return E_NOTIMPL; }

    // IOleControl
    STDMETHODIMP GetControlInfo(CONTROLINFO*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP OnMnemonic(MSG*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP OnAmbientPropertyChange(DISPID) noexcept override;
    STDMETHODIMP FreezeEvents(BOOL) noexcept override { return S_OK; }

    // IOleInPlaceObject
    STDMETHODIMP GetWindow(HWND* window) noexcept override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() noexcept override;
    STDMETHODIMP UIDeactivate() noexcept override;
    STDMETHODIMP SetObjectRects(const RECT* place, const RECT* clip) noexcept override;
    STDMETHODIMP ReactivateAndUndo() noexcept override { return INPLACE_E_NOTUNDOABLE; }

    // IOleInPlaceActiveObject
    STDMETHODIMP TranslateAccelerator(MSG* message) noexcept override;
    STDMETHODIMP OnFrameWindowActivate(BOOL) noexcept override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL active) noexcept override { return active ? S_OK : UIDeactivate(); }
    STDMETHODIMP ResizeBorder(const RECT*, IOleInPlaceUIWindow*, BOOL) noexcept override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) noexcept override { return S_OK; }

    // IViewObject2
    STDMETHODIMP Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC device, const RECTL* bounds, const RECTL*,
                      BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) noexcept override;
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Unfreeze(DWORD) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetAdvise(DWORD, DWORD flags, IAdviseSink* sink) noexcept override;
    STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) noexcept override;
    STDMETHODIMP GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, SIZEL* extent) noexcept override {
        return GetExtent(aspect, extent);
    }

    // IPersistStreamInit, IPersistStorage, IPersistPropertyBag
    STDMETHODIMP GetClassID(CLSID* classId) noexcept override;
    STDMETHODIMP IsDirty() noexcept override { return S_FALSE; }
    STDMETHODIMP InitNew() noexcept override { return S_OK; }
    STDMETHODIMP Load(IStream* stream) noexcept override;
    STDMETHODIMP Save(IStream* stream, BOOL) noexcept override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) noexcept override;
    STDMETHODIMP InitNew(IStorage*) noexcept override { return S_OK; }
    STDMETHODIMP Load(IStorage* storage) noexcept override;
    STDMETHODIMP Save(IStorage* storage, BOOL) noexcept override;
    STDMETHODIMP SaveCompleted(IStorage*) noexcept override { return S_OK; }
    STDMETHODIMP HandsOffStorage() noexcept override { return S_OK; }
    STDMETHODIMP Load(IPropertyBag* bag, IErrorLog* log) noexcept override;
    STDMETHODIMP Save(IPropertyBag* bag, BOOL, BOOL) noexcept override;

    // IProvideClassInfo2
    STDMETHODIMP GetClassInfo(ITypeInfo** info) noexcept override;
    STDMETHODIMP GetGUID(DWORD kind, GUID* id) noexcept override;

protected:
    ActiveXControl(REFCLSID classId, SIZE naturalPixels) noexcept;

    // Makes the window as a child of the container's.
    virtual void CreateControlWindow(HWND parent, const RECT& place) = 0;
    // Draws the control for a container or a printer, with or without a window.
    virtual void Paint(HDC device, const RECT& bounds) = 0;
    // Whether the control consumed a message that the container is about to dispatch.
    virtual bool PreTranslate(MSG&) { return false; }

    Handled OnMessage(const Message& message) override;
    ComPtr<IUnknown> HoldWhileHandling() const noexcept override { return KeepAlive(); }
    void FinalRelease() noexcept override { Destroy(); }

    // Makes this the container's active control. Nothing happens in a container's design mode.
    void UiActivate() noexcept;
    // To be called when what Paint draws has changed.
    void ViewChanged() noexcept;
    // The container's, or the button-face colour.
    COLORREF BackgroundColor() const noexcept;

private:
    std::optional<Variant> Ambient(DISPID property, VARTYPE type) const noexcept;
    void ActivateInPlace();
    void ActivateUi();
    void AnnounceActiveObject(IOleInPlaceActiveObject* active) noexcept;

    const CLSID m_classId;
    SIZEL m_extent;
    ComPtr<IOleClientSite> m_clientSite;
    ComPtr<IOleInPlaceSite> m_inPlaceSite;  // while active in place
    bool m_uiActive = false;
    ComPtr<IOleAdviseHolder> m_adviseHolder;
    ComPtr<IAdviseSink> m_viewSink;
    DWORD m_viewSinkFlags = 0;
};
