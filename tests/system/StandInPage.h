#pragma once

#include "interfaces/DtmEvents.h"
#include "interfaces/Notifications.h"
#include "support/PackedRecords.h"
#include "tests/common/DtmUnderTest.h"

// An open control without a window: it asks for cyclic updates, and notes what the DTM tells it.
class StandInPage : public ComObject, public Dual<IqvFdtActiveX4>, public Dual<IqvFdtActiveXInfo> {
public:
    using Interfaces = InterfaceTable<IqvFdtActiveX4, IqvFdtActiveXInfo>;

    StandInPage(const DtmUnderTest& dtm, std::wstring key) : m_dtm(dtm), m_key(std::move(key)) {}

    std::vector<long> states;
    std::vector<std::string> notifications;  // the id, a blank and the value
    std::function<void(long state)> onState;

    void Open(ControlRole role = AXROLE_PAGE) {
        ThrowIfFailed(m_dtm.As<IqvFdtActiveXManagement>()->ControlStarted(Bstr(m_key), ControllingUnknown(), role));
    }
    void Close() { ThrowIfFailed(m_dtm.As<IqvFdtActiveXManagement>()->ControlFinished(Bstr(m_key))); }

    void Show(std::vector<SParamUpdateInfo> updates) {
        m_updates = std::move(updates);
        Raise(DTMEVT_UPDATE_LIST_CHANGED);
    }
    void Hide() { Raise(DTMEVT_PAGE_HIDDEN); }

    STDMETHODIMP OnDtmStateChanged(long state) noexcept override {
        states.push_back(state);
        if (onState) onState(state);
        return S_OK;
    }
    STDMETHODIMP Notify(VARIANT id, VARIANT value) noexcept override {
        notifications.push_back(std::to_string(id.ulVal) + " " + Describe(value));
        return S_OK;
    }
    STDMETHODIMP GetInfo(VARIANT kind, VARIANT* info) noexcept override {
        if (kind.lVal != AXINFO_UPDATE_LIST) return E_FAIL;
        *info = PackParamUpdateInfoList(m_updates).Detach();
        return S_OK;
    }
    STDMETHODIMP ShowErrorMessage(BSTR) noexcept override { return S_OK; }
    STDMETHODIMP ShowMessage(VARIANT, BSTR, VARIANT) noexcept override { return S_OK; }
    STDMETHODIMP Initialize(IUnknown*, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Terminate(VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetInfo(VARIANT, VARIANT) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetFdtContainer(IUnknown*) noexcept override { return S_OK; }

private:
    void Raise(DtmEvent event) {
        ThrowIfFailed(m_dtm.As<IqvFdtDtmEvents>()->OnDtmEvent(Variant(event), Variant(m_key)));
    }

    const DtmUnderTest& m_dtm;
    std::wstring m_key;
    std::vector<SParamUpdateInfo> m_updates;
};
