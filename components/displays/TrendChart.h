#pragma once

#include <array>

#include "components/ParameterDisplay.h"
#include "components/displays/Trend.h"
#include "platform/window/Canvas.h"

// The last two minutes of two parameters over the time of day. The first has its scale on the left, the second on the
// right.
class TrendChart : public ParameterDisplay, public Dual<IqvFDTChartRange>, public Dual<IqvFDTChartSeries> {
public:
    using Interfaces = InterfaceTable<IqvFDTChartRange, IqvFDTChartSeries, ParameterDisplay::Interfaces>;

    TrendChart();

    STDMETHODIMP ShowValue(long id, VARIANT value) noexcept override;

    // IqvFDTChartRange
    STDMETHODIMP SetLowerBound(long series, double bound) noexcept override { return Set(series, &Series::low, bound); }
    STDMETHODIMP SetUpperBound(long series, double bound) noexcept override {
        return Set(series, &Series::high, bound);
    }

    // IqvFDTChartSeries
    STDMETHODIMP ShowCurve(long series, VARIANT_BOOL show) noexcept override {
        return Set(series, &Series::hasCurve, show);
    }
    STDMETHODIMP ShowScale(long series, VARIANT_BOOL show) noexcept override {
        return Set(series, &Series::hasScale, show);
    }
    STDMETHODIMP ShowLegend(long series, VARIANT_BOOL show) noexcept override {
        return Set(series, &Series::inLegend, show);
    }

private:
    struct Series : Scale {
        COLORREF color;
        int lineWidth;
        bool hasCurve = false;
        bool hasScale = false;
        bool inLegend = false;
        bool discrete = false;  // its values are whole numbers
        Trend trend;
    };

    template <class Member, class Value>
    HRESULT Set(long series, Member member, Value value) noexcept {
        if (series < 1 || series > std::ssize(m_series)) return E_INVALIDARG;
        m_series[series - 1].*member = value;
        ViewChanged();
        return S_OK;
    }

    void Paint(HDC device, const RECT& bounds) override;
    void PaintLegend(const Canvas& canvas, RECT area) const;
    size_t BoundSeries() const noexcept;

    std::array<Series, 2> m_series;
};
