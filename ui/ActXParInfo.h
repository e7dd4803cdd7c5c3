#pragma once

#include <windows.h>

// The state of a row. It has the layout of the DTM's parameter flags, whose other bits travel along unchanged.
enum ParameterState : ULONG {
    PARSTATE_EDITABLE = 0x1,
    PARSTATE_MODIFIED = 0x2,
    PARSTATE_INVALID = 0x4,      // the DTM's range error
    PARSTATE_HIDDEN = 0x8,       // the DTM's "not valid at present"
    PARSTATE_LOCKED = 0x80,      // editable by the DTM's rules, but not in this control now
    PARSTATE_UNDECIDED = 0x200,  // not editable until the DTM knows a value that decides it
    PARSTATE_NO_VALUE = 0x400,
};

enum ParameterOption : ULONG {
    PAROPT_READONLY_LOOK = 0x1,
    PAROPT_BUTTON_TEXT = 0x2,
    PAROPT_COLOR_CHILDREN = 0x4,  // the edit field of a combo box
    PAROPT_HIGHLIGHT = 0x8,       // a progress bar that follows the state colours
    PAROPT_OFFLINE = 0x100,       // in a mixed dialog: the row works on the data set
    PAROPT_ONLINE = 0x200,        // in a mixed dialog: the row works on the device
    PAROPT_NO_STATE_COLOR = 0x80000000,
};

// Which bits of a row's state may change.
enum StateMask : ULONG {
    kFixedState = 0,
    kNeverEditable = ~ULONG{PARSTATE_EDITABLE},
    kAnyState = ~ULONG{0},
};

// One entry of a parameter map, the constant table that binds the items of a dialog to parameters of the DTM.
struct CActXParInfo {
    static constexpr ULONG kDefaultState = 0x71;

    ULONG parameterId;
    const wchar_t* name;          // for hosted displays
    int controlId = 0;            // 0 for none
    const wchar_t* format = L"";  // printf; empty shows the texts of an enumeration; a button's caption
    ULONG state = kDefaultState;  // until the parameter is first read
    bool hasMarker = false;       // the "*", "!" or "?" right of the control
    ULONG options = PAROPT_NO_STATE_COLOR;
    ULONG stateMask = kAnyState;
    ULONG updatePeriod = 0;  // in ms; 0 for no cyclic reading
    int unitControlId = 0;
    int labelControlId = 0;  // shown and hidden with the control

    constexpr CActXParInfo Every(ULONG periodMs) const { return With(&CActXParInfo::updatePeriod, periodMs); }
    constexpr CActXParInfo Unmarked() const { return With(&CActXParInfo::hasMarker, false); }
    constexpr CActXParInfo Masked(ULONG mask) const { return With(&CActXParInfo::stateMask, mask); }

private:
    template <class Member>
    constexpr CActXParInfo With(Member CActXParInfo::*member, Member value) const {
        CActXParInfo entry = *this;
        entry.*member = value;
        return entry;
    }
};

// A marked control in the colours of its state.
constexpr CActXParInfo Field(ULONG id, const wchar_t* name, int controlId, const wchar_t* format = L"") {
    return {id, name, controlId, format, 0, true, 0};
}

// The same for a combo box from which the user picks an item of an enumeration.
constexpr CActXParInfo Choice(ULONG id, const wchar_t* name, int controlId) {
    return {id, name, controlId, L"", 0, true, PAROPT_COLOR_CHILDREN};
}

// An unmarked control that only ever shows its value.
constexpr CActXParInfo Reading(ULONG id, const wchar_t* name, int controlId, const wchar_t* format = L"") {
    return Field(id, name, controlId, format).Unmarked().Masked(kFixedState);
}
