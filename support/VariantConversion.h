#pragma once

#include <optional>
#include <string>

#include "platform/ComPtr.h"
#include "support/FdtVariant.h"

// Converts as documents need it, whatever the machine's settings: it writes "1.5", and reads "1.5" and "1,5" alike.
inline constexpr LCID kNoLocale = 0;

// The system's coercion, widened: an empty text is zero, byte arrays are hexadecimal texts, a scalar makes an array of
// one, and an array gives its first element. The result may be the source; it is left alone on failure.
HRESULT ConvertVariant(VARIANT* result, const VARIANT& source, VARTYPE type, LCID locale = kNoLocale,
                       USHORT flags = 0) noexcept;

// ConvertVariant for a caller that cannot go on without the value; throws the conversion's error.
CFdtVariant Converted(const VARIANT& source, VARTYPE type, LCID locale = kNoLocale);

// As ConvertedStrictly, for a value that must arrive as it was, such as a stored one: throws, DISP_E_TYPEMISMATCH where
// the conversion itself succeeds, unless the result converts back to the source itself. So no fraction is rounded, no
// sign or truth value is taken for a number, no empty value becomes one, a float takes only a value that it holds
// exactly, and a text for a number must be the text that the invariant conversion writes for it ("-12", "2.5", "1E+20";
// not "+12", " 12", "012", "12.0" or "1,000"). A double for an R4 is also taken as its text would be, where its seven
// significant digits give that very double back: as the R4 of that text (0.1 and 123456700, not 0.123456789).
CFdtVariant ConvertedLosslessly(const VARIANT& source, VARTYPE type);

// As Converted, for a value from outside that is about to be written. It does not make up a number: an empty text or an
// array is none, and a sign is never reinterpreted.
CFdtVariant ConvertedStrictly(const VARIANT& source, VARTYPE type);

// ConvertVariant to a C++ number, bool or enumeration; nothing when the value does not convert.
template <VariantScalar T>
std::optional<T> TryConvert(const VARIANT& source) noexcept {
    CFdtVariant result;
    if (FAILED(result.ChangeType(kVarTypeOf<T>, source))) return std::nullopt;
    return ScalarOf<T>(result);
}

// The arguments of a call, by the system's coercion alone. All throw the coercion's error.
// A negative VT_I4 keeps its bits, so that -1 can stand for "no parameter" and 0x80000000 for a mask.
ULONG VariantToULong(const VARIANT& value);
bool VariantToBool(const VARIANT& value);
std::wstring VariantToBSTR(const VARIANT& value);
ComPtr<IUnknown> VariantToUnknown(const VARIANT& value);

// Integers of one width are equal when their bits are, whatever their signs, and those of different widths when their
// values are. Other values need the same type.
bool IsEqualVariant(const VARIANT& a, const VARIANT& b) noexcept;
