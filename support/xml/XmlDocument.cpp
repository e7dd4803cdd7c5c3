#include "support/xml/XmlDocument.h"

#include <map>

#include "platform/Bstr.h"
#include "platform/Variant.h"

namespace {

constexpr std::wstring_view kBlanks = L" \t\r\n";
constexpr std::wstring_view kPrefixDeclaration = L"xmlns:";
constexpr std::wstring_view kQueryNamespaces = L"SelectionNamespaces";

// From prefix to namespace. The default namespace has the empty prefix.
using Bindings = std::map<std::wstring, std::wstring>;

std::wstring_view From(std::wstring_view text, size_t position) {
    return text.substr(std::min(position, text.size()));
}

std::wstring_view SkipBlanks(std::wstring_view text) {
    return From(text, text.find_first_not_of(kBlanks));
}

// A DTD can stand only before the root element, among comments and processing instructions.
bool DeclaresDocumentType(std::wstring_view xml) {
    for (;;) {
        xml = From(xml, xml.find(L'<'));
        const bool comment = xml.starts_with(L"<!--");
        if (!comment && !xml.starts_with(L"<?")) return xml.starts_with(L"<!");
        xml = From(xml, comment ? xml.find(L"-->", 4) : xml.find(L"?>", 2));
    }
}

// The first declaration of a prefix wins.
void AddDeclaredPrefixes(std::wstring_view xml, Bindings& bindings) {
    while (!(xml = From(xml, xml.find(kPrefixDeclaration))).empty()) {
        xml.remove_prefix(kPrefixDeclaration.size());
        const std::wstring_view prefix = xml.substr(0, xml.find_first_of(L" \t\r\n=<>&:'\""));
        std::wstring_view rest = SkipBlanks(From(xml, prefix.size()));
        if (prefix.empty() || !rest.starts_with(L'=')) continue;
        rest = SkipBlanks(rest.substr(1));
        if (!rest.starts_with(L'"') && !rest.starts_with(L'\'')) continue;
        const size_t end = rest.find_first_of(L" \t\r\n<'\"", 1);
        if (end != rest.npos && end > 1 && rest[end] == rest[0]) bindings.emplace(prefix, rest.substr(1, end - 1));
    }
}

Bindings BoundPrefixes(const XmlDocument& document) {
    Bindings bindings;
    Variant property;
    if (document && SUCCEEDED(document->getProperty(Bstr(kQueryNamespaces), property.Receive())) &&
        property.vt == VT_BSTR)
        AddDeclaredPrefixes(TextOf(property.bstrVal), bindings);
    return bindings;
}

std::wstring Declaration(const std::wstring& prefix, const std::wstring& uri) {
    return (prefix.empty() ? L" xmlns" : L" xmlns:" + prefix) + L"=\"" + uri + L'"';
}

void SetQueryPrefixes(const XmlDocument& document, const Bindings& bindings) {
    if (bindings.empty()) return;
    std::wstring declarations;
    for (const auto& [prefix, uri] : bindings) declarations += Declaration(prefix, uri);
    // Windows' own patterns know the document's prefixes, so a refusal does no harm.
    document->setProperty(Bstr(kQueryNamespaces), Variant(declarations.substr(1)));
}

std::wstring DefaultNamespaceAt(XmlNode node) {
    for (XmlNode parent; node; node = parent) {
        Bstr prefix, uri;
        node->get_prefix(prefix.Receive());
        node->get_namespaceURI(uri.Receive());
        if (prefix.Text().empty()) return uri.Text();
        node->get_parentNode(&parent);
    }
    return {};
}

bool UsesPrefix(std::wstring_view xml, const std::wstring& prefix) {
    if (!prefix.empty())
        return xml.find(L'<' + prefix + L':') != xml.npos || xml.find(L' ' + prefix + L':') != xml.npos;
    for (; !(xml = From(xml, xml.find(L'<'))).empty(); xml.remove_prefix(1)) {
        const std::wstring_view name = xml.substr(1, xml.find_first_of(L" \t\r\n/>!?", 1) - 1);
        if (!name.empty() && name.find(L':') == name.npos) return true;
    }
    return false;
}

}  // namespace

