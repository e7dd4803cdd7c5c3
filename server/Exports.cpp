#include <olectl.h>

#include "platform/Registry.h"
#include "platform/Text.h"
#include "server/ClassTable.h"

namespace {

// Frames watch this key to learn that the installed DTMs have changed. Installing succeeds without it.
void MarkCatalogueChanged() noexcept {
    Attempt([] {
        const std::wstring key = L"SOFTWARE\\FDT\\DTMCatalogUpdates";
        WriteRegistryText(HKEY_LOCAL_MACHINE, key, L"ModificationFlag", GuidInBraces(NewGuid()));
        WriteRegistryText(HKEY_LOCAL_MACHINE, key, L"ModificationComment", L"");
    });
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
    return TRUE;
}

STDAPI DllCanUnloadNow() {
    return ComServer::CanUnloadNow();
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, void** result) {
    return DtmServer().GetClassObject(classId, iid, result);
}

STDAPI DllRegisterServer() {
    MarkCatalogueChanged();
    return DtmServer().Register();
}

STDAPI DllUnregisterServer() {
    MarkCatalogueChanged();
    return DtmServer().Unregister();
}
