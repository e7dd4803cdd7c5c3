// What the positioner's rules make of device values that are forgotten: whatever a known value kept closed stays
// closed until the device tells again, and the data set stays as it was.

#include <map>

#include "parameters/PositionerValues.h"
#include "tests/parameters/ObservedModel.h"

using namespace testing;

namespace {

// The names of one record of the device: a read brings them all, and its time-out forgets them all.
struct Record {
    const char* address;
    std::vector<ParameterId> ids;
};
const Record kActualMode{"417.2", {par::TransducerActualMode, par::ModeEditTrigger, par::ModeValidityTrigger}};
const Record kLock{"565", {par::WriteLock, par::WriteLockTrigger, par::WriteLockCommand}};
const Record kControlMode{"555.1", {par::ControlMode, par::ControlModeTrigger, par::ControlModeCommand}};
const Record kAOMode{"615.2", {par::AOActualMode, par::AOModeTrigger}};
const Record kDOMode{"733.1", {par::OpenTargetModeEcho, par::OpenModeTrigger, par::OpenTargetMode}};

enum class Way { TimeOut, Command, Reset, ResetOffline };

// One way that device values are forgotten, as the communication and the pages do it.
struct Forgetting {
    std::string name;
    Way way;
    std::vector<ParameterId> ids;  // of a time-out or a command
};

std::vector<Forgetting> AllForgettings() {
    std::vector<Forgetting> all;
    for (const Record* record : {&kActualMode, &kLock, &kControlMode, &kAOMode, &kDOMode})
        all.push_back({std::string("time-out of ") + record->address, Way::TimeOut, record->ids});
    // What a command makes out of date and then reads: the mode toggles, the lock's toggle, the control mode's.
    for (const ParameterId id :
         {par::TransducerActualMode, par::WriteLock, par::ControlMode, par::AOActualMode, par::OpenTargetMode})
        all.push_back({"a command's unread " + std::to_string(id), Way::Command, {id}});
    all.push_back({"a reset", Way::Reset, {}});
    all.push_back({"a reset whose link drops first", Way::ResetOffline, {}});
    return all;
}

class Forgotten : public ObservedModel {
protected:
    void SetUp() override {
        dtm->ClearDeviceValues();
        dtm->state = dsONLINE;
    }

    void Read(const Record& record, BYTE value) {
        for (const ParameterId id : record.ids) ASSERT_EQ(Arrives(id, value), S_OK) << id;
    }
    void Read(const Record& record, auto value) { Read(record, static_cast<BYTE>(value)); }

    // A device whose values have all been read, in the modes given.
    void ReadDevice(BlockMode transducer, WriteLock lock, ControlMode control) {
        Read(kActualMode, transducer);
        Read(kLock, lock);
        Read(kControlMode, control);
        Read(kAOMode, BlockMode::Auto);
        Read(kDOMode, BlockMode::Auto);
    }

    void Forget(const Forgetting& forgetting) {
        if (forgetting.way == Way::ResetOffline) dtm->state = dsCOMMUNICATIONSET;
        if (forgetting.way == Way::Reset || forgetting.way == Way::ResetOffline) {
            ASSERT_EQ(dtm->ForgetDeviceValues(), S_OK);
            return;
        }
        for (const ParameterId id : forgetting.ids)
            ASSERT_EQ(dtm->SetInfo(CFdtVariant(id), CFdtVariant(PARINFO_DEVICE_VALUE), CFdtVariant()), S_OK);
    }

    // What the frame and the pages go by, and what is stored.
    struct Held {
        std::map<ParameterId, ULONG> flags;
        std::map<ParameterId, std::string> values;
        size_t marks;
        DataSetState state;
    };
    Held Holds() const {
        Held held{{}, {}, dtm->marks.size(), dtm->GetDataSetState()};
        for (const ParInfo& record : dtm->Records()) {
            held.flags[record.m_lId] = record.m_lFlags;
            held.values[record.m_lId] = Describe(record.m_vValue);
        }
        return held;
    }

