#include "host/FrameContainer.h"

#include <filesystem>
#include <optional>

#include "host/FdtTypeLibrary.h"
#include "support/xml/XmlQuery.h"

namespace {

std::wstring ArgumentText(BSTR text) {
    return TextOf(text);
}

std::wstring ArgumentText(bool flag) {
    return flag ? L"TRUE" : L"FALSE";
}

std::wstring ArgumentText(short number) {
    return std::to_wstring(number);
}

UserMessage ReadUserMessage(const std::wstring& xml) {
    const XmlNode message = RequireNode(LoadXmlString(xml), L"FDT/FDTUserMessage");
    return {GetXmlValueBSTR(message, L"@messageType"), GetXmlValueBSTR(message, L"@messageButtons"),
            GetXmlValueBSTR(message, L"@messageDefault"), GetXmlValueBSTR(message, L"@title"),
            GetXmlValueBSTR(message, L"TextLine/@fdt:string")};
}

// The file that the DTM's schema cache could not add, when the message is that complaint.
std::optional<std::wstring> UnloadedSchemaOf(std::wstring_view message) {
    constexpr std::wstring_view kComplaint = L"::InitializeSchemaCache\nProblems while loading schema \"";
    if (!message.starts_with(kComplaint)) return std::nullopt;
    message.remove_prefix(kComplaint.size());
    const size_t end = message.find(L'"');
    if (end == message.npos) return std::nullopt;
    return std::wstring(message.substr(0, end));
}

// Anywhere below the folder, as the DTM searches. Found here on its own, so that a fault of the DTM's search shows.
bool FolderHolds(const std::wstring& folder, std::wstring_view file) {
    namespace fs = std::filesystem;
    if (folder.empty()) return false;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (EqualsIgnoringCase(entry->path().filename().wstring(), file)) return true;
    return false;
}

}  // namespace

HRESULT FrameContainer::FinalConstruct() {
    EnsureFdtTypeLibrary();
    return S_OK;
}

template <class... Arguments>
HRESULT FrameContainer::Record(const char* method, Arguments... arguments) noexcept try {
    const FrameCall call{method, {ArgumentText(arguments)...}};
    calls.push_back(call);
    // A copy, because the listener may replace itself.
    if (const auto listener = onCall) listener(call);
    return S_OK;
}
CATCH_AS_HRESULT

template <class... Arguments>
HRESULT FrameContainer::Answer(VARIANT_BOOL* result, bool answer, const char* method, Arguments... arguments) noexcept {
    RETURN_IF_NULL(result, E_POINTER);
    *result = ToVariantBool(answer);
    return Record(method, arguments...);
}

std::vector<FrameCall> FrameContainer::CallsOf(std::string_view method) const {
    std::vector<FrameCall> matching = calls;
    std::erase_if(matching, [&](const FrameCall& call) { return call.method != method; });
    return matching;
}

std::vector<std::wstring> FrameContainer::ErrorMessages() const {
    std::vector<std::wstring> messages;
    for (const FrameCall& call : CallsOf("OnErrorMessage")) {
        const std::wstring& message = call.arguments[0];
        const auto schema = UnloadedSchemaOf(message);
        if (!schema || FolderHolds(schemaFolder, *schema)) messages.push_back(message);
    }
    return messages;
}

