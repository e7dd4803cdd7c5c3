#include "support/VariantConversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>

#include "platform/Bstr.h"
#include "platform/SafeArray.h"
#include "support/Hex.h"
#include "support/Tokens.h"

namespace {

constexpr USHORT kCoercionFlags = 0x1F;

bool IsNumber(VARTYPE type) {
    return (type >= VT_I2 && type <= VT_CY) || (type >= VT_I1 && type <= VT_UINT) || type == VT_DECIMAL;
}

bool CanBeElement(VARTYPE type) {
    return (type >= VT_I2 && type <= VT_DISPATCH) || (type >= VT_I1 && type <= VT_UI4) || type == VT_BOOL ||
           type == VT_DECIMAL;
}

HRESULT Coerce(CFdtVariant& result, const VARIANT& source, VARTYPE type, LCID locale, USHORT flags) {
    auto* from = const_cast<VARIANT*>(&source);
    CFdtVariant withPoint;
    if (locale == kNoLocale) {
        locale = LOCALE_INVARIANT;
        if (source.vt == VT_BSTR && IsNumber(type)) {
            // The system would take a comma for a group separator, and read "1,5" as 15.
            std::wstring text = TextOf(source.bstrVal);
            if (text.find(L'.') == text.npos) std::ranges::replace(text, L',', L'.');
            if (text.find(L',') != text.npos) return DISP_E_TYPEMISMATCH;
            withPoint = text;
            from = &withPoint;
        }
    }
    return VariantChangeTypeEx(result.Receive(), from, locale, flags & kCoercionFlags, type);
}

CFdtVariant Coerced(const VARIANT& source, VARTYPE type) {
    if (source.vt == type) return source;
    CFdtVariant result;
    ThrowIfFailed(Coerce(result, source, type, kNoLocale, 0));
    return result;
}

// An array of any number of dimensions, as one row of elements.
size_t ElementCount(const SAFEARRAY& array) {
    size_t count = 1;
    for (const SAFEARRAYBOUND& bounds : std::span(array.rgsabound, array.cDims)) count *= bounds.cElements;
    return count;
}

void* ElementAddress(const SAFEARRAY& array, size_t index) {
    return static_cast<BYTE*>(array.pvData) + index * array.cbElements;
}

CFdtVariant ElementAt(const VARIANT& array, size_t index) {
    VARIANT reference{};
    reference.vt = VT_BYREF | (array.vt & VT_TYPEMASK);
    reference.byref = ElementAddress(*array.parray, index);
    CFdtVariant element;
    ThrowIfFailed(VariantCopyInd(element.Receive(), &reference));
    return element;
}

// Into an element that is still zero.
void ConvertIntoElement(const VARIANT& array, size_t index, const VARIANT& source) {
    const VARTYPE type = array.vt & VT_TYPEMASK;
    if (type != VT_VARIANT && !CanBeElement(type)) Throw(DISP_E_TYPEMISMATCH);
    const VARIANT value = (type == VT_VARIANT ? CFdtVariant(source) : Coerced(source, type)).Detach();
    const bool fillsTheVariant = type == VT_VARIANT || type == VT_DECIMAL;
    memcpy(ElementAddress(*array.parray, index), fillsTheVariant ? static_cast<const void*>(&value) : &value.llVal,
           array.parray->cbElements);
}

const SAFEARRAY& ArrayOf(const VARIANT& source) {
    if (source.vt & VT_BYREF) Throw(DISP_E_TYPEMISMATCH);
    if (!source.parray) Throw(E_POINTER);
    if (source.parray->cDims == 0) Throw(E_INVALIDARG);
    return *source.parray;
}

CFdtVariant ConvertSafeArray(const VARIANT& source, VARTYPE elementType) {
    const SAFEARRAY& from = ArrayOf(source);
    // An array keeps its bounds in the reverse of the order in which it is given them.
    std::vector<SAFEARRAYBOUND> bounds(from.rgsabound, from.rgsabound + from.cDims);
    std::ranges::reverse(bounds);

    CFdtVariant result;
    result.parray = SafeArrayCreate(elementType, from.cDims, bounds.data());
    if (!result.parray) Throw(E_OUTOFMEMORY);
    result.vt = VT_ARRAY | elementType;
    for (size_t i = 0; i < ElementCount(from); ++i) ConvertIntoElement(result, i, ElementAt(source, i));
    return result;
}

CFdtVariant ToArray(const VARIANT& source, VARTYPE elementType) {
    if (source.vt == VT_EMPTY || source.vt == VT_NULL) return MakeArray(elementType, 0);
    if (source.vt & VT_ARRAY) return ConvertSafeArray(source, elementType);
    if (!CanBeElement(source.vt)) Throw(DISP_E_TYPEMISMATCH);
    CFdtVariant result = MakeArray(elementType, 1);
    ConvertIntoElement(result, 0, source);
    return result;
}

CFdtVariant FirstElement(const VARIANT& source, VARTYPE type) {
    if (ElementCount(ArrayOf(source)) == 0) Throw(DISP_E_BADINDEX);
    if (!CanBeElement(type)) Throw(DISP_E_TYPEMISMATCH);
    return Coerced(ElementAt(source, 0), type);
}

CFdtVariant Convert(const VARIANT& source, VARTYPE type, LCID locale, USHORT flags) {
    if (source.vt == type) return source;
    if (source.vt == VT_BSTR && SysStringLen(source.bstrVal) == 0) {
        if (IsNumber(type) || type == VT_BOOL || type == VT_DATE) return Coerced(CFdtVariant(0L), type);
        if (type == kVariantArray) return MakeArray(VT_VARIANT, 0);
    }
    if (source.vt == kByteArray && type == VT_BSTR) return ByteArrayToHexBSTR(source);
    if (source.vt == VT_BSTR && type == kByteArray) return HexBSTRToByteArray(TextOf(source.bstrVal), true);
    if (type & VT_ARRAY) return ToArray(source, type & VT_TYPEMASK);
    if (source.vt & VT_ARRAY) return FirstElement(source, type);

    CFdtVariant result;
    const HRESULT coercion = Coerce(result, source, type, locale, flags);
    if (SUCCEEDED(coercion)) return result;

    CFdtVariant days;
    if (type == VT_DATE && SUCCEEDED(Coerce(days, source, VT_R8, locale, flags)) &&
        SUCCEEDED(Coerce(result, days, VT_DATE, locale, flags)))
        return result;
    Throw(coercion);
}

size_t IntegerWidth(VARTYPE type) {
    switch (type) {
        case VT_I1:
        case VT_UI1: return 1;
        case VT_I2:
        case VT_UI2: return 2;
        case VT_I4:
        case VT_UI4: return 4;
        case VT_I8:
        case VT_UI8: return 8;
        default: return 0;
    }
}

bool Equal(const VARIANT& a, const VARIANT& b) {
    if (const size_t width = IntegerWidth(a.vt); width && IntegerWidth(b.vt)) {
        return width == IntegerWidth(b.vt) ? memcmp(&a.llVal, &b.llVal, width) == 0
                                           : VariantToBSTR(a) == VariantToBSTR(b);
    }
    if (a.vt == VT_DATE) return VariantToBSTR(a) == VariantToBSTR(b);
    if (a.vt != b.vt) return false;
    switch (a.vt) {
        case VT_EMPTY:
        case VT_NULL: return true;
        case VT_R4: return a.fltVal == b.fltVal;
        case VT_R8: return a.dblVal == b.dblVal;
        case VT_BSTR: return TextOf(a.bstrVal) == TextOf(b.bstrVal);
        case kByteArray: return std::ranges::equal(BytesOf(a), BytesOf(b));
        default: return VarCmp(const_cast<VARIANT*>(&a), const_cast<VARIANT*>(&b), LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
    }
}

// Between two numbers, or a number and a text.
bool GivesBack(const VARIANT& converted, const VARIANT& source) {
    if (source.vt == VT_EMPTY) return false;  // anything converts to nothing
    const bool throughText = source.vt == VT_BSTR || converted.vt == VT_BSTR;
    if (!throughText && !(IsNumber(source.vt) && IsNumber(converted.vt))) return false;
    CFdtVariant back;
    return SUCCEEDED(ConvertVariant(&back, converted, source.vt)) && back.vt == source.vt &&
           IsEqualVariant(back, source);
}

// With the seven significant digits of an R4, in the shortest of the fixed and the exponent form.
std::string SevenDigits(std::floating_point auto value) {
    char text[32];
    return {text, std::to_chars(std::begin(text), std::end(text), value, std::chars_format::general, 7).ptr};
}

// A double for an R4, as a stored text for it would be: its seven significant digits must read back as the very
// double, and the R4 of that text must write them again, which it does only within its range and precision. So 0.1
// and 123456700 give an R4, 0.123456789 (whose digits would be rounded) and 1E+39 none. A NaN's text is no number.
std::optional<float> SevenDigitSingle(const VARIANT& source) {
    if (source.vt != VT_R8 || !std::isfinite(source.dblVal)) return std::nullopt;
    const std::string text = SevenDigits(source.dblVal);
    const auto single = ParsedNumber<float>(text);
    if (ParsedNumber<double>(text) != source.dblVal || !single || SevenDigits(*single) != text) return std::nullopt;
    return single;
}

}  // namespace

CFdtVariant ConvertedLosslessly(const VARIANT& source, VARTYPE type) {
    if (source.vt == type) return source;
    if (type == VT_R4)
        if (const auto single = SevenDigitSingle(source)) return *single;
    // Strictly, since between integers of one width the system copies the bits, and -1 would come back from 65535.
    CFdtVariant converted = ConvertedStrictly(source, type);
    if (!GivesBack(converted, source)) Throw(DISP_E_TYPEMISMATCH);
    return converted;
}

CFdtVariant Converted(const VARIANT& source, VARTYPE type, LCID locale) {
    return Convert(source, type, locale, 0);
}

CFdtVariant ConvertedStrictly(const VARIANT& source, VARTYPE type) {
    if (type == VT_BSTR || (type & VT_ARRAY)) return Converted(source, type);
    const bool empty = source.vt == VT_EMPTY || (source.vt == VT_BSTR && SysStringLen(source.bstrVal) == 0);
    if (empty || (source.vt & VT_ARRAY)) Throw(DISP_E_TYPEMISMATCH);
    // Between integers of one width the system copies the bits; from a double it checks the range.
    if (source.vt != type && IntegerWidth(source.vt) == IntegerWidth(type) && IntegerWidth(type) != 0)
        return Converted(Converted(source, VT_R8), type);
    return Converted(source, type);
}

HRESULT ConvertVariant(VARIANT* result, const VARIANT& source, VARTYPE type, LCID locale, USHORT flags) noexcept try {
    RETURN_IF_NULL(result, E_INVALIDARG);
    CFdtVariant converted = Convert(source, type, locale, flags);
    std::swap<VARIANT>(*result, converted);
    return S_OK;
}
CATCH_AS_HRESULT

ULONG VariantToULong(const VARIANT& value) {
    return value.vt == VT_UI4 || value.vt == VT_I4 ? value.ulVal : Coerced(value, VT_UI4).ulVal;
}

bool VariantToBool(const VARIANT& value) {
    return Coerced(value, VT_BOOL).boolVal != VARIANT_FALSE;
}

std::wstring VariantToBSTR(const VARIANT& value) {
    return TextOf(value.vt == VT_BSTR ? value.bstrVal : Coerced(value, VT_BSTR).bstrVal);
}

ComPtr<IUnknown> VariantToUnknown(const VARIANT& value) {
    return Coerced(value, VT_UNKNOWN).punkVal;
}

bool IsEqualVariant(const VARIANT& a, const VARIANT& b) noexcept {
    bool equal = false;
    Attempt([&] { equal = Equal(a, b); });
    return equal;
}
