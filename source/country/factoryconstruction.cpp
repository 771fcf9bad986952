// A computer-run investment builds factories: one template drawn by profit among those the construction budget
// affords, placed in the province whose free workers, development and infrastructure suit it best, and
// ordered by command like a player's order; where no province suits it, a standing building of the template
// is raised a level instead.
#include "country/country.h"

#include "ai/aiministers.h"
#include "commands/buildingcommands.h"
#include "config/defines.h"
#include "core/log.h"
#include "country/constructionbudget.h"
#include "economy/construction.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/economyviewobserver.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/region.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "state/player.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// More constructions of factories than this in the queue and the computer waits for them.
constexpr int32_t MAX_FACTORIES_IN_PROGRESS = 4;
// A template with this many in the queue is not ordered again.
constexpr int32_t MAX_IN_PROGRESS_PER_TEMPLATE = 2;
// Calls that may wait for a budget of twice the cheapest factory before the computer orders what it affords.
constexpr int32_t MAX_WAIT_DAYS = 5;
constexpr int32_t AUTOMATION_ECONOMY_VIEW = 6;

// Turns thousandths into a whole number, halves going away from zero: 1499 gives 1, 1500 gives 2
// and -1500 gives -2. The sign is split off because integer division truncates toward zero.
int64_t Rounded(int64_t raw) { return raw >= 0 ? (raw + 500) / 1000 : -((-raw + 500) / 1000); }

bool IsFactoryTemplate(const CEconomyBuildingTemplate* buildingTemplate)
{
  // Null is accepted and is no factory, so callers can pass what a queue item or the database
  // hands them without a test of their own.
  return buildingTemplate != nullptr && buildingTemplate->GetType() == KEYWORD_ECONOMY_BUILDING;
}

// Free workers, development and infrastructure: the workers as thousandths, 64-bit, truncating.
int64_t Score(const CProvince& province)
{
  const CProvinceEconomy& economy = province.GetProvinceEconomy();
  // Evaluated from left to right, each product cut back to thousandths before the next factor.
  // 2000 free workers, a development of 1.500 and an infrastructure of 0.500 give 2000000, then
  // 3000000, then 1500000, which stands for 1500. A zero in any factor makes the score zero, and
  // Offer refuses the province.
  return int64_t{economy.GetFreeWorkers()} * 1000 * economy.GetDVI().GetRaw() / 1000 *
         province.GetEffectiveInfrastructure().GetRaw() / 1000;
}

CRegion* FirstRegion(const CProvince& province)
{
  // A province may lie in several regions; the first one stands for it both in the factory count
  // and in the view.
  return province.GetRegions().empty() ? nullptr : province.GetRegions().front();
}

// The best province of a pass: only a score above the kept one, which is kept as a whole number, replaces it.
class CBestProvince
{
public:
  void Offer(CProvince* province)
  {
    // The kept score is rounded, so the bar for the next province is a whole number: 1500700 is
    // kept as 1501, and a later score must exceed 1501000. On equal scores the earlier province
    // stays, which makes the order of the offers matter.
    const int64_t score = Score(*province);
    if (score <= 0 || score <= m_Best * 1000)
      return;
    m_Best = Rounded(score);
    m_Province = province;
  }
  CProvince* Get() const { return m_Province; }

private:
  int64_t m_Best = 0;
  CProvince* m_Province = nullptr;
};

// The factories standing or building in a region, counted once a call.
class CRegionFactoryCounts
{
public:
  int32_t Count(const CRegion& region)
  {
    // Many provinces share a region, so collecting its buildings once is enough. The count is not
    // refreshed, so an object of this class should not outlive the call that made it.
    const auto found = m_Counts.find(region.GetID());
    if (found != m_Counts.end())
      return found->second;
    std::vector<CEconomyBuilding*> buildings;
    region.CollectBuildings(buildings, KEYWORD_ECONOMY_BUILDING);
    const int32_t count = static_cast<int32_t>(buildings.size());
    m_Counts.emplace(region.GetID(), count);
    return count;
  }

private:
  std::map<int32_t, int32_t> m_Counts;
};

struct SFactoryCandidate
{
  // In raw thousandths, as EstimateProfit gives it; the draw works with the rounded value.
  int64_t profit = 0;
  int32_t index = 0;
};

// Sums are 64-bit thousandths and are clamped to the range of a CFixedPoint for display.
CString Money(int64_t raw) { return CString(CFixedPoint::FromSaturatedRaw(raw), 2); }

