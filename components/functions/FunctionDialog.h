#pragma once

#include <string>
#include <vector>

#include "interfaces/Controls.h"
#include "interfaces/DtmState.h"
#include "interfaces/Fdt.h"
#include "platform/Dual.h"
#include "platform/window/DialogControl.h"

// A dialog that a frame opens for one of the DTM's functions. From Init to PrepareToRelease it is registered with the
// DTM. Its IDCANCEL button only asks the DTM to have the frame close it.
class FunctionDialog : public DialogControl,
                       public Dual<IDtmActiveXControl>,
                       public Dual<IqvFdtActiveX4>,
                       public Dual<IqvFdtActiveXInfo> {
public:
    using Interfaces = InterfaceTable<IDtmActiveXControl, Via<IDispatch, IDtmActiveXControl>, IqvFdtActiveX4,
                                      IqvFdtActiveXInfo, DialogControl::Interfaces>;

    // IDtmActiveXControl
    STDMETHODIMP Init(BSTR invokeId, BSTR functionCall, IDtm* dtm, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP PrepareToRelease(VARIANT_BOOL* ok) noexcept override;

    // IqvFdtActiveX4
    STDMETHODIMP OnDtmStateChanged(long state) noexcept override;
    STDMETHODIMP ShowErrorMessage(BSTR) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP ShowMessage(VARIANT, BSTR, VARIANT) noexcept override { return S_OK; }
    STDMETHODIMP Notify(VARIANT id, VARIANT value) noexcept override;
    STDMETHODIMP Initialize(IUnknown* dtm, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP Terminate(VARIANT_BOOL* ok) noexcept override;

    // IqvFdtActiveXInfo
    STDMETHODIMP GetInfo(VARIANT kind, VARIANT* info) noexcept override;
    STDMETHODIMP SetInfo(VARIANT, VARIANT) noexcept override { return S_FALSE; }
    STDMETHODIMP SetFdtContainer(IUnknown*) noexcept override { return S_OK; }

protected:
    // What the DTM has announced.
    struct Situation {
        long dtmState = dsCONSTRUCTING;
        ULONG userLevel = ulOBSERVER;
        bool dataSetEditable = true;

        bool operator==(const Situation&) const = default;
    };

    using DialogControl::DialogControl;

    // Brings the items up to date. A frame may create the window before Init or after it.
    virtual void Refresh() = 0;
    // What the DTM prints as the function's documentation.
    virtual std::vector<ULONG> DocumentedParameters(IUnknown* /*dtm*/) const { return {}; }

    Handled OnMessage(const Message& message) override;

    // Null before Init and after PrepareToRelease.
    ComPtr<IUnknown> Dtm() const noexcept { return m_dtm; }
    const Situation& Announced() const noexcept { return m_situation; }
    void SetItemText(int id, const std::wstring& text) const noexcept { SetWindowTextW(Item(id), text.c_str()); }

private:
    void RefreshIfOpen();
    void Follow(const Situation& situation);

    ComPtr<IUnknown> m_dtm;
    std::wstring m_invokeId;
    std::wstring m_functionCall;
    Situation m_situation;
};
