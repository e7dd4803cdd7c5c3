#include "components/frame/KeyboardMediator.h"

#include "platform/Wait.h"
#include "tests/common/TestWindows.h"
#include "tests/common/Testing.h"

using testing::ElementsAre;

namespace {

struct Sink : ComObject, _IMessageMediatorEvents {
    using Interfaces = InterfaceTable<_IMessageMediatorEvents>;

    STDMETHODIMP OnMediatorMessage(MSG* message) noexcept override {
        keys.push_back(message->wParam);
        return message->wParam == VK_F1 ? S_OK : S_FALSE;
    }

    std::vector<WPARAM> keys;
};

struct KeyWindow : TopWindow {
    Handled OnMessage(const Message& message) override {
        if (message.id != WM_KEYDOWN) return {};
        keys.push_back(message.wParam);
        return 0;
    }

    void Press(WPARAM key) const {
        PostMessageW(Hwnd(), WM_KEYDOWN, key, 0);
        MSG peeked;
        PeekMessageW(&peeked, Hwnd(), WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE);
        DispatchWaitingMessages();
    }

    std::vector<WPARAM> keys;
};

Object<KeyboardMediator> Started(const Object<Sink>& sink) {
    const auto mediator = Create<KeyboardMediator>();
    ComPtr<IConnectionPoint> point;
    DWORD cookie;
    ThrowIfFailed(mediator->FindConnectionPoint(__uuidof(_IMessageMediatorEvents), &point));
    ThrowIfFailed(point->Advise(sink.Get(), &cookie));
    ThrowIfFailed(mediator->Start());
    return mediator;
}

TEST(KeyboardMediator, ShowsEachKeyOnceAndWithholdsThoseThatASinkTakes) {
    KeyWindow window;
    const auto first = Create<Sink>(), second = Create<Sink>();
    const auto stopped = Started(first);
    auto released = Started(second);

    window.Press(VK_F1);
    window.Press(VK_F2);
    stopped->Stop();
    window.Press(VK_F3);
    released = nullptr;
    window.Press(VK_F4);

    EXPECT_THAT(first->keys, ElementsAre(VK_F1, VK_F2));
    EXPECT_THAT(second->keys, ElementsAre(VK_F2, VK_F3));
    EXPECT_THAT(window.keys, ElementsAre(VK_F2, VK_F3, VK_F4));
}

}  // namespace
