#include "tests/faults/Spoiler.h"

#include <cctype>
#include <cstring>

#include "platform/Text.h"
#include "support/Hex.h"

namespace {

constexpr size_t kLongestRun = 24;
constexpr size_t kHugeLength = 70000;

// clang-format off
constexpr const wchar_t* kOddValues[] = {
    L"", L" ", L"0", L"1", L"-1", L"255", L"256", L"65535", L"65536", L"2147483648", L"-2147483649", L"4294967296",
    L"99999999999999999999999", L"1e39", L"1e-400", L"1e400", L"NaN", L"INF", L"-0", L"1,5", L"0x10", L"&amp;H10",
    L"F", L"GG", L"7FC00000", L"FF800000", L"FFFFFFFFFFFFFFFF", L"true", L"%s%s%n", L"&lt;a&gt;&amp;&quot;'",
    L"'] | //*['", L"&#10;&#9;", L"\u00E4\u4E2D\U0001F600", L"ascii", L"hexString", L"float", L"double", L"date", L"binary",
};
// clang-format on
constexpr wchar_t kOddCharacters[] = {L'\0', L'\x01', L'<', L'>', L'&', L'"', L':', L'/', L'x', L' ', 0xD800, 0xFFFF};
constexpr ULONG kOddNumbers[] = {0, 1, 2, 0x7FFF, 0xFFFF, 0x10000, 0x100000, 0x7FC00000, 0x7FFFFFFF, 0xFFFFFFFF};
constexpr VARTYPE kTypeModifiers[] = {0, 0, 0, VT_ARRAY, VT_BYREF, VT_VECTOR};

struct Stretch {
    size_t start, length;
};

std::vector<Stretch> AttributeValuesOf(const std::wstring& xml) {
    std::vector<Stretch> values;
    for (size_t start = 0, end; (start = xml.find(L'"', start)) != xml.npos; start = end + 1) {
        if ((end = xml.find(L'"', ++start)) == xml.npos) break;
        values.push_back({start, end - start});
    }
    return values;
}

// Each with its content.
std::vector<Stretch> ElementsIn(const std::wstring& xml) {
    std::vector<Stretch> elements;
    std::vector<size_t> open;
    for (size_t start = 0, end; (start = xml.find(L'<', start)) != xml.npos; start = end) {
        if ((end = xml.find(L'>', start)) == xml.npos) break;
        const bool endTag = xml[start + 1] == L'/';
        if (!endTag && xml[start + 1] != L'?') open.push_back(start);
        if (open.empty() || (!endTag && xml[end - 1] != L'/')) continue;
        elements.push_back({open.back(), end + 1 - open.back()});
        open.pop_back();
    }
    return elements;
}

}  // namespace

std::wstring Mutator::Spoil(std::wstring document) {
    for (size_t changes = 1 + m_dice.Below(3); changes > 0 && !document.empty(); --changes) ChangeOnce(document);
    return m_last = document;
}

std::vector<BYTE> Mutator::Spoil(std::vector<BYTE> stream) {
    for (size_t changes = 1 + m_dice.Below(3); changes > 0 && !stream.empty(); --changes) ChangeOnce(stream);
    m_last = BytesToHexBSTR(stream);
    return stream;
}

std::string Mutator::LastInput() const {
    return ToAnsi(m_last, CP_UTF8);
}

void Mutator::ChangeOnce(std::wstring& document) {
    const auto values = AttributeValuesOf(document);
    const auto elements = ElementsIn(document);
    const auto textOf = [&](Stretch stretch) { return document.substr(stretch.start, stretch.length); };
    const size_t place = m_dice.Below(document.size());
    if (values.empty() || elements.empty()) return Rearrange(document, place);

    const Stretch value = m_dice.OneOf(values), element = m_dice.OneOf(elements);
    switch (m_dice.Below(12)) {
        case 0: return Rearrange(document, place);
        case 1: document[place] = m_dice.OneOf(kOddCharacters); break;
        case 2: document.erase(element.start, element.length); break;
        case 3: document.insert(element.start, textOf(m_dice.OneOf(elements))); break;
        case 4: document.replace(value.start, value.length, textOf(m_dice.OneOf(values))); break;
        case 5: {  // an attribute gets another name, and so goes missing
            if (const size_t letter = document.find_last_not_of(L"\"= \t", value.start - 1); letter != document.npos)
                document[letter] = L'_';
            break;
        }
        default: document.replace(value.start, value.length, OddValue(textOf(value)));
    }
}

std::wstring Mutator::OddValue(std::wstring value) {
    if (m_dice.OneIn(50)) return std::wstring(kHugeLength, L'9');
    if (value.empty() || m_dice.OneIn(2)) return m_dice.OneOf(kOddValues);
    const size_t place = m_dice.Below(value.size());
    if (m_dice.OneIn(2))
        Rearrange(value, place);
    else
        value[place] = L"0123456789ABCDEF"[m_dice.Below(16)];
    return value;
}

void Mutator::ChangeOnce(std::vector<BYTE>& stream) {
    const size_t place = PlaceIn(stream);
    const auto overwrite = [&](auto number) {
        std::memcpy(&stream[place], &number, std::min(sizeof number, stream.size() - place));
    };
    switch (m_dice.Below(5)) {
        case 0: return Rearrange(stream, place);
        case 1: return overwrite(m_dice.OneOf(kOddNumbers));
        case 2: {
            const auto type = static_cast<VARTYPE>(m_dice.Below(VT_RECORD + 1));
            return overwrite(static_cast<VARTYPE>(type | m_dice.OneOf(kTypeModifiers)));
        }
        default: stream[place] ^= 1 << m_dice.Below(8);
    }
}

// Most bytes of a stream are the characters of its texts, but it is the numbers between them that steer its reader.
size_t Mutator::PlaceIn(const std::vector<BYTE>& stream) {
    size_t place = m_dice.Below(stream.size());
    for (int tries = 0; tries < 8 && (stream[place] == 0 || std::isprint(stream[place])); ++tries)
        place = m_dice.Below(stream.size());
    return place;
}

// Cuts the rest off, or leaves a run out, or repeats it.
template <class Sequence>
void Mutator::Rearrange(Sequence& sequence, size_t place) {
    const auto start = sequence.begin() + place;
    const Sequence run(start, start + std::min(1 + m_dice.Below(kLongestRun), sequence.size() - place));
    switch (m_dice.Below(3)) {
        case 0: sequence.resize(place); break;
        case 1: sequence.erase(start, start + run.size()); break;
        default: sequence.insert(start, run.begin(), run.end());
    }
}
