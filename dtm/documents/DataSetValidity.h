#pragma once

#include "parameters/ParInfo.h"

class CqvFDT_ParameterHandlerImpl;
class DtmContext;
class PositionerParameterHandler;

// Whether every data-set value is within its limits. Traces once when not.
bool IsDataSetValid(DtmContext& dtm);

// A value from the frame in the parameter's own type. Throws when it does not convert or is out of range.
CFdtVariant ValidatedValue(const CqvFDT_ParameterHandlerImpl& parameters, const ParInfo& parameter,
                           const VARIANT& value);

// Starts again from the table: all values are the registered ones, validated and marked as changed, and the texts are
// in the current language. Throws E_UNEXPECTED while there is no device type.
void InitParameterTable(DtmContext& dtm, PositionerParameterHandler& parameters);
