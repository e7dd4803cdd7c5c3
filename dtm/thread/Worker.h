#pragma once

#include <memory>
#include <vector>

#include "dtm/thread/ApartmentThread.h"
#include "dtm/thread/DtmLink.h"

// A task that reaches the frame or the DTM from outside the current call. It runs once, on a thread of its own.
class CWorker {
public:
    virtual ~CWorker() = default;
    virtual void Execute(const DtmLink& link) = 0;
};

// The threads of one DTM's workers.
class WorkerThreads {
public:
    // The worker is destroyed in any case, run or not.
    HRESULT RunWorker(std::unique_ptr<CWorker> worker, IFdtContainer* frame, IqvFdtBaseDTM* dtm) noexcept;

    // A worker can finish, and let go of the DTM and the frame, only while this thread pumps messages.
    void WaitUntilAllHaveEnded(DWORD timeoutMs) noexcept;

private:
    std::vector<ApartmentThread> m_threads;
};
