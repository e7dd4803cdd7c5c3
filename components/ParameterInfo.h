#pragma once

#include "interfaces/Parameters.h"
#include "parameters/ParameterFlags.h"
#include "platform/ComPtr.h"
#include "platform/Variant.h"

// A member of a parameter's record in the DTM; empty without a DTM, and when it does not answer.
inline Variant ParameterInfo(IUnknown* dtm, ULONG id, ParameterMember member) noexcept {
    Variant value;
    const auto info = Query<IqvFdtParameterInfo>(dtm);
    if (!info || FAILED(info->GetInfo(Variant(id), Variant(member), value.Receive()))) return {};
    return value;
}
