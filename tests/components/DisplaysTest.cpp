#include <map>

#include "components/displays/Bar.h"
#include "components/displays/Palette.h"
#include "components/displays/Scale.h"
#include "components/displays/TrendChart.h"
#include "tests/common/Drawing.h"
#include "tests/common/Testing.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

// The parameters get the ids 1, 2, ...
template <class Display>
Object<Display> Bound(std::initializer_list<const wchar_t*> names, const wchar_t* format) {
    const auto display = Create<Display>();
    VARIANT_BOOL ok;
    for (long id = 0; const wchar_t* name : names) display->SetParameter(++id, Bstr(name), Bstr(format), &ok);
    return display;
}

// The bar's length in percent of its track.
LONG FilledPercent(IViewObject& bar) {
    constexpr RECTL kBounds{0, 0, 1000, 84};
    const Owned<HBITMAP, DeleteObject> picture(CreateBitmap(kBounds.right, kBounds.bottom, 1, 32, nullptr));
    const Owned<HDC, DeleteDC> device(CreateCompatibleDC(nullptr));
    SelectObject(device.get(), picture.get());
    bar.Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, device.get(), &kBounds, nullptr, nullptr, 0);

    std::map<COLORREF, int> pixels;
    for (int x = 0; x < kBounds.right; ++x) ++pixels[GetPixel(device.get(), x, kBounds.bottom / 2)];
    return MulDiv(pixels[palette::kBlue], 100, pixels[palette::kBlue] + pixels[palette::kGrid]);
}

std::string Describe(const std::vector<std::vector<POINT>>& strokes) {
    std::wstring text;
    for (const auto& stroke : strokes) {
        for (const auto [x, y] : stroke) text += FormatBSTR(L"%d,%d ", x, y);
        text += L"|";
    }
    return ToAnsi(text);
}

TEST(Scale, HasTicksAtRoundValues) {
    const struct {
        Scale scale;
        int steps;
        bool wholeNumbers;
        const wchar_t* labels;
    } cases[] = {{{0, 100}, 5, false, L"0 20 40 60 80 100 "},
                 {{0, 100}, 4, false, L"0 50 100 "},
                 {{-7, 13}, 4, false, L"-5 0 5 10 "},
                 {{-1, 10}, 3, false, L"0 5 10 "},
                 {{0, 0.3}, 3, false, L"0 0.1 0.2 0.3 "},
                 {{0, 1}, 10, true, L"0 1 "},
                 {{5, 5}, 10, false, L""},
                 {{0, INFINITY}, 10, false, L""}};
    for (const auto& [scale, steps, wholeNumbers, expected] : cases) {
        std::wstring labels;
        for (const Scale::Tick& tick : scale.Ticks(steps, wholeNumbers)) labels += tick.label + L" ";
        EXPECT_EQ(labels, expected);
    }
}

TEST(Bar, FillsItsRangeUpToTheValueAndShowsTheTrueValueInFigures) {
    const struct {
        Variant value;
        float low, high;
        LONG percent;
        const wchar_t* readout;
    } cases[] = {{42.0f, 0, 100, 42, L"42.0"},  {30.0f, 20, 60, 25, L"30.0"}, {100.1f, 0, 50, 100, L"100.1"},
                 {-20.0f, 0, 100, 0, L"-20.0"}, {30.0f, 50, 50, 0, L"30.0"},  {NAN, 0, 100, 0, L"\u2013"},
                 {{}, -100, 100, 0, L"\u2013"}};
    for (const auto& [value, low, high, percent, readout] : cases) {
        SCOPED_TRACE(::Describe(value));
        const auto bar = Bound<Bar>({L"Position", L"BarMin", L"BarMax"}, L"%.1f");
        bar->ShowValue(1, value);
        bar->ShowValue(2, Variant(low));
        bar->ShowValue(3, Variant(high));

        EXPECT_EQ(FilledPercent(*bar.Get()), percent);
        EXPECT_THAT(Drawing(bar->ControllingUnknown()).BoldTexts(), ElementsAre(L"Position", readout));
    }
}

TEST(Trend, ScrollsWithTimeAndBreaksWhereNothingWasRead) {
    constexpr RECT kOnePixelPerSecond{0, 0, 120, 100};
    const std::pair<int, std::optional<double>> samples[] = {{0, 10},  {5, 20}, {6, std::nullopt}, {7, 30}, {8, 150},
                                                             {60, 40}, {61, 0}};
    Trend trend;
    for (const auto& [second, value] : samples) trend.Add(second * 1000, value);

    EXPECT_EQ(Describe(trend.Strokes(61'000, kOnePixelPerSecond, {}, false)),
              "59,90 64,80 |66,70 67,0 |119,60 120,100 |");
    EXPECT_EQ(Describe(trend.Strokes(128'000, kOnePixelPerSecond, {}, true)), "0,0 |52,60 53,60 53,100 |");
    EXPECT_EQ(Describe(trend.Strokes(200'000, kOnePixelPerSecond, {}, false)), "");
}

TEST(TrendChart, ShowsOfEachSeriesWhatWasSwitchedOn) {
    const auto chart = Bound<TrendChart>({L"Setpoint", L"Position"}, L"%g");
    chart->ShowValue(1, Variant(12.5f));
    chart->ShowValue(2, Variant(375.0f));
    chart->SetLowerBound(2, 300);
    chart->SetUpperBound(2, 400);
    EXPECT_THAT(Drawing(chart->ControllingUnknown()).discs, IsEmpty());

    chart->ShowCurve(2, VARIANT_TRUE);
    chart->ShowScale(2, VARIANT_TRUE);
    chart->ShowLegend(1, VARIANT_TRUE);
    const Drawing drawing(chart->ControllingUnknown());
    EXPECT_THAT(drawing.Texts(), IsSupersetOf({L"Setpoint", L"12.5", L"300", L"400"}));
    EXPECT_THAT(drawing.Texts(), Not(Contains(testing::AnyOf(L"Position", L"100"))));

    // The value stands between the labels of its scale.
    const auto yOf = [&](const wchar_t* label) {
        return std::ranges::find(drawing.texts, label, &Drawing::Text::text)->origin.y;
    };
    ASSERT_EQ(drawing.discs.size(), 1u);
    EXPECT_NEAR(drawing.discs[0].area.top, (yOf(L"300") + 3 * yOf(L"400")) / 4, 6);

    for (const long series : {0, 3}) EXPECT_EQ(chart->ShowCurve(series, VARIANT_TRUE), E_INVALIDARG);
    EXPECT_EQ(THROWN_BY(Drawing(chart->ControllingUnknown(), {1, 1})), S_OK);
}

}  // namespace
