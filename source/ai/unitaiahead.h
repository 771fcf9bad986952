// The first reads of a country's head agent, asked for while the countries before it run their passes: every
// agent, its unit and the country's war flags are cold when the hour comes round, and the country's own pass
// (its ministers) runs too briefly to bring them in after the pass asks.
#pragma once

#include "ai/ai.h"
#include "ai/aiunit.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

namespace ai
{
// Two countries ahead: the head agent's opening lines (its counters, unit id and flags); its list node came with
// the country's own look-ahead before.
inline void AskForHeadAgent(CTorAI& ai)
{
  constexpr size_t OPENING_LINES = 5;
  if (const CList<CAIUnit*>::Node* head = ai.GetUnitAIs().GetHead())
  {
    const char* agent = reinterpret_cast<const char*>(head->value);
    PrefetchLinesForRead(agent, agent + OPENING_LINES * 64 - 1);
  }
}

// One country ahead, once the agent has come: its unit's kind and children, where its plan's objectives lie, and
// the country's war flag and revolts, which every pass reads first.
inline void AskForHeadAgentsUnit(CTorAI& ai)
{
  const CList<CAIUnit*>::Node* head = ai.GetUnitAIs().GetHead();
  if (head == nullptr)
    return;
  if (const CUnit* unit = head->value->GetUnit())
  {
    // The kind lies beside the owner.
    PrefetchForRead(&unit->GetOwner());
    PrefetchForRead(&unit->GetChildren());
    const std::vector<CObjective>& objectives = unit->GetPlan().GetObjectives();
    PrefetchForRead(&objectives);
  }
  if (const CCountry* country = ai.GetCountry())
  {
    const CCountryList& enemies = country->GetCurrentAtWarWith();
    PrefetchLinesForRead(&enemies, reinterpret_cast<const char*>(&enemies) + sizeof(enemies));
    PrefetchForRead(&country->GetUpkeepByItem() + 1);
  }
}
} // namespace ai
