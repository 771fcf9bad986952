// A new game's start from the history: each country, in index order, turns what its history left into a
// consistent starting state. A loaded game never runs it: its values are the saved ones.
#include "country/country.h"

#include "ai/scriptcalls.h"
#include "core/log.h"
#include "core/random.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "economy/goodspool.h"
#include "espionage/spypresence.h"
#include "events/decision.h"
#include "events/eventscope.h"
#include "history/warhistory.h"
#include "log/logcategories.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "technology/technologystatus.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <cstdint>

namespace
{
// The relation stored for a country without land, or when the script call yields none.
constexpr int32_t DEFAULT_RELATION = 25;
// Caps only the priority written to a spy presence; the sum that buys spy cards takes the points
// uncapped.
constexpr int32_t MAX_SPY_PRIORITY_POINTS = 10;

// Months counted as twelve a year from year 0: the whole months of the day of the year, then the year's.
int32_t MonthNumber(const CTorDate& date) { return date.GetYear() * CTorDate::MONTHS + date.GetMonthOfYear(); }

bool TakesPart(const CWar& war, const CCountryTag& tag) { return war.IsAttacker(tag) || war.IsDefender(tag); }

// An ended war no longer lists its sides: a country took part when its history let it join or leave a side.
bool TookPart(const CWar& war, const CCountryTag& tag)
{
  if (TakesPart(war, tag))
    return true;
  // The history mixes kinds of entries, so the cast picks out the side changes. Joining and
  // leaving both count, whichever side it was.
  for (const std::unique_ptr<CHistoryEntry>& entry : war.GetHistory().GetEntries())
    if (const auto* change = dynamic_cast<const CWarSideChange*>(entry.get()))
      if (change->GetCountry().GetIndex() == tag.GetIndex())
        return true;
  return false;
}

bool OwnsLand(const CCountry& country)
{
  // Rebels never count as owners, whatever provinces they hold.
  return IsRebelTag(country.GetCountryTag()) ? false : country.GetNumberOfOwnedProvinces() > 0;
}

// Null without an acting capital. Callers must test for that before comparing, or two countries
// without capitals would seem to share a continent.
const CContinent* ContinentOf(const CCountry& country)
{
  const CProvince* capital = country.GetActingCapitalLocation();
  return capital != nullptr ? capital->GetContinent() : nullptr;
}
} // namespace

