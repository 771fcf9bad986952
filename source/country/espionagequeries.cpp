/*
 * Answers questions about surveillance and held regions from a country's modifiers and provinces,
 * and ends its active mission. Both surveillance queries build the same modifier key from the
 * other country's tag; one reads the combined value, the other the end dates of the timed
 * modifiers.
 */
#include "country/espionagequeries.h"

#include "country/country.h"
#include "events/activemission.h"
#include "map/region.h"
#include "modifier/timedmodifier.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <algorithm>

namespace
{
CString SurveillanceKey(const CCountryTag& other)
{
  return CString("country_surveillance_") + other.GetTag();
}

// Whole days of 24 hours since the calendar's start, as the day counts of the espionage view compare them.
int32_t WholeDays(const CTorDate& date) { return date.GetHours() / 24; }
} // namespace

CFixedPoint GetSurveillance(const CCountry& country, const CCountryTag& other)
{
  if (other.IsNull())
    return CFixedPoint();
  return country.GetGlobalModifier().GetValue(SurveillanceKey(other));
}

int32_t GetSurveillanceDaysLeft(const CCountry& country, const CCountryTag& other)
{
  if (other.IsNull())
    return 0;
  const CString key = SurveillanceKey(other);
  const int32_t today = WholeDays(CCurrentGameState::GetInstance()->GetCurrentDate());
  // Starting at 0 keeps ended modifiers from giving negative days. Both dates are cut to whole
  // days first: an end at hour 250 is day 10, a present hour of 215 is day 8, so 2 days are left.
  int32_t left = 0;
  for (const std::unique_ptr<CTimedModifier>& timed : country.GetTimedModifiers())
  {
    const CStaticModifier* modifier = timed->GetModifier();
    if (modifier != nullptr && modifier->GetValue(key) > CFixedPoint())
      left = std::max(left, WholeDays(timed->GetDate()) - today);
  }
  return left;
}

CList<CRegion*> GetRegions(const CCountry& country)
{
  CList<CRegion*> regions;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  for (const int32_t id : country.GetOwnedProvinces())
  {
    const CProvince* province = state->GetProvince(id);
    // A province in several regions counts for its first one alone.
    if (province == nullptr || province->GetRegions().empty())
      continue;
    CRegion* region = province->GetRegions().front();
    if (!regions.Contains(region))
      regions.Append(region);
  }
  return regions;
}

void CancelMission(CCountry& country)
{
  // Copied before the mission is overwritten below, since the key is needed for both records.
  const CString key = country.GetActiveMission().GetKey();
  country.SetLastMission(key);
  country.SetMissionText(key);
  country.GetActiveMission() = CActiveMission();
  country.SetLastMissionCancel(CCurrentGameState::GetInstance()->GetCurrentDate());
}
