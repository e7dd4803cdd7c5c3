// What may be edited and what applies follows from what is known now. The same values known, by whatever way they came
// to be known or to stop being known, give the same flags as plain reads after a new connection.

#include <map>

#include "parameters/PositionerValues.h"
#include "support/StreamRecords.h"
#include "tests/parameters/ObservedModel.h"

using namespace testing;

namespace {

// The names of one record of the device, which a read brings all together; the name that a command reads again, and
// the one whose unanswered write makes the record out of date.
struct Record {
    const char* address;
    std::vector<ParameterId> names;
    ParameterId command;
    ParameterId written;
};
const Record kActualMode{"417.2",
                         {par::TransducerActualMode, par::ModeEditTrigger, par::ModeValidityTrigger},
                         par::TransducerActualMode,
                         par::None};
const Record kLock{
    "565", {par::WriteLock, par::WriteLockTrigger, par::WriteLockCommand}, par::WriteLock, par::WriteLockCommand};
const Record kControlMode{"555.1",
                          {par::ControlMode, par::ControlModeTrigger, par::ControlModeCommand},
                          par::ControlMode,
                          par::ControlModeCommand};
const Record kAOMode{"615.2", {par::AOActualMode, par::AOModeTrigger}, par::AOActualMode, par::None};
const Record kDOMode{"733.1",
                     {par::OpenTargetModeEcho, par::OpenModeTrigger, par::OpenTargetMode},
                     par::OpenTargetMode,
                     par::OpenTargetMode};

// An output block's values behind their gate, which is open in every state here.
enum class Output { Opened, ShutByANewMode, ModeNotKnown };
struct Block {
    const Record& mode;
    ParameterId gate;
    BYTE open;
};
const Block kAnalog{kAOMode, par::AOOutputGate, kAOOutputGateOpen};
const Block kDiscrete{kDOMode, par::DOOutputGate, kDOOutputGateOpen};

// What the DTM knows of the device. Nothing, for a lock, is one read on this link and forgotten since.
struct Known {
    const char* name;
    std::optional<BlockMode> mode;
    std::optional<WriteLock> lock;
    std::optional<ControlMode> control;
    Output analog, discrete;
};
constexpr auto OOS = BlockMode::OutOfService, Auto = BlockMode::Auto;
constexpr auto Unlocked = WriteLock::Unlocked, Locked = WriteLock::Locked;
constexpr auto Position = ControlMode::Position, Discrete = ControlMode::Discrete;
constexpr auto Opened = Output::Opened, Shut = Output::ShutByANewMode, NotKnown = Output::ModeNotKnown;
const Known kStates[] = {
    {"out of service and unlocked, in position control", OOS, Unlocked, Position, Opened, Opened},
    {"locked", OOS, Locked, Position, Opened, Shut},
    {"in Auto, in discrete control", Auto, Unlocked, Discrete, Shut, Opened},
    {"with the lock forgotten", OOS, std::nullopt, Discrete, NotKnown, Opened},
    {"with the mode not known", std::nullopt, Unlocked, Position, Opened, NotKnown},
    {"with the control mode not known", OOS, Unlocked, std::nullopt, NotKnown, Shut},
    {"with nothing known", std::nullopt, std::nullopt, std::nullopt, NotKnown, NotKnown},
};

// The values that open what those of the state close, and the other way round.
Known Opposite(const Known& state) {
    return {"the opposite",
            state.mode == OOS ? Auto : OOS,
            state.lock == Unlocked ? Locked : Unlocked,
            state.control == Position ? Discrete : Position,
            Opened,
            Opened};
}

// What a state opens, whichever way it came about: a value not known counts as the side that writes nothing wrong.
std::vector<std::string> ExpectedOpen(const Known& state) {
    std::vector<std::string> opened;
    const auto open = [&](bool condition, const char* what) {
        if (condition) opened.push_back(what);
    };
    open(state.mode == OOS && state.lock == Unlocked, "settings");
    open(state.mode == OOS, "control mode button");
    open(state.control == Position, "analog block's mode");
    open(state.control == Discrete, "open block's mode");
    open(state.control == Discrete, "discrete write button");
    open(state.analog == Opened, "analog output");
    open(state.discrete == Opened, "discrete outputs");
    return opened;
}

enum class Way {
    TimeOut,
    CommandsRead,
    LateWrite,
    Reset,
    ResetWhoseLinkDrops,
    OnlineAgain,
    Upload,
    FailedUpload,
    PagesRead,
    Load,
};
const std::pair<Way, const char*> kWays[] = {
    {Way::TimeOut, "a read's time-out"},
    {Way::CommandsRead, "a command's value that it cannot read again"},
    {Way::LateWrite, "a write answered late"},
    {Way::Reset, "a reset that keeps its link"},
    {Way::ResetWhoseLinkDrops, "a reset whose link drops"},
    {Way::OnlineAgain, "online again after a lost link"},
    {Way::Upload, "an upload"},
    {Way::FailedUpload, "an upload whose reads of what is not known go unanswered"},
    {Way::PagesRead, "a page's group read whose reads of what is not known go unanswered"},
    {Way::Load, "a load into the running instance"},
};

class KnownStates : public ObservedModel {
protected:
    using Flags = std::map<ParameterId, ULONG>;

