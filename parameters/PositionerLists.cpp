#include "parameters/PositionerLists.h"

#include "parameters/ParameterIds.h"
#include "parameters/qvFDT_ParameterListImpl.h"

namespace {

struct IdRange {
    ParameterId first;
    ParameterId last = first;
};

// In the order in which an upload reads them.
constexpr IdRange kUploaded[] = {
    {par::TestSerialNumber},
    {par::TransducerActualMode},
    {par::Manufacturer},
    {par::SerialNumber},
    {par::ControlMode},
    {par::Deadzone, par::CurveType},
    {par::ActuatorDirection, par::PstResult3},
    {par::ModeEditTrigger},
    {par::UserSet0, par::UserSet100},
    {par::PositionFeedback},
    {par::OpenOutQuality, par::OpenActualMode},
    {par::OpenSetpoint, par::StopOutStatus},
    {par::AOActualMode, par::FirmwareRevision},
    {par::AOTargetMode},
    {par::OpenTargetMode},
    {par::DeviceTypeCode, par::HardwareRevision},
    {par::StatusBits},
    {par::Readback},
    {par::WriteLock},
};

}  // namespace

void InitDeviceVerificationLists(CqvFDT_ParameterListImpl& lists) {
    const CFdtVariant verification(L"DeviceVerification");
    lists.AddList(verification);
    lists.SetListAttributeText(verification, L"type", L"deviceverification");
    lists.SetListAttributeText(verification, L"path", L"");
    lists.SetListAttributeText(verification, L"help", L"All Device Verification Parameter");

    const CFdtVariant upload(L"UploadList");
    lists.AddList(upload);
    for (const auto [first, last] : kUploaded)
        for (ParameterId id = first; id <= last; ++id) lists.AddListMember(upload, id);

    // Empty on purpose: a list made from the parameters' flags would write the device-reset object and the control
    // mode.
    lists.AddList(L"DownloadList");
}
