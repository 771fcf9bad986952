// CTechnologyStatus: a country's research state: the level it has reached in each technology (by the
// technology's index), the progress, cost basis and time of the level under research, what the country may
// build (unit types, buildings, economy-building templates), the sums of its technologies' build modifiers and,
// as the statistics record it is, the sums of their statistics. Saved as the block "technology": every
// technology in index order as key = { level progress basis time }, then "research", the keys under research;
// availability and sums are rebuilt from the levels.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "script/keywords.h"
#include "technology/techstatistics.h"
#include "types/countrytag.h"

#include <cstdint>
#include <map>
#include <vector>

class CBuilding;
class CCombatEvent;
class CEconomyBuildingTemplate;
class CSubUnitDefinition;
class CTechnology;

// The cost of a level above 1 of a technology of that time and cost: cost × F, where F is TECHCOST_A ×
// (1 + TECHCOST_PERCENT) to the power TECHCOST_B × the time in years × the level, in thousandths. Every machine
// gets the same bits (the engine's own power; single precision only for the years).
CFixedPoint CostCalculationFunction(CFixedPoint time, CFixedPoint cost, int32_t level);

class CTechnologyStatus : public CTechStatistics
{
public:
  // Sized to the databases as they are; made with its country, after them. Everything is then available that
  // no technology need enable.
  explicit CTechnologyStatus(const CCountryTag& owner);

  const CCountryTag& GetOwner() const { return m_Owner; }
  // 0 for a technology not reached or outside the database.
  int32_t GetLevel(int32_t technology) const;
  // The level alone, nothing applied; ignored for an index outside the database or a negative level.
  void SetLevel(int32_t technology, int32_t level);
  // The number of technologies with a level, brought up to date by AfterRead and every change.
  int32_t GetKnownCount() const { return m_KnownCount; }
  // The levels by technology index.
  const std::vector<int32_t>& GetLevels() const { return m_Levels; }

  // 0 outside the database; a write outside it is ignored.
  CFixedPoint GetProgress(int32_t technology) const { return Get(m_Progress, technology); }
  void SetProgress(int32_t technology, CFixedPoint progress) { Set(m_Progress, technology, progress); }
  void ClearProgress(int32_t technology) { Set(m_Progress, technology, CFixedPoint()); }
  CFixedPoint GetCostBasis(int32_t technology) const { return Get(m_CostBasis, technology); }
  CFixedPoint GetCost(int32_t technology) const { return GetCostBasis(technology); }
  void SetCostBasis(int32_t technology, CFixedPoint basis) { Set(m_CostBasis, technology, basis); }
  CFixedPoint GetTimeFactor(int32_t technology) const { return Get(m_TimeFactor, technology); }
  void SetTimeFactor(int32_t technology, CFixedPoint time) { Set(m_TimeFactor, technology, time); }

  // False outside the databases.
  bool IsUnitAvailable(const CSubUnitDefinition& type) const;
  bool IsSubUnitAvailable(int32_t unitType) const;
  bool IsBuildingAvailable(const CBuilding& building) const;
  bool IsEconomyBuildingAvailable(const CEconomyBuildingTemplate& buildingTemplate) const;
  // Per unit type index; 0 outside the unit types.
  CFixedPoint GetBuildCostModifierSum(int32_t unitType) const { return Get(m_BuildCostSums, unitType); }
  CFixedPoint GetBuildTimeModifierSum(int32_t unitType) const { return Get(m_BuildTimeSums, unitType); }
  // The summed value of the event.
  CFixedPoint GetCombatEventValue(const CCombatEvent& event) const;

  // The technologies started and not finished, in the order started.
  const std::vector<const CTechnology*>& GetBeingResearched() const { return m_BeingResearched; }
  // Exact key.
  bool IsBeingResearched(const CString& key) const;
  // The day the level under research completes at the owner's chosen speed, by whole days from today; today
  // for a technology not being researched or researched at speed 0.
  CTorDate GetEstimatedCompletionDate(const CTechnology& technology) const;

  // Level n (thousandths: n × 1000) of the technology counts: the level is set, its build modifiers × n added,
  // what it enables available, and its level's statistics (else its own) added × n.
  void ApplyLevel(const CTechnology& technology, CFixedPoint level);
  // The record's values × factor added; see CTechStatistics::AddScaled.
  void AddStatistics(const CTechStatistics& statistics, CFixedPoint factor) { AddScaled(statistics, factor); }
  void ResetStatistics() { ResetValues(); }
  // No modifier sums; every unit type available but the inactive ones; no building, no template; no statistics.
  void ResetAvailability();
  // Availability and sums made anew from the levels; then every template from index 1 that no technology
  // enables is available.
  void RecalculateAll();
  // Every level, progress and build modifier sum 0.
  void ClearAll();

