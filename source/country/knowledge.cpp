// What a country knows about itself and its relations, rebuilt from the world: neighbours and border shares,
// allies, war allies, vassals, guarantees, spies, the highest threat, bases, ports, battles and building
// totals; then its pacts and its AI strategy.
#include "country/country.h"

#include "combat/combat.h"
#include "config/defines.h"
#include "core/assert.h"
#include "core/listrefill.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "country/corebuildingtotals.h"
#include "country/knowledgeday.h"
#include "country/partnerprefetch.h"
#include "country/provincewalk.h"
#include "diplomacy/relation.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "modifier/modifierlines.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/neighbourtable.h"
#include "map/provincetemplate.h"
#include "politics/faction.h"
#include "province/province.h"
#include "province/surroundings.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitconsumption.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace
{
constexpr std::string_view COUNTRY_SOURCE = "country";

// Threats at or below this never make a country the most threatening one.
constexpr CFixedPoint NO_THREAT = CFixedPoint::FromRaw(-1000000);

// The order kinds that send an air unit on a mission.
bool IsAirMissionOrder(int32_t orderType)
{
  switch (orderType)
  {
  case KEYWORD_STRATEGIC_BOMB:
  case KEYWORD_AIR_SUPERIORITY:
  case KEYWORD_GROUND_ATTACK:
  case KEYWORD_INTERDICTION:
  case KEYWORD_LOGISTICAL_STRIKE:
  case KEYWORD_RUNWAY_CRATERING:
  case KEYWORD_INSTALLATION_STRIKE:
  case KEYWORD_NAVAL_STRIKE:
  case KEYWORD_PORT_STRIKE:
  case KEYWORD_BOMB_CONVOY:
    return true;
  default:
    return false;
  }
}

int64_t Raw(CFixedPoint value) { return value.GetRaw(); }
CFixedPoint FromRaw64(int64_t raw) { return CFixedPoint::FromRaw(static_cast<int32_t>(raw)); }

// The index of the country that both owns and controls the province, 0 where no listed country does both.
int32_t SettledHolder(const CProvince* province, int32_t countryCount)
{
  if (province == nullptr)
    return 0;
  const int32_t index = province->GetController().GetIndex();
  return index == province->GetOwner().GetIndex() && index > 0 && index < countryCount ? index : 0;
}

// The other countries a country's walks visit: not itself, not the null country, not the rebels, and only
// countries that own a province.
bool IsPartner(const CCountry& self, const CCountry* other)
{
  return other != nullptr && other != &self && other->GetCountryTag().GetIndex() != 0 && other->Exists() &&
         !other->IsRebels();
}
// The walk over the owned provinces reads each province's first lines, its manpower, port and continent, its
// fort level and the holder of every neighbour: a handful of misses each, thousands of provinces a day. The
// cursors run ahead of the walk over the array of ids and ask for those lines in stages, each stage from
// addresses that an earlier one brought in; the walk itself and what it computes are those of the plain loop.
class OwnedWalkAhead
{
public:
  // Without `neighbours` the owners of the neighbours are not asked for: a table of holders stands for them.
  // With a table of the map's neighbours, its rows stand for the templates' lists.
  OwnedWalkAhead(const CGameState& state, std::span<const int32_t> owned, bool neighbours, const CNeighbourTable* table)
      : m_State(state), m_Owned(owned), m_Neighbours(neighbours), m_Table(table)
  {
  }

  // Called for the province at place `at` of the walk, before it is read.
  void Step(size_t at)
  {
    if (const CProvince* far = Province(at + DISTANCES[0]))
    {
      // Holders, cores, area and points lie on the first five lines; manpower, port and continent around the
      // buildings' list.
      PrefetchLines(far, 5);
      const char* buildings = reinterpret_cast<const char*>(&far->GetBuildings());
      PrefetchForRead(buildings);
      PrefetchForRead(buildings + 64);
      PrefetchForRead(buildings + 128);
      // Only its fort level is read of the modifier: the lines where a slot's look-up begins.
      PrefetchModifierSlots(far->GetProvinceModifier());
    }
    if (const CProvince* middle = Province(at + DISTANCES[1]))
    {
      const CModifier& modifier = middle->GetProvinceModifier();
      if (modifier.GetSlotCount() > MODIFIER_FORT_LEVEL)
        PrefetchForRead(&modifier.GetEntry(MODIFIER_FORT_LEVEL));
      if (m_Table == nullptr)
        if (const CProvinceTemplate* provinceTemplate = middle->GetTemplate())
          PrefetchForRead(provinceTemplate);
    }
    if (at + DISTANCES[2] < m_Owned.size())
    {
      if (m_Table != nullptr)
        PrefetchForRead(m_Table->Get(m_Owned[at + DISTANCES[2]]).ids);
      else if (const CProvince* nearer = Province(at + DISTANCES[2]))
        if (const CProvinceTemplate* provinceTemplate = nearer->GetTemplate();
            provinceTemplate != nullptr && !provinceTemplate->GetAdjacencies().empty())
        {
          const char* adjacencies = reinterpret_cast<const char*>(provinceTemplate->GetAdjacencies().data());
          PrefetchForRead(adjacencies);
          PrefetchForRead(adjacencies + 64);
        }
    }
    if (m_Neighbours && at + DISTANCES[3] < m_Owned.size())
    {
      const auto ask = [this](int32_t id)
      {
        if (const CProvince* neighbour = m_State.GetProvince(id))
          PrefetchForRead(&neighbour->GetOwner());
      };
      if (m_Table != nullptr)
      {
        const CNeighbourTable::SRow row = m_Table->Get(m_Owned[at + DISTANCES[3]]);
        for (size_t i = 0; i < row.count; ++i)
          ask(row.ids[i]);
      }
      else if (const CProvince* next = Province(at + DISTANCES[3]))
        if (const CProvinceTemplate* provinceTemplate = next->GetTemplate())
          for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies())
            ask(adjacency.neighbour);
    }
  }

private:
  // How many places ahead of the walk each stage reads.
  static constexpr size_t DISTANCES[] = {10, 6, 4, 2};

  const CProvince* Province(size_t at) const
  {
    return at < m_Owned.size() ? m_State.GetProvince(m_Owned[at]) : nullptr;
  }

  const CGameState& m_State;
  const std::span<const int32_t> m_Owned;
  const bool m_Neighbours;
  const CNeighbourTable* const m_Table;
};
} // namespace

