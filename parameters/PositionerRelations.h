#pragma once

#include <string>

#include "parameters/ParameterIds.h"

// The expression of a parameter of the positioner; empty for most.
std::wstring PositionerExpression(ParameterId source);
