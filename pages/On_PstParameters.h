#pragma once

#include "pages/common/OnlinePage.h"

// The settings of the partial-stroke test, a test on demand, and the results of its three strokes.
class COn_PstParameters : public OnlinePage {
public:
    COn_PstParameters();
};
