#pragma once

// The ids of IqvFdtDtmEvents::OnDtmEvent, each with the data that it carries.
enum DtmEvent : unsigned long {
    DTMEVT_CONTROL_READY = 1,        // control key
    DTMEVT_PAGE_HIDDEN = 2,          // control key
    DTMEVT_UPDATE_LIST_CHANGED = 3,  // control key
    DTMEVT_CONTROL_INITIALIZED = 4,
    DTMEVT_CLEAR_REQUEST_FLAG = 9,    // request number
    DTMEVT_TRACE = 16,                // text
    DTMEVT_APPLICATION_CLOSED = 17,   // invoke id
    DTMEVT_PROGRESS = 18,             // packed SProgressEvent
    DTMEVT_NOTIFY_FRAME_TEXT = 19,    // text
    DTMEVT_SET_CANCEL_FLAG = 48,      // flag
    DTMEVT_UPLOAD = 49,               // invoke id
    DTMEVT_DOWNLOAD = 50,             // invoke id
    DTMEVT_REFRESH_GROUP = 51,        // {list key, cancel name}
    DTMEVT_AUDIT_TRANSACTION = 52,    // true to begin, false to end
    DTMEVT_UPLOAD_LIST = 53,          // cancel name
    DTMEVT_REACHED_INITIALIZED = 64,  // this and the next four: the previous state
    DTMEVT_REACHED_CONFIGURED = 65,
    DTMEVT_REACHED_COMMUNICATION_SET = 66,
    DTMEVT_REACHED_ONLINE = 67,
    DTMEVT_REACHED_PREPARED_TO_DELETE = 68,
    DTMEVT_TRACE_TEXT = 10004,      // VT_BSTR
    DTMEVT_PROGRESS_ARRAY = 10005,  // {VT_I2 percent, VT_BSTR text, VT_BOOL running}
    DTMEVT_SUBSCRIBE = 10008,       // parameter id
    DTMEVT_UNSUBSCRIBE = 10009,     // parameter id
    DTMEVT_INIT_CHANNELS = 10014,
    DTMEVT_MODIFY_BRACKET = 65559,  // true to begin, false to end
};
