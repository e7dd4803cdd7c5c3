#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "interfaces/Fdt.h"
#include "platform/Com.h"

// One call of a DTM on its frame. A leading system tag is left out; truth values read "TRUE" and "FALSE".
struct FrameCall {
    std::string method;
    std::vector<std::wstring> arguments;
};

// A question or notice of the DTM, in the words of the FDT document.
struct UserMessage {
    std::wstring type, buttons, defaultButton, title, text;
};

// The frame application as a DTM sees it. It records every call, and answers as its public members say.
class FrameContainer : public ComObject,
                       public Dual<IFdtContainer>,
                       public Dual<IFrameDtmEvents>,
                       public Dual<IFrameStateEvents>,
                       public Dual<IFrameSdaEvents>,
                       public Dual<IFrameAuditTrailEvents>,
                       public Dual<IFdtActiveX>,
                       public Dual<IFdtDialog>,
                       public Dual<IFdtTopology> {
    struct DialogIfAny {
        static void* Find(FrameContainer* frame, REFIID iid) noexcept {
            return frame->hasDialog ? Via<IFdtDialog, IFdtDialog>::Find(frame, iid) : nullptr;
        }
    };

public:
    using Interfaces =
        InterfaceTable<IFdtContainer, IFrameDtmEvents, IFrameStateEvents, IFrameSdaEvents, IFrameAuditTrailEvents,
                       IFdtActiveX, DialogIfAny, IFdtTopology, Via<IDispatch, IFdtContainer>>;

    std::wstring schemaFolder;
    bool grantsLock = true;
    bool grantsUnlock = true;
    bool opensTransactions = true;
    bool closesControls = true;
    bool hasDialog = true;
    // Returns the button that the user chose, such as "buttonYes". Without it, the default button is chosen.
    std::function<std::wstring(const UserMessage&)> answerUser;
    // Runs inside every call, after it was recorded.
    std::function<void(const FrameCall&)> onCall;
    // What closes the window of an open control, by its invoke id.
    std::map<std::wstring, std::function<void()>> controlClosers;
    // The topology: other DTMs by system tag, and the system tags below a channel path.
    std::map<std::wstring, ComPtr<IDtm>> dtms;
    std::map<std::wstring, std::vector<std::wstring>> children;

    std::vector<FrameCall> calls;
    std::vector<UserMessage> userMessages;

    std::vector<FrameCall> CallsOf(std::string_view method) const;
    size_t CountOf(std::string_view method) const { return CallsOf(method).size(); }
    // Without the DTM's complaints about FDT schema files that the schema folder does not hold: a frame need not bring
    // them. A complaint about a file that the folder holds stays.
    std::vector<std::wstring> ErrorMessages() const;

    // IFdtContainer
    STDMETHODIMP SaveRequest(BSTR systemTag, VARIANT_BOOL* result) noexcept override;
    STDMETHODIMP LockDataSet(BSTR systemTag, VARIANT_BOOL* result) noexcept override;
    STDMETHODIMP UnlockDataSet(BSTR systemTag, VARIANT_BOOL* result) noexcept override;
    STDMETHODIMP GetXmlSchemaPath(BSTR* result) noexcept override;

    // IFrameDtmEvents
    STDMETHODIMP OnParameterChanged(BSTR systemTag, BSTR parameter) noexcept override;
    STDMETHODIMP OnErrorMessage(BSTR systemTag, BSTR message) noexcept override;
    STDMETHODIMP OnProgress(BSTR systemTag, BSTR title, short percent, VARIANT_BOOL show) noexcept override;
    STDMETHODIMP OnUploadFinished(BSTR invokeId, VARIANT_BOOL success) noexcept override;
    STDMETHODIMP OnDownloadFinished(BSTR invokeId, VARIANT_BOOL success) noexcept override;
    STDMETHODIMP OnApplicationClosed(BSTR invokeId) noexcept override;
    STDMETHODIMP OnFunctionChanged(BSTR systemTag) noexcept override;
    STDMETHODIMP OnChannelFunctionChanged(BSTR systemTag, BSTR channelPath) noexcept override;
    STDMETHODIMP OnPrint(BSTR systemTag, BSTR functionCall) noexcept override;
    STDMETHODIMP OnNavigation(BSTR systemTag) noexcept override;
    STDMETHODIMP OnOnlineStateChanged(BSTR systemTag, VARIANT_BOOL online) noexcept override;
    STDMETHODIMP OnPreparedToRelease(BSTR systemTag) noexcept override;
    STDMETHODIMP OnPreparedToReleaseCommunication(BSTR systemTag) noexcept override;
    STDMETHODIMP OnInvokedFunctionFinished(BSTR invokeId, VARIANT_BOOL success) noexcept override;
    STDMETHODIMP OnScanResponse(BSTR invokeId, BSTR response) noexcept override;

    // IFrameStateEvents
    STDMETHODIMP OnStateChanged(BSTR systemTag, BSTR document) noexcept override;

    // IFrameSdaEvents
    STDMETHODIMP OnItemListResponse(BSTR invokeId, BSTR response) noexcept override;
    STDMETHODIMP OnDeviceItemListChanged(BSTR systemTag) noexcept override;
    STDMETHODIMP OnReadResponse(BSTR invokeId, BSTR response) noexcept override;
    STDMETHODIMP OnWriteResponse(BSTR invokeId, BSTR response) noexcept override;

    // IFrameAuditTrailEvents
    STDMETHODIMP OnStartTransaction(BSTR systemTag, VARIANT_BOOL* result) noexcept override;
    STDMETHODIMP OnAuditTrailEvent(BSTR systemTag, BSTR logEntry) noexcept override;
    STDMETHODIMP OnEndTransaction(BSTR systemTag, VARIANT_BOOL* result) noexcept override;

    // IFdtActiveX
    STDMETHODIMP OpenActiveXControlRequest(BSTR systemTag, BSTR functionCall, VARIANT_BOOL* result) noexcept override;
    STDMETHODIMP CloseActiveXControlRequest(BSTR invokeId, VARIANT_BOOL* result) noexcept override;

    // IFdtDialog
    STDMETHODIMP UserDialog(BSTR systemTag, BSTR userMessage, BSTR* result) noexcept override;

    // IFdtTopology. This frame's topology is read only, and has no parents and no catalogue.
    STDMETHODIMP GetChildNodes(BSTR systemTag, BSTR channelPath, BSTR* result) noexcept override;
    STDMETHODIMP GetDtmForSystemTag(BSTR systemTag, IDtm** result) noexcept override;
    STDMETHODIMP ReleaseDtmForSystemTag(BSTR systemTag, VARIANT_BOOL* result) noexcept override;
    STDMETHODIMP GetParentNodes(BSTR, BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetDtmInfoList(BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP CreateChild(BSTR, BSTR, BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP DeleteChild(BSTR, BSTR, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP MoveChild(BSTR, BSTR, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }

protected:
    HRESULT FinalConstruct() override;

private:
    template <class... Arguments>
    HRESULT Record(const char* method, Arguments... arguments) noexcept;
    template <class... Arguments>
    HRESULT Answer(VARIANT_BOOL* result, bool answer, const char* method, Arguments... arguments) noexcept;
};
