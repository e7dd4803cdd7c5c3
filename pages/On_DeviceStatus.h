#pragma once

#include "pages/common/OnlinePage.h"

// The bits of the positioner's status word.
class COn_DeviceStatus : public OnlinePage {
public:
    COn_DeviceStatus();
};
