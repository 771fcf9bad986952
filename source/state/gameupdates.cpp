// The hourly, daily, monthly and yearly updates: each walks the game state's lists in their order and runs
// the steps of provinces, countries, regions, the economy, rebels, organisations and events in a fixed
// order, the same on every machine.
#include "state/gamestate.h"
#include "state/dayworkers.h"

#include "ai/aivaluations.h"
#include "core/assert.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "country/provincewalk.h"
#include "config/defines.h"
#include "country/country.h"
#include "country/knowledgeday.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/organisation.h"
#include "economy/building.h"
#include "economy/economyfactors.h"
#include "economy/economygoods.h"
#include "economy/worldmarket.h"
#include "events/eventmanager.h"
#include "events/victoryconditions.h"
#include "ingame/ingameidler.h"
#include "ledger/graphstatistics.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/weatherkeypass.h"
#include "net/session.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/rebelfaction.h"
#include "province/blockadeshares.h"
#include "province/hourwalk.h"
#include "province/province.h"
#include "province/revoltrisk.h"
#include "state/logswitches.h"
#include "state/provinceknowledge.h"
#include "state/tradepartners.h"
#include "system/clock.h"
#include "unit/hourlychecks.h"
#include "unit/unit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// The daily resource check names the country at this place of the list, when the list is that long.
constexpr size_t RESOURCE_CHECK_POSITION = 181;

int32_t IdOf(const CUnit* unit) { return static_cast<int32_t>(unit->GetId().GetNumber()); }

// The map's regions, none without a map.
const std::vector<std::unique_ptr<CRegion>>& Regions()
{
  static const std::vector<std::unique_ptr<CRegion>> none;
  const CMap* map = GetMap();
  return map != nullptr ? map->GetRegionList() : none;
}

// The day's walks over every province's economy wait on memory: the province, its economy, the economy's first
// resource or its building, the province's modifier values, its first region and its people each lie in objects
// of their own. Each is asked for a few provinces ahead, in stages, so that a stage reads only what an earlier one
// brought in; the calls and their order are the plain loop's. A walk names what its step reads.
enum EEconomyReads : unsigned
{
  // The first resource and the infrastructure modifier.
  READS_RESOURCES = 1,
  // The economy's building.
  READS_BUILDING = 2,
  // The list of the province's regions.
  READS_REGIONS = 4,
  // The population's totals and what it bought.
  READS_PURCHASES = 8,
};

template <unsigned Reads, typename Step>
void ForEachProvinceEconomy(CProvince* const* provinces, size_t count, Step&& step)
{
  constexpr size_t FAR = 12;
  constexpr size_t MIDDLE = 6;
  constexpr size_t NEAR = 3;
  for (size_t i = 0; i < count; ++i)
  {
    if (i + FAR < count && provinces[i + FAR] != nullptr)
    {
      PrefetchProvinceLines(*provinces[i + FAR]);
      if constexpr ((Reads & READS_RESOURCES) != 0)
        PrefetchForRead(&provinces[i + FAR]->GetProvinceModifier());
      if constexpr ((Reads & READS_REGIONS) != 0)
        PrefetchForRead(&provinces[i + FAR]->GetRegions());
    }
    if (i + MIDDLE < count && provinces[i + MIDDLE] != nullptr)
    {
      const CProvince& province = *provinces[i + MIDDLE];
      const CProvinceEconomy& economy = province.GetProvinceEconomy();
      PrefetchForRead(&economy);
      PrefetchForRead(reinterpret_cast<const char*>(&economy) + 64);
      PrefetchForRead(reinterpret_cast<const char*>(&economy) + 128);
      if constexpr ((Reads & READS_RESOURCES) != 0)
      {
        const CModifier& modifier = province.GetProvinceModifier();
        if (modifier.GetSlotCount() > MODIFIER_INFRASTRUCTURE)
          PrefetchForRead(&modifier.GetEntry(MODIFIER_INFRASTRUCTURE));
      }
      if constexpr ((Reads & READS_REGIONS) != 0)
        if (!province.GetRegions().empty())
          PrefetchForRead(province.GetRegions().data());
      if constexpr ((Reads & READS_PURCHASES) != 0)
      {
        const char* people = reinterpret_cast<const char*>(&province.GetPopulation());
        PrefetchLinesForRead(people, people + 63);
      }
    }
    if (i + NEAR < count && provinces[i + NEAR] != nullptr)
    {
      const CProvinceEconomy& economy = provinces[i + NEAR]->GetProvinceEconomy();
      if constexpr ((Reads & READS_RESOURCES) != 0)
      {
        if (!economy.GetResources().empty())
          PrefetchForRead(economy.GetResources().front().get());
      }
      if constexpr ((Reads & READS_BUILDING) != 0)
        if (const CEconomyBuilding* building = economy.GetEconomyBuilding())
        {
          PrefetchForRead(building);
          PrefetchForRead(reinterpret_cast<const char*>(building) + 64);
        }
      if constexpr ((Reads & READS_PURCHASES) != 0)
        if (const std::vector<CFixedPoint>& bought = economy.GetGoodsBoughtTable(); !bought.empty())
          PrefetchLinesForRead(bought.data(), &bought.back());
    }
    if (provinces[i] != nullptr)
      step(*provinces[i]);
  }
}

