#pragma once

#include "dtm/DtmContext.h"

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
