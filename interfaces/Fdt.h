#pragma once

#include <comcat.h>

#include "interfaces/Fdt100.h"

// Our names for the frame's callbacks.
using IFrameDtmEvents = IDtmEvents;
using IFrameStateEvents = IDtmEvents2;
using IFrameSdaEvents = IDtmSingleDeviceDataAccessEvents;
using IFrameAuditTrailEvents = IDtmAuditTrailEvents;

inline constexpr CATID CATID_FdtDtm{0x036D1490, 0x387B, 0x11D4, {0x86, 0xE1, 0x00, 0xE0, 0x98, 0x72, 0x70, 0xB9}};
inline constexpr CATID CATID_FdtDevice{0x036D1491, 0x387B, 0x11D4, {0x86, 0xE1, 0x00, 0xE0, 0x98, 0x72, 0x70, 0xB9}};
inline constexpr CATID CATID_FdtFFH1{0x036D1691, 0x387B, 0x11D4, {0x86, 0xE1, 0x00, 0xE0, 0x98, 0x72, 0x70, 0xB9}};

// The same category as documents spell it.
inline constexpr wchar_t kFFH1BusCategory[] = L"036D1691-387B-11D4-86E1-00E0987270B9";
