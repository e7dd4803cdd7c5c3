#pragma once

#include <string>

#include "parameters/ParameterIds.h"
#include "ui/binding/DtmAccess.h"

// How a page command's message begins when it speaks of a value: 'The value "Control Mode"', by the label of the field
// that shows it, or a text that says what the value is where no page shows it. Never the parameter table's name.
std::wstring ValueSubject(const DtmAccess& dtm, ParameterId id);
// The same within a sentence: '"Control Mode"', or the text that says what the value is, as it stands.
std::wstring ValueName(const DtmAccess& dtm, ParameterId id);
