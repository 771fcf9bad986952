/*
 * Answers questions about a group of provinces by walking its list of province ids and looking
 * each one up in the running game state, so results follow the present owners, controllers and
 * buildings. The building collections share two helpers, one deciding whether a province passes
 * for a country and one picking its buildings of a kind. Free workers, the factory count and the
 * sorted factory list are stored instead, and are only as fresh as the last Init or Update call.
 * GDP is summed anew on every call, and the rank and the comparer are built on it.
 */
#include "map/region.h"

#include "core/log.h"
#include "country/country.h"
#include "economy/economybuildings.h"
#include "log/logcategories.h"
#include "map/map_local.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{
// Can yield null for an id, so callers test the result before using it, or rely on a filter that
// has already done so.
CProvince* ProvinceOf(int32_t id) { return CCurrentGameState::GetInstance()->GetProvince(id); }

CFixedPoint NetIncome(const CEconomyBuilding& building) { return building.GetIncome() - building.GetLoss(); }

// A building under construction counts even while its current level is still zero.
bool IsStandingOrBuilding(const CEconomyBuilding& building)
{
  return building.GetCurrent() > CFixedPoint() || building.IsInProgress();
}

// Reads the template without a null test, so it is called only after the building pointer itself
// has been tested.
bool IsOfKind(const CEconomyBuilding& building, int32_t kind)
{
  return kind == KEYWORD_ALL || building.GetTemplate()->GetType() == kind;
}
} // namespace

CRegion::CRegion(const CString& key) : m_Key(key), m_Name(GetText(TEXT_TAG, key).ToString(GetDisplayGrammar())) {}

void CRegion::WriteMembers(ScriptWriter& writer) const
{
  // The whole list goes out as one string token: provinces 4 and 17 give " 4 17 ", and an empty
  // region gives a single blank.
  CString text = " ";
  for (const int32_t id : m_Provinces)
    text += CString(id) + " ";
  writer.WriteToken(ScriptToken(TOKEN_STRING, text));
}

void CRegion::ReadMember(ScriptReader& reader, int32_t key)
{
  int32_t id = 0;
  // Only bare list elements are province ids; anything else goes to the base class. An element
  // that ReadProvinceId refuses is dropped and adds nothing to the list.
  if (!IsListElement(reader))
    CPersistent::ReadMember(reader, key);
  else if (ReadProvinceId(reader, id))
    m_Provinces.Append(id);
}

CString CRegion::GetName() const
{
  // A name equal to its key means the constructor found no text for it. The fallback is worked out
  // on each call because the provinces are read only after construction. Without a province to
  // borrow a name from, the key itself is returned.
  if (m_Name != m_Key || m_Provinces.IsEmpty())
    return m_Name;
  const CProvince* first = ProvinceOf(m_Provinces.GetHeadData());
  if (first == nullptr)
    return m_Name;
  LocalisedText text = GetText(TEXT_TAG, "MAP_REGION_NAME");
  text.SetArgument("NAME", first->GetName());
  return text.ToString(GetDisplayGrammar());
}

CFixedPoint CRegion::GetRegionGDP() const
{
  CFixedPoint gdp;
  for (const int32_t id : m_Provinces)
    if (const CProvince* province = ProvinceOf(id))
      gdp += province->GetProvinceEconomy().GetServices() + province->GetProvinceEconomy().GetIncome();
  return gdp;
}

