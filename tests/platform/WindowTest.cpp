#include <shlwapi.h>

#include "platform/Handle.h"
#include "platform/window/Canvas.h"
#include "platform/window/ControlSite.h"
#include "platform/window/PaintedControl.h"
#include "platform/window/PropertyPage.h"
#include "platform/window/Splitter.h"
#include "tests/common/TestWindows.h"
#include "tests/common/Testing.h"

using testing::ElementsAre;

namespace {

constexpr CLSID kSwatchClass{0x0F0F0F0F, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}};
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr int kHostingDialog = 1, kOldStyleDialog = 2, kHostedItem = 10;

struct Swatch : PaintedControl {
    Swatch() : PaintedControl(kSwatchClass, {120, 30}) {}
    void Paint(HDC device, const RECT& bounds) override { Canvas(device).Fill(bounds, kRed); }
    Handled OnMessage(const Message& message) override {
        if (message.id == WM_APP) onMessage();
        return PaintedControl::OnMessage(message);
    }

    std::function<void()> onMessage;
    std::shared_ptr<int> life = std::make_shared<int>();
};

struct Page : PropertyPage {
    explicit Page(int dialog) : PropertyPage({dialog}) {}
    STDMETHODIMP IsPageDirty() noexcept override { return S_FALSE; }
    STDMETHODIMP Apply() noexcept override { return S_OK; }
};

TEST(ActiveXControl, FollowsItsSiteAndIsReleasedWithTheContainersWindow) {
    TopWindow top;
    auto swatch = Create<Swatch>();
    const std::weak_ptr life = swatch->life;
    auto site = ControlSite::Host(swatch->ControllingUnknown(), top.Hwnd(), RectAt(5, 5, 200, 100));
    EXPECT_EQ(site->NaturalSize().cx, 120);
    EXPECT_TRUE(IsWindowVisible(swatch->Hwnd()));

    Place(site->Hwnd(), RectAt(0, 0, 300, 40));
    EXPECT_THAT(Bounds(swatch->Hwnd()), ElementsAre(0, 0, 300, 40));

    swatch = nullptr;
    site = nullptr;
    EXPECT_FALSE(life.expired());
    top.Destroy();
    EXPECT_FALSE(Module::IsLocked());
}

TEST(ActiveXControl, OutlivesAHandlerThatClosesIt) {
    TopWindow top;
    auto swatch = Create<Swatch>();
    const std::weak_ptr life = swatch->life;
    ControlSite::Host(swatch->ControllingUnknown(), top.Hwnd(), RectAt(0, 0, 20, 20));
    swatch->onMessage = [&] {
        top.Destroy();
        EXPECT_FALSE(life.expired());
    };
    const HWND window = std::exchange(swatch, nullptr)->Hwnd();
    SendMessageW(window, WM_APP, 0, 0);
    EXPECT_TRUE(life.expired());
}

TEST(ActiveXControl, DrawsAndKeepsItsExtentWithoutAContainer) {
    const auto swatch = Create<Swatch>();
    EXPECT_EQ(swatch->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, nullptr, nullptr), E_UNEXPECTED);

    const Owned<HBITMAP, DeleteObject> picture(CreateBitmap(20, 20, 1, 32, nullptr));
    const Owned<HDC, DeleteDC> device(CreateCompatibleDC(nullptr));
    SelectObject(device.get(), picture.get());
    const RECT bounds{10, 10, 20, 20};
    ASSERT_EQ(OleDraw(swatch->ControllingUnknown(), DVASPECT_CONTENT, device.get(), &bounds), S_OK);
    EXPECT_EQ(GetPixel(device.get(), 15, 15), kRed);
    EXPECT_NE(GetPixel(device.get(), 5, 5), kRed);

    ComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    SIZEL extent{1234, 567};
    swatch->SetExtent(DVASPECT_CONTENT, &extent);
    ASSERT_EQ(swatch->Save(stream.Get(), TRUE), S_OK);
    const auto copy = Create<Swatch>();
    EXPECT_EQ(copy->Load(stream.Get()), STG_E_READFAULT);
    IStream_Reset(stream.Get());
    ASSERT_EQ(copy->Load(stream.Get()), S_OK);
    SIZEL loaded{};
    copy->GetExtent(DVASPECT_CONTENT, &loaded);
    EXPECT_EQ(std::pair(loaded.cx, loaded.cy), std::pair(1234L, 567L));
}

TEST(PropertyPage, HostsTheControlsOfItsTemplateOrDoesNotComeUp) {
    const TopWindow top;
    const RECT place{0, 0, 400, 300};
    const auto page = Create<Page>(kHostingDialog);
    EXPECT_EQ(page->Activate(top.Hwnd(), &place, TRUE), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(page->Show(SW_SHOW), E_UNEXPECTED);
    EXPECT_THAT(ChildrenOf(top.Hwnd()), testing::IsEmpty());

    const ServedClass served(kSwatchClass, [] { return Create<Swatch>()->KeepAlive(); });
    ASSERT_EQ(page->Activate(top.Hwnd(), &place, TRUE), S_OK);
    EXPECT_TRUE(page->HostedControl<IViewObject>(kHostedItem));
    EXPECT_FALSE(page->HostedControl<IViewObject>(kHostedItem + 1));
    page->Deactivate();
    EXPECT_FALSE(page->HostedControl<IViewObject>(kHostedItem));
}

TEST(PropertyPage, ReportsTheSizeThatItsDialogGets) {
    const TopWindow top;
    const ServedClass served(kSwatchClass, [] { return Create<Swatch>()->KeepAlive(); });
    for (auto [dialog, units] : {std::pair(kHostingDialog, RECT{0, 0, 251, 128}), {kOldStyleDialog, {0, 0, 100, 50}}}) {
        const auto page = Create<Page>(dialog);
        const SIZE size = PageInfoOf(*page.Get()).value().size;
        ASSERT_EQ(page->Activate(top.Hwnd(), &units, TRUE), S_OK);
        MapDialogRect(page->Hwnd(), &units);
        EXPECT_EQ(std::pair(size.cx, size.cy), std::pair(units.right, units.bottom));
    }
    EXPECT_FALSE(PageInfoOf(*Create<Page>(99).Get()));
}

TEST(Splitter, KeepsTheFirstPaneThroughResizingAndFollowsADrag) {
    const TopWindow top;
    Splitter splitter({.bar = Splitter::Vertical, .barWidth = 5, .position = 190});
    splitter.Create(top.Hwnd());
    const HWND window = splitter.Hwnd();
    const HWND left = CreateSystemChild(L"Static", window, 0), right = CreateSystemChild(L"Static", window, 0);
    splitter.SetPanes(left, right);
    Place(window, {0, 0, 100, 50});
    Place(window, {0, 0, 500, 50});
    EXPECT_THAT(Bounds(left), ElementsAre(0, 0, 190, 50));

    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(192, 10));
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(302, 10));
    EXPECT_EQ(splitter.Position(), 190);
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(302, 10));
    EXPECT_THAT(Bounds(right), ElementsAre(305, 0, 195, 50));
}

}  // namespace
