/*
 * Keeps one objective list per country in a process-wide vector that grows on demand, and answers
 * lookups by target id. Of grows the vector, whereas Find and the free FindObjectiveFor just read
 * it, so asking about a country without a list leaves the store unchanged.
 */
#include "country/countryobjectives.h"

#include "country/country.h"

#include <algorithm>

namespace
{
// By country index; the game state is one a process, and so are these.
std::vector<CCountryObjectives>& Lists()
{
  static std::vector<CCountryObjectives> lists;
  return lists;
}
} // namespace

CCountryObjectives* CCountryObjectives::Of(int32_t countryIndex)
{
  if (countryIndex < 0)
    return nullptr;
  std::vector<CCountryObjectives>& lists = Lists();
  // Growing may move the lists in memory, so a pointer from an earlier Of or Find must not be kept
  // across a call with a higher index. Index 7 on an empty vector makes eight lists.
  if (static_cast<size_t>(countryIndex) >= lists.size())
    lists.resize(static_cast<size_t>(countryIndex) + 1);
  return &lists[static_cast<size_t>(countryIndex)];
}

const CCountryObjectives* CCountryObjectives::Find(int32_t countryIndex)
{
  const std::vector<CCountryObjectives>& lists = Lists();
  return countryIndex >= 0 && static_cast<size_t>(countryIndex) < lists.size()
             ? &lists[static_cast<size_t>(countryIndex)]
             : nullptr;
}

void CCountryObjectives::ForgetAll() { Lists().clear(); }

const SCountryObjective* CCountryObjectives::FindObjectiveFor(const CID& object) const
{
  if (object.IsNull())
    return nullptr;
  const auto found = std::find_if(m_Entries.begin(), m_Entries.end(),
                                  [&object](const SCountryObjective& entry) { return entry.target == object; });
  return found != m_Entries.end() ? &*found : nullptr;
}

const SCountryObjective* FindObjectiveFor(const CCountry& country, const CID& object)
{
  const CCountryObjectives* objectives = CCountryObjectives::Find(country.GetCountryTag().GetIndex());
  return objectives != nullptr ? objectives->FindObjectiveFor(object) : nullptr;
}
