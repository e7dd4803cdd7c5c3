#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "support/FdtVariant.h"

class PackedFields;

// Base of every record that travels as one VARIANT: an array with one element for each field.
class CqvVAPacker {
public:
    CFdtVariant Pack() const;

    // False at the first element that is missing or not of its field's exact type, or a nested record that does not
    // unpack; earlier fields are then assigned.
    bool Unpack(const VARIANT& packed);

protected:
    ~CqvVAPacker() = default;

    // Lists the fields once, for both directions: return fields.Exchange(first, second);
    virtual bool Serialize(PackedFields& fields) = 0;
};

// The elements of a record that is being packed or unpacked.
class PackedFields {
public:
    // A field is a number, bool, enumeration, std::wstring, CFdtVariant or another record. A text that may be missing,
    // which is not the empty one, is a std::optional<std::wstring>: a null BSTR.
    template <class... Fields>
    bool Exchange(Fields&... fields) {
        return (ExchangeOne(fields) && ...);
    }

    bool Unpacking() const noexcept { return m_unpacking; }

private:
    friend class CqvVAPacker;

    PackedFields() = default;
    explicit PackedFields(std::span<const VARIANT> elements) : m_unpacking(true), m_unread(elements) {}

    template <VariantScalar T>
    bool ExchangeOne(T& field) {
        if (!m_unpacking) return Put(field);
        const VARIANT* element = Take(kVarTypeOf<T>);
        if (element) field = ScalarOf<T>(*element);
        return element != nullptr;
    }
    bool ExchangeOne(std::wstring& field);
    bool ExchangeOne(std::optional<std::wstring>& field);
    bool ExchangeOne(CFdtVariant& field);
    bool ExchangeOne(CqvVAPacker& record);

    bool Put(CFdtVariant element);
    // VT_VARIANT takes an element of any type.
    const VARIANT* Take(VARTYPE type) noexcept;

    bool m_unpacking = false;
    std::span<const VARIANT> m_unread;
    std::vector<CFdtVariant> m_written;
};
