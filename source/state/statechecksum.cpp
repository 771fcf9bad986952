#include "state/statechecksum.h"

#include "core/prefetch.h"
#include "core/random.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "economy/economygoods.h"
#include "economy/goodspool.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "economy/worldmarket.h"
#include "province/province.h"
#include "state/gamestate.h"
#include "state/idcounters.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitroster.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>

namespace
{
// FNV-1a over 32-bit words: each step is a bijection of the value, so one word that differs always shows.
class CObjectHash
{
public:
  void Add(uint32_t word) { m_Value = (m_Value ^ word) * PRIME; }
  void Add(int32_t word) { Add(static_cast<uint32_t>(word)); }
  void Add(bool flag) { Add(flag ? 1u : 0u); }
  void Add(CFixedPoint value) { Add(value.GetRaw()); }
  void Add(const CCountryTag& tag) { Add(tag.GetIndex()); }
  void Add(const CProvince* province) { Add(province != nullptr ? province->GetId() : -1); }
  void Add(const CGoodsPool& pool)
  {
    for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
      Add(pool.Get(goods));
  }
  uint64_t Get() const { return m_Value; }

private:
  static constexpr uint64_t OFFSET = 14695981039346656037ull;
  static constexpr uint64_t PRIME = 1099511628211ull;
  uint64_t m_Value = OFFSET;
};
} // namespace

// What every machine holds alike of the game state itself: the date, the game generator, the id counters, the
// players with their countries and automation, the wars' count and the market's prices.
class CStateChecksumWalk
{
public:
  static uint64_t GameState(const CGameState& state)
  {
    CObjectHash hash;
    hash.Add(state.GetCurrentDate().GetHours());
    hash.Add(GetRandomSeed());
    hash.Add(GetRandomCount());
    for (const int32_t counter : {GetUnitIdCounter(), GetLeaderIdCounter(), GetRebelIdCounter(), GetConvoyIdCounter(),
                                  GetTheatreIdCounter()})
      hash.Add(counter);
    hash.Add(state.m_PartyDriftCounter);
    hash.Add(state.m_ActiveWars.GetSize());
    hash.Add(state.m_PreviousWars.GetSize());
    for (const CPlayer& player : state.GetPlayers())
    {
      hash.Add(player.GetMachineId());
      hash.Add(player.GetCountry());
      for (int32_t area = 0; area < CPlayer::AUTOMATION_AREA_COUNT; ++area)
        hash.Add(player.GetAutomation(area));
    }
    const CWorldMarket& market = *CWorldMarket::GetInstance();
    const int32_t goods = CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplateCount();
    for (int32_t index = 0; index < goods; ++index)
      hash.Add(market.GetPrice(index));
    return hash.Get();
  }

  // Its stock, its manpower and standing, its capitals, how much it owns and controls, its units, deployments,
  // constructions and research, and its relations' values.
  static uint64_t Country(const CCountry& country)
  {
    CObjectHash hash;
    hash.Add(country.GetStockpile());
    for (const CFixedPoint value :
         {country.GetManpower(), country.GetMaxManpower(), country.GetExtraManpower(), country.GetDissent(),
          country.GetNationalUnity(), country.GetPrestige(), country.GetWarExhaustion(), country.GetNeutrality(),
          country.GetOfficers(), country.GetDiploInfluence(), country.GetThreatValue()})
      hash.Add(value);
    hash.Add(country.GetCapitalId());
    hash.Add(country.GetActingCapitalId());
    hash.Add(country.GetNumberOfOwnedProvinces());
    hash.Add(country.GetNumberOfControlledProvinces());
    hash.Add(country.GetUnits().GetSize());
    hash.Add(static_cast<int32_t>(country.GetDeployments().size()));
    hash.Add(country.GetConstructions().GetSize());
    for (const auto& [technology, speed] : country.GetResearch())
    {
      hash.Add(technology);
      hash.Add(speed);
    }
    // Both countries of a pair keep the relation's value alike: each pair counts once, with the country of the
    // lower index. Small objects whose value sits in their first lines: asked for well ahead.
    const std::vector<std::unique_ptr<CDiplomacyStatus>>& relations = country.GetDiplomacyList();
    constexpr size_t RELATIONS_AHEAD = 64;
    for (size_t i = static_cast<size_t>(std::max(country.GetCountryTag().GetIndex() + 1, 0)); i < relations.size(); ++i)
    {
      if (i + RELATIONS_AHEAD < relations.size() && relations[i + RELATIONS_AHEAD] != nullptr)
        PrefetchFirstLines(relations[i + RELATIONS_AHEAD].get(), 3);
      if (relations[i] != nullptr)
        hash.Add(relations[i]->GetValue());
    }
    return hash.Get();
  }

  // Who owns and controls it, its stock of goods, its nationalism, what its economy earned and served, its
  // people, its supplier and its owner's priority mark.
  static uint64_t Province(const CProvince& province)
  {
    CObjectHash hash;
    hash.Add(province.GetOwner());
    hash.Add(province.GetController());
    hash.Add(province.GetPool());
    hash.Add(province.GetNationalism());
    const CProvinceEconomy& economy = province.GetProvinceEconomy();
    hash.Add(economy.GetIncome());
    hash.Add(economy.GetServices());
    hash.Add(province.GetPopulation().GetTotalPopulation());
    hash.Add(province.GetSupplierProvince());
    // Only a set flag is hashed, so the sums of games that never set one stay as they were.
    if (province.IsPriority())
      hash.Add(true);
    return hash.Get();
  }