    // Each parameter that the forgetting made editable or valid.
    static std::vector<std::string> Opened(const Held& before, const Held& after) {
        std::vector<std::string> opened;
        for (const auto& [id, flags] : after.flags) {
            const ULONG was = before.flags.at(id);
            if ((flags & PARAM_OFFLINE_WRITE) && !(was & PARAM_OFFLINE_WRITE))
                opened.push_back(std::to_string(id) + " editable");
            if (!(flags & PARAM_INVALID) && (was & PARAM_INVALID)) opened.push_back(std::to_string(id) + " valid");
        }
        return opened;
    }
};

// Each situation keeps something closed by a value that the device told.
TEST_F(Forgotten, OpensNothingThatAKnownValueKeptClosedAndStoresNothing) {
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::vector<ParameterId> closed;
    } situations[] = {
        {"locked out of service",
         [this] { ReadDevice(BlockMode::OutOfService, WriteLock::Locked, ControlMode::Position); },
         {par::KP, par::UserSet100, par::ControlMode}},
        {"unlocked in Auto",
         [this] { ReadDevice(BlockMode::Auto, WriteLock::Unlocked, ControlMode::Position); },
         {par::KP, par::PstMode}},
        {"in discrete control",
         [this] { ReadDevice(BlockMode::OutOfService, WriteLock::Unlocked, ControlMode::Discrete); },
         {par::AOTargetMode}},
        {"in position control",
         [this] { ReadDevice(BlockMode::OutOfService, WriteLock::Unlocked, ControlMode::Position); },
         {par::OpenTargetMode}},
        {"with the analog outputs shut by a new mode behind an open gate",
         [this] {
             ReadDevice(BlockMode::Auto, WriteLock::Unlocked, ControlMode::Position);
             dtm->StoreValue(par::AOOutputGate, kAOOutputGateOpen);
             ASSERT_TRUE(Editable(par::AOOutValue));
             Read(kAOMode, BlockMode::Manual);
         },
         {par::AOOutValue, par::AOOutQuality}},
        {"with the discrete outputs shut by a new mode behind an open gate",
         [this] {
             ReadDevice(BlockMode::Auto, WriteLock::Unlocked, ControlMode::Discrete);
             dtm->StoreValue(par::DOOutputGate, kDOOutputGateOpen);
             ASSERT_TRUE(Editable(par::OpenOutValue));
             Read(kDOMode, BlockMode::Manual);
         },
         {par::OpenOutValue, par::StopOutQuality}},
    };
    for (const auto& situation : situations) {
        for (const Forgetting& forgetting : AllForgettings()) {
            SCOPED_TRACE(std::string(situation.name) + ", " + forgetting.name);
            dtm = Create<ObservedDtm>();
            SetUp();
            situation.arrange();
            for (const ParameterId id : situation.closed) ASSERT_FALSE(Editable(id)) << id;
            const Held before = Holds();

            Forget(forgetting);

            const Held after = Holds();
            EXPECT_THAT(Opened(before, after), IsEmpty());
            EXPECT_EQ(after.values, before.values);
            EXPECT_EQ(after.marks, before.marks);
            EXPECT_EQ(after.state, before.state);
            EXPECT_EQ(dtm->openBrackets, 0);
        }
    }
}

// A lock that was read counts as on once it is forgotten, and no other value opens what it kept closed; only the lock
// read again does. A lock never read counts as off, on this link and on the next.
TEST_F(Forgotten, ALockStaysOnUntilTheDeviceTellsThatItIsOff) {
    Read(kActualMode, BlockMode::OutOfService);
    EXPECT_TRUE(Editable(par::KP));
    Read(kLock, WriteLock::Locked);
    ASSERT_FALSE(Editable(par::KP));

    // The trigger last, so that the lock then read again finds its mirror without a device value.
    for (const ParameterId forgotten : {par::WriteLock, par::WriteLockCommand, par::WriteLockTrigger}) {
        SCOPED_TRACE(forgotten);
        Read(kLock, WriteLock::Locked);
        dtm->SetInfo(CFdtVariant(forgotten), CFdtVariant(PARINFO_DEVICE_VALUE), CFdtVariant());
        Read(kActualMode, BlockMode::OutOfService);
        EXPECT_FALSE(Editable(par::KP));
        EXPECT_FALSE(Editable(par::UserSet100));
    }

    Read(kLock, WriteLock::Unlocked);
    EXPECT_TRUE(Editable(par::KP));
    EXPECT_EQ(ValueOf(par::WriteLockMirror), "UI1 0");

    Read(kLock, WriteLock::Locked);
    Forget({"", Way::TimeOut, kLock.ids});
    dtm->ClearDeviceValues();
    Read(kActualMode, BlockMode::OutOfService);
    EXPECT_TRUE(Editable(par::KP));
}

// Whether it is forgotten or has never been read, a control mode that is not known lets neither output block's mode
// be changed, and the device's next word decides again.
TEST_F(Forgotten, NeitherBlockDrivesTheValveWhileTheControlModeIsNotKnown) {
    const auto editableModes = [&] { return std::pair(Editable(par::AOTargetMode), Editable(par::OpenTargetMode)); };
    dtm->RecalculateRelations(ValueSource::Device);
    EXPECT_EQ(editableModes(), std::pair(false, false));

    for (const ControlMode mode : {ControlMode::Position, ControlMode::Discrete}) {
        Read(kControlMode, mode);
        EXPECT_EQ(editableModes(), std::pair(mode == ControlMode::Position, mode == ControlMode::Discrete));
        Forget({"", Way::TimeOut, kControlMode.ids});
        EXPECT_EQ(editableModes(), std::pair(false, false));
    }
}

// Offline the data set stands in for the device, so the mode's mirror still follows its trigger's stored value after a
// link that forgot the trigger; and a forgetting offline leaves the stored mirrors as the last link left them, though
// they no longer match their triggers' stored values.
TEST_F(Forgotten, OfflineAMirrorFollowsTheDataSetAndAForgettingStoresNothing) {
    Read(kLock, WriteLock::Locked);
    Read(kAOMode, BlockMode::Auto);
    ASSERT_EQ(ValueOf(par::AOModeMirror), "UI1 16");
    ASSERT_EQ(ValueOf(par::AOModeTrigger), "UI1 0");
    Forget({"", Way::TimeOut, kAOMode.ids});
    dtm->state = dsCOMMUNICATIONSET;

    Forget({"", Way::ResetOffline, {}});
    EXPECT_EQ(ValueOf(par::AOModeMirror), "UI1 16");
    EXPECT_EQ(ValueOf(par::WriteLockMirror), "UI1 1");

    dtm->StoreValue(par::AOModeTrigger, BlockMode::Manual);
    EXPECT_EQ(ValueOf(par::AOModeMirror), "UI1 8");
    EXPECT_EQ(Describe(dtm->GetDeviceValue(par::AOModeMirror)), "EMPTY");
}

}  // namespace
