#include "dtm/ToolkitMessage.h"

#include "support/translation/TranslatedText.h"

namespace {

std::wstring_view BuiltInText(ToolkitMessage message) noexcept {
    using enum ToolkitMessage;
    switch (message) {
        case UploadNotOnline: return L"UploadRequest failed, because DTM is not online!";
        case DownloadNotOnline: return L"DownloadRequest failed, because DTM is not online!";
        case UnlockFailed: return L"UnlockDataSet failed. Please clean up the database!";
        case SetParametersFailed: return L"An error occurred during IDtmParameter::SetParameters";
        case InvalidParameters: return L"There are invalid parameters in the data set";
        case LockError: return L"Error occured during lock of DTM data set";
        case UnlockError: return L"Unable to unlock DTM data set";
        case ActiveConnections: return L"There are active connections to the DTM.\nShall they be terminated now?";
        case ActiveConnectionsCaption: return L"DTM Warning";
        case OpenControls: return L"DTM is forced to shutdown. There are ActiveX open. Discard all changes?";
        case OpenControlsCaption: return L"Release DTM";
        default: return {};
    }
}

}  // namespace

std::wstring LookUpToolkitMessage(IUnknown* dtm, ToolkitMessage message) {
    return ToolkitMessageText(dtm, static_cast<long>(message), BuiltInText(message));
}
