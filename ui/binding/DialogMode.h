#pragma once

#include "interfaces/DtmState.h"
#include "ui/ActXParInfo.h"

// Bits of a dialog type: which values a control shows, and where it writes them.
enum DialogType : long {
    AXDLG_MIXED = 1,      // each row decides by PAROPT_OFFLINE or PAROPT_ONLINE
    AXDLG_OFFLINE = 2,    // the data set
    AXDLG_ONLINE = 4,     // the device
    AXDLG_IMMEDIATE = 8,  // an edit is written when its control loses the focus
};

enum ControlState : long {
    csNOT_CONNECTED = 0,  // has never seen the DTM online
    csRELEASING = 4,
    csOFFLINE = 8,
    csONLINE = 9,
};

// What a control is for, and what the DTM has told it so far.
struct DialogMode {
    long dialogType = AXDLG_OFFLINE;
    ControlState controlState = csNOT_CONNECTED;
    long dtmState = dsCONSTRUCTING;
    long language = kDefaultLanguageId;
    ULONG userLevel = ulOBSERVER;
    bool dataSetLocked = false;
    bool online = true;  // followed by online dialogs only

    bool Is(long dialogTypes) const noexcept { return dialogType & dialogTypes; }
    bool ShowsDevice() const noexcept { return Is(AXDLG_ONLINE | AXDLG_MIXED); }

    bool InOnlineView(const CActXParInfo& row) const noexcept {
        return Is(AXDLG_ONLINE) || (Is(AXDLG_MIXED) && (row.options & PAROPT_ONLINE));
    }
    bool InDataSetView(const CActXParInfo& row) const noexcept {
        return Is(AXDLG_OFFLINE) || (Is(AXDLG_MIXED) && (row.options & PAROPT_OFFLINE));
    }
};
