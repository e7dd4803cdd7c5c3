#pragma once

#include <string>
#include <string_view>

#include "support/xml/XmlDocument.h"

// What the parameter handler needs of its DTM besides the DTM's interfaces.
class ParameterHandlerOwner {
public:
    // The frame is asked to save no earlier than at the end of the outermost bracket.
    virtual void BracketModification(bool begin) = 0;
    virtual void MarkDataSetModified() = 0;
    virtual void TraceText(const std::wstring& text) = 0;
    // Against the schema cache; null when the text does not load.
    virtual XmlDocument LoadDocument(std::wstring_view xml) = 0;

protected:
    ~ParameterHandlerOwner() = default;
};

// Holds a modification bracket open, if one is needed.
class [[nodiscard]] HandlerBracket {
public:
    explicit HandlerBracket(ParameterHandlerOwner& owner, bool needed = true) : m_owner(needed ? &owner : nullptr) {
        if (m_owner) m_owner->BracketModification(true);
    }
    HandlerBracket(const HandlerBracket&) = delete;
    HandlerBracket& operator=(const HandlerBracket&) = delete;
    ~HandlerBracket() {
        if (m_owner) Attempt([this] { m_owner->BracketModification(false); });
    }

private:
    ParameterHandlerOwner* m_owner;
};
