#include "dtm/documents/qvFDT_DeviceDataAccessImpl.h"

#include "dtm/documents/FrameDocument.h"
#include "dtm/documents/ItemInfo.h"
#include "dtm/documents/ItemList.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "support/PackedRecords.h"

namespace {

// The value that the device has now; for a local parameter, the data set's.
std::optional<CFdtVariant> FetchValue(CqvFDT_ParameterHandlerImpl& parameters, const ParInfo& parameter) {
    const ParameterId id = parameter.m_lId;
    if (!parameter.InDevice()) return parameters.GetValue(id);

    VARIANT_BOOL read = VARIANT_FALSE;
    if (FAILED(parameters.ReadDeviceParameterSync(CFdtVariant(id), &read)) || !read) return std::nullopt;
    // A short answer succeeds, but leaves no value.
    const CFdtVariant value = parameters.GetDeviceValue(id);
    return value.IsEmpty() ? std::nullopt : std::optional(value);
}

bool SendValue(CqvFDT_ParameterHandlerImpl& parameters, ParameterId id, const CFdtVariant& value) {
    VARIANT_BOOL written = VARIANT_FALSE;
    return SUCCEEDED(parameters.WriteDeviceParameterSync(CFdtVariant(id), value, &written)) && written;
}

std::wstring ReadItem(DtmContext& dtm, const RequestedItem& item) {
    if (dtm.State() != dsONLINE) return ErrorEntry(item, Quality::Bad, ItemError::NoConnection);
    const auto parameter = item.Parameter(dtm.ParameterHandler());
    if (!Allows(parameter, PARAM_DEVICE_READ)) return ErrorEntry(item, Quality::Good, ItemError::InvalidValue);
    const auto value = FetchValue(dtm.ParameterHandler(), *parameter);
    return value ? ValueEntry(item, QualityOf(*parameter), *value)
                 : ErrorEntry(item, Quality::Bad, ItemError::InvalidValue);
}

std::wstring WriteItem(DtmContext& dtm, const RequestedItem& item) {
    if (!item.HasValue()) return {};
    if (dtm.State() != dsONLINE) return ErrorEntry(item, Quality::Bad, ItemError::NoConnection);
    CqvFDT_ParameterHandlerImpl& parameters = dtm.ParameterHandler();
    const auto parameter = item.Parameter(parameters);
    // The user may have changed since the request was accepted. What the DTM cannot yet decide, for want of a value
    // read on this link, waits for the device to tell it.
    if (dtm.IsAboveObserver() && Allows(parameter, PARAM_DEVICE_WRITE) && !parameter->Has(PARAM_UNDECIDED)) {
        const auto value = item.ValueFor(*parameter, parameters);
        if (value && SendValue(parameters, parameter->m_lId, *value))
            if (const auto readBack = FetchValue(parameters, *parameter))
                return ValueEntry(item, Quality::Good, *readBack);
    }
    return ErrorEntry(item, Quality::Bad, ItemError::InvalidValue);
}

HRESULT PostRequest(DtmContext& dtm, DtmThreadMessage job, BSTR invokeId, BSTR document) noexcept try {
    if (SysStringLen(invokeId) == 0 || SysStringLen(document) == 0) return S_FALSE;
    const auto alive = dtm.KeepAlive();
    if (!dtm.AdmitsOnlineRequest() || !dtm.EnsureOnline()) return S_FALSE;
    return dtm.PostDtmMessage(job, SqvFDT_InstanceDataRequest(TextOf(invokeId), TextOf(document)).Pack());
}
CATCH_AS_HRESULT

using Response = decltype(&IFrameSdaEvents::OnReadResponse);

HRESULT Respond(DtmContext& dtm, Response response, const std::wstring& invokeId, const std::wstring& document) {
    const auto frame = dtm.Frame<IFrameSdaEvents>();
    return frame ? (frame.Get()->*response)(Bstr(invokeId), Bstr(document)) : S_FALSE;
}

// A document that does not load is answered with an empty list.
HRESULT Execute(DtmContext& dtm, const VARIANT& packed, const wchar_t* query, decltype(ReadItem) serve,
                Response response) noexcept try {
    SqvFDT_InstanceDataRequest request;
    if (!request.Unpack(packed)) return S_FALSE;
    const auto alive = dtm.KeepAlive();
    const XmlDocument items = LoadFrameDocument(dtm, request.document);
    return Respond(dtm, response, request.invokeId,
                   AnswerItems(items, query, [&](const RequestedItem& item) { return serve(dtm, item); }));
}
CATCH_AS_HRESULT

}  // namespace

STDMETHODIMP CqvFDT_DeviceDataAccessImpl::CancelRequest(BSTR invokeId, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    if (SysStringLen(invokeId) == 0 || !AdmitsItemAccess(*this) || State() == dsCONFIGURED) return S_FALSE;
    const HRESULT posted = PostDtmMessage(SDA_CANCEL, CFdtVariant(TextOf(invokeId)));
    *ok = ToVariantBool(SUCCEEDED(posted));
    return posted;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_DeviceDataAccessImpl::ItemListRequest(BSTR invokeId) noexcept try {
    if (SysStringLen(invokeId) == 0 || !AdmitsItemAccess(*this)) return S_FALSE;
    return PostDtmMessage(SDA_ITEM_LIST, CFdtVariant(TextOf(invokeId)));
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_DeviceDataAccessImpl::ReadRequest(BSTR invokeId, BSTR itemSelection) noexcept {
    return PostRequest(*this, SDA_READ, invokeId, itemSelection);
}

STDMETHODIMP CqvFDT_DeviceDataAccessImpl::WriteRequest(BSTR invokeId, BSTR itemList) noexcept {
    return PostRequest(*this, SDA_WRITE, invokeId, itemList);
}

STDMETHODIMP CqvFDT_DeviceDataAccessImpl::ExecuteItemListRequest(BSTR invokeId) noexcept try {
    return Respond(*this, &IFrameSdaEvents::OnItemListResponse, TextOf(invokeId),
                   BuildItemInfoList(*this, ItemAccess::Device));
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_DeviceDataAccessImpl::ExecuteReadRequest(VARIANT request) noexcept {
    return Execute(*this, request, kItemsToRead, ReadItem, &IFrameSdaEvents::OnReadResponse);
}

STDMETHODIMP CqvFDT_DeviceDataAccessImpl::ExecuteWriteRequest(VARIANT request) noexcept {
    return Execute(*this, request, kItemsToWrite, WriteItem, &IFrameSdaEvents::OnWriteResponse);
}

// A request that is queued still runs, and is answered.
STDMETHODIMP CqvFDT_DeviceDataAccessImpl::ExecuteCancelRequest(BSTR) noexcept {
    return S_OK;
}
