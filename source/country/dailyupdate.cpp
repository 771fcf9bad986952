// The country's two steps of the game day: the preparation of the first pass and the daily update of the
// second, the capital check that opens the day and the influence upkeep.
#include "country/country.h"
#include "country/alignmentdrift.h"
#include "country/partnerprefetch.h"
#include "country/provincewalk.h"
#include "country/unitdrawsums.h"

#include "ai/aistrategy.h"
#include "ai/scriptcalls.h"
#include "config/defines.h"
#include "core/assert.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "diplomacy/diplomaticaction.h"
#include "economy/building.h"
#include "economy/convoy.h"
#include "economy/countrygdp.h"
#include "economy/distributionsetting.h"
#include "economy/economygoods.h"
#include "economy/goodspool.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "economy/worldmarket.h"
#include "events/onactions.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "modifier/modifierdefinition.h"
#include "modifier/modifierlines.h"
#include "nuclear/nuclearforces.h"
#include "politics/alignment.h"
#include "politics/faction.h"
#include "politics/minister.h"
#include "politics/revoltmanager.h"
#include "province/province.h"
#include "province/supplyvalues.h"
#include "province/surroundings.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "state/player.h"
#include "unit/deployment.h"
#include "unit/hourlychecks.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace
{
constexpr std::string_view COUNTRY_SOURCE = "country";

// The rebels never run short of supplies and fuel.
constexpr CFixedPoint REBEL_STOCK = CFixedPoint::FromRaw(100000000);
constexpr CFixedPoint STOCKPILE_LIMIT = CFixedPoint::FromRaw(999999000);
// A pending diplomatic action lives this long after its date.
constexpr int32_t PENDING_ACTION_HOURS = 96;
// The supply and money balance windows close on every fifth day of a month.
constexpr int32_t BALANCE_WINDOW_DAYS = 5;
constexpr CFixedPoint WINDOW_MINIMUM_SENTINEL = CFixedPoint::FromRaw(10000000);
constexpr CFixedPoint WINDOW_MAXIMUM_SENTINEL = CFixedPoint::FromRaw(-10000000);
// The areas a player may hand to the AI.
constexpr int32_t PLAYER_AREA_DIPLOMACY = 0;
constexpr int32_t PLAYER_AREA_PRODUCTION = 1;
constexpr int32_t PLAYER_AREA_ECONOMY = 6;
// The country's own automation switches.
constexpr int32_t AUTOMATION_MAINTAIN_CONVOY = 0;
constexpr int32_t AUTOMATION_SUPPLY_CONVOY = 1;

// The player entry that plays the country; null for a computer country. Every machine holds the same
// entries, so decisions taken on it agree across the session.
const CPlayer* FindPlayerOf(const CCurrentGameState& state, const CCountryTag& tag)
{
  if (state.IsAIControlled(tag))
    return nullptr;
  for (const CPlayer& player : state.GetPlayers())
    if (player.GetCountry().GetIndex() == tag.GetIndex())
      return &player;
  return nullptr;
}

} // namespace

void CCountry::PrepareDay()
{
  CheckCapital();
  RecountSubUnits();
  RecalcMaxManpower();
  m_Neutrality = std::clamp(m_Neutrality, CFixedPoint(), CFixedPoint::FromRaw(100000));
  UpdateModifiers();
  SpreadMarketDemand();
  ChangeNeutrality(m_GlobalModifier.GetValueFlexible(MODIFIER_NEUTRALITY_CHANGE), false);
}

void CCountry::SpreadMarketDemand()
{
  const CWorldMarket& market = *CWorldMarket::GetInstance();
  const int32_t goodsCount = market.GetGoodsCount();
  int64_t sum = 0;
  for (int32_t goods = 1; goods < goodsCount; ++goods)
    sum += market.GetMarketShare(m_Tag.GetIndex(), goods).GetRaw();
  const CFixedPoint share =
      goodsCount > 1 ? CFixedPoint::FromSaturatedRaw(sum / (goodsCount - 1)) : CFixedPoint();
  // Each economy's development index lies in its first lines, and its infrastructure in the province's
  // modifier: they are asked for ahead of the walk, the modifier's slots once their array is known.
  const auto economyLines = [](const CProvince& ahead)
  {
    PrefetchProvinceLines(ahead);
    PrefetchModifierSlots(ahead.GetProvinceModifier());
  };
  const auto infrastructure = [](const CProvince& ahead)
  {
    const char* economy = reinterpret_cast<const char*>(&ahead.GetProvinceEconomy());
    for (size_t line = 0; line < 4; ++line)
      PrefetchForRead(economy + 64 * line);
    const CModifier& modifier = ahead.GetProvinceModifier();
    if (modifier.GetSlotCount() > MODIFIER_GLOBAL_INFRASTRUCTURE)
      for (const ModifierType slot :
           {MODIFIER_INFRASTRUCTURE, MODIFIER_LOCAL_INFRASTRUCTURE, MODIFIER_GLOBAL_INFRASTRUCTURE})
        PrefetchForRead(&modifier.GetEntry(slot));
  };
  ForEachListedProvince(*CCurrentGameState::GetInstance(), m_ControlledProvinces.GetIds(), economyLines,
                        infrastructure,
                        [share](CProvince& province) { province.GetProvinceEconomy().UpdateDVI(CFixedPoint(), share); });
}

