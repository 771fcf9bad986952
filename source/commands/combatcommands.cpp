/*
 * Takes a country's named units out of the battles of one province. The constructor flattens the
 * units' ids into a list of integers, GetUnitIds pairs them up again, and Execute, once IsValid
 * passes, finds each unit by its id and has the side it fights on retreat it.
 */
#include "commands/combatcommands.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "province/province.h"
#include "unit/unit.h"

#include <vector>

CRetreatCommand::CRetreatCommand(const CCountryTag& country, int32_t province, const std::vector<const CUnit*>& units)
    : m_Country(country), m_Province(province)
{
  for (const CUnit* unit : units)
  {
    // Ids (4, 17) and (4, 18) are kept as 4, 17, 4, 18, the order GetUnitIds relies on.
    m_Units.push_back(static_cast<int32_t>(unit->GetId().GetType()));
    m_Units.push_back(static_cast<int32_t>(unit->GetId().GetNumber()));
  }
}

std::vector<CID> CRetreatCommand::GetUnitIds() const
{
  std::vector<CID> ids;
  // The bound keeps a list of odd length in range: 5 entries give two ids and the last entry is
  // dropped.
  for (size_t index = 0; index + 1 < m_Units.size(); index += 2)
    ids.emplace_back(static_cast<uint32_t>(m_Units[index]), static_cast<uint32_t>(m_Units[index + 1]));
  return ids;
}

bool CRetreatCommand::IsValid() const
{
  return m_Country.GetCountry() != nullptr && IsProvinceMember(m_Province, PROVINCE_ONLY) &&
         IsSentForCountry(*this, m_Country);
}

void CRetreatCommand::Execute()
{
  if (!IsValid())
    return;
  for (const CID& id : GetUnitIds())
  {
    // Looked up afresh: a unit of the list may have retreated, died or been another country's by now.
    auto* unit = id.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(id));
    if (unit == nullptr || unit->GetOwner() != m_Country)
      continue;
    // Copied first, so that the loop below does not walk the unit's own list while Retreat may
    // change it.
    std::vector<CCombat*> battles;
    for (CCombat* battle : unit->GetCombats())
      battles.push_back(battle);
    for (CCombat* battle : battles)
    {
      if (battle == nullptr || battle->GetProvince() == nullptr || battle->GetProvince()->GetId() != m_Province)
        continue;
      for (CCombatant* side : {battle->GetAttacker(), battle->GetDefender()})
        if (side != nullptr && side->GetUnits().Contains(unit))
        {
          side->Retreat(unit);
          break;
        }
      // Only the first battle found in the province counts, so each listed id leads to at most one
      // retreat.
      break;
    }
  }
}
