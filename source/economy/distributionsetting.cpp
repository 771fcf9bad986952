#include "economy/distributionsetting.h"

#include "country/constructionbudget.h"
#include "country/country.h"
#include "core/log.h"
#include "economy/construction.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
constexpr const char* GREEN = "\xA7G";
constexpr const char* RED = "\xA7R";

struct SSliderTraits
{
  bool fixedExpense;
  bool needBased;
  int32_t aiFocus;
};

constexpr SSliderTraits SLIDER_TRAITS[CDistributionSetting::KIND_COUNT] = {
    {false, false, 0}, // infrastructure
    {false, false, 2}, // investment: factory building
    {false, true, 0},  // upgrade
    {false, true, 0},  // reinforcement
    {true, true, 0},   // military upkeep
    {true, false, 0},  // research
    {false, true, 1},  // production: units
};

const char* Colour(bool covered) { return covered ? GREEN : RED; }

// A share as a percentage for the tooltips: share x 100 in thousandths, no decimals.
CString Percent(CFixedPoint64 share) { return CString(CFixedPoint64::FromRaw(share.GetRaw() * 100).ToFixedPoint(), 0); }

const SDistributionLuaConstant DISTRIBUTION_LUA_CONSTANTS[] = {
    {"ProductionCategory", "_PRODUCTION_INFRASTRUCTURE_", CDistributionSetting::INFRASTRUCTURE},
    {"ProductionCategory", "_PRODUCTION_INVESTMENT_", CDistributionSetting::INVESTMENT},
    {"ProductionCategory", "_PRODUCTION_UPGRADE_", CDistributionSetting::UPGRADE},
    {"ProductionCategory", "_PRODUCTION_REINFORCEMENT_", CDistributionSetting::REINFORCEMENT},
    {"ProductionCategory", "_PRODUCTION_EXPENSES_", CDistributionSetting::EXPENSES},
    {"ProductionCategory", "_PRODUCTION_RESEARCH_", CDistributionSetting::RESEARCH},
    {"ProductionCategory", "_PRODUCTION_PRODUCTION_", CDistributionSetting::PRODUCTION},
    {"ProductionCategory", "_PRODUCTION_numof_", CDistributionSetting::KIND_COUNT},
    {"AIFocus_Production", "AIF_prod_unit", 1},
    {"AIFocus_Production", "AIF_prod_installation", 2},
    {"AIFocus_Investment", "AIF_investment_upgrade", 1},
    {"AIFocus_Investment", "AIF_investment_factory_build", 2},
    {"AIFocus_Investment", "AIF_investment_special_build", 3},
    {"AIFocus_Investment", "AIF_investment_nuclear_build", 4},
};

const SLuaMember DISTRIBUTION_LUA_MEMBERS[] = {
    {"GetNeeded", "(self)", "CDistributionSetting::GetNeeded"},
    {"GetPercentage", "(self)", "CDistributionSetting::GetPercentage"},
    {"GetAIFocus", "(self)", "CDistributionSetting::GetAIFocus"},
};
} // namespace

CDistributionSetting::CDistributionSetting(CCountry& country, EKind kind)
    : m_Country(country),
      m_Kind(kind),
      m_AIFocus(SLIDER_TRAITS[kind].aiFocus),
      m_FixedExpense(SLIDER_TRAITS[kind].fixedExpense),
      m_NeedBased(SLIDER_TRAITS[kind].needBased)
{
}

CFixedPoint64 CDistributionSetting::Spend(CFixedPoint64, bool) { return CFixedPoint64(); }

CString CDistributionSetting::GetNeedText() const
{
  return Localised("SLIDER_NEED") + CString(GetNeeded().ToFixedPoint(), 2);
}

const char* CDistributionSetting::GetStatusColour(CFixedPoint64 share) const
{
  return Colour((GetBudget() * share).ToFixedPoint() >= GetNeeded().ToFixedPoint());
}

