// The user's level keeps closed what it does not allow, whatever the device or the data set would open: online, at
// set-up, and after a load into the running instance.

#include "parameters/ParameterFlags.h"
#include "parameters/ParameterIds.h"
#include "parameters/PositionerValues.h"
#include "support/StreamRecords.h"
#include "tests/common/DtmUnderTest.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Of the settings that out of service and unlocked open, what the instance offers: one that no rule of the device
// governs, and two that the rules do.
std::vector<ULONG> Editable(const DtmUnderTest& instance) {
    std::vector<ULONG> editable;
    for (const ULONG id : {ULONG{par::Tag}, ULONG{par::KP}, ULONG{par::UserSet100}})
        if (instance.Flags(id) & PARAM_OFFLINE_WRITE) editable.push_back(id);
    return editable;
}

// A data set saved out of service and unlocked, which opens every setting that the level allows.
std::vector<BYTE> ImageOutOfService() {
    DtmUnderTest saving;
    saving.SetUpNew();
    saving.SetValue(par::TransducerActualMode, static_cast<BYTE>(BlockMode::OutOfService));
    return saving.Save();
}

enum class Moment { Online, SetUp, Load };

TEST(UserLevel, KeepsClosedWhatItDoesNotAllowOnlineAtSetUpAndAfterALoad) {
    const std::vector<BYTE> image = ImageOutOfService();
    const struct {
        const wchar_t* level;
        bool allowed;
    } levels[] = {{L"observer", false}, {L"operator", true}, {L"maintenance", true}, {L"planningEngineer", true}};
    const std::pair<Moment, const char*> moments[] = {
        {Moment::Online, "online"}, {Moment::SetUp, "at set-up"}, {Moment::Load, "after a load"}};
    for (const auto& [level, allowed] : levels) {
        for (const auto& [moment, name] : moments) {
            SCOPED_TRACE(ToAnsi(level) + ", " + name);
            DtmUnderTest dtm({.userLevel = level});
            switch (moment) {
                case Moment::Online:
                    dtm.SetUpNew();
                    dtm.channel->device.TakeOutOfService();
                    dtm.Connect();
                    ASSERT_TRUE(dtm.ReadFromDevice(par::WriteLock));
                    ASSERT_TRUE(dtm.ReadFromDevice(par::TransducerActualMode));
                    ASSERT_EQ(dtm.DeviceValue(par::TransducerActualMode), "UI1 1");
                    break;
                case Moment::SetUp: dtm.SetUpStored(image); break;
                case Moment::Load: {
                    dtm.SetUpNew();
                    const auto stream = CreateMemoryStream(std::span(image).first(image.size() - sizeof(ULONG)));
                    ASSERT_EQ(dtm.As<IqvFdtStorageState>()->LoadFromStream(stream.Get()), S_OK);
                    break;
                }
            }
            if (allowed)
                EXPECT_THAT(Editable(dtm), ElementsAre(par::Tag, par::KP, par::UserSet100));
            else
                EXPECT_THAT(Editable(dtm), IsEmpty());
            if (moment == Moment::Online) dtm.Disconnect();
        }
    }
}

}  // namespace