void CCountry::CheckCapital(bool recordHistory)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CProvince* capital = m_CapitalId != 0 ? state->GetProvince(m_CapitalId) : nullptr;
  if (capital != nullptr && capital->GetController().GetIndex() == m_Tag.GetIndex())
    return;
  if (m_CapitalId == 0 && m_Tag.GetIndex() != 0 && !IsRebels() && !m_OwnedProvinces.IsEmpty())
    KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_ERROR) << m_Tag.GetTag() << " has NO capital defined." << std::endl;
  if (m_OwnedProvinces.IsEmpty())
    return;

  int64_t best = 0;
  int32_t chosen = 0;
  for (const int32_t id : m_OwnedProvinces.GetIds())
  {
    const CProvince* province = state->GetProvince(id);
    if (province == nullptr)
      continue;
    int64_t score = province->GetPopulation().CalcManpower() / 100 + 1;
    if (m_CoreProvinces.Contains(id))
      score *= 100;
    const int64_t production = province->GetProvinceEconomy().GetProductionValue().GetRaw();
    // Whole tens of production multiply; below 10.000 the province cannot serve.
    if (production > 0)
      score *= production * 1000 / 10000 / 1000;
    if (score > best)
    {
      best = score;
      chosen = id;
    }
  }
  if (chosen != 0)
    SetCapital(chosen, recordHistory);
}

void CCountry::DailyUpdate()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CTorDate today = state->GetCurrentDate();
  const CString& tag = m_Tag.GetTag();
  const bool incomeLog = IsLogCategoryEnabled(LOG_INCOME);
  const bool supplyLog = IsLogCategoryEnabled(LOG_SUPPLY_FUEL);
  CGoodsPool& stockpile = GetPool();
  CGoodsPool& needs = GetPool(POOL_NEEDS);

  // 1-5: stock, income and costs.
  if (IsRebels())
  {
    stockpile.Set(GOODS_SUPPLIES, REBEL_STOCK);
    stockpile.Set(GOODS_FUEL, REBEL_STOCK);
  }
  const CFixedPoint income = m_GDP->GetTaxIncome();
  if (incomeLog)
    KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_INCOME) << "daily money for " << tag << ": " << income.ToScriptText()
                                                  << std::endl;
  stockpile.Set(GOODS_MONEY, stockpile.Get(GOODS_MONEY) + income);
  GetPool(POOL_HOME).Set(GOODS_MONEY, income);
  const CFixedPoint fixedExpenses = m_GDP->GetGDP();
  const CFixedPoint sliderExpenses = GetSliderExpenses();
  CFixedPoint costs = -fixedExpenses - sliderExpenses;
  if (m_SkipNextUpkeep)
  {
    m_SkipNextUpkeep = false;
    costs = CFixedPoint();
  }
  stockpile.Set(GOODS_MONEY, stockpile.Get(GOODS_MONEY) + costs);
  if (incomeLog)
  {
    KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_INCOME) << " moneysub for " << tag << " " << costs.ToScriptText() << std::endl;
    KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_INCOME) << "dailyupdate substract " << tag << " " << costs.ToScriptText()
                                                  << " " << CString(fixedExpenses, 2) << " "
                                                  << CString(sliderExpenses, 2) << std::endl;
  }
  m_GDP->SetMoneyFlags(stockpile.Get(GOODS_MONEY) > CFixedPoint());
  GetPool(POOL_NATIONAL_STOCKPILE).Clear();
  UpdateIncome();
  // The income step empties the home pool: the day's money income goes back in, where the day's accounts and
  // the balance windows read it.
  GetPool(POOL_HOME).Set(GOODS_MONEY, income);

  // 6-7: the budget sliders.
  const CPlayer* player = FindPlayerOf(*state, m_Tag);
  if (m_SlidersInitialised)
  {
    const CFixedPoint balance = m_GDP->GetTaxIncome() + stockpile.Get(GOODS_MONEY) - m_GDP->GetGDP() - GetSliderExpenses();
    if (player != nullptr && m_AutoBalanceBudget && player->GetAutomation(PLAYER_AREA_ECONOMY) == 0 &&
        state->GetActiveFlag() && balance < CFixedPoint())
      CoverDeficit();
  }
  else
  {
    const int64_t count = static_cast<int64_t>(m_Distribution.size());
    for (const std::unique_ptr<CDistributionSetting>& slider : m_Distribution)
      slider->SetPercentage(CFixedPoint64::FromRaw((int64_t{1} << 30) / (count << 15)));
    m_SlidersInitialised = true;
  }
  for (const std::unique_ptr<CDistributionSetting>& slider : m_Distribution)
    slider->Spend(CFixedPoint64::FromFixedPoint(slider->GetBaseAmount()), false);

  // 8: dissent.
  ApplyDailyDissentChange();

  // 9-13: areas, modifiers, national unity and manpower.
  // The areas lie apart: all are asked for before the first is read.
