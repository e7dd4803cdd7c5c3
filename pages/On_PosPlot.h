#pragma once

#include "pages/common/PlotPage.h"

// The setpoint and the valve's position over time.
class COn_PosPlot : public PlotPage {
public:
    COn_PosPlot();
};
