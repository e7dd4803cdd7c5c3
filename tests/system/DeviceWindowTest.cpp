// The "Device" window as a whole: its tree, its layout, its keyboard, and the ways in which it closes.

#include <commctrl.h>

#include "interfaces/Displays.h"
#include "interfaces/StatusItems.h"
#include "pages/On_ParametersIds.h"
#include "parameters/ParameterIds.h"
#include "platform/Scope.h"
#include "support/xml/XmlQuery.h"
#include "tests/common/DeviceWindowUnderTest.h"
#include "tests/common/TestWindows.h"
#include "ui/ControlIds.h"
#include "ui/FrameIds.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr wchar_t kParametersPage[] = L"Control Parameters";
constexpr int kActuatorDirection = 3035;  // a combo box of the setup page

struct DeviceFrame : testing::Test, DeviceWindowUnderTest {
    void OpenParameters() {
        Open(kParametersPage);
        for (const int field : {IDC_DEADBAND, IDC_KF, IDC_KP, IDC_KI, IDC_KD, IDC_KP_FINE, IDC_KI_FINE, IDC_KD_FINE})
            ASSERT_TRUE(Eventually([&] { return !Text(field).empty(); }));
    }

    void OpenWithAnEdit() {
        dtm.channel->device.TakeOutOfService();
        OpenParameters();
        Type(IDC_KP, L"120");
    }

    std::vector<std::string> Writes() const { return dtm.channel->Traffic("write"); }

    // The frame's audit trail from the given call on.
    std::vector<std::string> AuditCallsFrom(size_t first) const {
        std::vector<std::string> methods;
        for (size_t index = first; index < dtm.frame->calls.size(); ++index)
            if (const std::string& method = dtm.frame->calls[index].method;
                method.ends_with("Transaction") || method == "OnAuditTrailEvent")
                methods.push_back(method);
        return methods;
    }
    HWND FrameItem(int id) const { return GetDlgItem(m_frame, id); }

    long Status(StatusItem item) const {
        long value = 0;
        Require<IqvFDTStatusBar>(ControlSite::ControlIn(FrameItem(IDC_STATUS_BAR)))->GetItem(item, &value);
        return value;
    }
};

using DeviceFrameAlone = DeviceFrame;

TEST_F(DeviceFrame, OpensWithThirteenPagesAndNothingToApply) {
    Open();
    EXPECT_THAT(PageTitles(), ElementsAre(L"Device Information", L"Control Mode", L"Position Control", L"Position Plot",
                                          L"Discrete Control", L"Discrete Plot", L"Calibration", kParametersPage,
                                          L"User Characterisation", L"Setup", L"Partial Stroke Test", L"Device Status",
                                          L"Master Reset"));
    EXPECT_EQ(ChosenPage(), L"Device Information");
    std::set<HWND> shown;
    for (const std::wstring& title : PageTitles()) {
        ChoosePage(title);
        if (Page()) shown.insert(Page());
    }
    EXPECT_EQ(shown.size(), 13u);
    EXPECT_FALSE(IsEnabled(IDC_APPLY));
    EXPECT_THAT(Writes(), IsEmpty());
    EXPECT_THAT(dtm.frame->ErrorMessages(), IsEmpty());

    Variant name;
    Hosted<IqvFDTParamGroupDisplay>(IDC_HEADER)->ReadValue(par::DeviceName, name.Receive());
    EXPECT_EQ(Describe(name), "BSTR VK-6930/VK-8830 FF");
    EXPECT_EQ(Status(STATUS_CONNECTION), CONNECTION_ONLINE);
    dtm.channel->AbortLink();
    EXPECT_TRUE(Eventually([this] { return Status(STATUS_CONNECTION) == CONNECTION_OFFLINE; }));
}

