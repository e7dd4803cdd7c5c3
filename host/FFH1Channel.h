#pragma once

#include <chrono>

#include "host/BusDocuments.h"
#include "host/Scheduler.h"
#include "host/SimulatedPositioner.h"
#include "interfaces/Fdt.h"
#include "platform/Com.h"

// What can go wrong with one request. Only with Late and Doubled does the request reach the device.
enum class BusFault {
    None,
    ServiceError,        // the device refuses; for a connect or disconnect, a communication error
    CommunicationError,  // the channel cannot reach the device
    Declined,            // the call answers FALSE
    Silence,
    Abort,       // OnAbort in place of the answer
    Rubbish,     // an answer that is no XML
    Mismatched,  // a positive answer, but of another service
    Late,        // the right answer, after lateMs
    Doubled,     // the right answer, twice
};

// The FF H1 channel of a communication DTM, with one simulated positioner on its link.
class FFH1Channel : public ComObject, public Dual<IFdtCommunication> {
public:
    using Interfaces = InterfaceTable<IFdtCommunication, Via<IDispatch, IFdtCommunication>>;

    SimulatedPositioner device;
    // Without a latency, the answer comes inside the call.
    std::optional<DWORD> latencyMs = 0;
    DWORD lateMs = 5500;
    // Asked for every request, after it was logged.
    std::function<BusFault(const BusRequest&)> faultOf;
    // May change an answer on its way to the DTM.
    std::function<void(const BusRequest&, std::wstring& answer)> tamper;
    // Runs just before the DTM gets an answer.
    std::function<void(const BusRequest&, std::chrono::steady_clock::time_point received)> onAnswer;
    // Runs just after the DTM has had an answer.
    std::function<void(const BusRequest&)> onAnswered;

    std::vector<BusRequest> log;

    // The texts of the logged requests that begin with the prefix.
    std::vector<std::string> Traffic(std::string_view prefix = {}) const;
    // The next request whose text begins with the prefix meets the fault, once. The callback runs just after the DTM
    // has had the answer to that very request, if an answer comes.
    void FailNext(std::string prefix, BusFault fault, std::function<void()> answered = {});
    // The answers on their way: to requests that the channel took and will answer, but has not yet. A pulled cable
    // drops them.
    size_t AnswersOwed() const noexcept { return m_owed; }
    // As a pulled cable does: tells the DTM at once, and answers nothing that is still on its way.
    void AbortLink();
    bool Connected() const noexcept { return !m_connection.empty(); }

    // IFdtCommunication
    STDMETHODIMP Abort(BSTR frame) noexcept override;
    STDMETHODIMP ConnectRequest(IFdtCommunicationEvents* callBack, BSTR invokeId, BSTR protocolId, BSTR frame,
                                VARIANT_BOOL* accepted) noexcept override;
    STDMETHODIMP DisconnectRequest(BSTR invokeId, BSTR frame, VARIANT_BOOL* accepted) noexcept override;
    STDMETHODIMP TransactionRequest(BSTR invokeId, BSTR frame, VARIANT_BOOL* accepted) noexcept override;
    STDMETHODIMP GetSupportedProtocols(BSTR* protocols) noexcept override;
    STDMETHODIMP SequenceBegin(BSTR, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SequenceStart(BSTR, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SequenceEnd(BSTR, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }

private:
    using Reply = HRESULT (STDMETHODCALLTYPE IFdtCommunicationEvents::*)(BSTR invokeId, BSTR response);

    HRESULT Accept(Reply reply, BSTR invokeId, BSTR frame, VARIANT_BOOL* accepted) noexcept;
    // With the callback of FailNext, if the request met its fault.
    std::pair<BusFault, std::function<void()>> FaultFor(const BusRequest& request);
    std::wstring AnswerTo(const BusRequest& request, BusFault fault);
    std::wstring Serve(const BusRequest& request);
    std::wstring ServeFms(const BusRequest& request);
    // Runs the action, unless the link has been aborted by then.
    void Deliver(std::optional<DWORD> delayMs, std::function<void()> action);
    void Drop();

    ComPtr<IFdtCommunicationEvents> m_callBack;
    std::wstring m_connection, m_fms;
    unsigned m_aborts = 0;
    bool m_restarting = false;
    struct NextFault {
        std::string prefix;
        BusFault fault;
        std::function<void()> answered;
    };
    std::vector<NextFault> m_nextFaults;
    size_t m_owed = 0;
    Scheduler m_scheduler;
};
