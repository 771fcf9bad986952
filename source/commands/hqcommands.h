// The commands of the command structure and of what the AI keeps on units: a unit's command level, a new
// headquarters, an army's AI target and staging province, a unit sent to another country or given back, provinces
// moved into a theatre, and the strategic reserve. Each writes its own members first, then the base members,
// and is valid only while the sender controls the country it acts for.
#pragma once

#include "commands/commandshape.h"
#include "commands/unitcommands.h"
#include "net/command.h"
#include "script/id.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CUnit;

class CSetCommandLevel : public CUnitCommand
{
public:
  // The level no unit takes.
  static constexpr int32_t NO_LEVEL = -1;

  CSetCommandLevel() : CSetCommandLevel(nullptr, NO_LEVEL) {}
  CSetCommandLevel(const CUnit* unit, int32_t level);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A land unit takes 0 to 2, a fleet 3, an air unit 4.
  bool IsValid() const override;
  // The unit's kind becomes the level and it is named anew for its kind.
  void Execute() override;
  // "unit", "level".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  int32_t m_Level = NO_LEVEL;
};

class CCreateNewHQCommand : public CCommand
{
public:
  CCreateNewHQCommand() : CCreateNewHQCommand(CCountryTag(), 0, 0, CID()) {}
  // unit: the new unit's id; the one after it goes to its headquarters regiment.
  CCreateNewHQCommand(const CCountryTag& owner, int32_t location, int32_t level, const CID& unit);
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The owner is a country of the table, the location a province, the level a land unit's (0 to 2), and
  // neither id is null or taken, so that nothing is half built.
  bool IsValid() const override;
  // A land unit of the level with a headquarters regiment at a fifth of its type's strength and of the
  // owner's start experience, in the location; a theatre-level one heads the owner's theatre of its province.
  void Execute() override;
  // "owner", "level", "location", "unit".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CID& GetNewUnitId() const { return m_Unit; }

private:
  CCountryTag m_Owner;
  int32_t m_Level = 0;
  int32_t m_Location = 0;
  CID m_Unit;
};

class CSetAIParamCommand : public CUnitCommand
{
public:
  CSetAIParamCommand() : CSetAIParamCommand(nullptr, 0, 0) {}
  CSetAIParamCommand(const CUnit* unit, int32_t target, int32_t staging);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  bool IsValid() const override;
  // An army's AI target and staging province; nothing for other units.
  void Execute() override;
  // "unit", "target", "staging_province".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  int32_t m_Target = 0;
  int32_t m_Staging = 0;
};

class CSendExpeditionCommand : public CUnitCommand
{
public:
  CSendExpeditionCommand() : CSendExpeditionCommand(nullptr, CCountryTag()) {}
  CSendExpeditionCommand(const CUnit* unit, const CCountryTag& target);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The target is a country of the table other than the unit's holder.
  bool IsValid() const override;
  // The unit's branch goes to the target with its structure: a unit the target lent comes home, any other
  // is lent until the game's end, its first lender kept.
  void Execute() override;
  // "unit", "target".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CCountryTag m_Target;
};

class CUpdateTheatreCommand : public CCommand
{
public:
  CUpdateTheatreCommand() : CUpdateTheatreCommand(CID(), {}) {}
  CUpdateTheatreCommand(const CID& theatre, const std::vector<int32_t>& area);
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // An area that is not empty, for a theatre of a country the sender controls.
  bool IsValid() const override;
  // Each province leaves its theatre and joins this one, in order.
  void Execute() override;
  // "theatre", then "area" unless empty.
  void WriteMembers(ScriptWriter& writer) const override;
  // Ids the province table lacks are left out.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CID m_Theatre;
  std::vector<int32_t> m_Area;
};

class CStrategicReserveCommand : public CUnitCommand
{
public:
  CStrategicReserveCommand() : CStrategicReserveCommand(nullptr) {}
  explicit CStrategicReserveCommand(const CUnit* unit);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  bool IsValid() const override;
  // The unit's reserve flag flips; going in, every sub-unit's organisation is capped at the mothball limit
  // (the air one for an air unit, the naval one for any other).
  void Execute() override;
};
