/*
 * Starts or cancels a country's preparation for war in its AI strategy, from values that travel as
 * plain members. Reading fills the fields one key at a time, IsValid then checks the tags, the
 * decision key and the sender, and Execute looks the decision up again and passes everything to
 * the strategy.
 */
#include "commands/preparewarcommand.h"

#include "ai/aistrategy.h"
#include "commands/commandshape.h"
#include "country/country.h"
#include "events/decision.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

CPrepareWarCommand::CPrepareWarCommand() : CPrepareWarCommand(CCountryTag(), CCountryTag(), 0, CString(), false, false)
{
}

CPrepareWarCommand::CPrepareWarCommand(const CCountryTag& country, const CCountryTag& target, int32_t value,
                                       const CString& decision, bool limited, bool cancel)
    : CCommand(KEYWORD_PREPARE_WAR_COMMAND, false, 0, 0), m_Country(country), m_Target(target), m_Value(value),
      m_Decision(decision), m_Limited(limited), m_Cancel(cancel)
{
}

int32_t CPrepareWarCommand::GetType() const { return KEYWORD_PREPARE_WAR_COMMAND; }

std::unique_ptr<CCommand> CPrepareWarCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CPrepareWarCommand::IsValid() const
{
  if (m_Country.IsNull() || m_Target.IsNull() || m_Country.GetCountry() == nullptr ||
      m_Target.GetCountry() == nullptr)
    return false;
  // An empty key means no decision and passes. A named one must exist even for a cancel, although
  // Execute does not look at it then.
  if (!m_Decision.IsEmpty() && CDecisionTable::Get().FindDecision(m_Decision) == nullptr)
    return false;
  return IsSentForCountry(*this, m_Country);
}

void CPrepareWarCommand::Execute()
{
  CCountry* country = m_Country.GetCountry();
  if (country == nullptr)
    return;
  CAIStrategy& strategy = country->GetAIStrategy();
  // A cancel needs just the target, so it leaves before the value and the decision are used.
  if (m_Cancel)
  {
    strategy.CancelPrepareWar(m_Target);
    return;
  }
  const CDecision* decision = m_Decision.IsEmpty() ? nullptr : CDecisionTable::Get().FindDecision(m_Decision);
  // The value travels as an integer in thousandths, so all machines start from the same number:
  // 1500 becomes 1.5 here.
  strategy.PrepareWarDecision(m_Target, static_cast<float>(m_Value) / 1000.0f, decision, m_Limited);
}

void CPrepareWarCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  WriteCountryMember(writer, KEYWORD_TARGET, m_Target);
  writer.WriteMember(KEYWORD_VALUE, m_Value);
  // An empty key is left out, and the reader's field then stays empty, which again means no
  // decision.
  if (!m_Decision.IsEmpty())
    writer.WriteMember(KEYWORD_DECISION, m_Decision);
  writer.WriteMember(KEYWORD_LIMITED, m_Limited);
  writer.WriteMember(KEYWORD_CANCEL, m_Cancel);
}

void CPrepareWarCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_COUNTRY: ReadCountryMember(reader, m_Country); return;
  case KEYWORD_TARGET: ReadCountryMember(reader, m_Target); return;
  // The bounds admit the whole 32-bit range, negative values included; IsValid sets no limit on
  // the value either.
  case KEYWORD_VALUE: reader.ReadInt(m_Value, INT32_MIN, INT32_MAX); return;
  case KEYWORD_DECISION: reader.ReadString(m_Decision); return;
  case KEYWORD_LIMITED: reader.ReadBool(m_Limited); return;
  case KEYWORD_CANCEL: reader.ReadBool(m_Cancel); return;
  // Keys this class does not know belong to the base class, whose members WriteMembers put first.
  default: CCommand::ReadMember(reader, key); return;
  }
}
