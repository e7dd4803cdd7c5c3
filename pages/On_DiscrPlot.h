#pragma once

#include "pages/common/PlotPage.h"

// Setpoint and output of the three discrete output blocks over time.
class COn_DiscrPlot : public PlotPage {
public:
    COn_DiscrPlot();
};
