#pragma once

#include <ole2.h>

#include <optional>
#include <span>
#include <string_view>

// The width of a value on the bus; nothing for a type without a fixed one.
std::optional<ULONG> GetVarTypeBitSize(VARTYPE type) noexcept;

// "VT_ARRAY|VT_UI1" and the like. The first known name that occurs anywhere in the text gives the base type.
VARTYPE ParseVarTypeName(std::wstring_view text) noexcept;

// The names that ParseVarTypeName knows, in the order in which it tries them.
struct VarTypeName {
    const wchar_t* name;
    VARTYPE type;
};
std::span<const VarTypeName> BaseTypeNames() noexcept;
std::span<const VarTypeName> TypeModifierNames() noexcept;