CString DateAfter(int32_t days)
{
  // A copy, so that adding the days does not move the game's own date.
  CTorDate date = CCurrentGameState::GetInstance()->GetCurrentDate();
  date.AddDays(days);
  return date.ToLongText();
}

void SendFactoryMessage(const char* typeName, TextVariableList variables, const CCountryTag& tag, CProvince* province)
{
  CMessageHandler& handler = CMessageHandler::Get();
  // A type name that is not found sends nothing.
  if (const CMessageType* type = handler.FindMessageType(CString(typeName)))
    handler.HandleMessage(CMessage(type, variables, tag, province, CCountryTag()));
}

// The first costs other than money, which the budget pays.
bool HoldsInitialGoods(const CGoodsPool& pool, const CCountry& country, const CEconomyBuildingTemplate& buildingTemplate)
{
  const CInvestmentInitialCost& costs = buildingTemplate.GetInitialCostRecord();
  // The record tells which goods are asked for at all, while the amount compared is the one worked
  // out for this country. Holding exactly that amount is enough.
  for (int32_t goods = 0; goods < CInvestmentInitialCost::GOODS_COUNT; ++goods)
    if (goods != CInvestmentInitialCost::MONEY && costs.GetAmount(goods) > CFixedPoint() &&
        pool.Get(goods) < buildingTemplate.GetInitialCost(country, goods))
      return false;
  return true;
}

} // namespace

