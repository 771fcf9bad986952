/*
 * Answers script conditions about nuclear matters by reading the live game state at each call: the
 * global clock, the alert, wars, arsenals and buildings. The yes/no conditions compare the fact
 * found with m_Value, so one written with "no" holds when the fact is absent. The arsenal and
 * weapon-count families each share one IsTrue and one Describe, and a subclass supplies the number
 * to measure and two text keys.
 */
#include "trigger/nucleartriggers.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "nuclear/doomsdayclock.h"
#include "nuclear/nuclearforces.h"
#include "province/province.h"
#include "state/currentgamestate.h"

namespace
{
// The alert step a level stands for: 5 - level for 0 to 4, else none.
int32_t AlertStepOf(int32_t level) { return level >= 0 && level <= 4 ? 5 - level : 0; }
} // namespace

// --- The clock and the alert ---

bool CDoomsdayClockTrigger::IsTrue(const CEventScope&) const { return m_Value >= CDoomsdayClock::Get(); }

CString& CDoomsdayClockTrigger::Describe(CString& out, const CEventScope&, bool, int32_t, bool) const
{
  out += LocaliseWith("DOOMSDAY_CLOCK_VALUE", {{"VAL", m_Value}});
  return out;
}

bool CDefconTrigger::IsTrue(const CEventScope& scope) const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || !state->IsGameStarted())
    return false;
  const CCountry* country = ScopeCountryOf(scope);
  // The scale is turned round: level 1 becomes step 4, so a country at step 4 or 5 passes. Level 0
  // asks for step 5 and level 4 for step 1.
  return country != nullptr && country->GetDefcon() >= AlertStepOf(m_Value);
}

CString& CDefconTrigger::Describe(CString& out, const CEventScope&, bool, int32_t, bool) const
{
  out += LocaliseWith("DEFCON_LEVEL", {{"LEVEL", m_Value}});
  return out;
}

bool CNukeLaunchedTrigger::IsTrue(const CEventScope& scope) const
{
  if (const CCountry* country = ScopeCountryOf(scope))
    for (const std::unique_ptr<CDiplomacyStatus>& status : country->GetDiplomacyList())
      if (status != nullptr && status->GetWar() != nullptr && status->GetWar()->IsNuclear())
        return m_Value;
  // Reached when no war was nuclear and also when there is no country, so the condition written
  // with "no" holds in both cases.
  return !m_Value;
}

CString& CNukeLaunchedTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // Two negatives cancel: "no" inside a "not" gives the launched text, as does "yes" outside one;
  // the two mixed cases give the other.
  return AppendTextLine(out, Localise(negated == m_Value ? "NUKE_NOT_LAUNCHED" : "NUKE_LAUNCHED"));
}

// --- The world's greatest arsenals ---

bool CGreatestNuclearTrigger::IsTrue(const CEventScope& scope) const
{
  // Only a greater measure replaces these, so a country with nothing never becomes the holder, and
  // on equal measures the lower index stays. If nobody has a positive measure, holder remains 0.
  int32_t holder = 0;
  int64_t best = 0;
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (int32_t index = 0; index < state->GetCountryCount(); ++index)
      if (const CCountry* country = state->GetCountry(index))
        if (const int64_t measure = Measure(*country); measure > best)
        {
          holder = country->GetCountryTag().GetIndex();
          best = measure;
        }
  return (scope.country.GetIndex() == holder) == m_Value;
}

CString& CGreatestNuclearTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendTextLine(out, Localise(negated == m_Value ? SmallKey() : BiggestKey()));
}

// The raw fixed-point number keeps fractions of the stock, so 1.5 beats 1.2 where whole numbers
// would tie. Its scale does not matter, as it is compared only with measures from the same
// subclass.
int64_t CBiggestNukeTrigger::Measure(const CCountry& country) const { return country.GetNukes().GetRaw(); }

int64_t CBiggestNuclearWarheadOwner::Measure(const CCountry& country) const
{
  return country.GetNuclearForces().GetWarheads();
}

int64_t CBiggestNuclearPlatformOwner::Measure(const CCountry& country) const
{
  return country.GetNuclearForces().GetTotalPlatforms();
}

// --- Weapon counts ---

bool CNuclearCountTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // The threshold loses its fraction here: 2.7 compares as 2, so two weapons are enough. No
  // country counts as 0, which still passes a threshold of 0.
  return (country != nullptr ? Count(*country) : 0) >= m_Value.GetTruncated();
}

CString& CNuclearCountTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? LessKey() : MoreKey());
  out += "\xA7Y";
  out += CString(m_Value, 1);
  out += "\xA7!\n";
  return out;
}

int32_t CGreaterThanNumofICBMs::Count(const CCountry& country) const
{
  return country.GetNuclearForces().GetNumberOfICBMs();
}

int32_t CGreaterThanNumofSLBMs::Count(const CCountry& country) const
{
  return country.GetNuclearForces().GetNumberOfSLBMs();
}

int32_t CGreaterThanNumofNukes::Count(const CCountry& country) const { return country.GetNuclearForces().GetNukes(); }

int32_t CGreaterThanNumOfWarheads::Count(const CCountry& country) const
{
  return country.GetNuclearForces().GetWarheads();
}

bool CNumOfCentrifugesTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  int32_t centrifuges = 0;
  if (country != nullptr)
    for (const int32_t id : country->GetControlledProvinces())
    {
      const CProvince* province = TableProvince(id);
      const CEconomyBuilding* building =
          province != nullptr ? province->GetProvinceEconomy().GetEconomyBuilding() : nullptr;
      // The building or its template may be missing, so both are tested before the key is read.
      // One province adds at most 1.
      if (building != nullptr && building->GetTemplate() != nullptr &&
          building->GetTemplate()->GetKey() == "centrifuges")
        ++centrifuges;
    }
  return centrifuges >= m_Value;
}

CString& CNumOfCentrifugesTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "CENTRIFUGES_LESS" : "CENTRIFUGES_MORE");
  out += "\xA7Y";
  out += CString(m_Value);
  out += "\xA7W\n";
  return out;
}
