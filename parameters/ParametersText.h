#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "parameters/ParamCollection.h"
#include "support/xml/XmlDocument.h"

// Data-set values as Parameter elements under a PARAMETERS root.

std::wstring ParameterElement(const ParInfo& record);

// Empty when there are no elements.
std::wstring ParametersText(const std::wstring& elements);

// Finds the values that such a document holds for the parameters of a collection.
class ParametersDocument {
public:
    ParametersDocument(const XmlDocument& document, const CParamCollection& parameters);

    // Nothing when the parameter has no element, or one whose value is not of its type.
    std::optional<CFdtVariant> ValueFor(const ParInfo& record) const;

private:
    XmlNode ElementFor(const ParInfo& record) const;

    std::unordered_map<std::wstring, XmlNode> m_byId;
    std::unordered_map<std::wstring, XmlNode> m_byStringId;  // only those that name a single parameter
};