  // The nuclear weapons the researched technologies produce in a month: the statistic "nuclear_production".
  CFixedPoint GetNuclearProduction() const { return GetValue(KEYWORD_NUCLEAR_PRODUCTION); }
  void SetNuclearProduction(CFixedPoint production) { SetNuclearProductionValue(production); }

  // The cost basis of the technology's next level for the owner: its cost, from level 2 on as the cost
  // function makes it, times 1 + its "<key>_cost" modifier, floored at RESEARCH_COST_CAP.
  CFixedPoint GetNextCostBasis(const CTechnology& technology) const;
  // The days (thousandths) the next level takes the owner: the technology's time, lowered by its "<key>_time",
  // its folder's "<folder>_time" and research_efficiency modifiers (each floored at RESEARCH_TIME_CAP) and
  // divided by 1 + the sum of its categories' "<category>_modifier"; never below one day.
  CFixedPoint GetResearchTimeFactor(const CTechnology& technology) const;
  // The points a day of research at speed 1 .. 4 adds; 0 at any other speed.
  static CFixedPoint GetResearchStep(int32_t speed, CFixedPoint costBasis);
  // The money a day of research at the speed costs: the cost basis × 0, ½, 1, 2 or 4 for speeds 0 .. 4; the
  // basis itself at any other speed.
  CFixedPoint GetResearchTime(const CTechnology& technology, int32_t speed) const;
  // The level test alone: a single-level technology not yet reached, a multilevel one below its maximum.
  bool CanResearch(const CTechnology& technology) const;
  // Pays the technology's initial cost from the owner's stockpile, sets the next level's cost basis and time,
  // clears the progress and lists the technology as being researched. Nothing is paid or started when any
  // good of the cost is short: false.
  bool StartResearch(const CTechnology& technology);

  // A day of research at the speed: the progress grows by the step of the stored basis, basis and time are
  // set anew, and when the progress reaches basis × time, or the game's instant research is on, the next
  // level is complete (true): the progress cleared, the level raised and the state recalculated, so a running
  // game's sums equal a loaded one's; the technology no longer listed as being researched. A country a human player controls gains the completed
  // level's prestige; the local player's country is told in a dialog, when an in-game screen runs.
  bool FinishResearch(const CTechnology& technology, int32_t speed);
  // A day of the research given (technology index → speed), in index order; the indices that completed.
  std::vector<int32_t> ProgressResearch(const std::map<int32_t, int32_t>& research);

  // One entry for each research start made for a goal: goal technology index, then the index started (a
  // prerequisite or the goal itself), in the order they were made. The plan of the machine that steers the
  // country, for its screen: neither saved nor the same on every machine.
  const std::multimap<int32_t, int32_t>& GetGoalStarts() const { return m_GoalStarts; }
  void AddGoalStart(int32_t goal, int32_t technology) { m_GoalStarts.emplace(goal, technology); }
  void DropGoalStarts(int32_t goal) { m_GoalStarts.erase(goal); }

  // Nothing researched.
  void Reset();

  void WriteMembers(ScriptWriter& writer) const override;
  // A technology's block, or the older key = level; an unknown technology is logged and skipped.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Availability and sums follow what was read.
  void AfterRead() override;

private:
  static CFixedPoint Get(const std::vector<CFixedPoint>& values, int32_t index)
  {
    return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : CFixedPoint();
  }
  void Set(std::vector<CFixedPoint>& values, int32_t technology, CFixedPoint value);
  // The per-technology arrays follow a database that grew since the state was made.
  void EnsureTechnologies();
  void Recount();
  // The owner's modifier of that key; 0 without an owner.
  CFixedPoint GetModifierValue(const CString& key) const;

  CCountryTag m_Owner;
  std::vector<CFixedPoint> m_Progress;
  std::vector<CFixedPoint> m_CostBasis;
  std::vector<CFixedPoint> m_TimeFactor;
  std::vector<int32_t> m_Levels;
  std::vector<CFixedPoint> m_BuildCostSums;
  std::vector<CFixedPoint> m_BuildTimeSums;
  std::vector<bool> m_UnitAvailable;
  std::vector<bool> m_BuildingAvailable;
  std::vector<bool> m_EconomyBuildingAvailable;
  std::vector<const CTechnology*> m_BeingResearched;
  std::multimap<int32_t, int32_t> m_GoalStarts;
  int32_t m_KnownCount = 0;
};

// The Lua class "CTechnologyStatus": the availability queries, GetCost, GetLevel and CanResearch.
const SLuaClass& GetTechnologyStatusLuaClass();