void CDistributionSetting::SetPercentage(CFixedPoint64 share)
{
  const CFixedPoint maximum = GetMaximum();
  const CFixedPoint64 limit = CFixedPoint64::FromFixedPoint(maximum);
  m_Share = maximum > CFixedPoint() && share > limit ? limit : share;
}

CFixedPoint CDistributionSetting::GetBaseAmount() const
{
  return m_NeedBased ? GetWholeNeed() : CFixedPoint(m_Country.GetAvailableBudget().Get());
}

CFixedPoint CDistributionSetting::GetPlannedSpending() const
{
  const float base = m_NeedBased ? GetNeeded().Get() : m_Country.GetAvailableBudget().Get();
  return CFixedPoint(m_Share.Get() * base);
}

CFixedPoint64 CDistributionSetting::GetBudget() const { return CFixedPoint64::FromFixedPoint(m_Country.GetAvailableBudget()); }

CString CDistributionSetting::Localised(const char* key,
                                        std::initializer_list<std::pair<const char*, CString>> arguments)
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  for (const auto& [name, value] : arguments)
    text.SetArgument(CString(name), value);
  return text.ToString(GetDisplayGrammar());
}

CString CDistributionSetting::Money(CFixedPoint64 amount) { return Money(amount.ToFixedPoint()); }

CString CDistributionSetting::Money(CFixedPoint amount) { return CString(amount, 2) + "$"; }

SToolTipText CDistributionSetting::Tooltip(CString text)
{
  SToolTipText tooltip;
  tooltip.title = std::move(text);
  return tooltip;
}

SToolTipText CDistributeInfrastructure::GetTooltip(CFixedPoint64 share) const
{
  return Tooltip(Localised("DCG_INFRA", {{"MAX", Money(GetCountry().GetAvailableBudget())},
                                         {"USE", Money(m_TodaysMoney)},
                                         {"UPKEEP", Money(m_UpkeepNeed)},
                                         {"IMPROVE", Money(m_Improvement)},
                                         {"BUILDINGS", CString(m_DamagedBuildings)}}));
}

CFixedPoint64 CDistributeInfrastructure::Spend(CFixedPoint64, bool)
{
  m_TodaysMoney = GetPlannedSpending();
  GetCountry().BuildInfrastructure(m_TodaysMoney);
  return CFixedPoint64();
}

CFixedPoint64 CDistributeInvestment::Spend(CFixedPoint64, bool)
{
  const CFixedPoint money = GetPlannedSpending();
  if ((GetAIFocus() == 2 || GetAIFocus() == 3) && money > CFixedPoint())
    CConstructionBudget::Add(GetCountry().GetCountryTag().GetIndex(), money);
  return CFixedPoint64();
}

CString CDistributeInfrastructure::GetName() const { return Localised("DISTRIBUTE_INFRA"); }
CString CDistributeInfrastructure::GetDescription() const { return Localised("DISTRIBUTE_INFRA_DESC"); }

SToolTipText CDistributeInvestment::GetTooltip(CFixedPoint64 share) const
{
  const CString focus = Localised((std::string("SLIDER_AI_1_") + std::to_string(GetAIFocus())).c_str());
  // The investment pool comes with the investment slider's own work; until then it is empty.
  const CString pool = CString("\xA7Y") + Money(CFixedPoint());
  return Tooltip(Localised("DCG_INVESTMENT", {{"MAX", Money(GetCountry().GetAvailableBudget())},
                                              {"USE", Money(GetBudget() * share)},
                                              {"FACTORY", Money(m_Factories)},
                                              {"AIPOOL", pool},
                                              {"SPEC", Money(m_SpecialBuildings)},
                                              {"AIFOCUS", focus}}));
}

CString CDistributeInvestment::GetName() const { return Localised("DISTRIBUTE_INVESTMENT"); }
CString CDistributeInvestment::GetDescription() const { return Localised("DISTRIBUTE_INVESTMENT_DESC"); }

