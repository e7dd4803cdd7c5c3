#include "dtm/events/DtmEventHandlers.h"

#include "interfaces/ChannelObjects.h"
#include "interfaces/Communication.h"
#include "interfaces/DtmServices.h"
#include "interfaces/Notifications.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "platform/Handle.h"
#include "platform/Wait.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlQuery.h"

namespace {

constexpr DWORD kTerminationWaitMs = 60000;

bool HasConnections(IqvFdtChannel& channel) {
    CFdtVariant connections;
    return SUCCEEDED(channel.QueryConnections(connections.Receive())) &&
           TryConvert<ULONG>(connections).value_or(0) != 0;
}

// Up to the first channel that cannot be fetched.
std::vector<ComPtr<IqvFdtChannel>> ConnectedChannels(DtmContext& dtm) {
    const auto owner = dtm.Self<IDtmChannel>();
    ComPtr<IFdtChannelCollection> collection;
    long count = 0;
    if (!owner || FAILED(owner->GetChannels(&collection)) || !collection || FAILED(collection->get_Count(&count)))
        return {};

    std::vector<ComPtr<IqvFdtChannel>> connected;
    for (long position = 1; position <= count; ++position) {
        CFdtVariant index(position);
        ComPtr<IFdtChannel> item;
        if (FAILED(collection->get_Item(&index, &item)) || !item) break;
        if (const auto channel = Query<IqvFdtChannel>(item); channel && HasConnections(*channel.Get()))
            connected.push_back(channel);
    }
    return connected;
}

bool UserRefusesTermination(DtmContext& dtm) {
    long answer = IDYES;
    if (const auto container = dtm.Self<IqvFdtActiveXContainer>()) {
        container->ShowUserMessage(Bstr(dtm.ToolkitText(ToolkitMessage::ActiveConnections)),
                                   Bstr(dtm.ToolkitText(ToolkitMessage::ActiveConnectionsCaption)),
                                   CFdtVariant(ULONG{MB_YESNO | MB_ICONEXCLAMATION}), &answer);
    }
    return answer == IDNO;
}

void TerminateConnections(IqvFdtChannel& channel) {
    KernelHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done || FAILED(channel.Notify2(CFdtVariant(CHANNEL_END_CONNECTIONS), CFdtVariant(HandleToULong(done.get())))))
        return;
    // A channel that is late still signals the handle, so it must not be closed and reused.
    if (!WaitWithMessagePump(done.get(), kTerminationWaitMs)) static_cast<void>(done.release());
}

}  // namespace

HRESULT OnControlReadyEvent(DtmContext& dtm, const VARIANT& controlKey) noexcept try {
    const CqvFDT_ParameterHandlerImpl& parameters = dtm.ParameterHandler();
    parameters.NotifyControls(AXN_SET_DATASET_STATE, static_cast<USHORT>(parameters.GetDataSetState()));
    return dtm.FetchCyclicUpdateList(VariantToBSTR(controlKey));
}
CATCH_AS_HRESULT

HRESULT OnEvent4(DtmContext& dtm) noexcept try {
    if (!dtm.HoldsDataSetLock()) dtm.ParameterHandler().NotifyControls(AXN_SET_DATASET_EDITABLE, false);
    return S_OK;
}
CATCH_AS_HRESULT

HRESULT OnSubscriptionEvent(DtmContext& dtm, const VARIANT& parameterId, DtmEvent event) noexcept try {
    const auto subscriptions = Require<IqvFdtSubscriptions>(dtm.ControllingUnknown());
    CFdtVariant address;
    RETURN_IF_FAILED(dtm.ParameterHandler().GetParameterAddress(parameterId, address.Receive()));
    for (const XmlNode& protocol : SelectNodes(LoadXmlString(VariantToBSTR(address)), L"AddressInformation/Protocol")) {
        const Bstr protocolId(GetXmlValueBSTR(protocol, L"@id"));
        const HRESULT answer = event == DTMEVT_SUBSCRIBE ? subscriptions->Subscribe(protocolId, parameterId)
                                                         : subscriptions->Unsubscribe(protocolId, parameterId);
        if (SUCCEEDED(answer)) return S_OK;
    }
    return E_FAIL;
}
CATCH_AS_HRESULT

bool CheckChildConnections(DtmContext& dtm) noexcept {
    bool refused = false;
    Attempt([&] {
        if (ConnectedChannels(dtm).empty()) return;
        refused = UserRefusesTermination(dtm);
        if (refused) return;
        // Connections may have ended while the user decided, or while an earlier channel was waited for.
        for (const auto& channel : ConnectedChannels(dtm)) {
            if (HasConnections(*channel.Get())) TerminateConnections(*channel.Get());
        }
    });
    return !refused;
}
