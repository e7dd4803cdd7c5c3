#include "dtm/documents/qvFDT_InstanceDataAccessImpl.h"

#include "dtm/documents/FrameDocument.h"
#include "dtm/documents/ItemInfo.h"
#include "dtm/documents/ItemList.h"
#include "dtm/documents/ScopedDataSetLock.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"

namespace {

std::wstring ReadItem(DtmContext& dtm, const RequestedItem& item) {
    const auto parameter = item.Parameter(dtm.ParameterHandler());
    if (!Allows(parameter, PARAM_DEVICE_READ)) return ErrorEntry(item, Quality::Good, ItemError::InvalidValue);
    return ValueEntry(item, QualityOf(*parameter), parameter->m_vValue);
}

std::wstring WriteItem(DtmContext& dtm, const RequestedItem& item) {
    if (!dtm.HoldsDataSetLock()) return ErrorEntry(item, Quality::Bad, ItemError::NoLock, item.TimeText());
    CqvFDT_ParameterHandlerImpl& parameters = dtm.ParameterHandler();
    const auto parameter = item.Parameter(parameters);
    if (!parameter || !item.HasValue()) return ErrorEntry(item, Quality::Bad, ItemError::InvalidValue, item.TimeText());

    const auto value = Allows(parameter, PARAM_OFFLINE_WRITE) ? item.ValueFor(*parameter, parameters) : std::nullopt;
    if (!value) return ErrorEntry(item, Quality::Good, ItemError::InvalidValue);
    // The flag was the old value's. It goes first, because storing may make the frame save.
    parameters.SetFlag(parameter->m_lId, PARAM_RANGE_ERROR, false);
    const HRESULT stored = Attempt([&] { parameters.StoreValue(parameter->m_lId, *value); });
    return ValueEntry(item, SUCCEEDED(stored) ? Quality::Good : Quality::Bad, parameters.GetValue(parameter->m_lId));
}

}  // namespace

STDMETHODIMP CqvFDT_InstanceDataAccessImpl::GetItemList(BSTR* answer) noexcept try {
    if (!answer || !IsAboveObserver() || !InState(dsCONFIGURED, dsONLINE)) return S_FALSE;
    *answer = Bstr(BuildItemInfoList(*this, ItemAccess::Instance)).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_InstanceDataAccessImpl::Read(BSTR itemSelection, BSTR* answer) noexcept try {
    if (!answer || SysStringLen(itemSelection) == 0 || !AdmitsItemAccess(*this)) return S_FALSE;
    const XmlDocument request = LoadFrameDocument(*this, TextOf(itemSelection));
    RETURN_IF_NULL(request, S_FALSE);
    *answer =
        Bstr(AnswerItems(request, kItemsToRead, [&](const auto& item) { return ReadItem(*this, item); })).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_InstanceDataAccessImpl::Write(BSTR itemList, BSTR* answer) noexcept try {
    if (!answer || SysStringLen(itemList) == 0 || !AdmitsItemAccess(*this)) return S_FALSE;
    const XmlDocument request = LoadFrameDocument(*this, TextOf(itemList));
    RETURN_IF_NULL(request, S_FALSE);
    const auto alive = KeepAlive();
    const ScopedDataSetLock lock(*this);
    *answer =
        Bstr(AnswerItems(request, kItemsToWrite, [&](const auto& item) { return WriteItem(*this, item); })).Detach();
    return S_OK;
}
CATCH_AS_HRESULT
