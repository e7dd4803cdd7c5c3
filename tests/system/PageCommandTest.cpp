#include "interfaces/Parameters.h"
#include "pages/On_ControlModeIds.h"
#include "parameters/ParameterFlags.h"
#include "parameters/ParameterIds.h"
#include "tests/system/ModePages.h"
#include "tests/system/PageFixture.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

namespace parameters {
constexpr int kMode = 3012, kToggle = 3048, kKP = 3040;
}
namespace info {
constexpr int kMode = 3016, kToggleMode = 3047, kLock = 3013, kToggleLock = 3048, kSerialNumber = 3038;
}

using PageCommands = PageFixture;

TEST_F(PageCommands, ToggleTakesTheValveOutOfServiceAndOpensTheGains) {
    dtm.Connect();
    const PageUnderTest page(dtm, CLSID_On_Parameters);
    EXPECT_EQ(page.Text(parameters::kMode), L"Auto");
    EXPECT_FALSE(page.IsEnabled(parameters::kKP));

    Texts traffic;
    std::vector<ULONGLONG> times;
    dtm.channel->faultOf = [&](const BusRequest& request) {
        if (request.address.index == 417 || request.address.index == 492) {
            traffic.push_back(request.Text());
            times.push_back(GetTickCount64());
        }
        return BusFault::None;
    };
    page.Click(parameters::kToggle);
    dtm.channel->faultOf = nullptr;

    ASSERT_THAT(traffic, ElementsAre("read 417.1", "write 417.1=01", "write 492.1=01", "read 417.2"));
    EXPECT_GE(times[2] - times[1], 2950u);
    EXPECT_GE(times[3] - times[2], 2950u);
    EXPECT_EQ(page.Text(parameters::kMode), L"OOS");
    EXPECT_TRUE(Eventually([&] { return page.IsEnabled(parameters::kKP); }));
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
}

TEST_F(PageCommands, AClickThatWaitedOutThePausesDoesNotToggleBack) {
    dtm.Connect();
    const PageUnderTest page(dtm, CLSID_On_Parameters);
    dtm.channel->latencyMs = std::nullopt;  // so that no wait takes the click from the queue
    dtm.channel->faultOf = [&](const BusRequest& request) {
        if (request.Text() == "write 492.1=01") PostMessageW(page.Item(parameters::kToggle), BM_CLICK, 0, 0);
        return BusFault::None;
    };

    page.Click(parameters::kToggle);
    dtm.channel->faultOf = nullptr;
    DispatchWaitingMessages();  // the click that came during the command

    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 417.1=01", "write 492.1=01"));
}

TEST_F(PageCommands, AValueThatTheDeviceDoesNotAcceptIsNeverCalledWritten) {
    ConnectOutOfService();
    const PageUnderTest page(dtm, CLSID_On_Parameters);
    ASSERT_TRUE(Eventually([&] { return page.IsEnabled(parameters::kKP) && page.Text(parameters::kKP) == L"50"; }));
    page.Type(parameters::kKP, L"120");
    dtm.As<IqvFdtParameterInfo>()->SetInfo(Variant(ULONG{par::KP}), Variant(PARINFO_FLAGS),
                                           Variant(ULONG{PARAM_DEVICE_READ | PARAM_OFFLINE_WRITE}));

    EXPECT_EQ(page->Apply(), E_FAIL);
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"was not written")));
}

TEST_F(PageCommands, OfflineAButtonOnlySaysSo) {
    const std::pair<const CLSID&, int> buttons[] = {{CLSID_On_DeviceInfo, 3047},  {CLSID_On_DeviceInfo, 3048},
                                                    {CLSID_On_Parameters, 3048},  {CLSID_On_Setup, 3044},
                                                    {CLSID_On_UserSetChar, 3034}, {CLSID_On_UserSetChar, 3035}};
    for (const auto& [page, button] : buttons) {
        PageUnderTest(dtm, page).Click(button);
        EXPECT_THAT(dtm.TakeMessages(), ElementsAre(L"Access denied. Device is not Online")) << button;
    }
}

TEST_F(PageCommands, AToggleStopsAtItsFirstFailureWithOneMessage) {
    dtm.Connect();
    const PageUnderTest page(dtm, CLSID_On_Parameters);

    dtm.channel->FailNext("write 417.1", BusFault::ServiceError);
    page.Click(parameters::kToggle);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 417.1=01"));
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(L"The target mode of the transducer block (FF address 417.1) could not "
                                                L"be written to the device. The command was stopped."));

    // The DTM still knows the mode from the first attempt.
    dtm.channel->FailNext("read 417.1", BusFault::ServiceError);
    page.Click(parameters::kToggle);
    EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(L"The target mode of the transducer block (FF address 417.1) could not "
                                                L"be read from the device. The command was stopped."));

    device.Set({417, 1}, "08");
    page.Click(parameters::kToggle);
    EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(StartsWith(L"Access denied")));
}

