#include "commands/researchcommands.h"

#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "script/scripttoken.h"
#include "state/logswitches.h"
#include "technology/researchgoals.h"
#include "technology/technology.h"

void WriteField(ScriptWriter& writer, int32_t key, const CTechnology* technology)
{
  if (technology != nullptr)
    writer.WriteMemberToken(key, technology->GetToken());
}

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

namespace
{
bool IsSpeed(int32_t step) { return step >= MIN_RESEARCH_SPEED && step <= MAX_RESEARCH_SPEED; }
} // namespace

bool CStartResearchCommand::IsValid() const
{
  const CCountry* country = m_Country.GetCountry();
  return m_Technology != nullptr && country != nullptr && IsSpeed(m_Step) && IsSentForCountry(*this, m_Country) &&
         !IsResearching(*country, *m_Technology);
}

void CStartResearchCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *m_Country.GetCountry();
  country.StartResearch(*m_Technology, m_Step);
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG_AT("economicalcommands", 242, LOG_VAK_DEBUG)
        << "**research started for " << m_Country.GetName() << ": " << m_Technology->GetName() << std::endl;
  country.UpdateAvailableBudget();
}

bool CChangeResearchInvestmentCommand::IsValid() const
{
  const CCountry* country = m_Country.GetCountry();
  return m_Technology != nullptr && country != nullptr && IsSpeed(m_Step) && IsSentForCountry(*this, m_Country) &&
         IsResearching(*country, *m_Technology);
}

void CChangeResearchInvestmentCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *m_Country.GetCountry();
  country.SetResearch(m_Technology->GetIndex(), m_Step);
  country.UpdateAvailableBudget();
}
