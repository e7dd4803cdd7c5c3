#pragma once

#include "components/ParameterDisplay.h"

// One labelled lamp for each item of a bit enumeration, in columns. Lamps show "?" while the value is not known, so
// that a status which has not been read never looks like a good one.
class StatusLamps : public ParameterDisplay {
public:
    StatusLamps() noexcept;

private:
    struct Lamp {
        enum State { Unknown, Off, On };

        std::wstring label;
        State state;
    };

    void Paint(HDC device, const RECT& bounds) override;
    std::vector<Lamp> Lamps() const;
};