const char* CDistributeUpgrade::GetStatusColour(CFixedPoint64 share) const
{
  return Colour((GetNeeded() * share).ToFixedPoint() >= GetNeeded().ToFixedPoint());
}

SToolTipText CDistributeUpgrade::GetTooltip(CFixedPoint64 share) const
{
  const CFixedPoint64 need = GetNeeded();
  CString text = Localised("DCG_UPGRADE", {{"UNITS", CString(m_WorkedOnToday, 0)}, {"NEED", Money(need)}});
  if ((need * share).ToFixedPoint() < need.ToFixedPoint())
    text += Localised("DCG_UPGRADE_BAD", {{"VAL", Percent(need * share / need)}});
  else
    text += Localised("DCG_UPGRADE_OK");
  return Tooltip(std::move(text));
}

CString CDistributeUpgrade::GetName() const { return Localised("DISTRIBUTE_UPGRADE"); }
CString CDistributeUpgrade::GetDescription() const { return Localised("DISTRIBUTE_UPGRADE_DESC"); }

const char* CDistributeReinforcement::GetStatusColour(CFixedPoint64 share) const
{
  return Colour((GetNeeded() * share).ToFixedPoint() >= GetNeeded().ToFixedPoint());
}

SToolTipText CDistributeReinforcement::GetTooltip(CFixedPoint64 share) const
{
  const CFixedPoint64 need = GetNeeded();
  const CFixedPoint64 paid = need * share;
  CString text = Localised("DCG_REINFORCE", {{"NEED", Money(need)},
                                             {"VAL", Percent(need.GetRaw() == 0 ? paid : paid / need)}});
  const CFixedPoint multiplier = GetCountry().CalculateReinforcementMultiplier();
  if (multiplier > CFixedPoint::One())
    text += Localised("DCG_REINFORCE_BONUS", {{"VAL", CString(multiplier, 1)}});
  return Tooltip(std::move(text));
}

CString CDistributeReinforcement::GetName() const { return Localised("DISTRIBUTE_REINFORCE"); }
CString CDistributeReinforcement::GetDescription() const { return Localised("DISTRIBUTE_REINFORCE_DESC"); }

const char* CDistributeExpenses::GetStatusColour(CFixedPoint64 share) const
{
  return Colour((m_Need * share).ToFixedPoint() >= m_Need.ToFixedPoint());
}

SToolTipText CDistributeExpenses::GetTooltip(CFixedPoint64 share) const
{
  return Tooltip(Localised("DCG_EXPENSES", {{"NEED", Money(m_Need)},
                                            {"USE", Money(m_Need * share)},
                                            {"BRIGADES", CString(m_SubUnitsPaid)},
                                            {"RES", CString(GetCountry().GetUpkeep(), 2)}}));
}

CString CDistributeExpenses::GetName() const { return Localised("DISTRIBUTE_MILUPKEEP"); }
CString CDistributeExpenses::GetDescription() const { return Localised("DISTRIBUTE_MILUPKEEP_DESC"); }

SToolTipText CDistributeResearch::GetTooltip(CFixedPoint64 share) const
{
  return Tooltip(Localised("DCG_RESEARCH", {{"VAL", Percent(share)}}));
}

CString CDistributeResearch::GetName() const { return Localised("DISTRIBUTE_RESEARCH"); }
CString CDistributeResearch::GetDescription() const { return Localised("DISTRIBUTE_RESEARCH_DESC"); }

const char* CDistributeProduction::GetStatusColour(CFixedPoint64 share) const
{
  return Colour(m_Need * share >= m_Need);
}

