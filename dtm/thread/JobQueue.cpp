#include "dtm/thread/JobQueue.h"

#include <algorithm>

#include "dtm/ToolkitMessage.h"
#include "interfaces/Communication.h"
#include "interfaces/Parameters.h"
#include "platform/Text.h"
#include "support/ListStore.h"

void JobQueue::AcceptTransfer(DtmThreadMessage direction, const VARIANT& packedRequest) {
    auto transfer = std::make_shared<Transfer>();
    transfer->direction = direction;
    if (HasPendingTransfer() || !transfer->request.Unpack(packedRequest)) Throw(E_FAIL);
    m_pendingTransfer = std::move(transfer);
    Attempt([&] { m_link.FireDtmEvent(DTMEVT_SET_CANCEL_FLAG, CFdtVariant(false)); });
}

void JobQueue::EnqueueOnlineOperation(DtmThreadMessage direction) noexcept {
    // The message of a cancelled transfer can arrive when another one is pending.
    Transfer* transfer = m_pendingTransfer.get();
    if (transfer && transfer->direction == direction && transfer->stage == Transfer::Accepted)
        transfer->stage = Transfer::Queued;
}

void JobQueue::CancelTransfer(const std::wstring& invokeId) {
    const auto transfers = m_link.RequireDtm<IqvFdtOnlineParameter>(E_NOINTERFACE);
    const auto transfer = m_pendingTransfer;
    if (!transfer || transfer->request.invokeId != invokeId) return;

    VARIANT_BOOL agreed = VARIANT_FALSE;
    const bool cancelled = SUCCEEDED(transfers->CancelTransfer(Bstr(invokeId), &agreed)) && agreed;
    if (cancelled && m_pendingTransfer == transfer) m_pendingTransfer.reset();
}

void JobQueue::EnqueueCyclicUpdate(const std::wstring& listName) {
    if (std::ranges::find(m_dueLists, listName) == m_dueLists.end()) m_dueLists.push_back(listName);
}

void JobQueue::StartListening(IUnknown* listener) noexcept {
    StopListening();  // a link that was lost leaves its registration behind
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (const auto service = m_link.Dtm<IqvFDTGenericCommService>())
        service->Advise(listener, m_vListenerCookie.Receive(), &ok);
}

void JobQueue::StopListening() noexcept {
    const CFdtVariant cookie = std::move(m_vListenerCookie);
    if (cookie.IsEmpty()) return;
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (const auto service = m_link.Dtm<IqvFDTGenericCommService>()) service->Unadvise(cookie, &ok);
}

bool JobQueue::ProcessNextJob() noexcept {
    if (m_bBusy) return false;
    if (m_pendingTransfer && m_pendingTransfer->stage == Transfer::Queued) {
        Attempt([&] { RunPendingTransfer(); });
        return true;
    }
    if (m_dueLists.empty()) return false;

    const std::wstring listName = std::move(m_dueLists.front());
    m_dueLists.pop_front();
    m_bBusy = true;  // first, because the answer can arrive inside the call
    if (Attempt([&] { return StartCyclicRead(listName) ? S_OK : S_FALSE; }) != S_OK) SignalJobDone();
    return true;
}

void JobQueue::RunPendingTransfer() {
    const auto transfer = m_pendingTransfer;
    transfer->stage = Transfer::Running;

    VARIANT_BOOL ok = VARIANT_FALSE;
    const HRESULT result = Attempt([&] {
        const auto transfers = m_link.RequireDtm<IqvFdtOnlineParameter>();
        const Bstr path(transfer->request.parameterPath);
        const Bstr invokeId(transfer->request.invokeId);
        return transfer->direction == UPLOAD ? transfers->UploadParameters(path, invokeId, &ok)
                                             : transfers->DownloadParameters(path, invokeId, &ok);
    });
    if (m_pendingTransfer != transfer) return;

    // Before the report, from inside which the frame may ask for the next transfer.
    m_pendingTransfer.reset();
    if (result != E_ABORT) ReportEnd(*transfer, SUCCEEDED(result) && ok);
}

void JobQueue::ReportEnd(const Transfer& transfer, bool succeeded) const {
    const bool upload = transfer.direction == UPLOAD;
    if (!succeeded) {
        Attempt([&] {
            const auto message = upload ? ToolkitMessage::UploadFailed : ToolkitMessage::DownloadFailed;
            auto text = LookUpToolkitMessage(m_link.Dtm<IUnknown>().Get(), message);
            if (text.empty()) text = upload ? L"Upload parameters failed" : L"Download parameters failed";
            m_link.NotifyFrame(&IFrameDtmEvents::OnErrorMessage, Bstr(text));
        });
    }

    // Without an invoke id the request came from a control, and the frame awaits no answer.
    if (transfer.request.invokeId.empty()) return;
    const auto finished = upload ? &IFrameDtmEvents::OnUploadFinished : &IFrameDtmEvents::OnDownloadFinished;
    (m_link.RequireFrame().Get()->*finished)(Bstr(transfer.request.invokeId), ToVariantBool(succeeded));
}

bool JobQueue::StartCyclicRead(const std::wstring& listName) const {
    const CFdtVariant key(listName);
    if (!ListStore(m_link.RequireDtm<IqvFDTParamList>()).Exists(key)) return false;

    VARIANT_BOOL queued = VARIANT_FALSE;
    ThrowIfFailed(m_link.RequireDtm<IqvFDTGenericCommService2>()->UpdateParameterListAsync(
        m_vListenerCookie, Bstr(CreateGuidBSTR()), key, &queued));
    return queued != VARIANT_FALSE;
}
