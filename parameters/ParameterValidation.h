#pragma once

#include "parameters/ParInfo.h"

// The flags that a resolved record would have with the value: PARAM_RANGE_ERROR when it does not fit, and
// PARAM_VALUE_PENDING when it differs from the data-set value. Floats that look alike in the language are equal.
// A parameter with PARAM_INVALID is not examined. Throws for a record that lacks the enumeration of its kind.
ULONG ValidationFlags(const ParInfo& record, const VARIANT& value, LCID language);

// What an enumeration calls the value; a true VT_BOOL is its entry 1.
LONG EnumerationKey(const ParInfo& record, const VARIANT& value);
