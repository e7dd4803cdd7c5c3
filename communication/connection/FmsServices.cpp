// The FMS services, for whoever holds the connection. The DTM's own parameter traffic does not go through them.

#include "communication/connection/ServiceCalls.h"
#include "communication/connection/qvFDT_FFH1ConnectionImpl.h"
#include "communication/records/FmsRequests.h"
#include "communication/records/FmsResponses.h"
#include "platform/SafeArray.h"

namespace {

// The values of FmsGetOd's eAccessType.
enum class OdAccess : ULONG { Index, VariableName, VariableListName, DomainName, EventName, PiName, StartIndex };

// Both fill one alternative of a choice, if the value is of that alternative's type.
template <class Record>
bool TakeIndex(const VARIANT& value, std::optional<Record>& alternative) {
    if (value.vt == VT_UI4) alternative.emplace().index = value.ulVal;
    return alternative.has_value();
}

template <class Record>
bool TakeName(const VARIANT& value, std::optional<Record>& alternative) {
    if (value.vt == VT_BSTR) alternative.emplace().name = TextOf(value.bstrVal);
    return alternative.has_value();
}

template <class Name>
void TakeIndexOrName(const VARIANT& value, std::optional<SqvFDT_FF_Index>& index, std::optional<Name>& name,
                     const std::wstring& argument) {
    if (!TakeIndex(value, index) && !TakeName(value, name))
        FailService(E_INVALIDARG, L"could not init from " + argument);
}

template <class Request>
Request ForVariable(ULONG index, VARIANT_BOOL hasSubIndex, ULONG subIndex) {
    Request request;
    request.accessSpecification.index.index = index;
    if (hasSubIndex) request.subIndex.emplace().subIndex = subIndex;
    return request;
}

template <class Request>
Request ForDomain(const VARIANT& domain) {
    Request request;
    TakeIndexOrName(domain, request.accessSpecification.index, request.accessSpecification.name,
                    L"vAccessSpecificationDomain");
    return request;
}

bool TakeOdAccess(OdAccess access, const VARIANT& value, SqvFDT_FF_FmsAccessSpecificationOd& od) {
    switch (access) {
        case OdAccess::Index: return TakeIndex(value, od.index);
        case OdAccess::VariableName: return TakeName(value, od.variableName);
        case OdAccess::VariableListName: return TakeName(value, od.variableListName);
        case OdAccess::DomainName: return TakeName(value, od.domainName);
        case OdAccess::EventName: return TakeName(value, od.eventName);
        case OdAccess::PiName: return TakeName(value, od.piName);
        case OdAccess::StartIndex: return TakeIndex(value, od.startIndex);
    }
    FailService(E_INVALIDARG, L"unexpected/unhandled eAccessType");
}

// One item, or an array of them.
std::vector<Variant> ListItemsOf(const VARIANT& items) {
    const auto copy = [](const auto& elements) { return std::vector<Variant>(elements.begin(), elements.end()); };
    if (items.vt == kVariantArray) return copy(VariantsOf(items));
    if (items.vt == kTextArray) return copy(TextsOf(items));
    if (items.vt == (VT_ARRAY | VT_UI4)) return copy(ElementsOf<const ULONG>(items, VT_UI4));
    return {items};
}

template <class T, class Output>
void GiveOptional(const std::optional<T>& value, VARIANT_BOOL* present, Output* output) {
    *present = ToVariantBool(value.has_value());
    *output = value.value_or(T{});
}

}  // namespace

template <class Response>
Response CqvFDT_FFH1ConnectionImpl::FmsTransaction(const FFH1TransactRequestInfo& request) {
    const auto response = ServiceStep(L"error performing transaction", [&] {
        // An Initiate goes out under the link's reference and is answered under a new one.
        if (request.Code() == ServiceCode::FmsInitiateRequest) return ServiceTransaction(request);
        if (request.transactionReference.empty()) Throw(E_INVALIDARG);
        const auto answer = ServiceTransaction(request);
        if (answer.HasRecord() && answer.transactionReference != request.transactionReference) Throw(E_FAIL);
        return answer;
    });
    if (!response.HasRecord()) FailService(E_POINTER, L"transaction return struct is NULL");
    const Response* record = response.template Record<Response>();
    if (!record) FailService(E_FAIL, L"unexpected transaction response");
    return *record;
}

