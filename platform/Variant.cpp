#include "platform/Variant.h"

#include "platform/Bstr.h"
#include "platform/Error.h"

Variant::Variant(std::wstring_view text) : Variant() {
    bstrVal = Bstr(text).Detach();
    vt = VT_BSTR;
}

Variant::Variant(const wchar_t* text) : Variant() {
    if (text) bstrVal = Bstr(text).Detach();
    vt = VT_BSTR;
}

Variant::Variant(IUnknown* object) noexcept : Variant() {
    if (object) object->AddRef();
    punkVal = object;
    vt = VT_UNKNOWN;
}

// Wine's VariantCopy gives an empty text for a null one, which is another value.
Variant::Variant(const VARIANT& other) : Variant() {
    if (other.vt == VT_BSTR && !other.bstrVal)
        vt = VT_BSTR;
    else
        ThrowIfFailed(VariantCopy(this, const_cast<VARIANT*>(&other)));
}
