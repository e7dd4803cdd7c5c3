#pragma once

#include <span>

#include "pages/common/DeviceCommand.h"
#include "ui/qvFDT_BasePropertyPageImpl.h"

// A button that acts on the device.
struct PageButton {
    enum When { Always, OnceFilled };

    int controlId;
    DeviceCommand::Procedure procedure;
    When when = Always;  // OnceFilled ignores a click while the page is still reading its values
};

// A page of the positioner: a dialog template, the map of its items and the table of its buttons.
class OnlinePage : public CqvFDT_BasePropertyPageImpl {
protected:
    // The tables must outlive the page. Its three texts are in PageTexts.rc.
    OnlinePage(const CLSID& classId, int dialogId, std::span<const CActXParInfo> map,
               std::span<const PageButton> buttons = {});

private:
    Handled OnMessage(const Message& message) override;

    std::span<const PageButton> m_buttons;
};
