/*
 * Reads events or decisions again in a running game by noting ids or keys, replacing the
 * definitions, and looking the notes up in the new ones. Pointers to the old definitions must not
 * be followed once the reload has begun, so the notes are plain numbers and strings. Where a
 * lookup finds nothing, the pick, candidate or prepared war is dropped.
 */
#include "events/datareload.h"

#include "ai/aistrategy.h"
#include "country/country.h"
#include "events/decision.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "events/eventwindow.h"
#include "events/pendingeventpicks.h"
#include "ingame/ingameidler.h"
#include "state/currentgamestate.h"

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

void ReloadEvents(CCurrentGameState& state)
{
  // The candidates by id, taken while their events are still there.
  std::vector<std::pair<CCountry*, std::vector<uint32_t>>> candidates;
  for (CCountry* country : state.GetCountries())
  {
    if (country == nullptr || country->GetEventCandidates().IsEmpty())
      continue;
    std::vector<uint32_t> ids;
    for (const CEvent* event : country->GetEventCandidates().GetEvents())
      ids.push_back(event->GetId().GetNumber());
    candidates.emplace_back(country, std::move(ids));
  }
  // Taken out before the manager is destroyed and put into its successor before loading. A
  // reference to the manager fetched earlier than this would dangle.
  CEventManager::SMachinePart machine = CEventManager::GetInstance()->TakeMachinePart();
  CEventManager::DestroyInstance();
  CEventManager& manager = *CEventManager::GetInstance();
  manager.RestoreMachinePart(std::move(machine));
  manager.LoadEvents();
  state.RepointFiredEvents();
  // A pick of an event that went could never be taken.
  CPendingEventPicks& picks = state.GetPendingEventPicks();
  // A copy, since Reset empties the list that is being filtered.
  const std::vector<SPendingEventPick> waiting = picks.GetPicks();
  picks.Reset();
  for (const SPendingEventPick& pick : waiting)
    if (CEvent::Find(pick.event) != nullptr)
      picks.Add(pick);
  // An id that now belongs to something other than a country event is dropped too; the rest keep
  // their order.
  for (auto& [country, ids] : candidates)
    for (const uint32_t id : ids)
      if (const CEvent* event = CEvent::Find(id); event != nullptr && manager.IsCountryEvent(*event))
        country->GetEventCandidates().Append(event);
  if (CInGameIdler* idler = state.GetInGameIdler())
    CEventWindow::RepointAll(*idler);
}

void ReloadDecisions(CCurrentGameState& state)
{
  // The keys of the decisions the war targets name, while those are still there.
  std::vector<std::tuple<CAIStrategy*, CCountryTag, CString>> targets;
  for (CCountry* country : state.GetCountries())
  {
    if (country == nullptr)
      continue;
    for (CAIStrategy* strategy :
         {&country->GetAIStrategy(), &country->GetHardStrategy(), &country->GetEventStrategy()})
      for (const std::unique_ptr<CCountryWarTargetValue>& target : strategy->GetWarTargets())
        if (target->GetDecision() != nullptr)
          targets.emplace_back(strategy, target->GetCountryTag(), target->GetDecision()->GetKey());
  }
  // Load destroys the old decisions, so until the loop below has run the war targets must not be
  // asked for theirs.
  CDecisionTable& table = CDecisionTable::Get();
  table.Load();
  for (const auto& [strategy, tag, key] : targets)
  {
    CCountryWarTargetValue* target = strategy->GetWarTarget(tag);
    // As a save's target is read: the key among the diplomatic decisions.
    const CDecision* decision = table.FindDecision(key);
    // No target for this tag any more, so there is nothing to repoint or cancel.
    if (target == nullptr)
      continue;
    if (decision != nullptr)
      target->SetDecision(decision);
    else
      strategy->CancelPrepareWar(tag);
  }
  if (CInGameIdler* idler = state.GetInGameIdler())
    idler->OnDecisionsReloaded();
}
