#include "ui/binding/StateColors.h"

#include <commctrl.h>

namespace {

// A colour by its meaning; the system and the row's options decide which it is.
enum class Ink { Text, Grey, Red, Blue, Orange };

struct DisplayAttributes {
    const wchar_t* marker;
    Ink text;
    Ink markerInk;
};

// By the state's editable, modified and invalid bits.
constexpr ULONG kPatternBits = PARSTATE_EDITABLE | PARSTATE_MODIFIED | PARSTATE_INVALID;
constexpr DisplayAttributes kPatterns[kPatternBits + 1] = {
    {L"", Ink::Text, Ink::Grey},   // read-only
    {L"", Ink::Text, Ink::Text},   // editable
    {L"*", Ink::Text, Ink::Blue},  // read-only, modified
    {L"*", Ink::Blue, Ink::Blue},  // editable, modified
    {L"!", Ink::Text, Ink::Red},   // read-only, invalid
    {L"!", Ink::Red, Ink::Red},    // editable, invalid
    {L"!", Ink::Text, Ink::Red},   // read-only, modified, invalid
    {L"!", Ink::Red, Ink::Red},    // editable, modified, invalid
};
constexpr DisplayAttributes kNoValue{L"?", Ink::Text, Ink::Orange};

bool AwaitsValue(const ParameterRow& row, const DialogMode& mode) noexcept {
    return mode.InOnlineView(row) && row.Is(PARSTATE_NO_VALUE) &&
           !row.Is(PARSTATE_MODIFIED | PARSTATE_INVALID | PARSTATE_HIDDEN);
}

const DisplayAttributes& AttributesOf(const ParameterRow& row, const DialogMode& mode) noexcept {
    return AwaitsValue(row, mode) ? kNoValue : kPatterns[row.state & kPatternBits];
}

COLORREF ResolveDisplayColor(const ParameterRow& row, Ink ink) noexcept {
    switch (ink) {
        case Ink::Grey: return GetSysColor(COLOR_GRAYTEXT);
        case Ink::Red: return RGB(255, 0, 0);
        case Ink::Blue: return RGB(0, 0, 255);
        case Ink::Orange: return RGB(255, 127, 0);
        case Ink::Text: break;
    }
    if (row.options & PAROPT_HIGHLIGHT) return GetSysColor(COLOR_HIGHLIGHT);
    return GetSysColor(row.options & PAROPT_BUTTON_TEXT ? COLOR_BTNTEXT : COLOR_WINDOWTEXT);
}

int BackgroundOf(const ParameterRow& row) noexcept {
    return row.Is(PARSTATE_EDITABLE) && !(row.options & PAROPT_READONLY_LOOK) ? COLOR_WINDOW : COLOR_BTNFACE;
}

HBRUSH UseColors(const ParameterRow& row, HDC dc, Ink ink, int background) noexcept {
    if (row.options & PAROPT_NO_STATE_COLOR) return nullptr;
    SetTextColor(dc, ResolveDisplayColor(row, ink));
    SetBkColor(dc, GetSysColor(background));
    return GetSysColorBrush(background);
}

HBRUSH PaintMarker(const ParameterRow& row, const DialogMode& mode, HDC dc) noexcept {
    const DisplayAttributes& attributes = AttributesOf(row, mode);
    if ((row.options & PAROPT_HIGHLIGHT) && !AwaitsValue(row, mode)) {
        if (!IsWindowEnabled(row.Marker())) return nullptr;
        SendMessageW(row.Control(), PBM_SETBARCOLOR, 0, ResolveDisplayColor(row, attributes.text));
        SendMessageW(row.Control(), PBM_SETBKCOLOR, 0, GetSysColor(BackgroundOf(row)));
    }
    return UseColors(row, dc, attributes.markerInk, COLOR_BTNFACE);
}

// A disabled control keeps the system's colours, and greys its marker unless that says "?".
HBRUSH PaintControl(const ParameterRow& row, const DialogMode& mode, HDC dc, bool enabled) noexcept {
    if (row.Marker()) EnableWindow(row.Marker(), enabled || AwaitsValue(row, mode));
    return enabled ? UseColors(row, dc, AttributesOf(row, mode).text, BackgroundOf(row)) : nullptr;
}

}  // namespace

const wchar_t* MarkerText(const ParameterRow& row, const DialogMode& mode) noexcept {
    return AttributesOf(row, mode).marker;
}

HBRUSH PaintState(std::span<const ParameterRow> rows, const DialogMode& mode, UINT message, HDC dc, HWND window) {
    const bool isEdit = message == WM_CTLCOLOREDIT;
    for (const ParameterRow& row : rows) {
        if (message == WM_CTLCOLORSTATIC && window == row.Marker()) return PaintMarker(row, mode, dc);
        const HWND control = row.Control();
        if (window == control || (isEdit && (row.options & PAROPT_COLOR_CHILDREN) && IsChild(control, window)))
            return PaintControl(row, mode, dc, isEdit || IsWindowEnabled(window));
    }
    return nullptr;
}
