#include "dtm/thread/DtmThread.h"

#include "platform/Debugger.h"
#include "support/VariantConversion.h"

bool CDtmThread::FilterDtmMessage(DtmThreadMessage id, const VARIANT& param) {
    if (id != CHECK_UPDOWNLOAD_AGAIN) return false;
    DebuggerLine(L"9        CHECK_UPDOWNLOAD_AGAIN Event");
    // Past the checks on arrival: the transfer has been accepted, and is still pending.
    QueueDtmMessage(static_cast<DtmThreadMessage>(TryConvert<ULONG>(param).value_or(0)));
    return true;
}

// When the DTM answers no, it has posted the question again.
bool CDtmThread::HandleUserThreadMessage(DtmThreadMessage id) {
    if (id != UPLOAD && id != DOWNLOAD) return false;
    DebuggerLine(L"10        HandleUserThreadMessage");
    DebuggerLine(id == UPLOAD ? L"10        UPLOAD" : L"10        DOWNLOAD");

    const auto dtm = Link().Dtm<I_VK_FF>();
    DebuggerLine(dtm ? L"10        Pointer OK" : L"10        Pointer ERROR");
    VARIANT_BOOL canStart = VARIANT_FALSE;
    if (dtm) dtm->CanStartOnlineOp(id, &canStart);
    DebuggerLine(canStart ? L"10        vb TRUE" : L"10        vb FALSE");
    return !canStart;
}