// Lists the units each province's supply tally reads, in its order (the province's own, then those of its air
// base and of its naval base), a few provinces ahead of the tally, so that the tally can ask for the lines of the
// units it comes to next. Only the lists' nodes are read here; the provinces' lines and their lists' first nodes
// are asked for further ahead.
class CTalliedUnits
{
public:
  // With the map's list of the provinces that may hold units of their own or based units (null: any may), only
  // those are visited: any other's tally finds no unit and adds nothing.
  CTalliedUnits(const std::vector<CProvince*>& provinces, const std::vector<uint64_t>* occupied)
      : m_Provinces(provinces)
  {
    m_Units.clear();
    m_Visits.clear();
    if (occupied != nullptr)
    {
      for (size_t word = 0; word < occupied->size(); ++word)
        for (uint64_t bits = (*occupied)[word]; bits != 0; bits &= bits - 1)
          if (const size_t at = word * 64 + static_cast<size_t>(std::countr_zero(bits)); at < provinces.size())
            m_Visits.push_back(static_cast<uint32_t>(at));
    }
    else
      for (size_t at = 0; at < provinces.size(); ++at)
        m_Visits.push_back(static_cast<uint32_t>(at));
    m_Ends.resize(m_Visits.size());
  }

  // Lists every visit before `end`.
  void ListUpTo(size_t end)
  {
    for (end = std::min(end, m_Visits.size()); m_Listed < end; ++m_Listed)
    {
      // The controller, the units and both bases' pointers: the record's first three lines; the supplier beside
      // the convoys, and the pool the tally adds to.
      if (const CProvince* ahead = Ahead(16))
      {
        PrefetchLines(ahead, 3);
        PrefetchForRead(&ahead->GetConvoys());
        PrefetchForWrite(&ahead->GetPool());
      }
      if (CProvince* ahead = Ahead(11))
        for (const CUnitBaseProvince* base : {&ahead->GetAirBase(), &ahead->GetNavalBase()})
          PrefetchForRead(&base->GetUnits());
      if (const CProvince* ahead = Ahead(8))
      {
        PrefetchForRead(ahead->GetUnits().GetHead());
        if (const size_t supplier = static_cast<size_t>(ahead->GetSupplierProvince()); supplier > 0 && supplier < m_Provinces.size())
          if (const CProvince* pool = m_Provinces[supplier])
            PrefetchForWrite(&pool->GetPool());
      }
      // Each list's first three nodes, one a stage: most provinces hold no more.
      if (CProvince* ahead = Ahead(6))
        ForEachBaseList(*ahead, [](const CList<CUnit*>& units) { PrefetchForRead(units.GetHead()); });
      if (CProvince* ahead = Ahead(4))
        ForEachList(*ahead, AskSecondNode);
      if (CProvince* ahead = Ahead(2))
        ForEachList(*ahead, AskThirdNode);
      if (CProvince* province = m_Provinces[m_Visits[m_Listed]])
        ForEachList(*province, [this](const CList<CUnit*>& units)
        {
          for (const CUnit* unit : units)
            m_Units.push_back(unit);
        });
      m_Ends[m_Listed] = m_Units.size();
    }
  }
  size_t Visits() const { return m_Visits.size(); }
  CProvince* Province(size_t visit) const { return m_Provinces[m_Visits[visit]]; }
  // Where the listed units of the visit end; listed already.
  size_t End(size_t visit) const { return m_Ends[visit]; }
  size_t Count() const { return m_Units.size(); }
  const CUnit& operator[](size_t at) const { return *m_Units[at]; }

private:
  CProvince* Ahead(size_t places) const
  {
    return m_Listed + places < m_Visits.size() ? m_Provinces[m_Visits[m_Listed + places]] : nullptr;
  }
  template <typename Step> static void ForEachList(CProvince& province, Step&& step)
  {
    step(province.GetUnits());
    ForEachBaseList(province, step);
  }
  template <typename Step> static void ForEachBaseList(CProvince& province, Step&& step)
  {
    step(province.GetAirBase().GetUnits());
    step(province.GetNavalBase().GetUnits());
  }
  static void AskSecondNode(const CList<CUnit*>& units)
  {
    if (const auto* node = units.GetHead())
      PrefetchForRead(node->next);
  }
  static void AskThirdNode(const CList<CUnit*>& units)
  {
    if (const auto* node = units.GetHead(); node != nullptr && node->next != nullptr)
      PrefetchForRead(node->next->next);
  }

  const std::vector<CProvince*>& m_Provinces;
  size_t m_Listed = 0;
  // Kept from day to day: the day allocates nothing.
  static thread_local std::vector<uint32_t> m_Visits;
  static thread_local std::vector<const CUnit*> m_Units;
  static thread_local std::vector<size_t> m_Ends;
};

thread_local std::vector<uint32_t> CTalliedUnits::m_Visits;
thread_local std::vector<const CUnit*> CTalliedUnits::m_Units;
thread_local std::vector<size_t> CTalliedUnits::m_Ends;
} // namespace

