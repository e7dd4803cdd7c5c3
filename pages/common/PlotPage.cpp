#include "pages/common/PlotPage.h"

#include "interfaces/Displays.h"

PlotPage::PlotPage(const CLSID& classId, int dialogId, std::span<const CActXParInfo> map, std::span<const int> charts,
                   double fullScale)
    : OnlinePage(classId, dialogId, map), m_charts(charts), m_fullScale(fullScale) {}

STDMETHODIMP PlotPage::Initialize(IUnknown* dtm, VARIANT_BOOL* ok) noexcept {
    RETURN_IF_FAILED(OnlinePage::Initialize(dtm, ok));
    for (const int chartId : m_charts) SetUpChart(chartId);
    return S_OK;
}

// The page works without a chart that cannot be set up.
void PlotPage::SetUpChart(int chartId) const noexcept {
    const auto range = HostedControl<IqvFDTChartRange>(chartId);
    const auto look = HostedControl<IqvFDTChartSeries>(chartId);
    if (!range || !look) return;

    for (const long series : {1, 2}) {
        look->ShowCurve(series, VARIANT_TRUE);
        look->ShowScale(series, VARIANT_TRUE);
        look->ShowLegend(series, VARIANT_TRUE);
        range->SetLowerBound(series, 0);
        range->SetUpperBound(series, m_fullScale);
    }
}
