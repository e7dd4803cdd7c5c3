#include "tests/common/TestWindows.h"
#include "tests/common/Testing.h"
#include "ui/frame/DottedVertSplitter.h"
#include "ui/frame/PageFrameHorSplitter.h"

namespace {

struct PageScrolling : testing::Test {
    PageScrolling() {
        side.Create(top.Hwnd());
        Place(side.Hwnd(), {0, 0, 400, 300});
    }

    HWND Bar(DWORD direction) const {
        for (const HWND child : ChildrenOf(side.Hwnd()))
            if (WindowClassName(child) == L"ScrollBar" && (WindowStyle(child) & SBS_VERT) == direction) return child;
        return nullptr;
    }

    TopWindow top;
    CPageFrameHorSplitter side;
};

TEST_F(PageScrolling, ShowsTheBarsThatThePageNeeds) {
    const struct {
        SIZE page;
        bool across, down;
    } cases[] = {{{396, 296}, false, false},
                 {{397, 280}, true, false},
                 {{397, 281}, true, true},
                 {{380, 297}, false, true},
                 {{381, 297}, true, true}};
    for (const auto& [page, across, down] : cases) {
        SCOPED_TRACE(testing::Message() << page.cx << " x " << page.cy);
        side.SetPageSize(page);
        EXPECT_EQ(IsWindowVisible(Bar(SBS_HORZ)), across);
        EXPECT_EQ(IsWindowVisible(Bar(SBS_VERT)), down);
        EXPECT_THAT(Bounds(side.PageContainer()), testing::ElementsAre(0, 0, down ? 384 : 400, across ? 284 : 300));
    }
}

TEST_F(PageScrolling, MovesThePagesWithinTheirSize) {
    const HWND page = CreateSystemChild(L"Static", side.PageContainer(), 0);
    side.SetPageSize({100, 1000});
    const std::pair<WPARAM, LONG> steps[] = {{SB_LINEUP, 0},
                                             {SB_LINEDOWN, 1},
                                             {SB_PAGEDOWN, 293},
                                             {MAKEWPARAM(SB_THUMBTRACK, 600), 600},
                                             {MAKEWPARAM(SB_THUMBPOSITION, 5), 600},
                                             {SB_PAGEDOWN, 708}};
    for (const auto& [request, position] : steps) {
        SendMessageW(side.Hwnd(), WM_VSCROLL, request, reinterpret_cast<LPARAM>(Bar(SBS_VERT)));
        EXPECT_EQ(PlaceOf(page).top, -position);
    }
    side.SetPageSize({100, 100});
    EXPECT_EQ(PlaceOf(page).top, 0);
}

TEST(DottedSplitter, ShowsTheDotsThatFit) {
    const TopWindow top;
    CDottedVertSplitter splitter;
    splitter.Create(top.Hwnd());
    for (const auto& [height, dots] : {std::pair(57, 0), {58, 1}, {81, 3}, {82, 5}}) {
        Place(splitter.Hwnd(), {0, 0, 400, height});
        EXPECT_EQ(std::ranges::count_if(ChildrenOf(splitter.Hwnd()), IsWindowVisible), dots) << height;
    }
}

}  // namespace