int32_t CRegion::GetEconomyRank() const
{
  if (m_Provinces.IsEmpty())
    return 0;
  const CProvince* first = ProvinceOf(m_Provinces.GetHeadData());
  // The owner of the first province stands for the whole region, even when other provinces of it
  // belong to someone else.
  const CCountry* country = first != nullptr ? first->GetOwner().GetCountry() : nullptr;
  // The owner's regions by GDP, highest first; a region goes after every one with the same or a higher
  // GDP, so ties keep the order in which the owner's provinces reach them.
  std::vector<std::pair<const CRegion*, CFixedPoint>> ranked;
  if (country != nullptr && !first->GetOwner().IsNull())
    for (const int32_t id : country->GetOwnedProvinces())
    {
      const CProvince* province = ProvinceOf(id);
      if (province == nullptr || province->GetRegions().empty())
        continue;
      // A province speaks only for the first region in its list, so a region that is never first
      // for any owned province doesn't enter the ranking.
      const CRegion* region = province->GetRegions().front();
      bool known = false;
      for (const auto& entry : ranked)
        known = known || entry.first == region;
      if (known)
        continue;
      // Taken once per region and kept beside it, since each call walks all the region's
      // provinces, including those of other owners.
      const CFixedPoint gdp = region->GetRegionGDP();
      size_t at = 0;
      // With GDPs of 50, 80 and 50 reached in that order, the list grows from 50 to 80, 50 and
      // then 80, 50, 50: the region reached first ranks 2 and the last one 3.
      while (at < ranked.size() && ranked[at].second >= gdp)
        ++at;
      ranked.insert(ranked.begin() + static_cast<std::ptrdiff_t>(at), {region, gdp});
    }
  for (size_t i = 0; i < ranked.size(); ++i)
    if (ranked[i].first == this)
      return static_cast<int32_t>(i) + 1;
  // A region that isn't in the ranking gets the last place, which is 0 when there is no owner and
  // nothing was ranked.
  return static_cast<int32_t>(ranked.size());
}

bool CRegion::PassesCountryFilter(int32_t id, const CCountryTag& tag)
{
  const CProvince* province = ProvinceOf(id);
  if (province == nullptr)
    return false;
  // The second condition doesn't look at the tag: a province with a timed special building passes
  // for any country.
  return province->GetController() == tag ||
         (province->GetSpecialBuilding() != nullptr && province->HasTimedSpecialBuilding());
}

void CRegion::CollectQualifying(int32_t id, int32_t kind, std::vector<CEconomyBuilding*>& buildings)
{
  const CProvince* province = ProvinceOf(id);
  if (province == nullptr)
    return;
  const CProvinceEconomy& economy = province->GetProvinceEconomy();
  CEconomyBuilding* economyBuilding = economy.GetEconomyBuilding();
  // The kind is tested twice: first against the slot the building sits in, then against its
  // template's type. KEYWORD_ALL satisfies both, so a province can add two buildings, the economy
  // building first.
  if (economyBuilding != nullptr && (kind == KEYWORD_ECONOMY_BUILDING || kind == KEYWORD_ALL) &&
      IsStandingOrBuilding(*economyBuilding) && IsOfKind(*economyBuilding, kind))
    buildings.push_back(economyBuilding);
  CEconomyBuilding* specialBuilding = economy.GetSpecialBuilding();
  if (specialBuilding != nullptr && (kind == KEYWORD_SPECIAL_BUILDING || kind == KEYWORD_ALL) &&
      IsStandingOrBuilding(*specialBuilding) && IsOfKind(*specialBuilding, kind))
    buildings.push_back(specialBuilding);
}

void CRegion::CollectBuildings(std::vector<CEconomyBuilding*>& buildings, int32_t kind) const
{
  for (const int32_t id : m_Provinces)
    CollectQualifying(id, kind, buildings);
}

void CRegion::CollectAllBuildings(std::vector<CEconomyBuilding*>& buildings) const
{
  CollectBuildings(buildings, KEYWORD_ALL);
}

void CRegion::CollectBuildingsOfCountry(std::vector<CEconomyBuilding*>& buildings, int32_t kind,
                                        const CCountryTag& tag) const
{
  for (const int32_t id : m_Provinces)
    if (PassesCountryFilter(id, tag))
      CollectQualifying(id, kind, buildings);
}

void CRegion::CollectCountryBuildings(std::vector<CEconomyBuilding*>& buildings, const CCountryTag& tag) const
{
  for (const int32_t id : m_Provinces)
  {
    const CProvince* province = ProvinceOf(id);
    // Control alone decides here, and the buildings are taken whether or not they are standing or
    // in progress, unlike in CollectBuildingsOfCountry.
    if (province == nullptr || !(province->GetController() == tag))
      continue;
    if (CEconomyBuilding* building = province->GetProvinceEconomy().GetEconomyBuilding())
      buildings.push_back(building);
    if (CEconomyBuilding* building = province->GetProvinceEconomy().GetSpecialBuilding())
      buildings.push_back(building);
  }
}

int32_t CRegion::GetNumOfEcoBuildings(int32_t templateIndex, const CCountryTag& tag) const
{
  std::vector<CEconomyBuilding*> buildings;
  CollectCountryBuildings(buildings, tag);
  int32_t count = 0;
  for (const CEconomyBuilding* building : buildings)
    if (building->GetTemplate()->GetIndex() == templateIndex)
      ++count;
  return count;
}

