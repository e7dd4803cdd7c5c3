#pragma once

#include <optional>
#include <vector>

#include "dtm/thread/ApartmentThread.h"
#include "dtm/thread/DtmThreadMessage.h"
#include "interfaces/DtmCore.h"
#include "platform/ComPtr.h"

// The DTM's end of its worker thread. Starting, stopping and the hand-overs pump messages.
class CqvFDT_ThreadManagerImpl {
public:
    // The thread holds the DTM until it is stopped. A second start does nothing.
    HRESULT StartThread(IUnknown* dtm) noexcept;
    // The thread works off its messages, gives up the frame and the DTM, and ends.
    void StopThread() noexcept;
    bool IsRunning() const noexcept { return m_spThread != nullptr; }

    // These answer E_FAIL while there is no thread.
    HRESULT PostDtmMessage(DtmThreadMessage id, const VARIANT& param) noexcept;
    // ATTACH_DTM_SYNC or ATTACH_FRAME_SYNC; returns when the thread has taken the object, or null in its place.
    HRESULT PostDtmMessageSync(DtmThreadMessage id, IUnknown* object) noexcept;
    HRESULT StartCyclicTimer() noexcept;
    HRESULT StopCyclicTimer() noexcept;

private:
    HRESULT SetUpdatePeriod(long periodMs) noexcept;

    // Every proxy is made from one of these. Unless they stay loaded they are read anew for each, and Wine crashes when
    // one thread lets go of a library while another asks for it.
    std::vector<ComPtr<ITypeLib>> m_typeLibraries;
    std::optional<ApartmentThread> m_thread;
    ComPtr<IqvFdtDtmThread> m_spThread;
};
