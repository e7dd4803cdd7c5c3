#pragma once

#include <span>

#include "host/Eventually.h"
#include "host/FFH1Channel.h"
#include "host/FrameContainer.h"

enum class FdtVersion { V12, V121 };

struct FrameOptions {
    FdtVersion version = FdtVersion::V121;
    std::wstring userLevel = L"planningEngineer";
    std::wstring systemTag = L"FV-101";
};

// One DTM instance in a frame's project, with a frame container and a channel of its own.
// It uses the FDT interfaces alone. A step throws when the DTM fails or refuses it, and every wait pumps messages.
class HostedDtm {
public:
    // Creates the registered DTM, and does nothing with it yet.
    explicit HostedDtm(FrameOptions options = {});
    HostedDtm(ComPtr<IUnknown> dtm, FrameOptions options);
    HostedDtm(const HostedDtm&) = delete;
    HostedDtm& operator=(const HostedDtm&) = delete;
    // Takes back whatever the DTM still has; that takes 5 s while it has the channel.
    ~HostedDtm();

    const Object<FrameContainer> frame = Create<FrameContainer>();
    const Object<FFH1Channel> channel = Create<FFH1Channel>();
    const FrameOptions options;

    template <class Interface>
    ComPtr<Interface> As() const {
        return Require<Interface>(m_dtm);
    }

    // From creation to "configured", for a new instance and for a stored one.
    void SetUpNew();
    void SetUpStored(std::span<const BYTE> image);

    // Their single steps.
    void InitNewDataSet();
    void Load(std::span<const BYTE> image);
    void SetEnvironment();
    void SetEnvironmentOf(const std::wstring& frameVersion);
    void InitDeviceType();
    void Configure();

    std::vector<BYTE> Save();

    // Hands over the channel and waits until the DTM reports that it is online.
    void Connect();
    // Hands over the channel, whatever comes of it.
    void SetCommunication();
    // By what the DTM has told the frame.
    bool Online() const;
    // These wait for the DTM's report, and return its verdict.
    bool Upload();
    bool Download();
    void Disconnect();
    // The last step of that, and all that a DTM needs whose link is down.
    void ReleaseCommunication();

    // Prepares the DTM for its release, and drops it.
    void Release();

private:
    using Transfer = HRESULT (STDMETHODCALLTYPE IDtmOnlineParameter::*)(BSTR invokeId, BSTR path, VARIANT_BOOL* ok);

    bool RunTransfer(Transfer request, std::string_view report);

    ComPtr<IUnknown> m_dtm;
    bool m_hasEnvironment = false;
    bool m_hasChannel = false;
};
