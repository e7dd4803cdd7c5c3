// The system-management services, for whoever holds the connection.

#include <algorithm>

#include "communication/connection/ServiceCalls.h"
#include "communication/connection/qvFDT_FFH1ConnectionImpl.h"
#include "platform/SafeArray.h"

namespace {

// Stands in the place of an HRESULT where the channel has reported a communication error.
constexpr auto kCommunicationErrorMark = static_cast<HRESULT>(0xDEADF00D);

void RequireSuccess(const SqvFDT_FFH1_SmStandardResponse& response, SmServiceId service) {
    if (response.smServiceID != service) FailService(E_POINTER, L"wrong service ID");
    if (response.reasonCode == ReasonCode::Success) return;
    const wchar_t* reason = LookupEnumName(response.reasonCode);
    if (!reason) FailService(E_FAIL, L"service failed, could not map reason code");
    FailService(E_FAIL, FormatBSTR(L"service failed with reason: %s", reason));
}

SqvFDT_FFH1_SmFindTagQuery QueryAt(USHORT linkId, USHORT nodeId, USHORT selector) {
    SqvFDT_FFH1_SmFindTagQuery query;
    query.dataLinkAddress = DataLinkAddress(linkId, nodeId, selector);
    return query;
}

template <class Part>
const Part& RequireReplyPart(const std::optional<Part>& part) {
    if (!part) FailService(E_UNEXPECTED, L"unexpected reply type");
    return *part;
}

// The outputs that every find-tag query has.
class PlaceOutputs {
public:
    PlaceOutputs(USHORT* linkId1, USHORT* nodeId1, USHORT* selector1, USHORT* linkId2, USHORT* nodeId2,
                 USHORT* selector2, USHORT* nodeId)
        : m_outputs{linkId1, nodeId1, selector1, linkId2, nodeId2, selector2, nodeId} {
        for (const USHORT* output : m_outputs) RequireOutputs(output);
    }

    void Give(const SqvFDT_FFH1_SmFindTagReply& reply) const noexcept {
        const auto &first = reply.dataLinkAddress, &second = reply.dataLinkAddress2;
        const USHORT values[] = {first.linkId,  first.nodeId,    first.selector, second.linkId,
                                 second.nodeId, second.selector, reply.nodeId};
        for (size_t i = 0; i < std::size(values); ++i) *m_outputs[i] = values[i];
    }

private:
    USHORT* m_outputs[7];
};

// What the replies for a VFD and for a function block have in common.
template <class Part>
void GiveVfd(const Part& part, ULONG* vfdRef, BYTE* hasMoreVCRL, BYTE* moreVCRL, SHORT* versionOd, ULONG* listCount,
             VARIANT* indexes) {
    const auto& entries = part.indexList.entries;
    Variant array = MakeArray(VT_UI4, entries.size());
    std::ranges::transform(entries, ElementsOf<ULONG>(array, VT_UI4).begin(), &SqvFDT_FF_Index::index);
    *vfdRef = part.vfdRef;
    *hasMoreVCRL = part.moreVCRL.has_value();
    *moreVCRL = part.moreVCRL.value_or(false);
    *versionOd = part.versionOd;
    *listCount = part.indexList.listCount;
    *indexes = array.Detach();
}

}  // namespace

