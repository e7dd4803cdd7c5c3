#include "pages/On_PosPlot.h"

#include "interfaces/VK_6930_FF.h"
#include "pages/On_PosPlotIds.h"
#include "pages/common/PageIds.h"
#include "parameters/ParameterIds.h"

namespace {

constexpr CActXParInfo kMap[] = {
    Curve(par::AOSetpoint, L"PositionValue", IDC_POSITION_CHART),
    Curve(par::PositionFeedback, L"FeedbackValue", IDC_POSITION_CHART),
};

constexpr int kCharts[] = {IDC_POSITION_CHART};
constexpr double kFullyOpen = 100;

}  // namespace

COn_PosPlot::COn_PosPlot() : PlotPage(CLSID_On_PosPlot, IDD_POS_PLOT, kMap, kCharts, kFullyOpen) {}
