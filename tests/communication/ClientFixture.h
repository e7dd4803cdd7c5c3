#pragma once

#include "communication/client/qvFDT_GenericCommClientImpl.h"
#include "communication/protocol/qvFDT_FFH1ProtocolImpl.h"
#include "host/FFH1Channel.h"
#include "interfaces/VK_6930_FF.h"
#include "tests/parameters/ModelFixture.h"

// The client and the parameter model, without the DTM's threads and pauses.
class ClientDtm : public ModelDtm, public CqvFDT_GenericCommClientImpl, public Dual<I_VK_FF> {
public:
    using Interfaces = InterfaceTable<ModelDtm::Interfaces, CqvFDT_GenericCommClientImpl::Interfaces, I_VK_FF>;

    bool fdt121 = true;
    bool releasing = false;
    // Runs once the DTM is online, inside the device's answer that brought it there.
    std::function<void()> onOnline;

    ClientDtm() { AddSupportedProtocol(std::make_unique<CqvFDT_FFH1ProtocolImpl>(), CLSID_MyConnection); }

    STDMETHODIMP StartPeriodicUpdate() noexcept override {
        return Attempt([this] {
            SetFirstConnected();
            if (onOnline) onOnline();
        });
    }
    STDMETHODIMP CanStartOnlineOp(ULONG, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }

private:
    std::wstring SchemaPath() const override { return {}; }
    bool FrameSpeaksFdt121() const override { return fdt121; }
    bool IsReleasing() const override { return releasing; }
    HRESULT PostGoOffline() override { return E_NOTIMPL; }
};

// That DTM with the simulated positioner's channel.
class ClientFixture : public testing::Test {
protected:
    const Object<ClientDtm> dtm = Create<ClientDtm>();
    const Object<FFH1Channel> channel = Create<FFH1Channel>();
    CqvFDT_GenericCommClientImpl& client = *dtm.Get();
    VARIANT_BOOL ok = VARIANT_FALSE;

    void SetUp() override {
        ASSERT_EQ(client.AttachChannel(channel->ControllingUnknown()), S_OK);
        dtm->state = dsCOMMUNICATIONSET;
    }

    void TearDown() override {
        channel->faultOf = nullptr;
        dtm->releasing = true;
        client.AttachChannel(nullptr);
    }

    // Whether the DTM got there. The channel's log starts anew when it did.
    bool GoOnline(DWORD patienceMs = 20000) {
        dtm->state = dsGOINGONLINE;
        if (client.GoOnline(&ok) != S_OK) return false;
        Eventually([&] { return dtm->state != dsGOINGONLINE; }, patienceMs);
        if (dtm->state == dsONLINE) channel->log.clear();
        return dtm->state == dsONLINE;
    }

    HRESULT GoOffline() {
        dtm->state = dsGOINGOFFLINE;
        return client.GoOffline(&ok);
    }

    long Connections() {
        long count = -1;
        client.GetConnectionCount(&count);
        return count;
    }

    template <class Interface>
    ComPtr<Interface> Connection() {
        ComPtr<IUnknown> connection;
        ThrowIfFailed(client.GetConnectionByIndex(0, &connection));
        return Require<Interface>(connection);
    }
};
