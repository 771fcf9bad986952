#include "ai/ai.h"

#include "ai/ai_local.h"
#include "ai/aiforeignminister.h"
#include "ai/aiinvasion.h"
#include "ai/aiministers.h"
#include "ai/ainuclearminister.h"
#include "ai/aiproductionminister.h"
#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "ai/aiunitqueries.h"
#include "ai/unitairecord.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "diplomacy/diplomaticaction.h"
#include "ingame/ingameidler.h"
#include "map/areas.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "province/province.h"
#include "script/id.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "state/player.h"
#include "unit/unit.h"
#include "unit/unitroster.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
// Records taken out by any AI, and AIs gone with theirs: a memo made before holds no more.
uint64_t s_UnitRecordErasures = 0;

const CString AI_SCRIPT_FILE("script/ai_country.lua");

// Day index 1 is the second day of the month.
constexpr int32_t MONTHLY_DAY = 1;
constexpr int32_t MONTHLY_HOUR = 1;

// Calls each entry of the list that has not been removed, while removals during the walk only flag theirs; the
// next entry is handed to ahead before each call.
template <typename T, typename Call, typename Ahead>
void WalkLocked(CList<T>& list, Call&& call, Ahead&& ahead)
{
  const bool outermost = !list.IsLocked();
  list.Lock();
  for (typename CList<T>::Node* node = list.GetHead(); node != nullptr; node = node->next)
  {
    if (node->next != nullptr && !node->next->removed)
      ahead(node->next->value);
    if (!node->removed)
      call(node->value);
  }
  if (outermost)
    list.Unlock();
}

template <typename T, typename Call>
void WalkLocked(CList<T>& list, Call&& call)
{
  WalkLocked(list, std::forward<Call>(call), [](const T&) {});
}

// The opening lines of a unit AI, which its tick reads first (its counters and its theatre id): every unit AI is
// cold when its country's pass comes round.
void AskForUnitAI(const CAIUnit* unitAI)
{
  constexpr size_t OPENING_LINES = 5;
  const char* start = reinterpret_cast<const char*>(unitAI);
  PrefetchLinesForRead(start, start + OPENING_LINES * 64 - 1);
}

// Null while the theatre has none.
const CUnit* GetTheatreHeadquarters(const CTheatre& theatre)
{
  const CID& id = theatre.GetUnitId();
  return id.IsNull() ? nullptr : dynamic_cast<const CUnit*>(IdRegistry::Find(id));
}

// Troops an invasion left aboard when it ended at sea come home on a fleet that nobody ships them with: aboard they
// are no free divisions and the fleet carries nobody else. In a port of the country's side each goes ashore by a
// march to a land neighbour the country holds (unloading works at sea only; a march from the port lands it).
void LandTroopsLeftAboard(CTorAI& ai, const CCountry& country)
{
  const CCountryTag& tag = country.GetCountryTag();
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // Daily for every country: its fleets as the AI keeps them (a fleet is a navy of the list, in the list's order),
  // each fleet's first lines asked for a few fleets on.
  const auto askForLines = [](const CUnit& unit)
  {
    const char* at = reinterpret_cast<const char*>(&unit);
    for (size_t line = 0; line < 6; ++line)
      PrefetchForRead(at + 64 * line);
  };
  ForEachPrefetched(ai.GetNavies(country), askForLines, [&](const CUnit& unit)
  {
    const CNavy* fleet = unit.AsNavy();
    if (fleet == nullptr || !fleet->IsTransporting() || fleet->IsMoving() || fleet->GetOrderType() != KEYWORD_NONE)
      return;
    const CProvince* at = fleet->GetLocation();
    if (at == nullptr || at->GetTemplate() == nullptr || !at->GetTemplate()->IsLand() ||
        !(at->GetController() == tag || country.IsAlliedOrCobelligerent(at->GetController())))
      return;
    // An invasion's fleet is the invasion's; a theatre's may be loading for a voyage of its own.
    CAIAgent* agent = fleet->FindNearestAIUnit();
    const CAIUnit* theatre = AsUnitAI(agent);
    const SUnitAIRecord* record = ai.FindUnitRecord(*fleet);
    if ((agent != nullptr && theatre == nullptr) || (record != nullptr && record->loading))
      return;
    const CProvince* ashore = nullptr;
    for (const CAdjacency& adjacency : at->GetTemplate()->GetAdjacencies())
      if (const CProvince* next = state.GetProvince(adjacency.neighbour);
          ashore == nullptr && adjacency.kind != ADJACENCY_IMPASSABLE && next != nullptr &&
          next->GetTemplate() != nullptr && next->GetTemplate()->IsLand() && next->GetController() == tag)
        ashore = next;
    if (ashore == nullptr)
      return;
    for (CUnit* troops : fleet->GetTransportedUnits())
      if (const CArmy* army = troops->AsArmy(); army != nullptr && army->GetAIUnit() == nullptr &&
          (theatre != nullptr ? theatre->GetTransportTarget(*army) : army->GetTargetProvince()) == 0)
        ai.MoveUnit(troops, ashore->GetId(), 0, false, false, nullptr);
  });
}

