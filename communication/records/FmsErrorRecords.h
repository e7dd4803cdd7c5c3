#pragma once

#include <optional>
#include <string>

#include "communication/records/ValueRecords.h"

// What a device says about an FMS service that it refused.

namespace FDT {

struct SqvFDT_FDT_EnumeratorEntry final : SqvFDT_BaseFF {
    ULONG index = 0;
    std::wstring name;
    std::optional<std::wstring> descriptor;

    RecordLayout Layout() override;
};

}  // namespace FDT

struct SqvFDT_FF_FmsErrorDescription final : SqvFDT_BaseFF {
    FDT::SqvFDT_FDT_EnumeratorEntry firstEntry;
    FDT::SqvFDT_FDT_EnumeratorEntry secondEntry;

    RecordLayout Layout() override;
    // Needs exactly two entries.
    bool ReadFromNode(const XmlNode& element) override;
};

struct SqvFDT_FF_FmsErrorInfo final : SqvFDT_BaseFF {
    BYTE errorClass = 0;
    BYTE errorCode = 0;
    std::optional<USHORT> additionalCode;
    std::optional<std::wstring> additionalDescription;
    std::optional<SqvFDT_FF_FmsErrorDescription> errorDescription;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsCommonErrorType final : SqvFDT_BaseFF {
    SqvFDT_FF_FmsErrorInfo errorInfo;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsOdErrorType final : SqvFDT_BaseFF {
    SqvFDT_FF_FmsErrorInfo errorInfo;
    SqvFDT_FF_Index index;

    RecordLayout Layout() override;
};
