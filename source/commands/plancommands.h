// The commands that change a theatre's or army's battle plan: replace it whole, activate it, set its stances and
// powers, its axis, its forces, its operations area or fallback line, its objectives (all, one toggled, or none)
// and its transport provinces. Each names its unit under "unit" and writes its own members first, then the base
// members; each is valid while its unit exists and the sender controls the unit's owner.
#pragma once

#include "commands/unitcommands.h"
#include "unit/unitplan.h"

#include <cstdint>
#include <memory>
#include <vector>

class CUnit;

// The base of the ten kinds: the unit reference and the validity test.
class CPlanCommand : public CUnitCommand
{
public:
  bool IsValid() const override { return ResolveSentUnit() != nullptr; }

protected:
  CPlanCommand(int32_t type, const CUnit* unit) : CUnitCommand(type, unit) {}
};

class CUnitPlanCommand : public CPlanCommand
{
public:
  CUnitPlanCommand() : CUnitPlanCommand(nullptr, CUnitPlan()) {}
  CUnitPlanCommand(const CUnit* unit, const CUnitPlan& plan);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // CUnit::SetPlan with the carried plan.
  void Execute() override;
  // "unit", "plan".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CUnitPlan& GetPlan() const { return m_Plan; }

private:
  CUnitPlan m_Plan;
};

class CActivateUnitPlanCommand : public CPlanCommand
{
public:
  CActivateUnitPlanCommand() : CActivateUnitPlanCommand(nullptr, false, false) {}
  CActivateUnitPlanCommand(const CUnit* unit, bool active, bool allowHQReorganisation);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // SetActive, then the reorganisation flag.
  void Execute() override;
  // "unit", "active", "allow_hq_reorg".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  bool m_Active = false;
  bool m_AllowHQReorganisation = false;
};

class CSetPlanAttributesCommand : public CPlanCommand
{
public:
  // The values that leave the plan's own.
  static constexpr int32_t KEEP_STANCE = 5;
  static constexpr int32_t KEEP_AIR_OR_NAVAL_STANCE = 3;

  CSetPlanAttributesCommand()
      : CSetPlanAttributesCommand(nullptr, false, KEEP_STANCE, KEEP_AIR_OR_NAVAL_STANCE, KEEP_AIR_OR_NAVAL_STANCE,
                                  -CFixedPoint::One(), -CFixedPoint::One())
  {
  }
  CSetPlanAttributesCommand(const CUnit* unit, bool active, int32_t stance, int32_t airStance, int32_t navalStance,
                            CFixedPoint ourPower, CFixedPoint theirPower);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // SetActive; then each value but the keeping ones and negative powers, the force tables refreshed after a
  // new land stance.
  void Execute() override;
  // "unit", "active", "stance", "air_stance", "naval_stance", "our_power", "their_power".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  bool m_Active = false;
  int32_t m_Stance = KEEP_STANCE;
  int32_t m_AirStance = KEEP_AIR_OR_NAVAL_STANCE;
  int32_t m_NavalStance = KEEP_AIR_OR_NAVAL_STANCE;
  CFixedPoint m_OurPower;
  CFixedPoint m_TheirPower;
};

class CSetPlanAxisCommand : public CPlanCommand
{
public:
  CSetPlanAxisCommand() : CSetPlanAxisCommand(nullptr, {}, {}) {}
  CSetPlanAxisCommand(const CUnit* unit, const std::vector<int32_t>& path, const std::vector<int32_t>& path2);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // Both paths replaced; the arrows redrawn on the owner's screen.
  void Execute() override;
  // "unit", "path" and "path2" unless empty.
  void WriteMembers(ScriptWriter& writer) const override;
  // Ids the province table lacks are left out.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const std::vector<int32_t>& GetPath() const { return m_Path; }
  const std::vector<int32_t>& GetPath2() const { return m_Path2; }

private:
  std::vector<int32_t> m_Path;
  std::vector<int32_t> m_Path2;
};

class CSetPlanForcesCommand : public CPlanCommand
{
public:
  CSetPlanForcesCommand() : CSetPlanForcesCommand(nullptr, {}) {}
  CSetPlanForcesCommand(const CUnit* unit, const std::vector<int32_t>& forces);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The force table replaced, then the force tables refreshed.
  void Execute() override;
  // "unit", "min" unless empty.
  void WriteMembers(ScriptWriter& writer) const override;
  // Cut to one entry per unit type.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const std::vector<int32_t>& GetForces() const { return m_Forces; }

private:
  std::vector<int32_t> m_Forces;
};

class CSetPlanOpsAreaCommand : public CPlanCommand
{
public:
  CSetPlanOpsAreaCommand() : CSetPlanOpsAreaCommand(nullptr, {}, false) {}
  CSetPlanOpsAreaCommand(const CUnit* unit, const std::vector<int32_t>& area, bool fallbackLine);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // With the flag the fallback line alone; else the operations area, the force tables and the arrows.
  void Execute() override;
  // "unit", "fallback_line", "area" unless empty.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  bool m_FallbackLine = false;
  std::vector<int32_t> m_Area;
};

class CSetPlanObjectivesCommand : public CPlanCommand
{
public:
  CSetPlanObjectivesCommand() : CSetPlanObjectivesCommand(nullptr, {}) {}
  CSetPlanObjectivesCommand(const CUnit* unit, const std::vector<CObjective>& objectives);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The objectives replaced by copies of the carried ones, in order.
  void Execute() override;
  // "unit", one "objective" block each.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  std::vector<CObjective> m_Objectives;
};

class CTogglePlanObjectiveCommand : public CPlanCommand
{
public:
  // What a toggled-on objective is worth: the priority never travels, so every machine adds the same one.
  static constexpr int32_t DEFAULT_PRIORITY = 400;

  CTogglePlanObjectiveCommand() : CTogglePlanObjectiveCommand(nullptr, 0) {}
  CTogglePlanObjectiveCommand(const CUnit* unit, int32_t province) : CTogglePlanObjectiveCommand(unit, province, 0) {}
  // The priority stays with this object only; it is neither written nor read.
  CTogglePlanObjectiveCommand(const CUnit* unit, int32_t province, int32_t priority);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // Also a province above 0.
  bool IsValid() const override;
  // The province's first objective removed, else one appended (hold, invasion 0).
  void Execute() override;
  // "unit", "province".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  int32_t GetPriority() const { return m_Priority; }

private:
  int32_t m_Province = 0;
  int32_t m_Priority = 0;
};

class CSetPlanTransportStateCommand : public CPlanCommand
{
public:
  CSetPlanTransportStateCommand() : CSetPlanTransportStateCommand(nullptr, 0, 0) {}
  CSetPlanTransportStateCommand(const CUnit* unit, int32_t embark, int32_t debark);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  void Execute() override;
  // "unit", "embark", "debark".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  int32_t m_Embark = 0;
  int32_t m_Debark = 0;
};

class CDeletePlanObjectives : public CPlanCommand
{
public:
  CDeletePlanObjectives() : CDeletePlanObjectives(nullptr) {}
  explicit CDeletePlanObjectives(const CUnit* unit);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  void Execute() override;
};
