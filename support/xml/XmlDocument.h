#pragma once

#include <msxml2.h>

#include <string>
#include <string_view>

#include "platform/ComPtr.h"

// MinGW declares these interfaces without their ids.
__CRT_UUID_DECL(IXMLDOMElement, 0x2933BF86, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60)
__CRT_UUID_DECL(IXMLDOMNode, 0x2933BF80, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60)
__CRT_UUID_DECL(IXMLDOMDocument2, 0x2933BF95, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60)
__CRT_UUID_DECL(IXMLDOMSchemaCollection, 0x373984C8, 0xB845, 0x449B, 0x91, 0xE7, 0x45, 0xAC, 0x83, 0x03, 0x6A, 0xDE)

// A document converts to a node, so it can be given to every query.
using XmlDocument = ComPtr<IXMLDOMDocument2>;
using XmlNode = ComPtr<IXMLDOMNode>;

// Empty, synchronous, and reading nothing from outside. Throws E_POINTER when MSXML is not there.
XmlDocument CreateXmlDocument();

// Without schemas; null when the text does not parse.
XmlDocument LoadXmlString(std::wstring_view xml);

// The one way in which a text enters a document. It refuses a DTD, through which a text could read files, and makes
// the text's prefixes usable in queries. S_OK when the text was loaded, S_FALSE when it was not.
HRESULT LoadXmlInto(const XmlDocument& document, std::wstring_view xml);

// Makes the prefixes that a text declares usable in queries of the document.
void BindPrefixes(const XmlDocument& document, std::wstring_view xml);

// Null for a node that belongs to no document.
XmlDocument DocumentOf(const XmlNode& node);

// A node's XML with the namespace declarations that it inherits, so that it parses by itself.
std::wstring XmlOf(const XmlNode& node);

// For a double-quoted attribute value or for element content. A character that XML cannot hold becomes a blank.
std::wstring EscapeXmlAttributeText(std::wstring_view text);
