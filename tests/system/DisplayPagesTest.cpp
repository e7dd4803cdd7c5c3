#include <set>

#include "components/displays/Palette.h"
#include "pages/On_DeviceStatusIds.h"
#include "pages/On_DiscrPlotIds.h"
#include "pages/On_PosPlotIds.h"
#include "platform/window/ControlSite.h"
#include "tests/common/Drawing.h"
#include "tests/system/PageFixture.h"

namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;
using Labels = std::vector<std::wstring>;

Drawing DrawingOf(const PageUnderTest& page, int id) {
    return Drawing(ControlSite::ControlIn(page.Item(id)));
}

// The labels beside the lit lamps of the four displays.
std::vector<Labels> LitLamps(const PageUnderTest& page) {
    std::vector<Labels> lit;
    for (const int id : {IDC_ERROR_LAMPS, IDC_WARNING_LAMPS, IDC_FUNCTION_LAMPS, IDC_TRAVEL_LAMPS}) {
        const Drawing drawing = DrawingOf(page, id);
        lit.emplace_back();
        for (size_t lamp = 0; lamp < drawing.discs.size(); ++lamp)
            if (drawing.discs[lamp].color == palette::kAmber) lit.back().push_back(drawing.texts[lamp].text);
    }
    return lit;
}

// The heights that the newest stretch of a series' curve passes through.
size_t LevelsOf(const Drawing& chart, COLORREF series) {
    std::set<LONG> levels;
    for (const Drawing::Line& line : chart.lines) {
        if (line.color != series) continue;
        levels.clear();
        for (const POINT& point : line.points) levels.insert(point.y);
    }
    return levels.size();
}

class DisplayPages : public PageFixture {
protected:
    std::set<std::string> ReadsWithin(DWORD ms) const {
        dtm.TakeTraffic();
        PauseWithMessagePump(ms);
        const Texts traffic = dtm.TakeTraffic();
        return {traffic.begin(), traffic.end()};
    }
};

TEST_F(DisplayPages, TheLampsFollowTheStatusWord) {
    device.Pin({od::Status}, "90044180");
    dtm.Connect();
    const PageUnderTest page(dtm, CLSID_On_DeviceStatus);

    const std::vector<Labels> expected = {{L"Range Error", L"Deviation Error"},
                                          {L"Hi Hi Alarm", L"Lo Alarm"},
                                          {L"PST Running"},
                                          {L"Travel limit exceeded"}};
    Eventually([&] { return LitLamps(page) == expected; });
    EXPECT_EQ(LitLamps(page), expected);
    EXPECT_EQ(DrawingOf(page, IDC_WARNING_LAMPS).discs.size(), 8u);

    device.Pin({od::Status}, "20000000");
    const std::vector<Labels> later = {{L"Check supply pressure"}, {}, {}, {}};
    EXPECT_TRUE(Eventually([&] { return LitLamps(page) == later; }));
}

TEST_F(DisplayPages, AStatusThatCannotBeReadDoesNotLookGood) {
    bool readable = false;
    dtm.channel->faultOf = [&](const BusRequest& request) {
        return !readable && request.Text().starts_with("read 530") ? BusFault::ServiceError : BusFault::None;
    };
    dtm.Connect();
    const PageUnderTest page(dtm, CLSID_On_DeviceStatus);
    const auto unknown = [&] { return std::ranges::count(DrawingOf(page, IDC_ERROR_LAMPS).Texts(), L"?") == 4; };

    EXPECT_THAT(ReadsWithin(1500), Contains("read 530.0"));
    EXPECT_TRUE(unknown());
    readable = true;
    EXPECT_TRUE(Eventually([&] { return !unknown(); }));
    readable = false;
    EXPECT_TRUE(Eventually(unknown));
    dtm.channel->faultOf = nullptr;
}

TEST_F(DisplayPages, ThePositionPlotDrawsTwoMovingCurves) {
    dtm.Connect();
    const PageUnderTest page(dtm, CLSID_On_PosPlot);

    EXPECT_TRUE(Eventually([&] {
        const Drawing chart = DrawingOf(page, IDC_POSITION_CHART);
        return LevelsOf(chart, palette::kBlue) >= 4 && LevelsOf(chart, palette::kOrange) >= 4;
    }));

    device.Pin({od::AnalogSetpoint, od::kValue}, EncodeFloat(75));
    device.Pin({od::Feedback, od::kValue}, EncodeFloat(12.5));
    EXPECT_TRUE(Eventually([&] { return DrawingOf(page, IDC_POSITION_CHART).BoldTexts() == Labels{L"75", L"12.5"}; }));
    const Labels texts = DrawingOf(page, IDC_POSITION_CHART).Texts();
    EXPECT_THAT(texts, IsSupersetOf({L"PositionValue", L"FeedbackValue"}));
    EXPECT_EQ(std::ranges::count(texts, L"100"), 2) << "a scale for each series";
}

TEST_F(DisplayPages, EachDiscreteChartFollowsItsOwnBlock) {
    dtm.Connect();
    const PageUnderTest page(dtm, CLSID_On_DiscrPlot);
    const auto readouts = [&] {
        std::wstring all;
        for (const int id : {IDC_OPEN_CHART, IDC_CLOSE_CHART, IDC_STOP_CHART})
            for (const std::wstring& text : DrawingOf(page, id).BoldTexts()) all += text;
        return all;
    };
    ASSERT_TRUE(Eventually([&] { return readouts() == L"000000"; }));

    std::wstring expected = L"000000";
    for (size_t series = 0; const od::DiscreteBlock& block : od::kDiscreteBlocks) {
        for (const unsigned index : {block.setpoint, block.output}) {
            device.Pin({index, od::kValue}, "01");
            expected[series++] = L'1';
            EXPECT_TRUE(Eventually([&] { return readouts() == expected; })) << index;
        }
    }
    for (const int id : {IDC_OPEN_CHART, IDC_CLOSE_CHART, IDC_STOP_CHART}) {
        const Drawing chart = DrawingOf(page, id);
        EXPECT_EQ(LevelsOf(chart, palette::kOrange), 2u);
        EXPECT_THAT(chart.Texts(), Not(Contains(L"100")));
    }
}

TEST_F(DisplayPages, ReadOnlyWhileTheyAreShown) {
    const std::pair<CLSID, std::set<std::string>> cases[] = {
        {CLSID_On_PosPlot, {"read 618.2", "read 501.0"}},
        {CLSID_On_DiscrPlot, {"read 736.2", "read 737.2", "read 766.2", "read 767.2", "read 796.2", "read 797.2"}},
        {CLSID_On_DeviceStatus, {"read 530.0"}}};
    dtm.Connect();
    for (const auto& [classId, reads] : cases) {
        const DtmUnderTest::ReadWatch watch(dtm);
        const PageUnderTest page(dtm, classId);
        ASSERT_TRUE(watch.Settle());
        EXPECT_EQ(ReadsWithin(2500), reads);
        page->Show(SW_HIDE);
        ASSERT_TRUE(dtm.AwaitOwedAnswers());  // the reads on their way
        EXPECT_THAT(ReadsWithin(2000), IsEmpty());
    }
}

}  // namespace
