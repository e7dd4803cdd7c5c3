// Reads and writes of single parameters and of lists.

#include "communication/Answers.h"
#include "communication/connection/qvFDT_BaseConnectionImpl.h"
#include "platform/Bstr.h"
#include "platform/SafeArray.h"

ChannelRequest CqvFDT_BaseConnectionImpl::Transaction(const std::wstring& document,
                                                      ChannelRequest::ResponseHandler onResponse) const {
    const auto send = [channel = Channel(), document](BSTR invokeId) {
        VARIANT_BOOL accepted = VARIANT_FALSE;
        if (FAILED(channel->TransactionRequest(invokeId, Bstr(document), &accepted))) Throw(E_FAIL);
        return accepted != VARIANT_FALSE;
    };
    return {RequestKind::Transaction, send, std::move(onResponse)};
}

bool CqvFDT_BaseConnectionImpl::PostTransaction(const std::wstring& document,
                                                ChannelRequest::ResponseHandler onResponse, DWORD timeoutMs,
                                                PendingRequests::EndHandler onEnd) {
    return m_pending.Post(Transaction(document, std::move(onResponse)), timeoutMs, std::move(onEnd));
}

HRESULT CqvFDT_BaseConnectionImpl::AwaitTransaction(const std::wstring& document,
                                                    ChannelRequest::ResponseHandler onResponse,
                                                    const std::function<void()>& onSent) {
    return AwaitRequest(Transaction(document, std::move(onResponse)), onSent);
}

HRESULT CqvFDT_BaseConnectionImpl::AwaitRequest(ChannelRequest request, const std::function<void()>& onSent) {
    // A transaction that the channel declines is waited for all the same, and so ends as an unanswered one does.
    request.send = [&onSent, send = request.send](BSTR invokeId) {
        send(invokeId);
        if (onSent) onSent();
        return true;
    };
    return m_pending.Await(request, kRequestTimeoutMs);
}

// The parameter model hears of the response, and that none came, as of any other failure: however the request was
// sent, a read that goes unanswered takes back what its answer would have brought, but nothing that another request
// of the record, sent later, has brought meanwhile.
ChannelRequest CqvFDT_BaseConnectionImpl::ParameterExchange(const ProtocolRequest& request) const {
    ChannelRequest exchange = Transaction(request.document, [this, key = request.key](const std::wstring& response) {
        HoldSite()->protocol->HandleTransactionResponse(key, response);
        return S_OK;
    });
    const auto lastAnswerBefore = std::make_shared<AnswerLog::Number>();
    exchange.send = [this, lastAnswerBefore, send = std::move(exchange.send)](BSTR invokeId) {
        *lastAnswerBefore = HoldSite()->protocol->LastAnswer();
        return send(invokeId);
    };
    exchange.onUnanswered = [this, key = request.key, lastAnswerBefore] {
        HoldSite()->protocol->HandleMissingResponse(key, *lastAnswerBefore);
    };
    return exchange;
}

HRESULT CqvFDT_BaseConnectionImpl::PostParameterRequest(const ProtocolRequest& request, VARIANT_BOOL* sent) {
    return m_pending.Post(ParameterExchange(request), kRequestTimeoutMs) ? Answer(sent, true) : E_FAIL;
}

HRESULT CqvFDT_BaseConnectionImpl::AwaitParameterRequest(const ProtocolRequest& request,
                                                         const std::function<void()>& onSent) {
    return AwaitRequest(ParameterExchange(request), onSent);
}

// Keeps the response from the parameter model. Throws unless the device has done what was asked.
TransactionAnswer CqvFDT_BaseConnectionImpl::ParameterTransaction(const ProtocolRequest& request) {
    TransactionAnswer answer;
    ThrowIfFailed(AwaitTransaction(request.document, [&](const std::wstring& response) {
        answer = HoldSite()->protocol->ParseTransactionResponse(request.key, response);
        return S_OK;
    }));
    if (!answer.ok) Throw(E_FAIL);
    return answer;
}

