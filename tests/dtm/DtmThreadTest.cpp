#include "dtm/thread/DtmThread.h"

#include "dtm/thread/qvFDT_ThreadManagerImpl.h"
#include "host/FrameContainer.h"
#include "platform/Wait.h"
#include "tests/common/DtmUnderTest.h"

namespace {

HRESULT Post(const Object<CDtmThread>& thread, const Variant& id, const Variant& param = {}) {
    Variant unused;
    return thread->PostDtmMessage(id, param, unused.Receive());
}

TEST(DtmThread, MessagesAreCheckedOnArrival) {
    const auto thread = Create<CDtmThread>();
    const Variant transfer = SOnlineParamData(L"1", L"FDT").Pack();
    const struct {
        Variant id, param;
        HRESULT result;
    } cases[] = {
        {0, {}, S_FALSE},
        {23, {}, S_FALSE},
        {36, {}, S_FALSE},
        {L"twelve", {}, DISP_E_TYPEMISMATCH},
        {L"12", {}, S_OK},
        {CHECK_UPDOWNLOAD_AGAIN, DOWNLOAD, S_OK},
        {GO_ONLINE, 0, E_FAIL},
        {ATTACH_DTM_SYNC, 5, E_FAIL},
        {ADD_CYCLIC_PARAMETER, L"not packed", E_FAIL},
        {UPLOAD, L"not packed", E_FAIL},
        {DOWNLOAD, transfer, S_OK},
        {UPLOAD, transfer, E_FAIL},
        {CANCEL_UPDOWNLOAD, L"1", E_NOINTERFACE},
    };
    for (const auto& [id, param, result] : cases) EXPECT_EQ(Post(thread, id, param), result) << Describe(id);
}

TEST(DtmThread, AnEventThatItsWaiterHasClosedIsNotConfusedWithAnother) {
    auto thread = Create<CDtmThread>();
    const auto postWith = [&](const Event& event) {
        ASSERT_EQ(Post(thread, ATTACH_FRAME_SYNC, MakeVariantArray({AsJobParameter(event), Variant()})), S_OK);
    };
    const Event awaited;
    postWith(awaited);
    postWith(Event());
    const Event newcomer;  // gets the handle that has just become free

    thread = nullptr;
    EXPECT_TRUE(awaited.IsSet()) << "a message that is dropped lets its waiter go too";
    EXPECT_FALSE(newcomer.IsSet());
}

TEST(DtmThread, NoMessageIsLostOrOvertakenWhileTheThreadWaitsInACall) {
    const auto frame = Create<FrameContainer>();
    CqvFDT_ThreadManagerImpl manager;
    const auto close = [&](int window) {
        return manager.PostDtmMessage(APPLICATION_CLOSED, Variant(std::to_wstring(window)));
    };
    EXPECT_EQ(close(0), E_FAIL);
    ASSERT_EQ(manager.StartThread(nullptr), S_OK);
    ASSERT_EQ(manager.PostDtmMessageSync(ATTACH_FRAME_SYNC, frame->ControllingUnknown()), S_OK);

    constexpr int kWindows = 50;
    frame->onCall = [&](const FrameCall& call) {
        if (call.arguments[0] != L"0") return;
        for (int window = 1; window < kWindows; ++window) close(window);
        PauseWithMessagePump(100);
    };
    close(0);
    EXPECT_TRUE(Eventually([&] { return frame->calls.size() == kWindows; }));
    manager.StopThread();

    for (size_t i = 0; i < frame->calls.size(); ++i) EXPECT_EQ(frame->calls[i].arguments[0], std::to_wstring(i));
    EXPECT_EQ(close(0), E_FAIL);
}

TEST(DtmThread, EachNoticeReachesItsOwnCallbackOfTheFrame) {
    DtmUnderTest dtm;
    CqvFDT_ThreadManagerImpl manager;
    ASSERT_EQ(manager.StartThread(nullptr), S_OK);
    const std::pair<DtmThreadMessage, Variant> messages[] = {
        {ATTACH_DTM, dtm.As<IUnknown>().Get()},
        {ATTACH_FRAME, dtm.frame->ControllingUnknown()},
        {NOTIFY_FRAME_SIGNAL, {}},
        {NOTIFY_FRAME_TEXT, L"channel"},
        {NOTIFY_FRAME_TEXT_2, L"call"},
        {NO_ACTION, {}},
        {PARAMETER_CHANGED, L"dropped before the DTM is initialised"},
        {STATE_DOCUMENT, L"states"},
    };
    for (const auto& [id, param] : messages) EXPECT_EQ(manager.PostDtmMessage(id, param), S_OK) << id;
    manager.StopThread();

    std::vector<std::string> heard;
    for (const FrameCall& call : dtm.frame->calls)
        heard.push_back(call.method + (call.arguments.empty() ? "" : " " + ToAnsi(call.arguments[0])));
    EXPECT_THAT(heard, testing::ElementsAre("OnNavigation", "OnChannelFunctionChanged channel", "OnPrint call",
                                            "OnStateChanged states"));
}

TEST(DtmThread, AThreadKeepsTheModuleLockedUntilItEnds) {
    const Event go;
    const ApartmentThread thread([go] { WaitWithMessagePumpInfinite(go.Handle()); });
    EXPECT_TRUE(Module::IsLocked());
    go.Set();
    WaitWithMessagePumpInfinite(thread.Handle());
    EXPECT_FALSE(Module::IsLocked());
}

}  // namespace
