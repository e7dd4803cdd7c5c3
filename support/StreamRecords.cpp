#include "support/StreamRecords.h"

#include <algorithm>

#include "platform/Com.h"
#include "support/Hex.h"

namespace {

constexpr ULONG kMaxStringBytes = 0x100000;
constexpr ULONG kTerminatorBytes = sizeof(wchar_t);
constexpr int kMaxNesting = 16;
constexpr size_t kChunkBytes = 0x10000;

void Write(IStream* stream, const void* data, size_t size) {
    if (size == 0) return;
    ULONG written = 0;
    ThrowIfFailed(stream->Write(data, static_cast<ULONG>(size), &written));
    if (written != size) Throw(E_FAIL);
}

void Read(IStream* stream, void* data, size_t size) {
    if (size == 0) return;
    ULONG read = 0;
    ThrowIfFailed(stream->Read(data, static_cast<ULONG>(size), &read));
    if (read != size) Throw(E_FAIL);
}

template <class T>
void WriteRaw(IStream* stream, const T& value) {
    Write(stream, &value, sizeof value);
}

template <class T>
T ReadRaw(IStream* stream) {
    T value;
    Read(stream, &value, sizeof value);
    return value;
}

// Grows with the bytes that arrive, so that a false length costs no more memory than the stream holds.
std::vector<BYTE> ReadBytes(IStream* stream, ULONGLONG size) {
    std::vector<BYTE> bytes;
    while (bytes.size() < size) {
        const size_t start = bytes.size();
        bytes.resize(start + static_cast<size_t>(std::min<ULONGLONG>(size - start, kChunkBytes)));
        Read(stream, bytes.data() + start, bytes.size() - start);
    }
    return bytes;
}

HRESULT SeekTo(IStream* stream, ULONGLONG position) {
    return stream->Seek({.QuadPart = static_cast<LONGLONG>(position)}, STREAM_SEEK_SET, nullptr);
}

// 0 for a type that is not stored raw.
size_t RawSizeOf(VARTYPE type) {
    switch (type) {
        case VT_I1:
        case VT_UI1: return 1;
        case VT_I2:
        case VT_UI2:
        case VT_BOOL: return 2;
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_R4:
        case VT_ERROR: return 4;
        case VT_I8:
        case VT_UI8:
        case VT_R8:
        case VT_CY:
        case VT_DATE: return 8;
        default: return 0;
    }
}

bool IsObjectType(VARTYPE type) {
    return type == VT_UNKNOWN || type == VT_DISPATCH;
}

void WriteText(IStream* stream, BSTR text) {
    WriteStringRecord(stream, text ? std::optional(std::wstring_view(text, SysStringLen(text))) : std::nullopt);
}

CFdtVariant ReadText(IStream* stream) {
    const auto text = ReadStringRecord(stream);
    return text ? CFdtVariant(*text) : CFdtVariant(static_cast<const wchar_t*>(nullptr));
}

CFdtVariant Coerced(const VARIANT& value, VARTYPE type) {
    CFdtVariant result;
    ThrowIfFailed(
        VariantChangeTypeEx(&result, const_cast<VARIANT*>(&value), LOCALE_INVARIANT, VARIANT_NOVALUEPROP, type));
    return result;
}

void WriteValue(IStream* stream, const VARIANT& value) {
    if (IsObjectType(value.vt)) Throw(DISP_E_BADVARTYPE);
    if (const size_t size = RawSizeOf(value.vt))
        Write(stream, &value.llVal, size);
    else
        WriteText(stream, value.vt == VT_BSTR ? value.bstrVal : Coerced(value, VT_BSTR).bstrVal);
}

CFdtVariant ReadValue(IStream* stream, VARTYPE type) {
    if (IsObjectType(type)) Throw(DISP_E_BADVARTYPE);
    if (const size_t size = RawSizeOf(type)) {
        CFdtVariant value;
        Read(stream, &value.llVal, size);
        value.vt = type;
        return value;
    }
    CFdtVariant text = ReadText(stream);
    if (type == VT_BSTR) return text;
    if (!text.bstrVal) Throw(E_FAIL);  // no value is written so, and it would come back as the empty text
    CFdtVariant value = Coerced(text, type);
    Coerced(value, VT_BSTR);  // one that has no text, as VT_NULL, would make every later save fail
    return value;
}

void WriteNested(IStream* stream, const VARIANT& value, int depth);
CFdtVariant ReadNested(IStream* stream, int depth);

void WriteVector(IStream* stream, const VARIANT& vector, int depth) {
    const VARTYPE type = vector.vt & ~VT_ARRAY;
    if (IsObjectType(type)) Throw(DISP_E_BADVARTYPE);
    const size_t rawSize = RawSizeOf(type);
    if (!rawSize && type != VT_BSTR && type != VT_VARIANT) Throw(E_INVALIDARG);
    if (!vector.parray) Throw(E_UNEXPECTED);
    if (vector.parray->cDims != 1) Throw(E_INVALIDARG);

    const ULONG count = vector.parray->rgsabound[0].cElements;
    WriteULong(stream, count);
    if (rawSize) {
        Write(stream, vector.parray->pvData, count * rawSize);
    } else if (type == VT_BSTR) {
        for (BSTR text : TextsOf(vector)) WriteText(stream, text);
    } else {
        for (const VARIANT& element : VariantsOf(vector)) WriteNested(stream, element, depth + 1);
    }
}

// The array is made only once its elements have arrived.
CFdtVariant ReadVector(IStream* stream, VARTYPE type, int depth) {
    if (IsObjectType(type)) Throw(DISP_E_BADVARTYPE);
    const ULONG count = ReadULong(stream);
    if (const size_t rawSize = RawSizeOf(type)) {
        const auto bytes = ReadBytes(stream, ULONGLONG{count} * rawSize);
        CFdtVariant vector = MakeArray(type, count);
        std::ranges::copy(bytes, static_cast<BYTE*>(vector.parray->pvData));
        return vector;
    }
    if (type != VT_BSTR && type != VT_VARIANT) Throw(E_INVALIDARG);

    std::vector<CFdtVariant> elements;
    while (elements.size() < count)
        elements.push_back(type == VT_BSTR ? ReadText(stream) : ReadNested(stream, depth + 1));
    if (type == VT_VARIANT) return MakeVariantArray(elements);
    CFdtVariant vector = MakeArray(type, count);
    std::ranges::transform(elements, ElementsOf<void*>(vector, type).begin(),
                           [](CFdtVariant& element) { return element.Detach().byref; });
    return vector;
}

void WriteNested(IStream* stream, const VARIANT& value, int depth) {
    if (depth > kMaxNesting) Throw(E_FAIL);
    WriteRaw(stream, value.vt);
    if (value.vt & VT_ARRAY)
        WriteVector(stream, value, depth);
    else
        WriteValue(stream, value);
}

CFdtVariant ReadNested(IStream* stream, int depth) {
    if (depth > kMaxNesting) Throw(E_FAIL);
    const auto type = ReadRaw<VARTYPE>(stream);
    if (type & VT_ARRAY) return ReadVector(stream, type & ~VT_ARRAY, depth);
    return ReadValue(stream, type);
}

}  // namespace

