#pragma once

#include "support/qvVAPacker.h"

// The argument of an upload or download job.
struct SOnlineParamData final : CqvVAPacker {
    SOnlineParamData() = default;
    SOnlineParamData(std::wstring id, std::wstring path) : invokeId(std::move(id)), parameterPath(std::move(path)) {}

    std::wstring invokeId;
    std::wstring parameterPath;
    bool flag = false;

    bool Serialize(PackedFields& fields) override { return fields.Exchange(invokeId, parameterPath, flag); }
};

// The argument of a single-device read or write job.
struct SqvFDT_InstanceDataRequest final : CqvVAPacker {
    SqvFDT_InstanceDataRequest() = default;
    SqvFDT_InstanceDataRequest(std::wstring id, std::wstring xml) : invokeId(std::move(id)), document(std::move(xml)) {}

    std::wstring invokeId;
    std::wstring document;

    bool Serialize(PackedFields& fields) override { return fields.Exchange(invokeId, document); }
};

// A progress report on its way to the frame.
struct SProgressEvent final : CqvVAPacker {
    SProgressEvent() = default;
    SProgressEvent(std::wstring title, short done, bool on) : text(std::move(title)), percent(done), running(on) {}

    std::wstring text;
    short percent = 0;
    bool running = false;

    bool Serialize(PackedFields& fields) override { return fields.Exchange(text, percent, running); }
};

// A parameter that a page wants read again and again.
struct SParamUpdateInfo final : CqvVAPacker {
    SParamUpdateInfo() = default;
    SParamUpdateInfo(ULONG id, ULONG periodMs) : parameterId(id), updatePeriod(periodMs) {}

    ULONG parameterId = 0;
    ULONG updatePeriod = 0;

    bool Serialize(PackedFields& fields) override { return fields.Exchange(parameterId, updatePeriod); }
};

CFdtVariant PackParamUpdateInfoList(std::span<const SParamUpdateInfo> list);

// VT_EMPTY is the empty list. Throws E_INVALIDARG for another type, and E_FAIL for an element that does not unpack.
std::vector<SParamUpdateInfo> UnpackParamUpdateInfoList(const VARIANT& packed);
