#pragma once

#include <string>

// What the user is told of a write that went out and was never answered: the device may have taken the value, so the
// value is neither confirmed nor refused. The subject begins the sentence: 'The value of "KP"'.
std::wstring UnansweredWriteText(const std::wstring& subject);
