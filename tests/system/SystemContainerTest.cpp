// The "Device" window in the ActiveX container that Wine itself brings, which asks for things in its own way.

#include "host/DeviceWindow.h"
#include "platform/Handle.h"
#include "tests/common/DeviceWindowUnderTest.h"
#include "tests/common/TestWindows.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr wchar_t kContainerLibrary[] = L"atl100.dll";
constexpr char kCreateControl[] = "AtlAxCreateControlEx";
constexpr wchar_t kDeviceWindow[] = L"VK_6930_FF.TreePPFrame";

// Creates the control by its name and hosts it in the window, which the container takes over until it is destroyed.
using CreateControl = HRESULT(WINAPI*)(LPCOLESTR name, HWND window, IStream* stream, IUnknown** container,
                                       IUnknown** control, REFIID sinkInterface, IUnknown* sink);

TEST(SystemContainer, HostsTheDeviceWindowThroughEveryPageAndLetsItGo) {
    // The container's window procedure lives in the library, so the library outlives the window.
    const Owned<HMODULE, FreeLibrary> library(LoadLibraryW(kContainerLibrary));
    ASSERT_TRUE(library) << "Wine's " << ToAnsi(kContainerLibrary) << " is missing";
    const auto createControl =
        reinterpret_cast<CreateControl>(reinterpret_cast<void*>(GetProcAddress(library.get(), kCreateControl)));
    ASSERT_TRUE(createControl) << ToAnsi(kContainerLibrary) << " has no " << kCreateControl;

    DtmUnderTest dtm;
    dtm.SetUpNew();
    dtm.Connect();
    const TopWindow top;
    Owned<HWND, DestroyWindow> site(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                                    900, 600, top.Hwnd(), nullptr, nullptr, nullptr));
    ComPtr<IUnknown> container, control;
    ASSERT_EQ(createControl(kDeviceWindow, site.get(), nullptr, &container, &control, IID_NULL, nullptr), S_OK);
    ASSERT_TRUE(container && control);

    auto frame = Require<IDtmActiveXControl>(control);
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(frame->Init(Bstr(CreateGuidBSTR()), Bstr(CallOfFunction(dtm, L"Device")), dtm.As<IDtm>().Get(), &ok),
              S_OK);
    ASSERT_TRUE(ok);
    HWND window = nullptr;
    Require<IOleWindow>(control)->GetWindow(&window);
    ASSERT_TRUE(IsChild(site.get(), window));
    EXPECT_THAT(Bounds(window), ElementsAre(0, 0, 900, 600));

    const FrameUser user(window);
    const auto titles = user.PageTitles();
    EXPECT_EQ(titles.size(), 13u);
    std::set<HWND> shown;
    for (const std::wstring& title : titles) {
        user.ChoosePage(title);
        EXPECT_EQ(user.ChosenPage(), title);
        EXPECT_TRUE(user.Page() && IsWindowVisible(user.Page())) << ToAnsi(title);
        shown.insert(user.Page());
    }
    EXPECT_EQ(shown.size(), 13u);

    ASSERT_EQ(frame->PrepareToRelease(&ok), S_OK);
    EXPECT_TRUE(ok);
    site.reset();  // the container lets the control go with its window
    EXPECT_FALSE(IsWindow(window));
    EXPECT_THAT(dtm.frame->ErrorMessages(), IsEmpty());

    // Neither holds on to the other.
    frame = nullptr;
    control = nullptr;
    container = nullptr;
    dtm.Disconnect();
    dtm.Release();
    const auto canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"VK_6930_FF.dll"), "DllCanUnloadNow")));
    ASSERT_TRUE(canUnloadNow);
    EXPECT_TRUE(Eventually([&] { return canUnloadNow() == S_OK; }));
}

}  // namespace
