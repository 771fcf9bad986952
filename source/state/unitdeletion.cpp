// The deletion of a unit: every link it has is undone before the object goes, so that no list, battle, carrier
// or agent keeps it; what it transports goes with it and a fleet's ships go to the sunk ships.
#include "state/gamestate.h"

#include "ai/aiagent.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "core/log.h"
#include "country/country.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "nuclear/nuclearforces.h"
#include "politics/rebelfaction.h"
#include "province/province.h"
#include "state/logswitches.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// The officers its sub-units need, by the share of its full strength it still has.
void LoseOfficers(const CUnit& unit)
{
  CCountry* country = unit.GetControllingCountry();
  if (country == nullptr)
    return;
  int64_t need = 0;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    need += subUnit->GetDefinition().GetOfficers().GetRaw();
  const int64_t full = unit.GetMaxStrength().GetRaw();
  const int64_t ratio = full > 0 ? int64_t{unit.GetManpowerStrength().GetRaw()} * 1000 / full : 0;
  const int64_t lost = need * ratio / 1000 * country->GetOfficerRatio().GetRaw() / 1000;
  country->SetOfficers(CFixedPoint::FromSaturatedRaw(std::max<int64_t>(country->GetOfficers().GetRaw() - lost, 0)));
}

// The units it carries, a fleet's or an air group's; none for an army.
CList<CUnit*> TransportedBy(const CUnit& unit)
{
  if (const CNavy* navy = unit.AsNavy())
    return navy->GetTransportedUnits();
  if (const CAir* air = unit.AsAir())
    return air->GetTransportedUnits();
  return {};
}

void ReportMissingFromCountryList(const CUnit& unit)
{
  const CCountry* country = unit.GetOwner().GetCountry();
  KLOG(LOG_KESTREL_ERROR) << "pUnit->GetCountry().GetCountry().GetUnits().Contains(pUnit) != true" << std::endl;
  KLOG(LOG_KESTREL_ERROR) << "pUnit->GetCountry(): " << (country != nullptr ? country->GetName() : CString()) << " ("
                          << unit.GetOwner().GetIndex() << ") " << std::endl;
  if (const CProvince* location = unit.GetLocation())
    KLOG(LOG_KESTREL_ERROR) << "pUnit->IsArmy(): " << unit.IsArmy()
                            << "   pUnit->GetLocation(): " << location->GetName() << std::endl;
  KLOG(LOG_KESTREL_ERROR) << "pUnit->GetNumSubUnits(): " << unit.GetSubUnits().size() << std::endl;
}
} // namespace

void CGameState::DeleteQueuedUnits()
{
  CID id;
  while (PopUnitDeletion(id))
  {
    // A unit queued twice is gone the second time: its id finds nothing.
    if (CUnit* unit = dynamic_cast<CUnit*>(IdRegistry::Find(id)))
      DeleteUnit(unit, false, 0);
  }
}

void CGameState::DeleteUnit(CUnit* unit, bool keepOfficers, int32_t combat)
{
  UnlinkAndDeleteUnit(unit, keepOfficers, combat, true);
}

void CGameState::DeleteUnitWithoutRefund(CUnit* unit) { UnlinkAndDeleteUnit(unit, true, 0, false); }

