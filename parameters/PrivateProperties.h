#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/FdtVariant.h"

// Named values that a parameter carries as a PrivateProperties text.

// Nothing when there is no such property. One with children gives its own XML.
std::optional<CFdtVariant> ReadPrivateProperty(std::wstring_view properties, std::wstring_view name);

// The text with the property set; nothing when the text is unreadable. A property keeps its first type.
std::optional<std::wstring> WithPrivateProperty(std::wstring_view properties, std::wstring_view name,
                                                CFdtVariant value);
