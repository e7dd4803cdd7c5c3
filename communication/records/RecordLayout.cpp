#include "communication/records/RecordLayout.h"

#include <algorithm>

namespace {

class ChoiceMember final : public RecordMember {
public:
    ChoiceMember(std::vector<Member> alternatives, std::function<bool()> anyPresent)
        : m_alternatives(std::move(alternatives)), m_anyPresent(std::move(anyPresent)) {}

    bool Exchange(PackedFields& fields) override {
        return std::ranges::all_of(m_alternatives, [&](const Member& each) { return each->Exchange(fields); });
    }

    bool ExchangeLast(PackedFields& fields) override {
        return std::ranges::all_of(m_alternatives, [&](const Member& each) { return each->ExchangeLast(fields); });
    }

    bool Write(std::vector<std::wstring>& occurrences) const override {
        for (const Member& alternative : m_alternatives) {
            if (!alternative->Write(occurrences)) return false;
            if (!occurrences.empty()) return true;
        }
        return false;
    }

    void Clear() override {
        for (const Member& alternative : m_alternatives) alternative->Clear();
    }

    bool Read(const XmlNode& element) override {
        for (const Member& alternative : m_alternatives) alternative->Read(element);
        return m_anyPresent();
    }

private:
    std::vector<Member> m_alternatives;
    std::function<bool()> m_anyPresent;
};

// Takes the text before the separator, and the separator, off the rest; all of it when there is none.
std::wstring_view TakeUntil(std::wstring_view& rest, wchar_t separator) noexcept {
    const std::wstring_view taken = rest.substr(0, rest.find(separator));
    rest.remove_prefix(std::min(taken.size() + 1, rest.size()));
    return taken;
}

}  // namespace

Member detail::MakeChoice(std::vector<Member> alternatives, std::function<bool()> anyPresent) {
    return std::make_unique<ChoiceMember>(std::move(alternatives), std::move(anyPresent));
}

std::wstring_view RecordLayout::ElementName() const noexcept {
    const size_t start = m_pattern.find(L'<') + 1;
    return m_pattern.substr(start, m_pattern.find_first_of(L" \n>", start) - start);
}

bool RecordLayout::Exchange(PackedFields& fields) const {
    return std::ranges::all_of(m_members, [&](const Member& member) { return member->Exchange(fields); }) &&
           std::ranges::all_of(m_members, [&](const Member& member) { return member->ExchangeLast(fields); });
}

std::optional<std::wstring> RecordLayout::Write(std::wstring_view communicationReference) const {
    std::wstring xml;
    for (std::wstring_view rest = m_pattern;;) {
        xml += TakeUntil(rest, L'{');
        if (rest.empty()) return xml;
        const std::wstring_view placeholder = TakeUntil(rest, L'}');
        if (placeholder == L"@") {
            if (communicationReference.empty()) return std::nullopt;
            xml += AttributeForm{kReferenceAttribute}.WriteText(communicationReference);
        } else if (!Expand(placeholder, xml)) {
            return std::nullopt;
        }
    }
}

bool RecordLayout::Expand(std::wstring_view placeholder, std::wstring& xml) const {
    std::wstring_view otherwise = placeholder;
    const std::wstring_view each = TakeUntil(otherwise, L'|');
    const size_t digit = each.find_first_of(L"0123456789");

    std::vector<std::wstring> occurrences;
    if (!m_members.at(each.at(digit) - L'0')->Write(occurrences)) return false;
    for (const std::wstring& text : occurrences) {
        xml.append(each.substr(0, digit)).append(text).append(each.substr(digit + 1));
    }
    if (occurrences.empty()) xml += otherwise;
    return true;
}

bool RecordLayout::Read(const XmlNode& element) const {
    for (const Member& member : m_members) member->Clear();
    return std::ranges::all_of(m_members, [&](const Member& member) { return member->Read(element); });
}