#ifndef NDEBUG
  {
    KESTREL_ASSERT(static_cast<int32_t>(m_OwnerAreaArray.size()) == m_OwnerAreas.GetSize());
    size_t at = 0;
    for (const COwnerArea* area : m_OwnerAreas)
      KESTREL_ASSERT(m_OwnerAreaArray[at++] == area);
  }
#endif
  for (COwnerArea* area : m_OwnerAreaArray)
    PrefetchForRead(&area->GetUsedConvoyEfficiency());
  for (COwnerArea* area : m_OwnerAreaArray)
    area->ResetUsedConvoyEfficiency(m_Tag.GetIndex());
  UpdateTriggeredModifiers();
  RecalcGlobalModifier();
  AddNationalUnity(GetDailyNationalUnityChange());
  // The manpower in the field is not saved: taken from the units as they stand now, a loaded game grows its
  // manpower as the one that kept running.
  RecalcManpowerInUnits();
  const int64_t missing =
    std::max<int64_t>(0, int64_t{m_MaxManpower.GetRaw()} - m_Manpower.GetRaw() - m_ManpowerInUnits.GetRaw()) / 10;
  const int64_t dailyManpower = missing * 1000 / (int64_t{today.GetDaysInMonth()} * 1000);
  if (dailyManpower >= 1)
    m_Manpower = CFixedPoint::FromSaturatedRaw(int64_t{m_Manpower.GetRaw()} + dailyManpower);

  // 14-16: leaders, ministers and portraits of the day.
  CTorDate yesterday = today;
  yesterday.SetHours(today.GetHours() - 24);
  // The flag changes of the last 24 hours, which the scripts' commands enter without applying. The other
  // entries a running game adds are applied when they are made. The entries lie in date order: the day's are found
  // without reading the others.
  {
    const std::vector<std::unique_ptr<CHistoryEntry>>& entries = m_History.GetEntries();
#ifndef NDEBUG
    KESTREL_ASSERT(std::is_sorted(entries.begin(), entries.end(), [](const auto& a, const auto& b)
                                  { return a->GetDate() < b->GetDate(); }));
#endif
    // Most histories end before the game's start: the last entry alone says so, without the search's reads.
    const auto first = entries.empty() || !(yesterday < entries.back()->GetDate())
                           ? entries.end()
                           : std::upper_bound(entries.begin(), entries.end(), yesterday,
                                              [](const CTorDate& date, const auto& entry) { return date < entry->GetDate(); });
    for (size_t index = static_cast<size_t>(first - entries.begin());
         index < entries.size() && entries[index]->GetDate() <= today; ++index)
    {
      CHistoryEntry& entry = *entries[index];
      if (entry.GetKeyword() == KEYWORD_SET_COUNTRY_FLAG || entry.GetKeyword() == KEYWORD_CLR_COUNTRY_FLAG)
        entry.Apply(true);
    }
  }
  CList<CLeader*> arrived;
  for (CLeader* leader : m_PendingLeaders)
    if (leader->GetFirstRankDate() == today)
    {
      leader->GetHistory().ApplyBetween(yesterday, today);
      AddActiveLeader(leader);
      arrived.Append(leader);
    }
  for (CLeader* leader : arrived)
    m_PendingLeaders.Remove(leader);
  if (state->GetActiveFlag())
    for (const std::unique_ptr<CMinister>& minister : m_HistoricalMinisters)
      if (minister->GetStartDate() == today)
        m_Ministers.Append(minister.get());
  UpdateDatedPortraits(today);

  // 17-20: shares, relations, pending actions and counters.
  RevokeInvalidTechnologyGrants();
  // Only a status that holds a relation the expiry pass may end is read: its row of relation flags says which.
  constexpr uint8_t EXPIRY = CRelationFlags::FLAG_EXPIRING | CRelationFlags::FLAG_GUARANTEE | CRelationFlags::FLAG_ALLIANCE;
  // The countries lie in the order of their tags' indices: the row is read first, and only a country it names is.
  for (int32_t index = 0, count = state->GetCountryCount(); index < count; ++index)
  {
    if ((m_RelationFlags.Get(index) & EXPIRY) == 0)
    {
#ifndef NDEBUG
      if (const CCountry* other = state->GetCountry(index))
        KESTREL_ASSERT((std::as_const(*this).GetRelation(other->m_Tag).GetRelationFlags() & EXPIRY) == 0);
#endif
      continue;
    }
    PrefetchPartnersAhead(*this, *state, index, 2, EXPIRY);
    if (const CCountry* other = state->GetCountry(index); other != nullptr && !other->m_OwnedProvinces.IsEmpty())
    {
#ifndef NDEBUG
      KESTREL_ASSERT(other->m_Tag.GetIndex() == index);
      KESTREL_ASSERT(m_RelationFlags.Get(other->m_Tag.GetIndex()) ==
                     std::as_const(*this).GetRelation(other->m_Tag).GetRelationFlags());
#endif
      GetRelation(other->m_Tag).CheckExpiry();
    }
  }
  const bool diplomacyByAI =
    state->IsAIControlled(m_Tag) || (player != nullptr && player->GetAutomation(PLAYER_AREA_DIPLOMACY) == 1);
  if (diplomacyByAI)
  {
    CList<CDiplomaticAction*> keep;
    for (CDiplomaticAction* action : m_PendingActions)
      if (!(action->GetLastCommandDate().GetHours() + PENDING_ACTION_HOURS < today.GetHours()))
        keep.Append(action);
    if (keep.GetSize() != m_PendingActions.GetSize())
      KeepPendingActions(keep);
  }
  ResetDailyCounters();

  // 21-28: units, deployments, convoys and the supply estimate.
  if (supplyLog)
    KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "estimated before update " << tag << " "
                                                       << needs.Get(GOODS_SUPPLIES).ToScriptText() << std::endl;
  std::vector<CUnit*> expeditionaryEnded;
  std::vector<CUnit*> units;
  std::vector<uint8_t> awake;
  units.reserve(static_cast<size_t>(m_UnitRoster.GetSize()));
  awake.reserve(static_cast<size_t>(m_UnitRoster.GetSize()));
  m_UnitRoster.WalkAll(
      [&](CUnit* unit, bool isAwake)
      {
        units.push_back(unit);
        awake.push_back(isAwake ? 1 : 0);
      });
  // A unit's day reads many of its members (its draw the ones far in), its order, its chain of command's
  // leaders, its combat state, its organisation modifiers, its sub-units and the provinces its draw reads: they
  // are asked for a few units on.
  // The armies' attrition asks of their provinces whether they lie at the front: the answers are kept meanwhile.
  {
    const CFrontMemo fronts;
    for (size_t index = 0; index < units.size(); ++index)
    {
      if (index + 8 < units.size())
      {
        PrefetchLines(units[index + 8], 18);
        // Where the modifier sum's slots begin, past those lines: the look-ahead below reads it.
        PrefetchModifierSlots(units[index + 8]->GetModifierSum());
      }
      if (index + 6 < units.size())
        if (const CProvince* location = units[index + 6]->GetLocation())
        {
          PrefetchLines(location, 5);
          // The draw is booked in the province's drawn pool, which lies with the pointer to it a few pools after
          // its own pool: those lines are asked for without reading the pointer.
          const char* pools = reinterpret_cast<const char*>(&location->GetPool());
          PrefetchLinesForRead(pools, pools + 4 * sizeof(CGoodsPool) + 2 * sizeof(CGoodsPool*));
        }
      if (index + 4 < units.size())
      {
        const CUnit& ahead = *units[index + 4];
        PrefetchForRead(ahead.GetOrder());
        if (const CUnit* parent = ahead.GetParent())
          PrefetchLines(parent, 12);
        PrefetchForRead(ahead.GetSubUnits().data());
        const SUnitConsumptionMemo& memo = ahead.GetConsumptionMemo();
        PrefetchLinesForRead(&memo, &memo.sum.fuel);
        PrefetchLines(&ahead.GetCombatState(), 2);
        const CModifier& sum = ahead.GetModifierSum();
        for (const ModifierType slot : {MODIFIER_ORG_REGAIN, MODIFIER_LAND_ORGANISATION})
          if (sum.GetSlotCount() > slot)
            PrefetchForRead(&sum.GetEntry(slot));
        // A fleet's or air group's draw starts at its base.
        if (const CUnitBase* base = ahead.GetBase())
          PrefetchForRead(base);
      }
      // The draw of supplies reads the supplier of the unit's province, or of its base's (or the province
      // itself): its own supplier and its pool.
      if (index + 3 < units.size())
      {
        const CUnit& ahead = *units[index + 3];
        const CProvince* location = ahead.GetLocation();
        if (const CUnitBase* base = ahead.GetBase(); base != nullptr && base->GetProvince() != nullptr)
          location = base->GetProvince();
        if (location != nullptr)
        {
          const CProvince* supplier =
              location->GetSupplierProvince() > 0 ? state->GetProvince(location->GetSupplierProvince()) : nullptr;
          const CProvince* source = supplier != nullptr ? supplier : location;
          PrefetchLines(source, 5);
          PrefetchLines(&source->GetPool(), 2);
        }
      }
      if (index + 2 < units.size())
      {
        // A ship's deck, which the fleet's day reads for carriers, lies a few lines further in.
        const CUnit& ahead = *units[index + 2];
        if (ahead.IsNavy())
          for (const std::unique_ptr<CSubUnit>& subUnit : ahead.GetSubUnits())
            PrefetchLines(subUnit.get(), 7);
        else
          for (const std::unique_ptr<CSubUnit>& subUnit : ahead.GetSubUnits())
            PrefetchLines(subUnit.get(), 4);
      }
      // A carrier's deck lists the wings that may join the fleet's fights.
      if (index + 1 < units.size() && units[index + 1]->IsNavy())
        for (const std::unique_ptr<CSubUnit>& subUnit : units[index + 1]->GetSubUnits())
          if (subUnit->IsShip() && subUnit->GetDefinition().GetCarrierSize() > CFixedPoint())
            PrefetchForRead(&static_cast<const CShip&>(*subUnit).GetCarrierBase().GetUnits());
      CUnit* unit = units[index];
      if (unit->IsExpeditionary() && unit->GetExpeditionaryDate() < today)
        expeditionaryEnded.push_back(unit);
      const CAwakeAtDayStart named(awake[index] != 0 ? unit : nullptr);
      unit->DailyUpdate();
    }
  }
  if (supplyLog)
    KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "estimated 1 " << tag << " "
                                                       << needs.Get(GOODS_SUPPLIES).ToScriptText() << std::endl;
  for (const std::unique_ptr<CDeployment>& deployment : m_Deployments)
    if (const auto* unitDeployment = dynamic_cast<const CUnitDeployment*>(deployment.get()))
      if (CUnit* unit = unitDeployment->GetUnit())
        if (!unit->IsAir() || !unit->IsWaiting())
          unit->ConsumeSupplies();
  if (supplyLog)
    KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "estimated 2 " << tag << " "
                                                       << needs.Get(GOODS_SUPPLIES).ToScriptText() << std::endl;
  GetPool(POOL_CONVOY_LEASING).Set(GOODS_MONEY, CFixedPoint());
  UpdateConvoysOfTheDay();
  if (supplyLog)
    KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "dailyupdate supply est pool" << tag
                                                       << needs.Get(GOODS_SUPPLIES).ToScriptText() << std::endl;
  EstimateSupplyNeeds(supplyLog);
  if (!expeditionaryEnded.empty() && expeditionaryEnded.front()->GetOwner().GetIndex() == m_Tag.GetIndex())
    ReturnExpeditionaryForce(expeditionaryEnded.front());

  // 29-33: purchases, exile, influence, buildings and research.
  {
    // Where both purchases weigh the units' use, one walk of them serves the two: the purchases change no unit.
    std::optional<CUnitDrawSums> draws;
    if (GetStockTarget(GOODS_SUPPLIES) == CFixedPoint() && GetStockTarget(GOODS_FUEL) == CFixedPoint() &&
        !IsLogCategoryEnabled(LOG_SUPPLY_FUEL))
      draws.emplace(*this, m_UnitRoster);
    BuyStockOnWorldMarket(GOODS_SUPPLIES);
    BuyStockOnWorldMarket(GOODS_FUEL);
  }
  CEconomyGoodsTemplateDataBase* templates = CEconomyGoodsTemplateDataBase::GetInstance();
  CWorldMarket* market = CWorldMarket::GetInstance();
  market->RecordPurchase(templates->GetTemplateIndexForGood(GOODS_SUPPLIES),
                         GetPool(POOL_BOUGHT).Get(GOODS_SUPPLIES), m_Tag.GetIndex());
  market->RecordPurchase(templates->GetTemplateIndexForGood(GOODS_FUEL), GetPool(POOL_BOUGHT).Get(GOODS_FUEL),
                         m_Tag.GetIndex());
  if (m_GovernmentInExile)
    HandExileStockToHost();
  if (m_Tag.GetIndex() != 0 && !IsRebels())
    PayInfluenceUpkeep();
  for (const int32_t id : m_InfrastructureWorked)
    if (const CProvince* province = state->GetProvince(id))
      if (CProvinceBuilding* infrastructure = province->GetInfrastructureBuilding())
        infrastructure->UpdateInfrastructure();
  m_CarriedDayCosts = m_CostToday;
  m_CostToday = 0;
  ProgressResearch();

  // 34-38: the rebels' calm, automation, the stock limit, supply convoys and the AI's valuations.
  if (IsRebels())
    SetDissent(CFixedPoint());
  if (state->IsAIControlled(m_Tag))
    for (int32_t automation = 0; automation < static_cast<int32_t>(m_Automation.size()); ++automation)
      m_Automation[static_cast<size_t>(automation)] = true;
  stockpile.Clamp(STOCKPILE_LIMIT);
  if (GetAutomation(AUTOMATION_SUPPLY_CONVOY))
    ManageSupplyConvoys();
  if (GetAutomation(AUTOMATION_MAINTAIN_CONVOY))
    MaintainConvoys();
  if (!m_Strategy.IsInitialized() && !m_Strategy.IsStatic())
    m_Strategy.Recalculate();

  // 39-44: missions, alignment, spies, balance windows and revolts.
  if (!m_OwnedProvinces.IsEmpty() && !IsRebels())
    UpdateMission();
  if (m_NextAlignmentDrift < today)
  {
    CAlignmentDrift(m_Alignment, *this).Update();
    const int32_t interval = GetDefine(DEFINE_ALIGNMENT_ALIGNMENT_INTERVAL).GetRaw() / 1000;
    m_NextAlignmentDrift.SetHours(today.GetHours() + interval * 24);
  }
  UpdateSpyMissions();
  if ((today.GetDayOfMonth() + 1) % BALANCE_WINDOW_DAYS == 0)
    for (SBalanceWindow* window : {&m_SupplyBalance, &m_MoneyBalance})
    {
      window->average = window->minimum < window->maximum ? (window->minimum + window->maximum) / CFixedPoint::FromRaw(2000)
                                                           : CFixedPoint();
      window->minimum = WINDOW_MINIMUM_SENTINEL;
      window->maximum = WINDOW_MAXIMUM_SENTINEL;
    }
  RecordDailyBalances();
  CRevoltManager::GetInstance()->DailyUpdate(*this);

  // 45-48: elections, surrender and exile, the supply limit and manpower.
  // Elections need a term: a government of elections for life holds none.
  const CGovernment& government = GetGovernment();
  if (government.AllowsElections() && government.GetTermDuration() > 0 && !m_NoElection)
  {
    CTorDate next = m_LastElection;
    if (m_LastElection != CTorDate())
      next.AddMonths(government.GetTermDuration());
    if (next <= today)
      HoldElection(IsLocalPlayersCountry(m_Tag));
  }
  if (!m_OwnedProvinces.IsEmpty() && GetSurrenderLevel() >= CFixedPoint::One() && m_AtWar && !HasSurrendered())
    Surrender();
  else if (m_GovernmentInExile && HasFaction() && !GetFaction()->GetMembers().IsEmpty() &&
           GetFaction()->GetFactionLeader().GetIndex() == m_Tag.GetIndex())
  {
    LeaveFaction(false);
    SetGovernmentInExile(false);
  }
  if (!m_GovernmentInExile)
    if (const CProvince* capital = GetActingCapitalLocation())
    {
      CGoodsPool& capped = GetPool(POOL_CAPPED_FLOW);
      capped.Set(GOODS_SUPPLIES, std::min(capped.Get(GOODS_SUPPLIES), GetThroughputCap(*capital)));
    }
  RecalcUnitManpower();

  // 49-52: sliders by the AI, population, on-actions and the weekly nuclear step.
  if (!IsRebels() && !m_OwnedProvinces.IsEmpty())
    BalanceSlidersOfTheDay(player);
  RecalcTotalPopulation();
  CEventScope scope;
  scope.country = m_Tag;
  COnActionTable::Get()->FireAll("on_daily", scope);
  COnActionTable::Get()->Fire("on_daily_first", scope);
  if (today.GetDayOfWeek() == 0)
    m_NuclearForces->Refresh();
}

