#pragma once

#define IDC_ACTUAL_MODE 3012
#define IDC_TOGGLE_MODE 3048
#define IDC_DEADBAND 3039
#define IDC_KF 3010
#define IDC_KP 3040
#define IDC_KI 3053
#define IDC_KD 3056
#define IDC_KP_FINE 3007
#define IDC_KI_FINE 3008
#define IDC_KD_FINE 3009
