#pragma once

#include "pages/common/OnlinePage.h"

// The characterisation, and the points of the user's own curve.
class COn_UserSetChar : public OnlinePage {
public:
    COn_UserSetChar();
};
