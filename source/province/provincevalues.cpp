// What a province's people and buildings yield: manpower, production, upkeep and infrastructure; and what its
// cores and ownership history weigh in a peace.
#include "province/province.h"

#include "config/defines.h"
#include "country/buildcost.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "modifier/modifierdefinition.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "technology/technologystatus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace
{
// The resource modifiers of the goods 0 to 6: the local and global slot, and the technology statistic that
// raises the good (none for the first four).
struct SProductionModifiers
{
  ModifierType local;
  ModifierType global;
  int32_t technology;
};

constexpr int32_t NO_TECHNOLOGY = -1;

// The row number is the goods number, so the order of the rows is fixed, and GetProduction takes
// its upper bound from the size of the table.
const SProductionModifiers PRODUCTION_MODIFIERS[] = {
    {MODIFIER_LOCAL_SUPPLIES, MODIFIER_GLOBAL_SUPPLIES, NO_TECHNOLOGY},
    {MODIFIER_LOCAL_FUEL, MODIFIER_GLOBAL_FUEL, NO_TECHNOLOGY},
    {MODIFIER_LOCAL_MONEY, MODIFIER_GLOBAL_MONEY, NO_TECHNOLOGY},
    {MODIFIER_LOCAL_CRUDE_OIL, MODIFIER_GLOBAL_CRUDE_OIL, NO_TECHNOLOGY},
    {MODIFIER_LOCAL_METAL, MODIFIER_GLOBAL_METAL, KEYWORD_METAL_PRODUCTION},
    {MODIFIER_LOCAL_ENERGY, MODIFIER_GLOBAL_ENERGY, KEYWORD_ENERGY_PRODUCTION},
    {MODIFIER_LOCAL_RARE_MATERIALS, MODIFIER_GLOBAL_RARE_MATERIALS, KEYWORD_RARES_PRODUCTION},
};

// Newton's iteration on whole numbers: the largest root whose square does not exceed the value.
int64_t IntegerRoot(int64_t value)
{
  // Zero and one are their own roots; a negative value gives 0.
  if (value < 2)
    return std::max<int64_t>(value, 0);
  int64_t root = value;
  int64_t next = (root + 1) / 2;
  // The guesses fall towards the root, and the first one that does not fall ends the loop. For 10
  // they run 10, 5, 3, and the next is 3 again, so the root is 3.
  while (next < root)
  {
    root = next;
    next = (root + value / root) / 2;
  }
  return root;
}

// Takes the first match in the order the history lists its entries, without comparing dates. An
// entry with the keyword but of another class is passed over. A tag with no match gets the current
// game date, or a default date while no game state exists.
CTorDate FirstEntryDate(const CProvinceHistory& history, int32_t keyword, const CCountryTag& tag)
{
  for (const auto& entry : history.GetEntries())
    if (entry->GetKeyword() == keyword)
      if (const auto* change = dynamic_cast<const CProvinceTagChange*>(entry.get());
          change != nullptr && change->GetTag().GetIndex() == tag.GetIndex())
        return change->GetDate();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

CFixedPoint NotBelowZero(CFixedPoint value) { return std::max(value, CFixedPoint()); }
} // namespace

void CProvince::UpdateManpower()
{
  m_Manpower = CFixedPoint();
  const int32_t people = m_Population->CalcManpower();
  // Single precision as the rule gives it, so every machine rounds alike.
  const float share = static_cast<float>(GetDefine(DEFINE_MILITARY_POPULATION_MANPOWER).GetRaw()) / 1000.0f;
  const float manpower = share * static_cast<float>(people);
  // Half a thousandth is added before the floor, so the value goes to the nearest thousandth:
  // 1.2346 becomes 1.2351 and then 1.235. A result too large for the fixed-point type stops at its
  // limit instead of wrapping.
  const CFixedPoint formed =
      CFixedPoint::FromSaturatedRaw(static_cast<int64_t>(std::floor((manpower + 0.0005f) * 1000.0f)));
  m_Manpower = formed * (CFixedPoint::One() + m_ProvinceModifier.GetValueFlexible(MODIFIER_LOCAL_MANPOWER_MODIFIER));
}

// The flat local manpower joins the stored figure before the factor applies, so the modifiers
// scale both. Without an owner the global part counts as zero. Factor and result are each held at
// zero or above; two negatives would otherwise multiply into a positive yield.
CFixedPoint CProvince::GetManpowerYield() const
{
  const CFixedPoint manpower = m_ProvinceModifier.GetValueFlexible(MODIFIER_LOCAL_MANPOWER) + m_Manpower;
  const CCountry* owner = m_Owner.GetCountry();
  const CFixedPoint global =
      owner != nullptr ? owner->GetGlobalModifier().GetValueFlexible(MODIFIER_GLOBAL_MANPOWER_MODIFIER) : CFixedPoint();
  const CFixedPoint factor =
      NotBelowZero(CFixedPoint::One() + global + m_ProvinceModifier.GetValueFlexible(MODIFIER_LOCAL_MANPOWER_MODIFIER));
  return NotBelowZero(manpower * factor);
}

// Follows the controller, where the manpower yield follows the owner. Technology multiplies first,
// then the local and global modifiers, added together, multiply once: 10 with technology 0.1,
// local 0.2 and global 0.1 gives 11 and then 14.3. Goods outside the table give zero.
CFixedPoint CProvince::GetProduction(int32_t goods) const
{
  if (goods < 0 || goods >= static_cast<int32_t>(std::size(PRODUCTION_MODIFIERS)))
    return CFixedPoint();
  CFixedPoint production = m_CurrentProducing.Get(goods);
  if (production == CFixedPoint())
    return CFixedPoint();
  const SProductionModifiers& modifiers = PRODUCTION_MODIFIERS[goods];
  const CCountry* controller = m_Controller.GetCountry();
  if (controller != nullptr && modifiers.technology != NO_TECHNOLOGY)
    production = production * (CFixedPoint::One() + controller->GetTechnologyStatus().GetValue(modifiers.technology));
  CFixedPoint factor = CFixedPoint::One() + m_ProvinceModifier.GetValueFlexible(modifiers.local) +
                       m_ProvinceModifier.GetValueFlexible(MODIFIER_LOCAL_RESOURCES);
  if (controller != nullptr)
    factor += controller->GetGlobalModifier().GetValueFlexible(MODIFIER_GLOBAL_RESOURCES) +
              controller->GetGlobalModifier().GetValueFlexible(modifiers.global);
  return production * NotBelowZero(factor);
}

CFixedPoint CProvince::CalcUpkeep() const
{
  const CCountry* controller = m_Controller.GetCountry();
  return controller != nullptr ? CalcUpkeepUnder(*this, GetBuildCostModifier(*controller)) : CFixedPoint();
}

CFixedPoint CalcUpkeepUnder(const CProvince& province, int64_t costModifier)
{
  // A hundredth of the effective infrastructure, worked in raw thousandths: 50 is 50000 raw and
  // becomes 500, which is 0.5.
  const CFixedPoint infrastructure =
      CFixedPoint::FromRaw(province.GetEffectiveInfrastructure().GetRaw() * 1000 / 100000);
  // The one added keeps the root from falling to zero in a small population: 20000 people give the
  // root of 1, which is 1, and 90000 give the root of 4, which is 2.
  const CFixedPoint root(
      static_cast<int32_t>(IntegerRoot(int64_t{province.GetPopulation().GetTotalPopulation()} / 30000 + 1)));
  CFixedPoint upkeep;
  // A building counts once whatever its level, as long as the level is not zero. A record without
  // a building type adds nothing.
  for (const auto& building : province.GetBuildings())
    if (building != nullptr && building->GetCurrent() != CFixedPoint())
      upkeep += (building->GetBuilding() != nullptr ? ScaleBuildCost(*building->GetBuilding(), costModifier)
                                                    : CFixedPoint()) *
                root * infrastructure;
  return upkeep * GetDefine(DEFINE_ECONOMY_PROVINCE_UPKEEP_FACTOR);
}

CFixedPoint CProvince::GetInfrastructureFromBuildings() const
{
  static const CFixedPoint lowest = CFixedPoint::FromRaw(10);
  CFixedPoint levels;
  for (const auto& building : m_Buildings)
    if (building != nullptr && building->GetBuilding() != nullptr &&
        building->GetBuilding()->GetModifierDefinition() == CModifierDefinition::Get(MODIFIER_INFRASTRUCTURE))
      levels += building->GetCurrent() / CFixedPoint(10);
  // The two modifiers are added before they multiply: seven levels give 0.7, and with a local 0.1
  // that is 0.77. The clamp holds the result between 0.01 and 1, so a province with no
  // infrastructure building still has 0.01.
  const CFixedPoint infrastructure =
      levels * (CFixedPoint::One() + m_ProvinceModifier.GetValueFlexible(MODIFIER_LOCAL_INFRASTRUCTURE) +
                m_ProvinceModifier.GetValueFlexible(MODIFIER_GLOBAL_INFRASTRUCTURE));
  return std::clamp(infrastructure, lowest, CFixedPoint::One());
}

// The sums run in raw thousandths. The bonus is income times template cost over 1000: a cost of
// 200 (200000 raw) with an income of 5 (5000 raw) gives 1000 raw, one whole unit.
int32_t CProvince::GetEconomicValue() const
{
  const int64_t production = m_Economy->GetIncome().GetRaw();
  const int64_t services = m_Economy->GetServices().GetRaw();
  int64_t bonus = 0;
  if (const CEconomyBuilding* building = m_Economy->GetEconomyBuilding())
    if (const CEconomyBuildingTemplate* buildingTemplate = building->GetTemplate();
        buildingTemplate != nullptr && buildingTemplate->GetType() == KEYWORD_ECONOMY_BUILDING)
      bonus = int64_t{buildingTemplate->GetCost().GetRaw()} * production / 1000 / 1000;
  // Thousandths in 64 bits, whole units saturated: a large economy must not wrap into a negative worth.
  return static_cast<int32_t>(std::clamp<int64_t>((production + services + bonus) / 1000, INT32_MIN, INT32_MAX));
}

bool CProvince::IsCoreOf(const CCountryTag& tag) const
{
  for (const CCountryTag& core : m_Cores)
    if (core.GetIndex() == tag.GetIndex())
      return true;
  return false;
}

// A core weighs nothing; any other province gives -5, or -6 with an economy building.
CFixedPoint CProvince::GetPeaceOfferPenalty(const CCountryTag& tag) const
{
  if (IsCoreOf(tag))
    return CFixedPoint();
  return CFixedPoint(m_Economy->HasEconomyBuilding() ? -6 : -5);
}

CFixedPoint CProvince::GetPeaceOfferCost(const CCountryTag& tag) const
{
  return IsCoreOf(tag) ? CFixedPoint() : CFixedPoint(5);
}

CTorDate CProvince::GetOwnerEntryDate(const CProvinceHistory& history, const CCountryTag& tag)
{
  return FirstEntryDate(history, KEYWORD_OWNER, tag);
}

CTorDate CProvince::GetControllerEntryDate(const CProvinceHistory& history, const CCountryTag& tag)
{
  return FirstEntryDate(history, KEYWORD_CONTROLLER, tag);
}
