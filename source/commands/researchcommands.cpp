/*
 * Runs the commands that change a country's research, its goals and its research AI options. Each
 * one has a FindValidCountry that answers for both IsValid and Execute: null means refused, and a
 * country means that the fields may be used unchecked. The three research commands share one such
 * check and end by updating the budget.
 */
#include "commands/researchcommands.h"

#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "script/scripttoken.h"
#include "state/logswitches.h"
#include "technology/researchaioptions.h"
#include "technology/researchgoals.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"

// With no member written for null, the reading side keeps its default null, and the commands'
// checks then refuse it.
void WriteField(ScriptWriter& writer, int32_t key, const CTechnology* technology)
{
  if (technology != nullptr)
    writer.WriteMemberToken(key, technology->GetToken());
}

// The technology changes only when the key is found; a failed read or an unknown key leaves the
// earlier value.
void ReadTechnologyMember(ScriptReader& reader, const CTechnology*& technology)
{
  CString key;
  if (!reader.ReadString(key))
    return;
  if (const CTechnology* found = CTechnologyDataBase::GetInstance()->GetTechnology(key))
    technology = found;
  else
    reader.ReportMalformed();
}

// Start asks with false and the other two with true, so a second start of the same technology is
// refused, as is a stop of one not in research. Stop carries step 0, which passes the speed check.
template <class Kind, int32_t type> CCountry* TResearchCommand<Kind, type>::FindValidCountry(bool inResearch) const
{
  CCountry* country = m_Country.GetCountry();
  if (m_Technology == nullptr || country == nullptr || m_Step < MIN_RESEARCH_SPEED || m_Step > MAX_RESEARCH_SPEED ||
      !IsSentForCountry(*this, m_Country) || IsResearching(*country, *m_Technology) != inResearch)
    return nullptr;
  return country;
}

// The member template is defined in this source file while the header's inline IsValid methods
// call it, so each command kind needs its instantiation here or other sources fail to link.
template class TResearchCommand<CStartResearchCommand, KEYWORD_START_RESEARCH>;
template class TResearchCommand<CStopResearchCommand, KEYWORD_STOP_RESEARCH>;
template class TResearchCommand<CChangeResearchInvestmentCommand, KEYWORD_CHANGE_RESEARCH_INVESTMENT>;

void CStartResearchCommand::Execute()
{
  CCountry* country = FindValidCountry(false);
  if (country == nullptr)
    return;
  country->StartResearch(*m_Technology, m_Step);
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG_AT("economicalcommands", 242, LOG_VAK_DEBUG)
        << "**research started for " << m_Country.GetName() << ": " << m_Technology->GetName() << std::endl;
  // Comes after the start, so that the budget is worked out with the new research in place.
  country->UpdateAvailableBudget();
}

void CStopResearchCommand::Execute()
{
  CCountry* country = FindValidCountry(true);
  if (country == nullptr)
    return;
  CResearchGoals(*country).StopResearch(*m_Technology);
  country->UpdateAvailableBudget();
}

void CChangeResearchInvestmentCommand::Execute()
{
  CCountry* country = FindValidCountry(true);
  if (country == nullptr)
    return;
  country->SetResearch(m_Technology->GetIndex(), m_Step);
  country->UpdateAvailableBudget();
}

CCountry* CSetTechGoalCommand::FindValidCountry() const
{
  CCountry* country = m_Country.GetCountry();
  if (m_Goal == nullptr || country == nullptr || m_Priority < DROP_GOAL || m_Priority > MAX_RESEARCH_SPEED ||
      !IsSentForCountry(*this, m_Country))
    return nullptr;
  // Priority 0 is a real priority and keeps the goal; only -1 drops it, and it is refused when
  // there is nothing to drop.
  if (m_Priority == DROP_GOAL && !CResearchGoals(*country).IsGoal(*m_Goal))
    return nullptr;
  return country;
}

void CSetTechGoalCommand::Execute()
{
  CCountry* country = FindValidCountry();
  if (country == nullptr)
    return;
  if (m_Priority == DROP_GOAL)
    CResearchGoals(*country).DropGoal(*m_Goal);
  else
    country->SetTechGoal(m_Goal->GetIndex(), m_Priority);
}

CCountry* CSetResearchAiOptionCommand::FindValidCountry() const
{
  CCountry* country = m_Country.GetCountry();
  if (country == nullptr || !IsSentForCountry(*this, m_Country))
    return nullptr;
  // The two permissions accept exactly 0 or 1, so Execute can turn them into a bool by comparing
  // with zero; a value such as 0.5 is refused here.
  switch (m_Option)
  {
  case FUND_PERCENTAGE:
    return m_Value.GetRaw() >= 0 && m_Value.GetRaw() <= CResearchAiOptions::MAX_FUND_RAW ? country : nullptr;
  case CHANGE_SPEED:
  case NON_GOALS: return m_Value == CFixedPoint() || m_Value == CFixedPoint(1) ? country : nullptr;
  default: return nullptr;
  }
}

void CSetResearchAiOptionCommand::Execute()
{
  CCountry* country = FindValidCountry();
  if (country == nullptr)
    return;
  CResearchAiOptions& options = CResearchAiOptions::Of(country->GetTechnologyStatus());
  if (m_Option == FUND_PERCENTAGE)
    options.SetFundPercentage(m_Value);
  else if (m_Option == CHANGE_SPEED)
    options.SetMayChangeSpeed(m_Value != CFixedPoint());
  else
    options.SetMayResearchNonGoals(m_Value != CFixedPoint());
}
