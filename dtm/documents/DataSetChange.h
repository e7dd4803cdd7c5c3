#pragma once

#include "dtm/DtmContext.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"

// Asks the frame for the data-set lock for the length of a scope. The frame may refuse: see HoldsDataSetLock.
class [[nodiscard]] ScopedDataSetLock {
public:
    explicit ScopedDataSetLock(DtmContext& dtm) : m_dtm(dtm) { ThrowIfFailed(dtm.LockDataSet(/*counted=*/true)); }
    ScopedDataSetLock(const ScopedDataSetLock&) = delete;
    ScopedDataSetLock& operator=(const ScopedDataSetLock&) = delete;
    ~ScopedDataSetLock() { m_dtm.ReleaseDataSetLock(); }

private:
    DtmContext& m_dtm;
};

// Makes one change, with one request to save, of all that happens while the result lives.
[[nodiscard]] inline auto OneDataSetChange(CqvFDT_ParameterHandlerImpl& parameters) {
    parameters.BracketModification(true);
    return ScopeExit([&parameters] { parameters.BracketModification(false); });
}