    void Read(const Record& record, BYTE value) {
        for (const ParameterId id : record.names) ASSERT_EQ(Arrives(id, value), S_OK) << id;
    }
    void Read(const Record& record, auto value) { Read(record, static_cast<BYTE>(value)); }
    void Forget(ParameterId id) {
        ASSERT_EQ(dtm->SetInfo(CFdtVariant(id), CFdtVariant(PARINFO_DEVICE_VALUE), CFdtVariant()), S_OK);
    }
    void TimeOut(const Record& record) {
        for (const ParameterId id : record.names) Forget(id);
    }

    void GoOnline() {
        dtm->state = dsONLINE;
        dtm->DtmStateChanged();
    }
    void GoOffline() {
        dtm->state = dsCOMMUNICATIONSET;
        dtm->DtmStateChanged();
    }
    void Connect() {
        dtm = Create<ObservedDtm>();
        dtm->state = dsCOMMUNICATIONSET;
        dtm->ClearDeviceValues();
        GoOnline();
    }

    // As the valve control pages open a block's values: after a fresh read of its mode, unless none is given.
    void Open(const Block& block, std::optional<BlockMode> mode) {
        if (mode) Read(block.mode, *mode);
        dtm->StoreValue(block.gate, BYTE{0});
        dtm->StoreValue(block.gate, block.open);
    }
    void Establish(const Block& block, Output output) {
        Open(block, output == NotKnown ? std::nullopt : std::optional(output == Opened ? BlockMode::Manual : Auto));
        if (output == Shut) Read(block.mode, BlockMode::Manual);
    }

    // A forgotten lock is one that this link read, and whose next read went unanswered.
    void ReadPlainly(const Known& state) {
        if (state.mode) Read(kActualMode, *state.mode);
        Read(kLock, state.lock.value_or(Unlocked));
        if (!state.lock) TimeOut(kLock);
        if (state.control) Read(kControlMode, *state.control);
        Establish(kAnalog, state.analog);
        Establish(kDiscrete, state.discrete);
    }