template <typename T>
void DeleteEntries(CList<T*>& list)
{
  while (!list.IsEmpty())
  {
    T* entry = list.GetHeadData();
    list.RemoveHead();
    delete entry;
  }
}
} // namespace

CTorAI::CTorAI(const CCountryTag& tag)
    : CReloadableInterface(AI_SCRIPT_FILE), m_Tag(tag), m_PassMemos(std::make_unique<SPassMemos>())
{
  CreateMinisters();
}

CTorAI::~CTorAI()
{
  ++s_UnitRecordErasures;
  m_AlliedObjectives.RemoveAll();
  // The game it served is ending or being replaced by a loaded one: its agents leave their units as they stand.
  for (CAIUnit* unitAI : m_UnitAIs)
    unitAI->ForgetCountryAI();
  DeleteEntries(m_UnitAIs);
  DeleteEntries(m_LandingAreas);
  DeleteEntries(m_Invasions);
  DeleteMinisters();
  m_RequestQueue.RemoveAll();
  m_InvasionExclusions.RemoveAll();
  if (CCountry* country = GetCountry(); country != nullptr && country->GetAI() == this)
    country->SetAI(nullptr);
}

bool CTorAI::OnFileChanged()
{
  m_ReloadWord = 0;
  return true;
}

CCountry* CTorAI::GetCountry() const { return m_Tag.GetCountry(); }

CSession* CTorAI::GetSession() const
{
  const CCountry* country = GetCountry();
  const CInGameIdler* idler = country != nullptr ? country->GetInGameIdler() : nullptr;
  if (idler == nullptr)
    idler = CCurrentGameState::GetInstance()->GetInGameIdler();
  return idler != nullptr ? idler->GetSession() : nullptr;
}

void CTorAI::PostAction(CDiplomaticAction& action) const
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  if (std::unique_ptr<CCommand> command = action.CreateCommand())
    country->SessionPost(std::move(command));
}

bool CTorAI::IsPlayerCountry() const
{
  return m_Tag.GetIndex() == CCurrentGameState::GetInstance()->GetLocalCountry().GetIndex();
}

void CTorAI::Step(const char* name) const { CCurrentGameState::GetInstance()->Trace(name, m_Tag.GetIndex()); }

// --- Ministers ---

template <typename Minister>
void CTorAI::AddMinister(Minister*& slot)
{
  slot = new Minister(*this);
  m_Ministers[static_cast<size_t>(m_MinisterCount++)] = slot;
  slot->Start();
}

template <typename Minister>
void CTorAI::DropMinister(Minister*& slot)
{
  if (slot == nullptr)
    return;
  const auto end = m_Ministers.begin() + m_MinisterCount;
  std::fill(std::remove(m_Ministers.begin(), end, slot), end, nullptr);
  --m_MinisterCount;
  slot->Stop();
  delete slot;
  slot = nullptr;
}

std::vector<CAIAgent*> CTorAI::GetMinisters() const
{
  return std::vector<CAIAgent*>(m_Ministers.begin(), m_Ministers.begin() + m_MinisterCount);
}

