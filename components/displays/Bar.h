#pragma once

#include "components/ParameterDisplay.h"

// A horizontal bar over a scale, with the value in figures. Its parameters are the value, then the two ends of the
// scale.
class Bar : public ParameterDisplay {
public:
    Bar() noexcept;

private:
    void Paint(HDC device, const RECT& bounds) override;
    std::optional<double> Number(size_t index) const noexcept;
    std::wstring Caption(const Parameter& parameter) const;
};
