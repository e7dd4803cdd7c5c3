#include "ui/binding/EnumerationControl.h"

#include <algorithm>

#include "platform/window/Window.h"
#include "support/Tokens.h"

namespace {

constexpr std::wstring_view kBitSeparator = L" | ";

// Combo boxes and list boxes do the same things under different numbers.
class ItemList {
public:
    static constexpr LRESULT kNone = -1;

    ItemList(HWND window, ControlClass controlClass)
        : m_window(window), m_combo(controlClass == ControlClass::ComboBox) {}

    void Clear() const { Send(CB_RESETCONTENT, LB_RESETCONTENT); }
    void Add(const EnumEntry& item) const {
        const LRESULT index = Send(CB_ADDSTRING, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
        if (index >= 0) Send(CB_SETITEMDATA, LB_SETITEMDATA, index, item.value);
    }

    LRESULT Count() const { return Send(CB_GETCOUNT, LB_GETCOUNT); }
    LONG ValueAt(LRESULT index) const { return static_cast<LONG>(Send(CB_GETITEMDATA, LB_GETITEMDATA, index)); }

    // No item of that value clears the selection.
    void Select(LONG value) const {
        LRESULT index = 0;
        while (index < Count() && ValueAt(index) != value) ++index;
        SelectIndex(index < Count() ? index : kNone);
    }
    void SelectIndex(LRESULT index) const { Send(CB_SETCURSEL, LB_SETCURSEL, index); }
    std::optional<LONG> Selected() const {
        const LRESULT index = Send(CB_GETCURSEL, LB_GETCURSEL);
        return index < 0 ? std::nullopt : std::optional(ValueAt(index));
    }

private:
    LRESULT Send(UINT toCombo, UINT toList, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageW(m_window, m_combo ? toCombo : toList, wParam, lParam);
    }

    HWND m_window;
    bool m_combo;
};

bool Covers(LONG value, LONG bits) noexcept {
    return bits != 0 && (value & bits) == bits;
}

}  // namespace

void EnumerationControl::Fill() const {
    if (!IsList()) return;
    const ItemList list(m_window, m_class);
    list.Clear();
    for (const EnumEntry& item : m_items)
        if (!m_bits || item.value != 0) list.Add(item);
}

void EnumerationControl::Show(LONG value) const {
    const ItemList list(m_window, m_class);
    if (IsText()) {
        SetControlText(m_window, TextFor(value));
    } else if (m_class == ControlClass::Button) {
        SendMessageW(m_window, BM_SETCHECK, (m_bits ? value & 1 : value) ? BST_CHECKED : BST_UNCHECKED, 0);
    } else if (IsList() && !m_bits) {
        list.Select(value);
    } else if (m_class == ControlClass::ListBox) {
        for (LRESULT index = 0; index < list.Count(); ++index)
            SendMessageW(m_window, LB_SETSEL, Covers(value, list.ValueAt(index)), index);
    }
}

void EnumerationControl::Clear() const {
    if (IsText())
        SetControlText(m_window, L"");
    else if (IsList() && !m_bits)
        ItemList(m_window, m_class).SelectIndex(ItemList::kNone);
    else
        Show(0);
}

std::optional<LONG> EnumerationControl::Read() const {
    const ItemList list(m_window, m_class);
    if (IsText()) return m_bits ? BitsFor(WindowText(m_window)) : ValueFor(WindowText(m_window));
    if (m_class == ControlClass::Button) return SendMessageW(m_window, BM_GETCHECK, 0, 0) != BST_UNCHECKED;
    if (IsList() && !m_bits) return list.Selected();
    if (m_class != ControlClass::ListBox || SendMessageW(m_window, LB_GETSELCOUNT, 0, 0) == LB_ERR) return std::nullopt;

    LONG value = 0;
    for (LRESULT index = 0; index < list.Count(); ++index)
        if (SendMessageW(m_window, LB_GETSEL, index, 0) > 0) value |= list.ValueAt(index);
    return value;
}

std::wstring EnumerationControl::TextFor(LONG value) const {
    if (!m_bits) {
        const auto item = std::ranges::find(m_items, value, &EnumEntry::value);
        return item == m_items.end() ? L"<Out of Range>" : item->text;
    }
    std::wstring text;
    for (const EnumEntry& item : m_items)
        if (Covers(value, item.value)) text.append(text.empty() ? L"" : kBitSeparator).append(item.text);
    return text;
}

std::optional<LONG> EnumerationControl::ValueFor(std::wstring_view text) const {
    const auto item = std::ranges::find(m_items, text, &EnumEntry::text);
    return item == m_items.end() ? std::nullopt : std::optional(item->value);
}

std::optional<LONG> EnumerationControl::BitsFor(std::wstring text) const {
    LONG value = 0;
    while (!text.empty()) {
        const std::wstring name = Trimmed(SplitFirstToken(text, L"|"));
        const auto bits = name.empty() ? 0 : ValueFor(name);
        if (!bits) return std::nullopt;
        value |= *bits;
    }
    return value;
}
