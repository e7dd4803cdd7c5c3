#include "dtm/thread/qvFDT_ThreadManagerImpl.h"

#include "dtm/thread/Completion.h"
#include "dtm/thread/DtmThread.h"
#include "interfaces/VK_6930_FF.h"
#include "platform/Apartment.h"
#include "platform/TypeLibrary.h"
#include "platform/Wait.h"

namespace {

constexpr long kCyclicTickMs = 100;

// The new thread signals the event by giving up the completion, whether or not it has left its object.
struct ThreadStart {
    Completion started;
    std::shared_ptr<Marshalled<IqvFdtDtmThread>> object;
};

void RunThread(ThreadStart& start) {
    const auto object = Create<CDtmThread>();
    *start.object = Marshalled<IqvFdtDtmThread>(object.Get());
    start.started = {};
    object->Run();
}

}  // namespace

HRESULT CqvFDT_ThreadManagerImpl::StartThread(IUnknown* dtm) noexcept try {
    if (m_thread) return S_OK;
    m_typeLibraries = {LoadRegisteredTypeLibrary(LIBID_VK_6930_FFLib), LoadRegisteredTypeLibrary(LIBID_Fdt100)};

    const Event started;
    const auto object = std::make_shared<Marshalled<IqvFdtDtmThread>>();
    m_thread.emplace(
        [start = std::make_shared<ThreadStart>(Completion(started.Handle()), object)] { RunThread(*start); });
    WaitWithMessagePumpInfinite(started.Handle());

    m_spThread = object->Take();
    if (!m_spThread) StopThread();
    return PostDtmMessageSync(ATTACH_DTM_SYNC, dtm);
}
CATCH_AS_HRESULT

void CqvFDT_ThreadManagerImpl::StopThread() noexcept {
    const auto thread = std::exchange(m_thread, std::nullopt);
    if (!thread) return;

    StopCyclicTimer();
    for (const DtmThreadMessage detach : {ATTACH_FRAME, ATTACH_DTM})
        PostDtmMessage(detach, CFdtVariant(static_cast<IUnknown*>(nullptr)));
    m_spThread.Reset();

    if (PostThreadMessageW(thread->Id(), WM_QUIT, 0, 0))
        WaitWithMessagePump(thread->Handle(), kThreadEndWaitMs);
    else if (!thread->HasEnded())
        TerminateThread(thread->Handle(), 1);
}

HRESULT CqvFDT_ThreadManagerImpl::PostDtmMessage(DtmThreadMessage id, const VARIANT& param) noexcept {
    const auto thread = m_spThread;  // the call can re-enter, and stop the thread
    RETURN_IF_NULL(thread, E_FAIL);
    CFdtVariant unused;
    return thread->PostDtmMessage(CFdtVariant(id), param, unused.Receive());
}

HRESULT CqvFDT_ThreadManagerImpl::PostDtmMessageSync(DtmThreadMessage id, IUnknown* object) noexcept try {
    const Event taken;
    RETURN_IF_FAILED(PostDtmMessage(id, MakeVariantArray({AsJobParameter(taken), object})));
    WaitWithMessagePumpInfinite(taken.Handle());
    return S_OK;
}
CATCH_AS_HRESULT

HRESULT CqvFDT_ThreadManagerImpl::StartCyclicTimer() noexcept {
    return SetUpdatePeriod(kCyclicTickMs);
}

HRESULT CqvFDT_ThreadManagerImpl::StopCyclicTimer() noexcept {
    return SetUpdatePeriod(0);
}

HRESULT CqvFDT_ThreadManagerImpl::SetUpdatePeriod(long periodMs) noexcept {
    const auto thread = m_spThread;
    RETURN_IF_NULL(thread, E_FAIL);
    return thread->SetUpdatePeriod(CFdtVariant(periodMs));
}
