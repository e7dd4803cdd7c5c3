#include "platform/Wait.h"

#include "platform/Handle.h"
#include "tests/common/Testing.h"

namespace {

// A window that runs an action for every WM_APP posted to it.
struct Wait : testing::Test {
    static inline std::function<void()> onMessage;

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_APP) onMessage();
        return DefWindowProcW(window, message, w, l);
    }

    Wait() { SetWindowLongPtrW(window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)); }
    void Post() const { PostMessageW(window.get(), WM_APP, 0, 0); }

    const Owned<HWND, DestroyWindow> window{CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, 0, 0)};
    const Event event;
};

TEST_F(Wait, WakesForAMessageThatWasAlreadySeen) {
    onMessage = [this] { event.Set(); };
    Post();
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_TRUE(WaitWithMessagePump(event.Handle(), 5000));
}

TEST_F(Wait, TakesAMessageThatCameInTimeWhileTheThreadWasBusy) {
    bool first = true;
    onMessage = [&] { std::exchange(first, false) ? Sleep(600) : static_cast<void>(event.Set()); };
    Post();
    Post();
    EXPECT_TRUE(WaitWithMessagePump(event.Handle(), 300));
}

TEST_F(Wait, TimesOutUnderASteadyFlowOfMessages) {
    onMessage = [this] { Post(); };
    Post();
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(WaitWithMessagePump(event.Handle(), 200));
    EXPECT_GE(GetTickCount64() - start, 200u);
}

TEST_F(Wait, LeavesTheQuitMessageForTheApplication) {
    PostQuitMessage(7);
    PauseWithMessagePump(50);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

}  // namespace
