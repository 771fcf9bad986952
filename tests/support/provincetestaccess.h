// Test helper: a province's controller set as the lists and the map see it and nothing else, for tests and
// benchmarks that bring the owner areas in line themselves.
#pragma once

#include "province/province.h"

struct ProvinceTestAccess
{
  static void SetController(CProvince& province, const CCountryTag& tag) { province.MoveController(tag); }
};
