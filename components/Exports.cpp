#include <olectl.h>

#include "interfaces/VK_6930_FF_Components.h"
#include "platform/ComServer.h"

namespace {

const std::initializer_list<ClassEntry> kClasses = {};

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