// Works in stages, each of which can end the call: the budget must exceed the limit, the queue
// must have room, at least one template must pass the filters, and the budget must be ample or the
// wait over. Then one template is drawn, weighted by profit, and placed. The result is a posted
// command; the construction queue is not touched here.
void CCountry::AutoConstructFactories()
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const bool log = IsLogCategoryEnabled(LOG_VAK_DEBUG);
  const char* tag = m_Tag.GetTag();
  if (log)
    KLOG(LOG_VAK_DEBUG) << "CCountry::AutoConstructFactories " << tag << " " << state.GetCurrentDate().ToLongText()
                        << std::endl;
  const int64_t budget = CConstructionBudget::Get(m_Tag.GetIndex()).GetRaw();
  // Both sides are raw thousandths. A budget exactly at the limit still counts as too small.
  if (budget <= GetDefine(DEFINE_ECONOMY_ECONOMYAI_MONEY_LIMIT).GetRaw())
  {
    if (log)
      KLOG(LOG_VAK_DEBUG) << "  no money at all/limited, skipping " << tag << std::endl;
    return;
  }

  // Keyed by template index and used twice: the total stops the whole call, the count per template
  // stops only that template.
  std::map<int32_t, int32_t> inProgress;
  int32_t factories = 0;
  for (const CConstruction* item : m_Constructions)
  {
    if (!item->IsEconomyBuilding() || !IsFactoryTemplate(item->GetEconomyBuildingTemplate()))
      continue;
    ++factories;
    ++inProgress[item->GetEconomyBuildingTemplate()->GetIndex()];
  }
  if (factories >= MAX_FACTORIES_IN_PROGRESS)
  {
    if (log)
      KLOG(LOG_VAK_DEBUG) << "  too much constructions in progress, waiting for some income for " << tag << std::endl;
    return;
  }

  // Every candidate is kept, those of equal profit too (by profit, then template), and the draw runs over
  // the sum of the rounded profits the walk subtracts, so that it always ends on a candidate.
  const CEconomyBuildingTemplateDataBase& templates = *CEconomyBuildingTemplateDataBase::GetInstance();
  // In thousandths and added to 1000 below, so -100 means 90 percent of the cost.
  const int64_t costModifier = m_GlobalModifier.GetValue(CString("country_buildingcost_modifier")).GetRaw();
  std::vector<SFactoryCandidate> candidates;
  int64_t profitSum = 0;
  // Below zero means no template has been priced yet.
  int64_t cheapest = -1;
  // The reason of the last template refused, for the log: 1 for money or goods, 2 for technology,
  // 3 for profit, 4 for the queue. A later refusal overwrites an earlier one.
  int32_t lastError = 0;
  // Index 0 is left out of the walk.
  for (int32_t index = 1; index < templates.GetTemplateCount(); ++index)
  {
    const CEconomyBuildingTemplate* buildingTemplate = templates.GetTemplate(index);
    if (!IsFactoryTemplate(buildingTemplate))
      continue;
    // The first payment plus the modified daily cost over the whole build time. With 50000 at
    // first, 2000 a day, a modifier of -100 and 90 days this is 50000 + 1800 * 90 = 212000, or
    // 212.000 in money. The casts keep the products in 64 bits.
    const int64_t total = int64_t{buildingTemplate->GetInitialCost(*this, CInvestmentInitialCost::MONEY).GetRaw()} +
                          int64_t{buildingTemplate->GetCost().GetRaw()} * (1000 + costModifier) / 1000 *
                              buildingTemplate->GetBuildTime(*this);
    // Taken before the filters, so the cheapest price may belong to a template that is too dear,
    // unavailable or unprofitable. The waiting rule below measures the budget against it.
    if (cheapest < 0 || total < cheapest)
      cheapest = total;
    if (total > budget)
    {
      lastError = 1;
      continue;
    }
    // The order pays its first goods from the stockpile and is refused on every machine without them.
    if (!HoldsInitialGoods(GetPool(), *this, *buildingTemplate))
    {
      lastError = 1;
      continue;
    }
    if (!m_Technology->IsEconomyBuildingAvailable(*buildingTemplate))
    {
      lastError = 2;
      continue;
    }
    const int64_t profit = buildingTemplate->EstimateProfit().GetRaw();
    if (profit <= 0)
    {
      lastError = 3;
      continue;
    }
    const auto queued = inProgress.find(index);
    // One construction of the template in the queue still lets it through; two shut it out.
    if (queued != inProgress.end() && queued->second >= MAX_IN_PROGRESS_PER_TEMPLATE)
    {
      lastError = 4;
      continue;
    }
    candidates.push_back({profit, index});
    // Must use the same rounding as the walk below. A profit under 0.500 adds nothing to the sum,
    // though its template remains a candidate.
    profitSum += Rounded(profit);
  }
  // The second test is needed because profits that all round to zero leave a sum of zero, and the
  // draw takes a remainder by it.
  if (candidates.empty() || profitSum == 0)
  {
    if (log)
    {
      KLOG(LOG_VAK_DEBUG) << "  not enough money/no available templates, skipping " << tag << " money: " << Money(budget)
                          << std::endl;
      if (budget > 2000000)
        KLOG(LOG_VAK_DEBUG) << "  templates: " << static_cast<int32_t>(candidates.size())
                            << " total income: " << profitSum << " last error: " << lastError << std::endl;
    }
    return;
  }

  // This runs where the country's AI runs (its economy minister calls it), and the count of waits is the AI's:
  // only the order it posts reaches the game.
  CAIEconomyMinister* minister = CAIEconomyMinister::Of(*this);
  // Without a minister the wait counts as already over. The branch below, which writes to the
  // minister, is therefore never entered with a null pointer.
  const int32_t waited = minister != nullptr ? minister->GetConstructionWaitDays() : MAX_WAIT_DAYS;
  // With a cheapest price of 212.000, a budget of 300.000 is below 424.000 and waits. Five calls
  // in a row may pass like this; the sixth goes on with what there is.
  if (budget < 2 * cheapest && waited < MAX_WAIT_DAYS)
  {
    if (log)
      KLOG(LOG_VAK_DEBUG) << "  waiting for larger budget " << waited << " /  " << Rounded(cheapest) << std::endl;
    minister->SetConstructionWaitDays(waited + 1);
    return;
  }
  // The wait starts afresh once an order is attempted, even if no province is found for it later.
  if (minister != nullptr)
    minister->SetConstructionWaitDays(0);

  // Ascending by profit, with the index settling ties, so that the same candidates always stand in
  // the same order for a given draw.
  std::stable_sort(candidates.begin(), candidates.end(), [](const SFactoryCandidate& a, const SFactoryCandidate& b)
                   { return a.profit != b.profit ? a.profit < b.profit : a.index < b.index; });
  // The AI's own generator: this runs where the AI runs, and only the command it posts reaches the others.
  int64_t draw = static_cast<int64_t>(static_cast<uint32_t>(state.GetAIRandom())) % profitSum;
  const CProvince* capital = GetActingCapitalLocation();
  const COwnerArea* capitalArea = capital != nullptr ? capital->GetOwnerArea() : nullptr;
  CRegionFactoryCounts regionCounts;
  // Whole factories per region; a fraction in the define is dropped.
  const int32_t perRegion = GetDefine(DEFINE_ECONOMY_FACTORIES_PER_REGION).GetRaw() / 1000;
  for (const SFactoryCandidate& candidate : candidates)
  {
    CEconomyBuildingTemplate& buildingTemplate = *templates.GetTemplate(candidate.index);
    const int64_t profit = Rounded(candidate.profit);
    if (log)
      KLOG(LOG_VAK_DEBUG) << "  eco AI chance: " << buildingTemplate.GetName() << ": " << draw << " " << profit
                          << std::endl;
    // Each candidate takes a stretch of the draw as wide as its profit. With profits 2, 3 and 5
    // the draw runs from 0 to 9: a draw of 4 passes the first, leaves 2, and stops at the second.
    // A draw equal to the profit stops here too.
    if (draw > profit)
    {
      draw -= profit;
      continue;
    }
    // A region holding its share of factories or more is full.
    const auto usable = [&](const CProvince& province)
    {
      // The region is tested for null before it is counted. Free workers must exceed the
      // template's workforce, not merely equal it.
      const CRegion* region = FirstRegion(province);
      return region != nullptr && province.GetProvinceEconomy().GetEconomyBuilding() == nullptr &&
             regionCounts.Count(*region) < perRegion &&
             province.GetProvinceEconomy().GetFreeWorkers() > buildingTemplate.GetWorkforce();
    };
    // Three searches of falling preference: core provinces in the capital's own area, then core
    // provinces anywhere, then owned ones that are not core. A later search runs only if the
    // earlier ones found nothing, so a modest province near the capital beats a better one
    // elsewhere.
    CBestProvince best;
    if (capitalArea != nullptr)
      for (CProvince* province : capitalArea->GetProvinces())
        if (province != nullptr && province->GetController() == m_Tag && province->IsCoreOf(m_Tag) && usable(*province))
          best.Offer(province);
    if (best.Get() == nullptr)
      for (const int32_t id : m_CoreProvinces)
        if (CProvince* province = state.GetProvince(id))
          if (province->GetController() == m_Tag && usable(*province))
            best.Offer(province);
    // Only a province it controls takes the order.
    if (best.Get() == nullptr)
      for (const int32_t id : m_OwnedProvinces.GetIds())
        if (CProvince* province = state.GetProvince(id))
          if (!province->IsCoreOf(m_Tag) && province->GetController() == m_Tag && usable(*province))
            best.Offer(province);
    CProvince* chosen = best.Get();
    if (chosen == nullptr)
    {
      if (log)
        KLOG(LOG_VAK_DEBUG) << "  no proper prov found, upgrading if possible" << std::endl;
      AutoUpgradeFactory(buildingTemplate);
      // The draw was no greater than the profit, so it is now zero or less and the next candidate
      // is taken without further chance. The walk thus goes up through the more profitable
      // templates until one finds a province, and may raise a building for each that does not.
      draw -= profit;
      continue;
    }
    const CProvinceEconomy& economy = chosen->GetProvinceEconomy();
    KLOG(LOG_ERROR) << "  eco AI construction in prov " << chosen->GetName() << ": " << buildingTemplate.GetName()
                    << " / " << economy.GetFreeWorkers() << " " << CString(economy.GetDVI(), 2) << " "
                    << CString(chosen->GetEffectiveInfrastructure(), 2) << " " << std::endl;
    SessionPost(std::make_unique<CConstructEconomyBuildingCommand>(m_Tag, &buildingTemplate, chosen->GetId(), 1, true));
    // The order is the same for everyone; only the player whose country this is gets the message
    // and the refreshed view.
    if (IsLocalPlayersCountry(m_Tag))
    {
      TextVariableList variables = GetTextVariables();
      variables.push_back({CString("PROVINCE"), chosen->GetName()});
      variables.push_back({CString("TYPE"), buildingTemplate.GetName()});
      variables.push_back({CString("PROFIT"), Money(candidate.profit)});
      variables.push_back({CString("DATE"), DateAfter(buildingTemplate.GetBuildTime(*this))});
      SendFactoryMessage("ECONOMYAI", std::move(variables), m_Tag, chosen);
      if (CEconomyViewObserver* view = CEconomyViewObserver::Get())
      {
        view->RequestRefresh();
        // The view jumps to the region only when it is already open and its automation is switched
        // on; otherwise it is merely refreshed.
        if (view->IsOpen() && state.GetLocalPlayer().GetAutomation(AUTOMATION_ECONOMY_VIEW) == 1)
          if (const CRegion* region = FirstRegion(*chosen))
            view->ShowRegion(*region);
      }
    }
    // One new factory a call: the remaining candidates are dropped once an order has been posted.
    break;
  }

  if (log)
  {
    // Counted only when logging is on, since nothing but the log line uses it.
    int32_t withBuilding = 0;
    for (const int32_t id : m_ControlledProvinces)
      if (const CProvince* province = state.GetProvince(id))
        if (province->GetProvinceEconomy().GetEconomyBuilding() != nullptr)
          ++withBuilding;
    KLOG(LOG_VAK_DEBUG) << "**constructfactory end for " << tag << ", num of factories: " << withBuilding << std::endl;
  }
}

