// What the AI may do with a country's research while its player hands research to the AI: the share of the
// day's money it gives the research goals, and whether it may change speed steps and research technologies
// outside the goals. One record per research state (CTechnologyStatus), from the state's construction on, kept
// beside it: the state's header, which every file reaches through the country's, stays as it is. Saved in the
// state's "technology" block as ai = { percent change_research_investment tech_goals }, "tech_goals = yes"
// keeping the AI to the goals; only when some value differs from the one a new country starts with, and then
// only those values.
#pragma once

#include "core/fixedpoint.h"
#include "script/persistent.h"

#include <cstdint>

class CTechnologyStatus;

class CResearchAiOptions : public CPersistent
{
public:
  // The research state's record; one the state was not given (a copy's) starts as a new country's.
  static CResearchAiOptions& Of(CTechnologyStatus& status);
  static const CResearchAiOptions& Of(const CTechnologyStatus& status);
  // A new research state's record, as a new country's, also where a former state's place is used again.
  static void Attach(const CTechnologyStatus& status);

  // A percentage of the day's money (50.000 is half), 0 to 100.
  static constexpr int32_t MAX_FUND_RAW = 100000;

  CFixedPoint GetFundPercentage() const { return m_FundPercentage; }
  void SetFundPercentage(CFixedPoint percentage) { m_FundPercentage = percentage; }
  bool MayChangeSpeed() const { return m_MayChangeSpeed; }
  void SetMayChangeSpeed(bool allowed) { m_MayChangeSpeed = allowed; }
  bool MayResearchNonGoals() const { return m_MayResearchNonGoals; }
  void SetMayResearchNonGoals(bool allowed) { m_MayResearchNonGoals = allowed; }
  // The day's money times the percentage in whole hundredths of a point (thousandths, 64-bit on the way).
  CFixedPoint GetFund(CFixedPoint dailyMoney) const;

  bool IsAsNew() const { return m_FundPercentage == CFixedPoint() && m_MayChangeSpeed && m_MayResearchNonGoals; }
  void Reset();
  void WriteMembers(ScriptWriter& writer) const override;
  // A percentage outside 0 to 100 is held within it.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CFixedPoint m_FundPercentage;
  bool m_MayChangeSpeed = true;
  bool m_MayResearchNonGoals = true;
};
