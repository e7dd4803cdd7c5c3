#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "communication/records/MemberForms.h"

inline constexpr const wchar_t* kReferenceAttribute = L"fftypes:communicationReference";

// One member of one record, bound to the way in which it is packed, written and read.
class RecordMember {
public:
    virtual ~RecordMember() = default;

    virtual bool Exchange(PackedFields& fields) = 0;
    // Runs after Exchange has run for every member.
    virtual bool ExchangeLast(PackedFields&) { return true; }

    // Adds one text for each time that the member occurs in the element.
    virtual bool Write(std::vector<std::wstring>& occurrences) const = 0;
    // Before any member is read, so that a failed read leaves no optional part of an earlier one behind.
    virtual void Clear() {}
    virtual bool Read(const XmlNode& element) = 0;
};

using Member = std::unique_ptr<RecordMember>;

// A record's element as a pattern, and its members in packing order. It refers to the record, so it is not to be kept.
//
// In the pattern, {2} stands for the third member, a whole attribute or child element, and {@} for the attribute with
// the communication reference. Text beside the digit, as in {2 } or {0\n}, is written with each occurrence of the
// member; text after a bar, as in {1| }, is written when it does not occur.
class RecordLayout {
public:
    template <class... Members>
    RecordLayout(const wchar_t* pattern, Members... members) : m_pattern(pattern) {
        (m_members.push_back(std::move(members)), ...);
    }

    std::wstring_view ElementName() const noexcept;

    bool Exchange(PackedFields& fields) const;
    std::optional<std::wstring> Write(std::wstring_view communicationReference) const;
    bool Read(const XmlNode& element) const;

private:
    bool Expand(std::wstring_view placeholder, std::wstring& xml) const;

    std::wstring_view m_pattern;
    std::vector<Member> m_members;
};

// Where the value of an optional member stands in the packed record. Its presence flag always stands in its place.
enum class Packed {
    IfPresent,  // after the flag
    Always,     // after the flag, with a filler for an absent one
    Last,       // at the end of the record, if present
};

template <class T>
bool ExchangeAlways(PackedFields& fields, std::optional<T>& member, const T& filler = {}) {
    bool present = member.has_value();
    T value = member.value_or(filler);
    if (!fields.Exchange(present, value)) return false;
    if (fields.Unpacking()) member = present ? std::optional(std::move(value)) : std::nullopt;
    return true;
}

namespace detail {

inline bool Append(std::vector<std::wstring>& occurrences, std::optional<std::wstring> text) {
    if (text) occurrences.push_back(*std::move(text));
    return text.has_value();
}

template <class Form, class T>
class RequiredMember final : public RecordMember {
public:
    RequiredMember(Form form, T& value) : m_form(form), m_value(value) {}

    bool Exchange(PackedFields& fields) override { return fields.Exchange(m_value); }
    bool Write(std::vector<std::wstring>& occurrences) const override {
        return Append(occurrences, m_form.Write(m_value));
    }
    bool Read(const XmlNode& element) override { return m_form.Read(element, m_value); }

private:
    Form m_form;
    T& m_value;
};

template <class Form, class T>
class OptionalMember final : public RecordMember {
public:
    OptionalMember(Form form, std::optional<T>& value, Packed packed, T filler = {})
        : m_form(form), m_value(value), m_packed(packed), m_filler(std::move(filler)) {}

    bool Exchange(PackedFields& fields) override {
        if (m_packed == Packed::Always) return ExchangeAlways(fields, m_value, m_filler);
        bool present = m_value.has_value();
        if (!fields.Exchange(present)) return false;
        if (fields.Unpacking()) m_value = present ? std::optional(T{}) : std::nullopt;
        return ExchangeValueIf(Packed::IfPresent, fields);
    }
    bool ExchangeLast(PackedFields& fields) override { return ExchangeValueIf(Packed::Last, fields); }

