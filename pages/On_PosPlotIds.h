#pragma once

#define IDC_POSITION_CHART 3023
