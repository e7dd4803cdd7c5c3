#pragma once

#include "pages/common/OnlinePage.h"

// Actuator, tight shut-off, alarm limits and travel.
class COn_Setup : public OnlinePage {
public:
    COn_Setup();
};
