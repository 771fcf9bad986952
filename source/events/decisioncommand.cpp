#include "events/decisioncommand.h"

#include "commands/commandshape.h"
#include "events/decision.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <map>

namespace
{
std::map<CString, int32_t>& ExecutedCounts()
{
  static std::map<CString, int32_t> counts;
  return counts;
}
} // namespace

CExecuteDecisionCommand::CExecuteDecisionCommand() : CExecuteDecisionCommand(CString(), CEventScope()) {}

CExecuteDecisionCommand::CExecuteDecisionCommand(const CString& decision, const CEventScope& scope)
    : CCommand(KEYWORD_EXECUTE_DECISION_COMMAND, false, 0, 0), m_Decision(decision), m_Scope(scope)
{
  m_Scope.MakeOwnRoot();
}

CExecuteDecisionCommand::CExecuteDecisionCommand(const CExecuteDecisionCommand& other)
    : CCommand(other), m_Decision(other.m_Decision), m_Scope(other.m_Scope)
{
  m_Scope.MakeOwnRoot();
}

int32_t CExecuteDecisionCommand::GetType() const { return KEYWORD_EXECUTE_DECISION_COMMAND; }

std::unique_ptr<CCommand> CExecuteDecisionCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CExecuteDecisionCommand::IsValid() const
{
  const CDecision* decision = CDecisionTable::Get().FindDecision(m_Decision);
  const CCountryTag country = m_Scope.GetCountry();
  if (decision == nullptr || country.IsNull() || country.GetCountry() == nullptr)
    return false;
  if (!IsSentForCountry(*this, country))
    return false;
  // From the seed, as the sender tested them.
  CEventScope scope = m_Scope;
  scope.ResetRandom();
  return decision->IsPotential(scope) && decision->IsAllowed(scope);
}

void CExecuteDecisionCommand::Execute()
{
  if (CDecisionTable::Get().FindDecision(m_Decision) != nullptr)
    ++ExecutedCounts()[m_Decision];
}

void CExecuteDecisionCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_DECISION, m_Decision);
  writer.WriteMember(KEYWORD_SCOPE, m_Scope);
}

void CExecuteDecisionCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DECISION: reader.ReadString(m_Decision); return;
  case KEYWORD_SCOPE: reader.ReadObject(m_Scope); return;
  default: CCommand::ReadMember(reader, key); return;
  }
}

int32_t CExecuteDecisionCommand::GetExecutedCount(const CString& decision)
{
  const auto found = ExecutedCounts().find(decision);
  return found != ExecutedCounts().end() ? found->second : 0;
}

void CExecuteDecisionCommand::ResetExecutedCounts() { ExecutedCounts().clear(); }
