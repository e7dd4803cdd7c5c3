#pragma once

#include <optional>
#include <vector>

#include "support/FdtVariant.h"
#include "support/xml/XmlDocument.h"

// Queries are XSL patterns: a prefix means what the document binds it to, and "||" is "or". A null node, an empty
// query or an undeclared prefix selects nothing. Never splice outside text into a query: select, then compare.

XmlNode SelectNode(const XmlNode& node, std::wstring_view query);
std::vector<XmlNode> SelectNodes(const XmlNode& node, std::wstring_view query);

inline bool XmlNodeExists(const XmlNode& node, std::wstring_view query) {
    return SelectNode(node, query).Get() != nullptr;
}

// With its prefix.
std::wstring NameOf(const XmlNode& node);
std::wstring TextContentOf(const XmlNode& node);
XmlNode ParentOf(const XmlNode& node);

// The following throw E_POINTER for a null node, E_INVALIDARG for an empty query, and E_FAIL when nothing is selected.
XmlNode RequireNode(const XmlNode& node, std::wstring_view query);
std::wstring GetXmlNodeText(const XmlNode& node, std::wstring_view query);
std::wstring GetXmlNodeXml(const XmlNode& node, std::wstring_view query);
// Also throws the conversion's error. Numbers are read without a locale.
CFdtVariant GetXmlNodeValue(const XmlNode& node, std::wstring_view query, VARTYPE type);

// The value of an attribute; nothing when none is selected. Throws when it does not convert.
template <class T>
std::optional<T> GetXmlValueOpt(const XmlNode& node, std::wstring_view query);

// As above, but throws E_FAIL when nothing is selected.
template <class T>
T GetXmlValue(const XmlNode& node, std::wstring_view query) {
    auto value = GetXmlValueOpt<T>(node, query);
    if (!value) Throw(E_FAIL);
    return *std::move(value);
}

inline constexpr auto GetXmlValueBSTR = GetXmlValue<std::wstring>;
inline constexpr auto GetXmlValueBool = GetXmlValue<bool>;
inline constexpr auto GetXmlValueUI1 = GetXmlValue<BYTE>;
inline constexpr auto GetXmlValueUI2 = GetXmlValue<USHORT>;
inline constexpr auto GetXmlValueUI4 = GetXmlValue<ULONG>;
inline constexpr auto GetXmlValueI2 = GetXmlValue<SHORT>;
inline constexpr auto GetXmlValueI4 = GetXmlValue<LONG>;
inline constexpr auto GetXmlValueBSTROpt = GetXmlValueOpt<std::wstring>;
inline constexpr auto GetXmlValueBoolOpt = GetXmlValueOpt<bool>;
inline constexpr auto GetXmlValueUI1Opt = GetXmlValueOpt<BYTE>;
inline constexpr auto GetXmlValueUI2Opt = GetXmlValueOpt<USHORT>;
inline constexpr auto GetXmlValueUI4Opt = GetXmlValueOpt<ULONG>;
inline constexpr auto GetXmlValueI2Opt = GetXmlValueOpt<SHORT>;

enum class XmlWalk { ToParents, ToFirstChildren };

// The value that the query selects from the first node of the walk at which it selects anything.
std::optional<std::wstring> FindXmlNodeText(XmlNode start, std::wstring_view query, XmlWalk walk);

// A query from the root that identifies the node by its id, name, parId and classname attributes.
std::wstring BuildNodeXPath(const XmlNode& node);
