#pragma once

#include <unknwn.h>

#include <string>

// The toolkit's own texts, by their number in the translation document.
enum class ToolkitMessage : long {
    DownloadFailed = 1007,
    UploadFailed = 1008,
    UploadNotOnline = 1009,
    DownloadNotOnline = 1010,
    UnlockFailed = 1011,
    SetParametersFailed = 2001,
    InvalidParameters = 2002,
    LockError = 2003,
    UnlockError = 2004,
    ActiveConnections = 3001,
    ActiveConnectionsCaption = 3002,
    OpenControls = 6001,
    OpenControlsCaption = 6002,
};

// In the DTM's current language, or else in English; empty for a number without a text.
std::wstring LookUpToolkitMessage(IUnknown* dtm, ToolkitMessage message);
