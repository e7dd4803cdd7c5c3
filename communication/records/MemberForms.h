#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "communication/records/FFEnumerations.h"
#include "communication/records/qvFDT_BaseFF.h"
#include "support/xml/XmlQuery.h"

// The forms that a value can take in an element. Write gives nothing, and Read false, where there is no such value.

// A text, a number, a truth value as 0 or 1, or an enumeration by its name.
struct AttributeForm {
    const wchar_t* name;

    template <class T>
    std::optional<std::wstring> Write(const T& value) const {
        if constexpr (std::is_enum_v<T>) {
            const wchar_t* text = LookupEnumName(value);
            return text ? std::optional(WriteText(text)) : std::nullopt;
        } else if constexpr (std::is_arithmetic_v<T>) {
            return WriteText(std::to_wstring(value));
        } else {
            return WriteText(value);
        }
    }

    template <class T>
    bool Read(const XmlNode& element, T& value) const {
        if constexpr (std::is_enum_v<T>) {
            std::wstring text;
            const auto found = Read(element, text) ? LookupEnumValue<T>(text) : std::nullopt;
            if (found) value = *found;
            return found.has_value();
        } else {
            std::optional<T> found;
            Attempt([&] { found = GetXmlValueOpt<T>(element, std::wstring(L"@") + name); });
            if (found) value = *found;
            return found.has_value();
        }
    }

    std::wstring WriteText(std::wstring_view text) const;
};

// Another record; the position counts the children of its name.
struct ChildForm {
    size_t position = 0;

    std::optional<std::wstring> Write(const SqvFDT_BaseFF& record) const { return record.ToXml(); }
    bool Read(const XmlNode& element, SqvFDT_BaseFF& record) const;
};

// Hexadecimal text in a CommunicationData child.
struct CommunicationDataForm {
    std::optional<std::wstring> Write(const std::wstring& hex) const;
    bool Read(const XmlNode& element, std::wstring& hex) const;
};
