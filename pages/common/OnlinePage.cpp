#include "pages/common/OnlinePage.h"

#include <algorithm>

#include "pages/common/ListDrawing.h"
#include "pages/common/PageIds.h"

OnlinePage::OnlinePage(const CLSID& classId, int dialogId, std::span<const CActXParInfo> map,
                       std::span<const PageButton> buttons)
    : CqvFDT_BasePropertyPageImpl(
          classId, {dialogId, IDS_PAGE_TITLE(dialogId), IDS_PAGE_HELP_FILE(dialogId), IDS_PAGE_DOC_STRING(dialogId)},
          map, AXDLG_ONLINE),
      m_buttons(buttons) {}

Handled OnlinePage::OnMessage(const Message& message) {
    if (message.id == WM_DRAWITEM && message.Data<DRAWITEMSTRUCT>().CtlType == ODT_COMBOBOX) {
        DrawListItem(message.Data<DRAWITEMSTRUCT>());
        return TRUE;
    }

    const auto button = std::ranges::find(m_buttons, message.ControlId(), &PageButton::controlId);
    if (!message.IsClick() || button == m_buttons.end()) return CqvFDT_BasePropertyPageImpl::OnMessage(message);

    if (button->when == PageButton::Always || !IsUpdating()) DeviceCommand::Run(Dtm(), button->procedure);
    return 0;
}
