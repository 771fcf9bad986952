// The units' second pass of the hour (CUnit::HourlyChecks, unit/unithourlychecks.cpp): what it would do to a
// unit, so that the hourly roster lets sleep only a unit the pass would leave as it is.
#pragma once

#include <cstdint>

class CUnit;

// Whether the pass would change the unit or post a command for it: a regain that moves its organisation, a
// paradrop's penalty out of battle, an access flag out of step with its province, a retreat that ended, a port it
// may not keep, a broken rebel unit, a fleet carrying more than it can, or an empty fleet; and whether a fleet's
// re-arming steps of the hour would do anything (unit/fleetrearm.h).
bool HasHourlyCheckWork(const CUnit& unit);
// The pass's look-ahead over the hour's units: stage 0, furthest ahead, asks for the unit's own members that the
// pass reads; stage 1 for the lists they point to (its way, its sub-units) and the holders of its place; stage 2
// for the province of its next step; stage 3 for its country's statuses toward the holders of its place that it
// is at war with. A stage reads only lines an earlier stage asked for. Each stage is a function of its own: the
// callers name the stage as a constant, and four asks a unit were four passes through a switch.
void AskAheadForUnitMembers(const CUnit& unit);
void AskAheadForUnitLists(const CUnit& unit);
void AskAheadForNextStep(const CUnit& unit);
void AskAheadForWarStatuses(const CUnit& unit);
inline void AskAheadForHourlyChecks(const CUnit& unit, int32_t stage)
{
  switch (stage)
  {
  case 0: AskAheadForUnitMembers(unit); break;
  case 1: AskAheadForUnitLists(unit); break;
  case 2: AskAheadForNextStep(unit); break;
  default: AskAheadForWarStatuses(unit); break;
  }
}
// Once out of battle, a paradropped unit's sub-units keep PARATROOP_DROP_ORG_MULT of their organisation and the
// flag is cleared; nothing for any other unit.
void ApplyParadropPenalty(CUnit& unit);

// A country's day walks its units as its roster holds them, each unit's day in a scope that names the unit when the
// roster held it awake as the walk began. Nothing in a day puts a unit to sleep: the day of a unit named has no
// wake to give it, and does not weigh whether the hour's second pass has work for it.
class CAwakeAtDayStart
{
public:
  // Names the unit, or none for null, until the scope ends.
  explicit CAwakeAtDayStart(const CUnit* unit) : m_Outer(s_Named) { s_Named = unit; }
  ~CAwakeAtDayStart() { s_Named = m_Outer; }
  CAwakeAtDayStart(const CAwakeAtDayStart&) = delete;
  CAwakeAtDayStart& operator=(const CAwakeAtDayStart&) = delete;

  static bool Names(const CUnit& unit) { return s_Named == &unit; }

private:
  const CUnit* m_Outer;
  static inline thread_local const CUnit* s_Named = nullptr;
};
