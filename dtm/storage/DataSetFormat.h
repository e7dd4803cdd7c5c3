#pragma once

#include <string>
#include <string_view>

#include "parameters/ParameterBlock.h"

// Stored in every data set and compared on load, so it must never change.
inline constexpr wchar_t kDataSetFormatId[] = L"5C0B7E52-93D4-4A6F-B81E-27F6C4D90A13";

// The version text of a data set whose parameter block has that format.
std::wstring GetDataSetVersionText(ParameterBlockFormat format);

// The reverse. Throws E_INVALIDARG for a text that is not one of ours.
ParameterBlockFormat CheckDataSetVersionText(std::wstring_view text);

// Throws E_FAIL for a text that is not well formed. It goes into every parameter document as it is.
void CheckDeviceTypeText(const std::wstring& element);
