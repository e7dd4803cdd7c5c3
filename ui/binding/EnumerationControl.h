#pragma once

#include <optional>
#include <vector>

#include "support/Enumerations.h"
#include "ui/binding/ControlClass.h"

// Shows one item of an enumeration, or a set of bit items, in a text, combo box, list box or button.
class EnumerationControl {
public:
    EnumerationControl(HWND window, const VARIANT& enumeration, bool bits)
        : m_window(window), m_class(GetControlClass(window)), m_items(GetEnumEntries(enumeration)), m_bits(bits) {}

    // Only lists have something to fill.
    void Fill() const;
    void Show(LONG value) const;
    // Shows no item at all.
    void Clear() const;
    // Nothing when the control shows no item, or a text that is none.
    std::optional<LONG> Read() const;

private:
    bool IsText() const noexcept { return m_class == ControlClass::Static || m_class == ControlClass::Edit; }
    bool IsList() const noexcept { return m_class == ControlClass::ComboBox || m_class == ControlClass::ListBox; }
    std::wstring TextFor(LONG value) const;
    std::optional<LONG> ValueFor(std::wstring_view text) const;
    std::optional<LONG> BitsFor(std::wstring text) const;

    HWND m_window;
    ControlClass m_class;
    std::vector<EnumEntry> m_items;
    bool m_bits;
};