TEST_F(DeviceFrame, FillsTheRoomThatItIsGiven) {
    Open();
    window->Resize({900, 600});
    EXPECT_THAT(Bounds(FrameItem(IDC_HEADER)), ElementsAre(0, 0, 900, 75));
    EXPECT_THAT(Bounds(GetParent(Tree())), ElementsAre(2, 77, 896, 443));
    EXPECT_THAT(Bounds(Tree()), ElementsAre(0, 0, 190, 443));
    EXPECT_THAT(Bounds(FrameItem(IDOK)), ElementsAre(325, 536, 75, 23));
    EXPECT_THAT(Bounds(FrameItem(IDCANCEL)), ElementsAre(416, 536, 75, 23));
    EXPECT_THAT(Bounds(FrameItem(IDC_APPLY)), ElementsAre(507, 536, 75, 23));
    EXPECT_THAT(Bounds(FrameItem(IDC_STATUS_BAR)), ElementsAre(0, 576, 900, 24));

    window->Resize({200, 63});
    EXPECT_FALSE(IsShown(IDOK));
    window->Resize({200, 300});
    EXPECT_THAT(Bounds(FrameItem(IDOK)), ElementsAre(7, 236, 75, 23));
    EXPECT_TRUE(IsShown(IDOK));
}

TEST_F(DeviceFrame, NamesItsOwnParametersAndThoseOfItsPages) {
    Open();
    for (const Variant& kind : {Variant(16L), MakeVariantArray({16L, dtm.As<IUnknown>().Get()})}) {
        Variant answer;
        ASSERT_EQ(Require<IqvFdtActiveXInfo>(window->Control())->GetInfo(kind, answer.Receive()), S_OK);
        const auto ids = ElementsOf<const ULONG>(answer, VT_UI4);
        EXPECT_EQ(ids.front(), par::DeviceName);
        EXPECT_EQ(std::ranges::count(ids, par::KP), 1);
        EXPECT_GT(std::ranges::count(ids, par::TransducerActualMode), 1);
    }
}

TEST_F(DeviceFrame, ApplyWritesTheEditsInOneAuditTransaction) {
    OpenParameters();
    Answer(L"buttonYes");
    Click(IDC_TOGGLE_MODE);
    ASSERT_TRUE(Eventually([this] { return IsEnabled(IDC_KP); }));
    dtm.TakeTraffic();

    Type(IDC_KP, L"120");
    Type(IDC_DEADBAND, L"1,26");
    ChoosePage(L"Setup");
    const size_t started = dtm.frame->CountOf("OnStartTransaction"), ended = dtm.frame->CountOf("OnEndTransaction");
    Click(IDC_APPLY);
    EXPECT_THAT(Writes(), ElementsAre("write 551.0=3FA66666", "write 550.1=0078"));
    EXPECT_EQ(dtm.frame->CountOf("OnStartTransaction"), started + 1);
    EXPECT_EQ(dtm.frame->CountOf("OnEndTransaction"), ended + 1);
    EXPECT_FALSE(IsEnabled(IDC_APPLY));
    EXPECT_TRUE(StaysOpen());
}

// Reads of one record may be in flight together. The one that goes unanswered must not take back the value that the
// answer to a later one has brought.
TEST_F(DeviceFrame, AnUnansweredReadLeavesTheValueThatALaterReadBrought) {
    OpenParameters();
    bool lateAnswerCame = false;
    // The page's own reads of the record may still be on their way, but the posted read goes out inside the call,
    // so it is the one that is held back.
    dtm.channel->FailNext("read 550.1", BusFault::Late, [&] { lateAnswerCame = true; });
    const ULONGLONG asked = GetTickCount64();
    ASSERT_TRUE(dtm.PostRead(par::KP));

    dtm.channel->device.Set({550, 1}, "0079");
    ASSERT_TRUE(dtm.ReadFromDevice(par::KP));
    EXPECT_EQ(Text(IDC_KP), L"121");

    // The first read's time-out comes at 5 s, and its answer half a second later finds nothing waiting for it.
    ASSERT_TRUE(dtm.AwaitNoResponseReport(par::KP, 10000));
    ASSERT_TRUE(Eventually([&] { return lateAnswerCame; }, 10000));
    EXPECT_GE(GetTickCount64() - asked, 5000u);
    EXPECT_EQ(dtm.DeviceValue(par::KP), "UI2 121");
    EXPECT_EQ(Text(IDC_KP), L"121");
    EXPECT_EQ(Marker(IDC_KP), L"");
    EXPECT_TRUE(dtm.Online());
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
}