CFixedPoint CCountry::GetBorderShare(int32_t countryIndex) const
{
  return countryIndex >= 0 && static_cast<size_t>(countryIndex) < m_BorderShare.size()
             ? m_BorderShare[static_cast<size_t>(countryIndex)]
             : CFixedPoint();
}

void CCountry::ListSettledHolders(const CGameState& state, std::vector<int32_t>& holders)
{
  const int32_t countryCount = state.GetCountryCount();
  holders.clear();
  holders.reserve(state.GetProvinces().size());
  for (const CProvince* province : state.GetProvinces())
    holders.push_back(SettledHolder(province, countryCount));
}

CKnowledgeDayPartners::CKnowledgeDayPartners(const CGameState& state) : m_Outer(s_Current)
{
  const std::vector<CCountry*>& countries = state.GetCountries();
  m_Partners.assign(countries.size(), 0);
  for (size_t index = 0; index < countries.size(); ++index)
  {
    const CCountry* country = countries[index];
    m_Partners[index] = country != nullptr && country->GetCountryTag().GetIndex() != 0 && country->Exists() &&
                                !country->IsRebels()
                            ? 1
                            : 0;
  }
  s_Current = &m_Partners;
}

void CCountry::RefreshKnowledge(std::span<const int32_t> holders)
{
  if (m_Tag.GetIndex() == 0 || IsRebels())
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const int32_t countryCount = state.GetCountryCount();

  // 1. Back to nothing known.
  m_ControlledPoints = CFixedPoint();
  m_OwnedPoints = CFixedPoint();
  m_Revolts = 0;
  m_RebelOwnedProvinces = 0;
  m_UnitCount = 0;
  m_Neighbours.RemoveAll();
  m_Allies.RemoveAll();
  // The counts follow their lists, which start empty every time.
  m_NumOfAllies = 0;
  m_NumOfVassals = 0;
  m_WarAllies.RemoveAll();
  m_WarAllies.Append(m_Tag);
  m_FriendlyCountries.RemoveAll();
  m_AlliesAtWarNearby.RemoveAll();
  m_Vassals.RemoveAll();
  m_GuaranteePartners.RemoveAll();
  m_SpyingOnUs.RemoveAll();
  m_FurtherCounter = 0;
  m_HighestThreat = NULL_COUNTRY_TAG;
  std::fill(m_NeighbourFlags.begin(), m_NeighbourFlags.end(), uint8_t{0});
  m_BorderShare.assign(static_cast<size_t>(std::max(countryCount, 0)), CFixedPoint());
  m_PortManpower = CFixedPoint();
  m_TotalPorts = 0;
  m_NumberOfPorts = 0;
  m_WarValueTotal = 0;
  m_NaviesInCombat = 0;
  m_BattlesOnHostileGround = 0;
  m_BattlesOnOwnGround = 0;
  m_AirUnitsOnMissions = 0;
  m_OccupiedCoreShare = CFixedPoint();
  m_CoreBuildingLevels.assign(static_cast<size_t>(CBuildingDataBase::GetInstance()->GetBuildingCount()), CFixedPoint());

  // 2. Usage accounting.
  const bool usage = state.GetGamePlaySettings().GetMode() >= 1;
  CGoodsPool& used = GetPool(POOL_USAGE);
  if (usage)
    used.Clear();
  auto addNeeds = [&used](const CUnit& unit)
  {
    const SUnitConsumption consumption = GetDailyConsumption(unit);
    if (consumption.supplies > CFixedPoint())
      used.Set(GOODS_SUPPLIES, used.Get(GOODS_SUPPLIES) + consumption.supplies);
    if (consumption.fuel > CFixedPoint())
      used.Set(GOODS_FUEL, used.Get(GOODS_FUEL) + consumption.fuel);
  };

  // 3. Units. Each battle an army fights is counted once, however many armies fight it; an army held in battle
  // by its combat flag alone fights the one in its province.
  std::vector<const void*> battles;
  const auto countBattle = [this, &battles](const void* battle, const CProvince& province)
  {
    if (std::find(battles.begin(), battles.end(), battle) != battles.end())
      return;
    battles.push_back(battle);
    const CCountryTag& owner = province.GetOwner();
    const CCountry* ownerCountry = owner.IsValid() ? owner.GetCountry() : nullptr;
    const bool hostile = (ownerCountry != nullptr && ownerCountry != this && ownerCountry->IsAtWarWith(m_Tag)) ||
                         IsRebels() || IsRebelTag(owner);
    ++(hostile ? m_BattlesOnHostileGround : m_BattlesOnOwnGround);
  };
  const auto countUnit = [&](const CUnit* unit)
  {
    if (usage)
      addNeeds(*unit);
    if (unit->IsAir() && IsAirMissionOrder(unit->GetOrderType()))
    {
      ++m_AirUnitsOnMissions;
      return;
    }
    if (unit->IsNavy() && unit->IsInCombat())
      ++m_NaviesInCombat;
    else if (unit->IsArmy())
    {
      for (const CCombat* battle : unit->GetCombats())
        if (battle->GetProvince() != nullptr)
          countBattle(battle, *battle->GetProvince());
    }
  };
  // The roster's order. A unit's step reads its kind, its order's type and its battles, all on its first lines:
  // those lines alone are asked for, some units on, as the step is short.
  for (int32_t at = 0, count = m_UnitRoster.GetSize(); at < count; ++at)
  {
    if (at + 12 < count)
    {
      const CUnit* ahead = m_UnitRoster.GetUnitAt(at + 12);
      PrefetchLinesForRead(ahead, &ahead->GetCombats());
    }
    countUnit(m_UnitRoster.GetUnitAt(at));
  }

  // 4. The units waiting for deployment need their goods too.
  if (usage)
    for (const CUnit* unit : m_UnitsToDeploy)
      addNeeds(*unit);

  // 5. Owned provinces.
  const CProvince* capital = GetActingCapitalLocation();
  const COwnerArea* capitalArea = capital != nullptr ? capital->GetOwnerArea() : CNullOwnerArea::GetInstance();
  const CContinent* capitalContinent = capital != nullptr ? capital->GetContinent() : nullptr;
  int64_t borderTotal = 0;
  int64_t cores = 0;
  int64_t occupied = 0;
  const auto settledHolder = [&state, holders, countryCount](int32_t id)
  {
    if (holders.empty())
      return SettledHolder(state.GetProvince(id), countryCount);
    return id >= 0 && static_cast<size_t>(id) < holders.size() ? holders[static_cast<size_t>(id)] : 0;
  };
  // The built levels of our cores are kept as they change; a debug build sums them again in the walk.
  CCoreBuildingTotals::Copy(*this, m_CoreBuildingLevels);
#ifndef NDEBUG
  std::vector<CFixedPoint> walkedLevels(m_CoreBuildingLevels.size());
#endif
  const std::span<const int32_t> owned = m_OwnedProvinces.GetIds();
  // The map's table of neighbours gives a map province's list as its template does, without the template.
  const CMap* map = GetMap();
  const CNeighbourTable* neighbourTable = map != nullptr ? &CNeighbourTable::Of(*map) : nullptr;
  OwnedWalkAhead ahead(state, owned, holders.empty(), neighbourTable);
  for (size_t at = 0; at < owned.size(); ++at)
  {
    ahead.Step(at);
    CProvince* province = state.GetProvince(owned[at]);
    if (province == nullptr)
      continue;
    if (IsRebelTag(province->GetOwner()))
      ++m_RebelOwnedProvinces;
    // Held by the rebels: the count the revolt conditions read.
    if (IsRebelTag(province->GetController()))
      ++m_Revolts;
    m_OwnedPoints += CFixedPoint(province->GetPoints());
    const bool core = province->HasCore(m_Tag);
    // The share of our core land that others hold (step 12) is counted here, where the province is at hand:
    // every province that holds our core is on our list of cores, and every one we own is on this list.
    if (core && province->GetOwner() == m_Tag)
    {
      cores += 1000;
      if (province->GetController() != m_Tag && province->GetController().IsValid())
        occupied += 1000;
    }
#ifndef NDEBUG
    if (core)
      for (const std::unique_ptr<CProvinceBuilding>& building : province->GetBuildings())
        if (building != nullptr && building->GetBuilding() != nullptr)
        {
          const size_t type = static_cast<size_t>(building->GetBuilding()->GetIndex());
          if (type < walkedLevels.size())
            walkedLevels[type] += building->GetMax();
        }
#endif
    if (province->GetOwner().GetCountry() == this)
    {
      m_WarValueTotal += CalcWarValueNear(*province, capital, capitalArea, capitalContinent);
    }
    else
      m_WarValueTotal += CalcWarValue(*province);

    if (province->GetController().IsValid() && province->HasPort() && province->GetNavalBaseLevel() > CFixedPoint())
    {
      ++m_TotalPorts;
      const bool sameArea = province->GetOwnerArea() == capitalArea;
      if (sameArea)
        ++m_NumberOfPorts;
      int64_t manpower = Raw(province->GetManpower());
      if (!sameArea)
        manpower = manpower * 1000 / 4000;
      else if (province->GetContinent() != capitalContinent)
        manpower = manpower * 1000 / 20000;
      m_PortManpower = FromRaw64(Raw(m_PortManpower) + manpower * 1000 / 2000);
    }

    const auto border = [&](int32_t neighbour)
    {
      const int32_t holder = settledHolder(neighbour);
      if (holder == 0 || holder == m_Tag.GetIndex())
        return;
      const size_t index = static_cast<size_t>(holder);
      if (index < m_NeighbourFlags.size() && m_NeighbourFlags[index] == 0)
      {
        m_Neighbours.Append(state.GetProvince(neighbour)->GetController());
        m_NeighbourFlags[index] = 1;
      }
      m_BorderShare[index] += CFixedPoint::One();
      borderTotal += 1000;
    };
    if (neighbourTable != nullptr && map->GetProvince(province->GetId()) == province)
    {
      const CNeighbourTable::SRow row = neighbourTable->Get(province->GetId());
      for (size_t i = 0; i < row.count; ++i)
        border(row.ids[i]);
    }
    else if (const CProvinceTemplate* provinceTemplate = province->GetTemplate())
      for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies())
        border(adjacency.neighbour);
  }

