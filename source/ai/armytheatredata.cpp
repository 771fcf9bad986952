/*
 * Supplies the army planner with its shares per theatre kind and with the numbers it ranks units
 * and provinces by. Values build up from below: sub-unit values are summed into their unit's
 * value, and the units' defence values into the province's total. Readiness gates only the attack
 * value, so a worn-out unit counts for nothing in attack yet still adds to defence.
 */
#include "ai/armytheatredata.h"

#include "province/province.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <utility>

CArmyTheatreDataBase::CArmyTheatreDataBase()
{
  // Raw numbers are thousandths: the shares are 0.3, 0.5 and 0.2, which together make 1, and the
  // superiority is 1.5.
  auto land = std::make_unique<CArmyTheatreData>();
  land->attackShare = CFixedPoint::FromRaw(300);
  land->defenceShare = CFixedPoint::FromRaw(500);
  land->reserveShare = CFixedPoint::FromRaw(200);
  land->attackSuperiority = CFixedPoint::FromRaw(1500);
  land->fifthFactor = CFixedPoint::FromRaw(1000);
  std::vector<std::pair<int32_t, std::unique_ptr<CArmyTheatreData>>> records;
  // A unique_ptr cannot be copied, so the record is moved in and land is null from here on.
  records.emplace_back(1, std::move(land));
  // A kind listed twice keeps its later record.
  for (auto& [kind, record] : records)
    m_Records[kind] = std::move(record);
}

CArmyTheatreDataBase& CArmyTheatreDataBase::GetInstance()
{
  static CArmyTheatreDataBase instance;
  return instance;
}

const CArmyTheatreData* CArmyTheatreDataBase::Get(int32_t kind) const
{
  const auto found = m_Records.find(kind);
  return found != m_Records.end() ? found->second.get() : nullptr;
}

namespace
{
CFixedPoint ScaledByOrganisation(const CSubUnit& subUnit)
{
  const CSubUnitDefinition& type = subUnit.GetDefinition();
  // Soft 4 and hard 2 average 3; at organisation 30 of 60 that becomes 3 x 30 / 60 = 1.5, and a
  // toughness of 2 then makes the attack value 3.5.
  const CFixedPoint attack = (type.GetSoftAttack() + type.GetHardAttack()) / 2;
  return attack * subUnit.GetOrganisation() / subUnit.GetMaxOrganisation();
}
} // namespace

CFixedPoint GetSubUnitAttackValue(const CSubUnit& subUnit)
{
  return ScaledByOrganisation(subUnit) + subUnit.GetDefinition().GetToughness();
}

CFixedPoint GetSubUnitDefenceValue(const CSubUnit& subUnit)
{
  return ScaledByOrganisation(subUnit) + subUnit.GetDefinition().GetDefensiveness();
}

bool IsUnitReady(const CUnit* unit)
{
  return unit != nullptr && unit->IsArmy() && unit->GetAverageManpowerStrength() >= ARMY_READINESS_THRESHOLD &&
         unit->GetAverageEquipmentStrength() >= ARMY_READINESS_THRESHOLD;
}

CFixedPoint GetUnitAttackValue(const CUnit* unit)
{
  if (unit == nullptr || unit->GetSubUnits().empty() || !IsUnitReady(unit))
    return CFixedPoint();
  CFixedPoint sum;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    sum += GetSubUnitAttackValue(*subUnit);
  return sum;
}

CFixedPoint GetUnitDefenceValue(const CUnit* unit)
{
  if (unit == nullptr || unit->GetSubUnits().empty())
    return CFixedPoint();
  CFixedPoint sum;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    sum += GetSubUnitDefenceValue(*subUnit);
  return sum + unit->GetDefenceMultiplier();
}

int32_t GetProvinceArmyDefence(const CProvince* province)
{
  if (province == nullptr)
    return 0;
  int32_t sum = 0;
  // Each unit's value is cut to a whole number before it is added: two units of 3.9 give 6, not 7.
  for (const CUnit* unit : province->GetUnits())
    if (unit != nullptr && unit->IsArmy() && !unit->IsRetreating())
      sum += GetUnitDefenceValue(unit).GetTruncated();
  return sum;
}
