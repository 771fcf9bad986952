// The leader commands: a new leader for a country, a leader given to a unit or taken from it, a rank raised or
// lowered, the country's automatic choice of leaders switched, and the momentum switched on after a run of won
// battles and off once its effect days are over (the country's hourly step makes and executes that one in place
// on every machine).
#pragma once

#include "commands/commandshape.h"
#include "core/date.h"
#include "net/command.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

class CLeader;
class CUnit;

class CCreateLeaderCommand : public CCommand
{
public:
  // The prototype: the null tag, a land leader of rank 1.
  CCreateLeaderCommand() : CCreateLeaderCommand(CCountryTag(), 0) {}
  // type: 0 land, 1 sea, 2 air; the new leader has rank 1.
  CCreateLeaderCommand(const CCountryTag& country, int32_t type);
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A country of the game, sent by the machine that controls it.
  bool IsValid() const override;
  // A leader of the template's type and rank, skill 1 of 5, loyalty 1, "Mr Generic", numbered from the leader
  // counter, joins the country's leaders with a dated history entry; the history database keeps him.
  void Execute() override;

  // The base, "country", then "leader" as a block of the template's type and rank.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetLeaderType() const { return m_LeaderType; }
  int32_t GetRank() const { return m_Rank; }

private:
  CCountryTag m_Country;
  int32_t m_LeaderType = 0;
  int32_t m_Rank = 1;
};

class CAssignLeaderCommand : public CCommand
{
public:
  CAssignLeaderCommand() : CAssignLeaderCommand(nullptr, nullptr, false) {}
  // A null or the null leader takes the unit's leader away; value: the leader must lead no other unit.
  CAssignLeaderCommand(const CUnit* unit, const CLeader* leader, bool value);
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The unit exists and its owner is the sender's; a leader that no longer resolves counts as none, which is
  // always allowed; a real leader must be of the unit's owner and fit it (CUnit::CanBeCommandedBy).
  bool IsValid() const override;
  // The unit the leader led is left without; the unit gets the leader.
  void Execute() override;

  // The base, "leader" while the leader exists, "unit", "value".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const TObjectRef<CUnit>& GetUnitRef() const { return m_Unit; }
  const TObjectRef<CLeader>& GetLeaderRef() const { return m_Leader; }
  bool GetValue() const { return m_Value; }

private:
  TObjectRef<CUnit> m_Unit;
  TObjectRef<CLeader> m_Leader;
  bool m_Value = false;
};

class CPromoteLeaderCommand : public CCommand
{
public:
  CPromoteLeaderCommand() : CPromoteLeaderCommand(nullptr, false, 1) {}
  // upper lowers the rank by level, otherwise it is raised by level.
  CPromoteLeaderCommand(const CLeader* leader, bool upper, int32_t level);
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A real leader, sent for his country, whose new rank lies in 1..4.
  bool IsValid() const override;
  // The new rank; a land leader leaves the unit he led, sea and air leaders keep theirs.
  void Execute() override;
  // The rank the command would give the leader.
  int32_t GetNewRank(const CLeader& leader) const;

  // The base, "leader" while the leader exists, "upper", "level" when it is not 1.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const TObjectRef<CLeader>& GetLeaderRef() const { return m_Leader; }
  bool IsUpper() const { return m_Upper; }
  int32_t GetLevel() const { return m_Level; }

private:
  TObjectRef<CLeader> m_Leader;
  bool m_Upper = false;
  int32_t m_Level = 1;
};

class CToggleAutoAssignLeadersCommand : public CCommand
{
public:
  CToggleAutoAssignLeadersCommand() : CToggleAutoAssignLeadersCommand(CCountryTag()) {}
  explicit CToggleAutoAssignLeadersCommand(const CCountryTag& country);
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A country of the game, sent by the machine that controls it.
  bool IsValid() const override;
  // The country's switch for assigning leaders by itself is inverted.
  void Execute() override;

  // The base, then "country".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CCountryTag& GetCountry() const { return m_Country; }

private:
  CCountryTag m_Country;
};

class CToggleLeaderMomentumCommand : public CCommand
{
public:
  // The prototype: no leader, no first-time flag, today.
  CToggleLeaderMomentumCommand();
  CToggleLeaderMomentumCommand(const CLeader* leader, bool firstTime, const CTorDate& date);
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A real leader, sent by the machine that controls his country.
  bool IsValid() const override;
  void Execute() override;
  // What Execute does, for a real leader, whoever made the command: row wins back to 0 and the momentum
  // switched; switched on, the momentum dates from the command's date and the leader's unit gains the effect,
  // at a leader's first momentum every unit in and next to its province as well.
  void Apply() const;

  // "leader" while the leader exists, "first_time_momentum", "date".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const TObjectRef<CLeader>& GetLeaderRef() const { return m_Leader; }
  bool IsFirstTime() const { return m_FirstTime; }
  const CTorDate& GetDate() const { return m_Date; }

private:
  TObjectRef<CLeader> m_Leader;
  bool m_FirstTime = false;
  CTorDate m_Date;
};
