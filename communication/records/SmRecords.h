#pragma once

#include <optional>
#include <string>
#include <vector>

#include "communication/records/FFEnumerations.h"
#include "communication/records/ValueRecords.h"

// The system-management services, and the channel's own sequence and abort requests.

struct SqvFDT_FFH1_SmQueryPhysicalDevice final : SqvFDT_BaseFF {
    std::wstring tag;

    RecordLayout Layout() override;
};

struct SqvFDT_FFH1_SmQueryVFD final : SqvFDT_BaseFF {
    std::wstring tag;
    std::wstring vfdTag;

    RecordLayout Layout() override;
};

struct SqvFDT_FFH1_SmQueryFB final : SqvFDT_BaseFF {
    std::wstring tag;
    std::optional<ULONG> elementID;

    RecordLayout Layout() override;
};

struct SqvFDT_FFH1_SmReplyPhysicalDevice final : SqvFDT_BaseFF {
    std::wstring devID;

    RecordLayout Layout() override;
};

struct SqvFDT_FFH1_SmReplyVFD final : SqvFDT_BaseFF {
    ULONG vfdRef = 0;
    std::optional<bool> moreVCRL;
    SHORT versionOd = 0;
    SqvFDT_FF_IndexList indexList;

    RecordLayout Layout() override;
};

struct SqvFDT_FFH1_SmReplyFB final : SqvFDT_BaseFF {
    ULONG vfdRef = 0;
    std::optional<bool> moreVCRL;
    SHORT versionOd = 0;
    SqvFDT_FF_Index index;
    SqvFDT_FF_IndexList indexList;

    RecordLayout Layout() override;
};

// One device that answered an identify request.
struct SqvFDT_FFH1_SmIdentifyResponseEntry final : SqvFDT_BaseFF {
    std::wstring tag;
    std::wstring devID;

    RecordLayout Layout() override;
};

struct SqvFDT_FFH1_SmSetPDTagRequest final : ServiceRecord<ServiceCode::SmSetPDTagRequest> {
    std::wstring tag;
    USHORT nodeId = 0;
    std::wstring devID;
    std::optional<bool> clearPDTag;

    RecordLayout Layout() override;
};

struct SqvFDT_FFH1_SmSetAddressRequest final : ServiceRecord<ServiceCode::SmSetAddressRequest> {
    std::wstring tag;
    USHORT nodeId = 0;
    BYTE smAPClockSyncInterval = 0;
    BYTE smPrimaryAPTimePublisher = 0;

    RecordLayout Layout() override;
};

struct SqvFDT_FFH1_SmClearAddressRequest final : ServiceRecord<ServiceCode::SmClearAddressRequest> {
    std::wstring tag;
    USHORT nodeId = 0;
    std::wstring devID;

    RecordLayout Layout() override;
};

// The answer to the three requests above.
struct SqvFDT_FFH1_SmStandardResponse final : ServiceRecord<ServiceCode::SmStandardResponse> {
    ReasonCode reasonCode{};
    SmServiceId smServiceID{};

    RecordLayout Layout() override;
};

struct SqvFDT_FFH1_SmIdentifyRequest final : ServiceRecord<ServiceCode::SmIdentifyRequest> {
    SqvFDT_FF_DataLinkAddress dataLinkAddress;

    RecordLayout Layout() override;
};

struct SqvFDT_FFH1_SmIdentifyResponse final : ServiceRecord<ServiceCode::SmIdentifyResponse> {
    std::vector<SqvFDT_FFH1_SmIdentifyResponseEntry> entries;

    RecordLayout Layout() override;
};

// Of the three queries, and of the three replies below, the first that is set is written.
struct SqvFDT_FFH1_SmFindTagQuery final : ServiceRecord<ServiceCode::SmFindTagQuery> {
    SqvFDT_FF_DataLinkAddress dataLinkAddress;
    std::optional<SqvFDT_FFH1_SmQueryPhysicalDevice> queryPhysicalDevice;
    std::optional<SqvFDT_FFH1_SmQueryVFD> queryVfd;
    std::optional<SqvFDT_FFH1_SmQueryFB> queryFb;

    RecordLayout Layout() override;
};

struct SqvFDT_FFH1_SmFindTagReply final : ServiceRecord<ServiceCode::SmFindTagReply> {
    SqvFDT_FF_DataLinkAddress dataLinkAddress;
    SqvFDT_FF_DataLinkAddress dataLinkAddress2;
    USHORT nodeId = 0;
    std::optional<SqvFDT_FFH1_SmReplyPhysicalDevice> replyPhysicalDevice;
    std::optional<SqvFDT_FFH1_SmReplyVFD> replyVfd;
    std::optional<SqvFDT_FFH1_SmReplyFB> replyFb;

    RecordLayout Layout() override;
};

struct SqvFDT_FFH1_SequenceBegin final : ServiceRecord<ServiceCode::SequenceBegin> {
    std::optional<ULONG> sequenceTime;
    std::optional<ULONG> delayTime;

    RecordLayout Layout() override;
};

struct SqvFDT_FFH1_SequenceEnd final : ServiceRecord<ServiceCode::SequenceEnd> {
    RecordLayout Layout() override;
};

struct SqvFDT_FFH1_SequenceStart final : ServiceRecord<ServiceCode::SequenceStart> {
    RecordLayout Layout() override;
};

struct SqvFDT_FFH1_Abort final : ServiceRecord<ServiceCode::Abort> {
    RecordLayout Layout() override;
};
