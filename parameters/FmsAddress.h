#pragma once

#include <windows.h>

#include <optional>

#include "support/xml/XmlDocument.h"

// Where a parameter lives in an FF device, as its address document names it.
struct FmsAddress {
    ULONG index = 0;
    std::optional<ULONG> subIndex;  // none for the whole object; an empty attribute reads as 0, which is the same
};

// Nothing for a document, or a null one, that names no index. Throws when the index or sub-index is no number.
std::optional<FmsAddress> ReadFmsAddress(const XmlNode& document);
