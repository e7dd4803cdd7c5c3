#pragma once

#include <optional>
#include <string>

#include "communication/records/FFEnumerations.h"
#include "communication/records/FmsErrorRecords.h"
#include "communication/records/ValueRecords.h"

// The answers of the FMS services.

// Its reference names the new FMS connection, so it keeps the one that it was last read or written with.
struct SqvFDT_FF_FmsInitiateResponse final : ServiceRecord<ServiceCode::FmsInitiateResponse> {
    std::optional<SHORT> versionOd;
    std::optional<USHORT> profileNumberCalled;
    std::optional<bool> accessProtectionSupportedCalled;
    std::optional<USHORT> passwordAndAccessGroupsCalled;
    mutable std::wstring communicationReference;

    RecordLayout Layout() override;
    std::optional<std::wstring> ToXml(std::wstring_view reference) const override;
};

struct SqvFDT_FF_FmsInitiateError final : ServiceRecord<ServiceCode::FmsInitiateError> {
    std::optional<BYTE> maxFmsPduSendingCalled;
    std::optional<BYTE> maxFmsPduReceivingCalled;
    std::optional<std::wstring> fmsFeaturesSupported;
    SqvFDT_FF_FmsCommonErrorType commonErrorType;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsAbortIndication final : ServiceRecord<ServiceCode::FmsAbortIndication> {
    bool locallyGenerated = false;
    AbortIdentifier abortIdentifier{};
    BYTE abortReason = 0;
    std::optional<std::wstring> abortDetail;

    RecordLayout Layout() override;
};

// The positive answer to every request that returns nothing.
struct SqvFDT_FF_FmsStandardResponse final : ServiceRecord<ServiceCode::FmsStandardResponse> {
    ResponseType responseType{};

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsStatusResponse final : ServiceRecord<ServiceCode::FmsStatusResponse> {
    LogicalStatus logicalStatus{};
    PhysicalStatus physicalStatus{};
    std::optional<std::wstring> localDetail;

    RecordLayout Layout() override;
};

// A choice: the first alternative that is set is written.
struct SqvFDT_FF_FmsServiceError final : ServiceRecord<ServiceCode::FmsServiceError> {
    std::optional<SqvFDT_FF_FmsCommonErrorType> commonErrorType;
    std::optional<SqvFDT_FF_FmsOdErrorType> odErrorType;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsIdentifyResponse final : ServiceRecord<ServiceCode::FmsIdentifyResponse> {
    std::wstring vendor;
    std::wstring modelName;
    std::wstring revision;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsReadResponse final : ServiceRecord<ServiceCode::FmsReadResponse> {
    std::wstring data;  // hexadecimal

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsDefineVariableListResponse final : ServiceRecord<ServiceCode::FmsDefineVariableListResponse> {
    SqvFDT_FF_Index index;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsGetOdResponse final : ServiceRecord<ServiceCode::FmsGetOdResponse> {
    bool moreFollows = false;
    BYTE numberOfObjectDescriptions = 0;
    std::wstring data;  // hexadecimal

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsGenTerminateDloadSequenceResp final
    : ServiceRecord<ServiceCode::FmsGenericTerminateDownloadSequenceResponse> {
    std::optional<bool> finalResult;

    RecordLayout Layout() override;
};
