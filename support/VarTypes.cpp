#include "support/VarTypes.h"

#include <algorithm>

namespace {

#define NAMED(type) \
    { L"" #type, type }

constexpr VarTypeName kBaseTypes[] = {
    NAMED(VT_EMPTY),       NAMED(VT_NULL),   NAMED(VT_I2),        NAMED(VT_I4),
    NAMED(VT_I8),          NAMED(VT_UI2),    NAMED(VT_UI4),       NAMED(VT_UI8),
    NAMED(VT_R4),          NAMED(VT_R8),     NAMED(VT_CY),        NAMED(VT_DATE),
    NAMED(VT_BSTR),        NAMED(VT_ERROR),  NAMED(VT_BOOL),      NAMED(VT_VARIANT),
    NAMED(VT_DECIMAL),     NAMED(VT_I1),     NAMED(VT_UI1),       NAMED(VT_INT),
    NAMED(VT_UINT),        NAMED(VT_VOID),   NAMED(VT_SAFEARRAY), NAMED(VT_USERDEFINED),
    NAMED(VT_LPSTR),       NAMED(VT_LPWSTR), NAMED(VT_RECORD),    NAMED(VT_FILETIME),
    NAMED(VT_BLOB),        NAMED(VT_STREAM), NAMED(VT_STORAGE),   NAMED(VT_STREAMED_OBJECT),
    NAMED(VT_BLOB_OBJECT), NAMED(VT_CF),     NAMED(VT_CLSID),
};
constexpr VarTypeName kModifiers[] = {NAMED(VT_VECTOR), NAMED(VT_ARRAY), NAMED(VT_RESERVED)};

#undef NAMED

struct Width {
    VARTYPE type;
    ULONG bits;
};

// A date travels in the six-byte time form.
constexpr Width kWidths[] = {{VT_I1, 8},   {VT_UI1, 8}, {VT_I2, 16},  {VT_UI2, 16},    {VT_BOOL, 16},    {VT_I4, 32},
                             {VT_UI4, 32}, {VT_R4, 32}, {VT_INT, 32}, {VT_UINT, 32},   {VT_HRESULT, 32}, {VT_DATE, 48},
                             {VT_R8, 64},  {VT_I8, 64}, {VT_UI8, 64}, {VT_DECIMAL, 96}};

}  // namespace

std::span<const VarTypeName> BaseTypeNames() noexcept {
    return kBaseTypes;
}

std::span<const VarTypeName> TypeModifierNames() noexcept {
    return kModifiers;
}

std::optional<ULONG> GetVarTypeBitSize(VARTYPE type) noexcept {
    const auto width = std::ranges::find(kWidths, type, &Width::type);
    if (width == std::end(kWidths)) return std::nullopt;
    return width->bits;
}

VARTYPE ParseVarTypeName(std::wstring_view text) noexcept {
    const auto occurs = [&](const VarTypeName& entry) { return text.find(entry.name) != text.npos; };
    const auto base = std::ranges::find_if(kBaseTypes, occurs);
    VARTYPE type = base == std::end(kBaseTypes) ? VARTYPE{VT_EMPTY} : base->type;
    for (const VarTypeName& modifier : kModifiers)
        if (occurs(modifier)) type |= modifier.type;
    return type;
}