    // Brings a record to what the state knows of it, after it was made unknown or out of date.
    template <class T>
    void Bring(const Record& record, std::optional<T> value) {
        if (value) Read(record, *value);
    }
    void BringAll(const Known& state) {
        Bring(kActualMode, state.mode);
        Bring(kLock, state.lock);
        Bring(kControlMode, state.control);
        Establish(kAnalog, state.analog);
        Establish(kDiscrete, state.discrete);
    }
    // Nothing is forgotten by hand: the new link knows only what it reads, and forgets the lock only when a read of its
    // own goes unanswered.
    void OnANewLink(const Known& state) {
        GoOnline();
        if (state.lock) return;
        Read(kLock, Opposite(state).lock.value());
        TimeOut(kLock);
    }
    // What the state does not know, and an earlier link may have left.
    void TimeOutTheUnknown(const Known& state) {
        if (!state.mode) TimeOut(kActualMode);
        if (!state.lock) TimeOut(kLock);
        if (!state.control) TimeOut(kControlMode);
        for (const Block* block : {&kAnalog, &kDiscrete})
            if ((block == &kAnalog ? state.analog : state.discrete) == NotKnown) TimeOut(block->mode);
    }

    // An upload, or a page's group read of the device alone, brings the state after the device held the values
    // before: the same block modes for what is open, Auto for what a new mode shuts, and no answer for what is not
    // known.
    void Upload(const Known& before, const Known& state, bool fails, bool quiet = false) {
        const std::pair<const Block*, Output> blocks[] = {{&kAnalog, state.analog}, {&kDiscrete, state.discrete}};
        ReadPlainly(before);
        for (const auto& [block, output] : blocks) Open(*block, output == Shut ? Auto : BlockMode::Manual);
        dtm->duringTransfer = [&](const VARIANT&) {
            Bring(kActualMode, state.mode);
            Bring(kLock, state.lock);
            Bring(kControlMode, state.control);
            for (const auto& [block, output] : blocks)
                if (output != NotKnown) Read(block->mode, BlockMode::Manual);
            TimeOutTheUnknown(state);
            if (fails) dtm->result = E_FAIL;
        };
        if (quiet) {
            dtm->ReadParameterGroupQuiet(dtm->GetUploadList(), L"page");
        } else {
            VARIANT_BOOL ok = VARIANT_FALSE;
            ASSERT_EQ(dtm->UploadParameters(nullptr, Bstr(L"job"), &ok), S_OK);
            EXPECT_EQ(ok, ToVariantBool(!fails));
        }
        dtm->result = S_OK;
    }

    void Take(Way way, const Known& before, const Known& state) {
        Connect();
        switch (way) {
            case Way::TimeOut:
            case Way::CommandsRead:
            case Way::LateWrite: {
                ReadPlainly(before);
                for (const Record* record : {&kActualMode, &kLock, &kControlMode, &kAOMode, &kDOMode}) {
                    const ParameterId name = way == Way::CommandsRead ? record->command : record->written;
                    if (way == Way::TimeOut || name == par::None)
                        TimeOut(*record);
                    else
                        Forget(name);
                }
                return BringAll(state);
            }
            case Way::Reset:
            case Way::ResetWhoseLinkDrops:
                ReadPlainly(before);
                if (way == Way::ResetWhoseLinkDrops) GoOffline();
                ASSERT_EQ(dtm->ForgetDeviceValues(), S_OK);
                if (way == Way::ResetWhoseLinkDrops) OnANewLink(state);
                return BringAll(state);
            case Way::OnlineAgain:
                ReadPlainly(before);
                GoOffline();
                OnANewLink(state);
                return BringAll(state);
            case Way::Upload:
            case Way::FailedUpload: return Upload(before, state, way == Way::FailedUpload);
            case Way::PagesRead: return Upload(before, state, false, true);
            case Way::Load: {
                const auto other = Create<ObservedDtm>();
                other->StoreValue(par::WriteLockMirror, before.lock.value_or(Unlocked));
                other->StoreValue(par::TransducerActualMode, before.mode.value_or(OOS));
                const auto stream = CreateMemoryStream();
                VARIANT_BOOL done = VARIANT_FALSE;
                ASSERT_EQ(other->SaveParameters(stream.Get(), &done), S_OK);
                ReadPlainly(state);
                ASSERT_EQ(dtm->LoadParameters(CreateMemoryStream(ContentOf(stream.Get())).Get(), &done), S_OK);
                return;
            }
        }
    }

