#pragma once

#include "pages/common/OnlinePage.h"

// The deadband and the gains of the position controller.
class COn_Parameters : public OnlinePage {
public:
    COn_Parameters();
};
