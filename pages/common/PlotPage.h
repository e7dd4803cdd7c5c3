#pragma once

#include "pages/common/OnlinePage.h"

// A row that feeds one series of a chart, once a second.
constexpr CActXParInfo Curve(ULONG id, const wchar_t* name, int chartId) {
    return Reading(id, name, chartId, L"%g").Every(1000);
}

// A page of charts with two series each, all on one scale that starts at zero.
class PlotPage : public OnlinePage {
public:
    STDMETHODIMP Initialize(IUnknown* dtm, VARIANT_BOOL* ok) noexcept override;

protected:
    PlotPage(const CLSID& classId, int dialogId, std::span<const CActXParInfo> map, std::span<const int> charts,
             double fullScale);

private:
    void SetUpChart(int chartId) const noexcept;

    std::span<const int> m_charts;
    double m_fullScale;
};