#ifndef NDEBUG
  KESTREL_ASSERT(walkedLevels == m_CoreBuildingLevels);
#endif

  // 6. Shares of the border, truncated.
  if (borderTotal > 0)
    for (CFixedPoint& share : m_BorderShare)
      if (Raw(share) != 0) // most countries share no border: their zero stays
        share = FromRaw64(Raw(share) * 1000 / borderTotal);

  // 7. Buildings under construction in our cores.
  for (const CConstruction* construction : m_Constructions)
  {
    if (!construction->IsBuilding() || construction->GetBuilding() == nullptr)
      continue;
    const CProvince* site = construction->GetProvince();
    if (site != nullptr && !site->HasCore(m_Tag))
      continue;
    const size_t type = static_cast<size_t>(construction->GetBuilding()->GetIndex());
    if (type < m_CoreBuildingLevels.size())
      m_CoreBuildingLevels[type] += CFixedPoint::One();
  }

  // 8. Controlled provinces. The lists of bases are read by nobody before.
  {
    CListRefill<CProvince*> navalBases(m_NavalBases);
    CListRefill<CProvince*> airBases(m_AirBases);
    for (const int32_t id : m_ControlledProvinces.GetIds())
    {
      CProvince* province = state.GetProvince(id);
      if (province == nullptr)
        continue;
      m_ControlledPoints += CFixedPoint(province->GetPoints());
      if (province->GetNavalBaseLevel() > CFixedPoint())
        navalBases.Append(province);
      if (province->GetAirBaseLevel() > CFixedPoint())
        airBases.Append(province);
    }
  }

  // 9. The other countries.
  const CFaction* faction = GetFaction();
  const bool logWarAllies = IsLogCategoryEnabled(LOG_AI);
  CFixedPoint highestThreat = NO_THREAT;
  // The others' records of their spies on us lie one in each country's table: the index names those to read.
  const auto spiesHere = [this, &state](int32_t index)
  {
    const CCountry* other = state.GetCountry(index);
    const CSpyPresence* spies = other != nullptr ? other->GetSpyPresence(m_Tag) : nullptr;
    return spies != nullptr && spies->GetLevel() > CFixedPoint();
  };
  for (const int32_t index : m_RelationIndex.GetSpying())
    if (spiesHere(index) && IsPartner(*this, state.GetCountry(index)))
      m_SpyingOnUs.Append(state.GetCountry(index)->GetCountryTag());
  m_RelationIndex.KeepSpying(spiesHere);
  // Every pair is looked at each day, and most hold nothing this walk reads: the row of relation flags says which
  // statuses hold an alliance, a fight together, a guarantee, a vassal bond or a threat, and only those are read
  // (asked for a few countries on). The others count as a status without any of them: no ally, a threat of 0.
  constexpr uint8_t READ = CRelationFlags::FLAG_ALLIANCE | CRelationFlags::FLAG_FIGHTING_TOGETHER |
                           CRelationFlags::FLAG_GUARANTEE | CRelationFlags::FLAG_DEPENDENCY |
                           CRelationFlags::FLAG_THREAT;
  const std::vector<CCountry*>& countries = state.GetCountries();
  const bool inFaction = faction->IsValid();
  // In the day's loop the partners are known by index, and a partner of no flag this walk reads (most of them)
  // is a threat of 0 and no friend outside a faction: neither it nor its relation needs reading.
  const std::vector<uint8_t>* dayPartners = CKnowledgeDayPartners::GetCurrent();
  if (dayPartners != nullptr && (dayPartners->size() != static_cast<size_t>(countryCount) || inFaction))
    dayPartners = nullptr;
  constexpr int32_t RELATION_AHEAD = 8;
  for (int32_t index = 0; index < countryCount; ++index)
  {
    if (dayPartners != nullptr)
    {
      const bool partner = (*dayPartners)[static_cast<size_t>(index)] != 0 && index != m_Tag.GetIndex();
#ifndef NDEBUG
      KESTREL_ASSERT(partner == IsPartner(*this, countries[static_cast<size_t>(index)]));
      KESTREL_ASSERT(!partner || countries[static_cast<size_t>(index)]->GetCountryTag().GetIndex() == index);
#endif
      if (!partner)
        continue;
      if (const int32_t ahead = index + RELATION_AHEAD; ahead < countryCount &&
                                                         static_cast<size_t>(ahead) < m_Diplomacy.size() &&
                                                         (m_RelationFlags.Get(ahead) & READ) != 0)
        PrefetchForRead(m_Diplomacy[static_cast<size_t>(ahead)].get());
      if ((m_RelationFlags.Get(index) & READ) == 0)
      {
#ifndef NDEBUG
        KESTREL_ASSERT(m_RelationFlags.Get(index) ==
                       std::as_const(*this).GetRelation(countries[static_cast<size_t>(index)]->GetCountryTag()).GetRelationFlags());
#endif
        if (CFixedPoint() > highestThreat)
        {
          highestThreat = CFixedPoint();
          m_HighestThreat = countries[static_cast<size_t>(index)]->GetCountryTag();
        }
        continue;
      }
    }
    else
      PrefetchPartnersAhead(*this, state, index, 1, READ);
    CCountry* other = countries[static_cast<size_t>(index)];
    if (!IsPartner(*this, other))
      continue;
    const CCountryTag& tag = other->GetCountryTag();
    const size_t at = static_cast<size_t>(tag.GetIndex());
    const uint8_t held = m_RelationFlags.Get(tag.GetIndex());
#ifndef NDEBUG
    KESTREL_ASSERT(held == std::as_const(*this).GetRelation(tag).GetRelationFlags());
#endif
    bool allied = false;
    bool dependent = false;
    CFixedPoint threat;
    if ((held & READ) != 0)
    {
      const CDiplomacyStatus& relation = at < m_Diplomacy.size() ? *m_Diplomacy[at] : GetRelation(tag);
      allied = relation.HasAlliance();
      dependent = relation.HasDependency();
      threat = relation.GetThreat();
      if (allied)
      {
        ++m_NumOfAllies;
        m_Allies.Append(tag);
      }
      if (relation.IsFightingWarTogether() && !relation.HasWar())
      {
        if (logWarAllies)
          KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_AI)
              << "RefreshKnowledge warallies " << m_Tag.GetTag() << " " << tag.GetTag() << std::endl;
        m_WarAllies.Append(tag);
      }
      if (relation.GetGuarantee() != nullptr && relation.IsGuaranteed())
        m_GuaranteePartners.Append(tag);
      if (dependent && relation.IsTargetDependencySecond())
      {
        ++m_NumOfVassals;
        m_Vassals.Append(tag);
      }
    }
    if (!allied && !dependent && (!inFaction || !faction->GetMembers().Contains(tag)))
    {
      if (threat > highestThreat)
      {
        highestThreat = threat;
        m_HighestThreat = tag;
      }
      continue;
    }
    m_FriendlyCountries.Append(tag);
  }

  // 10. The rest of the faction.
  if (faction->IsValid())
    for (const CCountryTag& member : faction->GetMembers())
      if (member != m_Tag && !m_Allies.Contains(member))
      {
        m_Allies.Append(member);
        ++m_NumOfAllies;
      }

  // 11. Allies at war near us, of at least half our weight.
  const int64_t halfRating = Raw(GetMajorRating()) * 1000 / 2000;
  for (const CCountryTag& ally : m_Allies)
  {
    const CCountry* country = ally.GetCountry();
    if (country != nullptr && !country->IsGovernmentInExile() && GetAreActingCapitalsOnSameContinent(country) &&
        Raw(country->GetMajorRating()) >= halfRating && country->IsAtWar())
      m_AlliesAtWarNearby.Append(ally);
  }

  // 12. How much of our core land others hold, counted in the walk over the owned provinces. A debug build
  // counts it again over the list of cores, as the walk stood for it.
