#pragma once

#include <windows.h>

#include <compare>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Sub-index 0 is the whole object.
struct BusAddress {
    unsigned index = 0;
    unsigned subIndex = 0;

    auto operator<=>(const BusAddress&) const = default;
};

// Bytes as the bus carries them: hexadecimal, most significant first.
using BusData = std::string;

BusData EncodeUnsigned(unsigned value, int bytes);
BusData EncodeFloat(float value);
// Padded with blanks.
BusData EncodeText(std::string_view text, size_t length);
unsigned DecodeUnsigned(const BusData& data);
float DecodeFloat(const BusData& data);

// A device's objects by index, each a row of members of fixed length.
class ObjectDictionary {
public:
    using Objects = std::map<unsigned, std::vector<BusData>>;

    explicit ObjectDictionary(Objects objects) : m_objects(std::move(objects)) {}

    // Nothing for an address that does not exist.
    std::optional<BusData> Read(BusAddress address) const;
    // False, and no change, unless the address exists and the data has its exact length.
    bool Write(BusAddress address, const BusData& data);

private:
    Objects m_objects;
};
