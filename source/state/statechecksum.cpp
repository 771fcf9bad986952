#include "state/statechecksum.h"

#include "core/random.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "economy/building.h"
#include "economy/economybuilding.h"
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
    for (const std::unique_ptr<CDiplomacyStatus>& relation : country.GetDiplomacyList())
      if (relation != nullptr)
      {
        hash.Add(relation->GetValue());
        hash.Add(relation->GetWar() != nullptr);
      }
    return hash.Get();
  }

  static uint64_t Province(const CProvince& province)
  {
    CObjectHash hash;
    hash.Add(province.GetOwner());
    hash.Add(province.GetController());
    hash.Add(province.GetPool());
    for (const CFixedPoint value : {province.GetInfrastructure(), province.GetNationalism(), province.GetManpower()})
      hash.Add(value);
    hash.Add(province.GetWarValue());
    for (const std::unique_ptr<CProvinceBuilding>& building : province.GetBuildings())
      if (building != nullptr)
      {
        hash.Add(building->GetCurrent());
        hash.Add(building->GetMax());
      }
    const CProvinceEconomy& economy = province.GetProvinceEconomy();
    hash.Add(economy.GetIncome());
    hash.Add(economy.GetServices());
    if (const CEconomyBuilding* factory = economy.GetEconomyBuilding())
    {
      hash.Add(factory->GetCurrent());
      hash.Add(factory->GetBalance());
    }
    hash.Add(province.GetPopulation().GetTotalPopulation());
    return hash.Get();
  }

  static uint64_t Unit(const CUnit& unit)
  {
    CObjectHash hash;
    hash.Add(unit.GetId().GetType());
    hash.Add(unit.GetOwner());
    hash.Add(unit.GetLocation());
    hash.Add(static_cast<int32_t>(unit.GetUnitKind()));
    hash.Add(unit.GetParent() != nullptr ? unit.GetParent()->GetId().GetNumber() : 0u);
    hash.Add(unit.GetOrderType());
    hash.Add(static_cast<int32_t>(unit.GetPath().size()));
    hash.Add(unit.GetProgress());
    hash.Add(unit.IsRetreating());
    hash.Add(unit.IsInCombat());
    hash.Add(unit.GetSupplies());
    hash.Add(unit.GetFuel());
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
    CStateChecksums::List list;
    list.reserve(1 + state.GetCountries().size() + state.GetProvinces().size() + state.m_ActiveWars.GetSize());
    list.push_back({CStateChecksums::OBJECT_GAME_STATE, 0, GameState(state)});
    for (const CCountry* country : state.GetCountries())
      if (country != nullptr)
        list.push_back({CStateChecksums::OBJECT_COUNTRY, country->GetCountryTag().GetIndex(), Country(*country)});
    for (const CProvince* province : state.GetProvinces())
      if (province != nullptr)
        list.push_back({CStateChecksums::OBJECT_PROVINCE, province->GetId(), Province(*province)});
    for (const CCountry* country : state.GetCountries())
      if (country != nullptr)
        for (const CUnit* unit : country->GetUnits())
          list.push_back({CStateChecksums::OBJECT_UNIT, static_cast<int32_t>(unit->GetId().GetNumber()), Unit(*unit)});
    int32_t place = 0;
    for (const CWar* war : state.m_ActiveWars)
      list.push_back({CStateChecksums::OBJECT_WAR, place++, War(*war)});
    return list;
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
