// Changes of a province's controller and owner, and what builds on them: an army's occupation, a lasting
// conquest, the guerrilla upkeep and the blockade refresh of the provinces around a sea zone.
#include "province/province.h"

#include "ai/aiagent.h"
#include "config/defines.h"
#include "core/log.h"
#include "country/corebuildingtotals.h"
#include "country/country.h"
#include "economy/economybuildings.h"
#include "economy/convoyroutestamps.h"
#include "economy/provinceeconomy.h"
#include "events/onactions.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/areapath.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/mapnames.h"
#include "map/provincetemplate.h"
#include "modifier/staticmodifier.h"
#include "orders/ordertype.h"
#include "politics/faction.h"
#include "politics/occupationpolicy.h"
#include "politics/rebelfaction.h"
#include "province/revoltrisk.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitlist.h"

#include <algorithm>
#include <vector>

namespace
{
const char* const SOURCE = "province.cpp";
// Above every real distance; the value the search for the nearest base has always started from.
constexpr int64_t NO_BASE_DISTANCE = 1410064408;

CCurrentGameState* State() { return CCurrentGameState::GetInstance(); }

CTorDate Now() { return State()->GetCurrentDate(); }

// The country of a real tag; null for the null tag.
CCountry* CountryOf(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }

bool SameCountry(const CCountryTag& first, const CCountryTag& second) { return first.GetIndex() == second.GetIndex(); }

// The countries whose bases may take in the units leaving a province lost by the old controller: the old
// controller alone, or every member of its faction.
std::vector<CCountry*> TakingInCountries(CCountry* oldCountry)
{
  std::vector<CCountry*> countries;
  if (oldCountry == nullptr)
    return countries;
  const CFaction* faction = oldCountry->GetFaction();
  if (!faction->IsValid())
  {
    countries.push_back(oldCountry);
    return countries;
  }
  for (const CCountryTag& member : faction->GetMembers())
    if (CCountry* country = CountryOf(member))
      countries.push_back(country);
  return countries;
}

// The province among the given base provinces nearest to the province (never the province itself); the
// first found wins a tie; null when there is none.
CProvince* NearestBase(const CProvince& from, const std::vector<CCountry*>& countries, bool air)
{
  const CMap* map = GetMap();
  CProvince* nearest = nullptr;
  int64_t best = NO_BASE_DISTANCE;
  for (const CCountry* country : countries)
    for (CProvince* base : air ? country->GetAirBases() : country->GetNavalBases())
    {
      if (base == nullptr || base == &from)
        continue;
      const int64_t distance =
          int64_t{map != nullptr ? map->GetProvinceDistance(from.GetId(), base->GetId()) : 0} * 1000;
      if (distance < best)
      {
        best = distance;
        nearest = base;
      }
    }
  return nearest;
}
} // namespace

// --- Controller and owner ---

