#pragma once

#include <span>

#include "support/xml/XmlDocument.h"

// Reverses the bytes of each number in a buffer, which a TypeInformation document describes as a tree of Struct, Array
// and Simple elements. Throws E_POINTER when nothing is described, E_UNEXPECTED for a part without a size, and
// E_INVALIDARG for one that lies outside the buffer.
void ReverseByteOrder(const XmlNode& typeInformation, std::span<BYTE> buffer);
