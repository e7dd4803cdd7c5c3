#pragma once

#define IDC_DEVICE_RESET 3050
#define IDC_FACTORY_RESET 3046
