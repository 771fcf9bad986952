#include "map/mapnames.h"

#include <cstddef>

namespace
{
std::vector<int32_t>& Invalidated()
{
  static std::vector<int32_t> invalidated;
  return invalidated;
}
} // namespace

void InvalidateMapName(const CCountryTag& tag)
{
  // A long game changes hands often: the oldest half of the record goes when it is full.
  constexpr size_t limit = 4096;
  std::vector<int32_t>& invalidated = Invalidated();
  if (invalidated.size() >= limit)
    invalidated.erase(invalidated.begin(), invalidated.begin() + limit / 2);
  invalidated.push_back(tag.GetIndex());
}

const std::vector<int32_t>& GetInvalidatedMapNames() { return Invalidated(); }

void ClearInvalidatedMapNames() { Invalidated().clear(); }
