#pragma once

#include <windows.h>

#include <stdexcept>
#include <type_traits>

// A failure on its way to the nearest COM boundary.
struct ComError : std::runtime_error {
    explicit ComError(HRESULT code);

    HRESULT code;
};

[[noreturn]] void Throw(HRESULT code);
[[noreturn]] void ThrowLastError();

// Passes a success code through.
inline HRESULT ThrowIfFailed(HRESULT result) {
    if (FAILED(result)) Throw(result);
    return result;
}

// Only inside a catch block.
HRESULT CurrentExceptionAsHResult() noexcept;

// Closes the function-try-block of a COM method.
#define CATCH_AS_HRESULT                    \
    catch (...) {                           \
        return CurrentExceptionAsHResult(); \
    }

#define RETURN_IF_NULL(pointer, code)  \
    do {                               \
        if (!(pointer)) return (code); \
    } while (false)

#define RETURN_IF_FAILED(call)                                                  \
    do {                                                                        \
        if (const HRESULT failure_ = (call); FAILED(failure_)) return failure_; \
    } while (false)

// Runs a step whose failure the caller wants as a code, or not at all. The step returns an HRESULT or nothing.
template <class Step>
HRESULT Attempt(Step&& step) noexcept try {
    if constexpr (std::is_void_v<decltype(step())>) {
        step();
        return S_OK;
    } else {
        static_assert(std::is_same_v<decltype(step()), HRESULT>);
        return step();
    }
}
CATCH_AS_HRESULT
