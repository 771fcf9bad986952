// CExecuteDecisionCommand: a country takes a decision in a scope. The scope and its seed travel inside the
// command, so that every machine decides on the same conditions and draws the same numbers.
#pragma once

#include "core/string.h"
#include "events/eventscope.h"
#include "net/command.h"

#include <cstdint>
#include <memory>

class CDecision;
class CProvince;

class CExecuteDecisionCommand : public CCommand
{
public:
  // The prototype: no decision, an empty scope of seed 0.
  CExecuteDecisionCommand();
  // A copy of the scope, its own root.
  CExecuteDecisionCommand(const CString& decision, const CEventScope& scope);
  CExecuteDecisionCommand(const CExecuteDecisionCommand& other);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A decision of the table (the diplomatic list first, as the execution looks) whose potential and allow hold
  // in the scope from its seed, for a country of the table, sent by the machine that controls that country.
  bool IsValid() const override;
  // The message to this machine's player, the effect from the scope's seed, the country's modifiers afresh
  // and a "decision" entry in its history dated now. The decision stays on offer.
  void Execute() override;
  // The message type of the player's own country's decision or another's, with a province or without.
  static const char* ChooseMessageType(const CCountryTag& country, const CCountryTag& local,
                                       const CProvince* province);

  // The base members, "decision" (the key), "scope".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CString& GetDecision() const { return m_Decision; }
  const CEventScope& GetScope() const { return m_Scope; }

private:
  CString m_Decision;
  CEventScope m_Scope;
};
