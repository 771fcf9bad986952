// CExecuteDecisionCommand: a country takes a decision in a scope. The scope and its seed travel inside the
// command, so that every machine decides on the same conditions and draws the same numbers.
#pragma once

#include "core/string.h"
#include "events/eventscope.h"
#include "net/command.h"

#include <cstdint>
#include <memory>

class CDecision;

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
  // A decision of the table whose potential and allow hold in the scope, for a country of the table, sent by
  // the machine that controls that country.
  bool IsValid() const override;
  // Nothing of the decision is applied yet; the execution is counted.
  void Execute() override;

  // The base members, "decision" (the key), "scope".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CString& GetDecision() const { return m_Decision; }
  const CEventScope& GetScope() const { return m_Scope; }

  // How often a decision of the key was executed since the last reset, on this machine.
  static int32_t GetExecutedCount(const CString& decision);
  static void ResetExecutedCounts();

private:
  CString m_Decision;
  CEventScope m_Scope;
};
