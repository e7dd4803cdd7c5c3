#pragma once

// The items of IqvFDTStatusBar::SetItem, each with the values that it takes.
enum StatusItem : long {
    STATUS_CONNECTION = 1,     // ConnectionStatus
    STATUS_CYCLIC_UPDATE = 2,  // SwitchStatus
    STATUS_DIALOG_MODE = 3,    // DialogModeStatus
    STATUS_DATASET_STATE = 4,  // DataSetState
    STATUS_DTM_FLAG = 5,       // SwitchStatus
    STATUS_WRITE_MODE = 6,     // SwitchStatus: whether edits are written immediately
    STATUS_DTM_STATUS = 256,   // a number
    STATUS_USER_LEVEL = 512,   // UserLevel
};

enum ConnectionStatus : long {
    CONNECTION_GOING_ONLINE = 1,
    CONNECTION_ONLINE = 2,
    CONNECTION_GOING_OFFLINE = 3,
    CONNECTION_OFFLINE = 4,
};

enum SwitchStatus : long {
    SWITCH_ON = 1,
    SWITCH_OFF = 2,
};

// Where the values in the dialog come from; "locked" is said of the data set.
enum DialogModeStatus : long {
    DIALOGMODE_OFFLINE = 1,
    DIALOGMODE_OFFLINE_LOCKED = 2,
    DIALOGMODE_ONLINE = 4,
    DIALOGMODE_MIXED = 5,
    DIALOGMODE_ONLINE_LOCKED = 8,
    DIALOGMODE_MIXED_LOCKED = 10,
    DIALOGMODE_OTHER = 11,
};