// The order matters: the history's decisions run first, so that the later steps count the state
// their effects leave, and the ideology fallback at the end reads the minister positions filled
// just before it.
void CCountry::SetUpForNewGame()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CTorDate today = state->GetCurrentDate();
  CEventScope scope;
  scope.country = m_Tag;

  for (const CString& name : m_DecisionTexts)
  {
    if (const CDecision* decision = CDecisionTable::Get().FindAnyDecision(name))
      decision->ExecuteEffect(scope);
    else
      KLOG(LOG_ERROR) << m_Tag.GetTag() << " has unknown decision '" << name << "'" << std::endl;
  }

  // A minister qualifies from the start date itself up to, but not including, the date of death.
  // The historical list keeps ownership; only a plain pointer is passed on.
  for (const std::unique_ptr<CMinister>& minister : m_HistoricalMinisters)
    if (minister->GetStartDate().GetHours() <= today.GetHours() &&
        minister->GetDeathDate().GetHours() > today.GetHours())
      AddPossibleMinister(minister.get());

  const CCountryDataBase* table = CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < table->GetCountryCount(); ++index)
    if (const CCountry* other = table->GetCountry(index))
    {
      // A last war dated after the start day has not happened yet, so it goes back to the default
      // date. This runs before the active wars stamp today's date on current enemies.
      CDiplomacyStatus& status = GetRelation(other->GetCountryTag());
      if (status.GetLastWarDate().GetHours() > today.GetHours())
        status.SetLastWarDate(CTorDate());
    }
  for (const CWar* war : state->GetActiveWars())
  {
    // The enemies are the opposite side's list, or null when the country is on neither side of
    // this war.
    const CList<CCountryTag>* enemies =
        war->IsAttacker(m_Tag) ? &war->GetDefenders() : war->IsDefender(m_Tag) ? &war->GetAttackers() : nullptr;
    if (enemies != nullptr)
      for (const CCountryTag& enemy : *enemies)
        GetRelation(enemy).SetLastWarDate(today);
  }

  // Stays 0 in peace, which gives the largest reserve below.
  int32_t monthsAtWar = 0;
  if (m_AtWar)
  {
    CTorDate start = today;
    for (const CWar* war : state->GetActiveWars())
      if (TakesPart(*war, m_Tag) && war->GetStartDate().GetHours() < start.GetHours())
        start = war->GetStartDate();
    // Calendar months are counted, not days: a war begun on the last day of one month counts as
    // one month old the next day.
    monthsAtWar = MonthNumber(today) - MonthNumber(start);
    m_WarExhaustion = std::min(CFixedPoint(10), CFixedPoint::FromRaw(50) * CFixedPoint(monthsAtWar));
  }
  else
  {
    // The latest history date among the past wars the country took part in stands for the end of
    // its last war; with no such war, the months count from the default date.
    CTorDate end;
    for (const CWar* war : state->GetPreviousWars())
      if (TookPart(*war, m_Tag) && war->GetLastHistoryDate().GetHours() > end.GetHours())
        end = war->GetLastHistoryDate();
    const CFixedPoint decay = CFixedPoint::FromRaw(50) * CFixedPoint(MonthNumber(today) - MonthNumber(end));
    // Peace starts from 3 and loses the same step a month that war adds, never going below zero.
    m_WarExhaustion = std::max(CFixedPoint(), CFixedPoint(3) - decay);
  }
  // In peace or a war's first month 30 + 5 * 12 = 90 days; after 4 months 30 + 5 * 8 = 70; from 10
  // months on 40.
  const int32_t stockDays = 30 + 5 * std::max(2, 12 - monthsAtWar);

  CGoodsPool& pool = GetPool();
  pool.Set(GOODS_MONEY, CFixedPoint(75) * CFixedPoint(GetNumberOfControlledProvinces()));
  GetHomeProduced().Set(GOODS_MONEY, pool.Get(GOODS_MONEY) / CFixedPoint(10));
  pool.Set(GOODS_SPIES, CFixedPoint(10));

  // Two separate sums: the units' own consumption sizes the reserve in days, the sub-unit
  // definitions' figures size the basic stockpile.
  CFixedPoint fuelUse;
  CFixedPoint supplyUse;
  CFixedPoint subUnitSupplies;
  CFixedPoint subUnitFuel;
  for (const CUnit* unit : m_Units)
  {
    if (unit == nullptr)
      continue;
    fuelUse += unit->GetFuelConsumption();
    supplyUse += unit->GetSupplyConsumption();
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    {
      subUnitSupplies += subUnit->GetDefinition().GetSupplyConsumption();
      subUnitFuel += subUnit->GetDefinition().GetFuelConsumption();
    }
  }
  // The added 2 leaves even a country without units 2 * 30 = 60; sub-units using 3 in total give
  // 150.
  pool.Set(GOODS_SUPPLIES, (subUnitSupplies + CFixedPoint(2)) * CFixedPoint(30));
  pool.Set(GOODS_FUEL, (subUnitFuel + CFixedPoint(2)) * CFixedPoint(30));
  // The reserves for the days of stock come on top: the stockpile is the capital's own pool unless the
  // government is in exile, and setting the starting stock afterwards would drop them.
  if (CProvince* capital = GetActingCapitalLocation())
  {
    CGoodsPool& reserve = capital->GetPool();
    reserve.Set(GOODS_SUPPLIES, reserve.Get(GOODS_SUPPLIES) + supplyUse * CFixedPoint(stockDays));
    reserve.Set(GOODS_FUEL, reserve.Get(GOODS_FUEL) + fuelUse * CFixedPoint(stockDays));
  }

  m_DiploInfluence = CFixedPoint();

  if (OwnsLand(*this))
  {
    int32_t total = 0;
    const CContinent* continent = ContinentOf(*this);
    // From index 1: the null tag names no country, and no save keeps a relation toward it.
    for (int32_t index = 1; index < table->GetCountryCount(); ++index)
    {
      CCountry* other = table->GetCountry(index);
      if (other == nullptr)
        continue;
      const CCountryTag otherTag = other->GetCountryTag();
      int32_t relation = DEFAULT_RELATION;
      if (OwnsLand(*other))
      {
        int32_t generated = DEFAULT_RELATION;
        // The result goes through its own variable, so a call that returns false leaves the
        // default in place.
        if (GetScriptCalls().generateNonHistoricalRelation(this, otherTag, generated))
          relation = generated;
        const CDiplomacyStatus& status = GetRelation(otherTag);
        int32_t points = 0;
        int32_t allocation = 0;
        // A relation of -150 passes this test and the next, scoring 2; one of -50 scores 1.
        if (relation < -100)
          ++points;
        if (relation < 0)
          ++points;
        // The flags may be shorter than the country table, hence the size check before the lookup.
        if (static_cast<size_t>(index) < m_NeighbourFlags.size() && m_NeighbourFlags[static_cast<size_t>(index)] != 0)
          ++points;
        if (m_Major && other->IsMajor())
          allocation = 1;
        if (continent != nullptr && continent == ContinentOf(*other))
        {
          ++points;
          ++allocation;
        }
        if (HasFaction() && other->HasFaction() && other->GetFaction() != GetFaction())
        {
          points += 2;
          ++allocation;
        }
        if (m_Ideology != other->m_Ideology)
          ++points;
        if (status.HasWar())
        {
          points += 2;
          allocation += 2;
        }
        else if (status.HasAlliance())
          points -= 2;
        // The walk also meets the country itself, which adds weight to its own territory.
        if (other == this)
        {
          points += 3;
          ++allocation;
        }
        // Integer division drops the fraction towards zero: 5 points become 2, and -1 becomes 0.
        if (!m_Major)
          points /= 2;
        allocation = std::min(allocation, 3);
        if (CSpyPresence* presence = GetSpyPresence(otherTag))
          presence->SetPriority(std::clamp(points, 0, MAX_SPY_PRIORITY_POINTS));
        // The allocation has no holder in the spy records yet: nothing reads it.
        static_cast<void>(allocation);
        total += points;
      }
      CDiplomacyStatus& status = GetRelation(otherTag);
      // Only a zero value is filled in, so a relation the history has set stays.
      if (status.GetValue() == CFixedPoint())
        status.SetValue(CFixedPoint(relation));
    }
    // The total may exceed the card limit or be negative: the callee cuts it to the limit, and its
    // loop draws nothing for zero or less.
    AddRandomSpyCards(total);
    if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
      KLOG(LOG_VAK_DEBUG) << "random spies: " << GetRandomCount() << std::endl;
  }

  m_Technology->RecalculateAll();
  for (const int32_t id : m_OwnedProvinces.GetList())
    if (CProvince* province = state->GetProvince(id))
      province->UpdateManpower();
  m_GlobalModifier.Clear();
  UpdateModifiers();
  RecalcGlobalModifier();
  RecalcMaxManpower();
  // Needs the maximum just recalculated: with 100 at most and 20 in units, the country starts with
  // 40.
  m_Manpower = (m_MaxManpower - m_ManpowerInUnits) / CFixedPoint(2);
  m_LastElection = today;
  FillMinisterPositions(false, false);
  // A valid ideology is kept; otherwise the minister in position 1 supplies one, if that position
  // is filled and its holder has an ideology.
  if (m_Ideology == nullptr || !m_Ideology->IsValid())
    if (m_MinistersByPosition.size() > 1 && m_MinistersByPosition[1] != nullptr &&
        m_MinistersByPosition[1]->GetIdeology() != nullptr)
      m_Ideology = m_MinistersByPosition[1]->GetIdeology();
}
