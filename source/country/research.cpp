// The country's research: starting a technology and the day's research of those it works on.
#include "country/country.h"

#include "technology/researchgoals.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"

void CCountry::StartResearch(const CTechnology& technology, int32_t speed)
{
  // An entry already present for this technology gets the new speed.
  m_Research[technology.GetIndex()] = speed;
  m_Technology->StartResearch(technology);
}

void CCountry::ProgressResearch()
{
  // The goals run before the test for an empty list, so research they add still progresses in the
  // same call.
  CResearchGoals(*this).ResearchDaily();
  if (m_Research.empty())
    return;
  // The cast is unchecked and relies on the slider for RESEARCH being a CDistributeResearch;
  // another type there would be undefined behaviour.
  static_cast<CDistributeResearch&>(GetSlider(CDistributionSetting::RESEARCH))
      .GetResearchDistribution()
      .ProgressResearch(m_Research);
}

float CCountry::ResearchGoals(float budget) { return CResearchGoals(*this).Research(budget); }

void CCountry::AddGoal(const CString& text) { CResearchGoals(*this).Add(text); }

int32_t CCountry::GetNumOfTechnologiesDoneByFolder(const CString& folderKey) const
{
  return CResearchGoals::CountLevelsDone(*this, folderKey);
}

CFixedPoint CCountry::GetPctOfTechnologiesDoneByFolder(const CString& folderKey) const
{
  return CResearchGoals::GetShareDone(*this, folderKey);
}
