#pragma once

#include "interfaces/Communication.h"
#include "interfaces/DtmServices.h"
#include "tests/parameters/ModelFixture.h"

// Notes what the open controls and the audit trail are told.
class Observers : public Dual<IqvFdtActiveXContainer>, public Dual<IqvFdtAuditTrail> {
public:
    std::vector<std::pair<ULONG, std::string>> notifications;
    std::vector<std::wstring> messages;
    std::vector<std::wstring> audit;
    // Called after a notification is noted, as a control's answer to it would be: it may change what is known.
    std::function<void(ULONG id, const VARIANT& value)> whenNotified;

    std::vector<std::string> Sent(Notification id) const {
        std::vector<std::string> arguments;
        for (const auto& [sent, argument] : notifications) {
            if (sent == id) arguments.push_back(argument);
        }
        return arguments;
    }

    STDMETHODIMP BroadcastNotification(VARIANT id, VARIANT value) noexcept override {
        notifications.emplace_back(id.ulVal, Describe(value));
        if (whenNotified) whenNotified(id.ulVal, value);
        return S_OK;
    }
    STDMETHODIMP BroadcastMessage(VARIANT, BSTR text, VARIANT) noexcept override {
        return messages.push_back(TextOf(text)), S_OK;
    }
    STDMETHODIMP VariableEvent(BSTR, BSTR name, BSTR from, BSTR to) noexcept override {
        return audit.push_back(TextOf(name) + L": " + TextOf(from) + L" -> " + TextOf(to)), S_OK;
    }

    STDMETHODIMP GetFunctionList(BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP TranslateFunctionText(BSTR, long, BSTR, BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetFunctionState(long, VARIANT_BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP RegisterControl(BSTR, IUnknown*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP NotifyStateChanged(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP RequestControlClose(BSTR, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP OpenFunction(long, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP ShowUserMessage(BSTR, BSTR, VARIANT, long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Transaction(VARIANT_BOOL, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SendEvent(BSTR) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP DeviceStatusEvent(BSTR, VARIANT, VARIANT, BSTR, BSTR) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP FunctionEvent(BSTR, BSTR) noexcept override { return E_NOTIMPL; }
};

// A communication client that notes its requests, and answers all alike.
class NotingClient : public Dual<IqvFdtCommunicationClient4>,
                     public Dual<IqvFdtSyncCommunicationClient>,
                     public Dual<IqvFDTCommClientTransferParamList2> {
public:
    std::vector<std::string> requests;
    HRESULT result = S_OK;
    bool answer = true;
    std::function<void(const VARIANT& listKey)> duringTransfer = [](const VARIANT&) {};

    STDMETHODIMP ReadParameter(VARIANT id, VARIANT_BOOL* ok) noexcept override {
        return Note("read " + Describe(id), ok);
    }
    STDMETHODIMP ReadParameterSync(VARIANT id, VARIANT_BOOL* ok) noexcept override {
        return Note("await " + Describe(id), ok);
    }
    STDMETHODIMP WriteParameter(VARIANT id, VARIANT value, VARIANT_BOOL* ok) noexcept override {
        return Note("write " + Describe(id) + " = " + Describe(value), ok);
    }
    STDMETHODIMP WriteParameterSync(VARIANT id, VARIANT value, VARIANT_BOOL* ok) noexcept override {
        return WriteParameter(id, value, ok);
    }
    STDMETHODIMP ReadParameterList(VARIANT key, BSTR name, VARIANT_BOOL apply, VARIANT_BOOL* ok) noexcept override {
        duringTransfer(key);
        return Note((apply ? "upload " : "refresh ") + ToAnsi(TextOf(name)), ok);
    }
    STDMETHODIMP WriteParameterList(VARIANT key, BSTR name, VARIANT_BOOL, VARIANT_BOOL* ok) noexcept override {
        duringTransfer(key);
        return Note("download " + ToAnsi(TextOf(name)), ok);
    }
    STDMETHODIMP CancelTransfer(BSTR name, VARIANT_BOOL* ok) noexcept override {
        return Note("cancel " + ToAnsi(TextOf(name)), ok);
    }

    STDMETHODIMP AttachChannel(IUnknown*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP ConnectChannel(VARIANT, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved1() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved2() noexcept override { return E_NOTIMPL; }

private:
    HRESULT Note(std::string request, VARIANT_BOOL* ok) {
        requests.push_back(std::move(request));
        *ok = ToVariantBool(answer);
        return result;
    }
};

class ObservedDtm : public ModelDtm, public Observers, public NotingClient {
public:
    using Interfaces =
        InterfaceTable<ModelDtm::Interfaces, IqvFdtActiveXContainer, IqvFdtAuditTrail, IqvFdtCommunicationClient4,
                       IqvFdtSyncCommunicationClient, IqvFDTCommClientTransferParamList2>;

    CFdtVariant relatedEnumeration;

protected:
    // What the set-up told is no part of a test.
    HRESULT FinalConstruct() override {
        const HRESULT result = ModelDtm::FinalConstruct();
        notifications.clear();
        return result;
    }
    CFdtVariant GetRelatedEnumeration(const Relation&) override { return relatedEnumeration; }
};

class ObservedModel : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(dtm->openBrackets, 0); }

    std::string ValueOf(ParameterId id) const { return Describe(dtm->GetValue(id)); }
    bool Has(ParameterId id, ULONG flag) const { return dtm->GetFlags(id) & flag; }
    bool Editable(ParameterId id) const { return Has(id, PARAM_OFFLINE_WRITE); }

    HRESULT Arrives(ParameterId id, const CFdtVariant& value) {
        return dtm->SetDeviceParameterResult(VARIANT_TRUE, CFdtVariant(id), value, nullptr);
    }

    Object<ObservedDtm> dtm = Create<ObservedDtm>();
};
