#include "parameters/FmsAddress.h"

#include "support/xml/XmlQuery.h"

std::optional<FmsAddress> ReadFmsAddress(const XmlNode& document) {
    const auto index = GetXmlValueUI4Opt(document, L"//@index");
    if (!index) return std::nullopt;
    return FmsAddress{*index, GetXmlValueUI4Opt(document, L"//@subIndex")};
}