// The fallback of AutoConstructFactories for a template that found no free province. It returns
// nothing, so the caller goes on in the same way whether or not a building was raised.
void CCountry::AutoUpgradeFactory(const CEconomyBuildingTemplate& buildingTemplate)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const auto qualifies = [&buildingTemplate](const CProvince& province)
  {
    const CEconomyBuilding* building = province.GetProvinceEconomy().GetEconomyBuilding();
    // The building must be finished and of this very template object, compared by address. The
    // workforce margin is the one asked for a new factory.
    return building != nullptr && !building->IsInProgress() && building->GetTemplate() == &buildingTemplate &&
           province.GetProvinceEconomy().GetFreeWorkers() > buildingTemplate.GetWorkforce();
  };
  CBestProvince best;
  for (const int32_t id : m_CoreProvinces)
    if (CProvince* province = state.GetProvince(id))
      if (FirstRegion(*province) != nullptr && qualifies(*province))
        best.Offer(province);
  // Owned provinces are searched only when no core province qualified. This pass does not ask for
  // a region, so a province without one can still be chosen here.
  if (best.Get() == nullptr)
    for (const int32_t id : m_OwnedProvinces.GetIds())
      if (CProvince* province = state.GetProvince(id))
        if (qualifies(*province))
          best.Offer(province);
  CProvince* chosen = best.Get();
  if (chosen == nullptr)
    return;
  const CProvinceEconomy& economy = chosen->GetProvinceEconomy();
  KLOG(LOG_ERROR) << "  eco AI prov upgrade " << chosen->GetName() << ": " << economy.GetFreeWorkers() << " "
                  << CString(economy.GetDVI(), 2) << " " << CString(chosen->GetEffectiveInfrastructure(), 2) << " "
                  << std::endl;
  // The same command as for a new factory, aimed at a province that already has the building. The
  // cast is there because the command takes a pointer to a non-const template.
  SessionPost(std::make_unique<CConstructEconomyBuildingCommand>(
      m_Tag, const_cast<CEconomyBuildingTemplate*>(&buildingTemplate), chosen->GetId(), 1, true));
  if (!IsLocalPlayersCountry(m_Tag))
    return;
  TextVariableList variables = GetTextVariables();
  variables.push_back({CString("PROVINCE"), chosen->GetName()});
  variables.push_back({CString("TYPE"), buildingTemplate.GetName()});
  // The building cannot be null here, as qualifies has required one in the chosen province.
  variables.push_back({CString("LEVEL"), CString(economy.GetEconomyBuilding()->GetCurrent(), 0)});
  variables.push_back({CString("DATE"), DateAfter(buildingTemplate.GetBuildTime(*this))});
  SendFactoryMessage("ECONOMYAIUPGRADE", std::move(variables), m_Tag, chosen);
}

// Finds the queue item that belongs to a building, matching by template and province together,
// since either alone may fit several items. The first match is returned, still owned by the queue,
// and null when nothing is under way.
CConstruction* CCountry::FindEconomyConstruction(const CEconomyBuilding& building) const
{
  const bool log = IsLogCategoryEnabled(LOG_VAK_DEBUG);
  for (CConstruction* item : m_Constructions)
  {
    if (!item->IsEconomyBuilding())
      continue;
    if (log)
      KLOG(LOG_VAK_DEBUG) << "eco construction " << m_Tag.GetTag() << " " << item->GetName() << std::endl;
    // An item may have no province, so that is tested before its id is read.
    if (item->GetEconomyBuildingTemplate() == building.GetTemplate() && item->GetProvince() != nullptr &&
        item->GetProvince()->GetId() == building.GetProvince())
      return item;
  }
  return nullptr;
}
