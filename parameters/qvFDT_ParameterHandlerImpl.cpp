// The records and their members, as they are: nothing here marks the data set or sets off a relation.

#include "parameters/qvFDT_ParameterHandlerImpl.h"

#include "interfaces/DtmCore.h"
#include "interfaces/DtmServices.h"
#include "parameters/ParameterValidation.h"
#include "parameters/PrivateProperties.h"
#include "support/DisplayText.h"
#include "support/Enumerations.h"
#include "support/VariantConversion.h"
#include "support/translation/TranslatedText.h"

namespace {

std::wstring LabelsOf(const ParInfo& record, const VARIANT& value) {
    if (record.m_eValueKind == VALUE_KIND_ENUM) {
        const auto entry = FindEnumEntryByValue(record.m_vEnumeration, EnumerationKey(record, value));
        return entry ? entry->text : L"";
    }
    if (record.m_eValueKind != VALUE_KIND_BITENUM) return {};

    const ULONG bits = VariantToULong(value);
    std::wstring labels;
    for (const EnumEntry& entry : GetEnumEntries(record.m_vEnumeration)) {
        if (entry.value & bits) labels += labels.empty() ? entry.text : L" | " + entry.text;
    }
    return labels.empty() ? L" " : labels;
}

}  // namespace

CqvFDT_ParameterHandlerImpl::CqvFDT_ParameterHandlerImpl()
    : m_controls(*this),
      m_relations([this](const Relation& relation) { return Attempt([&] { ApplyRelation(relation); }); }) {}

ParameterId CqvFDT_ParameterHandlerImpl::IdOf(const VARIANT& id) {
    const ParameterId number = VariantToULong(id);
    if (number == par::None) Throw(E_INVALIDARG);
    return number;
}

long CqvFDT_ParameterHandlerImpl::StateOfTheDtm() const {
    long state = dsCONSTRUCTING;
    if (const auto dtm = Self<IqvFdtBaseDTM>()) ThrowIfFailed(dtm->GetDtmState(&state));
    return state;
}

bool CqvFDT_ParameterHandlerImpl::DeviceIsOnline() const {
    return StateOfTheDtm() == dsONLINE;
}

HRESULT CqvFDT_ParameterHandlerImpl::RaiseEvent(DtmEvent event, const CFdtVariant& data) const {
    return Require<IqvFdtDtmEvents>(ControllingUnknown())->OnDtmEvent(CFdtVariant(static_cast<LONG>(event)), data);
}

std::vector<ParInfo> CqvFDT_ParameterHandlerImpl::Records() const {
    std::vector<ParInfo> records;
    records.reserve(m_parameters.Count());
    for (const ParameterId id : ParameterIds()) records.push_back(GetResolvedParameterInfo(id));
    return records;
}

void CqvFDT_ParameterHandlerImpl::AddParameter(ParInfo record) {
    if (HasParameter(record.m_lId)) return;
    if (record.m_eValueKind == VALUE_KIND_REFERENCE) {
        m_controls.AddParameterReference(record.m_lId, VariantToULong(record.m_vValue));
    }
    m_parameters.Add(std::move(record));
}

void CqvFDT_ParameterHandlerImpl::RemoveParameter(ParameterId id) {
    m_parameters.Remove(id);
    m_controls.RemoveParameterReference(id);
}

void CqvFDT_ParameterHandlerImpl::RemoveAllParameters() {
    for (const ParameterId id : ParameterIds()) m_controls.RemoveParameterReference(id);
    m_parameters.Clear();
}

void CqvFDT_ParameterHandlerImpl::SetFlag(ParameterId id, ULONG flag, bool set) {
    ULONG& flags = m_parameters.Referent(id).m_lFlags;
    flags = WithFlag(flags, flag, set);
}

void CqvFDT_ParameterHandlerImpl::SetMember(ParameterId id, ParameterMember member, const CFdtVariant& value) {
    m_parameters.SetMember(id, member, value);
}

std::vector<ParameterId> CqvFDT_ParameterHandlerImpl::ClearDeviceValues() {
    const KnownValuesChange change(*this);
    std::vector<ParameterId> cleared;
    for (const ParameterId id : ParameterIds()) {
        if (!GetDeviceValue(id).IsEmpty()) cleared.push_back(id);
        SetDeviceValue(id, {});
    }
    m_forgotten.clear();
    OnDeviceValuesForgotten();
    return cleared;
}

