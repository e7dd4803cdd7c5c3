#pragma once

#include "interfaces/ChannelObjects.h"
#include "interfaces/Controls.h"
#include "interfaces/Notifications.h"
#include "interfaces/VK_6930_FF_Components.h"
#include "tests/common/Testing.h"

// While it lives, whoever creates the class in this apartment gets the given object; or, when it asks for the
// interface passed on, an object of the class itself.
class StandInClass {
public:
    StandInClass(REFCLSID classId, IUnknown* object, REFIID passedOn = GUID_NULL) {
        ComPtr<IClassFactory> real;
        if (passedOn != GUID_NULL)
            ThrowIfFailed(CoGetClassObject(classId, CLSCTX_INPROC_SERVER, nullptr, IID_PPV_ARGS(&real)));
        ThrowIfFailed(CoRegisterClassObject(classId, Create<Factory>(object, real, passedOn)->ControllingUnknown(),
                                            CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie));
    }
    StandInClass(const StandInClass&) = delete;
    StandInClass& operator=(const StandInClass&) = delete;
    ~StandInClass() { CoRevokeClassObject(m_cookie); }

private:
    class Factory : public ComObject, public IClassFactory {
    public:
        using Interfaces = InterfaceTable<IClassFactory>;
        Factory(IUnknown* object, ComPtr<IClassFactory> real, REFIID passedOn)
            : m_object(object), m_real(std::move(real)), m_passedOn(passedOn) {}
        STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** result) noexcept override {
            if (m_real && iid == m_passedOn) return m_real->CreateInstance(outer, iid, result);
            return m_object->QueryInterface(iid, result);
        }
        STDMETHODIMP LockServer(BOOL) noexcept override { return S_OK; }

    private:
        ComPtr<IUnknown> m_object;
        ComPtr<IClassFactory> m_real;
        IID m_passedOn;
    };

    DWORD m_cookie = 0;
};

// The DTM makes channel objects only of the classes that ship with it, so a channel of the tests' own stands in for
// the channel collection's class, where a channel is asked of it. The DTM still gets its collection from that class.
inline StandInClass StandInChannelClass(IUnknown* channel) {
    return StandInClass(CLSID_ChannelCollection, channel, __uuidof(IqvFdtChannelCollection));
}

// A control that writes down what the DTM tells it.
class StandInControl : public ComObject, public Dual<IqvFdtActiveX4>, public Dual<IqvFdtActiveXInfo> {
public:
    using Interfaces = InterfaceTable<IqvFdtActiveX4, IqvFdtActiveXInfo>;

    std::wstring functionCall;
    std::vector<ULONG> shownParameters;
    std::function<HRESULT()> onMessage;
    std::vector<std::string> log;

    STDMETHODIMP OnDtmStateChanged(long state) noexcept override { return Log("state " + std::to_string(state)); }
    STDMETHODIMP Notify(VARIANT id, VARIANT value) noexcept override {
        // The DTM announces a reached state from another thread, so at no fixed place in the log.
        return id.ulVal == AXN_DTM_MESSAGE ? S_OK : Log(std::to_string(id.ulVal) + " " + Describe(value));
    }
    STDMETHODIMP ShowMessage(VARIANT, BSTR text, VARIANT) noexcept override {
        Log(ToAnsi(TextOf(text)));
        return onMessage ? onMessage() : S_OK;
    }
    STDMETHODIMP SetFdtContainer(IUnknown*) noexcept override { return Log("container"); }

    STDMETHODIMP GetInfo(VARIANT kind, VARIANT* info) noexcept override {
        if (kind.vt == kVariantArray) return E_INVALIDARG;
        Variant answer;
        if (kind.lVal == AXINFO_FUNCTION_CALL) answer = functionCall;
        if (kind.lVal == AXINFO_UPDATE_LIST) Log("update list?");
        if (kind.lVal == AXINFO_PARAMETER_IDS) {
            answer = MakeArray(VT_UI4, shownParameters.size());
            std::ranges::copy(shownParameters, ElementsOf<ULONG>(answer, VT_UI4).begin());
        }
        *info = answer.Detach();
        return S_OK;
    }

    STDMETHODIMP ShowErrorMessage(BSTR) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Initialize(IUnknown*, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Terminate(VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetInfo(VARIANT, VARIANT) noexcept override { return E_NOTIMPL; }

private:
    HRESULT Log(std::string entry) {
        log.push_back(std::move(entry));
        return S_OK;
    }
};

class StandInChannel : public ComObject, public Dual<IFdtChannel>, public Dual<IqvFdtChannel> {
public:
    using Interfaces = InterfaceTable<IFdtChannel, IqvFdtChannel, Via<IDispatch, IFdtChannel>>;

    STDMETHODIMP QueryConnections(VARIANT* connections) noexcept override {
        *connections = Variant(0L).Detach();
        return S_OK;
    }
    STDMETHODIMP Notify(VARIANT, VARIANT) noexcept override { return S_OK; }
    STDMETHODIMP Notify2(VARIANT, VARIANT) noexcept override { return S_OK; }
    STDMETHODIMP IsReady(VARIANT_BOOL* ready) noexcept override {
        *ready = VARIANT_TRUE;
        return S_OK;
    }
    STDMETHODIMP SetDtm(IUnknown*) noexcept override { return S_OK; }
    STDMETHODIMP SetFrame(IUnknown*) noexcept override { return S_OK; }
    STDMETHODIMP SetName(BSTR) noexcept override { return S_OK; }
    STDMETHODIMP Check() noexcept override { return S_OK; }
    STDMETHODIMP GetChannelPath(BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetChannelParameters(BSTR, BSTR, BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetChannelParameters(BSTR, BSTR, BSTR, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
};

// A channel through which a child DTM is connected until the channel is asked to end that.
class BusyChannel : public StandInChannel {
public:
    bool connected = true;

    STDMETHODIMP QueryConnections(VARIANT* connections) noexcept override {
        *connections = Variant(connected ? 1L : 0L).Detach();
        return S_OK;
    }
    STDMETHODIMP Notify2(VARIANT id, VARIANT value) noexcept override {
        if (id.ulVal == CHANNEL_END_CONNECTIONS) connected = !SetEvent(ULongToHandle(value.ulVal));
        return S_OK;
    }
};
