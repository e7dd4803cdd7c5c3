#include <ole2.h>

#include <cstdio>
#include <string_view>

#include "host/HeadlessRound.h"
#include "host/WindowRound.h"
#include "platform/Scope.h"

int main(int count, char** arguments) {
    const bool withWindow = count == 2 && arguments[1] == std::string_view("--window");
    if (count > 1 && !withWindow) {
        std::fputs("usage: VK_6930_FF_Host [--window]\n", stderr);
        return 2;
    }
    const HRESULT result = Attempt([&] {
        ThrowIfFailed(OleInitialize(nullptr));
        const ScopeExit leave(OleUninitialize);
        withWindow ? RunWindowRound() : RunHeadlessRound();
    });
    if (FAILED(result)) std::fprintf(stderr, "Failed with 0x%08lX.\n", result);
    return FAILED(result);
}
