#pragma once

#include <optional>

#include "interfaces/Displays.h"
#include "platform/window/Dialog.h"
#include "ui/ActXParInfo.h"
#include "ui/binding/DtmAccess.h"
#include "ui/binding/EnumerationControl.h"

inline constexpr ULONG kEditMarks = PARSTATE_MODIFIED | PARSTATE_INVALID;

// One entry of a parameter map in one open dialog: its state, and the windows that show it.
class ParameterRow : public CActXParInfo {
public:
    ParameterRow(const CActXParInfo& entry, const Dialog& dialog) : CActXParInfo(entry), m_dialog(dialog) {}

    HWND Control() const noexcept { return ItemOrNull(controlId); }
    HWND Marker() const noexcept { return m_marker; }
    // Null unless the control is a hosted display.
    ComPtr<IqvFDTParamGroupDisplay> Display() const noexcept {
        return controlId ? m_dialog.HostedControl<IqvFDTParamGroupDisplay>(controlId) : nullptr;
    }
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

    // The marks alone may be the DTM's own, and the control then shows a rounded value or a mere default.
    bool HasEdit() const noexcept { return touched && Is(kEditMarks); }
    // The field is closed only for a moment: the whole page is locked, or the DTM lacks a value that decides it. An
    // edit waits in it, held: it is not written until the field opens again, but it is still the user's.
    bool IsClosedForAMoment() const noexcept { return Is(PARSTATE_LOCKED | PARSTATE_UNDECIDED); }
    bool HasEditToApply() const noexcept { return HasEdit() && !IsClosedForAMoment(); }
    bool HasHeldEdit() const noexcept { return HasEdit() && IsClosedForAMoment(); }
    // For an edit that has been written, or that the user has replaced or taken back.
    void ForgetEdit() noexcept { touched = lostEdit = valueForgotten = false; }
    // For an edit that goes without the user's doing.
    void LoseEdit() noexcept {
        lostEdit |= HasEdit();
        touched = valueForgotten = false;
    }

    // The user has changed the content since the control last showed a value of the DTM.
    bool touched = false;
    // The user still expects a value to be written that the control no longer holds.
    bool lostEdit = false;
    // Since the edit was typed, the device has been reset, and no read has brought the value under the edit back. Set
    // by the DTM's notice of the reset, and ended by a known device value or by the edit's end.
    bool valueForgotten = false;

private:
    bool IsEnumeration() const noexcept { return m_valueKind == VALUE_KIND_ENUM || m_valueKind == VALUE_KIND_BITENUM; }
    EnumerationControl Items() const { return {Control(), m_enumeration, m_valueKind == VALUE_KIND_BITENUM}; }
    HWND ItemOrNull(int id) const noexcept { return id ? m_dialog.Item(id) : nullptr; }
    void ShowStateInWindows() const;

    const Dialog& m_dialog;
    HWND m_marker = nullptr;  // goes with the dialog
    ValueKind m_valueKind = VALUE_KIND_PLAIN;
    CFdtVariant m_enumeration;
};
