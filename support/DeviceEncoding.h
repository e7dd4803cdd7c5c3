#pragma once

#include "support/Hex.h"

// Values as the device's bytes. The bus order is most significant byte first.
enum ByteOrder : ULONG {
    kBusOrder = 0,
    kLeastSignificantFirst = 1,
    kHalvesExchanged = 2,  // of a 32-bit value
};

// Nothing for a type that has no device encoding.
std::optional<CByteBuffer> VariantToBytes(const VARIANT& value, ULONG order = kBusOrder);
std::optional<std::wstring> VariantToHexBSTR(const VARIANT& value, ULONG order = kBusOrder);

// Both throw E_INVALIDARG for no bytes, too few, or a bad text, and E_UNEXPECTED for a type without an encoding.
CFdtVariant BytesToVariant(std::span<const BYTE> bytes, VARTYPE type, ULONG order = kBusOrder);
CFdtVariant HexBSTRToVariant(std::wstring_view hex, VARTYPE type, ULONG order = kBusOrder);

// Bit n of a buffer is the bit of value 1 << n % 8 in byte n / 8. The copy ends where either buffer does.
void CopyBits(std::span<BYTE> destination, size_t destinationBit, size_t bitLength, std::span<const BYTE> source,
              size_t sourceBit) noexcept;
