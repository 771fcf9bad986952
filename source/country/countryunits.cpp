// The country's units and what they cost: manpower and build permissions, the manning of its convoys, its
// military rating and the men its battles take from the population.
#include "country/country.h"

#include "core/log.h"
#include "core/random.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/convoy.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "log/logcategories.h"
#include "map/convoyshipcount.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <vector>

namespace
{
// Works out what the country's units and buildings cost or are allowed, counts its economy
// buildings, rates its military, mans its convoys and takes battle losses from its population.
// Amounts are computed as raw thousandths in 64 bits and brought back to fixed point at the end.
// MaintainConvoys moves ships between the country's free stock and its convoys, taking back before
// it hands out. KillRandomManpowerPops spreads a loss over randomly picked owned provinces in
// small shares.
constexpr const char* RANDOM_SOURCE = "countryunits";
// The share of a province's manpower one pick takes, 50 thousandths in 15 fraction bits, and the most it takes.
constexpr int64_t PICK_SHARE = 50 * 32768 / 1000;
// In thousandths, so one pick takes at most 0.250 manpower.
constexpr int64_t PICK_CAP = 250;

CProvince* ProvinceOf(int32_t id) { return CCurrentGameState::GetInstance()->GetProvince(id); }

// Whether the economy building stands for the template index.
bool IsOfTemplate(const CEconomyBuilding* building, int32_t templateIndex)
{
  return building != nullptr && building->GetTemplate() != nullptr &&
         building->GetTemplate()->GetIndex() == templateIndex;
}
} // namespace

CFixedPoint CCountry::GetBuildCostMP(const CSubUnitDefinition* type, bool reserve) const
{
  if (type == nullptr)
    return CFixedPoint();
  const int64_t penalty = reserve ? m_GlobalModifier.GetValueFlexible(MODIFIER_RESERVES_PENALTY_SIZE).GetRaw() : 0;
  // The factor never falls below 5%. A cost of 10.000 with a reserve penalty of -0.250 gives 750
  // and so 7.500; a penalty of -0.980 would give 20 and is raised to 50.
  const int64_t factor = std::max<int64_t>(1000 + penalty, 50);
  return CFixedPoint::FromSaturatedRaw(int64_t{type->GetBuildCostManpower().GetRaw()} * factor / 1000);
}

bool CCountry::IsBuildingAllowed(const CBuilding* building, const CProvince* province) const
{
  if (building == nullptr || province == nullptr || !m_Technology->IsBuildingAvailable(*building))
    return false;
  if (province->GetController() != m_Tag)
    return false;
  const CProvinceBuilding* standing = province->GetBuilding(building);
  // The standing level counts in whole steps, and what is already queued here is added, so that
  // several orders together cannot pass the maximum unnoticed. With a maximum of 10, a level of
  // 7.6 and a queued size of 2 make 9, which still leaves room; one more queued level makes 10 and
  // is refused.
  int64_t level = standing != nullptr ? standing->GetCurrent().GetTruncated() : 0;
  for (const CConstruction* construction : m_Constructions)
    if (construction->IsBuilding() && construction->GetBuilding() == building &&
        construction->GetProvince() == province)
      level += construction->GetSize();
  if (level >= building->GetMaxLevel())
    return false;
  // Only a building that needs a port depends on the province having one.
  return province->HasPort() || !building->NeedsPort();
}

int32_t CCountry::GetNumOfEcoBuildings(int32_t templateIndex) const
{
  int32_t count = 0;
  for (const int32_t id : m_OwnedProvinces.GetIds())
    if (const CProvince* province = ProvinceOf(id))
    {
      const CProvinceEconomy& economy = province->GetProvinceEconomy();
      // Both places of a province are checked, so one province can add 2.
      count += IsOfTemplate(economy.GetEconomyBuilding(), templateIndex) ? 1 : 0;
      count += IsOfTemplate(economy.GetSpecialBuilding(), templateIndex) ? 1 : 0;
    }
  return count;
}

