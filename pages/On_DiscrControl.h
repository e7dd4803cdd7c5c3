#pragma once

#include "pages/common/OnlinePage.h"

// The three discrete output blocks, which open, close and stop the valve in discrete control.
class COn_DiscrControl : public OnlinePage {
public:
    COn_DiscrControl();
};