  // The unit's place, owner and kind, its way, its supplies and fuel, a fleet's hours at sea, and each sub-unit's
  // strengths, organisation and morale.
  static uint64_t Unit(const CUnit& unit)
  {
    CObjectHash hash;
    hash.Add(unit.GetId().GetType());
    hash.Add(unit.GetOwner());
    hash.Add(unit.GetLocation());
    hash.Add(static_cast<int32_t>(unit.GetUnitKind()));
    hash.Add(static_cast<int32_t>(unit.GetPath().size()));
    hash.Add(unit.GetProgress());
    hash.Add(unit.IsRetreating());
    hash.Add(unit.GetSupplies());
    hash.Add(unit.GetFuel());
    if (const CNavy* fleet = unit.AsNavy())
      hash.Add(fleet->GetAtSeaCounter());
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
      for (const CFixedPoint value : {subUnit->GetManpowerStrength(), subUnit->GetEquipmentStrength(),
                                      subUnit->GetOrganisation(), subUnit->GetCurrentMorale()})
        hash.Add(value);
    return hash.Get();
  }

  static uint64_t War(const CWar& war)
  {
    CObjectHash hash;
    for (const CList<CCountryTag>* side : {&war.GetAttackers(), &war.GetDefenders()})
    {
      hash.Add(side->GetSize());
      for (const CCountryTag& tag : *side)
        hash.Add(tag);
    }
    hash.Add(war.IsLimited());
    hash.Add(war.GetDate().GetHours());
    return hash.Get();
  }

  static CStateChecksums::List Compute(const CGameState& state)
  {
    // Tens of thousands of objects, each on lines of its own, read and never written: the walks share the
    // objects out among the worker threads, each writing the values of its own places of the list, so that the
    // list is the one a walk in order would make. Each asks for the lines of the objects some places on, and
    // for what those point to a few places nearer, so that memory works while the hashing does.
    std::vector<const CCountry*> countries;
    std::vector<const CUnit*> units;
    // Country 0 stands for none: no save holds it, so a loaded or joined game cannot have its day's leavings.
    for (const CCountry* country : state.GetCountries())
      if (country != nullptr && country->GetCountryTag().GetIndex() != 0)
      {
        countries.push_back(country);
        country->GetUnitRoster().ForEach([&units](const CUnit* unit) { units.push_back(unit); });
      }
    std::vector<const CProvince*> provinces;
    for (const CProvince* province : state.GetProvinces())
      if (province != nullptr)
        provinces.push_back(province);

    CStateChecksums::List list(1 + countries.size() + provinces.size() + units.size() +
                               static_cast<size_t>(state.m_ActiveWars.GetSize()));
    list[0] = {CStateChecksums::OBJECT_GAME_STATE, 0, GameState(state)};
    CStateChecksums::SEntry* const countryEntries = list.data() + 1;
    CStateChecksums::SEntry* const provinceEntries = countryEntries + countries.size();
    CStateChecksums::SEntry* const unitEntries = provinceEntries + provinces.size();
    CStateChecksums::SEntry* const warEntries = unitEntries + units.size();
    // A country's relations are hundreds of lines: a few countries a share.
    ForEachShared(countries, 4, [countryEntries](const CCountry& country, size_t i)
    { countryEntries[i] = {CStateChecksums::OBJECT_COUNTRY, country.GetCountryTag().GetIndex(), Country(country)}; },
                  [](const CCountry&) {}, [](const CCountry&) {});
    ForEachShared(provinces, SHARE, [provinceEntries](const CProvince& province, size_t i)
    { provinceEntries[i] = {CStateChecksums::OBJECT_PROVINCE, province.GetId(), Province(province)}; },
                  PrefetchProvince, PrefetchProvinceParts);
    ForEachShared(units, SHARE, [unitEntries](const CUnit& unit, size_t i)
    { unitEntries[i] = {CStateChecksums::OBJECT_UNIT, static_cast<int32_t>(unit.GetId().GetNumber()), Unit(unit)}; },
                  PrefetchUnit, PrefetchUnitParts);
    int32_t place = 0;
    for (const CWar* war : state.m_ActiveWars)
    {
      warEntries[place] = {CStateChecksums::OBJECT_WAR, place, War(*war)};
      ++place;
    }
    return list;
  }

private:
  static constexpr size_t FAR = 12;
  static constexpr size_t NEAR = 4;
  static constexpr size_t LINE = 64;
  // The objects of a worker's share.
  static constexpr size_t SHARE = 512;

