#pragma once

#include <windows.h>

// Draws an item of a page's drop-down list. The pages show readings such as the actual mode in disabled lists, which
// the system would grey until they can hardly be read.
void DrawListItem(const DRAWITEMSTRUCT& item);
