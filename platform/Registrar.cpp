#include "platform/ComServer.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/TypeLibrary.h"

namespace {

constexpr int kOwnTypeLibrary = 1;

std::wstring ClassKey(const ClassEntry& entry) {
    return L"CLSID\\" + GuidInBraces(entry.classId);
}

std::wstring VersionedProgId(const ClassEntry& entry) {
    return std::wstring(entry.progId) + L".1";
}

void Set(const std::wstring& key, const std::wstring& text, const wchar_t* name = nullptr) {
    WriteRegistryText(HKEY_CLASSES_ROOT, key, name, text);
}

void Mark(const std::wstring& key) {
    CreateRegistryKey(HKEY_CLASSES_ROOT, key);
}

void RemoveClass(const ClassEntry& entry) {
    for (const std::wstring& key : {ClassKey(entry), VersionedProgId(entry), std::wstring(entry.progId)})
        DeleteRegistryKey(HKEY_CLASSES_ROOT, key);
}

void AddProgIds(const ClassEntry& entry) {
    const std::wstring progId = entry.progId;
    for (const std::wstring& key : {VersionedProgId(entry), progId}) {
        Set(key, entry.description);
        Set(key + L"\\CLSID", GuidInBraces(entry.classId));
    }
    Set(progId + L"\\CurVer", VersionedProgId(entry));
}

void AddControlKeys(const std::wstring& key, int toolboxBitmap) {
    Mark(key + L"\\Control");
    Mark(key + L"\\Insertable");
    if (toolboxBitmap) Set(key + L"\\ToolboxBitmap32", FormatBSTR(L"%s, %d", Module::Path(), toolboxBitmap));
    Set(key + L"\\MiscStatus", L"0");
    Set(key + L"\\MiscStatus\\1", std::to_wstring(kControlStatus));
    Set(key + L"\\Version", L"1.0");
}

void AddClass(const ClassEntry& entry, REFGUID typeLibrary) {
    AddProgIds(entry);
    const std::wstring key = ClassKey(entry);
    Set(key, entry.description);
    Set(key + L"\\ProgID", VersionedProgId(entry));
    Set(key + L"\\VersionIndependentProgID", entry.progId);
    Mark(key + L"\\Programmable");
    Set(key + L"\\InprocServer32", Module::Path());
    Set(key + L"\\InprocServer32", L"Apartment", L"ThreadingModel");
    Set(key + L"\\TypeLib", GuidInBraces(entry.typeLibrary ? *entry.typeLibrary : typeLibrary));
    if (entry.control) AddControlKeys(key, entry.toolboxBitmap);
    for (const CATID& category : entry.categories) Mark(key + L"\\Implemented Categories\\" + GuidInBraces(category));
}

}  // namespace

HRESULT ComServer::Register() const noexcept try {
    for (const ClassEntry& entry : classes) {
        RemoveClass(entry);
        AddClass(entry, typeLibrary);
    }
    RegisterEmbeddedTypeLibrary(kOwnTypeLibrary);
    return S_OK;
}
CATCH_AS_HRESULT

HRESULT ComServer::Unregister() const noexcept try {
    for (const ClassEntry& entry : classes) RemoveClass(entry);
    UnregisterEmbeddedTypeLibrary(kOwnTypeLibrary);
    return S_OK;
}
CATCH_AS_HRESULT