void ShareOutTheDaysWorkers(const CGameState& state)
{
  const std::vector<std::unique_ptr<CRegion>>& regions = Regions();
  // The regions' provinces in the walks' order, one list of them all: a region holds a few provinces, and the
  // walks ask for those of the regions further on. Nothing of the day's workers changes a region's provinces.
  static thread_local std::vector<CProvince*> listed;
  static thread_local std::vector<size_t> endOf;
  listed.clear();
  endOf.clear();
  for (const std::unique_ptr<CRegion>& region : regions)
  {
    for (const int32_t id : region->GetProvinces())
      if (CProvince* province = state.GetProvince(id))
        listed.push_back(province);
    endOf.push_back(listed.size());
  }
  {
    // Each province's population is read through a pointer on its first lines.
    constexpr size_t FAR = 16;
    constexpr size_t NEAR = 8;
    size_t farAt = 0;
    size_t nearAt = 0;
    for (size_t index = 0; index < regions.size(); ++index)
    {
      for (; farAt < std::min(listed.size(), endOf[index] + FAR); ++farAt)
        PrefetchProvinceLines(*listed[farAt]);
      for (; nearAt < std::min(listed.size(), endOf[index] + NEAR); ++nearAt)
        PrefetchForRead(&listed[nearAt]->GetPopulation());
      state.Trace("CRegion::InitFreeWorkers", regions[index]->GetID());
      regions[index]->InitFreeWorkers();
    }
  }
  state.Trace("CWorldMarket::BeginDay");
  CWorldMarket::GetInstance()->BeginDay();
  // No modifier changes while the workers are shared out: each owner's factors are looked up once.
  CEconomyFactors factors;
  const std::vector<CProvince*>& provinces = state.GetProvinces();
  ForEachProvinceEconomy<READS_RESOURCES | READS_REGIONS>(provinces.data(), provinces.size(),
                                                  [&state, &factors](CProvince& province)
  {
    state.Trace("CProvinceEconomy::DistributeRGO", province.GetId());
    province.GetProvinceEconomy().DistributeRGO(&factors);
  });
  // Each region's provinces in turn, its factories sorted after them; the economies are asked for ahead across
  // the regions.
  size_t next = 0;
  size_t open = 0;
  // Sorted once the workers are shared, while the region's economies are still at hand: sharing the workers
  // neither reads the order nor changes a factory's income.
  const auto closeRegionsBefore = [&](size_t at)
  {
    while (open < regions.size() && endOf[open] <= at)
    {
      regions[open]->UpdateFactoryProvinces();
      if (++open < regions.size())
        state.Trace("CRegion::UpdateFactoryProvinces", regions[open]->GetID());
    }
  };
  if (!regions.empty())
    state.Trace("CRegion::UpdateFactoryProvinces", regions.front()->GetID());
  closeRegionsBefore(0);
  ForEachProvinceEconomy<READS_BUILDING | READS_REGIONS>(listed.data(), listed.size(),
                                                 [&state, &factors, &next, &closeRegionsBefore](CProvince& province)
  {
    state.Trace("CProvinceEconomy::DistributeWorkforce", province.GetId());
    province.GetProvinceEconomy().DistributeWorkforce(&factors);
    closeRegionsBefore(++next);
  });
  closeRegionsBefore(listed.size());
}

double CGameState::ClockTime() const { return m_Clock != nullptr ? m_Clock->GetTime() : 0.0; }

double CGameState::GetUpdateSeconds(int32_t stretch) const
{
  return stretch >= 0 && stretch < STRETCH_COUNT ? m_UpdateSeconds[static_cast<size_t>(stretch)] : 0.0;
}

void CGameState::UpdateSupplyDistances()
{
  const double start = ClockTime();
  m_SupplyDistancesOutdated = false;
  m_SupplyDistances.Update(m_Provinces, m_Countries);
  m_UpdateSeconds[STRETCH_SUPPLY_RECOMPUTATION] += ClockTime() - start;
}

template <typename Step> void CGameState::ForEachControlledLandProvince(const CCountry& country, Step step) const
{
  ForEachListedLandProvince(*this, country.GetControlledIds(), [](const CProvince&) {}, step);
}

// --- Hourly ---