int32_t CCountry::GetNumOfEcoBuildingsUnderConstruction(int32_t templateIndex) const
{
  int32_t count = 0;
  // Counts projects, whatever their size.
  for (const CConstruction* construction : m_Constructions)
    if (construction->IsEconomyBuilding() && construction->GetEconomyBuildingTemplate() != nullptr &&
        construction->GetEconomyBuildingTemplate()->GetIndex() == templateIndex)
      ++count;
  return count;
}

CFixedPoint CCountry::CalcMilitaryRatingValue()
{
  int64_t rating = 0;
  for (const int32_t id : m_ControlledProvinces)
  {
    const CProvince* province = ProvinceOf(id);
    // Only provinces both controlled and owned count: occupied foreign land adds nothing, nor does
    // own land under another's control.
    if (province == nullptr || province->GetOwner() != m_Tag)
      continue;
    // The sum is read as thousandths at the end, so manpower weighs little beside units: 12.000
    // manpower adds 12, which is 0.012, while an army unit adds 5.000 and an air or naval unit
    // 50.000.
    rating += province->GetManpower().GetRaw() / 1000;
    for (const CUnit* unit : province->GetUnits())
      rating += unit->IsAir() || unit->IsNavy() ? 50000 : unit->IsArmy() ? 5000 : 0;
  }
  m_MilitaryRating = CFixedPoint::FromSaturatedRaw(std::max<int64_t>(rating, 0));
  return m_MilitaryRating;
}

void CCountry::MaintainConvoys()
{
  CConvoyShipCount& world = *CConvoyShipCount::GetInstance();
  int32_t needed = 0;
  m_ConvoyTransports = world.GetCount();
  m_NeededConvoyTransports = 0;

  // Both lists borrow pointers from m_ConvoyList, which must keep its convoys until the last loop
  // is done.
  std::vector<CConvoy*> maintained;
  // Takes convoys without a usable route and also usable ones that are not supply convoys; both
  // kinds lose all their ships below.
  std::vector<CConvoy*> released;
  const bool supplyLog = IsLogCategoryEnabled(LOG_SUPPLY_FUEL);
  {
    // The walk changes no war, unit, controller or strait: the provinces' answers hold for all its route tests.
    const CConvoy::CRouteTestScope routeTests(m_Tag);
    for (const std::unique_ptr<CConvoy>& own : m_ConvoyList)
    {
      CConvoy& convoy = *own;
      m_ConvoyTransports += convoy.GetTransports();
      m_NeededConvoyTransports += convoy.GetTransports();
      const bool usable = !convoy.HasNoRoute() && convoy.IsRouteValid();
      if (usable)
      {
        convoy.UpdateAreaProduction();
        if (supplyLog && convoy.IsSupplyConvoy())
        {
          if (const CProvince* end = ProvinceOf(convoy.GetEndProvince()))
          {
            // Asked for its debug lines alone: what the convoy carries follows from its transports.
            CFixedPoint supplies;
            CFixedPoint fuel;
            CalcWantedSupplyConvoyCapacity(*end, supplies, fuel);
          }
        }
        // The desired numbers are brought up to date here because the loops below read them.
        convoy.UpdateDesiredTransports();
        convoy.UpdateDesiredEscorts();
      }
      (usable && convoy.IsSupplyConvoy() ? maintained : released).push_back(&convoy);
    }
  }
  // The convoy met last is manned first.
  std::reverse(maintained.begin(), maintained.end());

  // Ships are taken back before any are handed out.
  for (CConvoy* convoy : released)
  {
    if (convoy->GetTransports() > 0)
    {
      m_Convoys += convoy->GetTransports();
      convoy->SetTransports(0);
    }
    if (convoy->GetEscorts() > 0)
    {
      m_Escorts += convoy->GetEscorts();
      convoy->SetEscorts(0);
    }
  }
  for (CConvoy* convoy : maintained)
  {
    const int32_t desired = convoy->GetDesiredTransports();
    // Surplus goes back first: with 10 transports and 6 desired, 4 return to the stock and 6 stay.
    if (convoy->GetTransports() > desired)
    {
      m_Convoys += convoy->GetTransports() - desired;
      convoy->SetTransports(desired);
    }
    // A convoy short of what it wants gives everything back and is manned again below.
    if (convoy->GetTransports() > 0 && convoy->GetTransports() < convoy->CalcDesiredTransports())
    {
      m_Convoys += convoy->GetTransports();
      convoy->SetTransports(0);
    }
  }
  // A loop of its own, so that every convoy has given back its ships before the first is manned.
  for (CConvoy* convoy : maintained)
  {
    const int32_t desired = convoy->GetDesiredTransports();
    needed += desired;
    // Limited by the ship count, which is read afresh for each convoy: with 6 desired, 2 present
    // and a count of 3, 3 are added. A result of 0 or less leaves the convoy as it is.
    const int32_t added = std::min(desired - convoy->GetTransports(), world.GetCount());
    if (added > 0)
    {
      m_Convoys -= added;
      convoy->SetTransports(convoy->GetTransports() + added);
    }
  }
  // The sum of what the maintained convoys want, whether or not they got it.
  m_NeededTransports = needed;
  m_NeededConvoyTransports += needed;
}

