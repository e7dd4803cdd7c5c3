#pragma once

#include <ocidl.h>

#include "interfaces/Mediator.h"
#include "platform/ComObject.h"
#include "platform/Dual.h"

// Shows one sink the keyboard messages of a thread, through a message hook.
class KeyboardMediator : public ComObject, public Dual<IMessageMediator>, public IConnectionPointContainer {
public:
    using Interfaces = InterfaceTable<IMessageMediator, IDispatch, IConnectionPointContainer>;

    STDMETHODIMP IsStarted(VARIANT_BOOL* started) noexcept override;
    STDMETHODIMP Start() noexcept override;
    STDMETHODIMP Stop() noexcept override;

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) noexcept override;

private:
    class ConnectionPoint;

    static LRESULT CALLBACK Hook(int code, WPARAM removed, LPARAM message) noexcept;
    static bool Deliver(MSG& message);
    void FinalRelease() noexcept override { Stop(); }

    ComPtr<_IMessageMediatorEvents> m_sink;
    bool m_started = false;
};
