/*
 * Owns the running battles from their making to their deletion. CreateCombat lists a battle and
 * gathers its units, HourlyUpdate starts and steps it, and EndCombat removes it and lets the units
 * left in the province look for their next fight. Since those offers can start or end further
 * battles in the middle of a walk, removed battles wait in m_Removed until the outermost CWork
 * goes. Code that still needs a battle after removing it must therefore hold a CWork of its own.
 */
#include "combat/combatmanager.h"

#include "combat/bombing.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "country/country.h"
#include "map/port.h"
#include "orders/order.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
int32_t KindOfToken(int32_t token)
{
  switch (token)
  {
  case KEYWORD_LAND_COMBAT: return CCombat::KIND_LAND;
  case KEYWORD_NAVAL_COMBAT: return CCombat::KIND_NAVAL;
  case KEYWORD_AIR_COMBAT: return CCombat::KIND_AIR;
  case KEYWORD_GROUND_BOMBING: return CCombat::KIND_GROUND_BOMBING;
  case KEYWORD_LAND_BOMBING: return CCombat::KIND_LAND_BOMBING;
  case KEYWORD_NAVAL_BOMBING: return CCombat::KIND_NAVAL_BOMBING;
  default: return 0;
  }
}

// A ground bombing always has a defending country: the province's controller.
void AddGroundDefender(CCombat& battle)
{
  const CProvince* province = battle.GetProvince();
  if (battle.GetKind() == CCombat::KIND_GROUND_BOMBING && province != nullptr && battle.GetDefender() != nullptr &&
      province->GetController().IsValid())
    battle.GetDefender()->AddCountry(province->GetController());
}

bool IsRunning()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && state->GetActiveFlag();
}
} // namespace

CCombatList::~CCombatList()
{
  // The manager's list is built with the default, not owning, so Reset has to delete those battles
  // itself.
  if (!m_Owning)
    return;
  for (CCombat* battle : *this)
  {
    battle->End();
    delete battle;
  }
  RemoveAll();
}

CCombatManager::CWork::~CWork()
{
  // Only the outermost work gets past this: with two nested, the inner one lowers the depth from 2
  // to 1 and leaves the deleting to the outer.
  if (--m_Manager.m_WorkDepth > 0)
    return;
  // Swapped out before the deletes, so whatever a battle's destructor sets off finds an empty list
  // instead of the one being walked.
  std::vector<CCombat*> removed;
  removed.swap(m_Manager.m_Removed);
  for (CCombat* battle : removed)
    delete battle;
}

CCombatManager::~CCombatManager() { Reset(); }

void CCombatManager::Reset()
{
  for (CCombat* battle : m_Combats)
    delete battle;
  m_Combats.RemoveAll();
  for (CCombat* battle : m_Removed)
    delete battle;
  m_Removed.clear();
  m_History.Clear();
}

CCombat* CCombatManager::MakeCombat(int32_t kind)
{
  CCombat* battle = nullptr;
  switch (kind)
  {
  case CCombat::KIND_LAND: battle = new CLandCombat(); break;
  case CCombat::KIND_NAVAL: battle = new CNavalCombat(); break;
  case CCombat::KIND_AIR: battle = new CAirCombat(); break;
  case CCombat::KIND_GROUND_BOMBING: battle = new CGroundBombing(); break;
  case CCombat::KIND_LAND_BOMBING: battle = new CLandBombing(); break;
  case CCombat::KIND_NAVAL_BOMBING: battle = new CNavalBombing(); break;
  default: return nullptr;
  }
  battle->CreateCombatants();
  return battle;
}

void CCombatManager::Enlist(CCombat* battle)
{
  if (battle->IsBombing())
    m_Combats.AddHead(battle);
  else
    m_Combats.Append(battle);
}

// Compares addresses only. That is enough while a CWork is alive, because a removed battle is not
// yet deleted and its address cannot have been given to a new one.
bool CCombatManager::IsRemoved(const CCombat* battle) const
{
  return std::find(m_Removed.begin(), m_Removed.end(), battle) != m_Removed.end();
}

CCombat* CCombatManager::CreateCombat(CProvince* province, int32_t kind, CUnit* attacker, CUnit* defender)
{
  CCombat* battle = MakeCombat(kind);
  if (battle == nullptr)
    return nullptr;
  Enlist(battle);
  battle->SetProvince(province);
  // Done before the units are offered, so the controller already stands on the defending side when
  // they are.
  AddGroundDefender(*battle);
  battle->AddAttackingUnit(attacker);
  battle->AddDefendingUnit(defender);
  const bool bombing = battle->IsBombing();
  const auto offer = [&](CUnit* unit)
  {
    if (unit != attacker && unit != defender)
      battle->AddUnit(unit);
  };
  if (province != nullptr)
  {
    // Walks a copy, so a change to the province's own list during an offer cannot upset the loop.
    for (CUnit* unit : CList<CUnit*>(province->GetUnits()))
    {
      // Armies are offered only to a land bombing and fleets only to a naval one; a ground bombing
      // thus takes neither, while other units are offered to each kind.
      if (bombing && unit->IsArmy() && kind != CCombat::KIND_LAND_BOMBING)
        continue;
      if (bombing && unit->IsNavy() && kind != CCombat::KIND_NAVAL_BOMBING)
        continue;
      offer(unit);
    }
    const COrder* order = attacker != nullptr ? attacker->GetOrder() : nullptr;
    if (bombing && order != nullptr && order->EngagesAtSea() && province->GetOwner().IsValid() &&
        province->GetPort() != nullptr && province->GetNavalBaseLevel() > CFixedPoint())
      for (CUnit* fleet : CList<CUnit*>(province->GetPort()->GetUnits()))
        offer(fleet);
  }
  battle->RegisterWithProvince();
  if (kind == CCombat::KIND_NAVAL)
    battle->SpotNavalBattle();
  return battle;
}

