#pragma once

#include <initializer_list>
#include <span>

#include "platform/Error.h"
#include "platform/Variant.h"

// Arrays are owned by the Variant that holds them. Those made here have one dimension and count from 0.

// Of zeroed elements.
Variant MakeArray(VARTYPE elementType, size_t count);

// The elements in place, valid while the VARIANT is unchanged. Throws E_INVALIDARG for another type or several
// dimensions, and E_UNEXPECTED when the array itself is missing.
template <class Element>
std::span<Element> ElementsOf(const VARIANT& array, VARTYPE elementType) {
    if (array.vt != (VT_ARRAY | elementType)) Throw(E_INVALIDARG);
    if (!array.parray) Throw(E_UNEXPECTED);
    if (array.parray->cDims != 1 || array.parray->cbElements != sizeof(Element)) Throw(E_INVALIDARG);
    return {static_cast<Element*>(array.parray->pvData), array.parray->rgsabound[0].cElements};
}

inline std::span<const VARIANT> VariantsOf(const VARIANT& array) {
    return ElementsOf<const VARIANT>(array, VT_VARIANT);
}

inline std::span<const BYTE> BytesOf(const VARIANT& array) {
    return ElementsOf<const BYTE>(array, VT_UI1);
}

inline std::span<const BSTR> TextsOf(const VARIANT& array) {
    return ElementsOf<const BSTR>(array, VT_BSTR);
}

// Of anything that makes a Variant.
template <class Items = std::initializer_list<Variant>>
Variant MakeVariantArray(const Items& items) {
    Variant array = MakeArray(VT_VARIANT, std::size(items));
    auto element = ElementsOf<VARIANT>(array, VT_VARIANT).begin();
    for (const auto& item : items) *element++ = Variant(item).Detach();
    return array;
}

Variant MakeByteArray(std::span<const BYTE> bytes);
Variant MakeULongArray(std::span<const ULONG> numbers);
Variant MakeTextArray(std::span<const std::wstring> texts);
