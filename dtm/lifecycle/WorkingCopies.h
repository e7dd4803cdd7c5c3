#pragma once

#include <string>

#include "support/ListStore.h"

// Rebuilds the list "WORKING_COPY" with a copy of every top-level list. Of the lists below those, only the base lists
// and the ones made for the device type are copied.
void CreateWorkingCopies(const ListStore& lists, const std::wstring& deviceTypeName);