std::wstring CqvFDT_ParameterHandlerImpl::GetEnumerationText(ParameterId id, const VARIANT& value) const {
    const std::wstring labels = LabelsOf(m_parameters.Referent(id), value);
    return EscapeXmlAttributeText(labels.empty() ? VariantToDisplayText(value) : labels);
}

void CqvFDT_ParameterHandlerImpl::TranslateEnumeration(ParameterId id) {
    const ParInfo record = GetResolvedParameterInfo(id);
    if (record.m_eValueKind != VALUE_KIND_ENUM && record.m_eValueKind != VALUE_KIND_BITENUM) return;
    // Without translations the entries stay as they are written.
    if (!Self<IqvFdtTranslation>()) return;

    std::vector<std::wstring> entries;
    for (size_t i = 0; i < TextsOf(record.m_vEnumeration).size(); ++i) {
        const EnumEntry entry = GetEnumEntry(record.m_vEnumeration, i);
        const std::wstring path = FormatBSTR(
            L"localization/DTM/EnumerationList/Enumeration[@id=\"%u\"]/EnumerationEntry[@id=\"%d\"]", id, entry.value);
        const std::wstring text = TranslatedText(ControllingUnknown(), path).value_or(entry.text);
        entries.push_back(FormatBSTR(L"%ld;%s", entry.value, text));
    }
    SetMember(id, PARINFO_ENUMERATION, MakeTextArray(entries));
}

HRESULT CqvFDT_ParameterHandlerImpl::GetPrivateProperty(ParameterId id, const std::wstring& name,
                                                        VARIANT* value) const {
    const CFdtVariant& properties = m_parameters.At(id).m_vPrivateProperties;
    if (properties.vt != VT_BSTR) return E_NOTIMPL;
    auto property = ReadPrivateProperty(TextOf(properties.bstrVal), name);
    if (!property) return S_FALSE;
    *value = property->Detach();
    return S_OK;
}

HRESULT CqvFDT_ParameterHandlerImpl::SetPrivateProperty(ParameterId id, const std::wstring& name,
                                                        const VARIANT& value) {
    CFdtVariant& properties = m_parameters.At(id).m_vPrivateProperties;
    if (properties.vt != VT_BSTR) return E_NOTIMPL;
    const auto changed = WithPrivateProperty(TextOf(properties.bstrVal), name, value);
    if (!changed) return S_FALSE;
    properties = *changed;
    return S_OK;
}

STDMETHODIMP CqvFDT_ParameterHandlerImpl::IsAvailable(VARIANT_BOOL* available) noexcept {
    RETURN_IF_NULL(available, E_INVALIDARG);
    *available = VARIANT_TRUE;
    return S_OK;
}

STDMETHODIMP CqvFDT_ParameterHandlerImpl::GetParameterCount(VARIANT* count) noexcept {
    RETURN_IF_NULL(count, E_INVALIDARG);
    *count = CFdtVariant(static_cast<ULONG>(m_parameters.Count())).Detach();
    return S_OK;
}

