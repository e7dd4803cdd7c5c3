// Reading and writing a whole list of parameters in the device.

#include "interfaces/Communication.h"
#include "interfaces/DtmCore.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "support/VariantConversion.h"

namespace {

// Runs a call whose last argument says whether it did its job.
template <class Call>
void Demand(Call call) {
    VARIANT_BOOL ok = VARIANT_FALSE;
    ThrowIfFailed(call(&ok));
    if (!ok) Throw(E_FAIL);
}

void MakeList(IqvFDTParamList& lists, const CFdtVariant& key, const std::vector<ParameterId>& members) {
    const CFdtVariant none;
    Demand([&](VARIANT_BOOL* ok) { return lists.CreateList(key, none, none, none, ok); });
    if (!members.empty())
        Demand([&](VARIANT_BOOL* ok) { return lists.AddMembers(key, MakeVariantArray(members), ok); });
}

std::vector<ParameterId> MembersOf(IqvFDTParamList& lists, const CFdtVariant& key) {
    CFdtVariant members;
    Demand([&](VARIANT_BOOL* ok) { return lists.GetMembers(key, members.Receive(), ok); });
    std::vector<ParameterId> ids;
    if (members.vt == kVariantArray) {
        for (const VARIANT& member : VariantsOf(members)) ids.push_back(VariantToULong(member));
    }
    return ids;
}

}  // namespace

STDMETHODIMP CqvFDT_ParameterHandlerImpl::UploadParameters(BSTR parameterPath, VARIANT_BOOL* ok) noexcept {
    return UploadParameters(parameterPath, nullptr, ok);
}

STDMETHODIMP CqvFDT_ParameterHandlerImpl::DownloadParameters(BSTR parameterPath, VARIANT_BOOL* ok) noexcept {
    return DownloadParameters(parameterPath, nullptr, ok);
}

