// CUnitPlan: the battle plan a theatre or army carries (whether it is in force, its operations area and fallback
// line, objectives, axis, stances, the forces it wants per unit type, two power estimates and the transport
// provinces), its objectives, the stance texts, and the force requirements worked out from the unit's situation.
// A plan changes only through the plan commands, so every machine holds the same one.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>
#include <vector>

class CCountry;
class CProvince;
class CUnit;

class CObjective : public CPersistent
{
public:
  CObjective() = default;
  CObjective(int32_t province, int32_t priority, bool hold, int32_t invasion)
      : m_Province(province), m_Priority(priority), m_Invasion(invasion), m_Hold(hold)
  {
  }
  CObjective(const CObjective&) = default;
  CObjective& operator=(const CObjective&) = default;

  int32_t GetProvince() const { return m_Province; }
  int32_t GetPriority() const { return m_Priority; }
  int32_t GetInvasion() const { return m_Invasion; }
  bool IsHold() const { return m_Hold; }

  // "province"; "priority" and "invasion" above 0; "hold" when set.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  int32_t m_Province = 0;
  int32_t m_Priority = 0;
  int32_t m_Invasion = 0;
  bool m_Hold = false;
};

class CUnitPlan : public CPersistent
{
public:
  static constexpr int32_t DEFAULT_STANCE = 2;
  static constexpr int32_t DEFAULT_AIR_STANCE = 1;
  static constexpr int32_t DEFAULT_NAVAL_STANCE = 1;

  CUnitPlan() = default;
  CUnitPlan(const CUnitPlan& other) = default;
  CUnitPlan& operator=(const CUnitPlan& other) = default;

  bool IsActive() const { return m_Active; }
  // False first empties the plan and sets every member back to its initial value; true changes only the flag.
  void SetActive(bool active);
  bool IsHQReorganisationAllowed() const { return m_AllowHQReorganisation; }
  void SetHQReorganisationAllowed(bool allow) { m_AllowHQReorganisation = allow; }

  int32_t GetStance() const { return m_Stance; }
  void SetStance(int32_t stance) { m_Stance = stance; }
  int32_t GetAirStance() const { return m_AirStance; }
  void SetAirStance(int32_t stance) { m_AirStance = stance; }
  int32_t GetNavalStance() const { return m_NavalStance; }
  void SetNavalStance(int32_t stance) { m_NavalStance = stance; }

  // The provinces are the game state's, not owned.
  const CList<CProvince*>& GetOpsArea() const { return m_OpsArea; }
  void SetOpsArea(const CList<CProvince*>& area) { m_OpsArea = area; }
  // The force table is grown to one entry per unit type first (entries kept); ids the province table lacks
  // are left out.
  void SetOpsAreaFromIds(const std::vector<int32_t>& ids);
  const CList<CProvince*>& GetFallbackLine() const { return m_FallbackLine; }
  void SetFallbackLineFromIds(const std::vector<int32_t>& ids);

  const std::vector<CObjective>& GetObjectives() const { return m_Objectives; }
  void SetObjectives(const std::vector<CObjective>& objectives) { m_Objectives = objectives; }
  void AddObjective(const CObjective& objective) { m_Objectives.push_back(objective); }
  // Removes the first objective of the province; false when there is none.
  bool RemoveObjective(int32_t province);
  void ClearObjectives() { m_Objectives.clear(); }
  // The first objective's for the province; 0 for none.
  int32_t GetObjectivePriority(int32_t province) const;

  const std::vector<int32_t>& GetPath() const { return m_Path; }
  void SetPath(const std::vector<int32_t>& path) { m_Path = path; }
  const std::vector<int32_t>& GetPath2() const { return m_Path2; }
  void SetPath2(const std::vector<int32_t>& path) { m_Path2 = path; }

  // The wanted count per unit-type index; empty or one entry per unit type.
  const std::vector<int32_t>& GetForces() const { return m_Forces; }
  void SetForces(const std::vector<int32_t>& forces) { m_Forces = forces; }

  CFixedPoint GetOurPower() const { return m_OurPower; }
  void SetOurPower(CFixedPoint power) { m_OurPower = power; }
  CFixedPoint GetTheirPower() const { return m_TheirPower; }
  void SetTheirPower(CFixedPoint power) { m_TheirPower = power; }
  // Our power over theirs; our power alone while theirs is 0 or below.
  CFixedPoint GetPowerRatio() const;