STDMETHODIMP FrameContainer::GetXmlSchemaPath(BSTR* result) noexcept try {
    RETURN_IF_NULL(result, E_POINTER);
    *result = Bstr(schemaFolder).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP FrameContainer::UserDialog(BSTR, BSTR userMessage, BSTR* result) noexcept try {
    RETURN_IF_NULL(result, E_POINTER);
    const UserMessage message = ReadUserMessage(TextOf(userMessage));
    userMessages.push_back(message);
    RETURN_IF_FAILED(Record(__func__, userMessage));
    *result = Bstr(FormatBSTR(LR"(<?xml version="1.0"?><FDT xmlns="x-schema:FDTUserMessageSchema.xml">)"
                              LR"(<FDTUserMessage resultMessage="%s"/></FDT>)",
                              answerUser ? answerUser(message) : message.defaultButton))
                  .Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP FrameContainer::GetChildNodes(BSTR, BSTR channelPath, BSTR* result) noexcept try {
    RETURN_IF_NULL(result, E_POINTER);
    std::wstring tags;
    for (const std::wstring& tag : children[TextOf(channelPath)])
        tags += FormatBSTR(LR"(<DtmSystemTag systemTag="%s"/>)", EscapeXmlAttributeText(tag));
    *result = Bstr(FormatBSTR(LR"(<?xml version="1.0"?><FDT xmlns="x-schema:DTMSystemTagListSchema.xml">)"
                              L"<DtmChildList><DtmSystemTagList>%s</DtmSystemTagList></DtmChildList></FDT>",
                              tags))
                  .Detach();
    return Record(__func__, channelPath);
}
CATCH_AS_HRESULT

STDMETHODIMP FrameContainer::GetDtmForSystemTag(BSTR systemTag, IDtm** result) noexcept try {
    RETURN_IF_NULL(result, E_POINTER);
    *result = ComPtr<IDtm>(dtms[TextOf(systemTag)]).Detach();
    return Record(__func__, systemTag);
}
CATCH_AS_HRESULT

STDMETHODIMP FrameContainer::SaveRequest(BSTR, VARIANT_BOOL* result) noexcept {
    return Answer(result, true, __func__);
}

STDMETHODIMP FrameContainer::LockDataSet(BSTR, VARIANT_BOOL* result) noexcept {
    return Answer(result, grantsLock, __func__);
}

STDMETHODIMP FrameContainer::UnlockDataSet(BSTR, VARIANT_BOOL* result) noexcept {
    return Answer(result, grantsUnlock, __func__);
}

STDMETHODIMP FrameContainer::OnParameterChanged(BSTR, BSTR parameter) noexcept {
    return Record(__func__, parameter);
}

STDMETHODIMP FrameContainer::OnErrorMessage(BSTR, BSTR message) noexcept {
    return Record(__func__, message);
}

STDMETHODIMP FrameContainer::OnProgress(BSTR, BSTR title, short percent, VARIANT_BOOL show) noexcept {
    return Record(__func__, title, percent, show != VARIANT_FALSE);
}

STDMETHODIMP FrameContainer::OnUploadFinished(BSTR invokeId, VARIANT_BOOL success) noexcept {
    return Record(__func__, invokeId, success != VARIANT_FALSE);
}

STDMETHODIMP FrameContainer::OnDownloadFinished(BSTR invokeId, VARIANT_BOOL success) noexcept {
    return Record(__func__, invokeId, success != VARIANT_FALSE);
}

STDMETHODIMP FrameContainer::OnApplicationClosed(BSTR invokeId) noexcept {
    return Record(__func__, invokeId);
}

STDMETHODIMP FrameContainer::OnFunctionChanged(BSTR) noexcept {
    return Record(__func__);
}

STDMETHODIMP FrameContainer::OnChannelFunctionChanged(BSTR, BSTR channelPath) noexcept {
    return Record(__func__, channelPath);
}

STDMETHODIMP FrameContainer::OnPrint(BSTR, BSTR functionCall) noexcept {
    return Record(__func__, functionCall);
}

STDMETHODIMP FrameContainer::OnNavigation(BSTR) noexcept {
    return Record(__func__);
}

STDMETHODIMP FrameContainer::OnOnlineStateChanged(BSTR, VARIANT_BOOL online) noexcept {
    return Record(__func__, online != VARIANT_FALSE);
}

STDMETHODIMP FrameContainer::OnPreparedToRelease(BSTR) noexcept {
    return Record(__func__);
}

STDMETHODIMP FrameContainer::OnPreparedToReleaseCommunication(BSTR) noexcept {
    return Record(__func__);
}

STDMETHODIMP FrameContainer::OnInvokedFunctionFinished(BSTR invokeId, VARIANT_BOOL success) noexcept {
    return Record(__func__, invokeId, success != VARIANT_FALSE);
}

STDMETHODIMP FrameContainer::OnScanResponse(BSTR invokeId, BSTR response) noexcept {
    return Record(__func__, invokeId, response);
}

STDMETHODIMP FrameContainer::OnStateChanged(BSTR, BSTR document) noexcept {
    return Record(__func__, document);
}

STDMETHODIMP FrameContainer::OnItemListResponse(BSTR invokeId, BSTR response) noexcept {
    return Record(__func__, invokeId, response);
}

STDMETHODIMP FrameContainer::OnDeviceItemListChanged(BSTR) noexcept {
    return Record(__func__);
}

STDMETHODIMP FrameContainer::OnReadResponse(BSTR invokeId, BSTR response) noexcept {
    return Record(__func__, invokeId, response);
}

STDMETHODIMP FrameContainer::OnWriteResponse(BSTR invokeId, BSTR response) noexcept {
    return Record(__func__, invokeId, response);
}

STDMETHODIMP FrameContainer::OnStartTransaction(BSTR, VARIANT_BOOL* result) noexcept {
    return Answer(result, opensTransactions, __func__);
}

STDMETHODIMP FrameContainer::OnAuditTrailEvent(BSTR, BSTR logEntry) noexcept {
    return Record(__func__, logEntry);
}

STDMETHODIMP FrameContainer::OnEndTransaction(BSTR, VARIANT_BOOL* result) noexcept {
    return Answer(result, true, __func__);
}

STDMETHODIMP FrameContainer::OpenActiveXControlRequest(BSTR, BSTR functionCall, VARIANT_BOOL* result) noexcept {
    return Answer(result, true, __func__, functionCall);
}

STDMETHODIMP FrameContainer::CloseActiveXControlRequest(BSTR invokeId, VARIANT_BOOL* result) noexcept try {
    if (closesControls && controlClosers.contains(TextOf(invokeId))) controlClosers[TextOf(invokeId)]();
    return Answer(result, closesControls, __func__, invokeId);
}
CATCH_AS_HRESULT

STDMETHODIMP FrameContainer::ReleaseDtmForSystemTag(BSTR systemTag, VARIANT_BOOL* result) noexcept {
    return Answer(result, true, __func__, systemTag);
}
