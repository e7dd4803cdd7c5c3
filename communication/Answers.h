#pragma once

#include "platform/Error.h"
#include "platform/Variant.h"

// The start of every operation with a yes-or-no answer. Throws E_INVALIDARG when there is no place for it.
inline void ClearAnswer(VARIANT_BOOL* answer) {
    if (!answer) Throw(E_INVALIDARG);
    *answer = VARIANT_FALSE;
}

// S_OK with TRUE, or S_FALSE with FALSE.
inline HRESULT Answer(VARIANT_BOOL* answer, bool yes) noexcept {
    *answer = ToVariantBool(yes);
    return yes ? S_OK : S_FALSE;
}