void CCountry::BalanceSlidersOfTheDay(const CPlayer* player)
{
  if (player == nullptr || player->GetAutomation(PLAYER_AREA_PRODUCTION) == 1)
    BalanceProductionSliders(m_SliderRequest);
  if (player != nullptr)
  {
    if (player->GetSliderRequest() > 0)
      BalanceProductionSliders(player->GetSliderRequest());
    return;
  }
  const CEconomyGoodsTemplateDataBase& templates = *CEconomyGoodsTemplateDataBase::GetInstance();
  float cost = 0.0f;
  float price = 0.0f;
  for (int32_t index = 0; index < templates.GetTemplateCount(); ++index)
    if (const CEconomyGoodsTemplate* goods = templates.GetTemplate(index); goods->GetKey() == "military_goods")
    {
      cost = static_cast<float>(goods->GetCost().GetRaw() / 1000.0);
      price = static_cast<float>(CWorldMarket::GetInstance()->GetPrice(index).GetRaw() / 1000.0);
      break;
    }
  if (IsLogCategoryEnabled(LOG_AI))
    KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_AI) << "SliderLua called for " << m_Tag.GetTag() << std::endl;
  // The AI object lives on one machine only: every machine hands the script none.
  GetScriptCalls().balanceStockSliders(nullptr, this, cost, cost, price, price);
}

