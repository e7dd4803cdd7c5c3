#include "components/frame/StatusBar.h"

#include "interfaces/DtmState.h"
#include "interfaces/StatusItems.h"
#include "interfaces/VK_6930_FF_Components.h"
#include "platform/Text.h"
#include "platform/window/Canvas.h"
#include "support/translation/TranslatedText.h"

namespace {

constexpr COLORREF kGood = RGB(0x2E, 0xA0, 0x43);
constexpr COLORREF kChanging = RGB(0xE8, 0xA3, 0x17);
constexpr COLORREF kBad = RGB(0xD0, 0x33, 0x2F);
constexpr COLORREF kOff = RGB(0x9A, 0x9A, 0x9A);

constexpr int kPadding = 10;
constexpr int kLampSize = 10;

struct Pane {
    long item;
    long value;
    std::wstring text;
    std::optional<COLORREF> lamp = {};
};

constexpr long Of(DataSetState state) noexcept {
    return static_cast<long>(state);
}

std::optional<Pane> PaneFor(long item, long value) {
    static const Pane panes[] = {
        {STATUS_CONNECTION, CONNECTION_GOING_ONLINE, L"Connecting", kChanging},
        {STATUS_CONNECTION, CONNECTION_ONLINE, L"Connected", kGood},
        {STATUS_CONNECTION, CONNECTION_GOING_OFFLINE, L"Disconnecting", kChanging},
        {STATUS_CONNECTION, CONNECTION_OFFLINE, L"Disconnected", kOff},
        {STATUS_CYCLIC_UPDATE, SWITCH_ON, L"Cyclic update", kGood},
        // An offline frame may well hold online pages, so it makes no claim about where the values come from.
        {STATUS_DIALOG_MODE, DIALOGMODE_OFFLINE_LOCKED, L"Data set locked"},
        {STATUS_DIALOG_MODE, DIALOGMODE_ONLINE, L"Online view"},
        {STATUS_DIALOG_MODE, DIALOGMODE_ONLINE_LOCKED, L"Online view, data set locked"},
        {STATUS_DIALOG_MODE, DIALOGMODE_MIXED, L"Mixed view"},
        {STATUS_DIALOG_MODE, DIALOGMODE_MIXED_LOCKED, L"Mixed view, data set locked"},
        {STATUS_DATASET_STATE, Of(DataSetState::Default), L"Data set: default", kOff},
        {STATUS_DATASET_STATE, Of(DataSetState::ValidModified), L"Data set: modified", kChanging},
        {STATUS_DATASET_STATE, Of(DataSetState::InvalidModified), L"Data set: invalid", kBad},
        {STATUS_DATASET_STATE, Of(DataSetState::AllDataLoaded), L"Data set: loaded", kGood},
        {STATUS_DTM_FLAG, SWITCH_ON, L"Attention", kChanging},
        {STATUS_WRITE_MODE, SWITCH_ON, L"Changes are written at once"},
        {STATUS_WRITE_MODE, SWITCH_OFF, L"Changes are written on Apply"},
        {STATUS_USER_LEVEL, ulOBSERVER, L"Observer"},
        {STATUS_USER_LEVEL, ulOPERATOR, L"Operator"},
        {STATUS_USER_LEVEL, ulMAINTENANCE, L"Maintenance"},
        {STATUS_USER_LEVEL, ulPLANNING_ENGINEER, L"Planning engineer"},
    };
    if (item == STATUS_DTM_STATUS) return Pane{item, value, FormatBSTR(L"Status %d", value)};
    for (const Pane& pane : panes)
        if (pane.item == item && pane.value == value) return pane;
    return {};
}

std::wstring TextOf(const Pane& pane, IUnknown* translation) {
    const auto path = FormatBSTR(L"localization/StringList/StatusBar_%d_%d", pane.item, pane.value);
    return TranslatedText(translation, path).value_or(pane.text);
}

}  // namespace

StatusBar::StatusBar() noexcept : PaintedControl(CLSID_StatusBarControl, {640, 24}) {}

STDMETHODIMP StatusBar::SetItem(long item, long value) noexcept try {
    m_values[item] = value;
    ViewChanged();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP StatusBar::GetItem(long item, long* value) noexcept {
    RETURN_IF_NULL(value, E_POINTER);
    const auto found = m_values.find(item);
    *value = found == m_values.end() ? 0 : found->second;
    return found == m_values.end() ? S_FALSE : S_OK;
}

STDMETHODIMP StatusBar::SetTranslation(IUnknown* translation) noexcept {
    m_translation = translation;
    ViewChanged();
    return S_OK;
}

STDMETHODIMP StatusBar::ShowItem(long item, VARIANT_BOOL show) noexcept try {
    if (show)
        m_hidden.erase(item);
    else
        m_hidden.insert(item);
    ViewChanged();
    return S_OK;
}
CATCH_AS_HRESULT

void StatusBar::Paint(HDC device, const RECT& bounds) {
    const Canvas canvas(device);
    const COLORREF rule = GetSysColor(COLOR_BTNSHADOW);
    canvas.Line({bounds.left, bounds.top}, {bounds.right, bounds.top}, rule);

    RECT rest{bounds.left, bounds.top + 1, bounds.right, bounds.bottom};
    for (const auto& [item, value] : m_values) {
        const auto pane = PaneFor(item, value);
        if (!pane || m_hidden.contains(item)) continue;
        rest.left += kPadding;
        if (pane->lamp) {
            const LONG top = rest.top + (Height(rest) - kLampSize) / 2;
            canvas.Disc(RectAt(rest.left, top, kLampSize, kLampSize), *pane->lamp, *pane->lamp);
            rest.left += kLampSize + kPadding / 2;
        }
        const std::wstring text = TextOf(*pane, m_translation.Get());
        canvas.Text(rest, text, {});
        rest.left += canvas.Measure(text, {}).cx + kPadding;
        canvas.Line({rest.left, rest.top + kPadding / 2}, {rest.left, rest.bottom - kPadding / 2}, rule);
    }
}
