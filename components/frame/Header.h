#pragma once

#include "components/ParameterDisplay.h"

// The band at the top of a frame: the sign of a control valve, its first parameter as the title, the second below.
class Header : public ParameterDisplay {
public:
    Header() noexcept;

private:
    void Paint(HDC device, const RECT& bounds) override;
    std::wstring Line(size_t index) const;
};