void CProvince::ChangeController(const CCountryTag& newTag, const CTorDate& date, bool fullChange, bool rebuildAreas,
                                 bool keepGoods)
{
  const CCountryTag oldTag = m_Controller;
  if (SameCountry(newTag, oldTag))
    return;
  CCurrentGameState* state = State();
  // An unowned province is taken only while a game is being set up.
  if (m_Owner.IsNull() && newTag.IsValid() && state->IsGameStarted())
    return;
  CCountry* oldCountry = CountryOf(oldTag);
  CCountry* newCountry = CountryOf(newTag);

  MoveNuclearStores(oldCountry, newCountry);

  if (fullChange)
  {
    if (!keepGoods)
      ShareGoods(oldCountry, newCountry);
    // The old controller's infrastructure lists lose the province; the month's sort brings order back.
    if (oldCountry != nullptr)
      oldCountry->RemoveFromInfrastructureLists(m_Id);
    if (newCountry != nullptr)
      newCountry->AppendToInfrastructureList(m_Id);
    const std::vector<CCountry*> takingIn = TakingInCountries(oldCountry);
    if (GetAirBaseLevel() > 0)
      RebaseEnemyUnits(*m_AirBase, NearestBase(*this, takingIn, true), newTag, true);
    if (GetNavalBaseLevel() > 0)
      RebaseEnemyUnits(*m_NavalBase, NearestBase(*this, takingIn, false), newTag, false);
    auto entry = std::make_unique<CControllerChange>(this);
    entry->SetTag(newTag);
    entry->SetDate(date);
    m_History.AddEntry(std::move(entry));
  }

  if (oldCountry != nullptr)
  {
    oldCountry->GetControlledProvinceList().Remove(m_Id);
    oldCountry->GetAIStrategy().SetTheatresDirty(true);
    InvalidateMapName(oldTag);
    if (IsRebelTag(oldTag))
      if (CRebelFaction* faction = state->FindRebelFactionOfProvince(m_Id))
        faction->ForgetProvince(m_Id);
  }

  if (newCountry != nullptr)
    SettleOccupationPolicy(*newCountry, oldTag);
  // The countries beside the province over land face another country there now: their fronts are laid out again
  // too.
  const std::vector<CAdjacency> none;
  for (const CAdjacency& adjacency : m_Template != nullptr ? m_Template->GetAdjacencies() : none)
  {
    const bool overLand = adjacency.kind != ADJACENCY_IMPASSABLE && adjacency.kind != ADJACENCY_SEA;
    const CProvince* neighbour = overLand ? state->GetProvince(adjacency.neighbour) : nullptr;
    if (neighbour == nullptr || neighbour->GetTemplate() == nullptr || !neighbour->GetTemplate()->IsLand())
      continue;
    if (CCountry* beside = neighbour->GetController().IsValid() ? neighbour->GetController().GetCountry() : nullptr)
      beside->GetAIStrategy().SetTheatresDirty(true);
  }

  m_Controller = newTag;
  COwnerArea::NoteOwnerTagsChanged();
  ForgetGarrisons();
  CConvoyRouteStamps::NoteControllerChanged(m_Id);
  NoteAreaCostsChanged();
  if (CMap* map = GetMap())
    map->OnControllerChanged(*this);

  if (newCountry != nullptr)
  {
    if (!newCountry->GetControlledProvinces().Contains(m_Id))
      newCountry->GetControlledProvinceList().Append(m_Id);
    newCountry->GetAIStrategy().SetTheatresDirty(true);
    InvalidateMapName(newTag);
    if (IsRebelTag(newTag) && !IsRebelTag(oldTag) && m_Owner.IsValid())
      for (CUnit* unit : m_Units)
      {
        if (!IsRebelTag(unit->GetOwner()))
          continue;
        CRebelFaction* faction = state->FindRebelFactionOfUnit(unit);
        if (faction != nullptr && !faction->HasProvince(m_Id))
        {
          faction->OnSiegeWon(m_Id);
          break;
        }
      }
  }

  if (m_Owner.IsNull() && newTag.IsValid() && !IsRebelTag(newTag))
    ChangeOwner(newTag, date, false, false);
  // Every change, not only a full one, keeps the radar lists in step: a replayed or loaded change would
  // otherwise leave the province in the old controller's list.
  MoveRadarListing(oldCountry, newCountry);

  UpdateBlockade();

  if (GetOwnerArea()->IsValid())
  {
    COwnerArea::UpdateForProvince(this, newTag, oldTag);
    if (rebuildAreas)
    {
      COwnerArea::BuildAllAreas();
      COwnerArea::RebuildAlliedAreas();
      COwnerArea::RebuildSupplierAreas();
    }
  }
  MarkAreasChanged(oldTag, newTag);

  const bool changed = !SameCountry(oldTag, m_Controller);
  if (changed)
    UpdateSupplierProvince();
  if (fullChange && oldCountry != nullptr)
    oldCountry->UpdateActingCapital();
  if (changed && m_Idler != nullptr)
  {
    m_Idler->RequestUpdate(1, m_Id);
    m_Idler->RequestUpdate(256, 0);
    state->UpdateAll(m_Id, SOURCE, __LINE__);
  }

  if (fullChange)
  {
    CEventScope scope;
    scope.country = m_Controller;
    scope.province = m_Id;
    COnActionTable::Get()->FireAll("on_province_controller_changed", scope);
    COnActionTable::Get()->Fire("on_province_controller_changed_first", scope);
  }

  if (state->IsGameStarted())
  {
    CInGameIdler* idler = state->GetInGameIdler();
    if (idler != nullptr && idler->GetPanelCount() > 0 && !idler->IsBlocking() && IsLocalPlayersCountry(newTag) &&
        !IsLocalPlayersCountry(oldTag))
      idler->FlagSixthPanel();
    NotifyAIAgents(AI_CONTROLLER_CHANGED, &CAISubscriber::OnProvinceControllerChanged, oldCountry, this);
  }
  // The events and agents above may have moved units or changed strengths and relations.
  ForgetGarrisons();
}

