#include "platform/SafeArray.h"

#include <algorithm>

#include "platform/Bstr.h"

Variant MakeArray(VARTYPE elementType, size_t count) {
    // Not SafeArrayCreateVector, whose arrays cannot grow.
    SAFEARRAYBOUND bounds{static_cast<ULONG>(count), 0};
    Variant array;
    array.parray = SafeArrayCreate(elementType, 1, &bounds);
    if (!array.parray) Throw(E_OUTOFMEMORY);
    array.vt = VT_ARRAY | elementType;
    return array;
}

Variant MakeByteArray(std::span<const BYTE> bytes) {
    Variant array = MakeArray(VT_UI1, bytes.size());
    std::ranges::copy(bytes, ElementsOf<BYTE>(array, VT_UI1).begin());
    return array;
}

Variant MakeULongArray(std::span<const ULONG> numbers) {
    Variant array = MakeArray(VT_UI4, numbers.size());
    std::ranges::copy(numbers, ElementsOf<ULONG>(array, VT_UI4).begin());
    return array;
}

Variant MakeTextArray(std::span<const std::wstring> texts) {
    Variant array = MakeArray(VT_BSTR, texts.size());
    std::ranges::transform(texts, ElementsOf<BSTR>(array, VT_BSTR).begin(),
                           [](const std::wstring& text) { return Bstr(text).Detach(); });
    return array;
}
