#pragma once

#include <deque>
#include <memory>
#include <string>

#include "dtm/thread/DtmLink.h"
#include "dtm/thread/DtmThreadMessage.h"
#include "support/PackedRecords.h"

// The bus traffic that nobody waits for: one job at a time, and the frame's transfer ahead of the cyclic reads.
class JobQueue {
public:
    explicit JobQueue(const DtmLink& link) noexcept : m_link(link) {}

    // A transfer is pending from its acceptance to its end or cancellation, and only one is at a time.
    bool HasPendingTransfer() const noexcept { return m_pendingTransfer != nullptr; }
    // The direction is UPLOAD or DOWNLOAD. Throws E_FAIL when another transfer is pending.
    void AcceptTransfer(DtmThreadMessage direction, const VARIANT& packedRequest);
    // Lets the pending transfer start, if it is one of that direction.
    void EnqueueOnlineOperation(DtmThreadMessage direction) noexcept;
    void CancelTransfer(const std::wstring& invokeId);

    // A list is never queued twice, so a slow bus cannot make the queue grow.
    void EnqueueCyclicUpdate(const std::wstring& listName);
    // The cyclic read in flight has been answered, or never will be.
    void SignalJobDone() noexcept { m_bBusy = false; }

    // The listener is told when a cyclic read has been answered.
    void StartListening(IUnknown* listener) noexcept;
    void StopListening() noexcept;

    // Runs a transfer to its end, or starts a cyclic read. False when there is nothing that could start.
    bool ProcessNextJob() noexcept;

private:
    struct Transfer {
        DtmThreadMessage direction = UPLOAD;
        SOnlineParamData request;
        enum { Accepted, Queued, Running } stage = Accepted;
    };

    void RunPendingTransfer();
    void ReportEnd(const Transfer& transfer, bool succeeded) const;
    bool StartCyclicRead(const std::wstring& listName) const;

    const DtmLink& m_link;
    std::shared_ptr<Transfer> m_pendingTransfer;  // shared with its run, which a cancellation does not interrupt
    std::deque<std::wstring> m_dueLists;
    bool m_bBusy = false;
    CFdtVariant m_vListenerCookie;
};
