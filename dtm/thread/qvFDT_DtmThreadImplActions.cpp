// What a queued message does at its turn. Nobody is left to hear of a failure, so it only ends the message.

#include "dtm/thread/qvFDT_DtmThreadImpl.h"
#include "interfaces/Channels.h"
#include "interfaces/DtmServices.h"
#include "platform/Wait.h"
#include "support/VariantConversion.h"

namespace {

constexpr int kOfflinePolls = 10;
constexpr DWORD kOfflinePollPeriodMs = 500;

constexpr wchar_t kAnyOperationPhase[] =
    L"<?xml version=\"1.0\" ?><FDT xmlns=\"x-schema:FDTOperationPhaseSchema.xml\"\t\toperationPhase=\"notSupported\"/>";

}  // namespace

void CqvFDT_DtmThreadImpl::DispatchDtmMessage(DtmThreadMessage id, const CFdtVariant& param) {
    if (HandleUserThreadMessage(id)) return;

    const auto text = [&] { return Bstr(VariantToBSTR(param)); };
    switch (id) {
        case ATTACH_DTM:
        case ATTACH_DTM_SYNC: return AttachDtm(param);
        case ATTACH_FRAME:
        case ATTACH_FRAME_SYNC: return m_link.AttachFrame(VariantToUnknown(param).Get());
        case UPLOAD:
        case DOWNLOAD: return m_jobQueue.EnqueueOnlineOperation(id);
        case GO_ONLINE: return GoOnline();
        case GO_OFFLINE: return GoOffline();
        case FUNCTIONS_CHANGED: return ReportChangedFunctions();
        case NOTIFY_FRAME_SIGNAL: return m_link.NotifyFrame(&IFrameDtmEvents::OnNavigation);
        case PREPARED_TO_RELEASE: return m_link.NotifyFrame(&IFrameDtmEvents::OnPreparedToRelease);
        case PREPARED_TO_RELEASE_COMMUNICATION: return ReportReleasedCommunication();
        case PARAMETER_CHANGED:
            if (m_link.State() >= dsINITIALIZED) m_link.NotifyFrame(&IFrameDtmEvents::OnParameterChanged, text());
            return;
        case ERROR_MESSAGE: return m_link.NotifyFrame(&IFrameDtmEvents::OnErrorMessage, text());
        case NOTIFY_FRAME_TEXT: return m_link.NotifyFrame(&IFrameDtmEvents::OnChannelFunctionChanged, text());
        case NOTIFY_FRAME_TEXT_2: return m_link.NotifyFrame(&IFrameDtmEvents::OnPrint, text());
        case ONLINE_STATE_CHANGED:
            return m_link.NotifyFrame(&IFrameDtmEvents::OnOnlineStateChanged, ToVariantBool(VariantToBool(param)));
        case STATE_DOCUMENT: return m_link.SendStateDocument(VariantToBSTR(param));
        case APPLICATION_CLOSED: m_link.RequireFrame()->OnApplicationClosed(text()); return;
        case SDA_ITEM_LIST: m_link.RequireDtm<IqvSdaHandler>()->ExecuteItemListRequest(text()); return;
        case SDA_READ: m_link.RequireDtm<IqvSdaHandler>()->ExecuteReadRequest(param); return;
        case SDA_WRITE: m_link.RequireDtm<IqvSdaHandler>()->ExecuteWriteRequest(param); return;
        default:
            if (STATE_REACHED_EVENT <= id && id <= LAST_STATE_REACHED_EVENT)
                m_link.FireDtmEvent(static_cast<DtmEvent>(id - STATE_REACHED_EVENT + DTMEVT_REACHED_INITIALIZED),
                                    param);
    }
}

void CqvFDT_DtmThreadImpl::AttachDtm(const VARIANT& dtm) {
    const auto object = VariantToUnknown(dtm);
    if (!object) m_jobQueue.StopListening();
    m_link.AttachDtm(object.Get());
}

// The DTM stays going online until the device has accepted the connection.
void CqvFDT_DtmThreadImpl::GoOnline() {
    if (m_link.State() != dsGOINGONLINE) return;

    VARIANT_BOOL requested = VARIANT_FALSE;
    if (FAILED(m_link.RequireDtm<IqvFdtCommClientOnlineState>()->GoOnline(&requested)) || !requested)
        return m_link.SetState(dsCOMMUNICATIONSET);

    m_jobQueue.StartListening(ControllingUnknown());
    const auto channels = m_link.Dtm<IqvFdtChannelContainer4>();
    if (channels && FAILED(channels->ProbeChannelCollection())) m_link.SetState(dsCOMMUNICATIONSET);
}

void CqvFDT_DtmThreadImpl::GoOffline() {
    if (m_link.State() != dsGOINGOFFLINE) return;

    m_jobQueue.StopListening();
    VARIANT_BOOL disconnected = VARIANT_FALSE;
    if (FAILED(m_link.RequireDtm<IqvFdtCommClientOnlineState>()->GoOffline(&disconnected))) {
        m_jobQueue.StartListening(ControllingUnknown());  // or the next cyclic read would block the queue
        return m_link.SetState(dsONLINE);
    }

    // The last connection takes the DTM offline itself, and the frame may already have it going online again.
    if (m_link.State() != dsGOINGOFFLINE) return;
    if (const auto channels = m_link.Dtm<IqvFdtChannelContainer4>()) {
        VARIANT_BOOL ready = VARIANT_FALSE;
        m_link.SetState(SUCCEEDED(channels->QueryChannelsReady(&ready)) && ready ? dsCOMMUNICATIONSET : dsONLINE);
    }
}

void CqvFDT_DtmThreadImpl::AbandonCyclicReads() noexcept {
    m_jobQueue.SignalJobDone();
    m_cycles.MakeAllDue();
}

void CqvFDT_DtmThreadImpl::ReportChangedFunctions() {
    Bstr functions;
    m_link.RequireDtm<IDtm>()->GetFunctions(Bstr(kAnyOperationPhase), functions.Receive());
    if (functions.Text() == m_bsLastFunctions) return;
    m_bsLastFunctions = functions.Text();
    if (m_link.State() >= dsINITIALIZED) m_link.NotifyFrame(&IFrameDtmEvents::OnFunctionChanged);
}

void CqvFDT_DtmThreadImpl::ReportReleasedCommunication() {
    for (int poll = 0; m_link.State() != dsCOMMUNICATIONSET; ++poll) {
        if (poll == kOfflinePolls) return;
        PauseWithMessagePump(kOfflinePollPeriodMs);
    }
    m_link.NotifyFrame(&IFrameDtmEvents::OnPreparedToReleaseCommunication);
}
