// The channel's coming and going, and the end of the instance.

#include "communication/Answers.h"
#include "dtm/events/DtmEventHandlers.h"
#include "dtm/functions/qvFDT_FunctionContainerImpl.h"
#include "dtm/lifecycle/DtmLifeCycle.h"
#include "interfaces/Channels.h"
#include "interfaces/Communication.h"
#include "platform/Wait.h"

namespace {

constexpr int kClosingPolls = 300;
constexpr DWORD kClosingPollPeriodMs = 100;

}  // namespace

HRESULT DtmLifeCycle::AttachChannel(IUnknown* channel) {
    return Require<IqvFdtCommunicationClient4>(ControllingUnknown())->AttachChannel(channel);
}

// TRUE says that the channel is attached. Whether the device answers, the state tells later.
STDMETHODIMP DtmLifeCycle::SetCommunication(IFdtCommunication* channel, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    if (State() != dsCONFIGURED || !channel || FAILED(AttachChannel(channel))) return S_FALSE;

    const auto self = KeepAlive();
    ForgetDeviceVerification();
    EnterState(dsCOMMUNICATIONSET);
    RequestConnection();
    return Answer(ok, true);
}
CATCH_AS_HRESULT

// The frame hears through its callback when the DTM is offline.
STDMETHODIMP DtmLifeCycle::PrepareToReleaseCommunication(VARIANT_BOOL* ok) noexcept {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    if (State() < dsCOMMUNICATIONSET) return S_FALSE;

    const auto self = KeepAlive();
    WaitForStableState();
    if (!CheckChildConnections(*this)) return S_FALSE;
    if (State() == dsONLINE && FAILED(PostDtmMessage(GO_OFFLINE))) return S_FALSE;
    PostDtmMessage(PREPARED_TO_RELEASE_COMMUNICATION);
    return Answer(ok, true);
}

STDMETHODIMP DtmLifeCycle::ReleaseCommunication(VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    if (State() != dsCOMMUNICATIONSET) return S_FALSE;

    VARIANT_BOOL ready = VARIANT_TRUE;
    if (const auto channels = Self<IqvFdtChannelContainer4>()) RETURN_IF_FAILED(channels->QueryChannelsReady(&ready));
    if (!ready) return E_UNEXPECTED;

    AttachChannel(nullptr);
    EnterState(dsCONFIGURED);
    return Answer(ok, true);
}
CATCH_AS_HRESULT

STDMETHODIMP DtmLifeCycle::PrepareToDelete(VARIANT_BOOL* ok) noexcept {
    RETURN_IF_NULL(ok, E_POINTER);
    if (State() != dsCONFIGURED || Functions().OpenControlCount() != 0) return Answer(ok, false);
    EnterState(dsPREPARED_TO_DELETE);
    return Answer(ok, true);
}

STDMETHODIMP DtmLifeCycle::PrepareToRelease(VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    const DtmState state = State();
    if (state != dsPREPARED_TO_DELETE && state != dsENVIRONMENT_SET && state != dsCONFIGURED) return S_FALSE;

    const auto self = KeepAlive();
    // Closing the controls pumps messages, so the frame may have taken another step meanwhile.
    if (!CloseOpenControls() || State() != state) return S_FALSE;
    if (state != dsENVIRONMENT_SET && !ReleaseChannels()) return S_FALSE;

    m_bReleasing = true;
    AttachChannel(nullptr);
    EnterState(dsPREPARED_TO_RELEASE);
    PostDtmMessage(PREPARED_TO_RELEASE);

    m_threadManager.StopThread();
    m_workers.WaitUntilAllHaveEnded(kThreadEndWaitMs);
    return Answer(ok, true);
}
CATCH_AS_HRESULT

bool DtmLifeCycle::CloseOpenControls() {
    auto& functions = Functions();
    if (functions.OpenControlCount() == 0) return true;

    long answer = IDYES;
    const HRESULT asked = functions.ShowUserMessage(Bstr(ToolkitText(ToolkitMessage::OpenControls)),
                                                    Bstr(ToolkitText(ToolkitMessage::OpenControlsCaption)),
                                                    CFdtVariant(ULONG{MB_YESNO | MB_ICONQUESTION}), &answer);
    if (FAILED(asked) || answer == IDNO || FAILED(functions.RequestCloseAllControls())) return false;

    for (int poll = 0; poll < kClosingPolls && functions.OpenControlCount() != 0; ++poll)
        PauseWithMessagePump(kClosingPollPeriodMs);
    return functions.OpenControlCount() == 0;
}

bool DtmLifeCycle::ReleaseChannels() {
    const auto channels = Self<IqvFdtChannelContainer4>();
    VARIANT_BOOL released = VARIANT_FALSE;
    return !channels || (SUCCEEDED(channels->ReleaseChannelsIfReady(&released)) && released);
}