void CTorAI::PrefetchPass() const
{
  // Each minister's hourly look at the date reads and writes its first 192 bytes: its flags and countdown, and
  // the day it last acted on, which lies up to its third or fourth line.
  for (int32_t index = 0; index < m_MinisterCount; ++index)
  {
    const char* minister = reinterpret_cast<const char*>(m_Ministers[static_cast<size_t>(index)]);
    PrefetchForWrite(minister);
    PrefetchForWrite(minister + 64);
    PrefetchForWrite(minister + 128);
    PrefetchForWrite(minister + 191);
  }
  // The pass walks these lists from their first entries.
  if (m_UnitAIs.GetHead() != nullptr)
    PrefetchForRead(m_UnitAIs.GetHead());
  if (m_Invasions.GetHead() != nullptr)
    PrefetchForRead(m_Invasions.GetHead());
  // Every pass of every country reads these first, hourly, long after the last pass left them: the rest of the
  // object, the first of the kept heads and picks, and the country's roster, theatres, pending actions and list.
  const auto askForLines = [](const void* begin, size_t size)
  { PrefetchLinesForRead(begin, static_cast<const char*>(begin) + size - 1); };
  askForLines(this, sizeof(CTorAI));
  if (!m_OrphanCheck.heads.empty())
    PrefetchForRead(m_OrphanCheck.heads.data());
  if (!m_RepairPicks.empty())
  {
    // A few lines at most: the picks beyond them are read long after the walk started.
    constexpr size_t PICKS_AHEAD = 16;
    const size_t picks = std::min(m_RepairPicks.size(), PICKS_AHEAD);
    PrefetchLinesForRead(m_RepairPicks.data(), reinterpret_cast<const char*>(m_RepairPicks.data() + picks) - 1);
  }
  for (uint32_t at = 0; at < m_TheatreLineCount; ++at)
    PrefetchForRead(reinterpret_cast<const void*>(m_TheatreLines[at]));
  if (const CCountry* country = m_Tag.GetCountry())
  {
    askForLines(&country->GetUnitRoster(), sizeof(CUnitRoster));
    PrefetchForRead(&country->GetAIStrategy().GetTheatres());
    PrefetchForRead(&country->GetPendingActions());
    PrefetchForRead(&country->GetUnits());
  }
  // Not made only of look-aheads, which the compiler may take for a call without effects and drop.
  asm volatile("" : : "r"(this));
}

void CTorAI::CreateMinisters()
{
  if (!IsPlayerCountry())
  {
    AddMinister(m_ForeignMinister);
    AddMinister(m_ProductionMinister);
    AddMinister(m_EspionageMinister);
    AddMinister(m_TechMinister);
    AddMinister(m_PoliticsMinister);
    AddMinister(m_EconomyMinister);
    AddMinister(m_NuclearMinister);
    return;
  }
  UpdateMinisterAutomation();
}

void CTorAI::UpdateMinisterAutomation()
{
  const CPlayer& player = CCurrentGameState::GetInstance()->GetLocalPlayer();
  const auto follow = [this, &player](auto*& slot, int32_t area)
  {
    if (player.GetAutomation(area) != 1)
      DropMinister(slot);
    else if (slot == nullptr)
      AddMinister(slot);
  };
  follow(m_ForeignMinister, CPlayer::AUTOMATION_FOREIGN_POLICY);
  follow(m_ProductionMinister, CPlayer::AUTOMATION_PRODUCTION);
  follow(m_EspionageMinister, CPlayer::AUTOMATION_ESPIONAGE);
  follow(m_TechMinister, CPlayer::AUTOMATION_TECHNOLOGY);
  if (m_TechMinister != nullptr)
    m_TechMinister->SetSecondScriptFlag(true);
  follow(m_PoliticsMinister, CPlayer::AUTOMATION_POLITICS);
  follow(m_EconomyMinister, CPlayer::AUTOMATION_ECONOMY);
  follow(m_NuclearMinister, CPlayer::AUTOMATION_NUCLEAR);
}

