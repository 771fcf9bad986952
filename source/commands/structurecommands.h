// The commands that change the order of battle's tree: merge units, reinforce (registered without effect),
// move a sub-unit into another unit, attach a unit under a parent or detach it, and make a new headquarters
// above a unit. Each writes its own members first, then the base members; each is valid only while the
// sender controls the owner of every unit it names.
#pragma once

#include "commands/commandshape.h"
#include "commands/unitcommands.h"
#include "net/command.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSubUnit;
class CUnit;

// The shape of merge and reinforce: "unit" once per unit, read in the order of the keys.
class CUnitListCommand : public CCommand
{
public:
  bool IsControlCommand() const override { return false; }
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const std::vector<TObjectRef<CUnit>>& GetUnitRefs() const { return m_Units; }

protected:
  CUnitListCommand(int32_t type, const std::vector<const CUnit*>& units);
  // Every unit of the list, when each exists and the sender controls its owner; empty otherwise.
  std::vector<CUnit*> ResolveSentUnits() const;

private:
  std::vector<TObjectRef<CUnit>> m_Units;
};

class CMergeCommand : public CUnitListCommand
{
public:
  CMergeCommand() : CMergeCommand(std::vector<const CUnit*>()) {}
  explicit CMergeCommand(const std::vector<const CUnit*>& units);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // Every unit exists, all have one owner, and that owner may merge them.
  bool IsValid() const override;
  // The first unit that still exists takes the sub-units of the others, which are deleted; then, without a
  // leader and with the owner's automatic leaders on, it picks the best free one.
  void Execute() override;
};

class CReinforceCommand : public CUnitListCommand
{
public:
  CReinforceCommand() : CReinforceCommand(std::vector<const CUnit*>()) {}
  explicit CReinforceCommand(const std::vector<const CUnit*>& units);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A list that is not empty, every unit there.
  bool IsValid() const override;
  void Execute() override {}
};

class CTransferSubUnitCommand : public CCommand
{
public:
  CTransferSubUnitCommand() : CTransferSubUnitCommand(CID(), nullptr, false) {}
  CTransferSubUnitCommand(const CID& target, const CSubUnit* subUnit, bool clientOnly);
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The sub-unit exists, the sender controls the receiving unit's owner, and the sub-unit's unit (or, outside
  // any unit, the sub-unit itself) has that owner. Never with client_only: no creator sets it, and a transfer
  // made where the clock is not issued would split the game.
  bool IsValid() const override;
  // The sub-unit joins the receiving unit when the owner's transfer rules allow it (in one province), with
  // leaders, names, carried air units and the placement in the provinces brought up to date; the random-mode
  // flag is 1 meanwhile and as before afterwards.
  void Execute() override;
  // "unit" (the receiving unit's id), "sub_unit", "client_only" when set.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CID& GetTarget() const { return m_Target; }
  const TObjectRef<CSubUnit>& GetSubUnitRef() const { return m_SubUnit; }
  bool IsClientOnly() const { return m_ClientOnly; }

private:
  CID m_Target;
  TObjectRef<CSubUnit> m_SubUnit;
  bool m_ClientOnly = false;
};

class CAttachUnitCommand : public CUnitCommand
{
public:
  CAttachUnitCommand() : CAttachUnitCommand(nullptr, nullptr) {}
  CAttachUnitCommand(const CUnit* unit, const CUnit* parent);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // Both exist, the sender controls both owners, and the parent's kind stands above the child's.
  bool IsValid() const override;
  // The child goes under the parent; the owner's player hears of it.
  void Execute() override;
  // "unit", then "parent".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const TObjectRef<CUnit>& GetParentRef() const { return m_Parent; }

private:
  TObjectRef<CUnit> m_Parent;
};

class CDetachUnitCommand : public CUnitCommand
{
public:
  CDetachUnitCommand() : CDetachUnitCommand(nullptr) {}
  explicit CDetachUnitCommand(const CUnit* unit);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A unit without parent too.
  bool IsValid() const override;
  void Execute() override;
};

class CCreateHigherCommand : public CUnitCommand
{
public:
  // The prototype: no unit, the null id.
  CCreateHigherCommand();
  // Reserves the two ids of the new unit and its headquarters regiment, so that every machine makes them alike.
  explicit CCreateHigherCommand(const CUnit* unit);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The unit exists and is no air unit, its owner has the headquarters type's manpower, and neither id is null
  // or taken.
  bool IsValid() const override;
  // A headquarters one level above the unit (a theatre above a fleet) takes its place in the tree, with a new
  // theatre for a new theatre-level unit; the owner pays a twentieth of the regiment's manpower.
  void Execute() override;
  // "unit", then "parent" (the new unit's id).
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CID& GetNewUnitId() const { return m_NewUnit; }

private:
  CID m_NewUnit;
};
