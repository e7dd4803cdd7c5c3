#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "parameters/ParameterIds.h"

// A parameter's expression says what follows from a change of its value: "relation(kind,target,...)" acts on other
// parameters, and "update(id,...)" reads them from the device.

enum RelationKind : LONG {
    RELATION_READ_DEVICE = 1,
    RELATION_VALIDITY,
    RELATION_EDITABLE,
    RELATION_ENUMERATION,
    RELATION_VALUE,
    RELATION_DEFAULT,
    RELATION_MAXIMUM,
    RELATION_MINIMUM,
    RELATION_UNIT,
    RELATION_UPDATE_TITLES,
    RELATION_UPDATE_TEXTS,
    RELATION_UNIT_SCALING,
    RELATION_MULTIPLIER,
    RELATION_OFFSET,
};

// Which of a parameter's two values has changed.
enum class ValueSource { DataSet = 1, Device = 2 };

struct RelationPair {
    RelationKind kind;
    ParameterId target;
};

// A pair at the moment when it is applied.
struct Relation : RelationPair {
    ParameterId source;
    ValueSource changed;
};

std::wstring BuildRelationText(std::span<const RelationPair> pairs);

// Nothing for an expression without that part. A pair of an unknown kind, or without a target, is left out.
std::vector<RelationPair> ParseRelations(std::wstring_view expression);
std::vector<ParameterId> ParseUpdates(std::wstring_view expression);
