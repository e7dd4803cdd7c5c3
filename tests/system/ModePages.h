#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tests/common/PageUnderTest.h"

// The pages that show the transducer block's actual mode, open side by side, and what they offer by it.
class ModePages {
public:
    static constexpr int kParametersMode = 3012, kParametersToggle = 3048, kKP = 3040;
    static constexpr int kInformationMode = 3016, kControlMode = 3037, kToggleControlMode = 3053;
    static constexpr int kSetupMode = 3051, kCharacterisationMode = 3031;
    static constexpr int kStrokeTestMode = 3023, kPerformPst = 3049;

    // As Seen gives it when the mode has not been read: no field shows one, the stroke test's marks it as not read,
    // and nothing that needs out of service is offered.
    static inline const std::vector<std::wstring> kUnread = {L"", L"", L"", L"", L"", L"?"};
    // As Seen gives it when every page shows the mode that the device is in, and offers what that mode allows.
    static std::vector<std::wstring> Agreeing(const std::wstring& mode) {
        std::vector<std::wstring> seen(6, mode);
        if (mode == L"OOS")
            for (const Use& use : kUses) seen.emplace_back(use.name);
        return seen;
    }

    // As Agreeing, where the write lock may be on: of what needs out of service, only the control mode's toggle, which
    // the lock does not govern, is offered.
    static std::vector<std::wstring> AgreeingLocked(const std::wstring& mode) {
        std::vector<std::wstring> seen(6, mode);
        if (mode == L"OOS") seen.emplace_back(kUses[0].name);
        return seen;
    }

    explicit ModePages(const DtmUnderTest& dtm)
        : parameters(dtm, CLSID_On_Parameters),
          information(dtm, CLSID_On_DeviceInfo),
          control(dtm, CLSID_On_ControlMode),
          setup(dtm, CLSID_On_Setup),
          characterisation(dtm, CLSID_On_UserSetChar),
          strokeTest(dtm, CLSID_On_PstParameters) {}

    // As the technician sees it: the mode in each page's field, with its marker where the field has one, and then
    // each page that offers something that only out of service allows.
    std::vector<std::wstring> Seen() const {
        std::vector<std::wstring> seen = {parameters.Text(kParametersMode),
                                          information.Text(kInformationMode),
                                          control.Text(kControlMode),
                                          setup.Text(kSetupMode),
                                          characterisation.Text(kCharacterisationMode),
                                          strokeTest.Text(kStrokeTestMode) + strokeTest.Marker(kStrokeTestMode)};
        for (const Use& use : kUses)
            if (Offers(use)) seen.emplace_back(use.name);
        return seen;
    }

    const PageUnderTest parameters, information, control, setup, characterisation, strokeTest;

private:
    // What only an out-of-service transducer block lets the technician use, page by page.
    struct Use {
        const wchar_t* name;
        const PageUnderTest ModePages::*page;
        std::vector<int> items;
    };
    static inline const Use kUses[] = {
        {L"Toggle Control mode", &ModePages::control, {kToggleControlMode}},
        {L"the gains", &ModePages::parameters, {3007, 3008, 3009, 3010, kKP, 3039, 3053, 3056}},
        {L"the settings of Setup",
         &ModePages::setup,
         {3012, 3013, 3014, 3015, 3016, 3017, 3019, 3021, 3032, 3033, 3034, 3035}},
        {L"the characterisation",
         &ModePages::characterisation,
         {3019, 3021, 3022, 3024, 3025, 3026, 3027, 3028, 3029, 3030, 3032, 3033}},
        {L"the stroke test's settings", &ModePages::strokeTest, {3015, 3016, 3017, 3018, 3019, 3031, 3032, 3033}},
    };

    bool Offers(const Use& use) const {
        const PageUnderTest& page = this->*use.page;
        return std::ranges::any_of(use.items, [&](int id) { return page.IsShown(id) && page.IsEnabled(id); });
    }
};
