// The game clock: real time fed by the in-game controller, the hourly tick that the tick issuer posts and
// every machine runs, the AIs' start and turn, and the deletion of units.
#include "state/gamestate.h"

#include "ai/aiagent.h"
#include "ai/ai.h"
#include "ai/aiprogress.h"
#include "ai/aistrategy.h"
#include "ai/unitaiahead.h"
#include "commands/controlcommands.h"
#include "commands/statechecksumcommand.h"
#include "core/assert.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "core/random.h"
#include "country/country.h"
#include "country/reachmemo.h"
#include "diplomacy/war.h"
#include "ingame/ingameidler.h"
#include "ingame/tordialog.h"
#include "map/port.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "politics/rebelfaction.h"
#include "province/province.h"
#include "state/developerswitches.h"
#include "state/logswitches.h"
#include "state/provinceknowledge.h"
#include "text/localisedtext.h"
#include "unit/unit.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr std::array<float, CGameState::SPEED_COUNT> SECONDS_PER_HOUR = {5.0f, 2.0f, 1.0f, 0.5f, 0.0001f};

CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// An address's first slot in an open table of a power of two slots.
size_t AliveSlot(const void* object, size_t size)
{
  const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object)) >> 4;
  return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (size - 1);
}
} // namespace

float CGameState::GetSecondsPerHour(int32_t speed)
{
  return SECONDS_PER_HOUR[static_cast<size_t>(std::clamp(speed, 0, SPEED_COUNT - 1))];
}

int32_t CGameState::SetSpeed(int32_t index)
{
  m_Speed = std::clamp(index, 0, SPEED_COUNT - 1);
  return m_Speed;
}

CSession* CGameState::GetIdlerSession() const { return m_Idler != nullptr ? m_Idler->GetSession() : nullptr; }

void CGameState::AdvanceClock(float seconds)
{
  m_ClockSeconds = static_cast<float>(static_cast<double>(m_ClockSeconds) + static_cast<double>(seconds));
  if (m_HourInProgress || m_ClockSeconds < GetSecondsPerHour(m_Speed))
    return;
  CSession* session = GetIdlerSession();
  if (session == nullptr || !session->IsServer())
    return;
  // A second tick before the first has run would carry the checksums of the hour before it, and every
  // machine, this one included, would report the games out of sync.
  if (m_TickPending)
    return;
  m_ClockSeconds = 0.0f;
  m_TickPending = session->PostCommand(
      std::make_unique<CHourlyTickCommand>(std::vector<int32_t>(m_Checksums.begin(), m_Checksums.end())));
  // From the first hour on, what the control commands rebuild is no longer the game: joins are held.
  if (m_TickPending)
    session->SetGameUnderway();
}

