#pragma once

#include <string>

#include "dtm/functions/FunctionTable.h"

// In the user's language, and not yet escaped.
struct FunctionTexts {
    std::wstring name;
    std::wstring label;
    std::wstring help;
};

// The function's share of the function list; a group's begin and end give its two tags. Throws E_FAIL for an unknown
// type or application id.
std::wstring WriteFunctionXml(const SFunctionInfo& function, const FunctionTexts& texts);

std::wstring BuildFunctionCallDocument(long functionId);