void CCountry::KillRandomManpowerPops(CFixedPoint manpower)
{
  int64_t left = manpower.GetRaw();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  std::vector<CProvince*> provinces;
  provinces.reserve(static_cast<size_t>(m_OwnedProvinces.GetSize()));
  // Removals only lower a province's count, so one counted without manpower never has any again.
  std::vector<bool> counted;
  int32_t withManpower = 0;
  int64_t total = 0;
  for (const int32_t id : m_OwnedProvinces.GetIds())
  {
    CProvince* province = state->GetProvince(id);
    const int32_t count = province != nullptr ? province->GetPopulation().CalcManpower() : 0;
    // A missing province keeps its slot with a count of 0, so that this list and the counted flags
    // share their indices.
    provinces.push_back(province);
    counted.push_back(count > 0);
    withManpower += count > 0 ? 1 : 0;
    total += int64_t{count} * 1000;
  }
  if (total < left)
  {
    if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
      KLOG(LOG_VAK_DEBUG) << "KillRandomManpowerPops error " << m_Tag.GetTag() << ": " << total << " " << left
                          << std::endl;
    // No more can be taken than is there: a loss of 12.000 against a total count of 8 becomes
    // 8.000. A country without provinces ends at 0 and skips the loop, so the modulo below never
    // sees an empty list.
    left = total;
  }
  while (left > 0)
  {
    // Picks may keep hitting empty provinces; this ends the loop once each province that had
    // manpower has been found empty.
    if (withManpower == 0)
    {
      if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
        KLOG(LOG_VAK_DEBUG) << "KillRandomManpowerPops " << m_Tag.GetTag() << ": no manpower left for " << left
                            << std::endl;
      break;
    }
    // Each slot is equally likely, whatever manpower its province has.
    const size_t pick = static_cast<size_t>(NextRandom(RandomLocation(RANDOM_SOURCE, __LINE__))) % provinces.size();
    CProvince* province = provinces[pick];
    const int32_t count = province != nullptr ? province->GetPopulation().CalcManpower() : 0;
    if (count <= 0)
    {
      // The flag lets a province be subtracted only once, however often it is picked after running
      // empty.
      if (counted[pick])
      {
        counted[pick] = false;
        --withManpower;
      }
      continue;
    }
    // A count of 3 gives 3000 × 1638 / 32768 = 149 thousandths; from a count of 6 on the cap of
    // 250 applies. Even a count of 1 gives 49, so a share is never 0.
    int64_t share = std::min(int64_t{count} * 1000 * PICK_SHARE / 32768, PICK_CAP);
    share = std::min(share, left);
    // A refused removal leaves the rest unchanged, and another province is picked.
    if (province->GetPopulation().RemoveManpower(static_cast<int32_t>(share)))
      left -= share;
  }
}