SToolTipText CDistributeProduction::GetTooltip(CFixedPoint64 share) const
{
  // Without a need the whole of it is covered.
  const CFixedPoint64 covered = m_Need.GetRaw() == 0 ? FULL_SHARE : std::min(m_Need * share / m_Need, FULL_SHARE);
  return Tooltip(Localised("DCG_PRODUCTION",
                           {{"VAL", Percent(covered)}, {"USE", Money(m_SpentToday)}, {"NEED", Money(m_Need)}}));
}

CFixedPoint64 CDistributeProduction::Spend(CFixedPoint64, bool flag)
{
  CCountry& country = GetCountry();
  m_SpentToday = CFixedPoint64();
  if (!country.HasConstruction())
  {
    CalcNeed();
    return CFixedPoint64();
  }
  CFixedPoint64 money = GetPercentage() * m_Need;
  const CGameState* state = CCurrentGameState::GetExisting();
  const bool instant = state != nullptr && state->IsInstantConstruction();
  const bool incomeLog = IsLogCategoryEnabled(LOG_INCOME);
  bool completed = false;
  // Walked on a copy: an item leaves the queue while it is handled.
  const CList<CConstruction*>& constructions = country.GetConstructions();
  std::vector<CConstruction*> queue;
  queue.reserve(static_cast<size_t>(constructions.GetSize()));
  for (CConstruction* item : constructions)
    queue.push_back(item);
  for (CConstruction* item : queue)
  {
    const CProvince* location = item->GetProvince();
    if (location != nullptr && !(location->GetController() == country.GetCountryTag()))
    {
      country.RemoveConstruction(item);
      delete item;
      continue;
    }
    const CFixedPoint64 cost = CFixedPoint64::FromFixedPoint(item->GetCost());
    if (money.GetRaw() < 0)
    {
      if (item->GetCost() == CFixedPoint() || !flag)
        item->Advance(CFixedPoint());
    }
    else
    {
      int64_t fraction = FULL_SHARE.GetRaw();
      int64_t paid = 0;
      if (cost.GetRaw() > 0)
      {
        fraction = std::min(money.GetRaw() * FULL_SHARE.GetRaw() / cost.GetRaw(), FULL_SHARE.GetRaw());
        paid = fraction * cost.GetRaw() >> 15;
      }
      m_SpentToday += CFixedPoint64::FromRaw(paid);
      money -= cost;
      if (incomeLog)
        KLOG_AT("distributionsetting", __LINE__, LOG_INCOME)
            << "Production money for " << country.GetCountryTag().GetTag() << ": "
            << CFixedPoint64::FromRaw(paid).ToFixedPoint().ToScriptText() << std::endl;
      item->Advance(CFixedPoint64::FromRaw(fraction).ToFixedPoint());
    }
    if ((item->GetProgress() >= item->GetDuration() || instant) && item->CompleteOne())
    {
      country.RemoveConstruction(item);
      delete item;
      completed = true;
    }
  }
  if (completed)
    RepriceAfterCompletion(country);
  CalcNeed();
  return CFixedPoint64();
}

void CDistributeProduction::CalcNeed()
{
  CFixedPoint64 need;
  for (const CConstruction* construction : GetCountry().GetConstructions())
    need += CFixedPoint64::FromFixedPoint(construction->GetCost());
  m_Need = need;
}

CString CDistributeProduction::GetName() const { return Localised("DISTRIBUTE_PRODUCTION"); }
CString CDistributeProduction::GetDescription() const { return Localised("DISTRIBUTE_PRODUCTION_DESC"); }

const SDistributionLuaConstant* GetDistributionLuaConstants(size_t* count)
{
  *count = std::size(DISTRIBUTION_LUA_CONSTANTS);
  return DISTRIBUTION_LUA_CONSTANTS;
}

const SLuaClass& GetDistributionSettingLuaClass()
{
  static const SLuaClass luaClass = {"CDistributionSetting", DISTRIBUTION_LUA_MEMBERS,
                                     std::size(DISTRIBUTION_LUA_MEMBERS)};
  return luaClass;
}
