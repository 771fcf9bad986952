/*
 * Loads the scripted events, finds and rolls each country's candidates and fires events.
 * MonthlyUpdate filters the country events into the countries' lists, DailyUpdate rolls those
 * lists and hands the hits to FireEvent, and FireEvent records a waiting pick, gets the option
 * from PickOption or a window, and runs the immediate block. The candidate lists hold bare
 * pointers to events owned here, so they must be emptied before the events go. Both passes draw
 * from the game's generator, so an added, dropped or reordered draw shifts the ones after it.
 */
#include "events/eventmanager.h"

#include "config/directorysettings.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "events/datafiles.h"
#include "events/event.h"
#include "events/eventcommands.h"
#include "events/eventwindow.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"

#include <string>

namespace
{
CEventManager* g_EventManager = nullptr;

// The source name of the passes' draws.
constexpr const char* RANDOM_SOURCE = "eventmanager.cpp";

void LogAtReader(const ScriptReader& reader, const CEvent& event, const char* what)
{
  KLOG(LOG_ERROR) << "Event #" << event.GetId().GetNumber() << what << reader.GetFileName()
                  << " line: " << reader.GetLine() << std::endl;
}

// The checks of a read event; false when it cannot be kept.
bool CheckEvent(const ScriptReader& reader, const CEvent& event)
{
  // The two checks of the id end the test at once, while the three after them just report: an
  // event without title, description and options logs three lines and is still kept.
  if (!event.HasReadId())
  {
    KLOG(LOG_ERROR) << "Event without an id in " << reader.GetFileName() << " line: " << reader.GetLine()
                    << std::endl;
    return false;
  }
  if (event.IsIdTaken())
  {
    LogAtReader(reader, event, " repeats the id of another event in ");
    return false;
  }
  if (event.GetTitle().IsEmpty())
    LogAtReader(reader, event, " is missing a title in ");
  if (event.GetDescription().IsEmpty())
    LogAtReader(reader, event, " is missing a desc in ");
  if (event.GetOptionCount() == 0)
    LogAtReader(reader, event, " has no options in ");
  return true;
}
} // namespace

CEventManager* CEventManager::GetInstance()
{
  if (g_EventManager == nullptr)
    g_EventManager = new CEventManager;
  return g_EventManager;
}

void CEventManager::DestroyInstance()
{
  // The countries name the events they roll; none may outlive them.
  if (g_EventManager != nullptr)
    if (CCurrentGameState* state = CCurrentGameState::GetExisting())
      for (CCountry* country : state->GetCountries())
        if (country != nullptr)
          country->GetEventCandidates().Clear();
  // Deleting null does nothing, so a second call does no harm. A later GetInstance makes a manager
  // without events, which have to be loaded again.
  delete g_EventManager;
  g_EventManager = nullptr;
}

CEventManager::CEventManager() = default;

CEventManager::~CEventManager() = default;

CEventManager::SMachinePart CEventManager::TakeMachinePart()
{
  // The pick source and the posted picks are moved out, so this is for a manager about to be
  // destroyed. The reseeded flag goes along with the generator, so that a reload during the day
  // does not seed it a second time.
  return SMachinePart{m_Reseeded, m_PickRandom, std::move(m_PickSource), std::move(m_Posted)};
}

void CEventManager::RestoreMachinePart(SMachinePart part)
{
  m_Reseeded = part.reseeded;
  m_PickRandom = part.random;
  m_PickSource = std::move(part.source);
  m_Posted = std::move(part.posted);
}

void CEventManager::LoadEvents()
{
  LoadEvents(ListDataFiles(DATA_EVENTS));
}

void CEventManager::LoadEvents(const CArray<CString>& paths)
{
  for (const CString& path : paths)
  {
    ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
    int32_t count = 0;
    while (reader.PeekType() != TOKEN_END)
    {
      if (reader.PeekType() == TOKEN_CLOSE_BLOCK)
      {
        // A stray brace closes nothing at the top of a file.
        reader.Advance();
        KLOG(LOG_ERROR) << "Corrupt Event Table Entry - } in " << reader.GetFileName() << " line: "
                        << reader.GetLine() << std::endl;
        continue;
      }
      if (!reader.NextToken())
        break;
      const int32_t key = reader.GetKeyToken().GetType();
      if (key == KEYWORD_COUNTRY_EVENT || key == KEYWORD_PROVINCE_EVENT)
      {
        auto event = std::make_unique<CEvent>();
        reader.ReadObject(*event);
        // A refused event is destroyed here, as its unique_ptr still owns it. A kept one stays at
        // its address when the list grows, because growing moves the unique_ptrs and not the
        // events; the candidates' pointers rely on that.
        if (!CheckEvent(reader, *event))
          continue;
        (key == KEYWORD_COUNTRY_EVENT ? m_CountryEvents : m_ProvinceEvents).push_back(std::move(event));
        ++count;
        continue;
      }
      KLOG(LOG_ERROR) << "Corrupt Event Table Entry - " << reader.GetKeyToken().GetText() << " in "
                      << reader.GetFileName() << " line: " << reader.GetLine() << std::endl;
      // Its block is passed over whole: its members are no events.
      if (reader.HasUnreadBlock())
        reader.SkipBlockTokens();
    }
    KLOG(LOG_SETUP) << "Events loaded " << reader.GetFileName() << "' #" << count << std::endl;
  }
}

