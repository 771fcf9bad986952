/*
 * Answers, pair by pair, whether an element already in a sorted list belongs behind a new one, the
 * question InsertSorted asks while it walks a list from its end. The Compare methods reduce both
 * elements to a name or a 64-bit number and pass them with m_Descending to CompareNames or
 * CompareKeys, so the handling of ties sits in those two functions. The development and population
 * keys are summed over a region's provinces again at every comparison; nothing is cached between
 * calls.
 */
#include "screens/economy/economycomparers.h"

#include "country/country.h"
#include "economy/economybuildings.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "map/region.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <cstring>

namespace
{
// Sum of the development indices of all the region's provinces divided by their number (thousandths).
int64_t MeanDevelopment(const CRegion& region)
{
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  int64_t sum = 0;
  int64_t count = 0;
  for (const int32_t id : region.GetProvinces())
  {
    // Counted before the lookup, so an id without a province object still lowers the mean: raw
    // values 300 and 500 plus one unresolved id give 800 / 3 = 266.
    ++count;
    if (const CProvince* province = state.GetProvince(id))
      sum += province->GetProvinceEconomy().GetDVI().GetRaw();
  }
  // A region without provinces gets 0 instead of a division by zero.
  return count != 0 ? sum / count : 0;
}

int64_t People(const CRegion& region)
{
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  int64_t sum = 0;
  for (const int32_t id : region.GetProvinces())
    if (const CProvince* province = state.GetProvince(id))
      sum += province->GetPopulation().GetTotalPopulation();
  return sum;
}
} // namespace

bool CompareNames(const CString& existing, const CString& candidate, bool descending)
{
  // Plain byte order, without regard to language or case: "Zinc" comes before "apple" when
  // ascending.
  const int order = std::strcmp(existing.GetString().c_str(), candidate.GetString().c_str());
  return descending ? order <= 0 : order > 0;
}

bool CompareKeys(int64_t existing, int64_t candidate, bool descending)
{
  // True moves the candidate ahead: descending with 3 in the list and 7 arriving, 3 < 7 holds and
  // 7 goes in front.
  return descending ? existing < candidate : candidate < existing;
}

bool CRegionNameSort::Compare(const CRegion& existing, const CRegion& candidate) const
{
  return CompareNames(existing.GetName(), candidate.GetName(), m_Descending);
}

bool CDevelopmentIndexSort::Compare(const CRegion& existing, const CRegion& candidate) const
{
  return CompareKeys(MeanDevelopment(existing), MeanDevelopment(candidate), m_Descending);
}

bool CPeopleNumberSort::Compare(const CRegion& existing, const CRegion& candidate) const
{
  if (m_Workers)
    return CompareKeys(existing.GetFreeWorkers(), candidate.GetFreeWorkers(), m_Descending);
  return CompareKeys(People(existing), People(candidate), m_Descending);
}

bool CFactoryNameSort::Compare(const CEconomyBuildingTemplate& existing, const CEconomyBuildingTemplate& candidate) const
{
  return CompareNames(existing.GetName(), candidate.GetName(), m_Descending);
}

bool CFactoryResourcesSort::Compare(const CEconomyBuildingTemplate& existing,
                                    const CEconomyBuildingTemplate& candidate) const
{
  // The key is the number of entries in the goods list, not the quantities they ask for or yield.
  const auto count = [this](const CEconomyBuildingTemplate& t)
  { return static_cast<int64_t>((m_Inputs ? t.GetInputGoods() : t.GetOutputGoods()).GetGoods().size()); };
  return CompareKeys(count(existing), count(candidate), m_Descending);
}

bool CFactoryWorkforceSort::Compare(const CEconomyBuildingTemplate& existing,
                                    const CEconomyBuildingTemplate& candidate) const
{
  return CompareKeys(existing.GetWorkforce(), candidate.GetWorkforce(), m_Descending);
}

bool CFactoryCostSort::Compare(const CEconomyBuildingTemplate& existing, const CEconomyBuildingTemplate& candidate) const
{
  return CompareKeys(existing.GetInitialCost(m_Country, 2).GetRaw(), candidate.GetInitialCost(m_Country, 2).GetRaw(),
                     m_Descending);
}

bool CFactoryTimeSort::Compare(const CEconomyBuildingTemplate& existing, const CEconomyBuildingTemplate& candidate) const
{
  return CompareKeys(existing.GetBuildTime(m_Country), candidate.GetBuildTime(m_Country), m_Descending);
}
