#pragma once

#include <map>
#include <set>

#include "interfaces/Displays.h"
#include "platform/Dual.h"
#include "platform/window/PaintedControl.h"

// The line at the bottom of a frame, with one pane for each item whose value has something to say.
class StatusBar : public PaintedControl, public Dual<IqvFDTStatusBar> {
public:
    using Interfaces = InterfaceTable<IqvFDTStatusBar, IDispatch, PaintedControl::Interfaces>;

    StatusBar() noexcept;

    STDMETHODIMP SetItem(long item, long value) noexcept override;
    // S_FALSE for an item that has not been set.
    STDMETHODIMP GetItem(long item, long* value) noexcept override;
    STDMETHODIMP SetTranslation(IUnknown* translation) noexcept override;
    STDMETHODIMP ShowItem(long item, VARIANT_BOOL show) noexcept override;

private:
    void Paint(HDC device, const RECT& bounds) override;

    std::map<long, long> m_values;
    std::set<long> m_hidden;
    ComPtr<IUnknown> m_translation;
};