void CGameState::HourlyTick(const std::vector<int32_t>& issuerChecksums)
{
  m_TickPending = false;
  m_HourInProgress = true;
  const int32_t day = m_Date.GetDayOfMonth();
  const int32_t month = m_Date.GetMonthOfYear();
  const int32_t year = m_Date.GetYear();
  m_Date.SetHours(m_Date.GetHours() + 1);

  // A machine without a player has no entry to stamp: its ping would only be refused. The ping after a day's
  // checksums carries their total.
  int32_t checksumHours = 0;
  uint64_t checksum = 0;
  const bool carriesChecksum = m_StateChecksums.TakeUnsent(checksumHours, checksum);
  if (CSession* session = GetIdlerSession(); session != nullptr && HasLocalPlayer())
  {
    auto ping = std::make_unique<CClientPingCommand>(m_Date, GetLocalPlayer().GetMachineId());
    if (carriesChecksum)
      ping->SetStateChecksum(checksumHours, checksum);
    session->PostCommand(std::move(ping));
  }

  if (!std::equal(m_Checksums.begin(), m_Checksums.end(), issuerChecksums.begin(), issuerChecksums.end()))
    ReportOutOfSync(issuerChecksums);
  m_Checksums = {GetRandomCount(), GetRandomSeed()};

  HourlyUpdate();
  const bool newDay = m_Date.GetDayOfMonth() != day;
  if (newDay)
  {
    DailyUpdate();
    Trace("CTorIdler::OnDayPassed");
    if (m_Idler != nullptr)
      m_Idler->OnDayPassed();
  }
  if (m_Date.GetMonthOfYear() != month)
  {
    MonthlyUpdate();
    Trace("CTorIdler::OnMonthPassed");
    if (m_Idler != nullptr)
      m_Idler->OnMonthPassed();
  }
  if (m_Date.GetYear() != year)
  {
    YearlyUpdate();
    Trace("CTorIdler::OnYearPassed");
    if (m_Idler != nullptr)
      m_Idler->OnYearPassed();
  }
  DeleteQueuedUnits();

  Trace("CGameState::ExpireProvinceKnowledge");
  ::ExpireProvinceKnowledge(*this);
  Trace("CGameState::UpdateProvinceKnowledge");
  ::UpdateProvinceKnowledge(*this, m_KnowledgeUpdates);
  // A counter changes only with its unit: the units whose hour did something, in their countries' order.
  for (CUnit* unit : m_HourUnits)
  {
    Trace("CUnit::UpdateCounterStyle", static_cast<int32_t>(unit->GetId().GetNumber()));
    unit->UpdateCounterStyle();
  }
  // Nothing reads the list again before the next hour fills it anew: a unit deleted meanwhile (a command, the
  // AI) has no entry to be taken out of, where each deletion searched the whole hour's list.
  m_HourUnits.clear();
  m_KnowledgeUpdates.RemoveAll();
  // The day's state as it stands once its first hour has run, on every machine of a shared game.
  if (newDay && m_Multiplayer)
    RecordStateChecksums();
#ifndef NDEBUG
  const std::vector<std::string> stale = FindStaleUnitEntries();
  for (const std::string& entry : stale)
    KLOG(LOG_ERROR) << "A unit list names a unit that no longer exists: " << entry << std::endl;
  KESTREL_ASSERT(stale.empty());
#endif
  Trace("CTorIdler::OnHourPassed");
  if (m_Idler != nullptr)
    m_Idler->OnHourPassed();
  m_HourInProgress = false;
}

void CGameState::ReportOutOfSync(const std::vector<int32_t>& issuerChecksums)
{
  const bool debug = IsLogCategoryEnabled(LOG_VAK_DEBUG);
  KLOG(LOG_ERROR) << "Games out of sync:" << std::endl;
  if (debug)
    KLOG(LOG_VAK_DEBUG) << "Games out of sync:" << std::endl;
  for (size_t i = 0; i < m_Checksums.size(); ++i)
  {
    // An issuer's list shorter than this machine's lacks the entry: "none", and it differs.
    const bool present = i < issuerChecksums.size();
    const CString issuer = present ? CString(issuerChecksums[i]) : CString("none");
    const bool differs = !present || issuerChecksums[i] != m_Checksums[i];
    KLOG(LOG_ERROR) << "Checksum: " << i << " " << m_Checksums[i] << " : " << issuer << (differs ? " *" : "")
                    << std::endl;
  }
  KLOG(LOG_ERROR) << "---" << std::endl;
  KLOG(LOG_VAK_DEBUG) << "---" << std::endl;

  // The generator, its seed and its count stay this machine's own: taking the issuer's seed while the
  // generator keeps its own words would leave a save of this machine that cannot draw as it does.
  ShowOutOfSync();
}

void CGameState::ShowOutOfSync()
{
  if (!m_OOSShown && m_Idler != nullptr)
  {
    auto dialog = std::make_unique<CTorDialog>(m_Idler, "DefaultInfoDialog");
    dialog->SetTitle(Localised("OOS_TITLE"));
    dialog->SetDescription(Localised("OOS_DESC"));
    m_Idler->AddUpdateable(std::move(dialog));
    // Pauses a running game and leaves a paused one paused: a plain toggle from two machines would cancel.
    // A machine that may not pause leaves it to the others.
    CSession* session = GetIdlerSession();
    if (session != nullptr && CPauseGame::MayPause(*this, session->GetMachineId()))
      session->PostCommand(std::make_unique<CPauseGame>(GetLocalPlayer().GetName(), false, true));
  }
  m_OOSShown = true;
}

