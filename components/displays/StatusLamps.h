#pragma once

#include "components/ParameterDisplay.h"

// One labelled lamp for each item of a bit enumeration, in columns. The value is expected again and again: without
// a recent one the lamps show "?", so that a device which does not answer never looks like a healthy one.
class StatusLamps : public ParameterDisplay {
public:
    StatusLamps() noexcept;

    STDMETHODIMP ShowValue(long id, VARIANT value) noexcept override;

private:
    struct Lamp {
        enum State { Unknown, Off, On };

        std::wstring label;
        State state;
    };

    Handled OnMessage(const Message& message) override;
    void Paint(HDC device, const RECT& bounds) override;
    std::vector<Lamp> Lamps() const;

    bool m_outdated = false;
};
