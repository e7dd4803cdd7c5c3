#include "dtm/events/DtmEventDispatcher.h"

#include "dtm/audit/qvFDT_AuditTrailImpl.h"
#include "dtm/events/DtmEventHandlers.h"
#include "interfaces/Channels.h"
#include "interfaces/Communication.h"
#include "support/VariantArrays.h"
#include "support/VariantConversion.h"

namespace {

constexpr wchar_t kWholeDataSet[] = L"/FDT";

class CActiveXMessageWorker final : public CWorker {
public:
    explicit CActiveXMessageWorker(DtmEvent event) noexcept : m_event(event) {}

    void Execute(const DtmLink& link) override {
        link.RequireDtm<IqvFdtActiveXContainer>()->BroadcastNotification(CFdtVariant(AXN_DTM_MESSAGE),
                                                                         CFdtVariant(m_event));
    }

private:
    DtmEvent m_event;
};

CFdtVariant ElementOfType(const VARIANT& array, LONG index, VARTYPE type) {
    CFdtVariant element = GetVariantArrayElement(array, index);
    if (element.vt != type) Throw(E_UNEXPECTED);
    return element;
}

}  // namespace

STDMETHODIMP DtmEventDispatcher::OnDtmEvent(VARIANT eventId, VARIANT data) noexcept try {
    const auto self = KeepAlive();
    return Dispatch(static_cast<DtmEvent>(VariantToULong(eventId)), data);
}
CATCH_AS_HRESULT

HRESULT DtmEventDispatcher::Dispatch(DtmEvent event, const VARIANT& data) {
    switch (event) {
        case DTMEVT_CONTROL_READY: return OnControlReadyEvent(*this, data);
        case DTMEVT_PAGE_HIDDEN: m_cyclicLists.SetCyclicUpdateList(VariantToBSTR(data), {}); return S_OK;
        case DTMEVT_UPDATE_LIST_CHANGED: return FetchCyclicUpdateList(VariantToBSTR(data));
        case DTMEVT_CONTROL_INITIALIZED: return OnEvent4(*this);
        case DTMEVT_CLEAR_REQUEST_FLAG:
            // Every answer of the device raises it. The worker thread has no flag to clear, so the trip is saved.
            return m_threadManager.IsRunning() ? Attempt([&] { VariantToULong(data); }) : E_FAIL;
        case DTMEVT_TRACE_TEXT:
            if (data.vt != VT_BSTR) return E_UNEXPECTED;
            [[fallthrough]];
        case DTMEVT_TRACE: Trace(VariantToBSTR(data)); return S_OK;
        case DTMEVT_APPLICATION_CLOSED: return PostDtmMessage(APPLICATION_CLOSED, CFdtVariant(VariantToBSTR(data)));
        case DTMEVT_NOTIFY_FRAME_TEXT: return PostDtmMessage(NOTIFY_FRAME_TEXT, CFdtVariant(VariantToBSTR(data)));
        case DTMEVT_PROGRESS: return OnProgressEvent(data);
        case DTMEVT_PROGRESS_ARRAY: return OnProgressArrayEvent(data);
        case DTMEVT_SET_CANCEL_FLAG: ParameterHandler().SetCancelFlag(VariantToBool(data)); return S_OK;
        case DTMEVT_UPLOAD:
        case DTMEVT_DOWNLOAD: return OnTransferEvent(event, data);
        case DTMEVT_REFRESH_GROUP: return RefreshParameterGroup(data);
        case DTMEVT_AUDIT_TRANSACTION: return AuditTrailTransaction(*this, data);
        case DTMEVT_UPLOAD_LIST: return UploadParameterList(VariantToBSTR(data));
        case DTMEVT_REACHED_INITIALIZED:
        case DTMEVT_REACHED_CONFIGURED:
        case DTMEVT_REACHED_COMMUNICATION_SET:
        case DTMEVT_REACHED_ONLINE:
        case DTMEVT_REACHED_PREPARED_TO_DELETE: return OnStateReachedEvent(event);
        case DTMEVT_SUBSCRIBE:
        case DTMEVT_UNSUBSCRIBE: return OnSubscriptionEvent(*this, data, event);
        case DTMEVT_INIT_CHANNELS:
            if (const auto channels = Self<IqvFdtProcessChannelImpl>()) channels->InitChannels();
            return S_OK;
        case DTMEVT_MODIFY_BRACKET: {
            const auto begin = TryConvert<bool>(data);
            if (!begin) return E_FAIL;
            BracketModification(*begin);
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT DtmEventDispatcher::OnProgressEvent(const VARIANT& packedReport) {
    SProgressEvent report;
    return report.Unpack(packedReport) ? ReportProgress(report.text, report.percent, report.running) : E_FAIL;
}

HRESULT DtmEventDispatcher::OnProgressArrayEvent(const VARIANT& report) {
    const auto percent = ScalarOf<short>(ElementOfType(report, 0, VT_I2));
    const auto text = VariantToBSTR(ElementOfType(report, 1, VT_BSTR));
    ReportProgress(text, percent, ScalarOf<bool>(ElementOfType(report, 2, VT_BOOL)));
    return S_OK;
}

HRESULT DtmEventDispatcher::OnTransferEvent(DtmEvent event, const VARIANT& invokeId) {
    const Bstr id(VariantToBSTR(invokeId));
    const Bstr path(kWholeDataSet);
    VARIANT_BOOL ok = VARIANT_FALSE;
    RETURN_IF_FAILED(event == DTMEVT_UPLOAD ? UploadRequest(id, path, &ok) : DownloadRequest(id, path, &ok));
    return S_OK;
}

HRESULT DtmEventDispatcher::OnStateReachedEvent(DtmEvent event) {
    // Arriving late, it must not undo the verification of the connection that is up by now.
    if (event == DTMEVT_REACHED_CONFIGURED && State() != dsONLINE) ForgetDeviceVerification();

    VARIANT_BOOL verified = VARIANT_FALSE;
    if (event == DTMEVT_REACHED_ONLINE) {
        const auto verification = Require<IqvFdtDeviceVerification>(ControllingUnknown());
        if (State() != dsONLINE || verification->VerifyDevice(&verified) != S_OK) return S_OK;
    }

    RunWorker(std::make_unique<CActiveXMessageWorker>(event));
    return S_OK;
}