// --- The daily state checksum ---

namespace
{
CString DayText(int32_t hours) { return CTorDate::FromHours(hours).ToText(); }

CString Hex(uint64_t value)
{
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return CString(text);
}
} // namespace

void CGameState::RecordStateChecksums()
{
  const int32_t hours = m_Date.GetHours();
  m_StateChecksums.RecordDay(hours, CStateChecksums::Compute(*this));
  for (const CStateChecksums::SReported& reported : m_StateChecksums.TakeReported(hours))
    CompareStateChecksum(reported.machine, reported.hours, reported.total);
}

void CGameState::CompareStateChecksum(int32_t machine, int32_t hours, uint64_t total)
{
  const CSession* session = GetIdlerSession();
  if (session == nullptr || machine == session->GetMachineId())
    return;
  const CStateChecksums::List* mine = m_StateChecksums.FindDay(hours);
  if (mine == nullptr)
  {
    // A day this machine has yet to reach; one it no longer keeps is past comparing.
    if (hours > m_Date.GetHours())
      m_StateChecksums.KeepReported({machine, hours, total});
    return;
  }
  const uint64_t own = CStateChecksums::Total(*mine);
  if (own == total)
    return;
  KLOG(LOG_ERROR) << "Games out of sync:" << std::endl;
  KLOG(LOG_ERROR) << "State checksum of " << DayText(hours) << ": " << Hex(own) << " : " << Hex(total)
                  << " of machine " << machine << " *" << std::endl;
  KLOG(LOG_ERROR) << "---" << std::endl;
  ShowOutOfSync();
  PostStateChecksums(hours);
}

void CGameState::CompareStateChecksums(int32_t machine, int32_t hours, const CStateChecksums::List& theirs)
{
  const CSession* session = GetIdlerSession();
  if (session == nullptr || machine == session->GetMachineId())
    return;
  const CStateChecksums::List* kept = m_StateChecksums.FindDay(hours);
  if (kept == nullptr)
    return;
  // Their values came as their low words.
  CStateChecksums::List mine = *kept;
  for (CStateChecksums::SEntry& entry : mine)
    entry.value &= 0xFFFFFFFFull;
  if (const CStateChecksums::SEntry* first = CStateChecksums::FindFirstDifference(mine, theirs))
  {
    KLOG(LOG_ERROR) << "First differing object: " << CStateChecksums::Describe(*first) << " (machine " << machine
                    << ", " << DayText(hours) << ")" << std::endl;
    PostStateChecksums(hours);
  }
}

void CGameState::PostStateChecksums(int32_t hours)
{
  CSession* session = GetIdlerSession();
  const CStateChecksums::List* mine = m_StateChecksums.FindDay(hours);
  if (session == nullptr || mine == nullptr || m_StateChecksums.HasPostedList())
    return;
  m_StateChecksums.SetPostedList();
  session->PostCommand(std::make_unique<CStateChecksumsCommand>(session->GetMachineId(), hours, *mine));
}

