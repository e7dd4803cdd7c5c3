#include "support/PackedRecords.h"

#include "platform/SafeArray.h"

CFdtVariant PackParamUpdateInfoList(std::span<const SParamUpdateInfo> list) {
    std::vector<CFdtVariant> packed;
    for (const SParamUpdateInfo& entry : list) packed.push_back(entry.Pack());
    return MakeVariantArray(packed);
}

std::vector<SParamUpdateInfo> UnpackParamUpdateInfoList(const VARIANT& packed) {
    std::vector<SParamUpdateInfo> list;
    if (packed.vt == VT_EMPTY) return list;
    for (const VARIANT& element : VariantsOf(packed))
        if (!list.emplace_back().Unpack(element)) Throw(E_FAIL);
    return list;
}
