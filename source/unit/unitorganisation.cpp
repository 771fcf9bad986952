// The hourly organisation regain of a unit out of battle. Every product truncates on its own, in the order
// written.
#include "country/country.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitbase.h"
#include "unit/unitlist.h"

#include <algorithm>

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

// An army's own leader, or a division's army's, by the reach of that army's headquarters.
CFixedPoint LeaderBonus(const CUnit& unit)
{
  const CUnit* commander = nullptr;
  if (unit.GetUnitKind() == CUnit::KIND_ARMY)
    commander = &unit;
  else if (unit.GetUnitKind() == CUnit::KIND_DIVISION && unit.GetParent() != nullptr &&
           unit.GetParent()->GetUnitKind() == CUnit::KIND_ARMY)
    commander = unit.GetParent();
  if (commander == nullptr)
    return CFixedPoint();
  return CFixedPoint(commander->GetLeader()->GetSkill()) * unit.GetHQChainFactor(commander->GetUnitKind());
}
} // namespace

void CUnit::RegainOrganisation()
{
  if (IsInCombat() || m_StrategicReserve)
    return;
  if (IsArmy() && m_Transport != nullptr && m_Transport->IsNavy() && !IsLandProvince(m_Transport->GetLocation()))
    return;
  CFixedPoint regain = m_Supplies;
  if (IsLandProvince(m_Location))
    regain = regain * m_Location->GetEffectiveInfrastructure();
  const CCountry* country = GetControllingCountry();
  regain = regain * (country != nullptr ? country->GetOfficerRatio() : CFixedPoint());
  regain = regain * BaseFactor(*this);
  CFixedPoint modifier = CFixedPoint::One() + m_ModifierSum.GetValueFlexible(MODIFIER_ORG_REGAIN);
  if (const CCountry* owner = m_Owner.IsValid() ? m_Owner.GetCountry() : nullptr)
    modifier += owner->GetGlobalModifier().GetValueFlexible(MODIFIER_ORG_REGAIN);
  regain = regain * modifier;
  if (m_Supplies <= CFixedPoint())
    regain = -CFixedPoint::One();
  const CFixedPoint bonus = LeaderBonus(*this);
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
    subUnit->RegainOrganisation(regain, bonus);
}
