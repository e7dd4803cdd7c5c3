#pragma once

#include "pages/common/OnlinePage.h"

// Runs the positioner's automatic calibrations.
class COn_Calibration : public OnlinePage {
public:
    COn_Calibration();
};