void CProvince::ChangeOwner(const CCountryTag& newTag, const CTorDate& date, bool recordHistory, bool skipCountryLists)
{
  if (SameCountry(newTag, m_Owner) || IsRebelTag(newTag))
    return;
  const CCountryTag oldTag = m_Owner;
  if (recordHistory)
  {
    auto entry = std::make_unique<COwnerChange>(this);
    entry->SetTag(newTag);
    entry->SetDate(date);
    m_History.AddEntry(std::move(entry));
  }
  if (!skipCountryLists)
    if (CCountry* oldCountry = CountryOf(oldTag))
      oldCountry->GetOwnedProvinceList().Remove(m_Id);
  m_Owner = newTag;
  CConvoyRouteStamps::NoteHolders(m_Id);
  NoteAreaCostsChanged();
  if (CMap* map = GetMap())
    map->OnOwnerChanged(*this);
  if (!skipCountryLists)
  {
    CCountry* newCountry = CountryOf(newTag);
    if (newCountry != nullptr && !newCountry->GetOwnedProvinces().Contains(m_Id))
      newCountry->GetOwnedProvinceList().Append(m_Id);
    CCoreBuildingTotals::NoteListed(*this, newCountry);
  }
  if (m_Controller.IsNull() && newTag.IsValid())
    ChangeController(newTag, date, false, false, true);
  if (m_Idler != nullptr)
  {
    if (m_Controller.GetIndex() == newTag.GetIndex() || m_Controller.GetIndex() == oldTag.GetIndex())
      m_Idler->RequestUpdate(1, m_Id);
    m_Idler->RequestUpdate(256, 0);
    State()->UpdateAll(-1, SOURCE, __LINE__);
  }
}

void CProvince::SetOwner(const CCountryTag& tag) { ChangeOwner(tag, Now(), false, false); }

void CProvince::SetController(const CCountryTag& tag) { ChangeController(tag, Now(), false, false, false); }

// --- The steps of a controller change ---

void CProvince::MoveNuclearStores(CCountry* oldCountry, CCountry* newCountry)
{
  // Counted while it is listed for the old controller.
  CSpecialBuilding* counting = GetSpecialBuilding();
  // A stored sub-unit that was given no type counts for nothing.
  if (counting != nullptr && counting->GetSubUnit() != nullptr &&
      !counting->GetSubUnit()->GetDefinition().GetKey().IsEmpty())
  {
    const CSubUnitDefinition* missile = &counting->GetSubUnit()->GetDefinition();
    const CFixedPoint strength = missile->GetNuclearAttack() / 100 + missile->GetRange() / 1000;
    const int32_t icbms = counting->GetAmmo();
    if (oldCountry != nullptr)
    {
      oldCountry->GetNuclearForces().AddSiloStrength(-strength);
      oldCountry->GetNuclearForces().AddICBMs(-icbms);
    }
    if (newCountry != nullptr)
    {
      newCountry->GetNuclearForces().AddSiloStrength(strength);
      newCountry->GetNuclearForces().AddICBMs(icbms);
    }
  }

  if (CEconomyBuilding* building = m_Economy->GetEconomyBuilding())
    if (building->GetTemplate() != nullptr && building->GetTemplate()->IsDestroyedOnOccupation())
      m_Economy->SetEconomyBuilding(nullptr);
  CSpecialBuilding* special = m_Economy->GetSpecialBuilding();
  if (special == nullptr)
    return;
  if (special->GetTemplate() != nullptr && special->GetTemplate()->IsDestroyedOnOccupation())
  {
    special->SetSubUnit(nullptr);
    m_Economy->SetSpecialBuilding(nullptr);
    if (oldCountry != nullptr)
      oldCountry->RemoveSiloProvince(m_Id);
  }
  else if (counting != nullptr)
  {
    // Each list holds the province once: the silo passes whole from the old controller to the new one, and
    // so does the building's listing, so that it counts for the new controller and, on a change back,
    // passes back.
    if (newCountry != nullptr)
      newCountry->AddSiloProvince(m_Id);
    if (oldCountry != nullptr)
      oldCountry->RemoveSiloProvince(m_Id);
    counting->SetCountry(newCountry != nullptr ? newCountry->GetCountryTag() : NULL_COUNTRY_TAG);
  }
}