void CCountry::UpdateDatedPortraits(const CTorDate& today)
{
  const CString suffix = DatedPortraitSuffix(today);
  const std::vector<CGovernmentPosition*>& positions =
      CGovernmentPositionDataBase::GetInstance()->GetGovernmentPositionList();
  for (size_t index = 1; index < m_MinistersByPosition.size(); ++index)
  {
    if (index >= positions.size())
      break;
    const CString& key = positions[index]->GetKey();
    if (key != "head_of_state" && key != "head_of_government")
      continue;
    CMinister* minister = const_cast<CMinister*>(m_MinistersByPosition[index]);
    if (!minister->IsReal())
      continue;
    const CString dated = "gfx/pictures/portraits/" + minister->GetPictureName() + suffix + ".dds";
    if (VirtualFileSystem::Exists(dated))
      minister->SetPictureName(minister->GetBasePictureName() + suffix);
  }
}

void CCountry::UpdateConvoysOfTheDay()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // Deliveries, new routes and dissolved convoys change no war, unit, controller or strait: the provinces'
  // answers to the route tests hold for the whole pass.
  const CConvoy::CRouteTestScope routeTests(m_Tag);
  for (size_t index = 0; index < m_ConvoyList.size();)
  {
    CConvoy& convoy = *m_ConvoyList[index];
    // An answer stays true until the route is searched again.
    CConvoy::ERouteAnswer answer = CConvoy::ERouteAnswer::UNKNOWN;
    if (convoy.GetState() != 0)
    {
      if (!convoy.IsDissolving() && convoy.IsEstablishedWithRoute())
        answer = convoy.DeliverDaily();
      else if (convoy.IsUnestablished() || convoy.IsRouteBlocked())
        convoy.RecalculatePath();
      else
        answer = CConvoy::ERouteAnswer::OPEN;
      if (convoy.IsDissolving())
      {
        ++index;
        continue;
      }
    }
    const int32_t checked = convoy.IsSupplyConvoy() ? convoy.GetEndProvince() : convoy.GetStartProvince();
    const CProvince* province = state->GetProvince(checked);
    const bool controlled = province != nullptr && province->GetController().GetIndex() == m_Tag.GetIndex();
    const bool remove = (!convoy.IsDissolving() && convoy.CarriesGoods(GOODS_MONEY)) || !controlled ||
                        (answer == CConvoy::ERouteAnswer::UNKNOWN ? convoy.IsRouteBlocked()
                                                                   : answer == CConvoy::ERouteAnswer::BLOCKED);
    if (!remove)
    {
      ++index;
      continue;
    }
    DissolveConvoy(index);
  }
}

