#pragma once

#include "interfaces/Fdt.h"
#include "ui/InvokedFunction.h"
#include "ui/qvFDT_BaseActiveXImplEx.h"

// A user interface that the frame application opens as a function of the DTM. It is registered with the DTM, under the
// invoke id, from a successful Init to a successful PrepareToRelease. It never closes itself: it asks to be closed.
class CqvFDT_IDtmActiveXControlImpl : public CqvFDT_BaseActiveXImplEx, public Dual<IDtmActiveXControl> {
public:
    using Interfaces = InterfaceTable<IDtmActiveXControl, CqvFDT_BaseActiveXImplEx::Interfaces>;

    // Both pump messages.
    STDMETHODIMP Init(BSTR invokeId, BSTR functionCall, IDtm* dtm, VARIANT_BOOL* result) noexcept override;
    STDMETHODIMP PrepareToRelease(VARIANT_BOOL* result) noexcept override;

    // S_FALSE when the frame application declines. It may release the control before this returns.
    HRESULT RequestClose() noexcept;

protected:
    using CqvFDT_BaseActiveXImplEx::CqvFDT_BaseActiveXImplEx;

    // The user's last word before the control stops.
    virtual bool ConfirmRelease() { return true; }
    // The control was about to close and is still running. If the request was accepted, its release may yet follow.
    virtual void OnStillOpen(bool /*closeAccepted*/) {}

    Handled OnMessage(const Message& message) override;
    std::wstring FunctionCall() const override { return m_functionCall; }
    void ReplaceDtm(IUnknown* dtm) override { m_dtm = Require<IDtm>(dtm, E_POINTER); }

private:
    HRESULT Start();
    HRESULT Register();
    HRESULT Withdraw();
    bool OfferTransfer();
    bool Stop();

    std::wstring m_invokeId;
    std::wstring m_functionCall;
    ComPtr<IUnknown> m_dtmIdentity;
    ComPtr<IDtm> m_dtm;
    InvokedFunction m_function;
    bool m_registered = false;
    bool m_used = false;  // a control is started once in its life
};
