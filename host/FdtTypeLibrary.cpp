#include "host/FdtTypeLibrary.h"

#include "interfaces/Fdt.h"
#include "platform/Handle.h"
#include "platform/Scope.h"
#include "platform/TypeLibrary.h"

void EnsureFdtTypeLibrary() {
    // Another host may be half way through registering it.
    const KernelHandle turn(CreateMutexW(nullptr, FALSE, L"VK_6930_FF_Host.FdtTypeLibrary"));
    WaitForSingleObject(turn.get(), INFINITE);
    const ScopeExit release([&] { ReleaseMutex(turn.get()); });

    if (!LoadRegisteredTypeLibrary(LIBID_Fdt100)) RegisterEmbeddedTypeLibrary(1);
}
