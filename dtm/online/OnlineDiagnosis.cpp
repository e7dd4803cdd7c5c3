#include "dtm/online/OnlineDiagnosis.h"

#include "interfaces/Communication.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "support/FdtNames.h"
#include "support/VariantConversion.h"

namespace {

constexpr wchar_t kCompareDocument[] =
    L"<?xml version=\"1.0\"?> <FDT xmlns=\"x-schema:DTMOnlineCompareSchema.xml\" "
    L"\t\txmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"> \t%s </FDT> ";
constexpr wchar_t kCompareResult[] = L"<CompareResult statusFlag=\"%s\"/> ";
constexpr wchar_t kCommunicationError[] = L"<fdt:CommunicationError communicationError=\"dtmSpecific\" tag=\"tag\"/>";

constexpr wchar_t kStatusDocument[] =
    L"<?xml version=\"1.0\"?> <FDT xmlns=\"x-schema:DTMDeviceStatusSchema.xml\" "
    L"\t\txmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"> \t<DtmDeviceStatus fdt:statusFlag=\"%s\"/> </FDT> ";

bool IsReadable(const ParInfo& parameter) noexcept {
    return parameter.InDevice() && parameter.Has(PARAM_DEVICE_READ);
}

// Reads the wanted parameters one by one, for as long as the visitor answers true.
// False when the device is not to be had, or a read fails.
template <class Filter, class Visitor>
bool ReadFromDevice(DtmContext& dtm, const Filter& wanted, const Visitor& visit) {
    if (!dtm.EnsureOnline() || dtm.State() != dsONLINE) return false;

    const auto device = Require<IqvFdtDirectParameterAccess>(dtm.ControllingUnknown());
    const ScopeExit endProgress([&] { dtm.ReportProgress({}, 0, false); });
    const std::vector<ParInfo> records = dtm.ParameterHandler().Records();
    for (size_t index = 0; index < records.size(); ++index) {
        const ParInfo& parameter = records[index];
        if (!wanted(parameter)) continue;

        dtm.ReportProgress({}, static_cast<long>(index * 100 / records.size()), true);
        CFdtVariant value;
        if (FAILED(device->ReadParameterDirect(CFdtVariant(parameter.m_lId), value.Receive()))) return false;
        if (!visit(parameter, value)) break;
    }
    return true;
}

// The body of the answer.
std::wstring CompareParameters(DtmContext& dtm) {
    bool equal = false;
    const bool answered = ReadFromDevice(
        dtm, [](const ParInfo& parameter) { return IsReadable(parameter) && parameter.m_bPersistent; },
        [&](const ParInfo& parameter, const VARIANT& value) {
            return equal = IsEqualVariant(value, parameter.m_vValue);
        });
    return answered ? FormatBSTR(kCompareResult, equal ? L"equal" : L"notEqual") : kCommunicationError;
}

DeviceStatus ReadMarkedParameters(DtmContext& dtm) {
    const bool answered = ReadFromDevice(dtm, IsReadable, [](const ParInfo&, const VARIANT&) { return true; });
    return answered ? DeviceStatus::Ok : DeviceStatus::Error;
}

}  // namespace

STDMETHODIMP OnlineDiagnosis::Compare(BSTR* result) noexcept try {
    RETURN_IF_NULL(result, E_INVALIDARG);
    *result = nullptr;
    const auto self = KeepAlive();
    if (!AdmitsOnlineRequest()) return S_FALSE;
    *result = Bstr(FormatBSTR(kCompareDocument, CompareParameters(*this))).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP OnlineDiagnosis::GetDeviceStatus(BSTR* status) noexcept try {
    RETURN_IF_NULL(status, E_POINTER);
    *status = nullptr;
    const auto self = KeepAlive();
    if (!AdmitsOnlineRequest()) return S_FALSE;
    *status = Bstr(FormatBSTR(kStatusDocument, GetStatusName(ReadMarkedParameters(*this)))).Detach();
    return S_OK;
}
CATCH_AS_HRESULT
