// A country's research goals: the walk that starts their missing prerequisites within a budget and then the goals
// themselves, its cost estimate, goals added from script text, and the share of a technology folder researched.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

#include <cstdint>
#include <vector>

class CCountry;
class CTechnology;

// A day's cost at the speed step: 0, 1/2, 1, 2 or 4 times the cost (a step outside 0 to 4 as 2).
CFixedPoint ScaleBySpeed(CFixedPoint cost, int32_t speed);

// The technology is in the country's research.
bool IsResearching(const CCountry& country, const CTechnology& technology);

class CResearchGoals
{
public:
  explicit CResearchGoals(CCountry& country) : m_Country(country) {}

  // From the highest priority down (equal ones the later added first): each prerequisite that is missing and
  // may be started is posted as a start command, at speed 2, 1 or 0 as the budget allows, and what it costs a
  // day taken off; a goal with nothing missing is posted at speed 2, free. Each start is noted under its goal.
  // What is left of the budget.
  float Research(float budget);
  // The speed-2 daily cost of every missing prerequisite that could be started now; nothing is posted.
  CFixedPoint GetCost() const;
  // The money a day the goals may spend: the AI options' fund share of the day's money; 0 without goals.
  CFixedPoint GetBudget() const;
  // Once a day, for the country this machine's player steers and while it has goals: the goals' walk within
  // their budget.
  void ResearchDaily();
  // "key" (priority 2) or "key|priority"; a key that names no technology is logged.
  void Add(const CString& text);
  // The technology leaves the research; what was paid into it stays with the research state.
  void StopResearch(const CTechnology& technology);
  // The starts noted under the goal.
  int32_t CountStarts(const CTechnology& goal) const;
  // The technologies started for the goal, in the order they were noted.
  std::vector<const CTechnology*> GetStarts(const CTechnology& goal) const;
  bool IsGoal(const CTechnology& technology) const;
  // The goal leaves the priority table, its noted starts with it; research already started goes on.
  void DropGoal(const CTechnology& goal);

  // The levels researched in the folder's technologies (all technologies for the empty key), and that as a
  // share of their top levels; 0 for a key that names no folder.
  static int32_t CountLevelsDone(const CCountry& country, const CString& folderKey);
  static CFixedPoint GetShareDone(const CCountry& country, const CString& folderKey);

private:
  CCountry& m_Country;
};