bool CEventManager::IsCountryEvent(const CEvent& event) const
{
  // Compares addresses, not ids: what counts is the very object owned by the list.
  for (const std::unique_ptr<CEvent>& own : m_CountryEvents)
    if (own.get() == &event)
      return true;
  return false;
}

void CEventManager::MonthlyUpdate()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  state->GetPendingEventPicks().DropStale(state->GetCurrentDate());
  CEventScope scope(NextRandom(RandomLocation(RANDOM_SOURCE, 117)));
  // A date condition holds already when its day lies within the month.
  scope.lookAhead = state->GetCurrentDate().GetDaysInMonth();
  const std::vector<CCountry*>& countries = state->GetCountries();
  // Each list is emptied first, also for countries without provinces, which the loop below skips;
  // otherwise a country that lost its land would keep last month's candidates.
  for (CCountry* country : countries)
    if (country != nullptr)
      country->GetEventCandidates().Clear();
  // The tests that do not depend on the country run once per event, ahead of the countries.
  // Although the events form the outer loop, each country's list still ends up in load order.
  for (const std::unique_ptr<CEvent>& event : m_CountryEvents)
  {
    if (event->GetOptionCount() == 0 || event->IsTriggeredOnly() ||
        (event->IsFireOnlyOnce() && state->IsEventFired(event.get())))
      continue;
    for (CCountry* country : countries)
    {
      if (country == nullptr || country->GetNumberOfOwnedProvinces() <= 0)
        continue;
      scope.country = country->GetCountryTag();
      if (event->IsPossible(scope))
        country->GetEventCandidates().Append(event.get());
    }
  }
}

void CEventManager::DailyUpdate()
{
  m_Reseeded = false;
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  CEventScope scope(NextRandom(RandomLocation(RANDOM_SOURCE, 174)));
  for (CCountry* country : state->GetCountries())
  {
    if (country == nullptr || country->GetNumberOfOwnedProvinces() <= 0)
      continue;
    scope.country = country->GetCountryTag();
    const std::vector<const CEvent*>& candidates = country->GetEventCandidates().GetEvents();
    // By index: nothing a fired event runs may leave a reference into the list behind.
    for (size_t index = 0; index < candidates.size(); ++index)
    {
      const CEvent& event = *candidates[index];
      // The monthly pass looked ahead over the month, so a candidate may still be waiting for its
      // day; here the condition is tested without that look-ahead. A candidate that fails takes no
      // draw.
      if (!event.IsPossible(scope))
        continue;
      const float chance = event.GetHappenChance(scope, 1);
      // The draw can round to exactly 1, which a chance of 1 still beats.
      const float draw = NextRandomFloat(22, 0);
      // The first comparison is strict: a chance of 0.25 fires on a draw of 0.2 but not on 0.25.
      if (chance > draw || chance >= 1.0f)
        FireEvent(event, scope);
    }
  }
}

CCountryTag CEventManager::GetEventCountry(const CEventScope& scope)
{
  // The scope's country wins even when a province is set too. This reads the scope itself, whereas
  // CEventScope::GetCountry reads its root. Without a country, and without a province in the
  // table, the tag returned is empty.
  if (scope.country.IsValid())
    return scope.country;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* province =
      state != nullptr && CEventScope::IsProvinceInTable(scope.province) ? state->GetProvince(scope.province) : nullptr;
  return province != nullptr ? province->GetOwner() : CCountryTag();
}

