#include "platform/Error.h"

#include <cstdio>
#include <new>

namespace {

std::string Hexadecimal(HRESULT code) {
    char text[sizeof "0x80004005"];
    std::snprintf(text, sizeof text, "0x%08lX", code);
    return text;
}

}  // namespace

ComError::ComError(HRESULT code) : std::runtime_error(Hexadecimal(code)), code(code) {}

void Throw(HRESULT code) {
    throw ComError(code);
}

void ThrowLastError() {
    const DWORD error = GetLastError();
    Throw(error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error));
}

HRESULT CurrentExceptionAsHResult() noexcept {
    try {
        throw;
    } catch (const ComError& error) {
        return error.code;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}
