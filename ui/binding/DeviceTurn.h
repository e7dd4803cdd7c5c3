#pragma once

#include "ui/binding/DtmAccess.h"

// The right to change a DTM's device, which one command or apply has at a time. Their waits pump messages, so without
// it a click would start a second one in the middle of the first.
class [[nodiscard]] DeviceTurn {
public:
    explicit DeviceTurn(const DtmAccess& dtm);
    DeviceTurn(const DeviceTurn&) = delete;
    DeviceTurn& operator=(const DeviceTurn&) = delete;
    ~DeviceTurn();

    // False when somebody else has the turn.
    explicit operator bool() const noexcept { return m_granted; }
    // Whether somebody has it now.
    static bool IsTaken(const DtmAccess& dtm);

private:
    ComPtr<IUnknown> m_dtm;
    bool m_granted;
};
