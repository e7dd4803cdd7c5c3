#pragma once

#include "pages/common/OnlinePage.h"

// The analog output block, which drives the valve in position control.
class COn_PosControl : public OnlinePage {
public:
    COn_PosControl();
};