STDMETHODIMP CqvFDT_ParameterHandlerImpl::GetParameterId(VARIANT position, VARIANT* id) noexcept try {
    RETURN_IF_NULL(id, E_INVALIDARG);
    *id = CFdtVariant(m_parameters.IdAt(VariantToULong(position))).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterHandlerImpl::GetInfo(VARIANT id, VARIANT mask, VARIANT* value) noexcept try {
    RETURN_IF_NULL(value, E_INVALIDARG);
    const ParameterId parameter = VariantToULong(id);
    if (mask.vt == VT_BSTR) return GetPrivateProperty(parameter, TextOf(mask.bstrVal), value);

    const ULONG member = VariantToULong(mask);
    *value = (member == PARINFO_EXISTS ? HasParameter(parameter) : m_parameters.GetMember(parameter, member)).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterHandlerImpl::SetInfo(VARIANT id, VARIANT mask, VARIANT value) noexcept try {
    const ParameterId parameter = VariantToULong(id);
    if (mask.vt == VT_BSTR) return SetPrivateProperty(parameter, TextOf(mask.bstrVal), value);

    const ULONG member = VariantToULong(mask);
    if (member == PARINFO_DEVICE_VALUE && value.vt == VT_EMPTY)
        ForgetDeviceValue(parameter);
    else if (member == PARINFO_DEVICE_VALUE)
        SetDeviceValue(parameter, value);
    else if (member != PARINFO_EXISTS)
        m_parameters.SetMember(parameter, member, value);
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterHandlerImpl::ChangeFlag(VARIANT id, long flag, VARIANT_BOOL set) noexcept try {
    SetFlag(VariantToULong(id), static_cast<ULONG>(flag), set != VARIANT_FALSE);
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterHandlerImpl::GetParameterValue(VARIANT id, VARIANT* value) noexcept {
    return GetInfo(id, CFdtVariant(PARINFO_VALUE), value);
}

STDMETHODIMP CqvFDT_ParameterHandlerImpl::GetParameterKind(VARIANT id, VARIANT* kind) noexcept {
    return GetInfo(id, CFdtVariant(PARINFO_KIND), kind);
}

STDMETHODIMP CqvFDT_ParameterHandlerImpl::GetParameterAddress(VARIANT id, VARIANT* address) noexcept {
    return GetInfo(id, CFdtVariant(PARINFO_ADDRESS), address);
}

STDMETHODIMP CqvFDT_ParameterHandlerImpl::SetParameterAddress(VARIANT id, VARIANT address) noexcept {
    return SetInfo(id, CFdtVariant(PARINFO_ADDRESS), address);
}

STDMETHODIMP CqvFDT_ParameterHandlerImpl::GetParameterVariant(VARIANT id, VARIANT* value, BSTR* name, VARTYPE* type,
                                                              VARIANT* minimum, VARIANT* maximum, VARIANT* defaultValue,
                                                              VARIANT* flags) noexcept try {
    const ParameterId parameter = IdOf(id);
    const ParInfo& record = m_parameters.Referent(parameter);
    const std::wstring& ownName = m_parameters.At(parameter).m_bsName;

    // Every copy is made before the first is handed out, so that a failure leaves the caller nothing to free.
    Bstr nameCopy = name && !ownName.empty() ? Bstr(ownName) : Bstr();
    std::pair<VARIANT*, CFdtVariant> outputs[] = {{value, record.m_vValue},
                                                  {minimum, record.m_vMin},
                                                  {maximum, record.m_vMax},
                                                  {defaultValue, record.m_vDefault},
                                                  {flags, record.m_lFlags}};
    for (auto& [output, member] : outputs) {
        if (output) *output = member.Detach();
    }
    if (name) *name = nameCopy.Detach();
    if (type) *type = record.m_vtDataType;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterHandlerImpl::SetParameterVariant(VARIANT id, VARIANT* value, VARIANT* flags) noexcept try {
    ParInfo& record = m_parameters.Referent(IdOf(id));
    CFdtVariant typed = value ? Converted(*value, record.m_vtDataType) : record.m_vValue;
    if (flags) record.SetMember(PARINFO_FLAGS, *flags);
    record.m_vValue = std::move(typed);
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterHandlerImpl::LoadParameters(IUnknown* stream, VARIANT_BOOL* done) noexcept try {
    RETURN_IF_NULL(done, E_INVALIDARG);
    *done = VARIANT_FALSE;
    ApplyParameterBlock(ReadBlock(Require<IStream>(stream, E_INVALIDARG).Get(), m_blockFormat));
    *done = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

// The range flag of a stored value is judged as an imported one's is: whoever wrote the image may have judged
// otherwise. The relations are worked out on the loaded values as at set-up: by the configuration that follows a
// load, or here in an instance that is configured already.
void CqvFDT_ParameterHandlerImpl::ApplyParameterBlock(const ParameterBlock& block) {
    const KnownValuesChange change(*this);
    const bool configured = StateOfTheDtm() >= dsCONFIGURED;
    MergeParameterBlock(block, m_parameters, configured ? SetUpFlags::OfTheInstance : SetUpFlags::FromTheTable);
    if (configured) {
        const HandlerBracket modification(*this);
        Attempt([this] { RecalculateRelations(ValueSource::DataSet); });
    }
    for (const StoredParameter& stored : block)
        if (HasParameter(stored.id)) RevalidateParameter(stored.id);
}

STDMETHODIMP CqvFDT_ParameterHandlerImpl::SaveParameters(IUnknown* stream, VARIANT_BOOL* done) noexcept try {
    RETURN_IF_NULL(done, E_INVALIDARG);
    *done = VARIANT_FALSE;
    WriteParameterBlock(Require<IStream>(stream, E_INVALIDARG).Get(), m_parameters, m_blockFormat);
    *done = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT
