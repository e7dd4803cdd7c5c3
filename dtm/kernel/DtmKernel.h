#pragma once

#include <deque>
#include <memory>

#include "communication/client/CommClientOwner.h"
#include "dtm/DtmContext.h"
#include "dtm/kernel/CyclicUpdateLists.h"
#include "dtm/kernel/DataSetLock.h"
#include "dtm/kernel/TraceQueue.h"
#include "dtm/thread/Worker.h"
#include "dtm/thread/qvFDT_ThreadManagerImpl.h"
#include "interfaces/DtmCore.h"
#include "interfaces/Notifications.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "platform/Com.h"
#include "support/xml/qvFDTXMLHandlerImpl.h"

class CqvFDT_FunctionContainerImpl;

// What every part of the DTM stands on: the state machine, the threads, and the ways to the frame.
class DtmKernel : public virtual DtmContext,
                  public virtual ParameterHandlerOwner,
                  protected virtual CommClientOwner,
                  public Dual<IqvFdtBaseDTM> {
public:
    using Interfaces = InterfaceTable<IqvFdtBaseDTM>;

    // IqvFdtBaseDTM
    STDMETHODIMP SetDtmState(long state) noexcept override;
    STDMETHODIMP GetDtmState(long* state) noexcept override;
    STDMETHODIMP BroadcastEvent(VARIANT id, VARIANT value) noexcept override;
    STDMETHODIMP GetLanguageId(long* languageId) noexcept override;
    STDMETHODIMP GetSystemTag(BSTR* systemTag) noexcept override;
    STDMETHODIMP ShowProgress(BSTR text, long percent, VARIANT_BOOL running) noexcept override;
    STDMETHODIMP GetToolkitMessage(long id, BSTR* text) noexcept override;

    // DtmContext
    DtmState State() const noexcept override { return m_eDtmState; }
    void EnterState(DtmState state) noexcept override;
    CqvFDTXMLHandlerImpl& XmlHandler() noexcept override { return m_xml; }
    void Trace(const std::wstring& text) noexcept override;
    std::wstring ToolkitText(ToolkitMessage message) override;
    HRESULT ReportProgress(const std::wstring& text, long percent, bool running) noexcept override;
    HRESULT PostDtmMessage(DtmThreadMessage id, const VARIANT& param = CFdtVariant()) noexcept override;
    HRESULT FetchCyclicUpdateList(const std::wstring& controlKey) noexcept override;
    HRESULT LockDataSet(bool counted) noexcept override;
    HRESULT ReleaseDataSetLock() noexcept override;
    HRESULT UnlockDataSet() noexcept override;
    bool HoldsDataSetLock() const noexcept override { return m_lock.IsHeld(); }

protected:
    DtmKernel();
    ~DtmKernel() = default;

    // The whole object lends these from its other parts.
    virtual CqvFDT_FunctionContainerImpl& Functions() noexcept = 0;
    virtual HRESULT BuildAddressTable() = 0;
    virtual const Event& VerificationEnded() const noexcept = 0;

    // To the channels, and then to every open control.
    HRESULT Announce(Notification id, const CFdtVariant& value = {}) noexcept;
    // E_FAIL before the DTM has a frame.
    HRESULT RunWorker(std::unique_ptr<CWorker> worker) noexcept;

    // These two pump messages, for a minute at most. The second returns when the connection has been asked for.
    void WaitForStableState() noexcept;
    HRESULT RequestConnection();
    void ForgetDeviceVerification();

    CqvFDT_ThreadManagerImpl m_threadManager;
    WorkerThreads m_workers;
    DataSetLock m_lock{*this};
    CyclicUpdateLists m_cyclicLists{*this};
    bool m_bReleasing = false;

private:
    struct Transition {
        DtmState from;
        DtmState to;

        bool Enters(DtmState state) const noexcept { return to == state && from != state; }
        bool Leaves(DtmState state) const noexcept { return from == state && to != state; }
    };

    // ParameterHandlerOwner
    void TraceText(const std::wstring& text) override { Trace(text); }
    XmlDocument LoadDocument(std::wstring_view xml) override { return m_xml.LoadXMLDocument(xml); }

    // CommClientOwner
    std::wstring SchemaPath() const override { return m_xml.SchemaFolder(); }
    bool FrameSpeaksFdt121() const override { return Setup().fdt121; }
    bool IsReleasing() const override { return m_bReleasing; }
    HRESULT PostGoOffline() override { return PostDtmMessage(GO_OFFLINE); }

    // StateMachine.cpp
    void SetStableStateEvent() noexcept;
    void PrepareForState(Transition transition);
    void NotifyControlsOfState();
    void NotifyFrameOfState();
    void NotifyStateTransition(Transition transition);
    void StartStateReachedWorker(Transition transition);

    DtmState m_eDtmState = dsCONSTRUCTING;
    std::deque<Transition> m_unreportedTransitions;
    Event m_lastDocumentDelivered;
    Event m_stableState;
    Event m_progressGate;  // set while no report is on its way
    TraceQueue m_traces{*this};
    CqvFDTXMLHandlerImpl m_xml;
};