int32_t CRegion::GetNumOfSpecBuildings(const CCountryTag& tag) const
{
  int32_t count = 0;
  for (const int32_t id : m_Provinces)
  {
    if (!PassesCountryFilter(id, tag))
      continue;
    // The lookup needs no null test because PassesCountryFilter has already turned down ids
    // without a province.
    const CEconomyBuilding* building = ProvinceOf(id)->GetProvinceEconomy().GetSpecialBuilding();
    if (building != nullptr && IsStandingOrBuilding(*building) &&
        building->GetTemplate()->GetType() == KEYWORD_SPECIAL_BUILDING)
      ++count;
  }
  return count;
}

void CRegion::InitFreeWorkers()
{
  // Summed in 64 bits: a region of many large provinces holds at most the 32-bit pool rather than wrapping.
  int64_t workers = 0;
  for (const int32_t id : m_Provinces)
    if (const CProvince* province = ProvinceOf(id))
      workers += province->GetPopulation().GetWorkers();
  // A sum of 3,000,000,000 is stored as 2,147,483,647.
  m_FreeWorkers = static_cast<int32_t>(std::clamp<int64_t>(workers, INT32_MIN, INT32_MAX));
  if (IsLogCategoryEnabled(LOG_WORKFORCE))
    KLOG(LOG_WORKFORCE) << "CRegion::INITFreeWorkers " << GetName() << m_FreeWorkers << std::endl;
}

void CRegion::UpdateFreeWorkers()
{
  // Overwrites the same field that InitFreeWorkers fills, so whichever of the two ran last decides
  // what GetFreeWorkers returns. This one sums what the province economies report as free, not the
  // whole working population.
  m_FreeWorkers = 0;
  for (const int32_t id : m_Provinces)
    if (const CProvince* province = ProvinceOf(id))
      m_FreeWorkers += province->GetProvinceEconomy().GetFreeWorkers();
  if (IsLogCategoryEnabled(LOG_WORKFORCE))
    KLOG(LOG_WORKFORCE) << "CRegion::UPDATEFreeWorkers " << GetName() << m_FreeWorkers << std::endl;
}

void CRegion::UpdateFactoryCount()
{
  // Counts provinces by the same test that UpdateFactoryProvinces uses, so the count and the
  // length of that list agree when both run on the same state.
  m_NumberOfFactories = 0;
  for (const int32_t id : m_Provinces)
    if (const CProvince* province = ProvinceOf(id))
      if (province->GetProvinceEconomy().GetEconomyBuilding() != nullptr)
        ++m_NumberOfFactories;
}

void CRegion::UpdateFactoryProvinces()
{
  // Made again every day for every region: the room for the sort and for the list is kept.
  struct SFactory
  {
    CFixedPoint income;
    // The position before sorting. std::sort doesn't keep equal elements in order, so this breaks
    // ties and makes the result the same on every run.
    int32_t order;
    int32_t id;
  };
  thread_local std::vector<SFactory> factories;
  // The vector outlives the call and is shared by all regions updated on this thread, so the
  // previous region's entries must go first. Clearing keeps the capacity.
  factories.clear();
  for (const int32_t id : m_Provinces)
  {
    const CProvince* province = ProvinceOf(id);
    if (const CEconomyBuilding* building = province != nullptr ? province->GetProvinceEconomy().GetEconomyBuilding() : nullptr)
      factories.push_back({NetIncome(*building), static_cast<int32_t>(factories.size()), id});
  }
  // Lowest net income first; equal ones keep the region's order.
  std::sort(factories.begin(), factories.end(), [](const SFactory& a, const SFactory& b)
            { return a.income != b.income ? a.income < b.income : a.order < b.order; });
  m_FactoryProvinces.clear();
  for (const SFactory& factory : factories)
    m_FactoryProvinces.push_back(factory.id);
}

bool CRegionGDPComparer::operator()(const CRegion* a, const CRegion* b) const
{
  // Strict in both directions, so regions of equal GDP count as equivalent, as std::sort requires.
  // Each comparison sums both regions' provinces again.
  return m_Descending ? a->GetRegionGDP() > b->GetRegionGDP() : a->GetRegionGDP() < b->GetRegionGDP();
}
