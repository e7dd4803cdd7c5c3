#pragma once

// Dialog items that mean the same in every control.
#define IDC_APPLY 103
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
