#pragma once

#include <functional>

#include "platform/ComObject.h"
#include "platform/window/Window.h"

// A visible top-level window, as the parent of what a test creates.
class TopWindow : public Window {
public:
    TopWindow() { CreatePlain(nullptr, RectAt(0, 0, 1000, 700), WS_POPUP | WS_VISIBLE); }
};

// For its lifetime, makes a class id create the test's own objects in this process.
class ServedClass {
public:
    using Maker = std::function<ComPtr<IUnknown>()>;

    ServedClass(REFCLSID classId, Maker make) {
        ThrowIfFailed(CoRegisterClassObject(classId, Create<Factory>(std::move(make)).Get(), CLSCTX_INPROC_SERVER,
                                            REGCLS_MULTIPLEUSE, &m_cookie));
    }
    ServedClass(const ServedClass&) = delete;
    ServedClass& operator=(const ServedClass&) = delete;
    ~ServedClass() { CoRevokeClassObject(m_cookie); }

private:
    struct Factory : ComObject, IClassFactory {
        using Interfaces = InterfaceTable<IClassFactory>;

        explicit Factory(Maker make) : make(std::move(make)) {}

        STDMETHODIMP CreateInstance(IUnknown*, REFIID iid, void** result) noexcept override {
            return Attempt([&] { return make()->QueryInterface(iid, result); });
        }
        STDMETHODIMP LockServer(BOOL) noexcept override { return S_OK; }

        Maker make;
    };

    DWORD m_cookie = 0;
};

// Left, top, width and height.
inline std::array<LONG, 4> Bounds(HWND window) {
    const RECT place = PlaceOf(window);
    return {place.left, place.top, Width(place), Height(place)};
}
