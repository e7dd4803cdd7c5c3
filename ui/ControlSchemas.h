#pragma once

#include <memory>
#include <string>

#include "support/xml/qvFDTXMLHandlerImpl.h"

// The XML handler with the schemas of the controls' documents. The open controls of a thread share it, so that a frame
// and its pages search the folder once. Throws when there is no schema cache to be had.
std::shared_ptr<CqvFDTXMLHandlerImpl> ControlXmlHandler(const std::wstring& schemaFolder);
