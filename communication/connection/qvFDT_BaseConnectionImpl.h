#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "communication/connection/ListTransfers.h"
#include "communication/connection/PendingRequests.h"
#include "communication/connection/TransactionQueue.h"
#include "communication/protocol/qvFDT_BaseProtocolImpl.h"
#include "interfaces/Communication.h"
#include "interfaces/DtmCore.h"
#include "interfaces/Fdt.h"
#include "platform/ComObject.h"
#include "platform/Dual.h"
#include "support/xml/qvFDTXMLHandlerImpl.h"

// The DTM's end of one link through the frame's channel, and the parameter traffic on it. A derived class supplies the
// protocol, and opens and closes the relation with the device itself.
//
// The channel may answer inside a call or during any wait, and a lost link makes the client drop the connection there
// and then. So every operation holds on to the connection, and to its site, until it returns.
class CqvFDT_BaseConnectionImpl : public ComObject,
                                  public Dual<IqvFdtCommunicationClient4>,
                                  public Dual<IqvFdtSyncCommunicationClient>,
                                  public Dual<IqvFDTGenericCommService>,
                                  public Dual<IqvFDTGenericCommService2>,
                                  public Dual<IqvFdtCommClientOnlineState>,
                                  public Dual<IqvFDTConnectionObject>,
                                  public Dual<IqvFDTCommClientTransferParamList>,
                                  public Dual<IqvFDTCommClientTransferParamList2>,
                                  public Dual<IqvFdtDirectParameterAccess>,
                                  public Dual<IFdtCommunicationEvents> {
public:
    using Interfaces =
        InterfaceTable<IqvFdtCommunicationClient4, IqvFdtSyncCommunicationClient, IqvFDTGenericCommService2,
                       IqvFDTGenericCommService, IqvFdtCommClientOnlineState, IFdtCommunicationEvents,
                       IqvFDTConnectionObject, IqvFDTCommClientTransferParamList, IqvFDTCommClientTransferParamList2,
                       IqvFdtDirectParameterAccess>;

    // How long a request waits for the device's answer before it is given up.
    static constexpr DWORD kRequestTimeoutMs = 5000;

    // IqvFDTConnectionObject
    STDMETHODIMP Initialize(BSTR protocolId, IUnknown* dtm, IUnknown* channel, BSTR schemaPath,
                            BSTR* connectionId) noexcept override;
    STDMETHODIMP GetConnectionInfo(BSTR* connectionId, BSTR* protocolId, VARIANT_BOOL* connected) noexcept override;
    STDMETHODIMP Terminate() noexcept override;

    // IqvFdtCommClientOnlineState
    STDMETHODIMP GoOnline(VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP GoOffline(VARIANT_BOOL* ok) noexcept override;

    // IFdtCommunicationEvents
    STDMETHODIMP OnAbort(BSTR communicationReference) noexcept override;
    STDMETHODIMP OnConnectResponse(BSTR invokeId, BSTR response) noexcept override;
    STDMETHODIMP OnDisconnectResponse(BSTR invokeId, BSTR response) noexcept override;
    STDMETHODIMP OnTransactionResponse(BSTR invokeId, BSTR response) noexcept override;

    // IqvFdtCommunicationClient4
    STDMETHODIMP AttachChannel(IUnknown* channel) noexcept override;
    STDMETHODIMP ReadParameter(VARIANT parameterId, VARIANT_BOOL* sent) noexcept override;
    STDMETHODIMP WriteParameter(VARIANT parameterId, VARIANT value, VARIANT_BOOL* sent) noexcept override;
    STDMETHODIMP ConnectChannel(VARIANT connectInfo, VARIANT_BOOL* sent) noexcept override;
    STDMETHODIMP Reserved1() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved2() noexcept override { return E_NOTIMPL; }

    // IqvFdtSyncCommunicationClient
    STDMETHODIMP ReadParameterSync(VARIANT parameterId, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP WriteParameterSync(VARIANT parameterId, VARIANT value, VARIANT_BOOL* ok) noexcept override;

    // IqvFdtDirectParameterAccess
    STDMETHODIMP ReadParameterDirect(VARIANT parameterId, VARIANT* value) noexcept override;
    STDMETHODIMP WriteParameterDirect(VARIANT parameterId, VARIANT value) noexcept override;

    // IqvFDTCommClientTransferParamList, IqvFDTCommClientTransferParamList2
    STDMETHODIMP ReadParameterList(VARIANT listKey, VARIANT_BOOL applyValues, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP WriteParameterList(VARIANT listKey, VARIANT_BOOL useDataSetValues, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP ReadParameterList(VARIANT listKey, BSTR cancelName, VARIANT_BOOL applyValues,
                                   VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP WriteParameterList(VARIANT listKey, BSTR cancelName, VARIANT_BOOL useDataSetValues,
                                    VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP CancelTransfer(BSTR cancelName, VARIANT_BOOL* found) noexcept override;

    // IqvFDTGenericCommService, IqvFDTGenericCommService2
    STDMETHODIMP GenericRequestSync(BSTR protocolId, VARIANT request, VARIANT parameter, VARIANT* response,
                                    VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP GenericRequest(BSTR protocolId, VARIANT cookie, BSTR requestId, VARIANT request, VARIANT parameter,
                                VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP Advise(IUnknown* listener, VARIANT* cookie, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP Unadvise(VARIANT cookie, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP UpdateParameterListAsync(VARIANT cookie, BSTR requestId, VARIANT listKey,
                                          VARIANT_BOOL* ok) noexcept override;

protected:
    // What Initialize sets up and Terminate gives back.
    struct Site {
        ComPtr<IqvFdtBaseDTM> dtm;
        ComPtr<IqvFdtConnectionObjectCallback> client;
        ComPtr<IqvFdtParameterHandler4> parameters;
        std::unique_ptr<CqvFDT_BaseProtocolImpl> protocol;
        CqvFDTXMLHandlerImpl xml;
    };

    // The connection and its site, held for the length of an operation.
    struct Hold {
        ComPtr<IUnknown> connection;
        std::shared_ptr<Site> site;

        Site* operator->() const noexcept { return site.get(); }
    };

    explicit CqvFDT_BaseConnectionImpl(std::wstring protocolId) : m_protocolId(std::move(protocolId)) {}
    ~CqvFDT_BaseConnectionImpl() = default;

    virtual std::unique_ptr<CqvFDT_BaseProtocolImpl> CreateProtocol() const = 0;
    virtual std::wstring CreateAbortRequest(const std::wstring& reference) const = 0;
    // The link is up: starts to open the relation with the device, and calls Abandon if that has failed within the
    // time.
    virtual void OpenDevice(DWORD timeoutMs) = 0;
    // Takes leave of the device before a disconnect, pumping messages.
    virtual void CloseDevice() = 0;
    // Undoes CloseDevice, pumping messages. False when the device does not agree.
    virtual bool ReopenDevice() = 0;
    virtual void ForgetDevice() noexcept = 0;
    // The reference that parameter requests carry. May pump messages; throws E_FAIL when there is none.
    virtual std::wstring DeviceReference() = 0;

    // Throws the given code before Initialize and after Terminate.
    [[nodiscard]] Hold HoldSite(HRESULT missing = E_UNEXPECTED) const;
    // Throws E_UNEXPECTED without one.
    ComPtr<IFdtCommunication> Channel() const;
    // The channel's name for the link; empty while it is down.
    const std::wstring& CommunicationReference() const noexcept { return m_reference; }

    // Both pump messages, and throw unless the channel has confirmed.
    void ConnectSync();
    void DisconnectSync();
    // Gives the link up and tells the client, which drops the connection. Does nothing when the link is down already.
    void Abandon();

    // These end as the pending requests do.
    bool PostTransaction(const std::wstring& document, ChannelRequest::ResponseHandler onResponse, DWORD timeoutMs,
                         PendingRequests::EndHandler onEnd);
    HRESULT AwaitTransaction(const std::wstring& document, ChannelRequest::ResponseHandler onResponse,
                             const std::function<void()>& onSent = {});

private:
    enum class Link { Down, Connecting, Up };

    bool PostConnect(const ProtocolRequest& request);
    ChannelRequest BeginConnect(const ProtocolRequest& request);
    void EndConnecting() noexcept;
    HRESULT HandleConnectResponse(const VARIANT& key, const std::wstring& response);
    HRESULT DisconnectLink();
    void AbortLink();
    void DropLink();

    ChannelRequest Transaction(const std::wstring& document, ChannelRequest::ResponseHandler onResponse) const;
    HRESULT AwaitRequest(ChannelRequest request, const std::function<void()>& onSent);
    ChannelRequest ParameterExchange(const ProtocolRequest& request) const;
    HRESULT PostParameterRequest(const ProtocolRequest& request, VARIANT_BOOL* sent);
    HRESULT AwaitParameterRequest(const ProtocolRequest& request, const std::function<void()>& onSent = {});
    TransactionAnswer ParameterTransaction(const ProtocolRequest& request);
    HRESULT TransferList(const VARIANT& listKey, std::span<const ProtocolRequest> requests, BSTR cancelName,
                         bool goOnAfterFailure);

    std::optional<ChannelRequest> GenericTransaction(const VARIANT& request, const VARIANT& parameter,
                                                     std::shared_ptr<CFdtVariant> result);
    ComPtr<IqvFDTGenericCommServiceEvents> FindListener(const VARIANT& cookie) const;
    void TellListener(const VARIANT& cookie, const std::wstring& requestId, const VARIANT& parameter,
                      const VARIANT& result) const;

    const std::wstring m_protocolId;
    std::wstring m_connectionId;
    std::shared_ptr<Site> m_site;
    ComPtr<IFdtCommunication> m_channel;

    Link m_link = Link::Down;
    std::wstring m_reference;
    ULONGLONG m_connectStart = 0;
    bool m_connecting = false;
    bool m_disconnecting = false;

    PendingRequests m_pending{*this};
    STransactionQueue m_queue{m_pending, kRequestTimeoutMs};
    ListTransfers m_transfers;
    std::map<std::wstring, ComPtr<IqvFDTGenericCommServiceEvents>> m_listeners;
};
