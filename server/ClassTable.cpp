#include "server/ClassTable.h"

#include "communication/connection/MyConnection.h"
#include "dtm/VK_FF.h"
#include "dtm/thread/DtmThread.h"
#include "interfaces/Fdt.h"
#include "interfaces/VK_6930_FF.h"
#include "pages/On_Calibration.h"
#include "pages/On_ControlMode.h"
#include "pages/On_DeviceInfo.h"
#include "pages/On_DeviceStatus.h"
#include "pages/On_DiscrControl.h"
#include "pages/On_DiscrPlot.h"
#include "pages/On_MasterReset.h"
#include "pages/On_Parameters.h"
#include "pages/On_PosControl.h"
#include "pages/On_PosPlot.h"
#include "pages/On_PstParameters.h"
#include "pages/On_Setup.h"
#include "pages/On_UserSetChar.h"
#include "ui/MyActiveX_test.h"
#include "ui/frame/TreePPFrame.h"

namespace {

constexpr CATID kDtmCategories[] = {CATID_FdtDtm, CATID_FdtDevice, CATID_FdtFFH1};

// The toolkit's library, which the worker thread and the connection name and this module does not contain.
constexpr GUID kToolkitLibrary{0x7C1E5B42, 0x9D36, 0x4A8F, {0xB1, 0x57, 0x2E, 0x6A, 0xC4, 0x90, 0x3D, 0x18}};

const std::initializer_list<ClassEntry> kClasses = {
    {.classId = CLSID__VK_FF,
     .create = Creator<C_VK_FF>,
     .progId = L"VK_6930_FF._VK_FF",
     .description = L"_VK_FF Class",
     .categories = kDtmCategories},
    {.classId = CLSID_DtmThread,
     .create = Creator<CDtmThread>,
     .progId = L"VK_6930_FF.DtmThread",
     .description = L"DtmThread Class",
     .typeLibrary = &kToolkitLibrary},
    {.classId = CLSID_MyConnection,
     .create = Creator<CMyConnection>,
     .progId = L"VK_6930_FF.MyConnection",
     .description = L"MyConnection Class",
     .typeLibrary = &kToolkitLibrary},

    {CLSID_On_Calibration, Creator<COn_Calibration>, L"VK_6930_FF.On_Calibration", L"On_Calibration Class"},
    {CLSID_On_ControlMode, Creator<COn_ControlMode>, L"VK_6930_FF.On_ControlMode", L"On_ControlMode Class"},
    {CLSID_On_DeviceInfo, Creator<COn_DeviceInfo>, L"VK_6930_FF.On_DeviceInfo", L"On_DeviceInfo Class"},
    {CLSID_On_DeviceStatus, Creator<COn_DeviceStatus>, L"VK_6930_FF.On_DeviceStatus", L"On_DeviceStatus Class"},
    {CLSID_On_DiscrControl, Creator<COn_DiscrControl>, L"VK_6930_FF.On_DiscrControl", L"On_DiscrControl Class"},
    {CLSID_On_DiscrPlot, Creator<COn_DiscrPlot>, L"VK_6930_FF.On_DiscrPlot", L"On_DiscrPlot Class"},
    {CLSID_On_MasterReset, Creator<COn_MasterReset>, L"VK_6930_FF.On_MasterReset", L"On_MasterReset Class"},
    {CLSID_On_Parameters, Creator<COn_Parameters>, L"VK_6930_FF.On_Parameters", L"On_Parameters Class"},
    {CLSID_On_PosControl, Creator<COn_PosControl>, L"VK_6930_FF.On_PosControl", L"On_PosControl Class"},
    {CLSID_On_PosPlot, Creator<COn_PosPlot>, L"VK_6930_FF.On_PosPlot", L"On_PosPlot Class"},
    {CLSID_On_PstParameters, Creator<COn_PstParameters>, L"VK_6930_FF.On_PstParameters", L"On_PstParameters Class"},
    {CLSID_On_Setup, Creator<COn_Setup>, L"VK_6930_FF.On_Setup", L"On_Setup Class"},
    {CLSID_On_UserSetChar, Creator<COn_UserSetChar>, L"VK_6930_FF.On_UserSetChar", L"On_UserSetChar Class"},
    {CLSID_MyActiveX_test, Creator<CMyActiveX_test>, L"VK_6930_FF.MyActiveX_test", L"MyActiveX_test Class", true,
     IDB_MYACTIVEX_TEST},
    {CLSID_TreePPFrame, Creator<CTreePPFrame>, L"VK_6930_FF.TreePPFrame", L"TreePPFrame Class", true, IDB_TREEPPFRAME},
    {CLSID_TreePPFrame2, Creator<CTreePPFrame2>, L"VK_6930_FF.TreePPFrame2", L"TreePPFrame2 Class", true,
     IDB_TREEPPFRAME2},
};

}  // namespace

const ComServer& DtmServer() noexcept {
    static const ComServer server{LIBID_VK_6930_FFLib, kClasses};
    return server;
}
