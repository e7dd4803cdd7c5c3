#pragma once

#include "pages/common/OnlinePage.h"

// Restarts the positioner, with its settings or with the factory defaults.
class COn_MasterReset : public OnlinePage {
public:
    COn_MasterReset();
};