TEST_F(DeviceFrame, ARefusedWriteLeavesItOpenAndDirtyAtThatPage) {
    OpenWithAnEdit();
    ChoosePage(L"Setup");
    dtm.channel->FailNext("write 550.1", BusFault::ServiceError);
    Click(IDOK);
    EXPECT_TRUE(StaysOpen());
    EXPECT_EQ(ChosenPage(), kParametersPage);
    EXPECT_EQ(Text(IDC_KP), L"120");
    EXPECT_TRUE(IsEnabled(IDC_APPLY));

    Click(IDOK);
    EXPECT_TRUE(Closes());
    EXPECT_THAT(Writes(), ElementsAre("write 550.1=0078", "write 550.1=0078"));
}

TEST_F(DeviceFrame, AValueStaysLiveInOneWindowWhenAnotherHidesItsPage) {
    constexpr int kActualMode = 3049;  // the analog block's, which the page reads every two seconds
    Open(L"Position Control");
    const DeviceWindow second(dtm);
    const FrameUser secondUser(second.ControlWindow());
    secondUser.ChoosePage(L"Position Control");
    ASSERT_TRUE(Eventually([&] { return secondUser.Text(kActualMode) == L"Auto"; }));

    ChoosePage(L"Setup");
    dtm.channel->device.Set({od::AnalogMode, od::kTarget}, "08");
    EXPECT_TRUE(Eventually([&] { return secondUser.Text(kActualMode) == L"Man"; }));
}

TEST_F(DeviceFrame, ComesBackWhenItsContainerActivatesItAgain) {
    OpenWithAnEdit();
    const auto control = Require<IOleObject>(window->Control());
    ASSERT_EQ(Require<IOleInPlaceObject>(control)->InPlaceDeactivate(), S_OK);
    ASSERT_EQ(control->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
    m_frame = window->ControlWindow();

    ASSERT_TRUE(Eventually([this] { return Page() && Text(IDC_KP) == L"50"; }));
    EXPECT_EQ(ChosenPage(), kParametersPage);
    EXPECT_EQ(Status(STATUS_CONNECTION), CONNECTION_ONLINE);
    Click(IDC_APPLY);
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(testing::HasSubstr(L"\"KP\" was not written")));

    Type(IDC_KI, L"41");
    Click(IDOK);
    EXPECT_TRUE(Closes());
    EXPECT_THAT(Writes(), ElementsAre("write 550.2=0029"));
}

struct Closing : DeviceFrame, testing::WithParamInterface<bool> {
    // With the frame's Close button, or from the frame application.
    void Close() { GetParam() ? Click(IDCANCEL) : static_cast<void>(window->Close()); }
};

TEST_P(Closing, CancelKeepsTheEditAndNoDropsIt) {
    OpenWithAnEdit();
    Answer(L"buttonCancel");
    Close();
    ASSERT_TRUE(StaysOpen());
    EXPECT_EQ(Text(IDC_KP), L"120");

    Answer(L"buttonNo");
    Close();
    EXPECT_TRUE(Closes());
    EXPECT_THAT(Writes(), IsEmpty());
    ASSERT_EQ(dtm.frame->userMessages.size(), 2u);
    EXPECT_EQ(dtm.frame->userMessages[0].text, L"Apply changes?");
    EXPECT_EQ(dtm.frame->userMessages[0].buttons, L"buttonsYesNoCancel");
}

TEST_P(Closing, YesClosesOnlyOnceTheEditIsInTheDevice) {
    OpenWithAnEdit();
    Answer(L"buttonYes");
    dtm.channel->FailNext("write", BusFault::ServiceError);
    Close();
    ASSERT_TRUE(StaysOpen());

    dtm.TakeTraffic();
    Close();
    EXPECT_TRUE(Closes());
    EXPECT_THAT(Writes(), ElementsAre("write 550.1=0078"));
}

