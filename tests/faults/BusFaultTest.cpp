// Each fault of the bus at each request of an operation.

#include "parameters/ParameterIds.h"
#include "tests/faults/FaultRun.h"
#include "tests/faults/Subject.h"
#include "tests/system/Verdict.h"

using namespace testing;

namespace {

// An operation of the frame. It tells whether the DTM reported success, and checks that the report was true.
struct Operation {
    const char* name;
    DtmState start;
    bool (*run)(Subject&);
    // The link is to go, so the DTM may call it gone whatever the channel says.
    bool outlivesFaults = false;
};

bool Connect(Subject& dtm) {
    dtm.SetCommunication();
    EXPECT_TRUE(dtm.Settles());
    return dtm.State() == dsONLINE;
}

bool Upload(Subject& dtm) {
    return dtm.Upload();
}

bool Write(Subject& dtm) {
    const bool good = HasGoodItem(dtm.WriteItems(ItemListDocument(NumberItem(par::KP, L"unsigned", L"321"))));
    if (good || dtm.DeviceValue(par::KP) == "UI2 321") {
        EXPECT_EQ(dtm.channel->device.Read({550, 1}), "0141");
    }
    return good;
}

bool Disconnect(Subject& dtm) {
    EXPECT_EQ(Verdict(dtm, &IDtm::PrepareToReleaseCommunication), kAccepted);
    EXPECT_TRUE(dtm.Settles());
    if (dtm.State() == dsONLINE) return false;
    EXPECT_TRUE(Eventually([&] { return dtm.frame->CountOf("OnPreparedToReleaseCommunication") == 1; }));
    return true;
}

constexpr Operation kOperations[] = {
    {"connecting", dsCONFIGURED, Connect},
    {"upload", dsONLINE, Upload},
    {"write", dsONLINE, Write},
    {"disconnecting", dsONLINE, Disconnect, true},
};

// How an operation goes on a sound bus.
struct SoundRun {
    explicit SoundRun(const Operation& operation) {
        Subject dtm;
        dtm.AdvanceTo(operation.start);
        dtm.TakeTraffic();
        EXPECT_TRUE(operation.run(dtm));
        requests = dtm.TakeTraffic();
        values = dtm.Values();
    }

    std::vector<std::string> requests;
    ParameterValues values;
};

struct NamedFault {
    const char* name;
    BusFault fault;
};

constexpr NamedFault kFaults[] = {
    {"ServiceError", BusFault::ServiceError},
    {"CommunicationError", BusFault::CommunicationError},
    {"Declined", BusFault::Declined},
    {"Silence", BusFault::Silence},
    {"Abort", BusFault::Abort},
    {"Rubbish", BusFault::Rubbish},
    {"Mismatched", BusFault::Mismatched},
    {"Late", BusFault::Late},
    {"Doubled", BusFault::Doubled},
};

// The second parameter is the channel's latency: none for answers inside the call.
class BusFaults : public TestWithParam<std::tuple<NamedFault, std::optional<DWORD>>> {
protected:
    const BusFault fault = std::get<0>(GetParam()).fault;
    Dice dice;

    std::vector<std::string> RequestsToTry(std::vector<std::string> requests) {
        // A silent channel holds up connecting for a minute, and anything else for five seconds.
        if (!IsLongRun() && fault == BusFault::Silence && requests.front() == "connect") return {};
        const size_t most = !IsLongRun() ? 1 : fault == BusFault::Silence ? 8 : requests.size();
        while (requests.size() > most) requests.erase(requests.begin() + dice.Below(requests.size()));
        return requests;
    }

    void Try(const Operation& operation, const SoundRun& sound, const std::string& request) const {
        const Case named(std::string(operation.name) + " at " + request);
        Subject dtm;
        dtm.channel->latencyMs = std::get<1>(GetParam());
        dtm.AdvanceTo(operation.start);
        dtm.Save();
        const ParameterValues before = dtm.Values();

        std::optional<ULONGLONG> struck;
        dtm.channel->faultOf = [&](const BusRequest& sent) {
            if (struck || sent.Text() != request) return BusFault::None;
            struck = GetTickCount64();
            return fault;
        };
        const bool succeeded = operation.run(dtm);
        ASSERT_TRUE(struck);
        if (fault == BusFault::Late) {
            EXPECT_TRUE(dtm.AwaitOwedAnswers()) << "the late answer";
        }

        // A late answer is a true one, and whether it is in time depends on the request.
        if (fault == BusFault::Doubled || (fault != BusFault::Late && !operation.outlivesFaults)) {
            EXPECT_EQ(succeeded, fault == BusFault::Doubled);
        }
        EXPECT_THAT(Differences(succeeded ? sound.values : before, dtm.Values()), IsEmpty());
        EXPECT_TRUE(succeeded || !dtm.IsDirty());
        EXPECT_TRUE(Eventually([&] { return dtm.Online() == (dtm.State() == dsONLINE); })) << "the frame was misled";
        ExpectRecovery(dtm, operation, succeeded);
    }

private:
    static void ExpectRecovery(Subject& dtm, const Operation& operation, bool succeeded) {
        if (!succeeded && dtm.State() == operation.start) {
            EXPECT_TRUE(operation.run(dtm)) << "the second attempt";
        }
        dtm.PullCable();
        dtm.channel->device.Set({550, 1}, "0078");
        dtm.Connect();
        EXPECT_TRUE(dtm.Upload());
        EXPECT_EQ(dtm.Value(par::KP), "UI2 120");
    }
};

INSTANTIATE_TEST_SUITE_P(Each, BusFaults, Combine(ValuesIn(kFaults), Values(std::nullopt, DWORD{0})),
                         [](const auto& info) {
                             return std::get<0>(info.param).name +
                                    std::string(std::get<1>(info.param) ? "Afterwards" : "InsideTheCall");
                         });

TEST_P(BusFaults, LeaveATrueReportAndAWayBack) {
    size_t cases = 0;
    for (const Operation& operation : kOperations) {
        const SoundRun sound(operation);
        for (const std::string& request : RequestsToTry(sound.requests)) {
            Try(operation, sound, request);
            if (HasFailure()) return;
            ++cases;
        }
    }
    ReportFigures(std::to_string(cases) + " requests");
}

}  // namespace
