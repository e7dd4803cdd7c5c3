#include "parameters/VarTypeText.h"

#include <algorithm>

#include "platform/Text.h"
#include "support/VarTypes.h"

namespace {

#define NAMED(type)     \
    VarTypeName {       \
        L"" #type, type \
    }

// Exported documents carry these texts, among them the one that calls type 69 by the name of type 70.
constexpr VarTypeName kBaseTypes[] = {
    NAMED(VT_EMPTY),
    NAMED(VT_NULL),
    NAMED(VT_I2),
    NAMED(VT_I4),
    NAMED(VT_R4),
    NAMED(VT_R8),
    NAMED(VT_CY),
    NAMED(VT_DATE),
    NAMED(VT_BSTR),
    NAMED(VT_ERROR),
    NAMED(VT_BOOL),
    NAMED(VT_VARIANT),
    NAMED(VT_DECIMAL),
    NAMED(VT_I1),
    NAMED(VT_UI1),
    NAMED(VT_UI2),
    NAMED(VT_UI4),
    NAMED(VT_I8),
    NAMED(VT_UI8),
    NAMED(VT_INT),
    NAMED(VT_UINT),
    NAMED(VT_VOID),
    NAMED(VT_SAFEARRAY),
    NAMED(VT_USERDEFINED),
    NAMED(VT_LPSTR),
    NAMED(VT_LPWSTR),
    NAMED(VT_RECORD),
    NAMED(VT_FILETIME),
    NAMED(VT_BLOB),
    NAMED(VT_STREAM),
    NAMED(VT_STORAGE),
    NAMED(VT_STREAMED_OBJECT),
    NAMED(VT_CF),
    NAMED(VT_CLSID),
    VarTypeName{L"VT_BLOB_OBJECT", VT_STORED_OBJECT},
};
constexpr VarTypeName kModifiers[] = {NAMED(VT_VECTOR), NAMED(VT_ARRAY), NAMED(VT_RESERVED)};

#undef NAMED

}  // namespace

std::wstring VarTypeToText(VARTYPE type) {
    const VARTYPE base = type & VT_TYPEMASK;
    const auto known = std::ranges::find(kBaseTypes, base, &VarTypeName::type);
    std::wstring text = known != std::end(kBaseTypes) ? known->name : FormatBSTR(L"Unknown (%d)", base);
    for (const VarTypeName& modifier : kModifiers) {
        if (type & modifier.type) text += FormatBSTR(L" | %s", modifier.name);
    }
    return text;
}
