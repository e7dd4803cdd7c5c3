#pragma once

#include "platform/SafeArray.h"
#include "support/FdtVariant.h"

inline CFdtVariant CreateVariantArray(const VARIANT& item) {
    return MakeVariantArray({Variant(item)});
}

inline CFdtVariant CreateULongVariantArray(ULONG value) {
    return MakeVariantArray({value});
}

// An empty VARIANT becomes an array of one.
void AppendToVariantArray(const VARIANT& item, CFdtVariant& array);

// Throws E_INVALIDARG for anything but an array of VARIANTs, and DISP_E_BADINDEX outside its bounds.
CFdtVariant GetVariantArrayElement(const VARIANT& array, LONG index);

// Of the first dimension; zeros for a value that is no array.
SAFEARRAYBOUND GetVariantArrayBounds(const VARIANT& array);

inline size_t GetBSTRArrayCount(const VARIANT& array) {
    return TextsOf(array).size();
}
