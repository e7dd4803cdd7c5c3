#pragma once

#include <span>

#include "ui/binding/DialogMode.h"
#include "ui/binding/ParameterRow.h"

// "*" for modified, "!" for invalid, and "?" for a value that the device has not given yet.
const wchar_t* MarkerText(const ParameterRow& row, const DialogMode& mode) noexcept;

// Colours a bound control or its marker by the row's state. Answers WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX and
// WM_CTLCOLORSTATIC with a brush that the system owns; null leaves the default colours.
HBRUSH PaintState(std::span<const ParameterRow> rows, const DialogMode& mode, UINT message, HDC dc, HWND window);
