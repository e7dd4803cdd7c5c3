#include "support/FdtVariant.h"

#include "support/VariantConversion.h"

HRESULT CFdtVariant::ChangeType(VARTYPE type, const VARIANT& source) noexcept {
    return ConvertVariant(this, source, type);
}