// The device took the first write of the toggle, so the other pages must show its new mode, whatever the message says,
// and already while it is up. The mode is the device's alone: the data set keeps its own.
TEST_F(PageCommands, AToggleStoppedHalfWayShowsTheModeThatTheDeviceIsIn) {
    ConnectOutOfService();
    const ModePages pages(dtm);
    ASSERT_TRUE(Eventually([&] { return pages.information.Text(info::kMode) == L"OOS"; }));
    const std::string stored = dtm.Value(par::TransducerActualMode);
    ASSERT_NE(stored, "UI1 16");
    dtm.TakeTraffic();
    std::vector<std::wstring> whileTold;
    dtm.frame->answerUser = [&](const UserMessage&) {
        whileTold = pages.Seen();
        return L"buttonOk";
    };

    dtm.channel->FailNext("write 492.1", BusFault::ServiceError);
    pages.parameters.Click(parameters::kToggle);

    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(EndsWith(L" (FF address 492.1) could not be written to the device. "
                                                         L"The command was stopped.")));
    EXPECT_THAT(dtm.TakeTraffic(), HasInOrder(Texts{"write 417.1=10", "write 492.1=10", "read 417.2"}));
    EXPECT_EQ(dtm.DeviceValue(par::TransducerActualMode), "UI1 16");
    EXPECT_EQ(whileTold, ModePages::Agreeing(L"Auto"));
    EXPECT_EQ(pages.Seen(), whileTold);
    EXPECT_EQ(dtm.Value(par::TransducerActualMode), stored);
}

// As above, but the device did not give its mode after that. No page may show the mode from before as the device's, nor
// offer what only that mode allowed. Refused or unanswered, the user hears of both in one message.
class AToggleStoppedHalfWay : public PageFixture, public testing::WithParamInterface<BusFault> {};

TEST_P(AToggleStoppedHalfWay, ForgetsTheModeThatItCouldNotReadAgain) {
    ConnectOutOfService();
    const ModePages pages(dtm);
    ASSERT_TRUE(Eventually([&] { return pages.Seen() == ModePages::Agreeing(L"OOS"); }));
    const std::string stored = dtm.Value(par::TransducerActualMode);
    std::vector<std::wstring> whileTold;
    dtm.frame->answerUser = [&](const UserMessage&) {
        whileTold = pages.Seen();
        return L"buttonOk";
    };

    dtm.channel->FailNext("write 492.1", BusFault::ServiceError);
    dtm.channel->FailNext("read 417.2", GetParam());
    pages.parameters.Click(parameters::kToggle);

    ASSERT_EQ(dtm.frame->userMessages.size(), 1u);
    EXPECT_EQ(dtm.frame->userMessages[0].type, L"messageStop");
    const std::wstring notRead =
        GetParam() == BusFault::Silence
            ? L"The device did not answer when \"Actual Mode\" (FF address 417.2) was read, and may have stopped "
              L"answering, so it is shown as not read."
            : L"The value \"Actual Mode\" (FF address 417.2) could not be read from the device, so it is shown as not "
              L"read.";
    EXPECT_THAT(dtm.TakeMessages(),
                ElementsAre(L"The second target mode of a mode change (FF address 492.1) could not be written to the "
                            L"device. The command was stopped. " +
                            notRead));
    EXPECT_EQ(dtm.DeviceValue(par::TransducerActualMode), "EMPTY");
    EXPECT_EQ(whileTold, ModePages::kUnread);
    EXPECT_EQ(pages.Seen(), whileTold);
    EXPECT_EQ(dtm.Value(par::TransducerActualMode), stored);
}

INSTANTIATE_TEST_SUITE_P(Faults, AToggleStoppedHalfWay, kRefusedOrUnanswered, RefusedOrUnanswered);

// What a command has switched is out of date until it is read again, and the message says so, and what the device
// confirmed. The lock is toggled twice: on, then off again.
TEST_F(PageCommands, ASwitchedValueThatCannotBeReadAgainIsShownAsNotRead) {
    ConnectOutOfService();
    const PageUnderTest information(dtm, CLSID_On_DeviceInfo);
    const PageUnderTest control(dtm, CLSID_On_ControlMode);
    ASSERT_TRUE(Eventually(
        [&] { return control.IsShown(IDC_TOGGLE_CONTROL_MODE) && information.Text(info::kLock) == L"Unlocked"; }));
    const struct {
        const PageUnderTest& page;
        int button;
        std::string write, read;
        int field;
        ParameterId id;
        std::wstring told;
    } cases[] = {
        {control, IDC_TOGGLE_CONTROL_MODE, "write 555.1", "read 555.1", IDC_CONTROL_MODE, par::ControlMode,
         L"The value \"Control Mode\" (FF address 555.1) could not be read from the device, so it is shown as "
         L"not read. The positioner was switched to discrete control."},
        {information, info::kToggleLock, "write 565", "read 565", info::kLock, par::WriteLock,
         L"The value \"Write Locking\" (FF address 565.0) could not be read from the device, so it is shown as "
         L"not read. The positioner was locked."},
        {information, info::kToggleLock, "write 565", "read 565", info::kLock, par::WriteLock,
         L"The value \"Write Locking\" (FF address 565.0) could not be read from the device, so it is shown as "
         L"not read. The positioner was unlocked."}};

    for (const auto& [page, button, write, read, field, id, told] : cases) {
        dtm.channel->faultOf = [&, written = false](const BusRequest& request) mutable {
            written |= request.Text().starts_with(write);
            return written && request.Text().starts_with(read) ? BusFault::ServiceError : BusFault::None;
        };
        page.Click(button);
        dtm.channel->faultOf = nullptr;

        ASSERT_EQ(dtm.frame->userMessages.size(), 1u) << read;
        EXPECT_EQ(dtm.frame->userMessages[0].type, L"messageExclamation") << read;
        EXPECT_THAT(dtm.TakeMessages(), ElementsAre(told));
        EXPECT_EQ(dtm.DeviceValue(id), "EMPTY") << read;
        EXPECT_EQ(page.Text(field), L"") << read;
    }
}

