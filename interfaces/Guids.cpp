// Gives storage to the interface, class and library ids that the generated headers declare.

#include <ole2.h>
// Must come after the system's headers, whose ids are in the system's libraries.
#include <initguid.h>

#include "interfaces/Fdt100.h"
#include "interfaces/VK_6930_FF.h"
#include "interfaces/VK_6930_FF_Components.h"
