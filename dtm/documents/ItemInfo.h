#pragma once

#include <string>

#include "parameters/ParInfo.h"

class DtmContext;

// The bits of a parameter's export options that make it an item.
enum class ItemAccess : ULONG { Device = 0x1000, Instance = 0x2000 };

// The DtmItemInfoList document, which describes the items of one kind of access.
std::wstring BuildItemInfoList(DtmContext& dtm, ItemAccess access);

// One DtmItemInfo element of it.
std::wstring BuildItemInfo(DtmContext& dtm, const ParInfo& parameter);
