#pragma once

#include <vector>

#include "parameters/ParInfo.h"

// Every parameter of the positioner and of its DTM instance with its first values, in ascending id order.
std::vector<ParInfo> PositionerTable();
