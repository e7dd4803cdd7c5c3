#include "support/VariantArrays.h"

void AppendToVariantArray(const VARIANT& item, CFdtVariant& array) {
    CFdtVariant copy = item;
    if (array.IsEmpty()) array = MakeArray(VT_VARIANT, 0);
    SAFEARRAYBOUND bounds{static_cast<ULONG>(VariantsOf(array).size() + 1), 0};
    ThrowIfFailed(SafeArrayRedim(array.parray, &bounds));
    ElementsOf<VARIANT>(array, VT_VARIANT).back() = copy.Detach();
}

CFdtVariant GetVariantArrayElement(const VARIANT& array, LONG index) {
    if (array.vt != kVariantArray || !array.parray || array.parray->cDims != 1) Throw(E_INVALIDARG);
    CFdtVariant element;
    ThrowIfFailed(SafeArrayGetElement(array.parray, &index, element.Receive()));
    return element;
}

SAFEARRAYBOUND GetVariantArrayBounds(const VARIANT& array) {
    if (!(array.vt & VT_ARRAY)) return {};
    if ((array.vt & VT_BYREF) || !array.parray || array.parray->cDims == 0) Throw(E_INVALIDARG);
    return array.parray->rgsabound[array.parray->cDims - 1];
}
