#include "communication/records/qvFDT_BaseFF.h"

#include "communication/records/RecordLayout.h"
#include "support/xml/XmlQuery.h"

// One layout serves both directions, so it binds the members as changeable. Writing changes none.
RecordLayout SqvFDT_BaseFF::LayoutForWriting() const {
    return const_cast<SqvFDT_BaseFF*>(this)->Layout();
}

std::wstring_view SqvFDT_BaseFF::ElementName() const {
    return LayoutForWriting().ElementName();
}

std::optional<std::wstring> SqvFDT_BaseFF::Write(std::wstring_view communicationReference) const {
    return LayoutForWriting().Write(communicationReference);
}

bool SqvFDT_BaseFF::FromXml(const XmlNode& parent) {
    return ReadFromNode(SelectNode(parent, ElementName()));
}

bool SqvFDT_BaseFF::ReadFromNode(const XmlNode& element) {
    return element && Layout().Read(element);
}

bool SqvFDT_BaseFF::Serialize(PackedFields& fields) {
    return Layout().Exchange(fields);
}

std::wstring SqvFDT_TransactTypeFF::ElementPath() const {
    return std::wstring(L"FDT/").append(ElementName());
}

std::optional<std::wstring> SqvFDT_TransactTypeFF::ToXml(std::wstring_view communicationReference) const {
    return Write(communicationReference);
}

std::optional<std::wstring> SqvFDT_TransactTypeFF::FromXml(const XmlNode& document) {
    const XmlNode element = SelectNode(document, ElementPath());
    std::wstring reference;
    if (!element || !AttributeForm{kReferenceAttribute}.Read(element, reference) || !ReadFromNode(element)) {
        return std::nullopt;
    }
    return reference;
}
