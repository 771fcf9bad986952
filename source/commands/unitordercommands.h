// The commands that give a unit its order (the only road of an order to a unit), flip a standing flag over a
// whole branch of the order of battle, send a unit back to the deployment pool, and load a land unit onto an air
// unit or off it. Each is valid only while the sender controls the owner of every unit it names.
#pragma once

#include "commands/commandshape.h"
#include "commands/unitcommands.h"
#include "core/date.h"
#include "core/fixedpoint.h"
#include "net/command.h"
#include "script/id.h"
#include "script/keywords.h"
#include "script/scriptwriter.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CUnit;

class CSetOrderCommand : public CUnitCommand
{
public:
  // The prototype: no unit, province 0, the null tag, no target, stop 0 and the current date in all four dates.
  CSetOrderCommand();
  // Stance 1, time 2, stop -1.000, no objectives, targeting mode and priority 0, the current date as the
  // order's own start and end.
  CSetOrderCommand(const CUnit* unit, int32_t which, int32_t province, const CTorDate& start, const CTorDate& death,
                   const CID& target, const CCountryTag& opsArea);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The unit, a province of the map (never 0), an order type's keyword, and for a fleet or an air group a base.
  bool IsValid() const override;
  // The unit's delay dates, then a new order of the type with the command's members, a fleet's patrol country and
  // the stop the stance gives when none is set; the unit starts it in place of its old one.
  void Execute() override;
  // "unit", "province", "which", the four dates, "target", "stance", "time", each of "objectives", "stop" above 0,
  // "ops_area" when not the null tag, "targeting_mode", "priority"; then the base members.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  void SetStance(int32_t stance) { m_Stance = stance; }
  void SetActivationDate(const CTorDate& date) { m_Activation = date; }
  void SetEndDate(const CTorDate& date) { m_End = date; }
  void SetTime(int32_t time) { m_Time = time; }
  void SetStop(CFixedPoint stop) { m_Stop = stop; }
  void SetTargeting(int32_t mode, int32_t priority)
  {
    m_TargetingMode = mode;
    m_Priority = priority;
  }
  void AddObjective(int32_t province) { m_Objectives.push_back(province); }

  int32_t GetWhich() const { return m_Which; }
  int32_t GetProvince() const { return m_Province; }
  int32_t GetStance() const { return m_Stance; }
  const CCountryTag& GetOpsArea() const { return m_OpsArea; }

private:
  int32_t m_Province = 0;
  int32_t m_Which = 0;
  CTorDate m_Start;
  CTorDate m_Death;
  CID m_Target;
  int32_t m_Stance = 1;
  int32_t m_Time = 2;
  CTorDate m_Activation;
  CTorDate m_End;
  std::vector<int32_t> m_Objectives;
  CFixedPoint m_Stop = -CFixedPoint::One();
  CCountryTag m_OpsArea;
  int32_t m_TargetingMode = 0;
  int32_t m_Priority = 0;
};

// The standing flags a branch toggle flips.
enum EUnitFlag : int32_t
{
  UNIT_FLAG_PRIORITIZED,
  UNIT_FLAG_UPGRADE,
  UNIT_FLAG_REINFORCE,
  UNIT_FLAG_SCORCHED_EARTH,
  UNIT_FLAG_VICTORY_OR_WALHALLA,
};
bool GetUnitFlag(const CUnit& unit, EUnitFlag flag);
void SetUnitFlag(CUnit& unit, EUnitFlag flag, bool value);
// The value set on the unit, then on each child's branch in child order.
void SetOnBranch(CUnit& unit, EUnitFlag flag, bool value);

