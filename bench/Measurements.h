#pragma once

#include "bench/Figure.h"

// Each drives the registered DTM, and throws when that fails.
std::vector<Figure> MeasureUpload();
std::vector<Figure> MeasureOpening();
std::vector<Figure> MeasureInstances();
std::vector<Figure> MeasureIdling();
