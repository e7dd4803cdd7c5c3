#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/FdtVariant.h"

using CByteBuffer = std::vector<BYTE>;

std::optional<BYTE> HexDigitValue(wchar_t digit) noexcept;

// Two upper-case digits for each byte.
std::wstring BytesToHexBSTR(std::span<const BYTE> bytes);

// For a value that is no byte array: the empty text when lenient, else it throws E_INVALIDARG.
std::wstring ByteArrayToHexBSTR(const VARIANT& bytes, bool lenient = false);

// Nothing for an odd length or a character that is no hexadecimal digit.
std::optional<CByteBuffer> HexBSTRToBytes(std::wstring_view hex);

// The bytes of one PDU. Throws E_INVALIDARG for a bad text, or for more than 256 bytes.
CByteBuffer HexBSTRToByteBuffer(std::wstring_view hex);

// Throws E_INVALIDARG for a bad text. The empty text gives VT_EMPTY, or with keepEmpty an array without elements.
CFdtVariant HexBSTRToByteArray(std::wstring_view hex, bool keepEmpty);
