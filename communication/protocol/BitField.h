#pragma once

#include <windows.h>

#include <climits>
#include <span>

#include "support/Hex.h"

constexpr size_t BytesFor(ULONGLONG bits) noexcept {
    return static_cast<size_t>((bits + CHAR_BIT - 1) / CHAR_BIT);
}

// A run of bits in a PDU. Bit 0 is the least significant one of the first byte.
struct BitField {
    ULONG offset = 0;
    ULONG length = 0;

    ULONGLONG End() const noexcept { return ULONGLONG{offset} + length; }
    bool FitsIn(size_t bytes) const noexcept { return End() <= ULONGLONG{bytes} * CHAR_BIT; }

    // Both throw E_INVALIDARG when the field lies outside the PDU, and E_OUTOFMEMORY when it has no room for the value.
    CByteBuffer ReadFrom(std::span<const BYTE> pdu) const;
    // Sets the whole field: a shorter value is followed by zeros, and no bit of a value is ever cut off.
    void WriteTo(std::span<BYTE> pdu, CByteBuffer value) const;
};
