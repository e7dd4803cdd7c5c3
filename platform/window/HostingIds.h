#pragma once

// For dialog templates: an item that hosts the ActiveX control with this ProgID, or class id in braces.
//
//     CONTROL "VK_6930_FF.BarDisplay", IDC_POSITION_BAR, HOSTED_CONTROL, 0, 7, 7, 120, 30
#define HOSTED_CONTROL "VK_6930_FF.Window"
