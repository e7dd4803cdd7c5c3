#pragma once

#include "platform/ComServer.h"

// The classes that VK_6930_FF.dll serves.
const ComServer& DtmServer() noexcept;
