#include "dtm/thread/ApartmentThread.h"

#include "platform/Apartment.h"
#include "platform/Module.h"

namespace {

struct ThreadStart {
    std::function<void()> body;
    Owned<HMODULE, FreeLibrary> library;
    ModuleLock lock;
};

DWORD WINAPI ThreadProc(void* argument) noexcept {
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(argument));
    Attempt([&] {
        const Apartment apartment;
        std::exchange(start->body, nullptr)();
    });

    // The module lock is gone before this code has finished, so the library has a reference of its own.
    const HMODULE library = start->library.release();
    start.reset();
    FreeLibraryAndExitThread(library, 0);
}

Owned<HMODULE, FreeLibrary> ReferenceOwnLibrary() {
    HMODULE library = nullptr;
    const auto* address = reinterpret_cast<const wchar_t*>(Module::Handle());
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, address, &library)) ThrowLastError();
    return Owned<HMODULE, FreeLibrary>(library);
}

}  // namespace

ApartmentThread::ApartmentThread(std::function<void()> body) {
    auto start = std::make_unique<ThreadStart>();
    start->body = std::move(body);
    start->library = ReferenceOwnLibrary();

    m_handle.reset(CreateThread(nullptr, 0, ThreadProc, start.get(), 0, &m_id));
    if (!m_handle) ThrowLastError();
    static_cast<void>(start.release());
}
