#pragma once

#include <map>
#include <string>
#include <vector>

#include "dtm/thread/DtmLink.h"

// The parameters that are read again and again: one list in the DTM's store for each period of whole seconds.
class UpdateCycles {
public:
    explicit UpdateCycles(const DtmLink& link) noexcept : m_link(link) {}

    // A new cycle is due at once. A period of 0 adds nothing.
    void AddCyclicParameter(ULONG parameterId, ULONG periodMs);
    void RemoveCyclicParameter(ULONG parameterId);
    // The parameter's new cycle starts afresh.
    void ChangeCyclicPeriod(ULONG parameterId, ULONG periodMs);

    // Counts the cycles down, and names the lists that have fallen due.
    std::vector<std::wstring> OnTimer(ULONG elapsedMs);
    void MakeAllDue() noexcept;

private:
    struct SUpdateCycle {
        ULONG remainingMs = 0;
        ULONG refCount = 0;
    };

    SUpdateCycle& CycleOf(ULONG seconds);
    void MarkCyclic(ULONG parameterId, bool cyclic) const;

    const DtmLink& m_link;
    std::map<ULONG, SUpdateCycle> m_cycleMap;  // by seconds
};