std::vector<std::string> CGameState::FindStaleUnitEntries() const
{
  // Pointers are compared, never followed, until they are known to be alive. The check runs every hour: the
  // registry's objects are kept in an open table of addresses until the registry changes, which most hours it
  // does not, and each entry of a list is found there in a probe or two.
  if (m_AliveObjectsAt != IdRegistry::GetChangeCount() || m_AliveObjects.empty())
  {
    const std::vector<const CReferenceObject*> objects = IdRegistry::CollectObjects();
    size_t size = 16;
    while (size < objects.size() * 2)
      size *= 2;
    m_AliveObjects.assign(size, nullptr);
    for (const CReferenceObject* object : objects)
      for (size_t slot = AliveSlot(object, size);; slot = (slot + 1) & (size - 1))
        if (m_AliveObjects[slot] == nullptr || m_AliveObjects[slot] == object)
        {
          m_AliveObjects[slot] = object;
          break;
        }
    m_AliveObjectsAt = IdRegistry::GetChangeCount();
  }
  const std::vector<const void*>& alive = m_AliveObjects;
  const auto isAlive = [&alive](const void* unit)
  {
    const size_t size = alive.size();
    for (size_t slot = AliveSlot(unit, size);; slot = (slot + 1) & (size - 1))
      if (alive[slot] == unit || alive[slot] == nullptr)
        return alive[slot] == unit;
  };
  std::vector<std::string> stale;
  // The list's name is made only for a stale entry: the check runs every hour over every province.
  const auto checkInto = [&isAlive](std::vector<std::string>& into, const auto& units, const auto& where)
  {
    for (const CUnit* unit : units)
      if (unit != nullptr && !isAlive(unit))
        into.push_back(where());
  };
  const auto check = [&checkInto, &stale](const auto& units, const auto& where) { checkInto(stale, units, where); };
  // A country's units are walked once: what its live units name is reported after the country's other lists.
  std::vector<std::string> named;
  // Where a unit's links lie from its start, the same in every unit: taken from the first live one.
  std::ptrdiff_t links = -1;
  for (const CCountry* country : m_Countries)
  {
    const auto name = [country](const char* list)
    { return std::string("country ") + country->GetCountryTag().GetTag() + " " + list; };
    // The units lie apart in memory, and so do their slots in the table: those of a unit a few entries on, and
    // the line of its links, are asked for while this one is checked (a prefetch reads nothing, so a stale
    // unit's is harmless).
    const CList<CUnit*>& units = country->GetUnits();
    constexpr int32_t FAR_UNIT = 8;
    constexpr int32_t NEAR_UNIT = 4;
    auto ahead = units.begin();
    auto near = units.begin();
    for (int32_t step = 0; step < FAR_UNIT && ahead != units.end(); ++step)
    {
      ++ahead;
      if (step < NEAR_UNIT)
        ++near;
    }
    for (const CUnit* unit : units)
    {
      if (ahead != units.end())
      {
        const char* at = reinterpret_cast<const char*>(*ahead);
        PrefetchForRead(at);
        if (links >= 0)
          PrefetchForRead(at + links);
        PrefetchForRead(&alive[AliveSlot(*ahead, alive.size())]);
        ++ahead;
      }
      if (near != units.end())
      {
        if (*near != nullptr && isAlive(*near))
          PrefetchForRead((*near)->GetChildren().GetHead());
        ++near;
      }
      if (unit == nullptr)
        continue;
      if (!isAlive(unit))
      {
        stale.push_back(name("units"));
        continue;
      }
      if (links < 0)
        links = PlaceIn(unit, &unit->GetChildren());
      const auto unitName = [&name, unit](const char* list)
      { return name("unit ") + std::to_string(unit->GetId().GetNumber()) + " " + list; };
      checkInto(named, unit->GetChildren(), [&unitName] { return unitName("children"); });
      checkInto(named, std::array<const CUnit*, 2>{unit->GetParent(), unit->GetTransportingUnit()},
                [&unitName] { return unitName("parent or carrier"); });
    }
    check(country->GetSentExpeditionaryUnits(), [&name] { return name("lent units"); });
    check(country->GetUnitsToDeploy(), [&name] { return name("units to deploy"); });
    stale.insert(stale.end(), std::make_move_iterator(named.begin()), std::make_move_iterator(named.end()));
    named.clear();
  }
  // A province's lists lie apart in it and in the port and the two bases it points to. The lines of the
  // province eight places on are asked for by their places in it (the same in every province, taken from the
  // first), then those of its port and bases once it is four places on and its own lines have come.
  std::ptrdiff_t unitsAt = -1;
  std::ptrdiff_t ordersAt = 0;
  constexpr size_t FAR_AHEAD = 8;
  constexpr size_t NEAR_AHEAD = 4;
  const size_t provinceCount = m_Provinces.size();
  for (size_t index = 0; index < provinceCount; ++index)
  {
    CProvince* province = m_Provinces[index];
    if (unitsAt < 0 && province != nullptr)
    {
      unitsAt = PlaceIn(province, &province->GetUnits());
      ordersAt = PlaceIn(province, &province->GetUnitOrder());
    }
    if (index + FAR_AHEAD < provinceCount && unitsAt >= 0)
      if (const char* at = reinterpret_cast<const char*>(m_Provinces[index + FAR_AHEAD]))
      {
        PrefetchForRead(at);
        PrefetchForRead(at + unitsAt);
        PrefetchLinesForRead(at + ordersAt, at + ordersAt + 2 * sizeof(std::vector<CUnit*>) + 64);
      }
    if (index + NEAR_AHEAD < provinceCount)
      if (CProvince* near = m_Provinces[index + NEAR_AHEAD])
      {
        if (const CPort* nearPort = near->GetPort())
          PrefetchForRead(&nearPort->GetUnits());
        PrefetchForRead(&near->GetAirBase().GetUnits());
        PrefetchForRead(&near->GetNavalBase().GetUnits());
        PrefetchForRead(near->GetUnits().GetHead());
      }
    if (province == nullptr)
      continue;
    // Most provinces hold no unit in any list: a look at each list's size passes them over.
    const CPort* port = province->GetPort();
    if (province->GetUnits().IsEmpty() && province->GetUnitOrder().empty() && province->GetUnitOrder2().empty() &&
        (port == nullptr || port->GetUnits().IsEmpty()) && province->GetAirBase().GetUnits().IsEmpty() &&
        province->GetNavalBase().GetUnits().IsEmpty())
      continue;
    const auto name = [province](const char* list)
    { return "province " + std::to_string(province->GetId()) + " " + list; };
    check(province->GetUnits(), [&name] { return name("units"); });
    check(province->GetUnitOrder(), [&name] { return name("unit order"); });
    check(province->GetUnitOrder2(), [&name] { return name("unit order"); });
    if (port != nullptr)
      check(port->GetUnits(), [&name] { return name("port"); });
    check(province->GetAirBase().GetUnits(), [&name] { return name("air base"); });
    check(province->GetNavalBase().GetUnits(), [&name] { return name("naval base"); });
  }
  check(m_HourUnits, [] { return std::string("the hour's units"); });
  return stale;
}

