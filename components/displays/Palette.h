#pragma once

#include <windows.h>

// The colours of the displays. Their panels are light whatever the user's colour scheme, so all of these are fixed.
namespace palette {

inline constexpr COLORREF kPanel = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kEdge = RGB(0x9A, 0xA5, 0xB1);
inline constexpr COLORREF kGrid = RGB(0xE3, 0xE8, 0xED);
inline constexpr COLORREF kInk = RGB(0x1F, 0x29, 0x33);
inline constexpr COLORREF kFaintInk = RGB(0x61, 0x6E, 0x7C);
inline constexpr COLORREF kBlue = RGB(0x1F, 0x7A, 0xC0);
inline constexpr COLORREF kOrange = RGB(0xE0, 0x6A, 0x10);
inline constexpr COLORREF kAmber = RGB(0xFF, 0xA8, 0x00);

}  // namespace palette
