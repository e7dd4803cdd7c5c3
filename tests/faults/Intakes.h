#pragma once

#include <span>

#include "tests/faults/Spoiler.h"
#include "tests/faults/Subject.h"

// One way by which input from outside reaches the DTM.
struct Intake {
    const char* name;
    // Its share of the long run.
    int mutations;
    DtmState state;
    // Hands the DTM, which is in that state, a spoilt input. Tells whether the DTM accepted it.
    bool (*offer)(Subject&, Spoiler&);
};

std::span<const Intake> Intakes();

inline void PrintTo(const Intake& intake, std::ostream* out) {
    *out << intake.name;
}
