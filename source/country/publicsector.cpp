#include "country/publicsector.h"

#include <map>

namespace
{
std::map<int32_t, CFixedPoint>& PublicSectors()
{
  static std::map<int32_t, CFixedPoint> shares;
  return shares;
}
} // namespace

CFixedPoint GetPublicSector(int32_t country)
{
  const auto found = PublicSectors().find(country);
  return found != PublicSectors().end() ? found->second : CFixedPoint();
}

void SetPublicSector(int32_t country, CFixedPoint share)
{
  // A share of 0 is the one a country starts with: nothing to keep or save.
  if (share.GetRaw() == 0)
    PublicSectors().erase(country);
  else
    PublicSectors()[country] = share;
}

void ForgetPublicSectors() { PublicSectors().clear(); }