  int32_t GetEmbark() const { return m_Embark; }
  void SetEmbark(int32_t province) { m_Embark = province; }
  int32_t GetDebark() const { return m_Debark; }
  void SetDebark(int32_t province) { m_Debark = province; }

  // Recomputes the force table and both powers from the unit's situation (a theatre or an army).
  void ComputeForces(const CUnit& unit);

  // Every member as a new plan has it.
  bool IsInitial() const;

  // Empty lists are not written.
  void WriteMembers(ScriptWriter& writer) const override;
  // Province ids the table lacks are dropped, each with one error line; "min" is cut to the unit-type count.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The unit named in the error lines of a read; null for none.
  void SetReadingUnit(const CUnit* unit) { m_ReadingUnit = unit; }

private:
  // The provinces of the ids appended to the list; an id outside the province table is logged and left out.
  void AppendProvinces(const std::vector<int32_t>& ids, CList<CProvince*>& list) const;
  // The ids that name provinces of the table; the others logged.
  std::vector<int32_t> KeepProvinceIds(const std::vector<int32_t>& ids) const;
  // One entry per unit type, the existing ones kept.
  void GrowForces();

  bool m_Active = false;
  bool m_AllowHQReorganisation = false;
  int32_t m_Stance = DEFAULT_STANCE;
  int32_t m_AirStance = DEFAULT_AIR_STANCE;
  int32_t m_NavalStance = DEFAULT_NAVAL_STANCE;
  CList<CProvince*> m_OpsArea;
  CList<CProvince*> m_FallbackLine;
  std::vector<CObjective> m_Objectives;
  std::vector<int32_t> m_Path;
  std::vector<int32_t> m_Path2;
  std::vector<int32_t> m_Forces;
  CFixedPoint m_OurPower;
  CFixedPoint m_TheirPower;
  int32_t m_Embark = 0;
  int32_t m_Debark = 0;
  const CUnit* m_ReadingUnit = nullptr;
};

// What the unit holds against what its plan wants, per unit-type index; rebuilt at every refresh, never saved.
struct SForceTables
{
  // Wanted less held; negative for a surplus.
  std::vector<int32_t> deficit;
  // Per representative type: the deficits of the types it stands for.
  std::vector<int32_t> groupDeficit;
  // The part of each type's positive deficit that its group still leaves open.
  std::vector<int32_t> allottedNeed;
};

// What the sub-units of a unit's tree hold, as the force tables count them: per group of the table's rules, the
// power estimate of them all, and per unit-type index.
struct SSubUnitTally
{
  int32_t armour = 0;
  int32_t infantry = 0;
  int32_t mountain = 0;
  int32_t fast = 0;
  int32_t bombers = 0;
  int32_t fighters = 0;
  CFixedPoint power;
  std::vector<int32_t> counts;
};

// While a scope is open, the tally of each theatre and army is made once and read by every tree that holds it
// (the country's day refreshes a theatre and then its armies); the scope spans only steps that change no sub-unit,
// leader, location or tree. Scopes nest: the outermost one drops the tallies.
class CSubUnitTallyScope
{
public:
  CSubUnitTallyScope();
  ~CSubUnitTallyScope();
  CSubUnitTallyScope(const CSubUnitTallyScope&) = delete;
  CSubUnitTallyScope& operator=(const CSubUnitTallyScope&) = delete;
};

// The tally of the unit's tree, kept until the open scope closes; only within a scope.
const SSubUnitTally& TallySubUnitTree(const CUnit& unit);

// The plan and the force tables a unit holds.
struct SUnitPlanning
{
  CUnitPlan plan;
  SForceTables tables;
};

// The localised texts of the stances; a value outside the table gives the empty text.
CString GetPlanStanceName(int32_t stance);
CString GetPlanStanceDescription(int32_t stance);
CString GetAirStanceName(int32_t stance);
CString GetAirStanceDescription(int32_t stance);
CString GetNavalStanceName(int32_t stance);
CString GetNavalStanceDescription(int32_t stance);

// The ids that name provinces of the game state's table, in order; each other id logged with the unit's name.
std::vector<int32_t> KeepPlanProvinceIds(const std::vector<int32_t>& ids, const CString& unitName);

// How ready the country is to fight, 0.100 to 1.000: fully at war; in peace by the first entries of its AI
// strategy's threat and antagonize lists (0.005 a point), 0.200 without them.
CFixedPoint GetPlanReadiness(const CCountry& owner);

// Divisions a unit is planned to command: a division 3, an army 27, a theatre its children's sum (at least 9);
// any other unit 0.
int32_t GetPlanSize(const CUnit& unit);