    // Whether each parameter of the instance may be edited, or waits for a value to decide it, and whether it applies.
    static Flags FlagsOf(const ObservedDtm& instance) {
        Flags flags;
        for (const ParInfo& record : instance.Records())
            flags[record.m_lId] = record.m_lFlags & (PARAM_OFFLINE_WRITE | PARAM_UNDECIDED | PARAM_INVALID);
        return flags;
    }
    Flags Seen() const { return FlagsOf(*dtm.Get()); }
    // What the flags open, in the words of OpenedBy.
    static std::vector<std::string> OpenedBy(const Flags& flags) {
        std::vector<std::string> opened;
        const auto open = [&](bool condition, const char* what) {
            if (condition) opened.push_back(what);
        };
        const auto editable = [&](ParameterId id) { return (flags.at(id) & PARAM_OFFLINE_WRITE) != 0; };
        const auto valid = [&](ParameterId id) { return !(flags.at(id) & PARAM_INVALID); };
        open(editable(par::KP) && editable(par::UserSet100) && editable(par::PstMode), "settings");
        open(valid(par::ControlModeButton), "control mode button");
        open(editable(par::AOTargetMode), "analog block's mode");
        open(editable(par::OpenTargetMode), "open block's mode");
        open(valid(par::DiscreteWriteButton), "discrete write button");
        open(editable(par::AOOutValue) && editable(par::AOOutQuality), "analog output");
        open(editable(par::OpenOutValue) && editable(par::StopOutQuality), "discrete outputs");
        return opened;
    }
    static std::vector<std::string> Differences(const Flags& expected, const Flags& seen) {
        std::vector<std::string> differences;
        for (const auto& [id, flags] : expected) {
            if (seen.at(id) == flags) continue;
            const bool editable = seen.at(id) & PARAM_OFFLINE_WRITE, invalid = seen.at(id) & PARAM_INVALID;
            const bool undecided = seen.at(id) & PARAM_UNDECIDED;
            differences.push_back(std::to_string(id) + (editable ? " editable" : " read-only") +
                                  (undecided ? " for want of a value" : "") + (invalid ? ", not valid" : ", valid"));
        }
        return differences;
    }

    // For each state, the flags that plain reads give it, against those that each way leaves, from the same values and
    // from the opposite ones. A way answers whether it can end in the state at all.
    template <class Way, size_t kCount>
    void CompareWithPlainReads(const std::pair<Way, const char*> (&ways)[kCount], const auto& take) {
        for (const Known& state : kStates) {
            Connect();
            ReadPlainly(state);
            const Flags expected = Seen();
            SCOPED_TRACE(state.name);
            ASSERT_EQ(OpenedBy(expected), ExpectedOpen(state));
            for (const auto& [way, wayName] : ways) {
                for (const bool fromTheSame : {true, false}) {
                    SCOPED_TRACE(std::string(state.name) + ", by " + wayName +
                                 (fromTheSame ? ", from the same" : ", from the opposite"));
                    if (!take(way, fromTheSame, state)) continue;
                    EXPECT_THAT(Differences(expected, Seen()), IsEmpty());
                }
            }
        }
    }
};

TEST_F(KnownStates, GiveTheSameFlagsByEveryWayAsByPlainReads) {
    CompareWithPlainReads(kWays, [this](Way way, bool fromTheSame, const Known& state) {
        Take(way, fromTheSame ? state : Opposite(state), state);
        EXPECT_EQ(dtm->openBrackets, 0);
        return true;
    });
}

// The ways again, each compared right where its last step leaves the flags, before anything is read again: that step
// is what makes a value not known, and no gate is opened again after it.
enum class LastStep { TimeOut, CommandsRead, LateWrite, Download, Reset, ResetWhoseLinkDrops, OnlineAgain };
const std::pair<LastStep, const char*> kLastSteps[] = {
    {LastStep::TimeOut, "a read's time-out"},
    {LastStep::CommandsRead, "a command's value that it cannot read again"},
    {LastStep::LateWrite, "a write answered late"},
    {LastStep::Download, "a download, during which reads go unanswered"},
    {LastStep::Reset, "a reset that keeps its link"},
    {LastStep::ResetWhoseLinkDrops, "a reset whose link drops"},
    {LastStep::OnlineAgain, "online again after a lost link"},
};

class KnownStatesAtTheLastStep : public KnownStates {
protected:
    // The state, with what it does not know known as the opposite values have it: the last step makes that unknown.
    static Known Filled(const Known& state) {
        const Known other = Opposite(state);
        const auto output = [](Output known) { return known == NotKnown ? Opened : known; };
        return {"filled",
                state.mode ? state.mode : other.mode,
                state.lock ? state.lock : other.lock,
                state.control ? state.control : other.control,
                output(state.analog),
                output(state.discrete)};
    }
    static bool KnowsNothing(const Known& state) {
        return !state.mode && !state.lock && !state.control && state.analog == NotKnown && state.discrete == NotKnown;
    }

