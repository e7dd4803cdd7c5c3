#pragma once

#include "interfaces/DtmCore.h"
#include "interfaces/DtmState.h"
#include "platform/ComPtr.h"
#include "platform/Error.h"

// Throws when the DTM does not tell.
inline DtmState DtmStateOf(const ComPtr<IqvFdtBaseDTM>& dtm) {
    long state = dsCONSTRUCTING;
    ThrowIfFailed(dtm->GetDtmState(&state));
    return static_cast<DtmState>(state);
}
