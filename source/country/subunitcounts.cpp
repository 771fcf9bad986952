// The country's daily counts of its sub-units by type (in production, waiting to deploy, deployed, needed by the
// theatres) and the manpower its reinforcing units hold and still want.
#include "country/country.h"

#include "config/defines.h"
#include "economy/construction.h"
#include "modifier/modifierdefinition.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <cstdint>
#include <memory>

namespace
{
// Thousandths of a share in 64 bits, truncated toward zero as the fixed point divides; 0 for a share of nothing.
int64_t Share(int64_t part, int64_t whole) { return whole != 0 ? part * 1000 / whole : 0; }

// Adds one to the type's entry; a type outside the table is none of the country's.
template <typename Counts> void CountType(Counts& counts, int32_t index, int32_t amount)
{
  if (index >= 0 && static_cast<size_t>(index) < counts.size())
    counts[static_cast<size_t>(index)] += amount;
}
} // namespace

void CCountry::RecountSubUnits()
{
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  const size_t count = types != nullptr ? static_cast<size_t>(types->GetCount()) : 0;
  m_PooledSubUnitCounts.assign(count, 0);
  m_ProductionSubUnitCounts.assign(count, 0);
  m_DeployedSubUnitCounts.assign(count, 0);
  m_TheatreSubUnitNeedCounts.assign(count, 0);
  int64_t queue = 0;
  int64_t pool = 0;
  const int64_t initial = GetDefine(DEFINE_MILITARY_INITIAL_UNIT_MANPOWER_STRENGTH).GetRaw();
  for (CConstruction* construction : m_Constructions)
  {
    const CMilitaryConstruction* unit = construction->GetMilitary();
    if (unit == nullptr)
      continue;
    for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : unit->GetBrigades())
    {
      const CSubUnitDefinition* type = brigade->GetType();
      if (type == nullptr)
        continue;
      CountType(m_ProductionSubUnitCounts, type->GetIndex(), construction->GetSize());
      // The manpower a brigade is built with, raised to what it needs at full strength.
      const int64_t strength = type->GetMaxManpowerStrength().GetRaw();
      const int64_t built = strength - strength * initial / 1000 / 100;
      queue += Share(strength * type->GetBuildCostManpower().GetRaw() / 1000, built);
    }
  }
  for (const std::unique_ptr<CDeployment>& deployment : m_Deployments)
    if (deployment->IsUnitDeployment())
      if (const CUnit* unit = static_cast<const CUnitDeployment&>(*deployment).GetUnit())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
          CountType(m_PooledSubUnitCounts, subUnit->GetDefinition().GetIndex(), 1);
          pool += subUnit->GetDefinition().GetBuildCostManpower().GetRaw();
        }
  for (const CUnit* unit : m_Units)
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
      CountType(m_DeployedSubUnitCounts, subUnit->GetDefinition().GetIndex(), 1);
  // The theatres' needs stay 0 until the AI's agents report need lists.
  m_QueueManpowerNeed = CFixedPoint::FromSaturatedRaw(queue);
  m_PoolManpowerNeed = CFixedPoint::FromSaturatedRaw(pool);
  m_ProductionQueueFilled = true;
}

void CCountry::RecalcManpowerInUnits()
{
  int64_t held = 0;
  for (const CUnit* unit : m_Units)
    if (unit->CanReinforce())
      for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
      {
        const CSubUnitDefinition& type = subUnit->GetDefinition();
        held += type.GetBuildCostManpower().GetRaw() *
                Share(subUnit->GetManpowerStrength().GetRaw(), subUnit->GetMaxManpowerStrength().GetRaw()) / 1000;
      }
  m_ManpowerInUnits = CFixedPoint::FromSaturatedRaw(held);
}

void CCountry::RecalcExtraManpower()
{
  int64_t spare = m_MaxManpower.GetRaw();
  for (const CUnit* unit : m_Units)
    if (unit->CanReinforce())
      for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
      {
        const CSubUnitDefinition& type = subUnit->GetDefinition();
        const int64_t full = subUnit->GetMaxManpowerStrength().GetRaw();
        // What the sub-unit lacks, and a quarter more that reinforcing it keeps in hand.
        const int64_t lacking = Share(full - subUnit->GetManpowerStrength().GetRaw(), full) + 250;
        spare -= type.GetBuildCostManpower().GetRaw() * lacking / 1000;
      }
  const int64_t reserve = 1000 + m_GlobalModifier.GetValueFlexible(MODIFIER_RESERVES_PENALTY_SIZE).GetRaw();
  for (CConstruction* construction : m_Constructions)
  {
    const CMilitaryConstruction* unit = construction->GetMilitary();
    if (unit == nullptr || !unit->IsReserve())
      continue;
    for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : unit->GetBrigades())
      if (const CSubUnitDefinition* type = brigade->GetType())
        spare -= type->GetBuildCostManpower().GetRaw() * reserve / 1000;
  }
  m_ExtraManpower = CFixedPoint::FromSaturatedRaw(spare);
}
