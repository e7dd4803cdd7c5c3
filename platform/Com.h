#pragma once

// Everything that writing or calling a COM class takes.

#include "platform/Bstr.h"
#include "platform/ComObject.h"
#include "platform/ComPtr.h"
#include "platform/Dual.h"
#include "platform/Error.h"
#include "platform/SafeArray.h"
#include "platform/Scope.h"
#include "platform/Text.h"
#include "platform/Variant.h"
