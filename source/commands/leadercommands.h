// The command that switches a leader's momentum on after a run of won battles, and off once its effect days
// are over. The country's hourly step makes and executes it in place on every machine.
#pragma once

#include "commands/commandshape.h"
#include "core/date.h"
#include "net/command.h"

#include <cstdint>
#include <memory>

class CLeader;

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