void CGameState::HourlyUpdate()
{
  Trace("CGameState::HourlyUpdate");
  const int32_t hours = m_Date.GetHours() - CTorDate::EPOCH_HOURS;
  CProvince::SetGlobalTime(hours % 24, m_Date.GetMonthOfYear());

  double start = ClockTime();
  if (m_SupplyDistancesOutdated)
  {
    Trace("CGameState::UpdateSupplyDistances");
    UpdateSupplyDistances();
  }
  double now = ClockTime();
  m_UpdateSeconds[STRETCH_SUPPLY_DISTANCES] += now - start;

  start = now;
  Trace("CWeatherManager::Update");
  m_WeatherManager.Update(m_Provinces);
  now = ClockTime();
  m_UpdateSeconds[STRETCH_WEATHER] += now - start;

  start = now;
  m_HourUnits.clear();
  for (size_t at = 0, count = m_Countries.size(); at < count; ++at)
  {
    // The next countries' first lines arrive while this one's hour runs: a country's own three on, then what
    // they point to, a stage a country, each stage reading lines the one before brought in.
    for (size_t stage = 0; stage < 3; ++stage)
      if (at + 3 - stage < count)
        m_Countries[at + 3 - stage]->AskAheadForHour(static_cast<int32_t>(stage));
    CCountry* country = m_Countries[at];
    Trace("CCountry::HourlyUpdate", country->GetCountryTag().GetIndex());
    country->HourlyUpdate(m_HourUnits);
  }
  now = ClockTime();
  m_UpdateSeconds[STRETCH_COUNTRIES] += now - start;

  start = now;
  // The checks queue deletions and post commands: every unit of the list lives until the loop ends.
  for (size_t index = 0, count = m_HourUnits.size(); index < count; ++index)
  {
    if (index + 8 < count)
      AskAheadForHourlyChecks(*m_HourUnits[index + 8], 0);
    if (index + 5 < count)
      AskAheadForHourlyChecks(*m_HourUnits[index + 5], 1);
    if (index + 3 < count)
      AskAheadForHourlyChecks(*m_HourUnits[index + 3], 2);
    if (index + 1 < count)
      AskAheadForHourlyChecks(*m_HourUnits[index + 1], 3);
    CUnit* unit = m_HourUnits[index];
    Trace("CUnit::HourlyChecks", IdOf(unit));
    unit->HourlyChecks();
  }
  for (size_t at = 0, count = m_Countries.size(); at < count; ++at)
  {
    if (at + 2 < count)
      m_Countries[at + 2]->AskAheadForHour(3);
    CCountry* country = m_Countries[at];
    Trace("CCountry::HourlyUnitUpdate", country->GetCountryTag().GetIndex());
    country->HourlyUnitUpdate();
  }
  // No province's hour changes the defines.
  {
    const CWeatherKeyPass weatherKeys;
    // A trace names every province, as it always has.
    if (m_UpdateTrace)
    {
      for (CProvince* province : m_Provinces)
        if (province != nullptr)
        {
          Trace("CProvince::HourlyUpdate", province->GetId());
          province->HourlyUpdate();
        }
      CProvinceHourWalk::Get().Forget();
    }
    else
      CProvinceHourWalk::Get().Step(m_Provinces);
  }
  {
    // Sea zones with ships update the blockades of their ports: each owner's share is counted once, after them.
    const CBlockadeShareScope shares;
    const CMap* map = GetMap();
    // Only a province with units or a blockade has a follow-up, and the map keeps their ids for this list: only
    // those are visited, in id order. The word is read again after each visit, as a sea zone's visit blockades
    // or frees ports further on. A trace names every province, as it always has.
    if (const std::vector<uint64_t>* work = map != nullptr && !m_UpdateTrace ? map->GetFollowUpIds(m_Provinces) : nullptr)
    {
      // No follow-up changes the list of provinces.
      const size_t count = m_Provinces.size();
      CProvince* const* provinces = m_Provinces.data();
      const size_t words = work->size();
      // The provinces visited lie far apart: a cursor of its own runs FOLLOW_AHEAD visits ahead and asks for one
      // province a visit, from the words as they stand when it reaches them (a bit set or cleared meanwhile only
      // misses or wastes an ask). Asking for a whole word's provinces at once overran the lines a core can wait on.
      constexpr size_t FOLLOW_AHEAD = 16;
      size_t aheadWord = 0;
      uint64_t aheadBits = words > 0 ? (*work)[0] : 0;
      const auto askNext = [&]
      {
        while (aheadBits == 0)
        {
          if (aheadWord + 1 >= words)
            return;
          aheadBits = (*work)[++aheadWord];
        }
        const size_t at = aheadWord * 64 + static_cast<size_t>(std::countr_zero(aheadBits));
        aheadBits &= aheadBits - 1;
        if (at < count && provinces[at] != nullptr)
          provinces[at]->PrefetchFollowUp();
      };
      for (size_t asked = 0; asked < FOLLOW_AHEAD; ++asked)
        askNext();
      for (size_t word = 0; word < words; ++word)
      {
        for (uint64_t bits = (*work)[word]; bits != 0;)
        {
          const size_t at = word * 64 + static_cast<size_t>(std::countr_zero(bits));
          if (at >= count)
            break;
          askNext();
          if (CProvince* province = provinces[at])
            province->HourlyFollowUp();
          const size_t next = at % 64 + 1;
          bits = next < 64 ? (*work)[word] & (~uint64_t{0} << next) : 0;
        }
      }
    }
    else
      // Most provinces' follow-up is then two reads, far shorter than a line's way from memory: 32 ahead.
      ForEachPrefetched(
          m_Provinces, [](const CProvince& province) { province.PrefetchFollowUp(); },
          [this](CProvince& province)
          {
            // The id lies on a line the follow-up does not read: it is read only for a trace.
            if (m_UpdateTrace)
              Trace("CProvince::HourlyFollowUp", province.GetId());
            province.HourlyFollowUp();
          },
          32);
  }
  now = ClockTime();
  m_UpdateSeconds[STRETCH_UNITS_AND_PROVINCES] += now - start;

  m_AIRanThisHour = true;
  start = now;
  Trace("CCombatManager::HourlyUpdate");
  m_CombatManager.HourlyUpdate(m_Idler);
  Trace("CGameState::UpdateConvoyAreas");
  UpdateConvoyAreas();
  m_UpdateSeconds[STRETCH_COMBATS_AND_CONVOYS] += ClockTime() - start;

  if (!m_AIStopped)
  {
    m_AIRanThisHour = false;
    return;
  }
  // The AI is stopped (the tutorial): what waits for an AI country's answer is answered here. Only the tick
  // issuer posts the answers, which every machine would otherwise post once each; every machine empties the
  // lists alike.
  const CSession* issuer = GetIdlerSession();
  const bool issues = issuer != nullptr && issuer->IsServer();
  for (size_t index = 0; index < m_Countries.size(); ++index)
  {
    if (m_Controllers[index] != 0)
      continue;
    CCountry* country = m_Countries[index];
    if (issues)
    {
      const CInGameIdler* idler = country->GetInGameIdler() != nullptr ? country->GetInGameIdler() : m_Idler;
      CSession* session = idler != nullptr ? idler->GetSession() : nullptr;
      for (CDiplomaticAction* action : country->GetPendingActions())
      {
        if (!action->RequiresAnswer() || action->GetType() != CDiplomaticAction::PROPOSE)
          continue;
        Trace("CDiplomaticAction::CreateCommand", country->GetCountryTag().GetIndex());
        action->SetType(CDiplomaticAction::ACCEPT);
        std::unique_ptr<CCommand> command = action->CreateCommand();
        if (session != nullptr && command != nullptr)
          session->PostCommand(std::move(command));
      }
    }
    Trace("CCountry::ClearPendingActions", country->GetCountryTag().GetIndex());
    country->ClearPendingActions();
  }
}

// --- Daily ---

