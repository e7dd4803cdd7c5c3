// A device value that is forgotten opens nothing that its known value kept closed, on any page or in the flags that a
// frame reads, and changes nothing that is stored: whether a read's time-out forgets it, a command that cannot read it
// again, or a reset.

#include <map>

#include "pages/On_ParametersIds.h"
#include "parameters/ParameterIds.h"
#include "platform/Scope.h"
#include "tests/system/ModePages.h"
#include "tests/system/PageFixture.h"

namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr int kToggleLock = 3048, kDeviceReset = 3050;
constexpr int kPositionOutput = 3054, kOpenOutputControl = 3003;
constexpr wchar_t kMasterReset[] = L"Master Reset";

enum class Way { TimeOut, Command, Reset, ResetWhoseLinkDrops };

// The device as it is before the forgetting. A reset asks for out of service.
struct Device {
    bool outOfService;
    BusData lock = "00", control = "00";
};

struct Row {
    const char* name;
    Device device;
    Way way;
    // What goes unread, as the bus shows it. A time-out forgets it after a read of the parameter, as a page posts it.
    std::string read;
    ULONG posted = 0;
    // A command: its page, its button, and its write, after whose confirmation the read is refused.
    const wchar_t* page = nullptr;
    int button = 0;
    std::string write = {};
    // What the device's confirmation of that write opens: "page item".
    std::vector<std::string> openedByTheWrite = {};
    // What the command stores of what it reads again.
    std::vector<ULONG> storedByItsReads = {};
};

// What the technician and the frame see, and what is stored.
struct Seen {
    std::map<std::string, std::pair<bool, bool>> items;  // "page item" -> shown, usable
    bool apply = false;
    std::vector<Held> held;
    bool dirty = false;
};

class ForgottenValues : public PageFixture {
protected:
    // Every page in turn; online each has read what it shows.
    Seen SeeAll() {
        Seen seen;
        // A page that is shown again reads only as its periods come round, and this one reads nothing.
        ChoosePage(kMasterReset);
        for (const std::wstring& page : PageTitles()) {
            if (dtm.Online())
                ChooseSettled(page);
            else
                ChoosePage(page);
            for (const int id : Items())
                seen.items[ToAnsi(page) + " " + std::to_string(id)] = {IsShown(id), IsEnabled(id)};
        }
        seen.apply = IsEnabled(kApply);
        seen.held = HeldBy(dtm);
        seen.dirty = dtm.IsDirty();
        return seen;
    }

    // What has been shown or made usable since, on the pages, and in the flags of the parameters.
    static std::vector<std::string> Opened(const Seen& before, const Seen& after) {
        std::vector<std::string> opened;
        for (const auto& [item, now] : after.items) {
            const auto was = before.items.find(item);
            const auto [shown, usable] = was == before.items.end() ? std::pair(false, false) : was->second;
            if ((now.first && !shown) || (now.second && !usable)) opened.push_back(item);
        }
        if (after.apply && !before.apply) opened.push_back("Apply");
        for (size_t i = 0; i < after.held.size(); ++i) {
            const ULONG was = before.held[i].flags, now = after.held[i].flags;
            if ((now & PARAM_OFFLINE_WRITE) && !(was & PARAM_OFFLINE_WRITE))
                opened.push_back(std::to_string(after.held[i].id) + " editable");
            if (!(now & PARAM_INVALID) && (was & PARAM_INVALID))
                opened.push_back(std::to_string(after.held[i].id) + " valid");
        }
        return opened;
    }

    static std::vector<std::string> Stored(const std::vector<Held>& held, const std::vector<ULONG>& except) {
        std::vector<std::string> values;
        for (const Held& parameter : held)
            if (!std::ranges::count(except, parameter.id))
                values.push_back(std::to_string(parameter.id) + " " + parameter.value);
        return values;
    }
};

class AForgottenValue : public ForgottenValues, public testing::WithParamInterface<Row> {};