void CProvince::ShareGoods(CCountry* oldCountry, CCountry* newCountry)
{
  m_CurrentProducing.ClearAllButSupplies();
  if (oldCountry == nullptr || oldCountry->GetActingCapitalLocation() != this)
    return;
  const CGoodsPool taken = oldCountry->GetPool().SplitOff(CFixedPoint::FromRaw(250));
  if (newCountry == nullptr)
    return;
  CGoodsPool& to = newCountry->GetPool();
  for (int32_t goods = GOODS_MONEY; goods < GOODS_COUNT; ++goods)
    to.Set(goods, to.Get(goods) + taken.Get(goods));
}

void CProvince::RebaseEnemyUnits(CUnitBaseProvince& base, CProvince* target, const CCountryTag& newTag, bool air)
{
  CUnitBaseProvince* targetBase = nullptr;
  if (target != nullptr)
    targetBase = air ? &target->GetAirBase() : &target->GetNavalBase();
  // The base's list changes under the walk.
  const CList<CUnit*> units = base.GetUnits();
  for (CUnit* unit : units)
  {
    const CCountry* owner = CountryOf(unit->GetOwner());
    if (owner == nullptr || !owner->IsEnemy(newTag))
      continue;
    base.RemoveUnit(unit);
    if (targetBase != nullptr)
    {
      targetBase->AddUnit(unit);
      unit->SetBase(targetBase);
      if (unit->GetLocation() == this)
      {
        unit->SetOrder(CreateOrder(unit, air ? KEYWORD_REBASE_AIR : KEYWORD_REBASE, target));
      }
      continue;
    }
    unit->SetBase(nullptr);
    if (!unit->IsMoving() && !unit->IsInCombat())
      State()->QueueUnitDeletion(unit->GetId());
  }
}

void CProvince::MoveRadarListing(CCountry* oldCountry, CCountry* newCountry)
{
  const CFixedPoint radar = m_ProvinceModifier.GetValueFlexible(MODIFIER_RADAR_LEVEL);
  if (oldCountry != nullptr && oldCountry->GetRadarProvinces().Contains(m_Id))
    oldCountry->RemoveRadarProvince(m_Id);
  // As the modifier update has it: an unowned province is listed for nobody.
  if (newCountry != nullptr && radar > CFixedPoint() && m_Owner.IsValid())
    newCountry->AddRadarProvince(m_Id);
  m_KnownRadarLevel = m_Owner.IsValid() ? radar : CFixedPoint();
}

void CProvince::SettleOccupationPolicy(CCountry& newCountry, const CCountryTag& oldTag)
{
  // Only land is occupied: a sea zone, a province of the new controller's own or one without a controller before
  // leave the relations as they are.
  if (oldTag.GetIndex() == 0 || m_Template == nullptr || !m_Template->IsLand() ||
      m_Owner.GetIndex() == newCountry.GetCountryTag().GetIndex())
    return;
  CDiplomacyStatus& status = newCountry.GetRelation(oldTag);
  const COccupationPolicy* policy = status.GetOccupationPolicy();
  if (policy != nullptr && policy->IsValid())
    return;
  const COccupationPolicyDataBase& policies = *COccupationPolicyDataBase::GetInstance();
  // A file without "civil_war" or without policies was reported at load: no default then.
  if (!policies.IsComplete())
    return;
  const COccupationPolicy* civilWar = policies.GetPolicy(CString("civil_war"));
  CEventScope scope;
  scope.country = newCountry.GetCountryTag();
  scope.fromCountry = oldTag;
  scope.province = m_Id;
  if (civilWar->IsValid() && civilWar->IsTriggered(scope))
  {
    status.SetOccupationPolicy(civilWar);
    return;
  }
  if (!IsRebelTag(newCountry.GetCountryTag()) && policies.GetCount() > 1)
    status.SetOccupationPolicy(policies.GetPolicyFromIndex(1));
}

