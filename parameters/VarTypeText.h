#pragma once

#include <ole2.h>

#include <string>

// "VT_R4", "VT_UI1 | VT_ARRAY" and the like.
std::wstring VarTypeToText(VARTYPE type);