#ifndef NDEBUG
  {
    int64_t listedCores = 0;
    int64_t listedOccupied = 0;
    for (const int32_t id : m_CoreProvinces)
    {
      const CProvince* province = state.GetProvince(id);
      if (province == nullptr || province->GetOwner() != m_Tag)
        continue;
      listedCores += 1000;
      if (province->GetController() != m_Tag && province->GetController().IsValid())
        listedOccupied += 1000;
    }
    KESTREL_ASSERT(listedCores == cores && listedOccupied == occupied);
  }
#endif
  m_OccupiedCoreShare = cores > 0 ? FromRaw64(occupied * 1000 / cores) : CFixedPoint();

  // 13.
  RecountUnits();
}

void CCountry::RefreshPactsAndStrategy()
{
  if (m_Tag.GetIndex() == 0 || IsRebels())
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const bool active = state.GetActiveFlag();
  const CTorDate& now = state.GetCurrentDate();
  const bool pactDay = now.GetDayOfYear() % 7 == 0;
  // The pacts this country signed first, toward the countries the index lists, in index order.
  const auto signedFirst = [this, &state](int32_t index) -> CNap*
  {
    const CCountry* other = state.GetCountry(index);
    if (other == nullptr)
      return nullptr;
    CNap* nap = GetRelation(other->GetCountryTag()).GetNap();
    return nap != nullptr && nap->GetFirst() == m_Tag ? nap : nullptr;
  };
#ifndef NDEBUG
  for (int32_t index = 0, count = state.GetCountryCount(); index < count; ++index)
    KESTREL_ASSERT(signedFirst(index) == nullptr ||
                   std::binary_search(m_RelationIndex.GetPacts().begin(), m_RelationIndex.GetPacts().end(), index));
#endif
  // Read afresh at each step: a pact that starts meanwhile may list its country.
  for (size_t at = 0; at < m_RelationIndex.GetPacts().size(); ++at)
  {
    const int32_t index = m_RelationIndex.GetPacts()[at];
    if (!IsPartner(*this, state.GetCountry(index)))
      continue;
    CNap* nap = signedFirst(index);
    if (nap != nullptr && (pactDay || nap->GetBalance() < CFixedPoint() || !active))
      nap->ComputeBalance();
  }
  m_RelationIndex.KeepPacts([&signedFirst](int32_t index) { return signedFirst(index) != nullptr; });
  const int32_t days = now.GetTotalDays() - m_Strategy.GetLastRecalculation().GetTotalDays();
  if (active && days > 9)
  {
    m_Strategy.Recalculate();
    m_Strategy.SetTheatresDirty(true);
  }
  // The diplomacy screen's row of the country is refreshed here once that screen exists.
}

