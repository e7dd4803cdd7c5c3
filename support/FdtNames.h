#pragma once

#include <ole2.h>

#include <optional>
#include <string>
#include <string_view>

#include "interfaces/DtmState.h"

// Words of the FDT schemas.

inline constexpr wchar_t kDataTypesNamespace[] = L"x-schema:FDTDataTypesSchema.xml";

enum class DeviceStatus : ULONG { Ok, Warning, Error, Invalid };

// Throws E_FAIL for an unlisted status.
const wchar_t* GetStatusName(DeviceStatus status);

std::optional<OperationPhase> OperationPhaseFromName(std::wstring_view name) noexcept;

std::optional<VARTYPE> DataTypeNameToVarType(std::wstring_view name) noexcept;

struct DataTypeName {
    const wchar_t* name;
    bool exact;  // false for the "hexString" that stands for every type without a name of its own
};

// Not the inverse of the above: texts and dates are "hexString" too. Throws E_FAIL for VT_EMPTY.
DataTypeName VarTypeToDataTypeName(VARTYPE type);

// One ItemKind element for each bit of the mask, or the one for "others".
std::wstring ItemKindElements(ULONG mask);

std::wstring CurrentUtcTimeText();
