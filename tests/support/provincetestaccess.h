// Test helper: a province's controller set as the lists and the map see it and nothing else, for tests and
// benchmarks that bring the owner areas in line themselves; and a province put into a region first.
#pragma once

#include "province/province.h"

struct ProvinceTestAccess
{
  static void SetController(CProvince& province, const CCountryTag& tag) { province.MoveController(tag); }
  // The region becomes the province's first, which is the one its straits go by.
  static void PutInRegion(CProvince& province, CRegion* region)
  {
    province.m_Regions.insert(province.m_Regions.begin(), region);
  }
};
