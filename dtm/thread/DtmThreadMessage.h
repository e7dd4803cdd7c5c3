#pragma once

// The jobs of the worker thread, each with the parameter that it carries.
enum DtmThreadMessage : unsigned long {
    ATTACH_DTM = 1,               // the DTM
    ATTACH_FRAME = 2,             // the frame container
    UPLOAD = 3,                   // packed SOnlineParamData
    DOWNLOAD = 4,                 // packed SOnlineParamData
    CANCEL_UPDOWNLOAD = 5,        // invoke id
    ADD_CYCLIC_PARAMETER = 6,     // packed SParamUpdateInfo
    REMOVE_CYCLIC_PARAMETER = 7,  // packed SParamUpdateInfo
    CHANGE_CYCLIC_PERIOD = 8,     // packed SParamUpdateInfo
    CLEAR_REQUEST_FLAG = 9,       // request number
    GO_ONLINE = 10,               // event handle
    GO_OFFLINE = 11,
    FUNCTIONS_CHANGED = 12,
    NOTIFY_FRAME_SIGNAL = 13,
    PREPARED_TO_RELEASE = 14,
    PREPARED_TO_RELEASE_COMMUNICATION = 15,
    PARAMETER_CHANGED = 16,    // change document
    ERROR_MESSAGE = 17,        // text
    NOTIFY_FRAME_TEXT = 18,    // channel path
    NOTIFY_FRAME_TEXT_2 = 19,  // function call
    NO_ACTION = 20,
    ONLINE_STATE_CHANGED = 21,  // flag
    APPLICATION_CLOSED = 22,    // invoke id
    SDA_ITEM_LIST = 24,         // invoke id
    SDA_READ = 25,              // packed SqvFDT_InstanceDataRequest
    SDA_WRITE = 26,             // packed SqvFDT_InstanceDataRequest
    SDA_CANCEL = 27,            // invoke id
    STATE_REACHED_EVENT = 28,   // the first of five, in the order of the DTMEVT_REACHED_ ids; the event's data
    LAST_STATE_REACHED_EVENT = 32,
    STATE_DOCUMENT = 33,           // state document
    ATTACH_DTM_SYNC = 34,          // {event handle, the DTM or null}
    ATTACH_FRAME_SYNC = 35,        // {event handle, the frame container or null}
    CHECK_UPDOWNLOAD_AGAIN = 588,  // UPLOAD or DOWNLOAD
};