void CqvFDT_FFH1ConnectionImpl::ConfirmedFmsTransaction(const FFH1TransactRequestInfo& request,
                                                        ResponseType confirmation) {
    if (FmsTransaction<SqvFDT_FF_FmsStandardResponse>(request).responseType != confirmation)
        FailService(E_POINTER, L"wrong response type");
}

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::FmsInitiate(
    ULONG connectOption, BSTR tag, VARIANT_BOOL hasVersionOdCalling, SHORT versionOdCalling,
    VARIANT_BOOL hasProfileNumberCalling, USHORT profileNumberCalling, VARIANT_BOOL hasAccessProtectionCalling,
    VARIANT_BOOL accessProtectionCalling, VARIANT_BOOL hasPasswordCalling, BSTR passwordCalling, USHORT linkId,
    USHORT nodeId, USHORT selector, BSTR vfdTag, BSTR* reference, VARIANT_BOOL* hasVersionOd, SHORT* versionOd,
    VARIANT_BOOL* hasProfileNumber, USHORT* profileNumber, VARIANT_BOOL* hasAccessProtection, SHORT* accessProtection,
    VARIANT_BOOL* hasPassword, USHORT* password, BSTR* error) noexcept try {
    RequireOutputs(reference, hasVersionOd, versionOd, hasProfileNumber, profileNumber, hasAccessProtection,
                   accessProtection, hasPassword, password, error);
    SqvFDT_FF_FmsInitiateRequest request;
    request.connectOption = static_cast<ConnectOption>(connectOption);
    request.tag = TextOf(tag);
    if (hasVersionOdCalling) request.versionOdCalling = versionOdCalling;
    if (hasProfileNumberCalling) request.profileNumberCalling = profileNumberCalling;
    if (hasAccessProtectionCalling) request.accessProtectionSupportedCalling = accessProtectionCalling != VARIANT_FALSE;
    if (hasPasswordCalling) request.passwordAndAccessGroupsCalling = TextOf(passwordCalling);
    request.dataLinkAddress = DataLinkAddress(linkId, nodeId, selector);
    request.vfdTag.vfdTag = TextOf(vfdTag);

    const auto response = FmsTransaction<SqvFDT_FF_FmsInitiateResponse>({request, CommunicationReference()});
    *reference = Bstr(response.communicationReference).Detach();
    GiveOptional(response.versionOd, hasVersionOd, versionOd);
    GiveOptional(response.profileNumberCalled, hasProfileNumber, profileNumber);
    GiveOptional(response.accessProtectionSupportedCalled, hasAccessProtection, accessProtection);
    GiveOptional(response.passwordAndAccessGroupsCalled, hasPassword, password);
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::FmsAbort(BSTR reference, ULONG abortIdentifier, BYTE abortReason,
                                                 VARIANT_BOOL hasAbortDetail, BSTR abortDetail, BSTR* error) noexcept
    try {
    RequireOutputs(error);
    SqvFDT_FF_FmsAbortRequest request;
    request.abortIdentifier = static_cast<AbortIdentifier>(abortIdentifier);
    request.abortReason = abortReason;
    if (hasAbortDetail) request.abortDetail = TextOf(abortDetail);
    ConfirmedFmsTransaction({request, TextOf(reference)}, ResponseType::FmsAbort);
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::FmsStatus(BSTR reference, ULONG* logicalStatus, ULONG* physicalStatus,
                                                  VARIANT_BOOL* hasLocalDetail, BSTR* localDetail, BSTR* error) noexcept
    try {
    RequireOutputs(logicalStatus, physicalStatus, hasLocalDetail, localDetail, error);
    const auto response =
        FmsTransaction<SqvFDT_FF_FmsStatusResponse>({SqvFDT_FF_FmsStatusRequest(), TextOf(reference)});
    *logicalStatus = static_cast<ULONG>(response.logicalStatus);
    *physicalStatus = static_cast<ULONG>(response.physicalStatus);
    *hasLocalDetail = ToVariantBool(response.localDetail.has_value());
    *localDetail = response.localDetail ? Bstr(*response.localDetail).Detach() : nullptr;
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::FmsIdentify(BSTR reference, BSTR* vendor, BSTR* modelName, BSTR* revision,
                                                    BSTR* error) noexcept try {
    RequireOutputs(vendor, modelName, revision, error);
    const auto response =
        FmsTransaction<SqvFDT_FF_FmsIdentifyResponse>({SqvFDT_FF_FmsIdentifyRequest(), TextOf(reference)});
    *vendor = Bstr(response.vendor).Detach();
    *modelName = Bstr(response.modelName).Detach();
    *revision = Bstr(response.revision).Detach();
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::FmsRead(BSTR reference, ULONG index, VARIANT_BOOL hasSubIndex, ULONG subIndex,
                                                BSTR* data, BSTR* error) noexcept try {
    RequireOutputs(data, error);
    const auto request = ForVariable<SqvFDT_FF_FmsReadRequest>(index, hasSubIndex, subIndex);
    *data = Bstr(FmsTransaction<SqvFDT_FF_FmsReadResponse>({request, TextOf(reference)}).data).Detach();
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::FmsWrite(BSTR reference, ULONG index, VARIANT_BOOL hasSubIndex, ULONG subIndex,
                                                 BSTR data, BSTR* error) noexcept try {
    RequireOutputs(error);
    auto request = ForVariable<SqvFDT_FF_FmsWriteRequest>(index, hasSubIndex, subIndex);
    request.data = TextOf(data);
    ConfirmedFmsTransaction({request, TextOf(reference)}, ResponseType::FmsWrite);
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::FmsDefineVariableList(BSTR reference, BSTR accessProtection,
                                                              VARIANT_BOOL hasByteArray, BSTR byteArray,
                                                              ULONG listCount, VARIANT vVariableListItems,
                                                              VARIANT_BOOL hasListName, BSTR listName, ULONG* index,
                                                              BSTR* error) noexcept try {
    RequireOutputs(index, error);
    SqvFDT_FF_FmsDefineVariableListRequest request;
    request.accessProtection = TextOf(accessProtection);
    if (hasByteArray) request.byteArray = TextOf(byteArray);
    request.listCount = listCount;
    for (const Variant& value : ListItemsOf(vVariableListItems)) {
        auto& item = request.items.emplace_back();
        TakeIndexOrName(value, item.index, item.variableName, L"vVariableListItems");
    }
    if (hasListName) request.variableListName.emplace().name = TextOf(listName);
    *index = FmsTransaction<SqvFDT_FF_FmsDefineVariableListResponse>({request, TextOf(reference)}).index.index;
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::FmsDeleteVariableList(BSTR reference, VARIANT vAccessSpecificationVL,
                                                              BSTR* error) noexcept try {
    RequireOutputs(error);
    SqvFDT_FF_FmsDeleteVariableListRequest request;
    TakeIndexOrName(vAccessSpecificationVL, request.accessSpecification.index, request.accessSpecification.name,
                    L"vAccessSpecificationVL");
    ConfirmedFmsTransaction({request, TextOf(reference)}, ResponseType::FmsDeleteVariableList);
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::FmsGetOd(BSTR reference, VARIANT_BOOL allAttributes, VARIANT_BOOL startFlag,
                                                 ULONG eAccessType, VARIANT vAccessSpecificationOd,
                                                 VARIANT_BOOL* moreFollows, BYTE* numberOfObjectDescriptions,
                                                 BSTR* objectDescriptions, BSTR* error) noexcept try {
    RequireOutputs(moreFollows, numberOfObjectDescriptions, objectDescriptions, error);
    SqvFDT_FF_FmsGetOdRequest request;
    request.allAttributes = allAttributes != VARIANT_FALSE;
    request.startFlag = startFlag != VARIANT_FALSE;
    if (!TakeOdAccess(static_cast<OdAccess>(eAccessType), vAccessSpecificationOd, request.accessSpecification))
        FailService(E_INVALIDARG, L"wrong type in vAccessSpecificationOd");

    const auto response = FmsTransaction<SqvFDT_FF_FmsGetOdResponse>({request, TextOf(reference)});
    *moreFollows = ToVariantBool(response.moreFollows);
    *numberOfObjectDescriptions = response.numberOfObjectDescriptions;
    *objectDescriptions = Bstr(response.data).Detach();
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::FmsGenericInitiateDownloadSequence(BSTR reference,
                                                                           VARIANT vAccessSpecificationDomain,
                                                                           BSTR* error) noexcept try {
    RequireOutputs(error);
    const auto request = ForDomain<SqvFDT_FF_FmsGenInitDloadSequenceReq>(vAccessSpecificationDomain);
    ConfirmedFmsTransaction({request, TextOf(reference)}, ResponseType::FmsGenericInitiateDownloadSequence);
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::FmsGenericDownloadSegment(BSTR reference, VARIANT_BOOL moreFollows,
                                                                  VARIANT vAccessSpecificationDomain, BSTR data,
                                                                  BSTR* error) noexcept try {
    RequireOutputs(error);
    auto request = ForDomain<SqvFDT_FF_FmsGenDloadSegmentReq>(vAccessSpecificationDomain);
    request.moreFollows = moreFollows != VARIANT_FALSE;
    request.data = TextOf(data);
    ConfirmedFmsTransaction({request, TextOf(reference)}, ResponseType::FmsGenericDownloadSegment);
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::FmsGenericTerminateDownloadSequence(BSTR reference,
                                                                            VARIANT vAccessSpecificationDomain,
                                                                            VARIANT_BOOL* hasFinalResult,
                                                                            VARIANT_BOOL* finalResult,
                                                                            BSTR* error) noexcept try {
    RequireOutputs(hasFinalResult, finalResult, error);
    const auto request = ForDomain<SqvFDT_FF_FmsGenTerminateDloadSequenceReq>(vAccessSpecificationDomain);
    const auto response = FmsTransaction<SqvFDT_FF_FmsGenTerminateDloadSequenceResp>({request, TextOf(reference)});
    *hasFinalResult = ToVariantBool(response.finalResult.has_value());
    *finalResult = ToVariantBool(response.finalResult.value_or(false));
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)