TEST_P(AForgottenValue, OpensNothingThatItKeptClosedAndChangesNothingStored) {
    const Row& row = GetParam();
    if (row.device.outOfService) device.TakeOutOfService();
    device.Set({od::WriteLock}, row.device.lock);
    device.Set({od::ControlMode, 1}, row.device.control);
    device.keepsLinkOnRestart = row.way == Way::Reset;
    OpenSettled(kMasterReset);
    dtm.Save();
    const Seen before = SeeAll();
    ASSERT_FALSE(before.dirty);
    // A command stores what the device has confirmed, so what is stored after its last answer is what the forgetting
    // at its end must keep; besides what the command itself stores of what it reads.
    Seen atTheForgetting = before;
    bool written = false;

    switch (row.way) {
        case Way::TimeOut: TimeOut(row.read, row.posted); break;
        case Way::Command: {
            const ScopedValue answered(dtm.channel->onAnswered, [&](const BusRequest& request) {
                written |= request.Text().starts_with(row.write);
                if (!written) return;
                atTheForgetting.held = HeldBy(dtm);
                atTheForgetting.dirty = dtm.IsDirty();
            });
            dtm.channel->faultOf = [&](const BusRequest& request) {
                return written && request.Text().starts_with(row.read) ? BusFault::ServiceError : BusFault::None;
            };
            ChoosePage(row.page);
            Click(row.button);
            ASSERT_TRUE(written);
            EXPECT_THAT(dtm.TakeMessages(), testing::Contains(testing::HasSubstr(L"so it is shown as not read.")));
            break;
        }
        case Way::Reset:
        case Way::ResetWhoseLinkDrops:
            ChoosePage(kMasterReset);
            Answer(L"buttonOk");
            if (row.way == Way::ResetWhoseLinkDrops) dtm.channel->FailNext("write 529", BusFault::Abort);
            dtm.channel->faultOf = [reset = false](const BusRequest& sent) mutable {
                reset |= sent.Text().starts_with("write 529");
                return reset && sent.kind == BusRequest::Read ? BusFault::ServiceError : BusFault::None;
            };
            Click(kDeviceReset);
            EXPECT_THAT(dtm.TakeWrites(), testing::ElementsAre("write 529.0=00FE"));
            ASSERT_EQ(dtm.Online(), row.way == Way::Reset);
            break;
    }

    // No later value opens it either, such as the actual mode's, which decides the same as the lock. No page reads it
    // again by itself.
    if (dtm.Online()) dtm.ReadFromDevice(par::TransducerActualMode);
    const Seen after = SeeAll();
    EXPECT_THAT(Opened(before, after), ElementsAreArray(row.openedByTheWrite));
    EXPECT_THAT(Stored(after.held, row.storedByItsReads),
                ElementsAreArray(Stored(atTheForgetting.held, row.storedByItsReads)));
    EXPECT_EQ(after.dirty, atTheForgetting.dirty);
    dtm.channel->faultOf = nullptr;
}

const Device kLockedOutOfService{true, "01"}, kInAuto{false}, kDiscreteOutOfService{true, "00", "01"};

INSTANTIATE_TEST_SUITE_P(
    Rows, AForgottenValue,
    testing::Values(
        Row{"LockedOutOfService_LockUnanswered", kLockedOutOfService, Way::TimeOut, "read 565", par::WriteLock},
        Row{"InDiscreteControl_ControlModeUnanswered", kDiscreteOutOfService, Way::TimeOut, "read 555.1",
            par::ControlMode},
        Row{"InAuto_ActualModeUnanswered", kInAuto, Way::TimeOut, "read 417.2", par::TransducerActualMode},
        // The toggle unlocks; the confirmation tells so and the mirror stores it, but the lock is then forgotten.
        Row{"LockedOutOfService_LockNotReadAfterItsToggle", kLockedOutOfService, Way::Command, "read 565", 0,
            L"Device Information", kToggleLock, "write 565"},
        Row{"InAuto_ActualModeNotReadAfterTheToggle", kInAuto, Way::Command, "read 417.2", 0, L"Control Parameters",
            ModePages::kParametersToggle, "write 492.1"},
        // The device confirms position control, which would open the analog block's mode; but the control mode is then
        // forgotten under each of its names, and so neither block's mode may be changed.
        Row{"InDiscreteControl_ControlModeNotReadAfterItsToggle",
            kDiscreteOutOfService,
            Way::Command,
            "read 555.1",
            0,
            L"Control Mode",
            ModePages::kToggleControlMode,
            "write 555.1",
            {},
            {par::OpenTargetMode, par::AOActualMode}},
        Row{"LockedOutOfService_Reset", kLockedOutOfService, Way::Reset},
        Row{"InDiscreteControl_Reset", kDiscreteOutOfService, Way::Reset},
        Row{"LockedOutOfService_ResetWhoseLinkDrops", kLockedOutOfService, Way::ResetWhoseLinkDrops}),
    [](const auto& test) { return std::string(test.param.name); });

// What a mode that a time-out forgets allowed is offered no more: no page shows a mode, and none offers what only out
// of service allows.
TEST_F(ForgottenValues, AModeThatATimeOutForgetsLeavesNothingOfferedThatItAllowed) {
    ConnectOutOfService();
    const ModePages pages(dtm);
    ASSERT_TRUE(Eventually([&] { return pages.Seen() == ModePages::Agreeing(L"OOS"); }));

    TimeOut("read 417.2", par::TransducerActualMode);

    EXPECT_EQ(pages.Seen(), ModePages::kUnread);
    dtm.channel->faultOf = nullptr;
}

