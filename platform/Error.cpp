#include "platform/Error.h"

#include <new>

void Throw(HRESULT code) {
    throw ComError{code};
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