void CGameState::UnlinkAndDeleteUnit(CUnit* unit, bool keepOfficers, int32_t combat, bool refund)
{
  if (unit == nullptr)
    return;
  Trace("CGameState::DeleteUnit", static_cast<int32_t>(unit->GetId().GetNumber()));
  if (refund && IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG(LOG_VAK_DEBUG) << "Deleting unit " << unit->GetName() << " " << unit->GetId().GetNumber() << " "
                        << unit->GetId().GetType() << std::endl;
  if (refund && !keepOfficers)
    LoseOfficers(*unit);
  // The AI hears of it first: its agents let the unit go before the links they follow are undone.
  NotifyUnitRemoved(unit);
  // The selection is this machine's own view: nothing of the game reads it.
  if (m_Idler != nullptr)
  {
    if (unit->IsNavy())
      for (CUnit* carried : TransportedBy(*unit))
        if (m_Idler->IsSelected(carried))
          m_Idler->Deselect(carried);
    if (m_Idler->IsSelected(unit))
      m_Idler->Deselect(unit);
  }
  // A deletion from inside a battle decides nothing more.
  unit->LeaveAllCombats(combat != 0);
  unit->DetachFromParent(true);
  const CList<CUnit*> children = unit->GetChildren();
  for (CUnit* child : children)
    child->DetachFromParent(true);

  CCountry* owner = unit->GetOwner().GetCountry();
  if (unit->IsNavy())
  {
    if (owner != nullptr && unit->HasMissileSubmarine())
      for (const std::unique_ptr<CSubUnit>& ship : unit->GetSubUnits())
        if (const CSubUnit* payload = ship->FindNuclearPayload())
        {
          const int32_t missiles = ship->GetCurrentAmmunition(payload->GetDefinition().GetAmmoStore()).GetRaw() / 1000;
          if (missiles > 0)
            owner->GetNuclearForces().AddSLBMs(-missiles);
        }
    // Each ship to the sunk ships; a carrier's air units are let go in their own provinces first.
    std::vector<const CSubUnit*> ships;
    for (const std::unique_ptr<CSubUnit>& ship : unit->GetSubUnits())
      ships.push_back(ship.get());
    for (const CSubUnit* ship : ships)
    {
      if (ship->IsShip())
      {
        const CList<CUnit*> based = static_cast<const CShip*>(ship)->GetCarrierBase().GetUnits();
        for (CUnit* air : based)
          air->DetachFromParent(true);
      }
      AddSunkShip(unit->RemoveSubUnit(ship));
    }
  }

  // An army aboard a fleet is on no country's list of its own.
  const bool aboard = unit->IsArmy() && unit->IsTransported();
  if (refund && !aboard && (owner == nullptr || !owner->GetUnits().Contains(unit)))
    ReportMissingFromCountryList(*unit);
  if (CCountry* lender = unit->GetExpeditionaryOwner().GetCountry())
    lender->RemoveSentExpeditionaryUnit(unit);
  if (owner != nullptr)
  {
    owner->RemoveUnit(unit);
    owner->GetUnitsToDeploy().Remove(unit);
  }
  for (CRebelFaction* faction : m_RebelFactions)
    faction->RemoveUnit(unit);
  unit->SetLeader(nullptr);

  if (unit->IsArmy() && unit->IsTransported())
  {
    if (unit->IsAirTransported())
      unit->SetAirTransport(nullptr);
    else
      unit->SetTransportingUnit(nullptr);
  }
  // What it transports goes the same way, under the same flag.
  if (unit->IsNavy() || unit->IsAir())
    for (CUnit* carried : TransportedBy(*unit))
      UnlinkAndDeleteUnit(carried, keepOfficers, 0, refund);
  if (unit->GetBase() != nullptr && unit->GetBase()->IsCarrier())
    unit->SetBase(nullptr);
  unit->MoveTo(nullptr);

  // Battles may name a unit that names no battle (a side it was added to without being told); a side's list being
  // walked keeps the entry flagged until the walk ends. A province the map's table lists as quiet holds no battle
  // (the table follows every battle a province gains or loses), so only the others are read: a reset deletes
  // every unit, and reading every province for each would take seconds on a large world.
  const CMap* map = GetMap();
  const CMap::SQuietPlace* quiet = map != nullptr ? map->GetQuietPlaces().data() : nullptr;
  const size_t quietCount = map != nullptr ? map->GetQuietPlaces().size() : 0;
  // Nothing in the walk changes the list of provinces: its bounds are read once.
  CProvince* const* provinces = m_Provinces.data();
  const size_t count = m_Provinces.size();
  const size_t listed = std::min(count, quietCount);
  const auto leaveBattlesOf = [unit](CProvince* province) {
    if (province == nullptr)
      return;
    for (CCombat* battle : province->GetCombats())
    {
      // A battle without an attacker is reported by the look-up itself.
      for (CCombatant* side : {battle->GetAttacker(), battle->GetDefender()})
        if (side != nullptr)
          side->RemoveUnit(unit, false);
    }
  };
  size_t id = 0;
  // The map keeps the few ids to read for this very list: only those are visited, in id order. The word is read
  // again after each visit, as the walk over the table would see a place that a visit made quiet or not.
  if (const std::vector<uint64_t>* unquiet = map != nullptr ? map->GetUnquietIds(m_Provinces) : nullptr)
  {
    const size_t words = std::min(unquiet->size(), (listed + 63) / 64);
    for (size_t word = 0; word < words; ++word)
    {
      uint64_t bits = (*unquiet)[word];
      while (bits != 0)
      {
        const size_t at = word * 64 + static_cast<size_t>(std::countr_zero(bits));
        if (at >= listed)
          break;
        leaveBattlesOf(provinces[at]);
        const size_t next = at % 64 + 1;
        bits = next < 64 ? (*unquiet)[word] & (~uint64_t{0} << next) : 0;
      }
    }
    id = listed;
  }
  for (; id < count; ++id)
  {
    CProvince* province = provinces[id];
    if (id < listed)
    {
      // Both tests at once: the walk passes by thousands of quiet provinces for each unit.
      const bool answered = (quiet[id].province == province) & (quiet[id].country != CMap::NOBODY_QUIET);
      if (answered)
        continue;
    }
    leaveBattlesOf(province);
  }
  m_HourUnits.erase(std::remove(m_HourUnits.begin(), m_HourUnits.end(), unit), m_HourUnits.end());
  m_DeletingUnit = true;
  delete unit;
  m_DeletingUnit = false;
}