void CCountry::UpdateKnowledge()
{
  ++m_KnowledgeUpdates;
  RefreshKnowledge();
  RefreshPactsAndStrategy();
}

CCountry::SUnitCount CCountry::CountUnits() const
{
  SUnitCount total;
  auto count = [&total](const CUnit& unit)
  {
    total.sizes += CFixedPoint(unit.GetSubUnitCount());
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
      total.officers += subUnit->GetDefinition().GetOfficers();
    if (unit.IsArmy())
      total.landBrigades += unit.GetSubUnitCount();
  };
  // A unit lent to the country counts only when a fellow member of its real faction lent it.
  const CFaction* faction = HasFaction() ? m_Faction : nullptr;
  // The units lie apart in memory, and so do their sub-units: the lines a unit twelve places on is read at are
  // asked for first (by their places in it, the same in every unit, taken from the first), its array of
  // sub-units once it is eight on, the sub-units once it is four on and their types' lines once it is two on.
  constexpr int32_t FAR_AHEAD = 12;
  constexpr int32_t MID_AHEAD = 8;
  constexpr int32_t NEAR_AHEAD = 4;
  constexpr int32_t CLOSE_AHEAD = 2;
  const int32_t size = m_UnitRoster.GetSize();
  const CUnit* first = size > 0 ? m_UnitRoster.GetUnitAt(0) : nullptr;
  const std::ptrdiff_t lenderAt = first != nullptr ? PlaceIn(first, &first->GetExpeditionaryOwner()) : 0;
  const std::ptrdiff_t ownerAt = first != nullptr ? PlaceIn(first, &first->GetOwner()) : 0;
  const std::ptrdiff_t subUnitsAt = first != nullptr ? PlaceIn(first, &first->GetSubUnits()) : 0;
  for (int32_t index = 0; index < size; ++index)
  {
    if (index + FAR_AHEAD < size)
    {
      const char* at = reinterpret_cast<const char*>(m_UnitRoster.GetUnitAt(index + FAR_AHEAD));
      PrefetchForRead(at);
      PrefetchForRead(at + lenderAt);
      PrefetchForRead(at + ownerAt);
      PrefetchForRead(at + subUnitsAt);
    }
    if (index + MID_AHEAD < size)
      PrefetchForRead(m_UnitRoster.GetUnitAt(index + MID_AHEAD)->GetSubUnits().data());
    if (index + NEAR_AHEAD < size)
      for (const std::unique_ptr<CSubUnit>& subUnit : m_UnitRoster.GetUnitAt(index + NEAR_AHEAD)->GetSubUnits())
        PrefetchForRead(subUnit.get());
    if (index + CLOSE_AHEAD < size)
      for (const std::unique_ptr<CSubUnit>& subUnit : m_UnitRoster.GetUnitAt(index + CLOSE_AHEAD)->GetSubUnits())
        subUnit->PrefetchManpower();
    const CUnit* unit = m_UnitRoster.GetUnitAt(index);
    if (unit->IsExpeditionary())
    {
      const CCountry* lender = unit->GetExpeditionaryOwner().GetCountry();
      if (faction == nullptr || lender == nullptr || lender->GetFaction() != faction)
        continue;
    }
    count(*unit);
  }
  for (const std::unique_ptr<CDeployment>& deployment : m_Deployments)
    if (deployment->IsUnitDeployment())
      if (const CUnit* unit = static_cast<const CUnitDeployment&>(*deployment).GetUnit())
        count(*unit);
  for (const CUnit* unit : m_UnitsToDeploy)
    count(*unit);
  return total;
}

