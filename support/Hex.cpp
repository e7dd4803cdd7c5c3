#include "support/Hex.h"

#include "platform/SafeArray.h"

namespace {

CByteBuffer RequireBytes(std::wstring_view hex) {
    auto bytes = HexBSTRToBytes(hex);
    if (!bytes) Throw(E_INVALIDARG);
    return *std::move(bytes);
}

}  // namespace

std::optional<BYTE> HexDigitValue(wchar_t digit) noexcept {
    if (digit >= L'0' && digit <= L'9') return digit - L'0';
    if (digit >= L'A' && digit <= L'F') return digit - L'A' + 10;
    if (digit >= L'a' && digit <= L'f') return digit - L'a' + 10;
    return std::nullopt;
}

std::wstring BytesToHexBSTR(std::span<const BYTE> bytes) {
    constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring hex;
    for (const BYTE byte : bytes) hex += {kDigits[byte >> 4], kDigits[byte & 0xF]};
    return hex;
}

std::wstring ByteArrayToHexBSTR(const VARIANT& bytes, bool lenient) {
    return lenient && bytes.vt != kByteArray ? std::wstring() : BytesToHexBSTR(BytesOf(bytes));
}

std::optional<CByteBuffer> HexBSTRToBytes(std::wstring_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    CByteBuffer bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const auto high = HexDigitValue(hex[i]), low = HexDigitValue(hex[i + 1]);
        if (!high || !low) return std::nullopt;
        bytes.push_back(*high << 4 | *low);
    }
    return bytes;
}

CByteBuffer HexBSTRToByteBuffer(std::wstring_view hex) {
    constexpr size_t kLongestPdu = 256;
    if (hex.size() > 2 * kLongestPdu) Throw(E_INVALIDARG);
    return RequireBytes(hex);
}

CFdtVariant HexBSTRToByteArray(std::wstring_view hex, bool keepEmpty) {
    return hex.empty() && !keepEmpty ? Variant() : MakeByteArray(RequireBytes(hex));
}