// The analog block's new mode shuts the output that its gate had opened, and a forgetting of anything, here the
// transducer block's mode, lets the gate open it again no more than the mode does.
TEST_F(ForgottenValues, AnOutputThatANewModeShutStaysShut) {
    device.Set({od::AnalogMode, od::kTarget}, "08");
    OpenSettled(L"Position Control");
    Click(kOpenOutputControl);
    ASSERT_TRUE(Eventually([&] { return IsEnabled(kPositionOutput); }));
    device.Set({od::AnalogMode, od::kTarget}, "10");
    ASSERT_TRUE(Eventually([&] { return !IsEnabled(kPositionOutput); }));
    const std::vector<Held> before = HeldBy(dtm);

    TimeOut("read 417.2", par::TransducerActualMode);

    EXPECT_FALSE(IsEnabled(kPositionOutput));
    const std::vector<Held> after = HeldBy(dtm);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_FALSE((after[i].flags & PARAM_OFFLINE_WRITE) && !(before[i].flags & PARAM_OFFLINE_WRITE)) << after[i].id;
    EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
    dtm.channel->faultOf = nullptr;
}

// The output that its gate opened stays open while another value is forgotten, and locks once the block's own mode is.
TEST_F(ForgottenValues, AnOutputThatItsGateOpenedLocksOnlyWhenItsBlocksModeIsForgotten) {
    const auto FlagsOf = [&](ULONG id) {
        const std::vector<Held> held = HeldBy(dtm);
        return std::ranges::find(held, id, &Held::id)->flags;
    };
    device.Set({od::AnalogMode, od::kTarget}, "08");
    OpenSettled(L"Position Control");
    Click(kOpenOutputControl);
    ASSERT_TRUE(Eventually([&] { return IsEnabled(kPositionOutput); }));

    TimeOut("read 417.2", par::TransducerActualMode);
    EXPECT_TRUE(IsEnabled(kPositionOutput));
    EXPECT_TRUE(FlagsOf(par::AOOutValue) & PARAM_OFFLINE_WRITE);

    // The page reads the record by itself, and an answer to such a read that comes after the read that goes unanswered
    // would bring the mode again.
    dtm.channel->faultOf = [](const BusRequest& request) {
        return request.Text().starts_with("read 615.2") ? BusFault::ServiceError : BusFault::None;
    };
    ASSERT_TRUE(dtm.AwaitOwedAnswers());
    TimeOut("read 615.2", par::AOModeTrigger);
    EXPECT_FALSE(IsEnabled(kPositionOutput));
    EXPECT_FALSE(FlagsOf(par::AOOutValue) & PARAM_OFFLINE_WRITE);
    EXPECT_THAT(dtm.TakeWrites(), testing::Not(testing::Contains(testing::StartsWith("write 619"))));
    dtm.channel->faultOf = nullptr;
}

}  // namespace

// What is open follows what is known, not the order in which it came: a lock that its toggle unlocked and whose read
// was refused counts as on, and once it is read as off again the settings open as on a link where it was always off.
TEST_F(ForgottenValues, ALockReadAgainAsOffOpensTheSettingsAgain) {
    device.TakeOutOfService();
    device.Set({od::WriteLock}, "01");
    OpenSettled(L"Device Information");
    bool written = false;
    const ScopedValue answered(dtm.channel->onAnswered,
                               [&](const BusRequest& request) { written |= request.Text().starts_with("write 565"); });
    dtm.channel->faultOf = [&](const BusRequest& request) {
        return written && request.Text().starts_with("read 565") ? BusFault::ServiceError : BusFault::None;
    };
    Click(kToggleLock);
    ASSERT_TRUE(written);
    dtm.TakeMessages();
    ChooseSettled(L"Control Parameters");
    ASSERT_FALSE(IsEnabled(IDC_KP));

    dtm.channel->faultOf = nullptr;
    ASSERT_TRUE(dtm.ReadFromDevice(par::WriteLock));
    EXPECT_EQ(dtm.DeviceValue(par::WriteLock), "UI1 0");
    EXPECT_TRUE(IsEnabled(IDC_KP));
    const std::vector<Held> held = HeldBy(dtm);
    for (const ParameterId id : {par::KP, par::UserSet100, par::PstMode})
        EXPECT_TRUE(std::ranges::find(held, id, &Held::id)->flags & PARAM_OFFLINE_WRITE) << id;
}

// A new link knows no control mode until the device tells it, so neither output block's mode may be changed, though
// the last link knew it and no value has been read since.
TEST_F(ForgottenValues, OnlineAgainAfterALostLinkNeitherBlocksModeIsEditable) {
    ConnectOutOfService();
    ASSERT_TRUE(dtm.ReadFromDevice(par::ControlMode));
    const auto editable = [&](ParameterId id) {
        const std::vector<Held> held = HeldBy(dtm);
        return (std::ranges::find(held, id, &Held::id)->flags & PARAM_OFFLINE_WRITE) != 0;
    };
    ASSERT_TRUE(editable(par::AOTargetMode));

    dtm.channel->AbortLink();
    ASSERT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));
    dtm.TakeMessages();
    Bstr status;
    ASSERT_EQ(dtm.As<IDtmOnlineDiagnosis>()->GetDeviceStatus(status.Receive()), S_OK);
    ASSERT_EQ(dtm.State(), dsONLINE);
    ASSERT_EQ(dtm.DeviceValue(par::ControlMode), "EMPTY");
    EXPECT_FALSE(editable(par::AOTargetMode));
    EXPECT_FALSE(editable(par::OpenTargetMode));
}
