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

// Ids that the collection does not know are dropped. What the DTM decides of a parameter comes from the table, and
// its relations are then the caller's to work out.
void MergeParameterBlock(const ParameterBlock& block, CParamCollection& parameters);
