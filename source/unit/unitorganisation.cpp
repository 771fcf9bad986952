// The hourly organisation regain of a unit out of battle. Every product truncates on its own, in the order
// written.
#include "config/defines.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/leader.h"
#include "unit/organisationregain.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"
#include "unit/unitlist.h"

#include <algorithm>
#include <array>

namespace
{
constexpr CFixedPoint LEAST_BASE_FACTOR = CFixedPoint::FromRaw(250);

bool IsLandProvince(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

// A crowded base slows the regain of the fleets and air groups based there, to no less than a quarter.
CFixedPoint BaseFactor(const CUnit& unit)
{
  const CUnitBase* base = unit.GetBase();
  if (base == nullptr || unit.IsArmy())
    return CFixedPoint::One();
  CUnitList units;
  for (CUnit* based : base->GetUnits())
    units.Append(based);
  const int64_t count = GetTotalSubUnitCount(units);
  const CProvince* province = base->GetProvince();
  CFixedPoint capacity = CFixedPoint::One();
  if (province != nullptr)
    capacity = unit.IsNavy() ? province->GetSupplyThroughput() : province->GetAirBaseLevel();
  CFixedPoint factor = CFixedPoint::One();
  if (count > 0)
    factor = CFixedPoint::FromSaturatedRaw(int64_t{capacity.GetRaw()} * 1000 / (count * 1000));
  return std::clamp(factor, LEAST_BASE_FACTOR, CFixedPoint::One());
}
} // namespace

CFixedPoint GetRegainLeaderBonus(const CUnit& unit)
{
  // An army's own leader, or a division's army's, by the reach of that army's headquarters.
  const CUnit* commander = nullptr;
  if (unit.GetUnitKind() == CUnit::KIND_ARMY)
    commander = &unit;
  else if (unit.GetUnitKind() == CUnit::KIND_DIVISION && unit.GetParent() != nullptr &&
           unit.GetParent()->GetUnitKind() == CUnit::KIND_ARMY)
    commander = unit.GetParent();
  if (commander == nullptr)
    return CFixedPoint();
  // Without skill the bonus is none however far the reach: the chain, a distance at each step, is not weighed.
  const int32_t skill = commander->GetLeader()->GetSkill();
  if (skill == 0)
    return CFixedPoint();
  return CFixedPoint(skill) * unit.GetHQChainFactor(commander->GetUnitKind());
}

bool TakesOrganisationRegain(const CUnit& unit)
{
  if (unit.IsInCombat() || unit.IsInStrategicReserve())
    return false;
  const CUnit* transport = unit.GetTransportingUnit();
  return !(unit.IsArmy() && transport != nullptr && transport->IsNavy() && !IsLandProvince(transport->GetLocation()));
}

CFixedPoint GetHourlyRegainAmount(const CUnit& unit)
{
  if (unit.GetSupplies() <= CFixedPoint())
    return -CFixedPoint::One();
  CFixedPoint regain = unit.GetSupplies();
  if (const CProvince* location = unit.GetLocation(); IsLandProvince(location))
    regain = regain * location->GetEffectiveInfrastructure();
  const CCountry* country = unit.GetControllingCountry();
  regain = regain * (country != nullptr ? country->GetOfficerRatio() : CFixedPoint());
  regain = regain * BaseFactor(unit);
  CFixedPoint modifier = CFixedPoint::One() + unit.GetModifierSum().GetValueFlexible(MODIFIER_ORG_REGAIN);
  if (const CCountry* owner = unit.GetOwner().IsValid() ? unit.GetOwner().GetCountry() : nullptr)
    modifier += owner->GetGlobalModifier().GetValueFlexible(MODIFIER_ORG_REGAIN);
  return regain * modifier;
}

namespace
{
// The sub-units' maximum organisation (CSubUnit::CalcMaxOrganisation) for the sub-units of one unit: their country
// and modifiers are the unit's, so the modifier is found once for each kind of sub-unit.
class CUnitMaxOrganisation
{
public:
  CUnitMaxOrganisation(const CUnit& unit, CFixedPoint bonus) : m_Unit(unit), m_Bonus(bonus)
  {
    const CGameState* state = CCurrentGameState::GetExisting();
    m_Active = state != nullptr && state->GetActiveFlag();
  }

  CFixedPoint Of(const CSubUnit& subUnit)
  {
    if (subUnit.GetUnit() != &m_Unit)
      return subUnit.CalcMaxOrganisation(m_Bonus);
    const CFixedPoint organisation = subUnit.GetDefinition().GetDefaultOrganisation();
    if (!m_Active)
      return organisation;
    // A sub-unit is of one kind at most: the questions stop at the first yes.
    const bool regiment = subUnit.IsRegiment();
    const bool ship = !regiment && subUnit.IsShip();
    const bool wing = !regiment && !ship && subUnit.IsWing();
    const size_t kind = (regiment ? 4 : 0) + (ship ? 2 : 0) + (wing ? 1 : 0);
    if (!m_Known[kind])
    {
      m_Modifiers[kind] = GetOrganisationModifier(m_Unit.GetControllingCountry(), regiment ? &m_Unit : nullptr, ship, wing);
      m_Known[kind] = true;
    }
    return (organisation + m_Bonus) * (CFixedPoint::One() + m_Modifiers[kind]);
  }

private:
  const CUnit& m_Unit;
  const CFixedPoint m_Bonus;
  bool m_Active = false;
  std::array<bool, 8> m_Known{};
  std::array<CFixedPoint, 8> m_Modifiers{};
};

// Most units stand at their maximum, where any gain is cut back to it: the amount, which reads the base's units, is
// then not worked out.
bool StaysAtMaximum(const CUnit& unit, CFixedPoint bonus)
{
  if (unit.GetSupplies() <= CFixedPoint() || GetDefine(DEFINE_MILITARY_LOW_ORG_REGAIN_BONUS) > CFixedPoint::One() ||
      unit.GetModifierSum().GetValueFlexible(MODIFIER_ORG_REGAIN) < CFixedPoint())
    return false;
  CUnitMaxOrganisation maximum(unit, bonus);
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    if (subUnit->GetOrganisation() != maximum.Of(*subUnit))
      return false;
  // Then the amount is not negative, and no gain lowers a sub-unit at its maximum.
  const CCountry* owner = unit.GetOwner().IsValid() ? unit.GetOwner().GetCountry() : nullptr;
  const CCountry* controller = unit.GetControllingCountry();
  return (owner == nullptr || owner->GetGlobalModifier().GetValueFlexible(MODIFIER_ORG_REGAIN) >= -CFixedPoint::One()) &&
         (controller == nullptr || controller->GetOfficerRatio() >= CFixedPoint());
}
} // namespace

bool RegainChangesNothing(const CUnit& unit)
{
  if (!TakesOrganisationRegain(unit) || unit.GetSubUnits().empty())
    return true;
  const CFixedPoint bonus = GetRegainLeaderBonus(unit);
  if (StaysAtMaximum(unit, bonus))
    return true;
  const CFixedPoint amount = GetHourlyRegainAmount(unit);
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    if (RegainedOrganisation(*subUnit, amount, bonus) != subUnit->GetOrganisation())
      return false;
  return true;
}

void CUnit::RegainOrganisation()
{
  if (!TakesOrganisationRegain(*this) || m_SubUnitList.empty())
    return;
  const CFixedPoint bonus = GetRegainLeaderBonus(*this);
  if (StaysAtMaximum(*this, bonus))
    return;
  const CFixedPoint regain = GetHourlyRegainAmount(*this);
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
    subUnit->RegainOrganisation(regain, bonus);
}
