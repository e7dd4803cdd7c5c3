#include <olectl.h>

#include "components/channels/ChannelCollectionObject.h"
#include "components/channels/MinimalChannelObject.h"
#include "components/displays/Bar.h"
#include "components/displays/StatusLamps.h"
#include "components/displays/TrendChart.h"
#include "components/frame/Header.h"
#include "components/frame/KeyboardMediator.h"
#include "components/frame/StatusBar.h"
#include "components/functions/AboutDialog.h"
#include "components/functions/ImportExportDialog.h"
#include "interfaces/VK_6930_FF_Components.h"
#include "platform/ComServer.h"

namespace {

const std::initializer_list<ClassEntry> kClasses = {
    {CLSID_ChannelCollection, Creator<ChannelCollectionObject>, L"VK_6930_FF.ChannelCollection",
     L"ChannelCollection Class"},
    {CLSID_MinimalChannel, Creator<MinimalChannelObject>, L"VK_6930_FF.MinimalChannel", L"MinimalChannel Class"},
    {CLSID_MessageMediator, Creator<KeyboardMediator>, L"VK_6930_FF.MessageMediator", L"MessageMediator Class"},
    {CLSID_HeaderDisplay, Creator<Header>, L"VK_6930_FF.HeaderDisplay", L"HeaderDisplay Class", true},
    {CLSID_StatusBarControl, Creator<StatusBar>, L"VK_6930_FF.StatusBarControl", L"StatusBarControl Class", true},
    {CLSID_BarDisplay, Creator<Bar>, L"VK_6930_FF.BarDisplay", L"BarDisplay Class", true},
    {CLSID_ChartDisplay, Creator<TrendChart>, L"VK_6930_FF.ChartDisplay", L"ChartDisplay Class", true},
    {CLSID_StatusDisplay, Creator<StatusLamps>, L"VK_6930_FF.StatusDisplay", L"StatusDisplay Class", true},
    {CLSID_AboutView, Creator<AboutDialog>, L"qvFDT.qvAboutView4", L"AboutView Class", true},
    {CLSID_ImportExportControl, Creator<ImportExportDialog>, L"qvFDT.ImportExportCtrl", L"ImportExportCtrl Class",
     true},
};

const ComServer kServer{LIBID_VK_6930_FF_ComponentsLib, kClasses};

}  // namespace

STDAPI DllCanUnloadNow() {
    return ComServer::CanUnloadNow();
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, void** result) {
    return kServer.GetClassObject(classId, iid, result);
}

STDAPI DllRegisterServer() {
    return kServer.Register();
}

STDAPI DllUnregisterServer() {
    return kServer.Unregister();
}
