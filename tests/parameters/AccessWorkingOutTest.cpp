// How the working-out decides what may be edited: afresh when what is known changes while the controls are told, and
// with what is known to fail closing, whatever else is not known.

#include <map>

#include "parameters/PositionerValues.h"
#include "tests/parameters/ObservedModel.h"

using namespace testing;

namespace {

const std::vector<ParameterId> kActualMode{par::TransducerActualMode, par::ModeEditTrigger, par::ModeValidityTrigger};
const std::vector<ParameterId> kLock{par::WriteLock, par::WriteLockTrigger, par::WriteLockCommand};

class AccessWorkingOut : public ObservedModel {
protected:
    void SetUp() override { Connect(); }

    void Connect() {
        dtm = Create<ObservedDtm>();
        dtm->state = dsCOMMUNICATIONSET;
        dtm->ClearDeviceValues();
        dtm->state = dsONLINE;
        dtm->DtmStateChanged();
    }

    void Read(const std::vector<ParameterId>& names, BYTE value) {
        for (const ParameterId id : names) ASSERT_EQ(Arrives(id, value), S_OK) << id;
    }
    void Read(const std::vector<ParameterId>& names, auto value) { Read(names, static_cast<BYTE>(value)); }
    void Forget(const std::vector<ParameterId>& names) {
        for (const ParameterId id : names)
            ASSERT_EQ(dtm->SetInfo(CFdtVariant(id), CFdtVariant(PARINFO_DEVICE_VALUE), CFdtVariant()), S_OK);
    }

    // Whether each parameter may be edited, whether for want of a value it may not, and whether it applies.
    std::map<ParameterId, ULONG> Decided() const {
        std::map<ParameterId, ULONG> flags;
        for (const ParInfo& record : dtm->Records())
            flags[record.m_lId] = record.m_lFlags & (PARAM_OFFLINE_WRITE | PARAM_UNDECIDED | PARAM_INVALID);
        return flags;
    }
};

// A control told of a setting's new flags brings another value in: a control may pump messages, and a read's answer
// may arrive meanwhile. The flags end as plain reads of the values that stand at the end give them.
TEST_F(AccessWorkingOut, DecidesAgainWhatAValueBroughtInWhileTheControlsAreToldChanges) {
    // The values at the end, and the one that came first under the name that the rules read, in place of the one
    // that the control brings.
    const struct {
        const char* name;
        BlockMode mode;
        WriteLock lock;
        ParameterId changed;
        BYTE first;
    } cases[] = {
        {"the lock read as on, then as off", BlockMode::OutOfService, WriteLock::Unlocked, par::WriteLockTrigger,
         static_cast<BYTE>(WriteLock::Locked)},
        {"the lock read as off, then as on", BlockMode::OutOfService, WriteLock::Locked, par::WriteLockTrigger,
         static_cast<BYTE>(WriteLock::Unlocked)},
        {"the mode read as Auto, then out of service", BlockMode::OutOfService, WriteLock::Unlocked,
         par::TransducerActualMode, static_cast<BYTE>(BlockMode::Auto)},
        {"the mode read out of service, then as Auto", BlockMode::Auto, WriteLock::Unlocked, par::TransducerActualMode,
         static_cast<BYTE>(BlockMode::OutOfService)},
    };
    for (const auto& [name, mode, lock, changed, first] : cases) {
        const BYTE meanwhile = changed == par::WriteLockTrigger ? static_cast<BYTE>(lock) : static_cast<BYTE>(mode);
        SCOPED_TRACE(name);
        Connect();
        Read(kActualMode, mode);
        Read(kLock, lock);
        const auto plain = Decided();

        Connect();
        Read(kActualMode, mode);
        Read(kLock, lock);
        bool brought = false;
        // KP is one of the settings that each change opens or closes, so the working-out tells of it.
        const std::string toldOfKP = "[UI4 " + std::to_string(par::KP) + ",";
        dtm->whenNotified = [&](ULONG id, const VARIANT& value) {
            if (id != AXN_STATE_CHANGED || !Describe(value).starts_with(toldOfKP) || std::exchange(brought, true))
                return;
            ASSERT_EQ(Arrives(changed, meanwhile), S_OK);
        };
        ASSERT_EQ(Arrives(changed, first), S_OK);
        dtm->whenNotified = nullptr;
        ASSERT_TRUE(brought);
        EXPECT_EQ(Decided(), plain);
    }
}

// Both the mode and the lock must allow a setting. What is known to fail closes it, though the other is not known; only
// where neither fails and one is not known is it closed for want of a value, so that an edit in it waits.
TEST_F(AccessWorkingOut, BothMustAllowASettingAndAKnownFailureClosesItWhateverIsNotKnown) {
    enum class Answer { Allows, Refuses, NotKnown };
    constexpr Answer kAnswers[] = {Answer::Allows, Answer::Refuses, Answer::NotKnown};
    const auto name = [](Answer answer) {
        return answer == Answer::Allows ? "allows" : answer == Answer::Refuses ? "refuses" : "is not known";
    };
    for (const Answer mode : kAnswers) {
        for (const Answer lock : kAnswers) {
            SCOPED_TRACE(std::string("the mode ") + name(mode) + ", the lock " + name(lock));
            Connect();
            Read(kActualMode, mode == Answer::Allows ? BlockMode::OutOfService : BlockMode::Auto);
            if (mode == Answer::NotKnown) Forget(kActualMode);
            // A lock never read counts as off; one read and then forgotten is not known.
            Read(kLock, lock == Answer::Refuses ? WriteLock::Locked : WriteLock::Unlocked);
            if (lock == Answer::NotKnown) Forget(kLock);

            ULONG expected = PARAM_UNDECIDED;
            if (mode == Answer::Refuses || lock == Answer::Refuses)
                expected = 0;
            else if (mode == Answer::Allows && lock == Answer::Allows)
                expected = PARAM_OFFLINE_WRITE;
            for (const ParameterId setting : {par::KP, par::UserSet100, par::PstMode})
                EXPECT_EQ(dtm->GetFlags(setting) & (PARAM_OFFLINE_WRITE | PARAM_UNDECIDED), expected) << setting;
        }
    }
}

}  // namespace