void CGameState::DailyUpdate()
{
  Trace("CGameState::DailyUpdate");
  // The day's walks ask of the log switches for every province and unit: they are read once.
  const CLogSwitchesScope logSwitches;
  // The day's marks are a developer's trace: they go to the debug log while it is on, never to the error log.
  const bool traced = IsLogCategoryEnabled(LOG_VAK_DEBUG);
  if (traced)
    KLOG(LOG_VAK_DEBUG) << "STARTING MY LITTLE RESOURCE CHECKS ON DAILY" << std::endl;
  if (traced && m_Countries.size() > RESOURCE_CHECK_POSITION)
  {
    const CCountry* country = m_Countries[RESOURCE_CHECK_POSITION];
    KLOG(LOG_VAK_DEBUG) << country->GetCountryTag().GetTag() << " now has money: "
                        << CString(country->GetPool().Get(GOODS_MONEY), 3) << std::endl;
  }

  const std::vector<std::unique_ptr<CRegion>>& regions = Regions();
  if (!m_RegionsCounted)
  {
    for (const std::unique_ptr<CRegion>& region : regions)
    {
      Trace("CRegion::UpdateFactoryCount", region->GetID());
      region->UpdateFactoryCount();
    }
    m_RegionsCounted = true;
  }
  ShareOutTheDaysWorkers(*this);

  RunDailyTrade();

  const bool arcade = m_GamePlaySettings.GetMode() >= CGamePlaySettings::MODE_ARCADE;
  if (!arcade && m_SupplyDistancesOutdated)
  {
    Trace("CGameState::UpdateSupplyDistances");
    UpdateSupplyDistances();
  }
  for (CCountry* country : m_Countries)
  {
    Trace("CCountry::ResetDailyGoodsPools", country->GetCountryTag().GetIndex());
    country->ResetDailyGoodsPools();
  }
  for (auto& [id, organisation] : m_DiplomaticOrganisations)
  {
    Trace("CDiplomaticOrganisation::DailyUpdate", static_cast<int32_t>(id));
    organisation->DailyUpdate();
  }
  if (!arcade)
  {
    // An acting capital's pool is its country's stock: emptied each day, every country would lose its money,
    // supplies and fuel overnight.
    std::vector<const CProvince*> stocks;
    for (const CCountry* country : m_Countries)
      if (!country->IsGovernmentInExile())
        if (const CProvince* capital = country->GetActingCapitalLocation())
          stocks.push_back(capital);
    std::sort(stocks.begin(), stocks.end());
    for (CProvince* province : m_Provinces)
      if (province != nullptr)
      {
        Trace("CProvince::SwapDrawnPools", province->GetId());
        province->SwapDrawnPools(std::binary_search(stocks.begin(), stocks.end(), province));
      }
    // Each province's tally reads its units one after the other, every unit a few misses on lines no earlier step
    // of the day brought in, and reaches them through list nodes. The lists are walked first, their nodes only,
    // into one array in the tally's order; the tally then asks for each unit's lines a few units ahead, in stages,
    // each from addresses an earlier stage brought in. The calls and their order are those of the plain loop over
    // the provinces the map names for it (a tally finds units only where units stand or are based); a trace, and
    // the supply log, name every province, as they always have.
    const CMap* map = GetMap();
    const bool everyProvince = m_UpdateTrace || IsLogCategoryEnabled(LOG_SUPPLY_FUEL) || map == nullptr;
    CTalliedUnits tallied(m_Provinces, everyProvince ? nullptr : map->GetFollowUpIds(m_Provinces));
    // The listing runs far enough ahead that the unit stages find as many units listed as they ask ahead.
    constexpr size_t TALLY_LISTED_AHEAD = 16;
    constexpr size_t TALLY_UNIT_FAR = 32;
    constexpr size_t TALLY_UNIT_NEAR = 12;
    size_t far = 0;
    size_t near = 0;
    for (size_t visit = 0, visits = tallied.Visits(); visit < visits; ++visit)
    {
      tallied.ListUpTo(visit + TALLY_LISTED_AHEAD + 1);
      // The unit's order, kind and owner, parent, and its sub-unit list, stamp, memo and leader.
      for (const size_t last = std::min(tallied.End(visit) + TALLY_UNIT_FAR, tallied.Count()); far < last; ++far)
      {
        const CUnit& unit = tallied[far];
        PrefetchLinesForRead(&unit.GetPath(), &unit.GetStartDate());
        PrefetchLinesForRead(reinterpret_cast<const char*>(&unit.GetOwner()) - 10, &unit.GetOwner());
        // The parent's pointer, which the leader's factor reads, follows the timed modifiers.
        PrefetchForRead(&unit.GetTimedModifiers() + 1);
        PrefetchLinesForRead(&unit.GetSubUnits(), &unit.GetPlan());
      }
      // What those lines point to: the order and the kept needs. The parents the leader's factor reads are shared
      // by many units and mostly at hand: asking for theirs as well cost more than it saved.
      for (const size_t last = std::min(tallied.End(visit) + TALLY_UNIT_NEAR, tallied.Count()); near < last; ++near)
      {
        const CUnit& unit = tallied[near];
        PrefetchForRead(unit.GetOrder());
        if (!unit.GetSubUnits().empty())
          PrefetchForRead(&unit.GetConsumptionMemo());
      }
      CProvince* province = tallied.Province(visit);
      if (province == nullptr)
        continue;
      Trace("CProvince::DumpSupplyInfo", province->GetId());
      CFixedPoint supplies;
      CFixedPoint fuel;
      province->DumpSupplyInfo(supplies, fuel);
      if (supplies <= CFixedPoint() && fuel <= CFixedPoint())
        continue;
      CProvince* supplier = province->GetSupplierProvince() > 0 ? GetProvince(province->GetSupplierProvince()) : nullptr;
      for (CProvince* target : {province, supplier})
      {
        if (target == nullptr)
          continue;
        CGoodsPool& pool = target->GetPool();
        pool.Set(GOODS_SUPPLIES, pool.Get(GOODS_SUPPLIES) + supplies);
        pool.Set(GOODS_FUEL, pool.Get(GOODS_FUEL) + fuel);
      }
    }
  }

  const int32_t goodsCount = CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplateCount();
  const CWorldMarket* market = CWorldMarket::GetInstance();
  for (size_t index = 0; index < m_Countries.size(); ++index)
  {
    std::vector<CFixedPoint> balance(static_cast<size_t>(goodsCount));
    for (int32_t goods = 0; goods < goodsCount; ++goods)
    {
      const SMarketFigures figures = market->GetMarketFigures(static_cast<int32_t>(index), goods);
      balance[static_cast<size_t>(goods)] = std::max(CFixedPoint(), figures.plusFirst + figures.plusSecond - figures.minus);
    }
    ForEachControlledLandProvince(*m_Countries[index], [this, &balance](CProvince& province)
    {
      Trace("CProvinceEconomy::ApplyGoodsBalance", province.GetId());
      province.GetProvinceEconomy().ApplyGoodsBalance(balance);
    });
  }

  // No owner or controller changes while the countries refresh and prepare their day: one table of the
  // provinces' holders serves every country's border walk.
  std::vector<int32_t> holders;
  CCountry::ListSettledHolders(*this, holders);
  {
    const CKnowledgeDayPartners partners(*this);
    for (CCountry* country : m_Countries)
    {
      const int32_t index = country->GetCountryTag().GetIndex();
      Trace("CCountry::ResetDailyTradePools", index);
      country->ResetDailyTradePools();
      Trace("CCountry::RefreshKnowledge", index);
      country->RefreshKnowledge(holders);
      Trace("CCountry::PrepareDay", index);
      country->PrepareDay();
    }
  }
  Trace("CGameState::UpdateConvoyAreas");
  UpdateConvoyAreas();
  // The strategies recalculated in this loop count each country's regiments once, and again only after its
  // units changed.
  CValuationCensus census;
  for (CCountry* country : m_Countries)
  {
    const int32_t index = country->GetCountryTag().GetIndex();
    Trace("CCountry::RefreshPactsAndStrategy", index);
    country->RefreshPactsAndStrategy();
    Trace("CCountry::DailyUpdate", index);
    country->DailyUpdate();
  }
  for (const CIdeologyGroup* group : CIdeologyDataBase::GetInstance()->GetIdeologyGroups())
    if (CFaction* faction = group->GetFaction(); faction->IsValid())
    {
      Trace("CFaction::SetMarked");
      faction->SetMarked(false);
      // The provinces' second pass sums the day's points afresh.
      faction->SetProvincePoints(CFixedPoint());
    }
  {
    // Each garrison is read by every neighbourhood that holds it: worked out once for the pass.
    const CGarrisonMemo garrisons;
    // A province's day reads a dozen lines spread over its record (the first ones, the modifier's, the goods
    // pools up to the buildings' list), its economy, its modifier values and every building record: asked for
    // ahead in stages, each stage from lines an earlier one brought in. Nothing of the day changes the list.
    constexpr size_t DAY_FAR = 12;
    constexpr size_t DAY_MIDDLE = 6;
    constexpr size_t DAY_NEAR = 3;
    CProvince* const* provinces = m_Provinces.data();
    const size_t count = m_Provinces.size();
    for (size_t index = 0; index < count; ++index)
    {
      if (index + DAY_FAR < count && provinces[index + DAY_FAR] != nullptr)
      {
        CProvince& ahead = *provinces[index + DAY_FAR];
        PrefetchLines(&ahead, 7);
        PrefetchLines(&ahead.GetProvinceModifier(), 3);
        PrefetchLinesForRead(&ahead.GetWeather(), reinterpret_cast<const char*>(&ahead.GetWeather()) + sizeof(CWeather) - 1);
        PrefetchLinesForRead(&ahead.GetCurrentProducing(), &ahead.GetBuildings() + 1);
      }
      if (index + DAY_MIDDLE < count && provinces[index + DAY_MIDDLE] != nullptr)
      {
        CProvince& ahead = *provinces[index + DAY_MIDDLE];
        PrefetchLines(&ahead.GetProvinceEconomy(), 3);
        const CModifier& modifier = ahead.GetProvinceModifier();
        if (modifier.GetSlotCount() > MODIFIER_GLOBAL_INFRASTRUCTURE)
        {
          PrefetchForRead(&modifier.GetEntry(MODIFIER_INFRASTRUCTURE));
          PrefetchForRead(&modifier.GetEntry(MODIFIER_GLOBAL_INFRASTRUCTURE));
        }
        if (const std::vector<std::unique_ptr<CProvinceBuilding>>& records = ahead.GetBuildings(); !records.empty())
          PrefetchLinesForRead(records.data(), &records.back());
      }
      // A record's levels lie past its first line whenever the record starts past a line's first quarter.
      if (index + DAY_NEAR < count && provinces[index + DAY_NEAR] != nullptr)
        for (const std::unique_ptr<CProvinceBuilding>& record : provinces[index + DAY_NEAR]->GetBuildings())
        {
          PrefetchForWrite(record.get());
          PrefetchForWrite(reinterpret_cast<const char*>(record.get()) + sizeof(CProvinceBuilding) - 1);
        }
      if (CProvince* province = provinces[index])
      {
        Trace("CProvince::DailyUpdate", province->GetId());
        province->DailyUpdate();
      }
    }
  }
  {
    // The second pass reads the record's first lines, its modifier, goods pool and guerrilla line, the owner
    // area with its supplier area, and the population with its bands: asked for ahead in stages as the first
    // pass does, each stage from lines an earlier one brought in.
    constexpr size_t SECOND_FAR = 12;
    constexpr size_t SECOND_MIDDLE = 6;
    constexpr size_t SECOND_NEAR = 3;
    CProvince* const* provinces = m_Provinces.data();
    const size_t count = m_Provinces.size();
    for (size_t index = 0; index < count; ++index)
    {
      if (index + SECOND_FAR < count && provinces[index + SECOND_FAR] != nullptr)
      {
        const CProvince& ahead = *provinces[index + SECOND_FAR];
        PrefetchLines(&ahead, 5);
        PrefetchLines(&ahead.GetProvinceModifier(), 3);
        PrefetchLinesForRead(&ahead.GetPool(), &ahead.GetPool() + 1);
        PrefetchForRead(&ahead.GetGuerrillasSender());
      }
      if (index + SECOND_MIDDLE < count && provinces[index + SECOND_MIDDLE] != nullptr)
      {
        const CProvince& ahead = *provinces[index + SECOND_MIDDLE];
        PrefetchLines(&ahead.GetPopulation(), 2);
        PrefetchForRead(ahead.GetOwnerArea());
        if (const CModifier& modifier = ahead.GetProvinceModifier(); modifier.GetSlotCount() > MODIFIER_LOCAL_MANPOWER_MODIFIER)
          PrefetchForRead(&modifier.GetEntry(MODIFIER_LOCAL_MANPOWER_MODIFIER));
      }
      if (index + SECOND_NEAR < count && provinces[index + SECOND_NEAR] != nullptr)
      {
        const CProvince& ahead = *provinces[index + SECOND_NEAR];
        if (const std::vector<int32_t>& bands = ahead.GetPopulation().GetBands(); !bands.empty())
          PrefetchLinesForRead(bands.data(), &bands.back());
        PrefetchForRead(ahead.GetOwnerArea()->GetSupplierArea());
      }
      if (CProvince* province = provinces[index])
      {
        Trace("CProvince::CheckEncirclement", province->GetId());
        province->CheckEncirclement();
      }
    }
  }
  Trace("CWorldMarket::EndDay");
  CWorldMarket::GetInstance()->EndDay();
  for (CCountry* country : m_Countries)
  {
    Trace("CCountry::UpdateAvailableBudget", country->GetCountryTag().GetIndex());
    country->UpdateAvailableBudget();
  }
  // A faction that ends during its move is gone before the events run.
  const CList<CRebelFaction*> factions = m_RebelFactions;
  for (CRebelFaction* faction : factions)
  {
    Trace("CRebelFaction::MoveUnits");
    faction->MoveUnits();
    if (faction->IsFinished())
    {
      m_RebelFactions.Remove(faction);
      faction->HandBackProvinces();
      delete faction;
    }
  }
  if (!m_AIStopped)
  {
    Trace("CEventManager::DailyUpdate");
    CEventManager::GetInstance()->DailyUpdate();
  }
  Trace("CGameState::ExpireProvinceKnowledge");
  ::ExpireProvinceKnowledge(*this);
  Trace("CGameState::RecomputeProvinceKnowledge");
  ::RecomputeProvinceKnowledge(*this);
  Trace("CVictoryConditionManager::DailyUpdate");
  const CDefines* defines = GetDefines();
  if (m_VictoryConditions->DailyUpdate(m_Date, defines != nullptr ? defines->GetEndDate() : CTorDate()))
  {
    UpdateMajorRating();
    // The player chooses whether to end the game or go on.
    if (m_Idler != nullptr)
      m_Idler->ConfirmResign();
  }
  if (traced)
    KLOG(LOG_VAK_DEBUG) << "ENDING DAILY UPDATE" << std::endl;
}

