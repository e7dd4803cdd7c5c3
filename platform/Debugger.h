#pragma once

#include <windows.h>

#include <string>

// Writes to the debugger's output, set off by line breaks.
inline void DebuggerLine(const std::wstring& text) {
    OutputDebugStringW((L"\n" + text + L"\n").c_str());
}
