#pragma once

#include <msxml2.h>

#include <optional>
#include <string>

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

    // The value as an fdt:Variant element; nothing for a type that FDT has no name for. Throws the conversion's error.
    std::optional<std::wstring> WriteFdtVariant() const;
    // The reverse. False, with the value unchanged, for an unknown data type. Throws for a missing or malformed value.
    bool ReadFdtVariant(IXMLDOMNode* element);
};

// The data element of an fdt:Variant by itself; nothing for a truth value, or a type that has no such element.
std::optional<std::wstring> WriteFdtValueData(const VARIANT& value);
