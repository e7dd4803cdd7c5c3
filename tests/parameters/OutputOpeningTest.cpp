// An output block's gate opens its values until the device tells a new mode of the block. A mode not known for a
// moment leaves them waiting, closed for want of it; what tells nothing of the device any more ends the opening.

#include "parameters/PositionerValues.h"
#include "tests/parameters/ObservedModel.h"

namespace {

struct Block {
    const char* name;
    std::vector<ParameterId> modes;  // every name of the mode's byte
    ParameterId gate;
    BYTE open;
    ParameterId output;
};
const Block kBlocks[] = {
    {"analog", {par::AOActualMode, par::AOModeTrigger}, par::AOOutputGate, kAOOutputGateOpen, par::AOOutValue},
    {"discrete",
     {par::OpenTargetModeEcho, par::OpenModeTrigger, par::OpenTargetMode},
     par::DOOutputGate,
     kDOOutputGateOpen,
     par::OpenOutValue},
};

enum class Seen { Editable, Closed, Undecided };
void PrintTo(Seen seen, std::ostream* out) {
    *out << (seen == Seen::Editable ? "editable" : seen == Seen::Closed ? "closed" : "undecided");
}

// What makes the mode not known, or more than that, after the gate opened the outputs in Man.
enum class Way { TimeOut, FirstNameForgotten, LastNameForgotten, EveryValueForgotten, OnlineAgain, NewLink };
struct Moment {
    const char* name;
    Way way;
    bool endsTheOpening;
};

class OutputOpening : public ObservedModel {
protected:
    void SetUp() override { Connect(); }

    void GoTo(long state) {
        dtm->state = state;
        dtm->DtmStateChanged();
    }
    void Connect() {
        dtm->state = dsCOMMUNICATIONSET;
        dtm->ClearDeviceValues();
        GoTo(dsONLINE);
    }

    void Tell(const Block& block, BlockMode mode) {
        for (const ParameterId id : block.modes) ASSERT_EQ(Arrives(id, static_cast<BYTE>(mode)), S_OK) << id;
    }
    void Forget(ParameterId id) {
        ASSERT_EQ(dtm->SetInfo(CFdtVariant(id), CFdtVariant(PARINFO_DEVICE_VALUE), CFdtVariant()), S_OK);
    }
    void OpenTheGate(const Block& block) {
        dtm->StoreValue(block.gate, BYTE{0});
        dtm->StoreValue(block.gate, block.open);
    }

    void Take(Way way, const Block& block) {
        switch (way) {
            case Way::TimeOut:
                for (const ParameterId id : block.modes) Forget(id);
                return;
            case Way::FirstNameForgotten: return Forget(block.modes.front());
            case Way::LastNameForgotten: return Forget(block.modes.back());
            case Way::EveryValueForgotten: ASSERT_EQ(dtm->ForgetDeviceValues(), S_OK); return;
            case Way::OnlineAgain: GoTo(dsCOMMUNICATIONSET); return GoTo(dsONLINE);
            case Way::NewLink: GoTo(dsCOMMUNICATIONSET); return Connect();
        }
    }

    Seen Output(const Block& block) const {
        if (Editable(block.output)) return Seen::Editable;
        return Has(block.output, PARAM_UNDECIDED) ? Seen::Undecided : Seen::Closed;
    }
};

TEST_F(OutputOpening, LastsThroughAModeNotKnownForAMomentUntilANewModeIsTold) {
    const Moment moments[] = {
        {"the mode's read timed out", Way::TimeOut, false},
        // A byte is known or not known under all its names.
        {"the mode forgotten under its first name", Way::FirstNameForgotten, false},
        {"the mode forgotten under its last name", Way::LastNameForgotten, false},
        // After a reset the device's modes may be anything.
        {"every value forgotten, as after a reset", Way::EveryValueForgotten, true},
        {"the link lost and found again", Way::OnlineAgain, true},
        {"a new link", Way::NewLink, true},
    };
    for (const Block& block : kBlocks) {
        for (const Moment& moment : moments) {
            for (const BlockMode next : {BlockMode::Manual, BlockMode::Auto}) {
                SCOPED_TRACE(std::string(block.name) + ", " + moment.name + ", then " +
                             (next == BlockMode::Manual ? "Man again" : "Auto"));
                dtm = Create<ObservedDtm>();
                SetUp();
                Tell(block, BlockMode::Manual);
                dtm->StoreValue(block.gate, block.open);
                ASSERT_EQ(Output(block), Seen::Editable);

                Take(moment.way, block);
                // Online again the last link's mode may still stand, which ends the opening all the same.
                if (moment.endsTheOpening)
                    EXPECT_NE(Output(block), Seen::Editable);
                else
                    EXPECT_EQ(Output(block), Seen::Undecided);
                Tell(block, next);
                const bool stillOpen = next == BlockMode::Manual && !moment.endsTheOpening;
                EXPECT_EQ(Output(block), stillOpen ? Seen::Editable : Seen::Closed);
                // Once ended, only the gate opens the outputs again.
                Tell(block, BlockMode::Manual);
                EXPECT_EQ(Output(block), stillOpen ? Seen::Editable : Seen::Closed);
                OpenTheGate(block);
                EXPECT_EQ(Output(block), Seen::Editable);
            }
        }
    }
}

// The opening ends at the mode told, not at the value before it: one that went and came back ended it meanwhile.
TEST_F(OutputOpening, EndsAtEveryNewModeEvenIfTheLastComesBack) {
    const Block& block = kBlocks[0];
    dtm->StoreValue(block.gate, block.open);
    EXPECT_EQ(Output(block), Seen::Undecided);
    // The first mode told on a link is new to an opening made before it.
    Tell(block, BlockMode::Manual);
    EXPECT_EQ(Output(block), Seen::Closed);

    OpenTheGate(block);
    ASSERT_EQ(Output(block), Seen::Editable);
    for (const ParameterId id : block.modes) Forget(id);
    Tell(block, BlockMode::Auto);
    for (const ParameterId id : block.modes) Forget(id);
    Tell(block, BlockMode::Manual);
    EXPECT_EQ(Output(block), Seen::Closed);
}

}  // namespace
