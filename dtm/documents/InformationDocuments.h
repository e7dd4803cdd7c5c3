#pragma once

#include <string>

#include "interfaces/DtmServices.h"
#include "support/xml/XmlDocument.h"

class CqvFDT_ParameterHandlerImpl;

// The steps that complete the built-in DTM information with what is known only at run time.

// For a table that has a parameter for it; the positioner's has none.
void AddDeviceTypeInformation(const XmlDocument& info, const CqvFDT_ParameterHandlerImpl& parameters, bool fdt121);
// What only an FDT 1.2.1 frame knows: the device types' documents and pictures, and the schema paths.
void PostProcessDtmInfo(const XmlDocument& info, IqvFdtExtDocument& documents);
// A translation without languages leaves the built-in one.
void ReplaceSupportedLanguages(const XmlDocument& info, IqvFdtTranslation& translation);

// The content of the template that best fits the request's device type on the protocol, a GUID in braces; null when
// none does.
XmlNode FindIdentification(const XmlDocument& templates, const XmlDocument& request, const std::wstring& protocol);
