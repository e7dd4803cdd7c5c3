#pragma once

#include <string>

#include "dtm/ToolkitMessage.h"
#include "dtm/thread/DtmThreadMessage.h"
#include "interfaces/DtmState.h"
#include "interfaces/Fdt.h"
#include "platform/ComObject.h"
#include "support/FdtVariant.h"

class CqvFDT_ParameterHandlerImpl;
class CqvFDTXMLHandlerImpl;

// What the frame has told the DTM about this instance.
struct DtmSetup {
    std::wstring systemTag;
    ComPtr<IFdtContainer> container;
    bool fdt121 = false;
    long languageId = 0;
    UserLevel userLevel = ulOBSERVER;
    OperationPhase operationPhase = opNOT_SUPPORTED;
    bool privateDialogsEnabled = false;
    std::wstring dataSetText;  // the fdt:DtmDeviceType element
    bool loadedFromStorage = false;
};

// The base DTM as its parts see it. A part inherits this virtually, and uses it on the frame's thread only.
class DtmContext : public virtual ComObject {
public:
    virtual DtmState State() const noexcept = 0;
    // Tells the worker thread, the controls and the frame, and pumps messages meanwhile.
    virtual void EnterState(DtmState state) noexcept = 0;
    // Both ends are included.
    bool InState(DtmState first, DtmState last) const noexcept { return first <= State() && State() <= last; }

    DtmSetup& Setup() noexcept { return m_setup; }
    const DtmSetup& Setup() const noexcept { return m_setup; }
    bool IsAboveObserver() const noexcept { return m_setup.userLevel > ulOBSERVER; }

    // An interface of the frame container; null without a frame, or when it lacks the interface.
    template <class Interface>
    ComPtr<Interface> Frame() const noexcept {
        return Query<Interface>(m_setup.container);
    }

    virtual CqvFDT_ParameterHandlerImpl& ParameterHandler() noexcept = 0;
    virtual CqvFDTXMLHandlerImpl& XmlHandler() noexcept = 0;

    // Reaches the frame as an error message, as it is; held back until the DTM is initialised.
    virtual void Trace(const std::wstring& text) noexcept = 0;
    // In the current language.
    virtual std::wstring ToolkitText(ToolkitMessage message) = 0;
    // A running report is dropped while another is on its way; any other waits for its turn and pumps messages.
    virtual HRESULT ReportProgress(const std::wstring& text, long percent, bool running) noexcept = 0;

    // A call into the worker thread's apartment, so it can re-enter. E_FAIL while there is no thread.
    virtual HRESULT PostDtmMessage(DtmThreadMessage id, const VARIANT& param = CFdtVariant()) noexcept = 0;
    // Asks the open control for the parameters that it wants read again and again, and hands them to the worker thread.
    virtual HRESULT FetchCyclicUpdateList(const std::wstring& controlKey) noexcept = 0;

    // The frame's lock on the stored data set. A refusal is no failure: ask HoldsDataSetLock. Each counted request is
    // matched by a ReleaseDataSetLock, and the lock goes back once the last one is and the data set has been stored.
    virtual HRESULT LockDataSet(bool counted) noexcept = 0;
    virtual HRESULT ReleaseDataSetLock() noexcept = 0;
    virtual HRESULT UnlockDataSet() noexcept = 0;
    virtual bool HoldsDataSetLock() const noexcept = 0;

    // The guard of the online requests: waits while the DTM is going offline, and then tells whether the user is above
    // observer and the DTM has a channel that it is not giving up.
    virtual bool AdmitsOnlineRequest() noexcept = 0;
    // Connects if need be, and waits for the outcome and for the device verification, pumping messages. False only when
    // the device is the wrong one: whether the DTM is online, State tells.
    virtual bool EnsureOnline() = 0;

protected:
    ~DtmContext() = default;

private:
    DtmSetup m_setup;
};