template <class Response, class Request>
Response CqvFDT_FFH1ConnectionImpl::SmTransaction(const Request& request) {
    const FFH1TransactResponseInfo response = ServiceStep(L"error during transaction", [&] {
        return ServiceTransaction({request, CommunicationReference()});
    });
    if (response.Code() == ServiceCode::CommunicationError)
        FailService(kCommunicationErrorMark, response.communicationError.communicationError);
    const Response* record = response.Record<Response>();
    if (!record) FailService(E_UNEXPECTED, L"unexpected response type");
    return *record;
}

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::SmSetPDTag(BSTR tag, USHORT nodeId, BSTR devID, VARIANT_BOOL hasClearPDTag,
                                                   VARIANT_BOOL clearPDTag, BSTR* error) noexcept try {
    RequireOutputs(error);
    SqvFDT_FFH1_SmSetPDTagRequest request;
    request.tag = TextOf(tag);
    request.nodeId = nodeId;
    request.devID = TextOf(devID);
    if (hasClearPDTag) request.clearPDTag = clearPDTag != VARIANT_FALSE;
    RequireSuccess(SmTransaction<SqvFDT_FFH1_SmStandardResponse>(request), SmServiceId::SmSetPDTag);
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::SmSetAddress(BSTR tag, USHORT nodeId, BYTE smAPClockSyncInterval,
                                                     BYTE smPrimaryAPTimePublisher, BSTR* error) noexcept try {
    RequireOutputs(error);
    SqvFDT_FFH1_SmSetAddressRequest request;
    request.tag = TextOf(tag);
    request.nodeId = nodeId;
    request.smAPClockSyncInterval = smAPClockSyncInterval;
    request.smPrimaryAPTimePublisher = smPrimaryAPTimePublisher;
    RequireSuccess(SmTransaction<SqvFDT_FFH1_SmStandardResponse>(request), SmServiceId::SmSetAddress);
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::SmClearAddress(BSTR tag, USHORT nodeId, BSTR devID, BSTR* error) noexcept try {
    RequireOutputs(error);
    SqvFDT_FFH1_SmClearAddressRequest request;
    request.tag = TextOf(tag);
    request.nodeId = nodeId;
    request.devID = TextOf(devID);
    RequireSuccess(SmTransaction<SqvFDT_FFH1_SmStandardResponse>(request), SmServiceId::SmClearAddress);
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::SmIdentify(USHORT linkId, USHORT nodeId, USHORT selector, VARIANT* devices,
                                                   BSTR* error) noexcept try {
    RequireOutputs(devices, error);
    SqvFDT_FFH1_SmIdentifyRequest request;
    request.dataLinkAddress = DataLinkAddress(linkId, nodeId, selector);
    const auto response = SmTransaction<SqvFDT_FFH1_SmIdentifyResponse>(request);

    std::vector<std::wstring> texts;
    for (const auto& entry : response.entries) texts.insert(texts.end(), {entry.tag, entry.devID});
    *devices = (texts.empty() ? Variant() : MakeVariantArray(texts)).Detach();
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::SmFindTagQueryPhysicalDevice(
    USHORT linkId, USHORT nodeId, USHORT selector, BSTR tag, USHORT* linkId1, USHORT* nodeId1, USHORT* selector1,
    USHORT* linkId2, USHORT* nodeId2, USHORT* selector2, USHORT* foundNodeId, BSTR* devID, BSTR* error) noexcept try {
    const PlaceOutputs place(linkId1, nodeId1, selector1, linkId2, nodeId2, selector2, foundNodeId);
    RequireOutputs(devID, error);
    auto query = QueryAt(linkId, nodeId, selector);
    query.queryPhysicalDevice.emplace().tag = TextOf(tag);

    const auto reply = SmTransaction<SqvFDT_FFH1_SmFindTagReply>(query);
    *devID = Bstr(RequireReplyPart(reply.replyPhysicalDevice).devID).Detach();
    place.Give(reply);
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::SmFindTagQueryVfd(
    USHORT linkId, USHORT nodeId, USHORT selector, BSTR tag, BSTR vfdTag, USHORT* linkId1, USHORT* nodeId1,
    USHORT* selector1, USHORT* linkId2, USHORT* nodeId2, USHORT* selector2, USHORT* foundNodeId, ULONG* vfdRef,
    BYTE* hasMoreVCRL, BYTE* moreVCRL, SHORT* versionOd, ULONG* listCount, VARIANT* indexes, BSTR* error) noexcept try {
    const PlaceOutputs place(linkId1, nodeId1, selector1, linkId2, nodeId2, selector2, foundNodeId);
    RequireOutputs(vfdRef, hasMoreVCRL, moreVCRL, versionOd, listCount, indexes, error);
    auto query = QueryAt(linkId, nodeId, selector);
    query.queryVfd.emplace().tag = TextOf(tag);
    query.queryVfd->vfdTag = TextOf(vfdTag);

    const auto reply = SmTransaction<SqvFDT_FFH1_SmFindTagReply>(query);
    GiveVfd(RequireReplyPart(reply.replyVfd), vfdRef, hasMoreVCRL, moreVCRL, versionOd, listCount, indexes);
    place.Give(reply);
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::SmFindTagQueryFb(USHORT linkId, USHORT nodeId, USHORT selector, BSTR tag,
                                                         VARIANT_BOOL hasElementID, ULONG elementID, USHORT* linkId1,
                                                         USHORT* nodeId1, USHORT* selector1, USHORT* linkId2,
                                                         USHORT* nodeId2, USHORT* selector2, USHORT* foundNodeId,
                                                         ULONG* vfdRef, BYTE* hasMoreVCRL, BYTE* moreVCRL,
                                                         SHORT* versionOd, ULONG* index, ULONG* listCount,
                                                         VARIANT* indexes, BSTR* error) noexcept try {
    const PlaceOutputs place(linkId1, nodeId1, selector1, linkId2, nodeId2, selector2, foundNodeId);
    RequireOutputs(vfdRef, hasMoreVCRL, moreVCRL, versionOd, index, listCount, indexes, error);
    auto query = QueryAt(linkId, nodeId, selector);
    query.queryFb.emplace().tag = TextOf(tag);
    if (hasElementID) query.queryFb->elementID = elementID;

    const auto reply = SmTransaction<SqvFDT_FFH1_SmFindTagReply>(query);
    GiveVfd(RequireReplyPart(reply.replyFb), vfdRef, hasMoreVCRL, moreVCRL, versionOd, listCount, indexes);
    *index = reply.replyFb->index.index;
    place.Give(reply);
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)