void CGameState::TickAllAIs()
{
  // Stopped, the AI has no turn at all, not even the one before the first hour.
  if (m_AIRanThisHour || m_AIStopped || !CDeveloperSwitches::Get().IsAIEnabled())
    return;
  // The computer players only post commands: the way answers their passes find hold through the whole tick, and
  // most of them into the next hours' ticks; every country's standings are compared once a tick, not once a pass.
  const CReachMemo reach(CReachMemo::KEPT);
  // The objects lie apart in memory, and so do their ministers: an object eight places on is asked for while
  // this one runs, and what it points to (its ministers, lists and country) once it is four places on, when
  // the object itself has come and those reads no longer wait for it.
  constexpr int32_t AHEAD = 4;
  constexpr int32_t BEYOND = 8;
  CList<CTorAI*>::Node* ahead = m_AIs.GetHead();
  for (int32_t step = 0; step < AHEAD && ahead != nullptr; ++step)
    ahead = ahead->next;
  CList<CTorAI*>::Node* beyond = ahead;
  for (int32_t step = AHEAD; step < BEYOND && beyond != nullptr; ++step)
    beyond = beyond->next;
  // A country's head agent two places on, once its object is in, and its unit one place on, once the agent is.
  CList<CTorAI*>::Node* unitAhead = m_AIs.GetHead() != nullptr ? m_AIs.GetHead()->next : nullptr;
  CList<CTorAI*>::Node* agentAhead = unitAhead != nullptr ? unitAhead->next : nullptr;
  for (CTorAI* ai : m_AIs)
  {
    if (agentAhead != nullptr)
    {
      ai::AskForHeadAgent(*agentAhead->value);
      agentAhead = agentAhead->next;
    }
    if (unitAhead != nullptr)
    {
      ai::AskForHeadAgentsUnit(*unitAhead->value);
      unitAhead = unitAhead->next;
    }
    if (beyond != nullptr)
    {
      const char* object = reinterpret_cast<const char*>(beyond->value);
      PrefetchLinesForRead(object, object + sizeof(CTorAI) - 1);
      beyond = beyond->next;
      if (beyond != nullptr)
        PrefetchForRead(beyond);
    }
    if (ahead != nullptr)
    {
      ahead->value->PrefetchPass();
      ahead = ahead->next;
    }
    ai->Tick();
  }
  m_AIRanThisHour = true;
}

