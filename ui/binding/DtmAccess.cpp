#include "ui/binding/DtmAccess.h"

#include "interfaces/Communication.h"
#include "interfaces/DtmCore.h"
#include "interfaces/DtmServices.h"
#include "interfaces/DtmState.h"
#include "parameters/FmsAddress.h"
#include "platform/Com.h"
#include "support/Enumerations.h"
#include "support/VariantConversion.h"

CFdtVariant DtmAccess::Info(ULONG id, ParameterMember member) const {
    CFdtVariant value;
    ThrowIfFailed(Use<IqvFdtParameterInfo>()->GetInfo(CFdtVariant(id), CFdtVariant(member), value.Receive()));
    return value;
}

bool DtmAccess::Exists(ULONG id) const {
    return VariantToBool(Info(id, PARINFO_EXISTS));
}

bool DtmAccess::IsDeviceParameter(ULONG id) const {
    return VariantToULong(Info(id, PARINFO_KIND)) != PARAM_KIND_LOCAL;
}

ULONG DtmAccess::Flags(ULONG id) const {
    CFdtVariant flags;
    ThrowIfFailed(Use()->GetParameterVariant(CFdtVariant(id), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             flags.Receive()));
    return VariantToULong(flags);
}

VARTYPE DtmAccess::GetParameterDataType(ULONG id) const {
    VARTYPE type = VT_EMPTY;
    ThrowIfFailed(
        Use()->GetParameterVariant(CFdtVariant(id), nullptr, nullptr, &type, nullptr, nullptr, nullptr, nullptr));
    return type;
}

std::pair<CFdtVariant, CFdtVariant> DtmAccess::GetParameterLimits(ULONG id) const {
    return {Info(id, PARINFO_MINIMUM), Info(id, PARINFO_MAXIMUM)};
}

ValueKind DtmAccess::GetValueKind(ULONG id) const {
    return static_cast<ValueKind>(VariantToULong(Info(id, PARINFO_VALUE_KIND)));
}

CFdtVariant DtmAccess::GetEnumeration(ULONG id) const {
    return Info(id, PARINFO_ENUMERATION);
}

std::optional<std::wstring> DtmAccess::GetParameterUnit(ULONG id, bool fromDevice) const {
    const CFdtVariant unit = Info(id, PARINFO_UNIT);
    if (unit.vt == VT_BSTR) return TextOf(unit.bstrVal);
    if (unit.vt != VT_UI4) return std::nullopt;

    const ULONG unitId = unit.ulVal;
    const CFdtVariant value = fromDevice ? GetDeviceValue(unitId) : GetParameterValue(unitId);
    if (const auto number = TryConvert<LONG>(value); number && GetValueKind(unitId) == VALUE_KIND_ENUM)
        if (const auto item = FindEnumEntryByValue(GetEnumeration(unitId), *number)) return item->text;
    return TextOf(Converted(value, VT_BSTR).bstrVal);
}

std::wstring DtmAccess::GetParameterName(ULONG id) const {
    return VariantToBSTR(Info(id, PARINFO_NAME));
}

// A whole object goes on the bus as its sub-index 0.
std::optional<std::wstring> DtmAccess::GetDeviceAddress(ULONG id) const {
    const CFdtVariant address = Info(id, PARINFO_ADDRESS);
    if (address.vt != VT_BSTR) return std::nullopt;
    const auto place = ReadFmsAddress(LoadXmlString(TextOf(address.bstrVal)));
    if (!place) return std::nullopt;
    return FormatBSTR(L"%lu.%lu", place->index, place->subIndex.value_or(0));
}

CFdtVariant DtmAccess::GetParameterValue(ULONG id) const {
    CFdtVariant value;
    ThrowIfFailed(Use()->GetParameterValue(CFdtVariant(id), value.Receive()));
    return value;
}

void DtmAccess::SetParameterValue(ULONG id, const CFdtVariant& value) const {
    if (value.IsEmpty()) Throw(E_INVALIDARG);
    ThrowIfFailed(Use()->SetParameterValue(CFdtVariant(id), value));
}

CFdtVariant DtmAccess::GetDeviceValue(ULONG id) const {
    return Info(id, PARINFO_DEVICE_VALUE);
}

void DtmAccess::SetDeviceValue(ULONG id, const CFdtVariant& value) const {
    ThrowIfFailed(Use<IqvFdtParameterInfo>()->SetInfo(CFdtVariant(id), CFdtVariant(PARINFO_DEVICE_VALUE), value));
}

