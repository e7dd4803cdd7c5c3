#pragma once

#include <span>
#include <string>
#include <vector>

#include "interfaces/Displays.h"
#include "interfaces/DtmServices.h"
#include "platform/Dual.h"
#include "platform/window/PaintedControl.h"

// A control that draws the parameters bound to it. The user cannot edit them, so it has nothing to report.
class ParameterDisplay : public PaintedControl,
                         public Dual<IqvFDTParamGroupDisplay>,
                         public Dual<IqvFdtTranslationEvent> {
public:
    using Interfaces = InterfaceTable<IqvFDTParamGroupDisplay, Via<IDispatch, IqvFDTParamGroupDisplay>,
                                      IqvFdtTranslationEvent, PaintedControl::Interfaces>;

    STDMETHODIMP ConnectDtm(IUnknown* dtm, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP SetParameter(long id, BSTR name, BSTR format, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP ShowValue(long id, VARIANT value) noexcept override;
    STDMETHODIMP SetState(long id, long state) noexcept override;
    STDMETHODIMP ReadValue(long id, VARIANT* value) noexcept override;
    STDMETHODIMP Attach(long controlId, IUnknown* owner, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP CheckValue(long kind, VARIANT id, VARIANT_BOOL* invalid) noexcept override;
    STDMETHODIMP Disconnect(VARIANT_BOOL* ok) noexcept override;

    STDMETHODIMP OnLanguageChanged(long languageId) noexcept override;

protected:
    struct Parameter {
        long id;
        std::wstring name;
        std::wstring format;
        Variant value;
        long state = 0;
    };

    using PaintedControl::PaintedControl;

    // In the order in which they were bound.
    std::span<const Parameter> Parameters() const noexcept { return m_parameters; }
    // Null while disconnected.
    IUnknown* Dtm() const noexcept { return m_dtm.Get(); }

private:
    // Throws E_INVALIDARG for an id that is not bound.
    Parameter& Bound(long id);

    ComPtr<IUnknown> m_dtm;
    std::vector<Parameter> m_parameters;
};
