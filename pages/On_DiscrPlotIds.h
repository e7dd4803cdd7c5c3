#pragma once

#define IDC_OPEN_CHART 3023
#define IDC_CLOSE_CHART 3024
#define IDC_STOP_CHART 3025
