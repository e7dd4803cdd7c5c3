#include "interfaces/Fdt.h"
#include "interfaces/VK_6930_FF.h"
#include "platform/Handle.h"
#include "platform/Registry.h"
#include "tests/common/Testing.h"

namespace {

constexpr const wchar_t* kClasses[] = {L"_VK_FF",           L"DtmThread",       L"MyConnection",    L"MyActiveX_test",
                                       L"TreePPFrame",      L"TreePPFrame2",    L"On_Calibration",  L"On_ControlMode",
                                       L"On_DeviceInfo",    L"On_DeviceStatus", L"On_DiscrControl", L"On_DiscrPlot",
                                       L"On_MasterReset",   L"On_Parameters",   L"On_PosControl",   L"On_PosPlot",
                                       L"On_PstParameters", L"On_Setup",        L"On_UserSetChar"};

std::optional<std::wstring> Registered(const std::wstring& key, const wchar_t* name = nullptr) {
    return ReadRegistryText(HKEY_CLASSES_ROOT, key, name);
}

bool HasKey(const std::wstring& key) {
    return RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, nullptr) == ERROR_SUCCESS;
}

std::wstring CatalogueMark() {
    return ReadRegistryText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\FDT\\DTMCatalogUpdates", L"ModificationFlag").value_or(L"");
}

struct Server : testing::Test {
    template <class... Arguments>
    HRESULT Call(const char* name, Arguments... arguments) const {
        const auto function = reinterpret_cast<void (*)()>(GetProcAddress(library.get(), name));
        return reinterpret_cast<HRESULT(WINAPI*)(Arguments...)>(function)(arguments...);
    }

    const std::wstring dtmKey = L"CLSID\\" + GuidInBraces(CLSID__VK_FF);
    const std::wstring path = Registered(dtmKey + L"\\InprocServer32").value();
    const Owned<HMODULE, FreeLibrary> library{LoadLibraryW(path.c_str())};
};

TEST_F(Server, ServesEveryClassByItsProgIdAndThenCanUnload) {
    for (const std::wstring name : kClasses) {
        const auto object = CreateByClassId<IUnknown>(ClassIdOf((L"VK_6930_FF." + name).c_str()));
        EXPECT_EQ(Call("DllCanUnloadNow"), S_FALSE) << ToAnsi(name);
    }
    EXPECT_EQ(Call("DllCanUnloadNow"), S_OK);

    void* factory = nullptr;
    EXPECT_EQ(Call("DllGetClassObject", &IID_IDtm, &IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
}

TEST_F(Server, RegistersItselfMarksTheCatalogueAndLeavesNothingBehind) {
    const PrivateRegistry classes(HKEY_CLASSES_ROOT), machine(HKEY_LOCAL_MACHINE);
    const std::wstring ownLibrary = L"TypeLib\\" + GuidInBraces(LIBID_VK_6930_FFLib);

    ASSERT_EQ(Call("DllRegisterServer"), S_OK);
    const std::wstring firstMark = CatalogueMark();
    EXPECT_EQ(firstMark.size(), 38u);
    for (const std::wstring name : kClasses) {
        EXPECT_EQ(Registered(L"VK_6930_FF." + name), name + L" Class");
        EXPECT_EQ(Registered(L"VK_6930_FF." + name + L"\\CurVer"), L"VK_6930_FF." + name + L".1");
    }
    EXPECT_EQ(Registered(dtmKey + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
    for (const CATID& category : {CATID_FdtDtm, CATID_FdtDevice, CATID_FdtFFH1})
        EXPECT_TRUE(HasKey(dtmKey + L"\\Implemented Categories\\" + GuidInBraces(category)));
    EXPECT_EQ(Registered(L"CLSID\\" + GuidInBraces(CLSID_TreePPFrame) + L"\\MiscStatus\\1"), L"131473");
    for (const auto& [control, bitmap] :
         {std::pair{CLSID_MyActiveX_test, 106}, {CLSID_TreePPFrame, 109}, {CLSID_TreePPFrame2, 190}}) {
        EXPECT_EQ(Registered(L"CLSID\\" + GuidInBraces(control) + L"\\ToolboxBitmap32"),
                  FormatBSTR(L"%s, %d", path, bitmap));
        EXPECT_TRUE(FindResourceW(library.get(), MAKEINTRESOURCEW(bitmap), RT_BITMAP));
    }
    EXPECT_TRUE(HasKey(ownLibrary));
    EXPECT_FALSE(HasKey(L"Interface\\" + GuidInBraces(IID_IDtm))) << "the FDT interfaces belong to the frame";

    ASSERT_EQ(Call("DllUnregisterServer"), S_OK);
    EXPECT_NE(CatalogueMark(), firstMark);
    for (const std::wstring& key : {dtmKey, ownLibrary, std::wstring(L"VK_6930_FF._VK_FF.1")})
        EXPECT_FALSE(HasKey(key));
}

}  // namespace