TEST_P(Closing, YesRecordsTheEditAsApplyDoes) {
    OpenWithAnEdit();
    Answer(L"buttonYes");
    const size_t first = dtm.frame->calls.size();
    Close();
    EXPECT_TRUE(Closes());
    EXPECT_THAT(Writes(), ElementsAre("write 550.1=0078"));
    EXPECT_THAT(AuditCallsFrom(first), ElementsAre("OnStartTransaction", "OnAuditTrailEvent", "OnEndTransaction"));
}

INSTANTIATE_TEST_SUITE_P(DeviceFrame, Closing, testing::Bool());

TEST_F(DeviceFrame, OkRecordsTheEditAsApplyDoes) {
    OpenWithAnEdit();
    const size_t first = dtm.frame->calls.size();
    Click(IDOK);
    EXPECT_TRUE(Closes());
    EXPECT_THAT(Writes(), ElementsAre("write 550.1=0078"));
    ASSERT_THAT(AuditCallsFrom(first), ElementsAre("OnStartTransaction", "OnAuditTrailEvent", "OnEndTransaction"));
    EXPECT_THAT(dtm.frame->CallsOf("OnAuditTrailEvent").back().arguments[0],
                testing::AllOf(testing::HasSubstr(L"\"Parameter KP (VT_UI2)\""), testing::HasSubstr(L"\"120\"")));
}

TEST_F(DeviceFrame, ApplyRecordsOnlyTheWritesThatTheDeviceConfirmed) {
    OpenWithAnEdit();
    Type(IDC_KI, L"41");
    dtm.channel->FailNext("write 550.1", BusFault::ServiceError);
    const size_t first = dtm.frame->calls.size();
    Click(IDC_APPLY);

    EXPECT_THAT(Writes(), ElementsAre("write 550.1=0078", "write 550.2=0029"));
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(L"The value of \"KP\" was not written."));
    ASSERT_THAT(AuditCallsFrom(first), ElementsAre("OnStartTransaction", "OnAuditTrailEvent", "OnEndTransaction"));
    const XmlDocument event = LoadXmlString(dtm.frame->CallsOf("OnAuditTrailEvent").back().arguments[0]);
    const auto audited = [&](const wchar_t* query) { return GetXmlValueBSTR(event, query); };
    EXPECT_EQ(audited(L"//AuditTrailVariableEvent/@fdt:name"), L"Parameter KI (VT_UI2)");
    EXPECT_EQ(audited(L"//ChangedFrom/AuditTrailVariable/@fdt:display"), L"40");
    EXPECT_EQ(audited(L"//ChangedTo/AuditTrailVariable/@fdt:display"), L"41");
}

TEST_F(DeviceFrame, WhileACommandHasTheDeviceApplyAndOkSaySoAndChangeNothing) {
    constexpr int kPvZero = 3019;
    dtm.channel->device.TakeOutOfService();
    Open(L"Setup");
    ASSERT_TRUE(Eventually([&] { return IsEnabled(kPvZero) && !Text(kPvZero).empty(); }));
    Type(kPvZero, L"77");
    ChoosePage(kParametersPage);
    ASSERT_TRUE(Eventually([&] { return !Text(IDC_KP).empty(); }));
    const size_t first = dtm.frame->calls.size();

    std::wstring pageMeanwhile;
    bool applyMeanwhile = false;
    dtm.channel->faultOf = [&](const BusRequest& request) {
        if (request.Text() == "write 417.1=10") {
            Click(IDC_APPLY);
            Click(IDOK);
            pageMeanwhile = ChosenPage();
            applyMeanwhile = IsEnabled(IDC_APPLY);
        }
        return BusFault::None;
    };
    Click(IDC_TOGGLE_MODE);
    dtm.channel->faultOf = nullptr;

    const std::wstring busy = L"The device is busy with another command. Please try again when it has finished.";
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(busy, busy));
    EXPECT_THAT(Writes(), ElementsAre("write 417.1=10", "write 492.1=10"));
    EXPECT_THAT(AuditCallsFrom(first), IsEmpty());
    EXPECT_EQ(pageMeanwhile, kParametersPage);
    EXPECT_TRUE(applyMeanwhile);
    EXPECT_TRUE(StaysOpen());
}