void CCountry::EstimateSupplyNeeds(bool log)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  CGoodsPool& needs = GetPool(POOL_NEEDS);
  int64_t total = needs.Get(GOODS_SUPPLIES).GetRaw();
  int32_t count = 0;
  for (const int32_t id : m_ControlledProvinces.GetIds())
  {
    const CProvince* province = state->GetProvince(id);
    if (province == nullptr || !province->HasSupplyDemand())
      continue;
    total += int64_t{province->GetSupplyDemandCount()} * province->GetSupplyUseFactor().GetRaw() / 1000;
    ++count;
  }
  needs.Set(GOODS_SUPPLIES, CFixedPoint::FromSaturatedRaw(total));
  if (log)
    KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "dailyupdate estimated supply" << m_Tag.GetTag() << " "
                                                       << count << " " << (total + 500) / 1000 << std::endl;
}

void CCountry::HandExileStockToHost()
{
  CProvince* capital = GetActingCapitalLocation();
  CCountry* host = capital != nullptr ? capital->GetController().GetCountry() : nullptr;
  CGoodsPool& own = GetStockpile();
  if (host != nullptr)
    for (const int32_t goods : {GOODS_SUPPLIES, GOODS_FUEL})
    {
      CGoodsPool& fromExiles = host->GetPool(POOL_FROM_EXILES);
      fromExiles.Set(goods, fromExiles.Get(goods) + own.Get(goods));
      capital->GetPool().Set(goods, capital->GetPool().Get(goods) + own.Get(goods));
    }
  own.Set(GOODS_SUPPLIES, CFixedPoint());
  own.Set(GOODS_FUEL, CFixedPoint());
}

