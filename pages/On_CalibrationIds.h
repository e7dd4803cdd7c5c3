#pragma once

#define IDC_AUTO_1 3052
#define IDC_AUTO_2 3051
#define IDC_AUTO_HF 3023