STDMETHODIMP CqvFDT_ParameterHandlerImpl::UploadParameters(BSTR, BSTR invokeId, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    RequireTransferAllowed();
    const auto alive = KeepAlive();
    const KnownValuesChange change(*this);

    bool uploaded = false;
    {
        // Half-read values would give the relations a wrong picture; they are all applied afterwards.
        const ScopedValue suspended(m_relationsSuspended, true);
        // The DTM locks the data set, and comes back to UploadParameterGroup.
        uploaded = SUCCEEDED(RaiseEvent(DTMEVT_UPLOAD_LIST, TextOf(invokeId)));
    }
    Attempt([this] { RecalculateRelations(ValueSource::DataSet); });
    if (uploaded) SetDataSetState(DataSetState::AllDataLoaded);
    NotifyControls(AXN_CLEAR_DIRTY, uploaded);
    *ok = ToVariantBool(uploaded);
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterHandlerImpl::DownloadParameters(BSTR, BSTR invokeId, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    const auto dtm = Require<IqvFdtBaseDTM>(ControllingUnknown());
    RequireTransferAllowed();

    const CFdtVariant list = GetDownloadList();
    const HRESULT written = Attempt([&] {
        const HandlerBracket modification(*this);
        DownloadParameterGroup(list, TextOf(invokeId));
    });
    dtm->ShowProgress(Bstr(L""), 0, VARIANT_FALSE);
    RETURN_IF_FAILED(written);

    SetDataSetState(DataSetState::AllDataLoaded);
    NotifyControls(AXN_CLEAR_DIRTY_ONLINE, true);
    *ok = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterHandlerImpl::CancelTransfer(VARIANT_BOOL* ok) noexcept {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    m_cancelled = true;
    *ok = VARIANT_TRUE;
    return S_OK;
}

STDMETHODIMP CqvFDT_ParameterHandlerImpl::CancelTransfer(BSTR name, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    VARIANT_BOOL found = VARIANT_FALSE;
    RETURN_IF_FAILED(Require<IqvFDTCommClientTransferParamList2>(ControllingUnknown())->CancelTransfer(name, &found));
    return CancelTransfer(ok);
}
CATCH_AS_HRESULT

void CqvFDT_ParameterHandlerImpl::RequireTransferAllowed() const {
    if (m_cancelled) Throw(E_ABORT);
    if (!DeviceIsOnline()) Throw(E_FAIL);
}

CFdtVariant CqvFDT_ParameterHandlerImpl::GetUploadList() {
    return TransferList(L"UploadList", PARAM_DEVICE_READ);
}

CFdtVariant CqvFDT_ParameterHandlerImpl::GetDownloadList() {
    return TransferList(L"DownloadList", PARAM_DEVICE_WRITE);
}

CFdtVariant CqvFDT_ParameterHandlerImpl::TransferList(const wchar_t* name, ULONG access) {
    const auto lists = Require<IqvFDTParamList>(ControllingUnknown());
    CFdtVariant key(name);
    VARIANT_BOOL exists = VARIANT_FALSE;
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (SUCCEEDED(lists->ListExists(key, &exists, &ok)) && ok && exists) return key;

    std::vector<ParameterId> members;
    for (const ParInfo& record : Records()) {
        if (record.InDevice() && record.Has(access | PARAM_TRANSFER)) members.push_back(record.m_lId);
    }
    MakeList(*lists.Get(), key, members);
    return key;
}

void CqvFDT_ParameterHandlerImpl::UploadParameterGroup(const CFdtVariant& listKey, const std::wstring& cancelName) {
    TransferAudited(Direction::Read, listKey, cancelName);
}

void CqvFDT_ParameterHandlerImpl::DownloadParameterGroup(const CFdtVariant& listKey, const std::wstring& cancelName) {
    TransferAudited(Direction::Write, listKey, cancelName);
}

void CqvFDT_ParameterHandlerImpl::ReadParameterGroupQuiet(const CFdtVariant& listKey, const std::wstring& cancelName) {
    TransferGroup(Direction::Read, listKey, cancelName, false);
}

void CqvFDT_ParameterHandlerImpl::TransferAudited(Direction direction, const CFdtVariant& listKey,
                                                  const std::wstring& cancelName) {
    ThrowIfFailed(RaiseEvent(DTMEVT_AUDIT_TRANSACTION, VARIANT_TRUE));
    const ScopeExit endTransaction([this] { RaiseEvent(DTMEVT_AUDIT_TRANSACTION, VARIANT_FALSE); });
    TransferGroup(direction, listKey, cancelName, true);
}

// With the data set, a read stores its values there and a write takes them from there.
void CqvFDT_ParameterHandlerImpl::TransferGroup(Direction direction, const CFdtVariant& listKey,
                                                const std::wstring& cancelName, bool withDataSet) {
    const KnownValuesChange change(*this);
    const auto client = Require<IqvFDTCommClientTransferParamList2>(ControllingUnknown());
    const auto lists = Require<IqvFDTParamList>(ControllingUnknown());
    const bool reading = direction == Direction::Read;

    const std::vector<ParameterId> members = MembersOf(*lists.Get(), listKey);
    for (const ParameterId id : members) NotifyParameterAction(id, reading ? HOOK_BEFORE_READ : HOOK_BEFORE_WRITE);

    // The transfer gets a copy, which nobody changes while it pumps messages.
    const CFdtVariant copy(CreateGuidBSTR());
    const HRESULT transferred = Attempt([&] {
        MakeList(*lists.Get(), copy, members);
        Demand([&](VARIANT_BOOL* ok) {
            return reading ? client->ReadParameterList(copy, Bstr(cancelName), ToVariantBool(withDataSet), ok)
                           : client->WriteParameterList(copy, Bstr(cancelName), ToVariantBool(withDataSet), ok);
        });
    });
    Demand([&](VARIANT_BOOL* ok) { return lists->DeleteList(copy, ok); });
    ThrowIfFailed(transferred);

    for (const ParameterId id : members) NotifyParameterAction(id, reading ? HOOK_AFTER_READ : HOOK_AFTER_WRITE);
}
