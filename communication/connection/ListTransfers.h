#pragma once

#include <functional>
#include <list>
#include <span>
#include <string>

#include "communication/protocol/qvFDT_BaseProtocolImpl.h"

// How one list transfer runs.
struct TransferPlan {
    std::wstring cancelName;
    bool goOnAfterFailure = false;
    IUnknown* progressTo = nullptr;  // the DTM, or null for a transfer that shows no progress
    std::function<bool()> linkIsUp;
    // Sends the request, runs `meanwhile`, and waits for the answer.
    std::function<HRESULT(const ProtocolRequest&, const std::function<void()>& meanwhile)> exchange;
};

// The list transfers that are running. Each sends its requests in turn, and can be cancelled between two of them.
class ListTransfers {
public:
    // S_OK only when every request was confirmed, E_ABORT when cancelled, and otherwise S_FALSE.
    HRESULT TransferRequests(std::span<const ProtocolRequest> requests, const TransferPlan& plan);

    // False when no transfer has that name.
    bool Cancel(const std::wstring& name) noexcept;

private:
    struct SCancelName {
        std::wstring name;
        bool cancelled = false;
    };

    std::list<SCancelName> m_running;
};

// Whether the list is one of those that are read again and again.
bool IsCyclicList(IUnknown* dtm, const VARIANT& listKey);

// Makes the values that were read from the device the data set's.
void ApplyParameterValues(IUnknown* dtm, std::span<const VARIANT> ids);
