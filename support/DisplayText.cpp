#include "support/DisplayText.h"

#include <cmath>

#include "platform/Bstr.h"
#include "platform/Text.h"
#include "support/Hex.h"
#include "support/Tokens.h"
#include "support/VariantConversion.h"

namespace {

constexpr UINT kFloatFractionDigits = 5;
constexpr double kLargestWithoutExponent = 0x1p64;

std::wstring LocaleText(LCID locale, LCTYPE item) {
    wchar_t text[32];
    if (!GetLocaleInfoW(locale, item, text, std::size(text))) ThrowLastError();
    return text;
}

UINT LocaleNumber(LCID locale, LCTYPE item) {
    return _wtoi(LocaleText(locale, item).c_str());
}

// "3;0" is 3, and "3;2;0" is 32.
UINT GroupingNumber(std::wstring sizes) {
    UINT grouping = 0;
    while (!sizes.empty() && sizes != L"0") grouping = grouping * 10 + _wtoi(SplitFirstToken(sizes, L";").c_str());
    return grouping;
}

std::wstring Localised(const std::wstring& number, const SNumberFormat& format, UINT fractionDigits) {
    std::wstring decimal = format.decimalSeparator, thousands = format.thousandsSeparator;
    const NUMBERFMTW rules{fractionDigits, format.leadingZero, format.grouping,
                           decimal.data(), thousands.data(),   format.negativeOrder};
    wchar_t text[128];
    if (!GetNumberFormatW(format.locale ? format.locale : LOCALE_SYSTEM_DEFAULT, 0, number.c_str(), &rules, text,
                          std::size(text)))
        ThrowLastError();
    return text;
}

// A sign or bracket may follow the digits.
std::wstring WithoutTrailingZeros(std::wstring text, const std::wstring& separator) {
    const size_t point = separator.empty() ? text.npos : text.rfind(separator);
    if (point == text.npos) return text;
    const size_t fraction = point + separator.size();
    const size_t end = std::min(text.find_first_not_of(L"0123456789", fraction), text.size());
    const size_t kept = text.find_last_not_of(L'0', end - 1) + 1;
    const size_t cut = kept > fraction ? kept : point;
    return text.erase(cut, end - cut);
}

std::wstring FormatNumber(const VARIANT& value, const SNumberFormat& format) {
    const bool floating = format.type == VT_R4 || format.type == VT_R8;
    const CFdtVariant number = Converted(value, VT_R8);
    const double magnitude = std::fabs(number.dblVal);

    const bool huge = value.vt != VT_UI8 && !(magnitude < kLargestWithoutExponent);  // or not a number
    const bool tiny = floating && format.resolution != 0 && magnitude != 0 && magnitude < 1.0 / format.resolution;
    if (huge || tiny) return FormatBSTR(L"%e", number.dblVal);

    const CFdtVariant decimal = Converted(floating ? number : value, VT_DECIMAL);
    const bool fractional = floating && magnitude != std::floor(magnitude);
    const std::wstring text = Localised(magnitude == 0 ? L"0" : VariantToBSTR(decimal), format,
                                        fractional ? kFloatFractionDigits : format.fractionDigits);
    return format.keepTrailingZeros ? text : WithoutTrailingZeros(text, format.decimalSeparator);
}

}  // namespace

std::wstring VariantToDisplayText(const VARIANT& value) {
    if (value.vt >= VT_I1 && value.vt <= VT_UINT) return VariantToBSTR(value);
    switch (value.vt) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_VOID: return {};
        case VT_I2:
        case VT_I4:
        case VT_BSTR: return VariantToBSTR(value);
        case VT_R4: return FormatBSTR(L"%f", value.fltVal);
        case VT_R8: return FormatBSTR(L"%lf", value.dblVal);
        case VT_ERROR: return FormatBSTR(L"0x%08X", value.scode);
        case VT_BOOL: return value.boolVal == VARIANT_TRUE ? L"True" : L"False";
        case kByteArray: return ByteArrayToHexBSTR(value);
        default: return L"...";
    }
}

SNumberFormat InitNumberFormat(LCID locale) {
    return {.locale = locale,
            .fractionDigits = LocaleNumber(locale, LOCALE_IDIGITS),
            .leadingZero = LocaleNumber(locale, LOCALE_ILZERO),
            .grouping = GroupingNumber(LocaleText(locale, LOCALE_SGROUPING)),
            .decimalSeparator = LocaleText(locale, LOCALE_SDECIMAL),
            .thousandsSeparator = LocaleText(locale, LOCALE_STHOUSAND),
            .negativeOrder = LocaleNumber(locale, LOCALE_INEGNUMBER)};
}

std::wstring FormatNumberForDisplay(const VARIANT& value, const SNumberFormat& format) {
    switch (value.vt) {
        case VT_EMPTY:
        case kByteArray: return {};
        case VT_BSTR: return TextOf(value.bstrVal);
        case VT_BOOL: return value.boolVal == VARIANT_TRUE ? L"true" : L"false";
        default: return FormatNumber(value, format);
    }
}