    // What the state does not know, by one name of each record where the way knows only one.
    void MakeUnknown(LastStep step, const Known& state) {
        const std::pair<const Record*, bool> records[] = {
            {&kActualMode, !state.mode},
            {&kLock, !state.lock},
            {&kControlMode, !state.control},
            {&kAOMode, state.analog == NotKnown},
            {&kDOMode, state.discrete == NotKnown},
        };
        for (const auto& [record, unknown] : records) {
            if (!unknown) continue;
            const ParameterId name = step == LastStep::CommandsRead ? record->command
                                     : step == LastStep::LateWrite  ? record->written
                                                                    : par::None;
            if (name == par::None)
                TimeOut(*record);
            else
                Forget(name);
        }
    }

    // False where the way cannot end in the state.
    bool Take(LastStep step, bool fromTheSame, const Known& state) {
        const bool forgetsEverything =
            step == LastStep::Reset || step == LastStep::ResetWhoseLinkDrops || step == LastStep::OnlineAgain;
        if (forgetsEverything && !KnowsNothing(state)) return false;
        Connect();
        if (!fromTheSame) ReadPlainly(Opposite(state));
        ReadPlainly(Filled(state));
        switch (step) {
            case LastStep::TimeOut:
            case LastStep::CommandsRead:
            case LastStep::LateWrite: MakeUnknown(step, state); break;
            case LastStep::Download: {
                dtm->duringTransfer = [&](const VARIANT&) { MakeUnknown(step, state); };
                VARIANT_BOOL ok = VARIANT_FALSE;
                EXPECT_EQ(dtm->DownloadParameters(nullptr, Bstr(L"job"), &ok), S_OK);
                dtm->duringTransfer = [](const VARIANT&) {};
                break;
            }
            case LastStep::Reset: EXPECT_EQ(dtm->ForgetDeviceValues(), S_OK); break;
            case LastStep::ResetWhoseLinkDrops:
                GoOffline();
                EXPECT_EQ(dtm->ForgetDeviceValues(), S_OK);
                GoOnline();
                break;
            case LastStep::OnlineAgain:
                GoOffline();
                GoOnline();
                break;
        }
        return true;
    }