void CGameState::RunDailyTrade()
{
  // The day's tables are as large as the world and made again every day: their blocks stay with the thread
  // (every table is filled anew before it is read).
  struct STradeDay
  {
    std::vector<CProvince*> land;
    std::vector<size_t> firstOf;
    std::vector<size_t> trading;
    CTradeRelations relations;
    std::vector<std::vector<CCountry*>> orders;
    // Each country's order of the last day, by tag index: where the day's sort starts (any order gives the same
    // result; the last day's is nearly today's).
    std::vector<std::vector<int32_t>> previous;
  };
  thread_local STradeDay day;
  // Each country's controlled land provinces, gathered once for the four passes: nothing in them changes who
  // controls what.
  std::vector<CProvince*>& land = day.land;
  land.clear();
  std::vector<size_t>& firstOf = day.firstOf;
  firstOf.assign(m_Countries.size() + 1, 0);
  for (size_t position = 0; position < m_Countries.size(); ++position)
  {
    firstOf[position] = land.size();
    ForEachControlledLandProvince(*m_Countries[position], [&land](CProvince& province) { land.push_back(&province); });
  }
  firstOf[m_Countries.size()] = land.size();
  auto forEachLand = [&land, &firstOf](size_t position, auto step)
  {
    ForEachProvinceEconomy<READS_BUILDING>(land.data() + firstOf[position], firstOf[position + 1] - firstOf[position],
                                           step);
  };
  // The population's purchases read its people and its table of goods, not the building.
  auto forEachBuyer = [&land, &firstOf](size_t position, auto step)
  {
    ForEachProvinceEconomy<READS_PURCHASES>(land.data() + firstOf[position], firstOf[position + 1] - firstOf[position],
                                            step);
  };

  for (size_t position = 0; position < m_Countries.size(); ++position)
  {
    // The day's production expense starts from nothing.
    m_Countries[position]->GetPool(POOL_PRODUCTION_EXPENSE).Clear();
    forEachLand(position, [this, position](CProvince& province)
    {
      Trace("CProvinceEconomy::BeginDay", province.GetId());
      province.GetProvinceEconomy().BeginDay(static_cast<int32_t>(position));
    });
  }
  // Highest prestige first; countries of equal prestige keep their index order on every machine.
  std::vector<size_t>& trading = day.trading;
  trading.resize(m_Countries.size());
  for (size_t position = 0; position < trading.size(); ++position)
    trading[position] = position;
  std::stable_sort(trading.begin(), trading.end(), [this](size_t a, size_t b)
                   { return m_Countries[a]->GetPrestige() > m_Countries[b]->GetPrestige(); });

  CTradeRelations& relations = day.relations;
  relations.Read(m_Countries);
  // Each country's partners, ordered in the first pass for both: nothing in the trade changes a relation, a
  // membership or a tag.
  std::vector<std::vector<CCountry*>>& orders = day.orders;
  orders.resize(m_Countries.size());
  // The indexes are places in the list only when the relations could be read.
  const bool byIndex = relations.GetCount() == m_Countries.size();
  day.previous.resize(m_Countries.size());
  CWorldMarket& market = *CWorldMarket::GetInstance();
  CTradeCursor cursor;
  auto tradePass = [this, &trading, &relations, &orders, &market, &cursor, &forEachLand, &forEachBuyer, byIndex,
                    &previous = day.previous](bool first)
  {
    for (const size_t position : trading)
    {
      CCountry* country = m_Countries[position];
      std::vector<CCountry*>& partners = orders[position];
      if (first)
      {
        Trace("CGameState::CollectOrganisationsOf", country->GetCountryTag().GetIndex());
        const std::vector<uint32_t> organisations = CollectOrganisationsOf(*country);
        Trace("CGameState::OrderTradePartners", country->GetCountryTag().GetIndex());
        std::vector<int32_t>& last = previous[position];
        if (byIndex && last.size() != m_Countries.size())
        {
          last.resize(m_Countries.size());
          for (size_t place = 0; place < last.size(); ++place)
            last[place] = static_cast<int32_t>(place);
        }
        // Read by index, the order needs no country but for the list it gives.
        const bool ordered = byIndex && ::OrderTradePartnerIndexes(*this, relations, last, *country, organisations);
        if (byIndex)
        {
          partners.resize(last.size());
          for (size_t place = 0; place < last.size(); ++place)
            partners[place] = m_Countries[static_cast<size_t>(last[place])];
        }
        else
          partners = m_Countries;
        if (!ordered)
        {
          ::OrderTradePartners(*this, relations, partners, *country, organisations);
          last.clear();
          if (byIndex)
            for (const CCountry* partner : partners)
              last.push_back(partner->GetCountryTag().GetIndex());
        }
      }
      // By index where the order was read so: the same sellers without reading each country.
      if (byIndex && previous[position].size() == partners.size())
      {
#ifndef NDEBUG
        for (size_t place = 0; place < partners.size(); ++place)
          KESTREL_ASSERT(partners[place]->GetCountryTag().GetIndex() == previous[position][place]);
#endif
        cursor.Reset(previous[position]);
      }
      else
        cursor.Reset(partners);
      if (first)
        forEachLand(position, [this, &cursor](CProvince& province)
        {
          Trace("CProvinceEconomy::FirstTradePass", province.GetId());
          province.GetProvinceEconomy().FirstTradePass(cursor);
        });
      else
        forEachBuyer(position, [this, &cursor](CProvince& province)
        {
          Trace("CProvinceEconomy::SecondTradePass", province.GetId());
          province.GetProvinceEconomy().SecondTradePass(cursor);
        });
      market.Settle(cursor);
    }
  };
  tradePass(true);
  // Each province buys in its owner's name, whoever controls it.
  for (const size_t position : trading)
    forEachBuyer(position, [this](CProvince& province)
    {
      Trace("CProvinceEconomy::MarketPass", province.GetId());
      province.GetProvinceEconomy().MarketPass();
    });
  tradePass(false);
}