void CCountry::RecountUnits()
{
  // Walking every sub-unit of every country each hour costs the year dearly; most hours change nothing.
  const bool changed = m_UnitRoster.TakeMakeUpChanged();
#ifdef NDEBUG
  if (changed)
#endif
  {
    const SUnitCount count = CountUnits();
    const SUnitCount kept{m_UnitSizeTotal, m_NeededOfficers, m_LandBrigadeCount};
    if (!changed && !(count == kept))
      KLOG(LOG_ERROR) << "The officer count of " << m_Tag.GetTag() << " missed a change of its units: "
                      << kept.officers.ToScriptText().GetCharPtr() << " officers kept, "
                      << count.officers.ToScriptText().GetCharPtr() << " counted" << std::endl;
    KESTREL_ASSERT(changed || count == kept);
    if (changed)
    {
      m_UnitSizeTotal = count.sizes;
      m_NeededOfficers = count.officers;
      m_LandBrigadeCount = count.landBrigades;
    }
  }
  UpdateOfficerRatio();
}

void CCountry::UpdateOfficerRatio()
{
  if (m_NeededOfficers <= CFixedPoint())
  {
    m_OfficerRatio = CFixedPoint::One();
    return;
  }
  const CDefines* defines = GetDefines();
  const CFixedPoint ratio = m_Officers / m_NeededOfficers;
  const CFixedPoint cap = defines != nullptr ? defines->GetMilitary(DEFINE_MILITARY_MAX_OFFICERS) : ratio;
  m_OfficerRatio = std::min(ratio, cap);
}
