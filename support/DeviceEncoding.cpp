#include "support/DeviceEncoding.h"

#include <algorithm>

#include "platform/Bstr.h"
#include "platform/SafeArray.h"
#include "platform/Text.h"
#include "support/VarTypes.h"

namespace {

constexpr DATE kBusEpoch = 30682;  // 1 January 1984
constexpr double kMsPerDay = 24 * 60 * 60 * 1000;

// The numbers whose bytes go to the device as they are in memory, only reordered; 0 for other types.
size_t PlainSize(VARTYPE type) {
    constexpr VARTYPE kPlain[] = {VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_R4, VT_R8, VT_I8, VT_UI8};
    return std::ranges::count(kPlain, type) ? *GetVarTypeBitSize(type) / 8 : 0;
}

// From the order in memory to the order asked for, and back: it is its own inverse.
CByteBuffer Reordered(std::span<const BYTE> bytes, ULONG order) {
    CByteBuffer result(bytes.begin(), bytes.end());
    if (!(order & kLeastSignificantFirst)) std::ranges::reverse(result);
    if ((order & kHalvesExchanged) && result.size() == 4) std::ranges::rotate(result, result.begin() + 2);
    return result;
}

ULONG BusNumber(std::span<const BYTE> bytes) {
    ULONG number = 0;
    for (const BYTE byte : bytes) number = number << 8 | byte;
    return number;
}

std::optional<CByteBuffer> EncodeTimeOfDay(DATE date, ULONG order) {
    SYSTEMTIME time;
    if (!VariantTimeToSystemTime(date, &time)) return std::nullopt;
    return VariantToBytes(CFdtVariant(((time.wHour * 60UL + time.wMinute) * 60 + time.wSecond) * 1000), order);
}

DATE DecodeCalendarDate(std::span<const BYTE> bytes) {
    const int year = bytes[6] & 0x7F;
    SYSTEMTIME time{.wYear = static_cast<WORD>(year + (year < 70 ? 2000 : 1900)),
                    .wMonth = static_cast<WORD>(bytes[5] & 0x3F),
                    .wDay = static_cast<WORD>(bytes[4] & 0x1F),
                    .wHour = static_cast<WORD>(bytes[3] & 0x1F),
                    .wMinute = static_cast<WORD>(bytes[2] & 0x3F),
                    .wSecond = static_cast<WORD>(BusNumber(bytes.first(2)) / 1000)};
    DATE date;
    if (!SystemTimeToVariantTime(&time, &date)) Throw(E_INVALIDARG);
    return date;
}

CFdtVariant DecodeDate(std::span<const BYTE> bytes) {
    constexpr size_t kTimeOfDay = 4, kTimeAndDays = 6, kCalendarDate = 7;
    CFdtVariant value;
    if (bytes.size() == kCalendarDate)
        value.date = DecodeCalendarDate(bytes);
    else if (bytes.size() == kTimeOfDay || bytes.size() == kTimeAndDays)
        value.date = kBusEpoch + BusNumber(bytes.subspan(kTimeOfDay)) + BusNumber(bytes.first(kTimeOfDay)) / kMsPerDay;
    else
        Throw(E_INVALIDARG);
    value.vt = VT_DATE;
    return value;
}

CByteBuffer EncodeText(const std::wstring& text) {
    CByteBuffer bytes;
    for (const wchar_t character : text) bytes.push_back(ToAnsi({&character, 1}, CP_ACP)[0]);
    return bytes;
}

std::wstring DecodeText(std::span<const BYTE> bytes) {
    std::wstring text;
    for (const BYTE byte : bytes) text += (byte >= ' ' && byte <= 127) || byte == '\n' || byte == '\r' ? byte : ' ';
    return text;
}

}  // namespace

std::optional<CByteBuffer> VariantToBytes(const VARIANT& value, ULONG order) {
    if (const size_t size = PlainSize(value.vt))
        return Reordered({reinterpret_cast<const BYTE*>(&value.llVal), size}, order);
    switch (value.vt) {
        case VT_BOOL: return CByteBuffer{value.boolVal == VARIANT_TRUE};
        case VT_DATE: return EncodeTimeOfDay(value.date, order);
        case VT_BSTR: return EncodeText(TextOf(value.bstrVal));
        case kByteArray: return CByteBuffer(BytesOf(value).begin(), BytesOf(value).end());
        default: return std::nullopt;
    }
}

std::optional<std::wstring> VariantToHexBSTR(const VARIANT& value, ULONG order) {
    const auto bytes = VariantToBytes(value, order);
    if (!bytes) return std::nullopt;
    return BytesToHexBSTR(*bytes);
}

CFdtVariant BytesToVariant(std::span<const BYTE> bytes, VARTYPE type, ULONG order) {
    if (bytes.empty()) Throw(E_INVALIDARG);
    if (type == VT_UI4 && !(order & kLeastSignificantFirst) && bytes.size() < sizeof(ULONG)) return BusNumber(bytes);
    if (const size_t size = PlainSize(type)) {
        if (bytes.size() < size) Throw(E_INVALIDARG);
        CFdtVariant value;
        memcpy(&value.llVal, Reordered(bytes.first(size), order).data(), size);
        value.vt = type;
        return value;
    }
    switch (type) {
        case VT_BOOL: return bytes[0] != 0;
        case VT_DATE: return DecodeDate(bytes);
        case VT_BSTR: return DecodeText(bytes);
        case kByteArray: return MakeByteArray(bytes);
        default: Throw(E_UNEXPECTED);
    }
}

CFdtVariant HexBSTRToVariant(std::wstring_view hex, VARTYPE type, ULONG order) {
    return BytesToVariant(HexBSTRToBytes(hex).value_or(CByteBuffer()), type, order);
}

void CopyBits(std::span<BYTE> destination, size_t destinationBit, size_t bitLength, std::span<const BYTE> source,
              size_t sourceBit) noexcept {
    for (size_t to = destinationBit, from = sourceBit;
         bitLength > 0 && to / 8 < destination.size() && from / 8 < source.size(); ++to, ++from, --bitLength) {
        const int bit = source[from / 8] >> from % 8 & 1;
        destination[to / 8] = (destination[to / 8] & ~(1 << to % 8)) | bit << to % 8;
    }
}
