#include "dtm/thread/Worker.h"

#include "platform/Apartment.h"
#include "platform/Wait.h"

namespace {

struct WorkerStart {
    Marshalled<IFdtContainer> frame;
    Marshalled<IqvFdtBaseDTM> dtm;
    std::unique_ptr<CWorker> worker;
};

void WorkerThreadProc(WorkerStart& start) {
    const auto frame = start.frame.Take();
    const auto dtm = start.dtm.Take();
    if (!frame || !dtm) return;

    DtmLink link;
    link.AttachFrame(frame.Get());
    link.AttachDtm(dtm.Get());
    std::exchange(start.worker, nullptr)->Execute(link);
}

}  // namespace

HRESULT WorkerThreads::RunWorker(std::unique_ptr<CWorker> worker, IFdtContainer* frame, IqvFdtBaseDTM* dtm) noexcept
    try {
    RETURN_IF_NULL(worker, E_INVALIDARG);
    if (!frame || !dtm) return E_FAIL;

    std::erase_if(m_threads, std::mem_fn(&ApartmentThread::HasEnded));
    auto start = std::make_shared<WorkerStart>(Marshalled(frame), Marshalled(dtm), std::move(worker));
    m_threads.emplace_back([start = std::move(start)] { WorkerThreadProc(*start); });
    return S_OK;
}
CATCH_AS_HRESULT

void WorkerThreads::WaitUntilAllHaveEnded(DWORD timeoutMs) noexcept {
    // A worker's call can start another worker.
    while (!m_threads.empty()) {
        const ApartmentThread thread = std::move(m_threads.back());
        m_threads.pop_back();
        if (!WaitWithMessagePump(thread.Handle(), timeoutMs)) return;
    }
}
