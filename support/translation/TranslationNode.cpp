#include "support/translation/TranslationNode.h"

#include <algorithm>

#include "platform/Bstr.h"
#include "support/xml/XmlQuery.h"

namespace {

constexpr std::wstring_view kLocale = L"locale";
constexpr std::wstring_view kCode = L"code";
constexpr std::wstring_view kEnglishCodes[] = {L"en-us", L"en"};
constexpr std::wstring_view kIdentifyingAttributes[] = {L"id", L"name", L"parId", L"classname"};

// name, or name[@attribute="value"]
struct PathStep {
    std::wstring_view name;
    std::wstring_view attribute;
    std::wstring_view value;
};

bool IsNameCharacter(wchar_t c) noexcept {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
}

std::wstring_view TakeName(std::wstring_view& rest) noexcept {
    const std::wstring_view name(rest.begin(), std::ranges::find_if_not(rest, IsNameCharacter));
    rest.remove_prefix(name.size());
    return name;
}

bool Take(std::wstring_view& rest, std::wstring_view expected) noexcept {
    if (!rest.starts_with(expected)) return false;
    rest.remove_prefix(expected.size());
    return true;
}

std::optional<std::vector<PathStep>> ParsePlainPath(std::wstring_view rest) {
    std::vector<PathStep> steps;
    do {
        PathStep& step = steps.emplace_back();
        step.name = TakeName(rest);
        if (step.name.empty()) return std::nullopt;
        if (!Take(rest, L"[@")) continue;
        step.attribute = TakeName(rest);
        if (step.attribute.empty() || !Take(rest, L"=\"")) return std::nullopt;
        step.value = rest.substr(0, rest.find(L'"'));
        rest.remove_prefix(step.value.size());
        if (!Take(rest, L"\"]")) return std::nullopt;
    } while (Take(rest, L"/"));
    if (!rest.empty()) return std::nullopt;
    return steps;
}

bool IsElement(const XmlNode& node) {
    DOMNodeType type = NODE_INVALID;
    ThrowIfFailed(node->get_nodeType(&type));
    return type == NODE_ELEMENT;
}

XmlNode Follow(const XmlNode& node, HRESULT (STDMETHODCALLTYPE IXMLDOMNode::*link)(IXMLDOMNode**)) {
    XmlNode next;
    ThrowIfFailed((node.Get()->*link)(&next));
    return next;
}

}  // namespace

TranslationNode TranslationNode::Read(const XmlNode& documentOrElement) {
    TranslationNode node;
    if (IsElement(documentOrElement)) {
        node.m_name = NameOf(documentOrElement);
        ComPtr<IXMLDOMNamedNodeMap> attributes;
        ThrowIfFailed(documentOrElement->get_attributes(&attributes));
        long count = 0;
        ThrowIfFailed(attributes->get_length(&count));
        for (long index = 0; index < count; ++index) {
            XmlNode attribute;
            ThrowIfFailed(attributes->get_item(index, &attribute));
            node.m_attributes.push_back({NameOf(attribute), TextContentOf(attribute)});
        }
    }
    if (node.m_name == kLocale) {
        node.m_text = TextContentOf(documentOrElement);
        return node;
    }
    for (XmlNode child = Follow(documentOrElement, &IXMLDOMNode::get_firstChild); child;
         child = Follow(child, &IXMLDOMNode::get_nextSibling)) {
        if (IsElement(child)) node.m_children.push_back(Read(child));
    }
    return node;
}

const std::wstring* TranslationNode::Attribute(std::wstring_view name) const noexcept {
    const auto found = std::ranges::find(m_attributes, name, &NamedValue::name);
    return found == m_attributes.end() ? nullptr : &found->value;
}

std::vector<const TranslationNode*> TranslationNode::Select(std::wstring_view path) const {
    const auto steps = ParsePlainPath(path);
    if (!steps) return {};
    std::vector<const TranslationNode*> selected{this};
    for (const PathStep& step : *steps) {
        const auto matches = [&](const TranslationNode& child) {
            if (child.m_name != step.name) return false;
            if (step.attribute.empty()) return true;
            const std::wstring* value = child.Attribute(step.attribute);
            return value && *value == step.value;
        };
        for (const TranslationNode* parent : std::exchange(selected, {})) {
            for (const TranslationNode& child : parent->m_children) {
                if (matches(child)) selected.push_back(&child);
            }
        }
    }
    return selected;
}

bool TranslationNode::Has(std::wstring_view path) const {
    return ParsePlainPath(path) ? !Select(path).empty() : !SelectByDom(path).empty();
}

std::optional<std::wstring> TranslationNode::Text(std::wstring_view path, std::wstring_view languageCode) const {
    const std::wstring localePath = std::wstring(path) + L"/locale";
    std::vector<TranslationNode> copies;
    std::vector<const TranslationNode*> locales = Select(localePath);
    if (locales.empty() && !ParsePlainPath(localePath)) {
        copies = SelectByDom(localePath);
        for (const TranslationNode& copy : copies) locales.push_back(&copy);
    }

    const std::wstring_view baseCode = languageCode.substr(0, languageCode.find(L'-'));
    for (const std::wstring_view wanted : {languageCode, baseCode, kEnglishCodes[0], kEnglishCodes[1]}) {
        for (const TranslationNode* locale : locales) {
            if (const std::wstring* code = locale->Attribute(kCode); code && *code == wanted) return locale->m_text;
        }
    }
    return std::nullopt;
}

void TranslationNode::Merge(TranslationNode other) {
    MergeChildren({&other});
}

void TranslationNode::MergeChildren(const std::vector<TranslationNode*>& counterparts) {
    std::vector<TranslationNode> adopted;
    for (TranslationNode& child : m_children) {
        std::vector<TranslationNode*> matches;
        for (TranslationNode* parent : counterparts) {
            for (TranslationNode& candidate : parent->m_children) {
                if (child.Identifies(candidate)) matches.push_back(&candidate);
            }
        }
        if (matches.empty()) continue;
        if (child.IsEnglish())
            adopted.push_back(std::exchange(*matches.front(), {}));
        else
            child.MergeChildren(matches);
    }
    std::ranges::move(adopted, std::back_inserter(m_children));
}

bool TranslationNode::Identifies(const TranslationNode& other) const noexcept {
    return m_name == other.m_name && std::ranges::all_of(kIdentifyingAttributes, [&](std::wstring_view name) {
               const std::wstring* ours = Attribute(name);
               const std::wstring* theirs = other.Attribute(name);
               return !ours || (theirs && *theirs == *ours);
           });
}

bool TranslationNode::IsEnglish() const noexcept {
    const std::wstring* code = Attribute(kCode);
    return code && std::ranges::count(kEnglishCodes, std::wstring_view(*code)) != 0;
}

std::vector<TranslationNode> TranslationNode::SelectByDom(std::wstring_view query) const {
    std::wstring xml;
    AppendXml(xml);
    std::vector<TranslationNode> selected;
    for (const XmlNode& node : SelectNodes(LoadXmlString(xml), query)) selected.push_back(Read(node));
    return selected;
}

void TranslationNode::AppendXml(std::wstring& xml) const {
    if (!m_name.empty()) {
        xml += L"<" + m_name;
        for (const auto& [name, value] : m_attributes)
            xml += L" " + name + L"=\"" + EscapeXmlAttributeText(value) + L"\"";
        xml += L">" + EscapeXmlAttributeText(m_text);
    }
    for (const TranslationNode& child : m_children) child.AppendXml(xml);
    if (!m_name.empty()) xml += L"</" + m_name + L">";
}