void CCountry::PayInfluenceUpkeep()
{
  if (m_RelationIndex.GetInfluenced().empty())
    return;
  const CFixedPoint upkeep = GetDefine(DEFINE_DIPLOMACY_INFLUENCE_UPKEEP);
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const auto influenced = [this, &state](int32_t index)
  {
    const CCountry* other = state.GetCountry(index);
    return other != nullptr && other->GetRelation(m_Tag).IsBeingInfluenced();
  };
  // A copy: ending an influence may change the index.
  const std::vector<int32_t> listed = m_RelationIndex.GetInfluenced();
  for (const int32_t index : listed)
  {
    CCountry* other = state.GetCountry(index);
    if (!influenced(index))
      continue;
    const bool runsOut = m_DiploInfluence < upkeep;
    ChangeDiplomaticInfluence(CFixedPoint() - upkeep);
    if (runsOut)
      EndInfluence(other->m_Tag);
  }
  m_RelationIndex.KeepInfluenced(influenced);
}

void CCountry::ResetDailyCounters() { m_Upkeep = CFixedPoint(); }

void CCountry::RecordDailyBalances()
{
  // The day's balances as the accounts sum them, so the averages the AI and the top bar read agree with the
  // day's income and expense (convoyed supplies are no income).
  const std::pair<SBalanceWindow*, CFixedPoint> windows[] = {{&m_SupplyBalance, GetDailyBalance(GOODS_SUPPLIES)},
                                                             {&m_MoneyBalance, GetDailyBalance(GOODS_MONEY)}};
  for (const auto& [window, today] : windows)
  {
    window->minimum = std::min(window->minimum, today);
    window->maximum = std::max(window->maximum, today);
  }
}

void CCountry::RecalcTotalPopulation()
{
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  int64_t total = 0;
  // Each province's people lie in a record of their own: asked for a few provinces ahead.
  ForEachListedProvince(
      *state, m_ControlledProvinces.GetIds(), [](const CProvince& ahead) { PrefetchForRead(&ahead.GetPopulation()); },
      [&total](const CProvince& province) { total += province.GetPopulation().GetTotalPopulation(); });
  m_TotalPopulation = static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
}
