#include "parameters/VarTypeText.h"

#include <algorithm>

#include "platform/Text.h"
#include "support/VarTypes.h"

namespace {

std::wstring BaseTypeText(VARTYPE base) {
    // Exported documents call type 69 by the name of type 70, which has none there.
    if (base == VT_STORED_OBJECT) return L"VT_BLOB_OBJECT";
    const auto names = BaseTypeNames();
    const auto known = std::ranges::find(names, base, &VarTypeName::type);
    return known != names.end() && base != VT_BLOB_OBJECT ? known->name : FormatBSTR(L"Unknown (%d)", base);
}

}  // namespace

std::wstring VarTypeToText(VARTYPE type) {
    std::wstring text = BaseTypeText(type & VT_TYPEMASK);
    for (const VarTypeName& modifier : TypeModifierNames()) {
        if (type & modifier.type) text += FormatBSTR(L" | %s", modifier.name);
    }
    return text;
}
