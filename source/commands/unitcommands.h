// The commands that move, stop, load and unload units. Each names its unit by reference; the move's path is
// searched when it executes, on every machine, so that every machine sets the same one. Each writes its own
// members first, then the base members.
#pragma once

#include "commands/commandshape.h"
#include "net/command.h"

#include <cstdint>
#include <memory>

class CUnit;

// Sent by the machine that controls the owner of every unit named.
class CUnitCommand : public CCommand
{
public:
  bool IsControlCommand() const override { return false; }
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const TObjectRef<CUnit>& GetUnitRef() const { return m_Unit; }

protected:
  // Null gives the null reference.
  CUnitCommand(int32_t type, const CUnit* unit);
  // The unit, when it exists and the sender controls its owner.
  CUnit* ResolveSentUnit() const;

private:
  TObjectRef<CUnit> m_Unit;
};

class CMoveCommand : public CUnitCommand
{
public:
  // The province that asks the unit to retreat from its battles.
  static constexpr int32_t RETREAT = -1;

  // The prototype: no unit, province 0, no flags.
  CMoveCommand();
  // location: the unit's province, for information only.
  CMoveCommand(const CUnit* unit, int32_t province, bool clear, bool safe, bool avoid);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // Province 0 never; RETREAT always; else a province of the map the unit may move to.
  bool IsValid() const override;
  // RETREAT: each battle's side the unit fights on retreats it, and nothing else. A fleet on a sortie only gains
  // the target as a waypoint; a fleet held in a naval battle only asks to break off towards it. Else the path
  // from the unit's province (with clear, or without a path) or from its path's end, by the very safe search
  // with avoid, else the safe one with safe, else the plain one; a carried army is landed first, the path set or
  // appended, the start and end dates today and the order "none". Without a path only the unit's unreachable
  // target and its date are set.
  void Execute() override;

  // "province", "location", then "clear", "safe" and "avoid" when set.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  int32_t GetProvince() const { return m_Province; }
  int32_t GetLocation() const { return m_Location; }
  bool IsClear() const { return m_Clear; }
  bool IsSafe() const { return m_Safe; }
  bool IsAvoid() const { return m_Avoid; }

private:
  int32_t m_Province = 0;
  int32_t m_Location = 0;
  bool m_Clear = false;
  bool m_Safe = false;
  bool m_Avoid = false;
};

class CCancelMovementCommand : public CUnitCommand
{
public:
  CCancelMovementCommand() : CCancelMovementCommand(nullptr) {}
  explicit CCancelMovementCommand(const CUnit* unit);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  bool IsValid() const override;
  // The unit halts, its order replaced.
  void Execute() override;
};

class CLoadArmyCommand : public CUnitCommand
{
public:
  CLoadArmyCommand() : CLoadArmyCommand(nullptr, nullptr) {}
  CLoadArmyCommand(const CUnit* unit, const CUnit* navy);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The army and the fleet exist, the fleet may take it, and the sender controls both owners.
  bool IsValid() const override;
  // Only a land unit no fleet carries yet boards; where it was selected on this machine, the fleet is selected
  // instead.
  void Execute() override;

  // "unit", then "navy".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const TObjectRef<CUnit>& GetNavyRef() const { return m_Navy; }

private:
  TObjectRef<CUnit> m_Navy;
};

class CUnloadArmyCommand : public CUnitCommand
{
public:
  CUnloadArmyCommand() : CUnloadArmyCommand(nullptr) {}
  explicit CUnloadArmyCommand(const CUnit* unit);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A carried unit at sea.
  bool IsValid() const override;
  // It leaves its fleet where it is, without supplies.
  void Execute() override;
};

// When the carried unit is selected on this machine, the carrier is selected in its place (a carrier selected
// with it stays alone).
void HandSelectionToCarrier(const CUnit& carried, CUnit& carrier);
