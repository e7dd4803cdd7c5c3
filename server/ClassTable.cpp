#include "server/ClassTable.h"

#include "communication/connection/MyConnection.h"
#include "interfaces/Fdt.h"
#include "interfaces/VK_6930_FF.h"

namespace {

constexpr CATID kDtmCategories[] = {CATID_FdtDtm, CATID_FdtDevice, CATID_FdtFFH1};

// The toolkit's library, which the worker thread and the connection name and this module does not contain.
constexpr GUID kToolkitLibrary{0x7C1E5B42, 0x9D36, 0x4A8F, {0xB1, 0x57, 0x2E, 0x6A, 0xC4, 0x90, 0x3D, 0x18}};

const std::initializer_list<ClassEntry> kClasses = {
    // {CLSID__VK_FF, Creator<C_VK_FF>, L"VK_6930_FF._VK_FF", L"_VK_FF Class", false, 0, kDtmCategories},
    {CLSID_MyConnection,
     Creator<CMyConnection>,
     L"VK_6930_FF.MyConnection",
     L"MyConnection Class",
     false,
     0,
     {},
     &kToolkitLibrary},
};

}  // namespace

const ComServer& DtmServer() noexcept {
    static const ComServer server{LIBID_VK_6930_FFLib, kClasses};
    return server;
}