ULONG DtmAccess::Validate(ULONG id, const CFdtVariant& value) const noexcept {
    const auto validation = Query<IqvFdtParameterValidation>(m_handler);
    long flags = 0;
    if (!validation || FAILED(validation->ValidateValue(CFdtVariant(id), value, &flags))) return PARAM_RANGE_ERROR;
    return static_cast<ULONG>(flags);
}

bool DtmAccess::ValidateAndStore(ULONG id, const CFdtVariant& value) const {
    VARIANT_BOOL ok = VARIANT_FALSE;
    ThrowIfFailed(Use<IqvFdtParameterValidation>()->ValidateAndStore(CFdtVariant(id), value, &ok));
    return ok;
}

// The DTM takes a short answer for a success, though it leaves no value.
DtmAccess::ReadOutcome DtmAccess::ReadDeviceWithOutcome(ULONG id) const noexcept try {
    VARIANT_BOOL ok = VARIANT_FALSE;
    const HRESULT result = Use()->ReadDeviceParameterSync(CFdtVariant(id), &ok);
    if (result == E_ABORT) return ReadOutcome::Unanswered;
    return SUCCEEDED(result) && ok && !GetDeviceValue(id).IsEmpty() ? ReadOutcome::Read : ReadOutcome::Failed;
} catch (...) {
    return ReadOutcome::Failed;
}

// What the device does not accept, the DTM would put into the data set and call written.
DtmAccess::WriteOutcome DtmAccess::WriteDeviceWithOutcome(ULONG id, const CFdtVariant& value) const noexcept try {
    if (!IsOnline() || !(Flags(id) & PARAM_DEVICE_WRITE)) return WriteOutcome::Failed;
    VARIANT_BOOL ok = VARIANT_FALSE;
    const HRESULT result = Use()->WriteDeviceParameterSync(CFdtVariant(id), value, &ok);
    if (result == E_ABORT) return WriteOutcome::Unanswered;
    return SUCCEEDED(result) && ok ? WriteOutcome::Confirmed : WriteOutcome::Failed;
} catch (...) {
    return WriteOutcome::Failed;
}

void DtmAccess::ForgetDeviceValues() const noexcept {
    if (const auto values = Query<IqvFdtDeviceValues>(m_handler)) values->ForgetDeviceValues();
}

void DtmAccess::ForgetDeviceValue(ULONG id) const noexcept {
    Attempt([&] { SetDeviceValue(id, {}); });
}

HRESULT DtmAccess::RequestRead(ULONG id) const noexcept try {
    VARIANT_BOOL sent = VARIANT_FALSE;
    RETURN_IF_FAILED(Use()->ReadDeviceParameter(CFdtVariant(id), &sent));
    return sent ? S_OK : S_FALSE;
}
CATCH_AS_HRESULT

HRESULT DtmAccess::RequestWrite(ULONG id, const CFdtVariant& value) const noexcept try {
    VARIANT_BOOL sent = VARIANT_FALSE;
    RETURN_IF_FAILED(Use()->WriteDeviceParameter(CFdtVariant(id), value, &sent));
    return sent ? S_OK : S_FALSE;
}
CATCH_AS_HRESULT

bool DtmAccess::IsOnline() const noexcept {
    const auto dtm = Query<IqvFdtBaseDTM>(m_handler);
    long state = dsCONSTRUCTING;
    return dtm && SUCCEEDED(dtm->GetDtmState(&state)) && state == dsONLINE;
}

void DtmAccess::ExpectLinkLoss(bool expected) const noexcept {
    if (const auto client = Query<IqvFdtExpectedLinkLoss>(m_handler)) client->ExpectLinkLoss(ToVariantBool(expected));
}

void DtmAccess::ConfirmLinkLoss() const noexcept {
    if (const auto client = Query<IqvFdtExpectedLinkLoss>(m_handler)) client->ConfirmLinkLoss();
}

HRESULT DtmAccess::FireEvent(DtmEvent event, const CFdtVariant& data) const noexcept {
    const auto events = Query<IqvFdtDtmEvents>(m_handler);
    RETURN_IF_NULL(events, E_FAIL);
    RETURN_IF_FAILED(events->OnDtmEvent(CFdtVariant(event), data));
    return S_OK;
}

int DtmAccess::ShowUserMessage(const std::wstring& text, const std::wstring& caption, UINT style) const noexcept {
    long answer = 0;
    const HRESULT result = Attempt([&] {
        return Use<IqvFdtActiveXContainer>()->ShowUserMessage(Bstr(text), Bstr(caption), CFdtVariant(style), &answer);
    });
    // With any other result the answer is the style's default button, which nobody has pressed.
    return result == S_OK ? answer : 0;
}
