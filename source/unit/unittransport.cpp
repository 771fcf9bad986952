// Armies aboard fleets and air groups: loading, unloading and the room left.
#include "ai/aiunit.h"
#include "combat/combatmanager.h"
#include "config/defines.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/provinceunitstacks.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"
#include "unit/unitcombatstate.h"

namespace
{
// The weights of the units aboard, in whole units.
int32_t WeightAboard(const CList<CUnit*>& carried)
{
  // Summed anew on every call, so no stored total has to be kept in step with the carried list.
  int32_t weight = 0;
  for (const CUnit* unit : carried)
    weight += unit->GetTransportWeight();
  return weight;
}

// Uses the unit's present location, so it is called last, once the unit is off its carrier and
// back in the stacks.
void TellBattlesOfArrival(CUnit* unit)
{
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->GetCombatManager().OnUnitEntersProvince(unit, unit->GetLocation());
}
} // namespace

// Keeps both sides of the link in step: a unit's m_Transport and the carrier's m_Carried change
// together. The early return keeps a unit from being listed twice. The province stacks are left to
// the callers.
void CUnit::SetCarrier(CUnit* carrier)
{
  if (m_Transport == carrier)
    return;
  if (m_Transport != nullptr)
    m_Transport->m_Carried.Remove(this);
  m_Transport = carrier;
  if (carrier != nullptr)
    carrier->m_Carried.Append(this);
}

void CUnit::SetTransportingUnit(CUnit* transport)
{
  // A carried army leaves the stacks and an unloaded one comes back.
  RemoveUnitFromStacks(*this);
  // The carrier changes between the removal and the return to the stacks, so that the unit is
  // added according to its new state.
  SetCarrier(transport);
  AddUnitToStacks(*this);
  // Aboard or ashore, the ground it had dug into is left behind.
  m_CombatState.SetDigIn(CFixedPoint());
  if (CArmy* army = AsArmy())
  {
    // Staging ends either way, but the target is cleared only on unloading: an army going aboard a
    // fleet keeps it.
    army->SetStagingProvince(0);
    if (transport == nullptr)
      army->SetTargetProvince(0);
  }
}

CAir* CUnit::GetAirTransport() const { return m_Transport != nullptr ? m_Transport->AsAir() : nullptr; }

// Unlike SetTransportingUnit, this leaves the dig-in and the staging province alone and clears the
// target on loading as well as on unloading.
void CUnit::SetAirTransport(CAir* air)
{
  RemoveUnitFromStacks(*this);
  SetCarrier(air);
  AddUnitToStacks(*this);
  if (CArmy* army = AsArmy())
    army->SetTargetProvince(0);
}

void CUnit::ReleaseCarried()
{
  // Iterates over a copy, because each release removes the unit from m_Carried.
  const CList<CUnit*> carried = m_Carried;
  for (CUnit* unit : carried)
    unit->SetTransportingUnit(nullptr);
}

bool CNavy::CanLoadUnit(const CUnit& army) const
{
  if (army.GetOwner().GetIndex() != GetOwner().GetIndex() || IsInCombat() || IsMoving() || IsRetreating())
    return false;
  // A fleet of capacity 40 with 25 aboard takes an army of weight 15 but not one of 16. LoadUnit
  // does not check this again.
  return army.GetTransportWeight() + WeightAboard(GetCarriedUnits()) <= GetTransportCapacity();
}

void CNavy::LoadUnit(CUnit* army)
{
  // Has to be read before the loading, after which the army is in the list in any case. The agent
  // is told only of armies that were not yet aboard.
  const bool aboard = GetCarriedUnits().Contains(army);
  army->Halt();
  army->SetTransportingUnit(this);
  if (aboard)
    return;
  if (CAIAgent* agent = FindNearestAIUnit())
    agent->OnUnitLoaded(army);
}

void CNavy::UnloadUnit(CUnit* army, bool takePool, CProvince* province)
{
  // The agent is told while the army is still listed aboard. The province goes only to the agent;
  // the army comes ashore at its own location.
  if (CAIAgent* agent = FindNearestAIUnit())
    agent->OnUnitUnloaded(army, province);
  army->SetTransportingUnit(nullptr);
  if (takePool)
    army->TakeSupplyPool(army->GetLocation(), false);
  TellBattlesOfArrival(army);
}

void CNavy::UnloadAll()
{
  // A copy again, since UnloadUnit shrinks the fleet's list.
  const CList<CUnit*> carried = GetCarriedUnits();
  for (CUnit* unit : carried)
    UnloadUnit(unit, true, GetLocation());
}

