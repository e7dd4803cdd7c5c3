#pragma once

#include <optional>
#include <string>
#include <vector>

#include "communication/records/FFEnumerations.h"
#include "communication/records/ValueRecords.h"

// The requests of the FMS services.

struct SqvFDT_FF_FmsInitiateRequest final : ServiceRecord<ServiceCode::FmsInitiateRequest> {
    ConnectOption connectOption{};
    std::wstring tag;
    std::optional<SHORT> versionOdCalling;
    std::optional<USHORT> profileNumberCalling;
    std::optional<bool> accessProtectionSupportedCalling;
    std::optional<std::wstring> passwordAndAccessGroupsCalling;
    SqvFDT_FF_DataLinkAddress dataLinkAddress;
    SqvFDT_FF_VfdTag vfdTag;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsAbortRequest final : ServiceRecord<ServiceCode::FmsAbortRequest> {
    AbortIdentifier abortIdentifier{};
    BYTE abortReason = 0;
    std::optional<std::wstring> abortDetail;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsStatusRequest final : ServiceRecord<ServiceCode::FmsStatusRequest> {
    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsIdentifyRequest final : ServiceRecord<ServiceCode::FmsIdentifyRequest> {
    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsReadRequest final : ServiceRecord<ServiceCode::FmsReadRequest> {
    SqvFDT_FF_FmsAccessSpecificationVar accessSpecification;
    std::optional<SqvFDT_FF_SubIndex> subIndex;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsWriteRequest final : ServiceRecord<ServiceCode::FmsWriteRequest> {
    SqvFDT_FF_FmsAccessSpecificationVar accessSpecification;
    std::optional<SqvFDT_FF_SubIndex> subIndex;
    std::wstring data;  // hexadecimal

    RecordLayout Layout() override;
};

// The list count is carried as given, whatever the number of items.
struct SqvFDT_FF_FmsDefineVariableListRequest final : ServiceRecord<ServiceCode::FmsDefineVariableListRequest> {
    std::wstring accessProtection;
    std::optional<std::wstring> byteArray;
    ULONG listCount = 0;
    std::vector<SqvFDT_FF_FmsVariableListItem> items;
    std::optional<SqvFDT_FF_FmsVariableListName> variableListName;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsDeleteVariableListRequest final : ServiceRecord<ServiceCode::FmsDeleteVariableListRequest> {
    SqvFDT_FF_FmsAccessSpecificationVL accessSpecification;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsGetOdRequest final : ServiceRecord<ServiceCode::FmsGetOdRequest> {
    bool allAttributes = false;
    bool startFlag = false;
    SqvFDT_FF_FmsAccessSpecificationOd accessSpecification;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsGenInitDloadSequenceReq final
    : ServiceRecord<ServiceCode::FmsGenericInitiateDownloadSequenceRequest> {
    SqvFDT_FF_FmsAccessSpecificationDomain accessSpecification;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsGenDloadSegmentReq final : ServiceRecord<ServiceCode::FmsGenericDownloadSegmentRequest> {
    bool moreFollows = false;
    SqvFDT_FF_FmsAccessSpecificationDomain accessSpecification;
    std::wstring data;  // hexadecimal

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsGenTerminateDloadSequenceReq final
    : ServiceRecord<ServiceCode::FmsGenericTerminateDownloadSequenceRequest> {
    SqvFDT_FF_FmsAccessSpecificationDomain accessSpecification;

    RecordLayout Layout() override;
};
