// The commands that act on one unit or sub-unit without changing the tree's shape: disband a unit or a
// sub-unit, upgrade a sub-unit to a newer type, make a ship the pride of the fleet, rename a unit or a sub-unit. Each writes its own members first,
// then the base members, and is valid only while the sender controls the owner of what it names.
#pragma once

#include "commands/commandshape.h"
#include "commands/unitcommands.h"
#include "net/command.h"

#include <cstdint>
#include <memory>

class CSubUnit;
class CUnit;

// The shape of the kinds that name a sub-unit under "sub_unit".
class CSubUnitCommand : public CCommand
{
public:
  bool IsControlCommand() const override { return false; }
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const TObjectRef<CSubUnit>& GetSubUnitRef() const { return m_SubUnit; }

protected:
  CSubUnitCommand(int32_t type, const CSubUnit* subUnit);
  // The sub-unit, when it exists and the sender controls its owner (its unit's, when it has one).
  CSubUnit* ResolveSentSubUnit() const;

private:
  TObjectRef<CSubUnit> m_SubUnit;
};

class CDisbandCommand : public CUnitCommand
{
public:
  CDisbandCommand() : CDisbandCommand(nullptr) {}
  explicit CDisbandCommand(const CUnit* unit);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A unit in no battle.
  bool IsValid() const override;
  // The owner's player hears of it; on land its leader goes back to the owner; the owner regains the share of
  // the unit's manpower cost that its strength holds; a theatre-level unit takes its theatre along while the
  // theatre holds no provinces; then the unit leaves the game.
  void Execute() override;
};

class CDisbandRegimentCommand : public CSubUnitCommand
{
public:
  CDisbandRegimentCommand() : CDisbandRegimentCommand(nullptr) {}
  explicit CDisbandRegimentCommand(const CSubUnit* subUnit);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A sub-unit of a unit in no battle.
  bool IsValid() const override;
  // It leaves its unit and is deleted; nothing is refunded.
  void Execute() override;
};

// Whether the sub-unit may be upgraded now: its unit is in no battle, not lent and not retreating, a fleet lies
// at a naval base and an air unit at an air base, and the unit stands in the owner area of its owner's acting
// capital.
bool CanUpgradeSubUnit(const CSubUnit& subUnit);

class CUpgradeRegimentCommand : public CSubUnitCommand
{
public:
  CUpgradeRegimentCommand() : CUpgradeRegimentCommand(nullptr, 0) {}
  // The target is the new type's index in the sub-unit database.
  CUpgradeRegimentCommand(const CSubUnit* subUnit, int32_t target);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // CanUpgradeSubUnit holds and the owner's technology gives the target type.
  bool IsValid() const override;
  // The sub-unit becomes an order in its owner's production queue for one sub-unit of the target type at the
  // owner's present levels, bound for its unit, keeping its name and experience; the order is credited with
  // the old sub-unit's manpower, money and time (at least at full strength), and the old sub-unit is deleted.
  void Execute() override;
  // "sub_unit", then "target".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  int32_t GetTarget() const { return m_Target; }

private:
  int32_t m_Target = 0;
};

class CMakePrideCommand : public CSubUnitCommand
{
public:
  CMakePrideCommand() : CMakePrideCommand(nullptr) {}
  explicit CMakePrideCommand(const CSubUnit* subUnit);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A sub-unit whose type may be the pride.
  bool IsValid() const override;
  // The owner's present pride, when there is one, loses the mark for the redesignation's dissent.
  void Execute() override;
};

class CRenameUnitCommand : public CUnitCommand
{
public:
  CRenameUnitCommand() : CRenameUnitCommand(nullptr, CString()) {}
  CRenameUnitCommand(const CUnit* unit, const CString& name);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The unit exists; any name is taken as given, and the command and the save carry it whole.
  bool IsValid() const override;
  void Execute() override;
  // "unit", then "name".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CString& GetNewName() const { return m_Name; }

private:
  CString m_Name;
};

class CRenameSubUnitCommand : public CSubUnitCommand
{
public:
  CRenameSubUnitCommand() : CRenameSubUnitCommand(nullptr, CString()) {}
  CRenameSubUnitCommand(const CSubUnit* subUnit, const CString& name);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The sub-unit exists; any name is taken as given.
  bool IsValid() const override;
  void Execute() override;
  // "sub_unit", then "name".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CString& GetNewName() const { return m_Name; }

private:
  CString m_Name;
};