void CProvince::MarkAreasChanged(const CCountryTag& oldTag, const CCountryTag& newTag) const
{
  if (CCountry* country = CountryOf(oldTag))
    country->SetAreaChanged(true);
  if (CCountry* country = CountryOf(newTag))
    country->SetAreaChanged(true);
  if (m_Template == nullptr)
    return;
  const CCurrentGameState* state = State();
  for (const CAdjacency& adjacency : m_Template->GetAdjacencies())
  {
    const CProvince* neighbour = state->GetProvince(adjacency.neighbour);
    if (neighbour != nullptr)
      if (CCountry* country = CountryOf(neighbour->m_Owner))
        country->SetAreaChanged(true);
  }
}

// --- Occupation and conquest ---

void CProvince::Occupy(const CCountryTag& occupier)
{
  CCurrentGameState* state = State();
  const CCountryTag controller = m_Controller;
  CCountryTag candidate = occupier;

  // Up the chain of overlords while each fights the controller; a cycle of overlords ends after as many
  // steps as there are countries.
  const int32_t steps = CCountryDataBase::GetInstance()->GetCountryCount();
  for (int32_t step = 0; step < steps; ++step)
  {
    const CCountry* country = CountryOf(candidate);
    if (country == nullptr || !country->IsPuppet())
      break;
    const CCountryTag overlord = country->GetOverlord();
    const CCountry* overlordCountry = CountryOf(overlord);
    if (overlordCountry == nullptr || SameCountry(overlord, controller))
      break;
    if (!overlordCountry->GetRelation(controller).HasWar() && !IsRebelTag(controller) && !IsRebelTag(overlord))
      break;
    candidate = overlord;
  }

  if (const CCountry* country = CountryOf(candidate))
    if (country->IsGovernmentInExile() && country->GetFaction()->GetNumberOfMembers() >= 2)
    {
      const CCountryTag leader = country->GetFaction()->GetFactionLeader();
      if (!SameCountry(leader, candidate))
        candidate = leader;
    }

  const CCountry* controllerCountry = CountryOf(controller);
  const bool atWar = controllerCountry != nullptr && controllerCountry->GetRelation(occupier).HasWar();
  if (SameCountry(occupier, controller) || (!atWar && !IsRebelTag(controller) && !IsRebelTag(occupier)))
    candidate = controller;
  else if (const CCountry* owner = CountryOf(m_Owner))
  {
    if (!owner->IsEnemy(occupier) && !owner->IsGovernmentInExile())
      candidate = m_Owner;
  }

  if (SameCountry(candidate, occupier) && !SameCountry(candidate, m_Owner) && m_Template != nullptr)
  {
    bool adjacentHeld = false;
    const CProvince* alternative = nullptr;
    const CCountry* candidateCountry = CountryOf(candidate);
    for (const CAdjacency& adjacency : m_Template->GetAdjacencies())
    {
      const CProvince* neighbour = state->GetProvince(adjacency.neighbour);
      if (neighbour == nullptr)
        continue;
      if (SameCountry(neighbour->m_Controller, candidate))
      {
        adjacentHeld = true;
        break;
      }
      const CCountry* neighbourController = CountryOf(neighbour->m_Controller);
      if (neighbourController != nullptr && !neighbourController->IsPuppet() && candidateCountry != nullptr &&
          candidateCountry->IsAlliedOrCobelligerent(neighbour->m_Controller))
        alternative = neighbour;
    }
    if (!adjacentHeld && alternative != nullptr)
      if (const CCountry* alternativeCountry = CountryOf(alternative->m_Controller))
        if (alternativeCountry->IsEnemy(controller))
          candidate = alternative->m_Controller;
  }

  if (SameCountry(candidate, controller))
    return;
  ChangeController(candidate, state->GetCurrentDate(), true, false, false);
  if (SameCountry(m_Controller, controller))
    return;
  if (CCountry* country = CountryOf(controller))
    country->UpdateKnowledge();
  if (CCountry* country = CountryOf(m_Controller))
    country->UpdateKnowledge();
  COwnerArea::BuildAllAreas();
  COwnerArea::RebuildAlliedAreas();
  COwnerArea::RebuildSupplierAreas();
  UpdateModifiers();
}

