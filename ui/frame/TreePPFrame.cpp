#include "ui/frame/TreePPFrame.h"

#include "interfaces/VK_6930_FF.h"
#include "parameters/ParameterIds.h"
#include "ui/FrameIds.h"

namespace {

constexpr DWORD kOpeningPauseMs = 3000;

constexpr CActXParInfo kHeader[] = {
    {par::DeviceName, L"Device", IDC_HEADER},
    {par::VendorName, L"DeviceTag", IDC_HEADER},
};

// In the order of the tree.
const CLSID kPages[] = {
    CLSID_On_DeviceInfo,    CLSID_On_ControlMode,  CLSID_On_PosControl,  CLSID_On_PosPlot,     CLSID_On_DiscrControl,
    CLSID_On_DiscrPlot,     CLSID_On_Calibration,  CLSID_On_Parameters,  CLSID_On_UserSetChar, CLSID_On_Setup,
    CLSID_On_PstParameters, CLSID_On_DeviceStatus, CLSID_On_MasterReset,
};

}  // namespace

CTreePPFrame::CTreePPFrame()
    : CqvFDT_WtlTreePPFrameImpl(CLSID_TreePPFrame, CLSID_TreePPFrame, IDD_TREEPPFRAME, kHeader, kPages) {}

HRESULT CTreePPFrame::FinalConstruct() {
    RETURN_IF_FAILED(CqvFDT_WtlTreePPFrameImpl::FinalConstruct());
    const WaitCursor hourglass;
    Sleep(kOpeningPauseMs);
    return S_OK;
}

// The translation knows the twin by the first frame's name.
CTreePPFrame2::CTreePPFrame2()
    : CqvFDT_WtlTreePPFrameImpl(CLSID_TreePPFrame2, CLSID_TreePPFrame, IDD_TREEPPFRAME2, {}, {}) {}
