#pragma once

#include <msxml2.h>

#include <optional>

#include "platform/Variant.h"

// A value of the DTM: a Variant that converts itself by the toolkit's rules.
class CFdtVariant : public Variant {
public:
    using Variant::Variant;
    CFdtVariant() = default;
    CFdtVariant(Variant value) noexcept : Variant(std::move(value)) {}

    // By ConvertVariant, without a locale. The value stays as it is when the conversion fails.
    HRESULT ChangeType(VARTYPE type) noexcept { return ChangeType(type, *this); }
    HRESULT ChangeType(VARTYPE type, const VARIANT& source) noexcept;
};
