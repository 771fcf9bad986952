/*
 * Keeps each research state's AI options in a table keyed by the state's address, derives the
 * daily research fund from them, and saves and loads them. Looking up a state without a record
 * creates one with the starting values, while attaching also resets a record already there. The
 * lock covers the table alone, not the fields of a record handed out.
 */
#include "technology/researchaioptions.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace
{
// The records by research state, each found by its state and never iterated; a lock, as the country days may
// read them from several threads while a state is made.
std::mutex s_RecordsLock;
std::map<const CTechnologyStatus*, CResearchAiOptions>& Records()
{
  static std::map<const CTechnologyStatus*, CResearchAiOptions> records;
  return records;
}
} // namespace

CResearchAiOptions& CResearchAiOptions::Of(CTechnologyStatus& status)
{
  const std::lock_guard<std::mutex> lock(s_RecordsLock);
  // Map nodes stay where they are: the reference outlives the lock.
  return Records()[&status];
}

const CResearchAiOptions& CResearchAiOptions::Of(const CTechnologyStatus& status)
{
  // The look-up may insert a record, but the state serves only as its key, so nothing in it
  // changes.
  return Of(const_cast<CTechnologyStatus&>(status));
}

void CResearchAiOptions::Attach(const CTechnologyStatus& status)
{
  const std::lock_guard<std::mutex> lock(s_RecordsLock);
  Records()[&status].Reset();
}

CFixedPoint CResearchAiOptions::GetFund(CFixedPoint dailyMoney) const
{
  // Both divisions drop the remainder: 33.339 percent, raw 33339, gives 333, so 200.000 of money
  // yields 66.600.
  const int64_t share = int64_t{m_FundPercentage.GetRaw()} * 1000 / 100000;
  return CFixedPoint::FromSaturatedRaw(int64_t{dailyMoney.GetRaw()} * share / 1000);
}

void CResearchAiOptions::Reset()
{
  m_FundPercentage = CFixedPoint();
  m_MayChangeSpeed = true;
  m_MayResearchNonGoals = true;
}

void CResearchAiOptions::WriteMembers(ScriptWriter& writer) const
{
  if (m_FundPercentage != CFixedPoint())
    writer.WriteMember(KEYWORD_PERCENT, m_FundPercentage);
  if (!m_MayChangeSpeed)
    writer.WriteMember(KEYWORD_CHANGE_RESEARCH_INVESTMENT, false);
  // Written inverted: true means goals only, and ReadMember negates it back.
  if (!m_MayResearchNonGoals)
    writer.WriteMember(KEYWORD_TECH_GOALS, true);
}

void CResearchAiOptions::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_PERCENT:
  {
    // Read into a local, so a failed read keeps the present percentage.
    CFixedPoint percentage;
    if (reader.ReadFixedPoint(percentage))
      m_FundPercentage = CFixedPoint::FromRaw(std::clamp(percentage.GetRaw(), 0, MAX_FUND_RAW));
    return;
  }
  case KEYWORD_CHANGE_RESEARCH_INVESTMENT: reader.ReadBool(m_MayChangeSpeed); return;
  case KEYWORD_TECH_GOALS:
  {
    bool goalsOnly = false;
    if (reader.ReadBool(goalsOnly))
      m_MayResearchNonGoals = !goalsOnly;
    return;
  }
  default: CPersistent::ReadMember(reader, key);
  }
}