void CEventManager::FireEvent(const CEvent& event, const CEventScope& scope)
{
  const uint32_t id = event.GetId().GetNumber();
  // m_Firing holds an id for each immediate block now running, so with 16 of them open the
  // seventeenth event is refused. The test comes before anything is recorded: a refused event
  // leaves no waiting pick and is not remembered as fired.
  if (m_Firing.size() >= MAX_FIRE_DEPTH)
  {
    std::string chain;
    for (const uint32_t outer : m_Firing)
      chain += std::to_string(outer) + " > ";
    KLOG(LOG_ERROR) << "Event #" << id << " not fired: events nest deeper than " << MAX_FIRE_DEPTH << " ("
                    << chain << id << ")" << std::endl;
    return;
  }
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // MonthlyUpdate leaves triggered-only events out altogether, so their test for having fired has
  // to stand here.
  if (event.IsTriggeredOnly() && event.IsFireOnlyOnce() && state != nullptr && state->IsEventFired(&event))
    return;
  const CCountryTag tag = GetEventCountry(scope);
  const CCountry* country = tag.GetCountry();
  // An event of no country has nobody to pick for it.
  if (state != nullptr && event.GetOptionCount() > 0 && tag.IsValid())
    state->GetPendingEventPicks().Add({id, tag, scope.seed, state->GetCurrentDate()});
  // Only the machine running the country's AI holds its AI object; the others learn the pick it posts.
  if (state != nullptr && country != nullptr && state->IsAIControlled(tag) && country->HasAI())
  {
    SPostedPick pick{event.GetId(), scope, PickOption(event, scope)};
    // The pick is kept in m_Posted after the caller's scope may be gone, so it must not point back
    // at that scope's root.
    pick.scope.MakeOwnRoot();
    CInGameIdler* idler = state->GetInGameIdler();
    // The option does not run here but when the posted command executes. Without a session or
    // without options nothing is posted, yet the pick is still added to m_Posted below.
    if (CSession* session = idler != nullptr ? idler->GetSession() : nullptr; session != nullptr && event.GetOptionCount() > 0)
      session->PostCommand(std::make_unique<CSelectEventOptionCommand>(&event, pick.scope, pick.option));
    m_Posted.push_back(std::move(pick));
  }
  else if (state != nullptr && tag.IsValid() && tag == state->GetLocalCountry() && state->GetLocalPlayer().IsFirst())
  {
    // Only the player's own machine shows the window; the pick reaches the others from there.
    CInGameIdler* idler = state->GetInGameIdler();
    if (idler != nullptr && !idler->HasOpenEventWindow(&event))
      idler->AddUpdateable(std::make_unique<CEventWindow>(idler, event, scope));
  }
  // The immediate block gets its own copy, since DailyUpdate uses one scope for all its events;
  // what the block changes in it does not reach the next candidate.
  CEventScope run(scope);
  // The id stays on the list just while the immediate block runs, so that an event fired from
  // inside it sees how deep it is nested.
  m_Firing.push_back(id);
  event.ExecuteImmediate(run);
  m_Firing.pop_back();
  // Remembered after the immediate block, so the event does not yet count as fired while its own
  // block runs.
  if (event.IsFireOnlyOnce() && state != nullptr)
    state->AddFiredEvent(&event);
}

int32_t CEventManager::PickOption(const CEvent& event, const CEventScope& scope)
{
  // -1 marks an option that is not available, which keeps it apart from an available one of weight
  // 0.
  std::vector<float> chances(static_cast<size_t>(event.GetOptionCount()), -1.0f);
  float sum = 0.0f;
  int32_t first = -1;
  for (int32_t index = 0; index < event.GetOptionCount(); ++index)
  {
    const CEventOption& option = *event.GetOption(index);
    if (!option.IsAvailable(scope))
      continue;
    chances[static_cast<size_t>(index)] = option.GetAIChance(scope);
    sum += chances[static_cast<size_t>(index)];
    if (first < 0)
      first = index;
  }
  // Written as "not above 0" so that a sum that is not a number ends here too. No draw is taken on
  // this way out, and with no available option the answer is 0.
  if (!(sum > 0.0f))
    return first < 0 ? 0 : first;
  const float scale = sum / 100.0f;
  int32_t draw = 0;
  if (m_PickSource)
    draw = m_PickSource();
  else
  {
    // Seeded from the AI's generator, which the game's set-up seeds, rather than the clock: one set-up picks
    // alike in every run.
    if (!m_Reseeded)
    {
      CCurrentGameState* state = CCurrentGameState::GetExisting();
      m_PickRandom.Seed(state != nullptr ? state->GetAIRandom() : CGameState::AI_SEED_BEFORE_SETUP);
      m_Reseeded = true;
    }
    draw = m_PickRandom.GetInteger();
  }
  // The unsigned cast keeps the remainder within 0 to 99 for a negative draw: -1 becomes
  // 4294967295 and gives 95, where a signed remainder would give -1.
  const int32_t r = static_cast<int32_t>(static_cast<uint32_t>(draw) % 100);
  int32_t total = 0;
  int32_t last = first;
  for (int32_t index = 0; index < event.GetOptionCount(); ++index)
  {
    const float chance = chances[static_cast<size_t>(index)];
    if (chance < 0.0f)
      continue;
    // Three options of weight 1 have a sum of 3 and a scale of 0.03, so each adds 33 and the
    // totals are 33, 66 and 99; a draw of 40 picks the second. Seven options of weight 1 add 14
    // each and reach 98, so a draw of 99 leaves the loop without a pick.
    total += static_cast<int32_t>(chance / scale);
    last = index;
    if (r <= total)
      return index;
  }
  // Truncated totals can stop short of 99: the last available option takes the rest.
  return last;
}