    bool Write(std::vector<std::wstring>& occurrences) const override {
        return !m_value || Append(occurrences, m_form.Write(*m_value));
    }

    void Clear() override { m_value.reset(); }

    // One that cannot be read counts as absent.
    bool Read(const XmlNode& element) override {
        if (!m_form.Read(element, m_value.emplace())) m_value.reset();
        return true;
    }

private:
    bool ExchangeValueIf(Packed turn, PackedFields& fields) {
        return m_packed != turn || !m_value || fields.Exchange(*m_value);
    }

    Form m_form;
    std::optional<T>& m_value;
    Packed m_packed;
    T m_filler;
};

template <class Record>
class ListMember final : public RecordMember {
public:
    ListMember(std::vector<Record>& items, size_t fewestWritten) : m_items(items), m_fewestWritten(fewestWritten) {}

    bool Exchange(PackedFields& fields) override {
        auto count = static_cast<ULONG>(m_items.size());
        if (!fields.Exchange(count)) return false;
        if (fields.Unpacking()) m_items.clear();
        // Item by item, so that a false count runs out of elements before it runs out of memory.
        for (ULONG position = 0; position < count; ++position) {
            if (!fields.Exchange(fields.Unpacking() ? m_items.emplace_back() : m_items[position])) return false;
        }
        return true;
    }

    bool Write(std::vector<std::wstring>& occurrences) const override {
        for (const Record& item : m_items) {
            if (!Append(occurrences, item.ToXml())) return false;
        }
        return m_items.size() >= m_fewestWritten;
    }

    void Clear() override { m_items.clear(); }

    bool Read(const XmlNode& element) override {
        for (const XmlNode& node : SelectNodes(element, Record().ElementName())) {
            Record item;
            if (!item.ReadFromNode(node)) return false;
            m_items.push_back(std::move(item));
        }
        return true;
    }

private:
    std::vector<Record>& m_items;
    size_t m_fewestWritten;
};

// Of optional members, and a test of whether any of them is set.
Member MakeChoice(std::vector<Member> alternatives, std::function<bool()> anyPresent);

template <class Form, class T>
Member Bind(Form form, T& value) {
    return std::make_unique<RequiredMember<Form, T>>(form, value);
}

template <class Form, class T>
Member Bind(Form form, std::optional<T>& value, Packed packed = Packed::IfPresent, T filler = {}) {
    return std::make_unique<OptionalMember<Form, T>>(form, value, packed, std::move(filler));
}

}  // namespace detail

// The members of a layout. A std::optional makes an optional one, which may be followed by a Packed and a filler.

template <class T, class... Packing>
Member Attribute(const wchar_t* name, T& value, Packing... packing) {
    return detail::Bind(AttributeForm{name}, value, packing...);
}

template <class T, class... Packing>
Member Child(T& record, Packing... packing) {
    return detail::Bind(ChildForm{}, record, packing...);
}

// The second child element of its name.
inline Member SecondChild(SqvFDT_BaseFF& record) {
    return detail::Bind(ChildForm{.position = 1}, record);
}

inline Member CommunicationData(std::wstring& hex) {
    return detail::Bind(CommunicationDataForm{}, hex);
}

// Writes the first alternative that is set and reads all that are there; it needs at least one.
template <class... Records>
Member Choice(std::optional<Records>&... records) {
    std::vector<Member> alternatives;
    (alternatives.push_back(Child(records, Packed::Last)), ...);
    return detail::MakeChoice(std::move(alternatives), [&records...] { return (records.has_value() || ...); });
}

template <class Record>
Member AnyNumber(std::vector<Record>& items) {
    return std::make_unique<detail::ListMember<Record>>(items, 0);
}

// An empty list is not written, though it is accepted from a peer.
template <class Record>
Member OneOrMore(std::vector<Record>& items) {
    return std::make_unique<detail::ListMember<Record>>(items, 1);
}
