#pragma once

#include <string>

#include "parameters/ParameterIds.h"
#include "ui/binding/DtmAccess.h"

// How a page command's message begins when it speaks of a value: 'The value "KP"', or a text that says what the value
// is where the parameter table's name does not.
std::wstring ValueSubject(const DtmAccess& dtm, ParameterId id);