void CProvince::Conquer(const CCountryTag& newOwner, const CTorDate& date, bool fullChange, bool rebuildAreas,
                        bool keepGoods)
{
  CCurrentGameState* state = State();
  const CCountryTag oldOwner = m_Owner;
  ChangeController(newOwner, date, fullChange, rebuildAreas, keepGoods);
  ChangeOwner(newOwner, date, fullChange, false);
  CCountry* oldCountry = CountryOf(oldOwner);
  if (oldCountry != nullptr)
  {
    NotifyAIAgents(AI_PROVINCE_CONQUERED, &CAISubscriber::OnProvinceConquered, oldCountry, this);
    const CDefines* defines = GetDefines();
    m_Nationalism = defines != nullptr ? defines->GetCountry(DEFINE_COUNTRY_YEARS_OF_NATIONALISM) : CFixedPoint();
  }
  UpdateAccessFlags(m_Units);
  if (oldCountry != nullptr && oldCountry->HasFaction() && oldCountry->GetOwnedProvinces().IsEmpty())
    oldCountry->LeaveFaction(false);
  if (state->IsGameStarted())
  {
    m_Modifiers.clear();
    UpdateModifiers();
  }
  CInGameIdler* idler = state->GetInGameIdler();
  if (idler != nullptr && !idler->IsBlocking() && (IsLocalPlayersCountry(newOwner) || IsLocalPlayersCountry(oldOwner)))
    idler->FlagSixthPanel();
}

// --- Guerrillas and blockades ---

void CProvince::UpdateGuerrillas()
{
  if (m_GuerrillasSender.IsNull())
    return;
  if (m_GuerrillasExpiry < State()->GetCurrentDate() && !IsRebelTag(m_Controller))
  {
    UpdateModifiers();
    m_GuerrillasSender = NULL_COUNTRY_TAG;
    return;
  }
  if (!SameCountry(m_Controller, m_GuerrillasSender))
    return;
  const CStaticModifierTable* table = GetStaticModifiers();
  for (const EStaticModifierName name : {STATIC_GUERRILLAS_CONQUER, STATIC_GUERRILLAS_SUPPORT})
  {
    const CStaticModifier* modifier = table->GetNamed(name);
    if (modifier == nullptr)
      continue;
    std::erase_if(m_Modifiers, [modifier](const std::unique_ptr<CTimedModifier>& timed)
                  { return timed->GetModifier() == modifier; });
  }
}

void CProvince::UpdateNeighbourBlockades()
{
  const CCurrentGameState* state = State();
  // The template is the province's for good; only the ports change what the search finds.
  if ((m_PortNeighboursAt & ~(PORT_NEIGHBOURS | LAND_OR_NONE)) != s_PortChanges)
  {
    m_PortNeighbours.clear();
    const bool sea = m_Template != nullptr && !m_Template->IsLand();
    if (sea)
      for (const CAdjacency& adjacency : m_Template->GetAdjacencies())
        if (const CProvince* neighbour = state->GetProvince(adjacency.neighbour); neighbour != nullptr && neighbour->HasPort())
          m_PortNeighbours.push_back(adjacency.neighbour);
    m_PortNeighboursAt = s_PortChanges | (sea ? 0u : LAND_OR_NONE) | (m_PortNeighbours.empty() ? 0u : PORT_NEIGHBOURS);
  }
  if ((m_PortNeighboursAt & LAND_OR_NONE) != 0)
    return;
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG_AT(SOURCE, __LINE__, LOG_VAK_DEBUG) << "blockade for neighbours of " << GetName() << std::endl;
  if ((m_PortNeighboursAt & PORT_NEIGHBOURS) == 0)
    return;
  for (const int32_t id : m_PortNeighbours)
    if (CProvince* neighbour = state->GetProvince(id))
      neighbour->UpdateBlockade();
}

void CProvince::HourlyFollowUp()
{
  // Most provinces hold no units, and a land province's check needs no template: both are read beside the
  // units. A land province whose mark is current leaves the check at once: most provinces with units.
  if (!m_Units.IsEmpty() && m_PortNeighboursAt != (s_PortChanges | LAND_OR_NONE))
    UpdateNeighbourBlockades();
  // A port whose blockaders all left its sea zone is free again: the zone, empty now, no longer updates it.
  if (m_Blockaded)
  {
    const CProvince* sea = CCurrentGameState::GetInstance()->GetProvince(GetPortSeaZone());
    if (sea == nullptr || sea->GetUnits().IsEmpty())
      UpdateBlockade();
  }
  CSpecialBuilding* special = m_Economy->GetSpecialBuilding();
  if (special != nullptr && special->GetTemplate() != nullptr &&
      special->GetTemplate()->GetType() == KEYWORD_SPECIAL_BUILDING)
    special->HourlyUpdate();
}