ComPtr<IStream> CreateMemoryStream(std::span<const BYTE> content) {
    ComPtr<IStream> stream;
    ThrowIfFailed(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf()));
    Write(stream.Get(), content.data(), content.size());
    ThrowIfFailed(SeekTo(stream.Get(), 0));
    return stream;
}

std::vector<BYTE> ContentOf(IStream* stream) {
    ULARGE_INTEGER size;
    ThrowIfFailed(stream->Seek({}, STREAM_SEEK_END, &size));
    ThrowIfFailed(SeekTo(stream, 0));
    return ReadBytes(stream, size.QuadPart);
}

void WriteULong(IStream* stream, ULONG value) {
    WriteRaw(stream, value);
}

ULONG ReadULong(IStream* stream) {
    return ReadRaw<ULONG>(stream);
}

void WriteStringRecord(IStream* stream, std::optional<std::wstring_view> text) {
    if (!text) return WriteULong(stream, 0);
    const size_t textBytes = text->size() * sizeof(wchar_t);
    if (textBytes + kTerminatorBytes > kMaxStringBytes) Throw(E_ACCESSDENIED);  // it could never be read back
    WriteULong(stream, static_cast<ULONG>(textBytes + kTerminatorBytes));
    Write(stream, text->data(), textBytes);
    WriteRaw(stream, L'\0');
}

std::optional<std::wstring> ReadStringRecord(IStream* stream) {
    ULARGE_INTEGER start;
    const bool seekable = SUCCEEDED(stream->Seek({}, STREAM_SEEK_CUR, &start));
    ScopeExit rewind([&] {
        if (seekable) SeekTo(stream, start.QuadPart);
    });

    std::optional<std::wstring> text;
    if (const ULONG size = ReadULong(stream)) {
        if (size < kTerminatorBytes) Throw(E_FAIL);
        if (size > kMaxStringBytes) Throw(E_ACCESSDENIED);
        const auto bytes = ReadBytes(stream, size - kTerminatorBytes);
        if (ReadRaw<wchar_t>(stream) != L'\0') Throw(E_FAIL);
        text.emplace(bytes.size() / sizeof(wchar_t), L'\0');
        std::copy_n(bytes.begin(), text->size() * sizeof(wchar_t), reinterpret_cast<BYTE*>(text->data()));
    }
    rewind.Dismiss();
    return text;
}

void WriteVariantRecord(IStream* stream, const VARIANT& value) {
    WriteRaw(stream, value.vt);
    WriteValue(stream, value);
}

CFdtVariant ReadVariantRecord(IStream* stream) {
    return ReadValue(stream, ReadRaw<VARTYPE>(stream));
}

void WriteExtendedVariantRecord(IStream* stream, const VARIANT& value) {
    if (value.vt != kByteArray) return WriteVariantRecord(stream, value);
    WriteRaw(stream, value.vt);
    WriteStringRecord(stream, value.parray ? ByteArrayToHexBSTR(value) : std::wstring());
}

CFdtVariant ReadExtendedVariantRecord(IStream* stream) {
    const auto type = ReadRaw<VARTYPE>(stream);
    if (type != kByteArray) return ReadValue(stream, type);
    const auto hex = ReadStringRecord(stream);
    if (!hex) Throw(E_FAIL);  // as above: an array without bytes is written as the empty text
    return HexBSTRToByteArray(*hex, true);
}

void WriteArrayVariantRecord(IStream* stream, const VARIANT& value) {
    WriteNested(stream, value, 0);
}

CFdtVariant ReadArrayVariantRecord(IStream* stream) {
    return ReadNested(stream, 0);
}
