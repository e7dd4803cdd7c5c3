#pragma once

#include "host/ObjectDictionary.h"

// The channel's side of the FF H1 documents. It shares no code with the DTM's records, on purpose.

struct BusRequest {
    enum Kind { Connect, Initiate, Read, Write, FmsAbort, Disconnect, Abort, Unsupported };

    Kind kind = Unsupported;
    std::wstring reference;
    BusAddress address;
    BusData data;
    std::wstring document;

    // "connect", "initiate", "read 417.2", "write 550.1=0078", "fmsAbort", "disconnect", "abort" or "unsupported".
    std::string Text() const;
};

BusRequest ParseBusRequest(const std::wstring& document);

namespace answers {

std::wstring SupportedProtocols();
std::wstring Connected(const std::wstring& reference);
std::wstring Disconnected(const std::wstring& reference);
std::wstring Initiated(const std::wstring& reference);
std::wstring InitiateError(const std::wstring& reference);
std::wstring Data(const std::wstring& reference, const BusData& data);
// The service is "FmsWrite" or "FmsAbort".
std::wstring Confirmed(const std::wstring& reference, const wchar_t* service);
std::wstring ServiceError(const std::wstring& reference);
std::wstring CommunicationError(const wchar_t* descriptor);

}  // namespace answers