void CTorAI::DeleteMinisters()
{
  DropMinister(m_ForeignMinister);
  DropMinister(m_ProductionMinister);
  DropMinister(m_EspionageMinister);
  DropMinister(m_TechMinister);
  DropMinister(m_PoliticsMinister);
  DropMinister(m_EconomyMinister);
  DropMinister(m_NuclearMinister);
}

// --- Agents and areas ---

void CTorAI::RemoveAgent(CAIAgent* agent)
{
  if (agent == nullptr)
    return;
  if (CAIAgent* parent = agent->GetParent())
  {
    parent->DeleteChild(agent);
    return;
  }
  const bool own = agent->GetCountryTag().GetIndex() == m_Tag.GetIndex();
  if (CAIUnit* unitAI = AsUnitAI(agent))
  {
    if (own && m_UnitAIs.Remove(unitAI))
      delete unitAI;
    return;
  }
  if (agent->IsInvasion())
  {
    CAIInvasion* invasion = static_cast<CAIInvasion*>(agent);
    if (own && m_Invasions.Remove(invasion))
      delete invasion;
  }
}

void CTorAI::RemoveUnitAIsBelow(const CUnit* unit)
{
  std::vector<CAIUnit*> below;
  for (CAIUnit* unitAI : m_UnitAIs)
  {
    const CUnit* headquarters = unitAI->GetUnit();
    if (headquarters == nullptr || headquarters == unit)
      continue;
    for (const CUnit* above = headquarters->GetParent(); above != nullptr; above = above->GetParent())
      if (above == unit)
      {
        below.push_back(unitAI);
        break;
      }
  }
  for (CAIUnit* unitAI : below)
    RemoveAgent(unitAI);
}

void CTorAI::OnAreasRemoved(const COwnerAreaSet& areas)
{
  areas.RemoveFirstEntries(m_InvasionExclusions);
  for (CList<SLandingArea*>::Node* node = m_LandingAreas.GetHead(); node != nullptr;)
  {
    CList<SLandingArea*>::Node* next = node->next;
    if (areas.Contains(node->value->area))
    {
      if (node->value->province > 0)
        m_DetachedLandingAreas.push_back(*node->value);
      delete node->value;
      m_LandingAreas.RemoveAt(node);
    }
    node = next;
  }
  // A locked list only flags the entry: the unit AI walking it skips the entry and unlinks it at the end.
  for (CAIUnit* unitAI : m_UnitAIs)
    areas.RemoveFirstEntries(unitAI->GetAreas());
}

bool CTorAI::IsAlliedObjective(int32_t province) const { return m_AlliedObjectives.Contains(province); }

// --- Unit AIs ---

CAIUnit* CTorAI::MakeUnitAI(int32_t theatreId)
{
  auto* unitAI = new CAIUnit(m_Tag, this);
  unitAI->SetTheatre(theatreId);
  unitAI->AssignNewId();
  unitAI->Init();
  m_UnitAIs.Append(unitAI);
  return unitAI;
}

void CTorAI::TickUnitAI(CAIUnit* unitAI)
{
  // The theatre AIs' phases would each have to guard a theatre that no longer exists.
  if (unitAI->GetTheatreId() != 0 && FindTheatre(unitAI->GetTheatreId()) == nullptr)
  {
    unitAI->Stop();
    RemoveAgent(unitAI);
    return;
  }
  unitAI->Tick();
}

void CTorAI::EnsureTheatreAIs()
{
  Step("CTorAI::EnsureTheatreAIs");
  CCountry* country = GetCountry();
  if (country == nullptr || !IssuesClock())
    return;
  for (CTheatre* theatre : country->GetAIStrategy().GetTheatres())
  {
    const auto id = static_cast<int32_t>(theatre->GetId().GetNumber());
    bool served = false;
    for (const CAIUnit* unitAI : m_UnitAIs)
      served = served || unitAI->GetTheatreId() == id;
    if (served)
      continue;
    CAIUnit* unitAI = MakeUnitAI(id);
    unitAI->SetMadeForFullControl(true);
    if (CUnit* headquarters = theatre->GetUnit())
      unitAI->AssignUnit(headquarters);
  }
}

