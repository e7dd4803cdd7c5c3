#include "support/ValueText.h"

#include <cmath>
#include <cwchar>
#include <limits>

#include "platform/Com.h"
#include "support/DisplayText.h"
#include "support/Hex.h"
#include "support/Tokens.h"
#include "support/VariantConversion.h"

namespace {

constexpr UINT kComparedFractionDigits = 5;

void ReplaceFirst(std::wstring& text, std::wstring_view from, std::wstring_view to) {
    if (const size_t at = text.find(from); at != text.npos) text.replace(at, from.size(), to);
}

// The letter of the format's placeholder; 0 when it has none.
wchar_t ConversionOf(std::wstring_view format) noexcept {
    for (size_t at = format.find(L'%'); at != format.npos; at = format.find(L'%', at + 1)) {
        at = format.find_first_not_of(L"+-# .0123456789hl", at + 1);
        if (at == format.npos) break;
        if (format[at] != L'%') return format[at];
    }
    return 0;
}

bool IsFloatFormat(std::wstring_view format) noexcept {
    return std::wstring_view(L"eEfgG").find(ConversionOf(format)) != format.npos;
}

// printf is given the type that its placeholder takes, whatever the type of the value.
std::wstring FormatNumber(double number, std::wstring format) {
    if (IsFloatFormat(format)) {
        std::wstring text = FormatBSTR(format.c_str(), number);
        wchar_t separator[2];
        if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SDECIMAL, separator, std::size(separator)))
            ReplaceFirst(text, L".", separator);
        return text;
    }
    if (ConversionOf(format) == L's') return FormatBSTR(format.c_str(), FormatBSTR(L"%.10g", number));
    ReplaceFirst(format, L"%.d", L"%d");  // which would print nothing for zero
    return FormatBSTR(format.c_str(), static_cast<ULONG>(std::llround(number)));
}

std::wstring FormatBytes(std::span<const BYTE> bytes) {
    std::wstring text;
    for (const BYTE byte : bytes) text += FormatBSTR(L"%02X ", byte);
    return text;
}

// Takes either decimal separator, and an exponent without a mantissa.
std::optional<double> ParseNumber(std::wstring text) {
    text = Trimmed(std::move(text));
    ReplaceFirst(text, L",", L".");
    if (EqualsIgnoringCase(text.substr(0, 6), L"1.#INF")) return std::numeric_limits<double>::infinity();
    if (EqualsIgnoringCase(text.substr(0, 7), L"-1.#INF")) return -std::numeric_limits<double>::infinity();
    if (text.find_first_not_of(L"0123456789+-.eE") != text.npos) return std::nullopt;
    if (text.starts_with(L'e') || text.starts_with(L'E')) text.insert(0, L"1");
    if (text.starts_with(L'+') && !text.starts_with(L"+-")) text.erase(0, 1);

    return ParsedNumber<double>(std::string(text.begin(), text.end()));
}

std::optional<CFdtVariant> RoundToDisplay(double number, const wchar_t* format) {
    if (std::isinf(number)) return static_cast<float>(number);
    if (std::abs(number) > std::numeric_limits<float>::max()) return std::nullopt;
    if (IsFloatFormat(format)) number = ParseNumber(FormatBSTR(format, number)).value_or(number);
    return static_cast<float>(number);
}

std::optional<CFdtVariant> ParseBytes(const std::wstring& text) {
    if (text.empty()) return CFdtVariant();
    std::wstring digits = RemoveChars(text, L" .,:;");
    if (digits.size() % 2) digits += L'0';

    const auto bytes = HexBSTRToBytes(digits);
    if (!bytes) return std::nullopt;
    return MakeByteArray(*bytes);
}

std::optional<CFdtVariant> As(CFdtVariant value, VARTYPE type) {
    if (FAILED(value.ChangeType(type))) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::wstring> FormatValue(const VARIANT& value, const wchar_t* format) {
    switch (value.vt) {
        case VT_EMPTY: return L"";
        case VT_BOOL: return FormatNumber(value.boolVal, format);
        case VT_I1:
        case VT_I2:
        case VT_I4:
        case VT_UI1:
        case VT_UI2:
        case VT_UI4:
        case VT_R4:
        case VT_R8: return FormatNumber(Converted(value, VT_R8).dblVal, format);
        case VT_BSTR:
            if (const wchar_t conversion = ConversionOf(format); conversion && conversion != L's') format = L"%s";
            return FormatBSTR(format, TextOf(value.bstrVal));
        case kByteArray: return FormatBytes(BytesOf(value));
        default: return std::nullopt;
    }
}

std::optional<CFdtVariant> ParseValue(const std::wstring& text, VARTYPE type, const wchar_t* format) {
    if (type == VT_BSTR) return CFdtVariant(text);
    if (type == kByteArray) return ParseBytes(text);
    if (type == VT_DATE) return text.empty() ? std::nullopt : As(text, type);

    const auto number = ParseNumber(text);
    if (!number) return std::nullopt;
    if (type == VT_R4) return RoundToDisplay(*number, format);
    // Whoever types "4.095" or "1,000" for a whole number does not mean 4 or 1.
    if (type != VT_R8 && text.find_first_of(L".,eE") != text.npos) return std::nullopt;
    return As(*number, type);
}

std::optional<LONG> ScanInteger(const std::wstring& text, const wchar_t* format) {
    std::wstring pattern = format;
    ReplaceFirst(pattern, L"%.d", L"%d");
    if (std::wstring_view(L"diuxX").find(ConversionOf(pattern)) == pattern.npos) return std::nullopt;

    LONG number = 0;
    int length = 0;
    if (std::swscanf(text.c_str(), (pattern + L" %n").c_str(), &number, &length) != 1) return std::nullopt;
    if (static_cast<size_t>(length) != text.size()) return std::nullopt;
    return number;
}

bool IsSameValue(const VARIANT& a, const VARIANT& b, VARTYPE type, LCID language) {
    if ((type != VT_R4 && type != VT_R8) || a.vt == VT_EMPTY || b.vt == VT_EMPTY) return IsEqualVariant(a, b);
    SNumberFormat format = InitNumberFormat(language);
    format.fractionDigits = kComparedFractionDigits;
    return FormatNumberForDisplay(a, format) == FormatNumberForDisplay(b, format);
}
