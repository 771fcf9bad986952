// CStateChecksumsCommand: a machine's state checksums of one day, object by object, which it posts once a game
// when its total of that day differed from another machine's. Every other machine compares them with its own
// and names the first object where they part, so that the out-of-sync log of each side says where. Each value
// travels as its low 32 bits, which tell the objects apart as well and keep a large world's lists within a
// message.
#pragma once

#include "net/command.h"
#include "state/statechecksum.h"

#include <cstdint>
#include <memory>
#include <vector>

class CStateChecksumsCommand : public CCommand
{
public:
  // The most objects a list may hold: more than a message carries.
  static constexpr int32_t MAX_ENTRIES = 1 << 18;

  CStateChecksumsCommand();
  CStateChecksumsCommand(int32_t machineId, int32_t hours, const CStateChecksums::List& list);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  // A machine sends only its own lists, of at most MAX_ENTRIES objects.
  bool IsValid() const override;
  // On every other machine: CGameState::CompareStateChecksums.
  void Execute() override;

  // "machineid", "date" as its hours, "value" as three numbers an object: kind, id, the value's low word.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  int32_t GetMachine() const { return m_MachineId; }
  int32_t GetHours() const { return m_Hours; }
  // The objects with the low words of their values; empty when the numbers read were not three to an object.
  CStateChecksums::List GetList() const;

private:
  int32_t m_MachineId = 0;
  int32_t m_Hours = 0;
  std::vector<int32_t> m_Values;
  // A list read longer than MAX_ENTRIES objects, dropped.
  bool m_Overlong = false;
};