CTorAI* CGameState::CreateAI(CCountry& country)
{
  auto* ai = new CTorAI(country.GetCountryTag());
  country.SetAI(ai);
  m_AIs.Append(ai);
  return ai;
}

void CGameState::StartAI()
{
  const bool logging = IsLogCategoryEnabled(LOG_AI);
  if (logging)
    KLOG(LOG_AI) << "Starting AI" << std::endl;
  const CSession* session = GetIdlerSession();
  const bool issuesTicks = session != nullptr && session->IsServer();
  const size_t count = std::min(m_Controllers.size(), m_Countries.size());
  const uint32_t draws = m_AIRandom.GetDrawCount();
  // Index 0 is the null country, which nobody steers.
  for (size_t index = 1; index < count; ++index)
  {
    const bool computer = m_Controllers[index] == 0;
    CCountry* country = m_Countries[index];
    if (country == nullptr || country->HasAI() ||
        !((computer && issuesTicks) || static_cast<int32_t>(index) == m_LocalCountry.GetIndex()))
      continue;
    CreateAI(*country)->SetFullControl(computer);
    if (logging)
      KLOG(LOG_AI) << "AI created for " << country->GetCountryTag().GetTag() << std::endl;
  }
  // A loaded game's generator stands where the saved game's stood, whose objects drew their start long before:
  // the new objects' draws are taken back, so that the AI draws on as the saved game would have.
  if (m_LoadedFromSave)
  {
    m_AIRandom.Restore(m_AIRandom.GetSeed(), draws);
    // Each AI's first pass and set-up run as the saved game's would have: a country released just before the
    // save still attaches its units to its new headquarters.
    const auto listed = [](const std::vector<int32_t>& indices, int32_t index)
    { return std::find(indices.begin(), indices.end(), index) != indices.end(); };
    for (CTorAI* ai : m_AIs)
    {
      const int32_t index = ai->GetCountryTag().GetIndex();
      ai->RestoreSavedState(!listed(m_SavedAIFirstPasses, index), listed(m_SavedAISetups, index));
    }
    m_SavedAIFirstPasses.clear();
    m_SavedAISetups.clear();
    RestoreAIProgress(*this);
  }
  else
    ForgetAIProgress(*this);
  for (const CWar* war : m_ActiveWars)
    for (const CCountryTag& attacker : war->GetAttackers())
      for (const CCountryTag& defender : war->GetDefenders())
        NotifyAIAgents(AI_WAR_STARTED, &CAISubscriber::OnWarStarted, attacker.GetCountry(), defender.GetCountry());
  // A loaded game's commands in flight go first, in their order, so they run in the next frame as they would
  // have in the saved game; a tick among them is this machine's pending tick.
  std::vector<std::unique_ptr<CCommand>> inFlight = std::move(m_CommandsInFlight);
  m_CommandsInFlight.clear();
  if (CSession* poster = GetIdlerSession(); poster != nullptr && issuesTicks)
    for (std::unique_ptr<CCommand>& command : inFlight)
    {
      const bool tick = command->GetType() == KEYWORD_DAILY_TICK;
      if (poster->PostCommand(std::move(command)) && tick)
        m_TickPending = true;
    }
}

void CGameState::GiveCountryToAI(const CCountryTag& tag)
{
  const int32_t index = tag.GetIndex();
  if (index < 0 || static_cast<size_t>(index) >= m_Controllers.size())
    return;
  m_Controllers[static_cast<size_t>(index)] = 0;
  const CSession* session = GetIdlerSession();
  if (session == nullptr || !session->IsServer())
    return;
  for (const CTorAI* ai : m_AIs)
    if (ai->GetCountryTag().GetIndex() == index)
      return;
  CCountry* country = GetCountry(index);
  if (country == nullptr)
    return;
  CreateAI(*country);
  if (IsLogCategoryEnabled(LOG_AI))
    KLOG(LOG_AI) << "AI takes over control of " << tag.GetName() << std::endl;
}
