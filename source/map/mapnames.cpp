#include "map/mapnames.h"

namespace
{
std::vector<int32_t>& Invalidated()
{
  static std::vector<int32_t> invalidated;
  return invalidated;
}
} // namespace

void InvalidateMapName(const CCountryTag& tag) { Invalidated().push_back(tag.GetIndex()); }

const std::vector<int32_t>& GetInvalidatedMapNames() { return Invalidated(); }

void ClearInvalidatedMapNames() { Invalidated().clear(); }