TEST_F(DeviceFrame, TheDtmClosesItWhenItIsReleasedAndBothLibrariesCanUnload) {
    Open(L"Setup");
    dtm.Disconnect();
    Answer(L"buttonYes");
    dtm.Release();
    EXPECT_TRUE(Closes());

    for (const wchar_t* library : {L"VK_6930_FF.dll", L"VK_6930_FF_Components.dll"}) {
        const auto canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(library), "DllCanUnloadNow")));
        ASSERT_TRUE(canUnloadNow);
        EXPECT_TRUE(Eventually([&] { return canUnloadNow() == S_OK; })) << ToAnsi(library);
    }

    // Nothing of the unloaded libraries, such as a window class or a hook, is in the way of the next window.
    CoFreeUnusedLibrariesEx(0, 0);
    EXPECT_FALSE(GetModuleHandleW(L"VK_6930_FF.dll"));
    DeviceWindowUnderTest next;
    next.Open();
    EXPECT_TRUE(next.Page());
}

TEST_F(DeviceFrameAlone, TabGoesRoundTreePageAndButtonsInBothDirections) {
    OpenWithAnEdit();
    std::vector<HWND> stops = {Tree()};
    for (const HWND item : ChildrenOf(Page()))
        if ((WindowStyle(item) & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE))
            stops.push_back(item);
    for (const int button : {IDOK, IDCANCEL, IDC_APPLY}) stops.push_back(FrameItem(button));
    stops.push_back(Tree());

    SetFocus(Tree());
    for (const BYTE modifier : {0, VK_SHIFT}) {
        for (size_t stop = 1; stop < stops.size(); ++stop) {
            Press(VK_TAB, modifier);
            ASSERT_EQ(ChildContaining(GetParent(stops[stop]), GetFocus()), stops[stop]) << "stop " << stop;
        }
        std::ranges::reverse(stops);
    }
}

TEST_F(DeviceFrameAlone, EscapeTakesAnEditBackAndEnterIsOk) {
    dtm.channel->device.TakeOutOfService();
    OpenParameters();
    const std::wstring before = Text(IDC_KI);
    Type(IDC_KI, L"77");
    Press(VK_ESCAPE);
    ASSERT_TRUE(StaysOpen());
    EXPECT_EQ(Text(IDC_KI), before);

    Type(IDC_KP, L"120");
    Press(VK_RETURN);
    EXPECT_TRUE(Closes());
    EXPECT_THAT(Writes(), ElementsAre("write 550.1=0078"));
    EXPECT_EQ(dtm.frame->CountOf("CloseActiveXControlRequest"), 1u);
}

TEST_F(DeviceFrameAlone, NoKeyChangesAValueUnseenOrInTheMiddleOfAnApply) {
    constexpr int kPvZero = 3019;
    OpenWithAnEdit();
    ChoosePage(L"Setup");
    ASSERT_TRUE(Eventually([&] { return !Text(kPvZero).empty(); }));
    Type(kPvZero, L"77");
    const HWND field = Item(kPvZero);
    dtm.channel->faultOf = [](const BusRequest& request) {
        if (!request.Text().starts_with("write")) return BusFault::None;
        Press('1');
        return BusFault::ServiceError;
    };

    Press(VK_RETURN);
    ASSERT_EQ(ChosenPage(), kParametersPage);
    Press('2');
    EXPECT_EQ(WindowText(field), L"77");
}

TEST_F(DeviceFrameAlone, EnterOnCloseOrInAnOpenListIsNotOk) {
    OpenWithAnEdit();
    Answer(L"buttonCancel");
    SetFocus(FrameItem(IDCANCEL));
    Press(VK_RETURN);
    EXPECT_EQ(dtm.frame->userMessages.size(), 1u);

    ChoosePage(L"Setup");
    SetFocus(Item(kActuatorDirection));
    SendMessageW(Item(kActuatorDirection), CB_SHOWDROPDOWN, TRUE, 0);
    Press(VK_RETURN);
    ASSERT_TRUE(StaysOpen());
    EXPECT_FALSE(SendMessageW(Item(kActuatorDirection), CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_THAT(Writes(), IsEmpty());
}

}  // namespace