void CTorAI::DropFullControlAgents()
{
  // Only what the player hands to an agent is the agents' to order: the AI's own would go on commanding every
  // unit below their headquarters.
  std::vector<CAIUnit*> made;
  for (CAIUnit* unitAI : m_UnitAIs)
    if (unitAI->IsMadeForFullControl())
      made.push_back(unitAI);
  for (CAIUnit* unitAI : made)
  {
    unitAI->Stop();
    RemoveAgent(unitAI);
  }
  std::vector<CAIInvasion*> planned;
  for (CAIInvasion* invasion : m_Invasions)
    if (invasion->IsMadeForFullControl())
      planned.push_back(invasion);
  for (CAIInvasion* invasion : planned)
  {
    invasion->Stop();
    RemoveAgent(invasion);
  }
}

void CTorAI::RestorePlayerUnitAIs()
{
  Step("CTorAI::RestorePlayerUnitAIs");
  CCountry* country = GetCountry();
  if (country == nullptr || !IssuesClock())
    return;
  // A copy: the agents' commands change nothing now, but the list is the country's.
  const CList<CUnit*> units = country->GetUnits();
  for (CUnit* unit : units)
  {
    if (!unit->GetPlan().IsActive() || unit->GetAIUnit() != nullptr)
      continue;
    CUnit* top = unit;
    for (CUnit* above = unit->GetParent(); above != nullptr && above->GetPlan().IsActive(); above = above->GetParent())
      top = above;
    if (top->GetAIUnit() != nullptr)
      continue;
    const CTheatre* theatre = top->GetUnitKind() == CUnit::KIND_THEATRE ? top->GetOwnerTheatre() : nullptr;
    CAIUnit* unitAI = MakeUnitAI(theatre != nullptr ? static_cast<int32_t>(theatre->GetId().GetNumber()) : 0);
    unitAI->AssignUnit(top);
    unitAI->UpdateSubOpsArea();
  }
}

SUnitAIRecord& CTorAI::GetUnitRecord(const CUnit& unit)
{
  return m_UnitRecords[m_UnitRecords.Key(unit.GetId().GetType(), unit.GetId().GetNumber())];
}

SUnitAIRecord& CTorAI::GetUnitRecord(const CUnit& unit, SUnitAIRecordMemo& memo)
{
  if (memo.record == nullptr || memo.ai != this || memo.erasures != s_UnitRecordErasures || memo.unit != unit.GetId())
    memo = {this, unit.GetId(), s_UnitRecordErasures, &GetUnitRecord(unit)};
  return *memo.record;
}

SUnitAIRecord* CTorAI::FindUnitRecord(const CUnit& unit)
{
  return m_UnitRecords.Find(m_UnitRecords.Key(unit.GetId().GetType(), unit.GetId().GetNumber()));
}

void CTorAI::ForgetUnitRecord(const CUnit& unit)
{
  m_UnitRecords.Erase(m_UnitRecords.Key(unit.GetId().GetType(), unit.GetId().GetNumber()));
  ++s_UnitRecordErasures;
}

// --- The pass ---

void CTorAI::ClearInvasionExclusions()
{
  Step("CTorAI::ClearInvasionExclusions");
  m_InvasionExclusions.RemoveAll();
}

void CTorAI::ClearUnitTypeCounters()
{
  Step("CTorAI::ClearUnitTypeCounters");
  for (CAIUnit* unitAI : m_UnitAIs)
    unitAI->ClearSubUnitTypeCounters();
}