void CCombatManager::HourlyUpdate(CInGameIdler* /*idler*/)
{
  m_History.Prune();
  CWork work(*this);
  // The hour works on a snapshot: a battle created while it runs is listed but not stepped until
  // the next hour. The pointers stay usable because the work above holds back deletion.
  std::vector<CCombat*> pass;
  for (CCombat* battle : m_Combats)
    pass.push_back(battle);
  for (CCombat* battle : pass)
  {
    if (IsRemoved(battle))
      continue;
    if (!battle->IsStarted())
      battle->Start();
    // Its start or its own hour may have ended it by what they set off.
    if (!IsRemoved(battle) && battle->HourlyUpdate() && !IsRemoved(battle))
      EndCombat(battle);
  }
}

void CCombatManager::RemoveCombat(CCombat* battle)
{
  if (battle == nullptr || !IsListed(battle))
    return;
  // If this is the outermost work, the battle is deleted as the function returns, so the caller
  // must not touch it afterwards.
  CWork work(*this);
  battle->End();
  m_Combats.Remove(battle);
  battle->Detach();
  m_History.AddEntry(*battle);
  m_Removed.push_back(battle);
}

void CCombatManager::EndCombat(CCombat* battle)
{
  if (battle == nullptr || !IsListed(battle))
    return;
  CWork work(*this);
  // Read before RemoveCombat, which detaches the battle.
  CProvince* province = battle->GetProvince();
  RemoveCombat(battle);
  if (province == nullptr)
    return;
  // Ids are remembered rather than pointers, since a new unit could be given the address of one
  // that an offer deleted.
  std::vector<CID> handled;
  while (static_cast<int32_t>(handled.size()) < province->GetUnits().GetSize())
  {
    CUnit* next = nullptr;
    for (CUnit* unit : province->GetUnits())
      if (std::find(handled.begin(), handled.end(), unit->GetId()) == handled.end())
      {
        next = unit;
        break;
      }
    if (next == nullptr)
      break;
    handled.push_back(next->GetId());
    OnUnitEntersProvince(next, province);
  }
}

void CCombatManager::OnWarStateChanged(const CCountry& country)
{
  if (!IsRunning())
    return;
  CWork work(*this);
  // Battles are collected before any is ended, because ending one changes the lists being walked.
  // Several units may share a battle, hence the test for duplicates.
  std::vector<CCombat*> ended;
  const auto collect = [&ended](CCombat* battle)
  {
    if (battle != nullptr && !battle->IsHostile() && std::find(ended.begin(), ended.end(), battle) == ended.end())
      ended.push_back(battle);
  };
  for (const CUnit* unit : country.GetUnits())
  {
    for (CCombat* battle : unit->GetCombats())
      collect(battle);
    collect(unit->GetBombing());
  }
  // Checked again, since ending an earlier battle may already have removed this one or changed who
  // fights in it.
  for (CCombat* battle : ended)
    if (IsListed(battle) && !battle->IsHostile())
      EndCombat(battle);
  // By id: an offer may take units out of the country's list or delete them.
  std::vector<CID> units;
  for (const CUnit* unit : country.GetUnits())
    units.push_back(unit->GetId());
  for (const CID& id : units)
  {
    auto* unit = dynamic_cast<CUnit*>(IdRegistry::Find(id));
    if (unit != nullptr && !unit->IsInCombat() && !unit->IsRetreating())
      OnUnitEntersProvince(unit, unit->GetLocation());
  }
}

// --- Save ---

void CCombatManager::ResolveWars()
{
  for (CCombat* battle : m_Combats)
    battle->ResolveWar();
}

void CCombatManager::WriteMembers(ScriptWriter& writer) const
{
  for (const CCombat* battle : m_Combats)
    writer.WriteMember(battle->GetTypeToken(), *battle);
  writer.WriteMember(KEYWORD_HISTORY, m_History);
}

void CCombatManager::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_HISTORY)
  {
    reader.ReadObject(m_History);
    return;
  }
  // An unknown key becomes kind 0, for which MakeCombat returns null, so the key passes on to the
  // base class.
  CCombat* battle = MakeCombat(KindOfToken(key));
  if (battle == nullptr)
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  Enlist(battle);
  reader.ReadObject(*battle);
  // A block read with errors was reported; the battle it would have been is dropped.
  if (!battle->IsStarted())
  {
    m_Combats.Remove(battle);
    delete battle;
    return;
  }
  AddGroundDefender(*battle);
}
