#include "support/qvVAPacker.h"

#include "platform/Bstr.h"
#include "platform/SafeArray.h"

CFdtVariant CqvVAPacker::Pack() const {
    PackedFields fields;
    // Packing only reads the fields.
    if (!const_cast<CqvVAPacker*>(this)->Serialize(fields)) Throw(E_FAIL);
    return MakeVariantArray(fields.m_written);
}

bool CqvVAPacker::Unpack(const VARIANT& packed) {
    if (packed.vt != kVariantArray || !packed.parray || packed.parray->cDims != 1) return false;
    PackedFields fields(VariantsOf(packed));
    return Serialize(fields);
}

bool PackedFields::ExchangeOne(std::wstring& field) {
    if (!m_unpacking) return Put(field);
    const VARIANT* element = Take(VT_BSTR);
    if (element) field = TextOf(element->bstrVal);
    return element != nullptr;
}

bool PackedFields::ExchangeOne(std::optional<std::wstring>& field) {
    if (!m_unpacking) return Put(field ? CFdtVariant(*field) : CFdtVariant(static_cast<const wchar_t*>(nullptr)));
    const VARIANT* element = Take(VT_BSTR);
    if (element) field = element->bstrVal ? std::optional(TextOf(element->bstrVal)) : std::nullopt;
    return element != nullptr;
}

bool PackedFields::ExchangeOne(CFdtVariant& field) {
    if (!m_unpacking) return Put(field);
    const VARIANT* element = Take(VT_VARIANT);
    if (element) field = *element;
    return element != nullptr;
}

bool PackedFields::ExchangeOne(CqvVAPacker& record) {
    if (!m_unpacking) return Put(record.Pack());
    if (m_unread.empty() || !record.Unpack(m_unread.front())) return false;
    m_unread = m_unread.subspan(1);
    return true;
}

bool PackedFields::Put(CFdtVariant element) {
    m_written.push_back(std::move(element));
    return true;
}

const VARIANT* PackedFields::Take(VARTYPE type) noexcept {
    if (m_unread.empty() || (type != VT_VARIANT && m_unread.front().vt != type)) return nullptr;
    return std::exchange(m_unread, m_unread.subspan(1)).data();
}
