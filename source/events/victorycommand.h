// CChooseVictoryConditionsCommand: a faction's chosen victory conditions, as pairs of name and date text, so
// that the hosting machine's choice holds on every machine.
#pragma once

#include "core/string.h"
#include "net/command.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFaction;

class CChooseVictoryConditionsCommand : public CCommand
{
public:
  // The prototype: no faction, no conditions.
  CChooseVictoryConditionsCommand();
  CChooseVictoryConditionsCommand(const CFaction* faction, const std::vector<CString>& texts);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A real faction, sent by the host (the choice is the session's, not a country's).
  bool IsValid() const override;
  // The faction's chosen conditions become those the pairs name.
  void Execute() override;

  // The base members, "victory_conditions" (left out when empty), "faction" (only for a real faction).
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CFaction* GetFaction() const { return m_Faction; }
  const std::vector<CString>& GetTexts() const { return m_Texts; }

private:
  const CFaction* m_Faction = nullptr;
  std::vector<CString> m_Texts;
};
