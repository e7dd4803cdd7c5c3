#include "pages/common/ListDrawing.h"

#include <string>

#include "platform/window/Canvas.h"

namespace {

constexpr int kIndent = 2;

std::wstring ItemText(HWND list, UINT index) {
    const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, index, 0);
    if (length <= 0) return {};
    std::wstring text(length, L'\0');
    SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    return text;
}

}  // namespace

void DrawListItem(const DRAWITEMSTRUCT& item) {
    const bool enabled = IsWindowEnabled(item.hwndItem), selected = enabled && (item.itemState & ODS_SELECTED);
    const int background = selected ? COLOR_HIGHLIGHT : enabled ? COLOR_WINDOW : COLOR_BTNFACE;
    // An enabled list comes with the colour of its row's state.
    const COLORREF ink = enabled ? GetTextColor(item.hDC) : GetSysColor(COLOR_WINDOWTEXT);
    RECT textArea = item.rcItem;
    textArea.left += kIndent;

    const Canvas canvas(item.hDC);
    canvas.Fill(item.rcItem, GetSysColor(background));
    canvas.Text(textArea, ItemText(item.hwndItem, item.itemID),
                {.color = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink});
}
