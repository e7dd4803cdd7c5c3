#pragma once

#include "pages/common/OnlinePage.h"

// The transducer block's mode, and the choice between position control and discrete control.
class COn_ControlMode : public OnlinePage {
public:
    COn_ControlMode();
};
