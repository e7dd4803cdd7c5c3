#include "host/ObjectDictionary.h"

#include <bit>
#include <numeric>

BusData EncodeUnsigned(unsigned value, int bytes) {
    BusData data;
    for (int digit = 2 * bytes - 1; digit >= 0; --digit) data += "0123456789ABCDEF"[value >> 4 * digit & 0xF];
    return data;
}

BusData EncodeFloat(float value) {
    return EncodeUnsigned(std::bit_cast<unsigned>(value), sizeof value);
}

BusData EncodeText(std::string_view text, size_t length) {
    BusData data;
    for (size_t i = 0; i < length; ++i) data += EncodeUnsigned(i < text.size() ? text[i] : ' ', 1);
    return data;
}

unsigned DecodeUnsigned(const BusData& data) {
    return std::stoul(data, nullptr, 16);
}

float DecodeFloat(const BusData& data) {
    return std::bit_cast<float>(DecodeUnsigned(data));
}

std::optional<BusData> ObjectDictionary::Read(BusAddress address) const {
    const auto object = m_objects.find(address.index);
    if (object == m_objects.end() || address.subIndex > object->second.size()) return std::nullopt;
    const std::vector<BusData>& members = object->second;
    return address.subIndex ? members[address.subIndex - 1]
                            : std::accumulate(members.begin(), members.end(), BusData());
}

bool ObjectDictionary::Write(BusAddress address, const BusData& data) {
    const auto old = Read(address);
    if (!old || old->size() != data.size() || data.find_first_not_of("0123456789ABCDEF") != data.npos) return false;

    std::vector<BusData>& members = m_objects.at(address.index);
    if (address.subIndex) {
        members[address.subIndex - 1] = data;
        return true;
    }
    size_t taken = 0;
    for (BusData& member : members) {
        member = data.substr(taken, member.size());
        taken += member.size();
    }
    return true;
}
