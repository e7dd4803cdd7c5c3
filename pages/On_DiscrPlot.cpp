#include "pages/On_DiscrPlot.h"

#include "interfaces/VK_6930_FF.h"
#include "pages/On_DiscrPlotIds.h"
#include "pages/common/PageIds.h"
#include "parameters/ParameterIds.h"

namespace {

constexpr CActXParInfo kMap[] = {
    Curve(par::OpenSetpoint, L"OpenSetpoint", IDC_OPEN_CHART),
    Curve(par::OpenOutValue, L"OpenOutput", IDC_OPEN_CHART),
    Curve(par::CloseSetpoint, L"CloseSetpoint", IDC_CLOSE_CHART),
    Curve(par::CloseOutValue, L"FeedbackValue", IDC_CLOSE_CHART),
    Curve(par::StopSetpoint, L"StopSetpoint", IDC_STOP_CHART),
    Curve(par::StopOutValue, L"FeedbackValue", IDC_STOP_CHART),
};

constexpr int kCharts[] = {IDC_OPEN_CHART, IDC_CLOSE_CHART, IDC_STOP_CHART};
constexpr double kOn = 1;

}  // namespace

COn_DiscrPlot::COn_DiscrPlot() : PlotPage(CLSID_On_DiscrPlot, IDD_DISCR_PLOT, kMap, kCharts, kOn) {}
