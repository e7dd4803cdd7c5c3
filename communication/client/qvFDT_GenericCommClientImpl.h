#pragma once

#include <list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "communication/client/CommClientOwner.h"
#include "communication/client/ConnectionList.h"
#include "communication/client/LinkLossExpectation.h"
#include "interfaces/Communication.h"
#include "interfaces/DtmState.h"
#include "interfaces/Fdt.h"
#include "platform/ComObject.h"
#include "platform/Dual.h"
#include "platform/Handle.h"

class CqvFDT_BaseProtocolImpl;

// The DTM's one way to the fieldbus: it keeps the frame's channel, makes connections on it, follows them with the DTM's
// state, and routes each request to one of them.
class CqvFDT_GenericCommClientImpl : public virtual ComObject,
                                     protected virtual CommClientOwner,
                                     public Dual<IqvFdtCommunicationClient4>,
                                     public Dual<IqvFdtSyncCommunicationClient>,
                                     public Dual<IqvFdtCommClientOnlineState>,
                                     public Dual<IqvFdtCommClientParameterProtocol>,
                                     public Dual<IqvFdtCommClientInfo>,
                                     public Dual<IqvFDTGenericCommService>,
                                     public Dual<IqvFDTCommClientTransferParamList>,
                                     public Dual<IqvFDTCommClientTransferParamList2>,
                                     public Dual<IqvFdtConnectionManagement>,
                                     public Dual<IqvFdtDirectParameterAccess>,
                                     public Dual<IqvFdtConnectionObjectCallback>,
                                     public Dual<IqvFdtSubscriptions>,
                                     public Dual<IFdtCommunicationEvents>,
                                     public Dual<IFdtCommunicationEvents2>,
                                     public Dual<IqvFDTGenericCommService2>,
                                     public Dual<IqvFdtDeviceVerification>,
                                     public Dual<IqvFdtExpectedLinkLoss> {
public:
    using Interfaces =
        InterfaceTable<IqvFdtCommunicationClient4, IqvFdtSyncCommunicationClient, IqvFdtCommClientOnlineState,
                       IqvFdtCommClientParameterProtocol, IqvFdtCommClientInfo, IqvFDTGenericCommService,
                       IqvFDTCommClientTransferParamList, IqvFDTCommClientTransferParamList2,
                       IqvFdtConnectionManagement, IqvFdtDirectParameterAccess, IqvFdtConnectionObjectCallback,
                       IqvFdtSubscriptions, IFdtCommunicationEvents, IFdtCommunicationEvents2,
                       IqvFDTGenericCommService2, IqvFdtDeviceVerification, IqvFdtExpectedLinkLoss>;

    // IqvFdtCommunicationClient4. Another channel, or none, ends every connection on the old one.
    STDMETHODIMP AttachChannel(IUnknown* channel) noexcept override;
    STDMETHODIMP ReadParameter(VARIANT parameterId, VARIANT_BOOL* sent) noexcept override;
    STDMETHODIMP WriteParameter(VARIANT parameterId, VARIANT value, VARIANT_BOOL* sent) noexcept override;
    STDMETHODIMP ConnectChannel(VARIANT, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved1() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved2() noexcept override { return E_NOTIMPL; }

    // IqvFdtSyncCommunicationClient
    STDMETHODIMP ReadParameterSync(VARIANT parameterId, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP WriteParameterSync(VARIANT parameterId, VARIANT value, VARIANT_BOOL* ok) noexcept override;

    // IqvFdtCommClientOnlineState. A channel that answers inside the call has settled the state when these return.
    STDMETHODIMP GoOnline(VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP GoOffline(VARIANT_BOOL* ok) noexcept override;

    // IqvFdtCommClientParameterProtocol
    STDMETHODIMP GetBusInformation(BSTR* document, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP SetBusInformation(IUnknown* document, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP GetParameterProtocolText(VARIANT parameterId, BSTR* text) noexcept override;

    // IqvFdtCommClientInfo
    STDMETHODIMP QueryInfo(VARIANT kind, VARIANT value, VARIANT* answer) noexcept override;
    STDMETHODIMP QueryInfoEx(VARIANT kind, VARIANT value, VARIANT extra) noexcept override;

    // IqvFDTGenericCommService, IqvFDTGenericCommService2
    STDMETHODIMP GenericRequestSync(BSTR protocolId, VARIANT request, VARIANT parameter, VARIANT* response,
                                    VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP GenericRequest(BSTR protocolId, VARIANT cookie, BSTR requestId, VARIANT request, VARIANT parameter,
                                VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP Advise(IUnknown* listener, VARIANT* cookie, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP Unadvise(VARIANT cookie, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP UpdateParameterListAsync(VARIANT cookie, BSTR requestId, VARIANT listKey,
                                          VARIANT_BOOL* ok) noexcept override;

    // IqvFDTCommClientTransferParamList, IqvFDTCommClientTransferParamList2
    STDMETHODIMP ReadParameterList(VARIANT listKey, VARIANT_BOOL applyValues, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP WriteParameterList(VARIANT listKey, VARIANT_BOOL useDataSetValues, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP ReadParameterList(VARIANT listKey, BSTR cancelName, VARIANT_BOOL applyValues,
                                   VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP WriteParameterList(VARIANT listKey, BSTR cancelName, VARIANT_BOOL useDataSetValues,
                                    VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP CancelTransfer(BSTR cancelName, VARIANT_BOOL* found) noexcept override;

    // IqvFdtConnectionManagement
    STDMETHODIMP GetConnectionCount(LONG* count) noexcept override;
    STDMETHODIMP GetConnectionByIndex(LONG index, IUnknown** connection) noexcept override;
    STDMETHODIMP GetConnectionById(BSTR id, IUnknown** connection) noexcept override;
    STDMETHODIMP GetConnectionIdsForProtocol(BSTR protocolId, VARIANT* ids) noexcept override;
    STDMETHODIMP GetConnectedConnectionIds(VARIANT* ids) noexcept override;
    STDMETHODIMP CreateConnection(BSTR protocolId, BSTR* connectionId) noexcept override;
    STDMETHODIMP CloseConnection(BSTR id) noexcept override;

    // IqvFdtDirectParameterAccess
    STDMETHODIMP ReadParameterDirect(VARIANT parameterId, VARIANT* value) noexcept override;
    STDMETHODIMP WriteParameterDirect(VARIANT parameterId, VARIANT value) noexcept override;

    // IqvFdtConnectionObjectCallback
    STDMETHODIMP ConnectionAborted(BSTR connectionId) noexcept override;
    STDMETHODIMP ConnectResponse(BSTR connectionId, VARIANT_BOOL connected, VARIANT requestKey,
                                 BSTR text) noexcept override;
    STDMETHODIMP DisconnectResponse(BSTR connectionId, VARIANT_BOOL disconnected, VARIANT requestKey,
                                    BSTR text) noexcept override;

    // IqvFdtSubscriptions
    STDMETHODIMP Subscribe(BSTR protocolId, VARIANT items) noexcept override;
    STDMETHODIMP Unsubscribe(BSTR protocolId, VARIANT items) noexcept override;

    // IFdtCommunicationEvents, IFdtCommunicationEvents2. The channel answers to the connections, never to the DTM.
    STDMETHODIMP OnAbort(BSTR) noexcept override { return S_OK; }
    STDMETHODIMP OnConnectResponse(BSTR, BSTR) noexcept override { return S_OK; }
    STDMETHODIMP OnDisconnectResponse(BSTR, BSTR) noexcept override { return S_OK; }
    STDMETHODIMP OnTransactionResponse(BSTR, BSTR) noexcept override { return S_OK; }
    STDMETHODIMP OnConnectResponse2(BSTR, BSTR, BSTR) noexcept override { return S_OK; }

    // IqvFdtDeviceVerification
    STDMETHODIMP VerifyDevice(VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP GetVerificationSetting(VARIANT* status, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP SetVerificationSetting(VARIANT status, VARIANT_BOOL* ok) noexcept override;

    // IqvFdtExpectedLinkLoss
    STDMETHODIMP ExpectLinkLoss(VARIANT_BOOL expected) noexcept override;
    STDMETHODIMP ConfirmLinkLoss() noexcept override;

protected:
    CqvFDT_GenericCommClientImpl();
    ~CqvFDT_GenericCommClientImpl();

    // For the DTM's constructor: a protocol that it speaks, and the class of that protocol's connections.
    void AddSupportedProtocol(std::unique_ptr<CqvFDT_BaseProtocolImpl> protocol, REFCLSID connectionClass);

    // S_FALSE without a protocol.
    HRESULT BuildParameterAddressTable();

    // Takes the DTM online, once the device has accepted the first connection. Does nothing without one.
    void SetFirstConnected();

    // Auto-reset; set at the end of each verification.
    const Event& VerificationEvent() const noexcept { return m_verificationEvent; }

private:
    struct SSupportedProtocol {
        std::unique_ptr<CqvFDT_BaseProtocolImpl> protocol;
        std::wstring id;
        CLSID connectionClass;
    };
    struct STransferCancelEntry {
        std::wstring name;
        ComPtr<IqvFDTCommClientTransferParamList2> connection;
    };
    using ListOperation = HRESULT (STDMETHODCALLTYPE IqvFDTCommClientTransferParamList2::*)(VARIANT, BSTR, VARIANT_BOOL,
                                                                                            VARIANT_BOOL*);

    DtmState ClientState() const;
    void RequireClientState(DtmState state) const;

    std::vector<std::wstring> ChannelBusCategories() const;
    const SSupportedProtocol* FindSupportedProtocol(std::wstring_view id) const noexcept;
    void SelectProtocol(IUnknown* busInformation);
    CqvFDT_BaseProtocolImpl* CurrentOrFirstProtocol() const noexcept;
    void ReleaseProtocols();

    bool ConnectOver(const SSupportedProtocol& supported);
    SConnectionEntry CreateConnectionObject(const SSupportedProtocol& supported);
    void SetConnected(const std::wstring& connectionId, bool connected);
    void FollowConnections();
    void EndConnection(const std::wstring& connectionId);

    template <class Interface>
    ComPtr<Interface> ConnectionForAddress(const VARIANT& parameterId) const;
    template <class Interface>
    ComPtr<Interface> ConnectionForList(const VARIANT& listKey) const;
    ComPtr<IqvFDTGenericCommService> GenericService(BSTR protocolId = nullptr) const;
    HRESULT TransferList(ListOperation operation, const VARIANT& listKey, BSTR cancelName, VARIANT_BOOL option,
                         VARIANT_BOOL* ok);
    HRESULT RequestSubscription(const wchar_t* request, BSTR protocolId, const VARIANT& items);

    HRESULT VerifyDeviceData();
    HRESULT CompareVerificationData(std::span<const VARIANT> members, IqvFdtDirectParameterAccess& device);
    HRESULT EndVerification(VerificationStatus status, HRESULT result) noexcept;

    ComPtr<IFdtCommunication> m_channel;
    std::vector<SSupportedProtocol> m_supportedProtocols;
    CqvFDT_BaseProtocolImpl* m_currentProtocol = nullptr;
    ConnectionList m_connections;
    std::list<STransferCancelEntry> m_transfers;
    VerificationStatus m_eDeviceVerificationStatus = VerificationStatus::NotVerified;
    Event m_verificationEvent{Event::AutoReset};
    LinkLossExpectation m_linkLoss;
};
