#include "support/xml/XmlQuery.h"

#include "platform/Bstr.h"
#include "platform/Text.h"
#include "support/VariantConversion.h"

namespace {

CFdtVariant ValueOf(const XmlNode& node, VARTYPE type) {
    CFdtVariant value;
    ThrowIfFailed(type == VT_BSTR ? node->get_nodeValue(value.Receive()) : node->get_nodeTypedValue(value.Receive()));
    // An element has no value of its own, and an attribute of a schema that is not known has no typed one.
    if (value.vt == VT_NULL || value.IsEmpty()) value = TextContentOf(node);
    return Converted(value, type);
}

XmlNode FirstChildOf(const XmlNode& node) {
    XmlNode child;
    ThrowIfFailed(node->get_firstChild(&child));
    return child;
}

}  // namespace

XmlNode SelectNode(const XmlNode& node, std::wstring_view query) {
    XmlNode selected;
    if (node && !query.empty()) node->selectSingleNode(Bstr(query), &selected);
    return selected;
}

std::vector<XmlNode> SelectNodes(const XmlNode& node, std::wstring_view query) {
    ComPtr<IXMLDOMNodeList> list;
    if (node && !query.empty()) node->selectNodes(Bstr(query), &list);
    std::vector<XmlNode> selected;
    for (XmlNode next; list && list->nextNode(&next) == S_OK && next;) selected.push_back(next);
    return selected;
}

std::wstring NameOf(const XmlNode& node) {
    Bstr name;
    ThrowIfFailed(node->get_nodeName(name.Receive()));
    return name.Text();
}

std::wstring TextContentOf(const XmlNode& node) {
    Bstr text;
    ThrowIfFailed(node->get_text(text.Receive()));
    return text.Text();
}

XmlNode ParentOf(const XmlNode& node) {
    XmlNode parent;
    ThrowIfFailed(node->get_parentNode(&parent));
    return parent;
}

XmlNode RequireNode(const XmlNode& node, std::wstring_view query) {
    if (!node) Throw(E_POINTER);
    if (query.empty()) Throw(E_INVALIDARG);
    XmlNode selected = SelectNode(node, query);
    if (!selected) Throw(E_FAIL);
    return selected;
}

std::wstring GetXmlNodeText(const XmlNode& node, std::wstring_view query) {
    return TextContentOf(RequireNode(node, query));
}

std::wstring GetXmlNodeXml(const XmlNode& node, std::wstring_view query) {
    return XmlOf(RequireNode(node, query));
}

CFdtVariant GetXmlNodeValue(const XmlNode& node, std::wstring_view query, VARTYPE type) {
    return ValueOf(RequireNode(node, query), type);
}

template <class T>
std::optional<T> GetXmlValueOpt(const XmlNode& node, std::wstring_view query) {
    const XmlNode selected = SelectNode(node, query);
    if (!selected) return std::nullopt;
    if constexpr (VariantScalar<T>)
        return ScalarOf<T>(ValueOf(selected, kVarTypeOf<T>));
    else
        return VariantToBSTR(ValueOf(selected, VT_BSTR));
}

template std::optional<std::wstring> GetXmlValueOpt(const XmlNode&, std::wstring_view);
template std::optional<bool> GetXmlValueOpt(const XmlNode&, std::wstring_view);
template std::optional<BYTE> GetXmlValueOpt(const XmlNode&, std::wstring_view);
template std::optional<USHORT> GetXmlValueOpt(const XmlNode&, std::wstring_view);
template std::optional<ULONG> GetXmlValueOpt(const XmlNode&, std::wstring_view);
template std::optional<SHORT> GetXmlValueOpt(const XmlNode&, std::wstring_view);
template std::optional<LONG> GetXmlValueOpt(const XmlNode&, std::wstring_view);

std::optional<std::wstring> FindXmlNodeText(XmlNode start, std::wstring_view query, XmlWalk walk) {
    for (; start; start = walk == XmlWalk::ToParents ? ParentOf(start) : FirstChildOf(start))
        if (auto text = GetXmlValueBSTROpt(start, query)) return text;
    return std::nullopt;
}

std::wstring BuildNodeXPath(const XmlNode& node) {
    if (!node) Throw(E_INVALIDARG);
    const XmlNode parent = ParentOf(node);
    if (!parent) return {};

    std::wstring path = BuildNodeXPath(parent) + L'/' + NameOf(node);
    for (const wchar_t* attribute : {L"@id", L"@name", L"@parId", L"@classname"})
        if (const auto value = GetXmlValueBSTROpt(node, attribute))
            path += FormatBSTR(value->find(L'\'') == value->npos ? L"[%s='%s']" : L"[%s=\"%s\"]", attribute, *value);
    return path;
}