    // The names of each record whose value the DTM holds: a record is known or not known as a whole.
    std::vector<ParameterId> KnownNames() const {
        std::vector<ParameterId> known;
        for (const Record* record : {&kActualMode, &kLock, &kControlMode, &kAOMode, &kDOMode})
            for (const ParameterId id : record->names)
                if (!dtm->GetDeviceValue(id).IsEmpty()) known.push_back(id);
        return known;
    }
    static std::vector<ParameterId> KnownNamesOf(const Known& state) {
        const std::pair<const Record*, bool> records[] = {
            {&kActualMode, state.mode.has_value()},     {&kLock, state.lock.has_value()},
            {&kControlMode, state.control.has_value()}, {&kAOMode, state.analog != NotKnown},
            {&kDOMode, state.discrete != NotKnown},
        };
        std::vector<ParameterId> known;
        for (const auto& [record, isKnown] : records)
            if (isKnown) known.insert(known.end(), record->names.begin(), record->names.end());
        return known;
    }

    // The data set of the instance, loaded into one that has never been online; and its gates, which are not stored.
    Flags LoadedOffline() const {
        const auto stream = CreateMemoryStream();
        VARIANT_BOOL done = VARIANT_FALSE;
        EXPECT_EQ(dtm->SaveParameters(stream.Get(), &done), S_OK);
        const auto offline = Create<ObservedDtm>();
        offline->state = dsCOMMUNICATIONSET;
        EXPECT_EQ(offline->LoadParameters(CreateMemoryStream(ContentOf(stream.Get())).Get(), &done), S_OK);
        for (const Block* block : {&kAnalog, &kDiscrete}) offline->StoreValue(block->gate, dtm->GetValue(block->gate));
        return FlagsOf(*offline.Get());
    }
};

TEST_F(KnownStatesAtTheLastStep, GiveTheSameFlagsAsPlainReads) {
    CompareWithPlainReads(kLastSteps, [this](LastStep step, bool fromTheSame, const Known& state) {
        if (!Take(step, fromTheSame, state)) return false;
        EXPECT_THAT(KnownNames(), ElementsAreArray(KnownNamesOf(state)));
        return true;
    });
}

// An output that its gate opened on the last link stays shut on the next, though its block's mode comes again as it
// was and nothing is forgotten: the opening was an event of the last link.
TEST_F(KnownStatesAtTheLastStep, AnOutputOpenedOnTheLastLinkStaysShutOnTheNext) {
    const Known opened = kStates[0];
    Connect();
    ReadPlainly(opened);
    ASSERT_THAT(OpenedBy(Seen()), Contains("analog output"));
    GoOffline();
    GoOnline();
    Read(kActualMode, *opened.mode);
    Read(kLock, *opened.lock);
    Read(kControlMode, *opened.control);
    for (const Block* block : {&kAnalog, &kDiscrete}) Read(block->mode, BlockMode::Manual);
    const std::vector<std::string> open = OpenedBy(Seen());
    EXPECT_THAT(open, Not(Contains("analog output")));
    EXPECT_THAT(open, Not(Contains("discrete outputs")));
}

// Offline nothing of the last link decides: the flags are those of the same data set loaded into an instance that has
// never been online, and a gate opened offline opens no output, since no data set holds a block's mode.
TEST_F(KnownStatesAtTheLastStep, OfflineGiveTheFlagsOfTheDataSetAlone) {
    for (const Known& state : kStates) {
        for (const bool fromTheSame : {true, false}) {
            SCOPED_TRACE(std::string(state.name) + (fromTheSame ? ", from the same" : ", from the opposite"));
            Connect();
            if (!fromTheSame) ReadPlainly(Opposite(state));
            ReadPlainly(state);
            GoOffline();
            const Flags offline = Seen();
            EXPECT_THAT(Differences(LoadedOffline(), offline), IsEmpty());
            for (const Block* block : {&kAnalog, &kDiscrete}) {
                dtm->StoreValue(block->gate, BYTE{0});
                dtm->StoreValue(block->gate, block->open);
            }
            const std::vector<std::string> opened = OpenedBy(Seen());
            for (const char* output : {"analog output", "discrete outputs", "analog block's mode", "open block's mode"})
                EXPECT_THAT(opened, Not(Contains(output)));
            EXPECT_THAT(Differences(offline, Seen()), IsEmpty());
        }
    }
}

}  // namespace
