#pragma once

#include <string>

// The documents that a frame hands to a DTM.

std::wstring FrameVersionDocument(int release);
// For the first device type of a DTM information document.
std::wstring DeviceTypeDocument(const std::wstring& dtmInformation);
std::wstring UserInformationDocument(const std::wstring& userLevel);
std::wstring OperationPhaseDocument(const std::wstring& phase = L"notSupported");
std::wstring FunctionCallDocument(long functionId);
