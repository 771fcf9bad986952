// The coloured lines that tell what a technology's statistics give over a number of levels: one line per value
// that is not 0 (per flag that is set), then the combat events, then each order type's efficiency and
// reduction. Each line ends in "\n"; a record of nothing gives the empty text.
#pragma once

#include "core/string.h"

#include <cstdint>

class CTechStatistics;

CString DescribeEffects(const CTechStatistics& statistics, int32_t levels);
