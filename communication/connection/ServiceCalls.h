#pragma once

#include <string>

#include "communication/records/ValueRecords.h"
#include "platform/Bstr.h"
#include "platform/Error.h"
#include "platform/Text.h"

// What the connection's FMS, system-management and link services have in common.

// A service that was not carried out, on its way to the caller's error text.
struct ServiceFailure {
    HRESULT code;
    std::wstring message;

    HRESULT Report(BSTR* error) const noexcept try {
        *error = Bstr(FormatBSTR(L"0x%08X; %s", code, message)).Detach();
        return S_FALSE;
    }
    CATCH_AS_HRESULT
};

// Closes the function-try-block of a service.
#define CATCH_AS_SERVICE_ERROR(error)       \
    catch (const ServiceFailure& failure) { \
        return failure.Report(error);       \
    }                                       \
    CATCH_AS_HRESULT

[[noreturn]] inline void FailService(HRESULT code, std::wstring message) {
    throw ServiceFailure{code, std::move(message)};
}

// Runs a step of a service, and gives its failure a message.
template <class Step>
auto ServiceStep(const wchar_t* message, Step&& step) try {
    return step();
} catch (const ComError& error) {
    FailService(error.code, message);
}

template <class... Outputs>
void RequireOutputs(const Outputs*... outputs) {
    if (!(outputs && ...)) Throw(E_INVALIDARG);
}

inline SqvFDT_FF_DataLinkAddress DataLinkAddress(USHORT linkId, USHORT nodeId, USHORT selector) {
    SqvFDT_FF_DataLinkAddress address;
    address.linkId = linkId;
    address.nodeId = nodeId;
    address.selector = selector;
    return address;
}