// The flag of the unit and of every unit below it set to the opposite of the unit's own. unitLast: "unit" is
// written after the base members.
template <int32_t type, EUnitFlag flag, bool unitLast> class TToggleUnitFlagCommand : public CUnitCommand
{
public:
  explicit TToggleUnitFlagCommand(const CUnit* unit = nullptr) : CUnitCommand(type, unit) {}
  int32_t GetType() const override { return type; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override
  {
    return CloneWithFreshBase(*this, sourceName);
  }
  bool IsValid() const override { return ResolveSentUnit() != nullptr; }
  void Execute() override
  {
    if (CUnit* unit = ResolveSentUnit())
      SetOnBranch(*unit, flag, !GetUnitFlag(*unit, flag));
  }
  void WriteMembers(ScriptWriter& writer) const override
  {
    if constexpr (unitLast)
    {
      CCommand::WriteMembers(writer);
      GetUnitRef().Write(writer, KEYWORD_UNIT);
    }
    else
      CUnitCommand::WriteMembers(writer);
  }
};

using CTogglePrioritizeCommand = TToggleUnitFlagCommand<KEYWORD_TOGGLE_PRIORITIZE, UNIT_FLAG_PRIORITIZED, false>;
using CToggleUpgradeCommand = TToggleUnitFlagCommand<KEYWORD_TOGGLE_UPGRADE, UNIT_FLAG_UPGRADE, false>;
using CToggleReinforceCommand = TToggleUnitFlagCommand<KEYWORD_TOGGLE_REINFORCE, UNIT_FLAG_REINFORCE, false>;
using CToggleScorchedEarthCommand =
    TToggleUnitFlagCommand<KEYWORD_TOGGLE_SCORCHED_EARTH_COMMAND, UNIT_FLAG_SCORCHED_EARTH, true>;
using CToggleVictoryOrWalhallaCommand =
    TToggleUnitFlagCommand<KEYWORD_TOGGLE_VICTORY_OR_WALHALLA, UNIT_FLAG_VICTORY_OR_WALHALLA, true>;

class CMoveToPoolCommand : public CCommand
{
public:
  CMoveToPoolCommand() : CMoveToPoolCommand(nullptr, false, CCountryTag(), CID()) {}
  // The deployment entry's id is drawn here, so it is the creator's on every machine.
  CMoveToPoolCommand(const CUnit* unit, bool initialized, const CCountryTag& owner);
  // The entry's id given, as a command that runs inside another's execution takes it.
  CMoveToPoolCommand(const CUnit* unit, bool initialized, const CCountryTag& owner, const CID& entry);
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The unit is the owner's, above no other unit (its branch would leave the map with it), and the entry's id is
  // free.
  bool IsValid() const override;
  // The unit leaves its parent, so that no branch keeps a unit of the pool, and is pooled in province 0 inside a
  // new deployment entry of the owner (in the pool, dated today, when initialized); it leaves the owner's unit
  // list. The random-mode flag is 1 meanwhile.
  void Execute() override;
  // "owner", "to_pool", "initialized", "id", then the base members.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CID& GetEntryId() const { return m_Entry; }

private:
  CCountryTag m_Owner;
  TObjectRef<CUnit> m_Unit;
  bool m_Initialized = false;
  CID m_Entry;
};

class CMoveNavalOrAirToPoolCommand : public CCommand
{
public:
  CMoveNavalOrAirToPoolCommand() : CMoveNavalOrAirToPoolCommand(CCountryTag(), 0, 0, -1, CID()) {}
  // kind: as the empty-unit command's "type".
  CMoveNavalOrAirToPoolCommand(const CCountryTag& owner, int32_t location, int32_t kind, int32_t base,
                               const CID& subUnit, const CID& unit = CID());
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The sender controls the owner and the sub-unit is registered.
  bool IsValid() const override;
  // An empty unit of the kind under "unit" in the location, sent at once to the pool under an entry id from the
  // unit counter, which every machine draws alike.
  void Execute() override;
  // "unit", "subunit", "location", "base", "type", "owner", then the base members.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CID m_Unit;
  CID m_SubUnit;
  int32_t m_Location = 0;
  int32_t m_Base = -1;
  int32_t m_Kind = 0;
  CCountryTag m_Owner;
};

class CLoadOnPlaneCommand : public CUnitCommand
{
public:
  CLoadOnPlaneCommand() : CLoadOnPlaneCommand(nullptr, nullptr) {}
  CLoadOnPlaneCommand(const CUnit* land, const CUnit* air);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // Both units exist, their owners are the sender's, and the air unit may take the land unit.
  bool IsValid() const override;
  // An army that no fleet carries boards (the selection passing to the air unit); the land unit's order becomes
  // "none" in every case.
  void Execute() override;
  // "unit", "air", then the base members.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  TObjectRef<CUnit> m_Air;
};

class CUnloadFromPlaneCommand : public CUnitCommand
{
public:
  explicit CUnloadFromPlaneCommand(const CUnit* unit = nullptr);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The unit stands in a sea province, carried by an air unit that is at its base.
  bool IsValid() const override;
  // The unit leaves the air unit and enters its province's list anew, on every machine alike.
  void Execute() override;
};
