#pragma once

#include <utility>
#include <vector>

#include "parameters/ParInfo.h"
#include "support/xml/XmlDocument.h"

class CqvFDT_ParameterHandlerImpl;

// The ExportedVariables element of a parameter document: the parameters that the table marks for export.

// Appends the element to the document's DtmDevice. False when no variable went into it.
bool WriteExportedVariables(const XmlDocument& document, const std::vector<ParInfo>& parameters);

// The document's values for the writable parameters. Throws when one is unreadable or out of range.
std::vector<std::pair<ParameterId, CFdtVariant>> ReadExportedVariables(const XmlDocument& document,
                                                                       const CqvFDT_ParameterHandlerImpl& parameters);
