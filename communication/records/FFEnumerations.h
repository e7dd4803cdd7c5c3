#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string_view>

// The enumerations of the FF schemas. Records hold the number; documents carry its name.

enum class ConnectOption : ULONG { VCRSelector, NMAAccess, FBAPConnect };

enum class LogicalStatus : ULONG {
    StateChangesAllowed,
    LimitedServicesPermitted,
    OdLoadingNonInteracting,
    OdLoadingInteracting,
};

enum class PhysicalStatus : ULONG { Operational, PartiallyOperational, Inoperable, NeedsCommissioning };

// Which request a standard response confirms.
enum class ResponseType : ULONG {
    FmsWrite,
    FmsDeleteVariableList,
    FmsGenericInitiateDownloadSequence,
    FmsGenericDownloadSegment,
    FmsAbort,
};

enum class AbortIdentifier : ULONG { FmsUser, Fms, Fas, Dll };

enum class SmServiceId : ULONG {
    SmSetPDTag,
    SmSetAddress,
    SmClearAddress,
    SmIdentify,
    SmFindTagQuery,
    SmClearAssignmentInfo,
    SmSetAssignmentInfo,
};

// Every other reason is a failure, which the DTM only ever shows by its name.
enum class ReasonCode : ULONG { Success };

// The names of an enumeration, indexed by value.
using EnumNames = std::span<const wchar_t* const>;
EnumNames NamesOf(ConnectOption) noexcept;
EnumNames NamesOf(LogicalStatus) noexcept;
EnumNames NamesOf(PhysicalStatus) noexcept;
EnumNames NamesOf(ResponseType) noexcept;
EnumNames NamesOf(AbortIdentifier) noexcept;
EnumNames NamesOf(SmServiceId) noexcept;
EnumNames NamesOf(ReasonCode) noexcept;

// Null for a value without a name.
template <class Enum>
const wchar_t* LookupEnumName(Enum value) noexcept {
    const EnumNames names = NamesOf(value);
    const auto index = static_cast<size_t>(value);
    return index < names.size() ? names[index] : nullptr;
}

// Letter case matters.
template <class Enum>
std::optional<Enum> LookupEnumValue(std::wstring_view name) noexcept {
    const EnumNames names = NamesOf(Enum{});
    for (size_t index = 0; index < names.size(); ++index) {
        if (name == names[index]) return static_cast<Enum>(index);
    }
    return std::nullopt;
}
