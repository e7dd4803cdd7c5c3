#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/xml/XmlDocument.h"

// A translation document, or one of its elements, as plain data. Unlike a DOM it is searched without a query engine
// and can be shared by every apartment.
class TranslationNode {
public:
    static TranslationNode Read(const XmlNode& documentOrElement);

    // Null when the element lacks the attribute.
    const std::wstring* Attribute(std::wstring_view name) const noexcept;

    // Takes only a plain path: child steps such as Message[@id="7"]. Any other selects nothing.
    std::vector<const TranslationNode*> Select(std::wstring_view path) const;

    // These two take any query. A plain path is fast; for another, a DOM is built.
    bool Has(std::wstring_view path) const;
    // The entry's text in the language, or else in the language's base, in "en-us" or in "en".
    std::optional<std::wstring> Text(std::wstring_view path, std::wstring_view languageCode) const;

    // For every English element here, adopts the first element that the other document has in the same place.
    void Merge(TranslationNode other);

private:
    struct NamedValue {
        std::wstring name;
        std::wstring value;
    };

    void MergeChildren(const std::vector<TranslationNode*>& counterparts);
    bool Identifies(const TranslationNode& other) const noexcept;
    bool IsEnglish() const noexcept;
    std::vector<TranslationNode> SelectByDom(std::wstring_view query) const;
    void AppendXml(std::wstring& xml) const;

    std::wstring m_name;  // empty for the document
    std::vector<NamedValue> m_attributes;
    std::wstring m_text;  // of a locale element
    std::vector<TranslationNode> m_children;
};