  // step(object, place) for every object, the objects' shares on the worker threads; far(object) and
  // near(object) name the lines of an object FAR and NEAR places on.
  template <typename T, typename Step, typename Far, typename Near>
  static void ForEachShared(const std::vector<const T*>& objects, size_t share, Step&& step, Far&& far, Near&& near)
  {
    tbb::parallel_for(tbb::blocked_range<size_t>(0, objects.size(), share),
                      [&](const tbb::blocked_range<size_t>& range)
                      {
                        for (size_t i = range.begin(); i < range.end(); ++i)
                        {
                          if (i + FAR < range.end())
                            far(*objects[i + FAR]);
                          if (i + NEAR < range.end())
                            near(*objects[i + NEAR]);
                          step(*objects[i], i);
                        }
                      });
  }

  // The layout of the large objects decides which of their lines the walks ask for: the members hashed sit in a
  // few of them.
  static void PrefetchFirstLines(const void* object, size_t lines)
  {
    for (size_t line = 0; line < lines; ++line)
      PrefetchForRead(static_cast<const char*>(object) + line * LINE);
  }
  static void PrefetchProvince(const CProvince& province)
  {
    PrefetchForRead(&province.GetOwner());
    PrefetchForRead(&province.GetPool());
    PrefetchFirstLines(&province, 4);
  }
  static void PrefetchProvinceParts(const CProvince& province)
  {
    PrefetchFirstLines(&province.GetProvinceEconomy(), 2);
    PrefetchForRead(&province.GetPopulation());
  }
  static void PrefetchUnit(const CUnit& unit)
  {
    PrefetchFirstLines(&unit, 3);
    PrefetchForRead(&unit.GetOwner());
    PrefetchForRead(reinterpret_cast<const char*>(&unit.GetOwner()) + LINE);
    PrefetchForRead(&unit.GetSubUnits());
  }
  static void PrefetchUnitParts(const CUnit& unit)
  {
    PrefetchForRead(unit.GetSubUnits().data());
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
      PrefetchFirstLines(subUnit.get(), 3);
    PrefetchForRead(unit.GetLocation());
  }
};

CStateChecksums::List CStateChecksums::Compute(const CGameState& state) { return CStateChecksumWalk::Compute(state); }

uint64_t CStateChecksums::Total(const List& list)
{
  CObjectHash hash;
  for (const SEntry& entry : list)
  {
    hash.Add(entry.kind);
    hash.Add(entry.id);
    hash.Add(static_cast<uint32_t>(entry.value));
    hash.Add(static_cast<uint32_t>(entry.value >> 32));
  }
  return hash.Get();
}

std::string CStateChecksums::Describe(const SEntry& entry)
{
  switch (entry.kind)
  {
  case OBJECT_GAME_STATE:
    return "game state";
  case OBJECT_COUNTRY:
  {
    const CCountry* country = CCountryDataBase::GetInstance()->GetCountry(entry.id);
    return "country " + (country != nullptr ? std::string(country->GetCountryTag().GetTag()) : std::to_string(entry.id));
  }
  case OBJECT_PROVINCE:
    return "province " + std::to_string(entry.id);
  case OBJECT_UNIT:
    return "unit " + std::to_string(static_cast<uint32_t>(entry.id));
  case OBJECT_WAR:
    return "war " + std::to_string(entry.id);
  default:
    return "object " + std::to_string(entry.kind) + " " + std::to_string(entry.id);
  }
}

const CStateChecksums::SEntry* CStateChecksums::FindFirstDifference(const List& mine, const List& theirs)
{
  const size_t common = std::min(mine.size(), theirs.size());
  for (size_t i = 0; i < common; ++i)
    if (!(mine[i] == theirs[i]))
      return &mine[i];
  if (mine.size() > common)
    return &mine[common];
  return theirs.size() > common ? &theirs[common] : nullptr;
}

void CStateChecksums::RecordDay(int32_t hours, List list)
{
  m_Days.push_back({hours, std::move(list)});
  if (m_Days.size() > KEPT_DAYS)
    m_Days.erase(m_Days.begin());
  m_Unsent = true;
}

const CStateChecksums::List* CStateChecksums::FindDay(int32_t hours) const
{
  for (const SDay& day : m_Days)
    if (day.hours == hours)
      return &day.list;
  return nullptr;
}

bool CStateChecksums::TakeUnsent(int32_t& hours, uint64_t& total)
{
  if (!m_Unsent || m_Days.empty())
    return false;
  m_Unsent = false;
  hours = m_Days.back().hours;
  total = Total(m_Days.back().list);
  return true;
}

void CStateChecksums::KeepReported(const SReported& reported)
{
  // A machine far ahead fills no more than the days a lagging one keeps.
  if (m_Reported.size() >= KEPT_DAYS * 8)
    m_Reported.erase(m_Reported.begin());
  m_Reported.push_back(reported);
}

std::vector<CStateChecksums::SReported> CStateChecksums::TakeReported(int32_t hours)
{
  std::vector<SReported> taken;
  for (auto it = m_Reported.begin(); it != m_Reported.end();)
    if (it->hours == hours)
    {
      taken.push_back(*it);
      it = m_Reported.erase(it);
    }
    else
      ++it;
  return taken;
}

void CStateChecksums::Reset()
{
  m_Days.clear();
  m_Unsent = false;
  m_Reported.clear();
  m_PostedList = false;
}