void CTorAI::Tick()
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CCountry* country = GetCountry();
  Step("CTorAI::Tick");
  if (country == nullptr || country->GetAIStrategy().IsTheatresDirty())
    return;
  const bool player = IsPlayerCountry();
  if (player && m_FullControl)
  {
    m_FullControl = false;
    DropFullControlAgents();
  }
  RefreshUnitDestinations();
  if (country->GetNumberOfOwnedProvinces() == 0 && !country->IsGovernmentInExile())
  {
    SendUnitsToFactionAllies();
    return;
  }
  // The ministers tick first: the first unit AI comes meanwhile (its list node was asked for ahead of the pass).
  if (m_UnitAIs.GetHead() != nullptr)
    AskForUnitAI(m_UnitAIs.GetHead()->value);
  const bool loaded = state.IsLoadedFromSave();
  const bool first = !m_FullPass;

  const bool logging = IsLogCategoryEnabled(LOG_AI);
  // Nothing a minister's tick does makes or deletes a minister.
  for (int32_t index = 0; index < m_MinisterCount; ++index)
  {
    CAIAgent* minister = m_Ministers[static_cast<size_t>(index)];
    if (!minister->IsActive())
      continue;
    if (logging)
      KLOG(LOG_AI) << "CTorAI::Tick Update  " << minister->GetName() << std::endl;
    minister->Tick();
  }
  if (m_ForeignMinister != nullptr)
    m_ForeignMinister->AnswerDiplomaticRequests();
  const CPlayer& local = state.GetLocalPlayer();
  if (player && local.GetAutomation(CPlayer::AUTOMATION_DEPLOYMENT) == 1)
    AutoDeployUnits();
  if (!m_FullControl && player && m_UnitAIs.IsEmpty() && loaded)
    RestorePlayerUnitAIs();
  if (DisbandOrphanedHeadquarters())
    return;
  if (m_SetupPending)
  {
    for (const CTheatre* theatre : country->GetAIStrategy().GetTheatres())
      if (GetTheatreHeadquarters(*theatre) == nullptr)
        return;
    AttachUnitsToTheatres(player);
    m_SetupPending = false;
    return;
  }

  // Each unit AI is asked for while the one before it ticks.
  WalkLocked(m_UnitAIs, [this](CAIUnit* unitAI) { TickUnitAI(unitAI); }, AskForUnitAI);
  WalkLocked(m_Invasions, [](CAIInvasion* invasion) { invasion->Tick(); });

  const CTorDate& date = state.GetCurrentDate();
  const int32_t hour = date.GetHourOfDay();
  const bool monthly = date.GetDayOfMonth() == MONTHLY_DAY && hour == MONTHLY_HOUR;
  const int32_t index = m_Tag.GetIndex();
  const int32_t slotX = index % 24;
  const int32_t slotY = (index + SLOT_SPACING) % 24;
  const int32_t slotZ = (index + 2 * SLOT_SPACING) % 24;
  if (!player && (monthly || first))
  {
    AutoScrapUnits();
    AutoDeployStrategicPool();
  }
  if (monthly)
    ClearInvasionExclusions();
  if (hour == slotX)
    AssignTheatreTargets();
  CList<COwnerArea*> keptAreas;
  ReviewInvasions(keptAreas);
  if (!m_FullControl && player)
  {
    if (hour % 2 == 0)
      WalkLocked(m_UnitAIs,
                 [this, &keptAreas](CAIUnit* unitAI)
                 {
                   RankLandingAreas(unitAI);
                   PlanInvasions(keptAreas, unitAI);
                 });
  }
  else
  {
    if (first || hour == slotZ)
    {
      ReturnStrandedUnits();
      if (const CCountry* country = GetCountry())
        LandTroopsLeftAboard(*this, *country);
    }
    EnsureTheatreAIs();
    RepairChainOfCommand();
    if (hour == slotX)
    {
      UpdatePrideOfTheFleet();
      if (m_FullPass)
        ShiftDivisionsBetweenUnitAIs();
      UpdateAlliedObjectives();
      RankLandingAreas(nullptr);
      ScoreProvinces();
      SetPlanObjectives();
      PlanInvasions(keptAreas, nullptr);
    }
    else if (hour == slotY)
    {
      AssignTransportFleets();
      AutoDeployUnits();
      AssignLeaders();
    }
    else if (hour == slotZ)
    {
      ClearUnitTypeCounters();
      BalanceFleets();
      BalanceAirUnits();
      PromoteLeaders();
    }
    UpdatePlanAttributes(hour == slotZ);
  }
  m_FullPass = true;
}