bool CAir::CanLoadUnit(const CUnit& army) const
{
  if (army.GetOwner().GetIndex() != GetOwner().GetIndex() || IsInCombat() || IsMoving() || IsRetreating())
    return false;
  const CUnitBase* base = GetBase();
  const CProvince* field = base != nullptr ? base->GetProvince() : nullptr;
  // The group has to stand at its base, and the field there needs at least one full level.
  if (field == nullptr || field != GetLocation() || field->GetAirBaseLevel() < CFixedPoint::One())
    return false;
  const CFixedPoint required = GetDefine(DEFINE_MILITARY_PARATROOP_MISSION_ORG_REQ);
  // One unfit sub-unit refuses the whole army. With a requirement of 0.5 and a maximum
  // organisation of 60, each needs at least 30.
  for (const std::unique_ptr<CSubUnit>& subUnit : army.GetSubUnits())
    if (!subUnit->GetDefinition().CanParadrop() || subUnit->GetOrganisation() < required * subUnit->GetMaxOrganisation())
      return false;
  return WeightAboard(GetCarriedUnits()) + army.GetTransportWeight() <= GetTransportCapacity();
}

// Listed once, however often it is loaded.
void CAir::LoadUnit(CUnit* army) { army->SetAirTransport(this); }

void CAir::UnloadUnit(CUnit* army, bool paradrop)
{
  army->SetAirTransport(nullptr);
  // Only a paradrop takes a supply pool here; an ordinary unloading leaves the supplies as they
  // are.
  if (paradrop)
    army->TakeSupplyPool(army->GetLocation(), true);
  TellBattlesOfArrival(army);
}

void CUnit::SetBase(CUnitBase* base)
{
  // Leaves the old base before joining the new, so the unit is not listed at two bases; null only
  // leaves.
  if (m_Base != nullptr)
    m_Base->RemoveUnit(this);
  m_Base = base;
  if (base != nullptr)
    base->AddUnit(this);
  // A new base may send the unit home or give it a carrier's protection within the hour.
  WakeHourly();
}

bool CUnit::IsAtBase() const
{
  if (m_Base == nullptr || m_Base->GetProvince() == nullptr || m_Base->GetProvince() != m_Location)
    return false;
  // The cast below relies on this test: only a carrier's base is a CUnitBaseCarrier.
  if (!m_Base->IsCarrier())
    return true;
  // A carrier's deck serves only while its fleet is out of battle.
  const CUnit* fleet = static_cast<const CUnitBaseCarrier*>(m_Base)->GetShip().GetUnit();
  return fleet != nullptr && !fleet->IsInCombat();
}

void CNavy::FindBase()
{
  if (GetBase() != nullptr)
    return;
  const CCountry* country = GetOwner().GetCountry();
  if (country == nullptr)
    return;
  if (country->GetNavalBases().IsEmpty())
    KLOG(LOG_GAME) << "No naval base found in " << GetOwner().GetTag() << ", for unit " << GetName() << std::endl;
  // Bases at this distance or beyond are not chosen. On equal distances the first in the country's
  // list stays.
  const CFixedPoint limit = CFixedPoint::FromRaw(99999000);
  CProvince* nearest = nullptr;
  CFixedPoint best = limit;
  if (GetLocation() != nullptr)
    for (CProvince* province : country->GetNavalBases())
    {
      CFixedPoint distance;
      GetLocation()->GetNavalDistance(province->GetId(), distance);
      if (distance < best)
      {
        best = distance;
        nearest = province;
      }
    }
  if (nearest == nullptr)
  {
    KLOG(LOG_GAME) << "Naval unit " << GetName() << " from " << GetOwner().GetTag() << " has no base. Possible crash." << std::endl;
    return;
  }
  // Joined, as a base read from a save is: a loaded game and the one that kept running list the same fleets.
  SetBase(&nearest->GetNavalBase());
}

void CAir::FindBase()
{
  if (GetBase() != nullptr || GetLocation() == nullptr)
    return;
  const CCountry* country = GetOwner().GetCountry();
  if (country == nullptr)
    return;
  CProvince* nearest = nullptr;
  CFixedPoint best = CFixedPoint::FromRaw(99999000);
  for (CProvince* province : country->GetAirBases())
  {
    // Air groups measure the distance to the province, not a sea route, and finding no base is not
    // logged.
    const CFixedPoint distance(GetLocation()->GetDistanceTo(province));
    if (distance < best)
    {
      best = distance;
      nearest = province;
    }
  }
  if (nearest != nullptr)
    SetBase(&nearest->GetAirBase());
}
