#pragma once

#include "support/xml/XmlQuery.h"

// Changes to a document. All throw the DOM's errors, and E_FAIL when a query selects nothing.

// Replaces an attribute of the same name. A number is written without a locale.
void XmlSetAttribute(const XmlNode& element, std::wstring_view name, const CFdtVariant& value);
void SetXmlNodeTypedValue(const XmlNode& node, std::wstring_view query, const CFdtVariant& value);

// These return the new last child.
XmlNode XmlAppendNamespacedChild(const XmlNode& parent, std::wstring_view name, std::wstring_view namespaceUri);
XmlNode XmlAppendElement(const XmlDocument& document, std::wstring_view parentQuery, std::wstring_view name);
// Null, and no failure, when the parent is not found.
XmlNode XmlAppendNamespacedElement(const XmlDocument& document, std::wstring_view parentQuery, std::wstring_view name,
                                   std::wstring_view namespaceUri);
// The text's first top-level node; E_FAIL when it has none.
XmlNode XmlAppendParsedText(const XmlNode& parent, std::wstring_view xml);

enum class XmlPlace { LastChildren, Before, After };

// The top-level elements of a text that needs no single root; none when it does not parse.
std::vector<XmlNode> ParseXmlFragment(std::wstring_view xml, std::wstring_view namespaceUri);

// Moves the nodes, keeping their order, and returns the last one. Throws E_FAIL when there is none.
XmlNode InsertFragmentNodes(const XmlNode& target, const std::vector<XmlNode>& nodes, XmlPlace place);

XmlNode AppendXmlFragment(const XmlNode& target, std::wstring_view xml, std::wstring_view namespaceUri);
XmlNode InsertXmlFragmentBefore(const XmlNode& target, std::wstring_view xml, std::wstring_view namespaceUri);
XmlNode InsertXmlFragmentAfter(const XmlNode& target, std::wstring_view xml, std::wstring_view namespaceUri);
