#pragma once

#include <string>
#include <vector>

#include "tests/common/PageUnderTest.h"

// The pages that show the transducer block's actual mode, open side by side, and what they offer by it.
class ModePages {
public:
    static constexpr int kParametersMode = 3012, kParametersToggle = 3048, kKP = 3040;
    static constexpr int kInformationMode = 3016, kControlMode = 3037, kToggleControlMode = 3053;
    static constexpr int kStrokeTestMode = 3023, kPerformPst = 3049;

    explicit ModePages(const DtmUnderTest& dtm)
        : parameters(dtm, CLSID_On_Parameters),
          information(dtm, CLSID_On_DeviceInfo),
          control(dtm, CLSID_On_ControlMode),
          strokeTest(dtm, CLSID_On_PstParameters) {}

    // As the technician sees it: the mode in each page's field, with its marker where the field has one, and then
    // "Toggle Control mode" when that is offered and "KP" when the gains may be edited.
    std::vector<std::wstring> Seen() const {
        std::vector<std::wstring> seen = {parameters.Text(kParametersMode), information.Text(kInformationMode),
                                          control.Text(kControlMode),
                                          strokeTest.Text(kStrokeTestMode) + strokeTest.Marker(kStrokeTestMode)};
        if (control.IsShown(kToggleControlMode)) seen.emplace_back(L"Toggle Control mode");
        if (parameters.IsEnabled(kKP)) seen.emplace_back(L"KP");
        return seen;
    }

    const PageUnderTest parameters, information, control, strokeTest;
};