XmlDocument CreateXmlDocument() {
    XmlDocument document;
    const HRESULT created = Attempt([&] {
        static const CLSID classId = ClassIdOf(L"Msxml2.DOMDocument");
        document = CreateByClassId<IXMLDOMDocument2>(classId);
    });
    if (FAILED(created)) Throw(E_POINTER);
    document->put_async(VARIANT_FALSE);
    document->put_resolveExternals(VARIANT_FALSE);
    document->put_validateOnParse(VARIANT_FALSE);
    return document;
}

XmlDocument LoadXmlString(std::wstring_view xml) {
    XmlDocument document = CreateXmlDocument();
    return LoadXmlInto(document, xml) == S_OK ? document : nullptr;
}

HRESULT LoadXmlInto(const XmlDocument& document, std::wstring_view xml) {
    VARIANT_BOOL loaded = VARIANT_FALSE;
    // Loading nothing leaves the document empty, with a parse error.
    const HRESULT result = document->loadXML(Bstr(DeclaresDocumentType(xml) ? L"" : xml), &loaded);
    if (!loaded) return FAILED(result) ? result : S_FALSE;

    Bindings bindings;
    AddDeclaredPrefixes(xml, bindings);
    SetQueryPrefixes(document, bindings);
    return S_OK;
}

void BindPrefixes(const XmlDocument& document, std::wstring_view xml) {
    Bindings bindings = BoundPrefixes(document);
    AddDeclaredPrefixes(xml, bindings);
    SetQueryPrefixes(document, bindings);
}

XmlDocument DocumentOf(const XmlNode& node) {
    if (auto document = Query<IXMLDOMDocument2>(node)) return document;
    ComPtr<IXMLDOMDocument> owner;
    if (node) node->get_ownerDocument(&owner);
    return Query<IXMLDOMDocument2>(owner);
}

std::wstring XmlOf(const XmlNode& node) {
    Bstr serialised;
    ThrowIfFailed(node->get_xml(serialised.Receive()));
    std::wstring xml = serialised.Text();
    if (!Query<IXMLDOMElement>(node)) return xml;

    Bindings inherited = BoundPrefixes(DocumentOf(node));
    inherited[L""] = EscapeXmlAttributeText(DefaultNamespaceAt(node));
    const std::wstring startTag = xml.substr(0, xml.find(L'>'));
    std::wstring missing;
    for (const auto& [prefix, uri] : inherited) {
        const bool declared = startTag.find(prefix.empty() ? L" xmlns=" : L" xmlns:" + prefix + L'=') != xml.npos;
        if (!declared && !uri.empty() && UsesPrefix(xml, prefix)) missing += Declaration(prefix, uri);
    }
    return xml.insert(xml.find_first_of(L" \t\r\n/>"), missing);
}

std::wstring EscapeXmlAttributeText(std::wstring_view text) {
    std::wstring escaped;
    escaped.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        switch (const wchar_t character = text[i]) {
            case L'&': escaped += L"&amp;"; break;
            case L'<': escaped += L"&lt;"; break;
            case L'>': escaped += L"&gt;"; break;
            case L'"': escaped += L"&quot;"; break;
            case L'\t': escaped += L"&#9;"; break;
            case L'\n': escaped += L"&#10;"; break;
            case L'\r': escaped += L"&#13;"; break;
            default:
                if (i + 1 < text.size() && IS_SURROGATE_PAIR(character, text[i + 1]))
                    escaped += {character, text[++i]};
                else if (character < L' ' || character >= 0xFFFE || IS_HIGH_SURROGATE(character) ||
                         IS_LOW_SURROGATE(character))
                    escaped += L' ';
                else
                    escaped += character;
        }
    }
    return escaped;
}
