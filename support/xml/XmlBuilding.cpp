#include "support/xml/XmlBuilding.h"

#include "platform/Bstr.h"
#include "platform/Text.h"
#include "support/VariantConversion.h"

namespace {

// Takes the node from where it is. Without a successor it becomes the last child.
XmlNode Adopt(const XmlNode& parent, const XmlNode& node, const XmlNode& successor = nullptr) {
    XmlNode moved;
    if (const XmlNode oldParent = ParentOf(node)) ThrowIfFailed(oldParent->removeChild(node.Get(), &moved));
    ThrowIfFailed(successor ? parent->insertBefore(node.Get(), Variant(successor.Get()), &moved)
                            : parent->appendChild(node.Get(), &moved));
    if (!moved) Throw(E_FAIL);
    return moved;
}

XmlNode InsertFragment(const XmlNode& target, std::wstring_view xml, std::wstring_view namespaceUri, XmlPlace place) {
    XmlNode last = InsertFragmentNodes(target, ParseXmlFragment(xml, namespaceUri), place);
    BindPrefixes(DocumentOf(target), xml);
    return last;
}

}  // namespace

void XmlSetAttribute(const XmlNode& element, std::wstring_view name, const CFdtVariant& value) {
    ThrowIfFailed(Require<IXMLDOMElement>(element, E_FAIL)->setAttribute(Bstr(name), Converted(value, VT_BSTR)));
}

void SetXmlNodeTypedValue(const XmlNode& node, std::wstring_view query, const CFdtVariant& value) {
    const XmlNode target = RequireNode(node, query);
    const CFdtVariant text = Converted(value, VT_BSTR);
    // Wine has no typed values.
    const HRESULT typed = target->put_nodeTypedValue(text);
    ThrowIfFailed(typed == E_NOTIMPL ? target->put_text(text.bstrVal) : typed);
}

XmlNode XmlAppendNamespacedChild(const XmlNode& parent, std::wstring_view name, std::wstring_view namespaceUri) {
    if (!parent) Throw(E_POINTER);
    if (name.empty()) Throw(E_INVALIDARG);
    XmlNode element;
    ThrowIfFailed(
        DocumentOf(parent)->createNode(Variant(long{NODE_ELEMENT}), Bstr(name), Bstr(namespaceUri), &element));
    return Adopt(parent, element);
}

XmlNode XmlAppendElement(const XmlDocument& document, std::wstring_view parentQuery, std::wstring_view name) {
    return XmlAppendNamespacedChild(RequireNode(document, parentQuery), name, L"");
}

XmlNode XmlAppendNamespacedElement(const XmlDocument& document, std::wstring_view parentQuery, std::wstring_view name,
                                   std::wstring_view namespaceUri) {
    const XmlNode parent = SelectNode(document, parentQuery);
    return parent ? XmlAppendNamespacedChild(parent, name, namespaceUri) : nullptr;
}

XmlNode XmlAppendParsedText(const XmlNode& parent, std::wstring_view xml) {
    if (!parent) Throw(E_POINTER);
    const XmlDocument parsed = LoadXmlString(xml);
    if (!parsed) Throw(E_FAIL);
    XmlNode appended = Adopt(parent, RequireNode(parsed, L"*"));
    BindPrefixes(DocumentOf(parent), xml);
    return appended;
}

std::vector<XmlNode> ParseXmlFragment(std::wstring_view xml, std::wstring_view namespaceUri) {
    const std::wstring start =
        namespaceUri.empty() ? L"<f>" : FormatBSTR(L"<f xmlns=\"%s\">", EscapeXmlAttributeText(namespaceUri));
    // Copies, because under Wine the originals go on pointing at the namespace of a root that is about to be freed.
    std::vector<XmlNode> copies;
    for (const XmlNode& node : SelectNodes(LoadXmlString(start + std::wstring(xml) + L"</f>"), L"/*/*"))
        ThrowIfFailed(node->cloneNode(VARIANT_TRUE, &copies.emplace_back()));
    return copies;
}

XmlNode InsertFragmentNodes(const XmlNode& target, const std::vector<XmlNode>& nodes, XmlPlace place) {
    if (!target) Throw(E_POINTER);
    const XmlNode parent = place == XmlPlace::LastChildren ? target : ParentOf(target);
    if (!parent || nodes.empty()) Throw(E_FAIL);

    XmlNode successor = place == XmlPlace::Before ? target : nullptr;
    if (place == XmlPlace::After) ThrowIfFailed(target->get_nextSibling(&successor));
    XmlNode last;
    for (const XmlNode& node : nodes) last = Adopt(parent, node, successor);
    return last;
}

XmlNode AppendXmlFragment(const XmlNode& target, std::wstring_view xml, std::wstring_view namespaceUri) {
    return InsertFragment(target, xml, namespaceUri, XmlPlace::LastChildren);
}

XmlNode InsertXmlFragmentBefore(const XmlNode& target, std::wstring_view xml, std::wstring_view namespaceUri) {
    return InsertFragment(target, xml, namespaceUri, XmlPlace::Before);
}

XmlNode InsertXmlFragmentAfter(const XmlNode& target, std::wstring_view xml, std::wstring_view namespaceUri) {
    return InsertFragment(target, xml, namespaceUri, XmlPlace::After);
}
