#pragma once

#include <optional>
#include <string>
#include <vector>

#include "communication/records/qvFDT_BaseFF.h"

// The names, indexes and addresses from which the service records are built.

struct SqvFDT_FF_FmsVariableName final : SqvFDT_BaseFF {
    std::wstring name;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsVariableListName final : SqvFDT_BaseFF {
    std::wstring name;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsDomainName final : SqvFDT_BaseFF {
    std::wstring name;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsEventName final : SqvFDT_BaseFF {
    std::wstring name;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsPiName final : SqvFDT_BaseFF {
    std::wstring name;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsStartIndex final : SqvFDT_BaseFF {
    ULONG index = 0;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_SubIndex final : SqvFDT_BaseFF {
    ULONG subIndex = 0;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_Index final : SqvFDT_BaseFF {
    std::optional<bool> readAccess;
    std::optional<bool> writeAccess;
    ULONG index = 0;

    RecordLayout Layout() override;
};

// The list count is carried as given, whatever the number of entries.
struct SqvFDT_FF_IndexList final : SqvFDT_BaseFF {
    ULONG listCount = 0;
    std::vector<SqvFDT_FF_Index> entries;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_DataLinkAddress final : SqvFDT_BaseFF {
    USHORT linkId = 0;
    USHORT nodeId = 0;
    USHORT selector = 0;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_VfdTag final : SqvFDT_BaseFF {
    std::optional<bool> readAccess;
    std::optional<bool> writeAccess;
    std::wstring vfdTag;

    RecordLayout Layout() override;
};

// The object of a read or a write.
struct SqvFDT_FF_FmsAccessSpecificationVar final : SqvFDT_BaseFF {
    SqvFDT_FF_Index index;

    RecordLayout Layout() override;
};

// This and the next three are choices: the first alternative that is set is written.
struct SqvFDT_FF_FmsAccessSpecificationVL final : SqvFDT_BaseFF {
    std::optional<SqvFDT_FF_Index> index;
    std::optional<SqvFDT_FF_FmsVariableListName> name;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsAccessSpecificationDomain final : SqvFDT_BaseFF {
    std::optional<SqvFDT_FF_Index> index;
    std::optional<SqvFDT_FF_FmsDomainName> name;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsAccessSpecificationOd final : SqvFDT_BaseFF {
    std::optional<SqvFDT_FF_Index> index;
    std::optional<SqvFDT_FF_FmsVariableName> variableName;
    std::optional<SqvFDT_FF_FmsVariableListName> variableListName;
    std::optional<SqvFDT_FF_FmsDomainName> domainName;
    std::optional<SqvFDT_FF_FmsEventName> eventName;
    std::optional<SqvFDT_FF_FmsPiName> piName;
    std::optional<SqvFDT_FF_FmsStartIndex> startIndex;

    RecordLayout Layout() override;
};

struct SqvFDT_FF_FmsVariableListItem final : SqvFDT_BaseFF {
    std::optional<SqvFDT_FF_Index> index;
    std::optional<SqvFDT_FF_FmsVariableName> variableName;

    RecordLayout Layout() override;
};
