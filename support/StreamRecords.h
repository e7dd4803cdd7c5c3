#pragma once

#include <objidl.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ComPtr.h"
#include "support/FdtVariant.h"

// The records that stored data sets and exports are made of. Every function throws the stream's error, and E_FAIL
// for a short read or write or a malformed record. What is read comes from a file, so no length in it is trusted.

ComPtr<IStream> CreateMemoryStream(std::span<const BYTE> content = {});
// All of it, wherever the position was.
std::vector<BYTE> ContentOf(IStream* stream);

void WriteULong(IStream* stream, ULONG value);
ULONG ReadULong(IStream* stream);

// A byte count, the characters and a terminator. A null text, which is not the empty one, is the count 0 alone.
// Both throw E_ACCESSDENIED beyond a megabyte. A refused read leaves the position where the record began.
void WriteStringRecord(IStream* stream, std::optional<std::wstring_view> text);
std::optional<std::wstring> ReadStringRecord(IStream* stream);

// The VARTYPE, then the value: raw for a number, a string record for anything else. Objects are refused with
// DISP_E_BADVARTYPE, because reading one would create whichever class the file names. Only a VT_BSTR can be null.
void WriteVariantRecord(IStream* stream, const VARIANT& value);
CFdtVariant ReadVariantRecord(IStream* stream);

// As a VARIANT record, and a byte array as its hexadecimal text.
void WriteExtendedVariantRecord(IStream* stream, const VARIANT& value);
CFdtVariant ReadExtendedVariantRecord(IStream* stream);

// As a VARIANT record, and also vectors, nested to a modest depth. Objects are refused here too.
void WriteArrayVariantRecord(IStream* stream, const VARIANT& value);
CFdtVariant ReadArrayVariantRecord(IStream* stream);
