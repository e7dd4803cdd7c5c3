#pragma once

#include "dtm/DtmContext.h"

// The frame's lock on the stored data set. It is kept while anybody counts on it, and then until the changes made under
// it have been stored.
class DataSetLock {
public:
    explicit DataSetLock(DtmContext& dtm) noexcept : m_dtm(dtm) {}

    HRESULT Lock(bool counted);
    HRESULT Release();
    HRESULT UnlockIfDue();

    bool IsHeld() const noexcept { return m_held; }
    // While another instance holds the lock, the frame is not asked for it.
    void SetHeldElsewhere(bool held) noexcept { m_heldElsewhere = held; }

private:
    bool HasUnstoredChanges() const;

    DtmContext& m_dtm;
    unsigned long m_users = 0;
    bool m_held = false;
    bool m_releasePending = false;
    bool m_heldElsewhere = false;
};
