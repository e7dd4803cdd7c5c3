#pragma once

// The ids of IqvFdtActiveX4::Notify, each with the value that it carries. A pair is {parameter id, value}.
enum Notification : unsigned long {
    AXN_SET_LANGUAGE = 9984,    // language id
    AXN_VALUE_CHANGED = 9985,   // pair with the data-set value
    AXN_SET_USER_LEVEL = 9988,  // UserLevel
    AXN_DATASET_LOADED = 9991,
    AXN_SET_SCHEMA_PATH = 9992,       // folder
    AXN_SET_DATASET_EDITABLE = 9993,  // flag
    AXN_STATE_CHANGED = 9994,         // pair without a value
    AXN_SET_TRANSLATION_PATH = 9995,  // folder
    AXN_SET_DEVICE_TYPE = 9996,       // the fdt:DtmDeviceType element
    AXN_DEVICE_VALUE_CHANGED = 9997,  // pair with the device value
    AXN_SET_DTM_OPTION = 9998,        // whether private dialogs are allowed
    AXN_SET_DATASET_STATE = 9999,     // DataSetState as VT_UI2
    AXN_ENUMERATION_CHANGED = 10002,  // pair without a value
    AXN_DTM_MESSAGE = 10003,          // one of the DTMEVT_REACHED_ ids
    AXN_SET_FDT_VERSION = 10006,      // 1 for an FDT 1.2.1 frame; sent to channels only
    AXN_UPDATE_TEXTS = 10010,         // parameter id
    AXN_UPDATE_TITLES = 10011,        // parameter id
    AXN_CLEAR_DIRTY = 10012,          // flag
    AXN_CLEAR_DIRTY_ONLINE = 10013,   // flag
    AXN_DEVICE_RESET = 10015,         // the DTM has forgotten every device value, since the device was reset
};

// What IqvFdtChannel::Notify2 can be asked.
enum ChannelNotification : unsigned long {
    CHANNEL_END_CONNECTIONS = 9989,  // an event's handle, which the channel signals when its children are disconnected
};

// What IqvFdtActiveXInfo::GetInfo can be asked for.
enum ControlInfoKind : long {
    AXINFO_FUNCTION_CALL = 1,
    AXINFO_PARAMETER_IDS = 16,
    AXINFO_UPDATE_LIST = 32,
    AXINFO_EDITS_TO_APPLY = 64,  // VT_BOOL: a page holds edits that its Apply can write now
};

// The flags of IqvFdtActiveXManagement::ControlStarted.
enum ControlRole : long {
    AXROLE_FUNCTION = 0,
    AXROLE_PAGE = 1,
};

// The kinds of IqvFDTParamGroupDisplayEvent::OnDisplayEvent, each with its data.
enum DisplayEvent : long {
    DISPEVT_SELECTED = 2,       // parameter id, or a pair
    DISPEVT_EDITED = 3,         // parameter id
    DISPEVT_VALUE_CHANGED = 4,  // pair with the new value
};
