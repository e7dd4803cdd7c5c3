#include <ole2.h>

#include <cstdio>

#include "host/HeadlessRound.h"
#include "platform/Scope.h"

int main() {
    const HRESULT result = Attempt([] {
        ThrowIfFailed(OleInitialize(nullptr));
        const ScopeExit leave(OleUninitialize);
        RunHeadlessRound();
    });
    if (FAILED(result)) std::fprintf(stderr, "Failed with 0x%08lX.\n", result);
    return FAILED(result);
}