// --- Monthly and yearly ---

void CGameState::MonthlyUpdate()
{
  Trace("CGameState::MonthlyUpdate");
  for (size_t id = 1; id < m_Provinces.size(); ++id)
    if (CProvince* province = m_Provinces[id])
    {
      Trace("CProvince::MonthlyUpdate", province->GetId());
      province->MonthlyUpdate();
    }
  Trace("CGameState::UpdateMajorRating");
  UpdateMajorRating();
  Trace("CGameState::UpdateProvinceValues");
  UpdateProvinceValues();
  for (size_t index = 1; index < m_Countries.size(); ++index)
  {
    Trace("CCountry::MonthlyUpdate", static_cast<int32_t>(index));
    m_Countries[index]->MonthlyUpdate();
  }
  if (!m_AIStopped)
  {
    Trace("CEventManager::MonthlyUpdate");
    CEventManager::GetInstance()->MonthlyUpdate();
  }
  for (CRebelFaction* faction : m_RebelFactions)
  {
    Trace("CRebelFaction::MonthlyUpdate");
    faction->MonthlyUpdate();
  }
}

void CGameState::YearlyUpdate()
{
  Trace("CGameState::YearlyUpdate");
  for (size_t index = 1; index < m_Countries.size(); ++index)
  {
    Trace("CCountry::YearlyUpdate", static_cast<int32_t>(index));
    m_Countries[index]->YearlyUpdate();
  }
  const int32_t year = m_Date.GetYear();
  for (const CCountry* country : m_Countries)
  {
    Trace("CGraphStatistics::AddPoint", country->GetCountryTag().GetIndex());
    m_NationSizeStatistics->AddPoint(country->GetCountryTag().GetTag(), country->GetOwnedProvinces().GetSize(), year);
  }
  ++m_YearCounter;
  for (auto& [id, organisation] : m_DiplomaticOrganisations)
  {
    Trace("CDiplomaticOrganisation::YearlyUpdate", static_cast<int32_t>(id));
    organisation->YearlyUpdate(0);
  }
}
