#include "tests/faults/Census.h"

#include <ole2.h>
#include <tlhelp32.h>

#include <algorithm>
#include <span>

#include "platform/Handle.h"
#include "platform/Text.h"

namespace {

constexpr UINT_PTR kKernelHandleStep = 4;
constexpr UINT_PTR kLastKernelHandle = 0x4000;
// The low word of a GDI or USER handle is its place in the table, and Wine takes that alone for the handle.
constexpr UINT_PTR kLastTablePlace = 0xFFFF;
constexpr UINT_PTR kUserHandleStep = 2;

template <class Handle>
long CountHandles(UINT_PTR step, UINT_PTR last, auto isOpen) {
    long count = 0;
    for (UINT_PTR value = step; value <= last; value += step) count += isOpen(reinterpret_cast<Handle>(value)) != 0;
    return count;
}

bool IsKernelHandle(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags);
}

bool IsPipe(HANDLE handle) {
    return GetFileType(handle) == FILE_TYPE_PIPE;
}

// Only its own process may ask a window for its procedure.
bool IsOwnWindow(HWND window) {
    return GetWindowLongPtrW(window, GWLP_WNDPROC);
}

long CountThreads() {
    const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    long count = 0;
    THREADENTRY32 thread{.dwSize = sizeof thread};
    for (BOOL more = Thread32First(snapshot.get(), &thread); more; more = Thread32Next(snapshot.get(), &thread))
        count += thread.th32OwnerProcessID == GetCurrentProcessId();
    return count;
}

// Wine's own stubs never free two kinds of block, whoever calls: the copy of a VARIANT argument, which has the mark of
// the marshaller's allocator behind it, and a table of 256 forwarding methods, whose size they count down by mistake.
bool IsLostByWinesStubs(const PROCESS_HEAP_ENTRY& block) {
    constexpr std::string_view kMarshallersMark = "LMEM";
    constexpr DWORD kForwardedMethods = 256;
    const std::string_view bytes(static_cast<const char*>(block.lpData), block.cbData);
    const auto* counts = static_cast<const DWORD*>(block.lpData);
    if (bytes.size() == 2 * sizeof(VARIANT)) return bytes.substr(sizeof(VARIANT)).starts_with(kMarshallersMark);
    return bytes.size() == (1 + kForwardedMethods) * sizeof(void*) && counts[0] + counts[1] == kForwardedMethods;
}

void CountHeaps(Census& census) {
    HANDLE heaps[64];
    const size_t count = GetProcessHeaps(std::size(heaps), heaps);
    if (count > std::size(heaps)) Throw(E_OUTOFMEMORY);
    for (const HANDLE heap : std::span(heaps, count)) {
        HeapLock(heap);
        for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
            if (!(entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) || IsLostByWinesStubs(entry)) continue;
            ++census.heapBlocks;
            census.heapBytes += entry.cbData;
        }
        HeapUnlock(heap);
    }
}

constexpr long Census::*kKinds[] = {&Census::handles,     &Census::pipes,      &Census::threads,  &Census::gdiObjects,
                                    &Census::userObjects, &Census::heapBlocks, &Census::heapBytes};

}  // namespace

Census Census::Take() {
    Census census{
        .handles = CountHandles<HANDLE>(kKernelHandleStep, kLastKernelHandle, IsKernelHandle),
        .pipes = CountHandles<HANDLE>(kKernelHandleStep, kLastKernelHandle, IsPipe),
        .threads = CountThreads(),
        .gdiObjects = CountHandles<HGDIOBJ>(1, kLastTablePlace, GetObjectType),
        .userObjects = CountHandles<HWND>(kUserHandleStep, kLastTablePlace, IsOwnWindow) +
                       CountHandles<HMENU>(kUserHandleStep, kLastTablePlace, IsMenu),
    };
    CountHeaps(census);
    return census;
}

Census Census::Less(const Census& other, long times) const {
    Census rest = *this;
    for (const auto kind : kKinds) rest.*kind -= times * other.*kind;
    return rest;
}

bool Census::AnyBelow(const Census& other) const {
    return std::ranges::any_of(kKinds, [&](const auto kind) { return this->*kind < other.*kind; });
}

std::string Census::Text() const {
    return ToAnsi(FormatBSTR(L"%ld handles, %ld threads, %ld GDI and %ld USER objects, %ld heap blocks of %ld bytes",
                             handles, threads, gdiObjects, userObjects, heapBlocks, heapBytes));
}
