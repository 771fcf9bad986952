// The country's daily counts of its sub-units by type (in production, waiting to deploy, deployed, needed by the
// theatres) and the manpower its reinforcing units hold and still want.
#include "country/country.h"

#include "config/defines.h"
#include "core/assert.h"
#include "core/log.h"
#include "economy/construction.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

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
  // Walking every sub-unit of every country each day costs the year dearly, and most days change no unit's
  // make-up: the counts stay until the roster marks a change (a debug build checks them every day).
  const uint64_t version = m_UnitRoster.GetMakeUpVersion();
  const bool changed = version != m_DeployedCountsVersion || m_DeployedSubUnitCounts.size() != count;
#ifdef NDEBUG
  if (changed)
#endif
  {
    std::vector<int32_t> deployed(count, 0);
    for (const CUnit* unit : m_Units)
      for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        CountType(deployed, subUnit->GetDefinition().GetIndex(), 1);
    const bool same = std::equal(deployed.begin(), deployed.end(), m_DeployedSubUnitCounts.begin(),
                                 m_DeployedSubUnitCounts.end());
    if (!changed && !same)
      KLOG(LOG_ERROR) << "The sub-unit counts of " << m_Tag.GetTag() << " missed a change of its units" << std::endl;
    KESTREL_ASSERT(changed || same);
    m_DeployedSubUnitCounts.assign(deployed.begin(), deployed.end());
    m_DeployedCountsVersion = version;
  }
  // The theatres' needs stay 0 until the AI's agents report need lists.
  m_QueueManpowerNeed = CFixedPoint::FromSaturatedRaw(queue);
  m_PoolManpowerNeed = CFixedPoint::FromSaturatedRaw(pool);
  m_ProductionQueueFilled = true;
}

namespace
{
void AddUnitManpower(CCountry::SUnitManpower& sums, const CUnit& unit)
{
  if (!unit.CanReinforce())
    return;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
  {
    const int64_t cost = subUnit->GetDefinition().GetBuildCostManpower().GetRaw();
    const int64_t full = subUnit->GetMaxManpowerStrength().GetRaw();
    const int64_t strength = subUnit->GetManpowerStrength().GetRaw();
    sums.held += cost * Share(strength, full) / 1000;
    // What the sub-unit lacks, and a quarter more that reinforcing it keeps in hand.
    sums.lacking += cost * (Share(full - strength, full) + 250) / 1000;
  }
}

// Each sub-unit is a few misses (the unit, its list, the sub-unit, the type each sub-unit holds of its own), and
// the walk visits all of them twice a day: the units further on are asked for in stages, each stage from lines an
// earlier one brought in. The sums are those of the plain walk over the country's unit list.
CCountry::SUnitManpower SumUnitManpower(const CUnitRoster& roster)
{
  CCountry::SUnitManpower sums;
  const int32_t count = roster.GetSize();
  auto reinforcing = [&roster, count](int32_t index) -> const CUnit*
  {
    if (index >= count)
      return nullptr;
    const CUnit* unit = roster.GetUnitAt(index);
    return unit->CanReinforce() ? unit : nullptr;
  };
  for (int32_t index = 0; index < count; ++index)
  {
    if (index + 8 < count)
      roster.GetUnitAt(index + 8)->PrefetchReinforcement();
    if (const CUnit* unit = reinforcing(index + 5); unit != nullptr && !unit->GetSubUnits().empty())
      PrefetchForRead(unit->GetSubUnits().data());
    if (const CUnit* unit = reinforcing(index + 3))
      for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        subUnit->PrefetchManpower();
    if (const CUnit* unit = reinforcing(index + 1))
      for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        subUnit->GetDefinition().PrefetchManpower();
    AddUnitManpower(sums, *roster.GetUnitAt(index));
  }
  return sums;
}

#ifndef NDEBUG
// The plain walk, which a debug build compares with the one above.
CCountry::SUnitManpower SumListManpower(const CList<CUnit*>& units)
{
  CCountry::SUnitManpower sums;
  for (const CUnit* unit : units)
    AddUnitManpower(sums, *unit);
  return sums;
}
#endif
} // namespace

CCountry::SUnitManpower CCountry::SumReinforcingManpower() const
{
  const SUnitManpower sums = SumUnitManpower(m_UnitRoster);
#ifndef NDEBUG
  const SUnitManpower listed = SumListManpower(m_Units);
  KESTREL_ASSERT(sums.held == listed.held && sums.lacking == listed.lacking);
#endif
  return sums;
}

void CCountry::RecalcManpowerInUnits() { m_ManpowerInUnits = CFixedPoint::FromSaturatedRaw(SumReinforcingManpower().held); }

void CCountry::RecalcExtraManpower() { RecalcExtraManpowerLacking(SumReinforcingManpower().lacking); }

void CCountry::RecalcUnitManpower()
{
  const SUnitManpower sums = SumReinforcingManpower();
  m_ManpowerInUnits = CFixedPoint::FromSaturatedRaw(sums.held);
  RecalcExtraManpowerLacking(sums.lacking);
}

void CCountry::RecalcExtraManpowerLacking(int64_t lacking)
{
  int64_t spare = m_MaxManpower.GetRaw() - lacking;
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

int32_t CCountry::GetSubUnitBuild(int32_t type) const
{
  // The theatres' wants arrive summed by type; a type outside a table counts 0 there.
  const auto entry = [type](const auto& counts)
  { return type >= 0 && static_cast<size_t>(type) < counts.size() ? counts[static_cast<size_t>(type)] : 0; };
  return entry(m_TheatreSubUnitNeedCounts) - entry(m_ProductionSubUnitCounts) - entry(m_PooledSubUnitCounts);
}
