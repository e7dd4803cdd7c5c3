#pragma once

#include <optional>

#include "interfaces/Displays.h"
#include "platform/window/Dialog.h"
#include "ui/ActXParInfo.h"
#include "ui/binding/DtmAccess.h"

class EnumerationControl;

// One entry of a parameter map in one open dialog: its state, and the windows that show it.
class ParameterRow : public CActXParInfo {
public:
    ParameterRow(const CActXParInfo& entry, const Dialog& dialog) : CActXParInfo(entry), m_dialog(dialog) {}

    HWND Control() const noexcept { return controlId ? m_dialog.Item(controlId) : nullptr; }
    HWND Marker() const noexcept { return m_marker; }
    // Null unless the control is a hosted display.
    ComPtr<IqvFDTParamGroupDisplay> Display() const noexcept;
    // What the user knows the value by: the static text before its control.
    std::wstring Label() const;

    bool Is(ULONG anyOfStates) const noexcept { return state & anyOfStates; }

    void CreateMarker();
    // Takes the bits that the mask lets through, and makes the windows follow.
    void SetState(ULONG requested);

    // Learns whether the parameter is an enumeration, and fills a list with its items.
    void ReadParameterType(const DtmAccess& dtm);
    void Show(const CFdtVariant& value) const;
    void ShowUnit(const std::wstring& unit) const;
    // Nothing when the content is no value of the type.
    std::optional<CFdtVariant> Read(VARTYPE type) const;

    // The user has changed the content since the control last showed a value of the DTM.
    bool touched = false;

private:
    bool IsEnumeration() const noexcept { return m_displayType == PARDISP_ENUM || m_displayType == PARDISP_BITENUM; }
    EnumerationControl Items() const;
    void ShowStateInWindows() const;

    const Dialog& m_dialog;
    HWND m_marker = nullptr;  // goes with the dialog
    DisplayType m_displayType = PARDISP_PLAIN;
    CFdtVariant m_enumeration;
};
