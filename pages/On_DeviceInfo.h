#pragma once

#include "pages/common/OnlinePage.h"

// The positioner's identification, its mode and its write lock.
class COn_DeviceInfo : public OnlinePage {
public:
    COn_DeviceInfo();
};
