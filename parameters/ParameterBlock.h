#pragma once

#include <optional>
#include <vector>

#include "parameters/ParamCollection.h"

// The persistent parameters as a stored data set holds them.

// What the data set's version text says about the records.
struct ParameterBlockFormat {
    bool legacyRecords = false;  // with three more values each, which are read and dropped
    bool privateProperties = false;
};

struct StoredParameter {
    ParameterId id;
    CFdtVariant value;
    ULONG flags;
    std::optional<CFdtVariant> privateProperties;
};

using ParameterBlock = std::vector<StoredParameter>;

// Both throw the stream's errors. Reading keeps the parameters of the collection only, each with its value in the
// parameter's own type, and throws the conversion's error for a value that has none or would change in it.
ParameterBlock ReadParameterBlock(IStream* stream, ParameterBlockFormat format, const CParamCollection& parameters);
void WriteParameterBlock(IStream* stream, const CParamCollection& parameters, ParameterBlockFormat format);

// Where a loaded parameter's editability and validity come from, until the caller works its relations out on the
// loaded values: the table for an instance that the set-up is still to decide for, and the instance's own where the
// set-up has decided them already, for its user among others.
enum class SetUpFlags { FromTheTable, OfTheInstance };

// Ids that the collection does not know are dropped.
void MergeParameterBlock(const ParameterBlock& block, CParamCollection& parameters, SetUpFlags setUp);