// What a command could not read again is forgotten by that command alone: a value that a later read brings is the
// device's, also through the commands that follow.
TEST_F(PageCommands, AValueThatACommandCouldNotReadAgainStaysOnceALaterReadHasBroughtIt) {
    ConnectOutOfService();
    const PageUnderTest information(dtm, CLSID_On_DeviceInfo);
    const PageUnderTest control(dtm, CLSID_On_ControlMode);
    ASSERT_TRUE(Eventually([&] { return control.IsShown(IDC_TOGGLE_CONTROL_MODE); }));
    dtm.channel->faultOf = [written = false](const BusRequest& request) mutable {
        written |= request.Text().starts_with("write 555.1");
        return written && request.Text().starts_with("read 555.1") ? BusFault::ServiceError : BusFault::None;
    };
    control.Click(IDC_TOGGLE_CONTROL_MODE);
    dtm.channel->faultOf = nullptr;
    ASSERT_EQ(dtm.DeviceValue(par::ControlMode), "EMPTY");
    ASSERT_TRUE(dtm.ReadFromDevice(par::ControlMode));
    ASSERT_EQ(control.Text(IDC_CONTROL_MODE), L"Discrete");
    dtm.TakeMessages();
    dtm.TakeWrites();

    information.Click(info::kToggleLock);

    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 565.0=01"));
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
    EXPECT_EQ(dtm.DeviceValue(par::ControlMode), "UI1 1");
    EXPECT_EQ(control.Text(IDC_CONTROL_MODE), L"Discrete");
}

TEST_F(PageCommands, TheWriteLockTogglesOnlyOutsideAutoAndFromAKnownState) {
    dtm.Connect();
    const PageUnderTest page(dtm, CLSID_On_DeviceInfo);
    EXPECT_TRUE(Eventually([&] { return page.Text(info::kSerialNumber).starts_with(L"VK6930-2408-001742"); }));

    page.Click(info::kToggleLock);
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(L"Access denied. Device is not in Out of Service Mode"));

    device.TakeOutOfService();
    device.Set({565}, "02");
    page.Click(info::kToggleLock);
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(StartsWith(L"Access denied")));
    EXPECT_THAT(dtm.TakeWrites(), IsEmpty());

    device.Set({565}, "00");
    page.Click(info::kToggleLock);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 565.0=01"));
    EXPECT_EQ(page.Text(info::kLock), L"Locked");

    page.Click(info::kToggleMode);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 417.1=10", "write 492.1=10"));
    EXPECT_EQ(page.Text(info::kMode), L"Auto");
}

TEST_F(PageCommands, ReadingTheCurveGoesOnAfterAFailureAndOwnsUpToIt) {
    dtm.Connect();
    const PageUnderTest page(dtm, CLSID_On_UserSetChar);
    dtm.TakeTraffic();
    device.Set({548, 11}, EncodeFloat(99));
    dtm.channel->FailNext("read 548.3", BusFault::ServiceError);

    page.Click(3035);

    EXPECT_EQ(dtm.channel->Traffic("read 548").size(), 11u);
    EXPECT_EQ(page.Text(3032), L"99.0");
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(L"The value \"User Set 20%\" (FF address 548.3) could not be read from "
                                                L"the device. The values shown may be out of date."));
}

TEST_F(PageCommands, NothingElseTouchesTheDeviceDuringACommandWhichOutlivesItsPage) {
    ConnectOutOfService();
    PageUnderTest page(dtm, CLSID_On_DeviceInfo);
    const PageUnderTest other(dtm, CLSID_On_Parameters);
    ASSERT_TRUE(Eventually([&] { return other.IsEnabled(parameters::kKP); }));
    other.Type(parameters::kKP, L"120");

    dtm.channel->faultOf = [&](const BusRequest& request) {
        if (request.Text() == "write 417.1=10") {
            other.Click(parameters::kToggle);
            EXPECT_EQ(other->Apply(), E_PENDING);
            page.Close();
        }
        return BusFault::None;
    };
    page.Click(info::kToggleMode);
    dtm.channel->faultOf = nullptr;

    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 417.1=10", "write 492.1=10"));
}

}  // namespace