STDMETHODIMP CqvFDT_BaseConnectionImpl::ReadParameter(VARIANT parameterId, VARIANT_BOOL* sent) noexcept try {
    ClearAnswer(sent);
    const Hold site = HoldSite(E_FAIL);
    return PostParameterRequest(site->protocol->CreateReadRequest(parameterId, DeviceReference()), sent);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseConnectionImpl::WriteParameter(VARIANT parameterId, VARIANT value, VARIANT_BOOL* sent) noexcept
    try {
    ClearAnswer(sent);
    const Hold site = HoldSite(E_FAIL);
    return PostParameterRequest(site->protocol->CreateWriteRequest(parameterId, value, DeviceReference(), false), sent);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseConnectionImpl::ReadParameterSync(VARIANT parameterId, VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    const Hold site = HoldSite(E_FAIL);
    RETURN_IF_FAILED(AwaitParameterRequest(site->protocol->CreateReadRequest(parameterId, DeviceReference())));
    return Answer(ok, true);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseConnectionImpl::WriteParameterSync(VARIANT parameterId, VARIANT value,
                                                           VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    const Hold site = HoldSite(E_FAIL);
    RETURN_IF_FAILED(
        AwaitParameterRequest(site->protocol->CreateWriteRequest(parameterId, value, DeviceReference(), false)));
    return Answer(ok, true);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseConnectionImpl::ReadParameterDirect(VARIANT parameterId, VARIANT* value) noexcept try {
    RETURN_IF_NULL(value, E_INVALIDARG);
    VariantInit(value);
    const Hold site = HoldSite();
    const auto answer = ParameterTransaction(site->protocol->CreateReadRequest(parameterId, DeviceReference()));
    const HRESULT extracted =
        Attempt([&] { *value = site->protocol->ExtractParameterValue(parameterId, answer.data).Detach(); });
    return SUCCEEDED(extracted) && value->vt != VT_EMPTY ? S_OK : E_FAIL;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseConnectionImpl::WriteParameterDirect(VARIANT parameterId, VARIANT value) noexcept try {
    const Hold site = HoldSite();
    ParameterTransaction(site->protocol->CreateWriteRequest(parameterId, value, DeviceReference(), true));
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseConnectionImpl::ReadParameterList(VARIANT listKey, VARIANT_BOOL applyValues,
                                                          VARIANT_BOOL* ok) noexcept {
    return ReadParameterList(listKey, nullptr, applyValues, ok);
}

STDMETHODIMP CqvFDT_BaseConnectionImpl::WriteParameterList(VARIANT listKey, VARIANT_BOOL useDataSetValues,
                                                           VARIANT_BOOL* ok) noexcept {
    return WriteParameterList(listKey, nullptr, useDataSetValues, ok);
}

STDMETHODIMP CqvFDT_BaseConnectionImpl::ReadParameterList(VARIANT listKey, BSTR cancelName, VARIANT_BOOL applyValues,
                                                          VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    const Hold site = HoldSite(E_FAIL);
    const std::wstring reference = DeviceReference();

    CFdtVariant ids;
    if (FAILED(Attempt([&] { ids = site->protocol->GetListParameters(listKey); }))) return S_FALSE;
    if (ids.IsEmpty()) return Answer(ok, true);
    if (ids.vt != kVariantArray) return E_FAIL;

    std::vector<ProtocolRequest> requests;
    Attempt([&] { requests = site->protocol->CreateReadRequests(listKey, reference); });
    if (const HRESULT result = TransferList(listKey, requests, cancelName, true); result != S_OK) return result;
    if (applyValues) ApplyParameterValues(site->dtm.Get(), VariantsOf(ids));
    return Answer(ok, true);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseConnectionImpl::WriteParameterList(VARIANT listKey, BSTR cancelName,
                                                           VARIANT_BOOL useDataSetValues, VARIANT_BOOL* ok) noexcept
    try {
    ClearAnswer(ok);
    const Hold site = HoldSite(E_FAIL);
    const std::wstring reference = DeviceReference();

    std::vector<ProtocolRequest> requests;
    Attempt([&] { requests = site->protocol->CreateWriteRequests(listKey, reference, useDataSetValues); });
    if (const HRESULT result = TransferList(listKey, requests, cancelName, false); result != S_OK) return result;
    return Answer(ok, true);
}
CATCH_AS_HRESULT

HRESULT CqvFDT_BaseConnectionImpl::TransferList(const VARIANT& listKey, std::span<const ProtocolRequest> requests,
                                                BSTR cancelName, bool goOnAfterFailure) {
    const Hold site = HoldSite();
    const TransferPlan plan{
        .cancelName = TextOf(cancelName),
        .goOnAfterFailure = goOnAfterFailure,
        .progressTo = IsCyclicList(site->dtm.Get(), listKey) ? nullptr : site->dtm.Get(),
        .linkIsUp = [this] { return m_link == Link::Up; },
        .exchange = std::bind_front(&CqvFDT_BaseConnectionImpl::AwaitParameterRequest, this),
    };
    return m_transfers.TransferRequests(requests, plan);
}

STDMETHODIMP CqvFDT_BaseConnectionImpl::CancelTransfer(BSTR cancelName, VARIANT_BOOL* found) noexcept try {
    ClearAnswer(found);
    return Answer(found, m_transfers.Cancel(TextOf(cancelName)));
}
CATCH_AS_HRESULT
