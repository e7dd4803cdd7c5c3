#include "bench/Meters.h"

#include <windows.h>

#include <vector>

#include "platform/Error.h"
#include "platform/Scope.h"

namespace {

Milliseconds DurationOf(const FILETIME& time) {
    using Ticks = std::chrono::duration<ULONGLONG, std::ratio<1, 10'000'000>>;
    return Ticks(ULONGLONG{time.dwHighDateTime} << 32 | time.dwLowDateTime);
}

size_t BytesInUse(HANDLE heap) {
    if (!HeapLock(heap)) ThrowLastError();
    const ScopeExit unlock([&] { HeapUnlock(heap); });
    size_t bytes = 0;
    for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);)
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData + entry.cbOverhead;
    if (GetLastError() != ERROR_NO_MORE_ITEMS) ThrowLastError();
    return bytes;
}

}  // namespace

Milliseconds ProcessorTime() {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) ThrowLastError();
    return DurationOf(kernel) + DurationOf(user);
}

size_t HeapInUse() {
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr));
    if (GetProcessHeaps(heaps.size(), heaps.data()) != heaps.size()) Throw(E_UNEXPECTED);
    size_t bytes = 0;
    for (const HANDLE heap : heaps) bytes += BytesInUse(heap);
    return bytes;
}
