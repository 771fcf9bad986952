// The economy screen's tooltips: the fixed list of its elements by their layout names, then its list rows in a
// fixed order; an element that nothing takes gets the empty record.
#include "screens/economy/economyview.h"

#include "country/country.h"
#include "economy/countrygdp.h"
#include "economy/distributionsetting.h"
#include "economy/economygoods.h"
#include "economy/goodspool.h"
#include "economy/worldmarket.h"
#include "gui/fixedwindow.h"
#include "gui/guitype.h"
#include "gui/listbox.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "screens/economy/economy_local.h"
#include "screens/economy/aibuildingitem.h"
#include "screens/economy/economyslider.h"
#include "screens/economy/factoryinfowindow.h"
#include "screens/economy/newfactoryitem.h"
#include "screens/economy/regionentries.h"
#include "screens/economy/resourceitems.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "text/localisedtext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace economyview;

namespace
{
bool IsOneOf(const CString& name, std::initializer_list<const char*> names)
{
  for (const char* one : names)
    if (name == one)
      return true;
  return false;
}

constexpr std::initializer_list<const char*> SCROLLBAR_PARTS = {"ds_TrackButton_s", "ds_SliderButton_s",
                                                                "ds_downButton_s", "ds_upButton_s"};

CString Fix2(CFixedPoint value) { return CString(value, 2); }

CString OnOff(bool on)
{
  return on ? CString("\xA7G") + Localised("on") + "\xA7W." : CString("\xA7R") + Localised("off") + "\xA7W.";
}

SToolTipText Title(const CString& title)
{
  SToolTipText tip;
  tip.title = title;
  return tip;
}

// (value x 1000 / 100000) x rate / 1000 in 64 bits.
int64_t Taxed(CFixedPoint value, CFixedPoint rate) { return int64_t{value.GetRaw()} * 1000 / 100000 * rate.GetRaw() / 1000; }

SToolTipText IncomeTip(const CCountry& country)
{
  const CCountryGDP& gdp = country.GetGDP();
  const CFixedPoint pv = gdp.GetBase(CCountryGDP::PRODUCTION);
  const CFixedPoint sv = gdp.GetBase(CCountryGDP::SERVICES);
  const CFixedPoint cv = gdp.GetBase(CCountryGDP::CONSUMPTION);
  const CFixedPoint pr = gdp.GetProductionRate();
  const CFixedPoint sr = gdp.GetServicesRate();
  const CFixedPoint cr = gdp.GetConsumptionRate();
  const CFixedPoint product = gdp.GetGDP();
  SToolTipText tip;
  tip.text = Localised("ECO_INCOME") + ": " + (pv > CFixedPoint() ? "\xA7G+" : "\xA7R") + Fix2(pv) + "\xA7W\n" +
             Localised("SERVICE_VALUE") + ": \xA7G" + Fix2(sv) + "\xA7W\n" + Localised("CONSUMPTION_VALUE") + ": \xA7G" +
             Fix2(cv) + "\xA7W\n\n" + Localised("GDP_VALUE") + ": " + (product > CFixedPoint() ? "\xA7G+" : "\xA7R") +
             Fix2(product) + "\xA7W\n\n" + Localised("PROD_TAX_PCT") + ": \xA7Y" + Fix2(pr) + "\xA7W\n" +
             Localised("SERVICES_TAX_PCT") + ": \xA7Y" + Fix2(sr) + "\xA7W\n" + Localised("CONS_TAX_PCT") + ": \xA7Y" +
             Fix2(cr) + "\xA7W\n\n";
  const CFixedPoint net = CFixedPoint::FromSaturatedRaw(Taxed(pv, pr) + Taxed(sv, sr) + Taxed(cv, cr));
  tip.title = Localised("NET_INCOME") + ": " + (net > CFixedPoint() ? "\xA7G+" : "\xA7R") + Fix2(net) + "\xA7W";
  return tip;
}

CFixedPoint Rounded(CFixedPoint64 value)
{
  return CFixedPoint::FromSaturatedRaw(
      static_cast<int64_t>(std::floor((static_cast<double>(value.GetRaw()) / 32768.0 + 0.0005) * 1000.0)));
}

SToolTipText ExpenseTip(const CCountry& country)
{
  SToolTipText tip;
  tip.title = Localised("FIXED_EXPENSES_TT") + ":\n";
  const CFixedPoint army = country.GetUpkeep() + Rounded(country.GetSlider(CDistributionSetting::EXPENSES).GetNeeded());
  if (army != CFixedPoint())
    tip.title += Localised("ARMY_UPKEEP_RES") + "\xA7R" + Fix2(army) + "\xA7W\n";
  const CFixedPoint routes = CFixedPoint::FromRaw(country.GetCarriedDayCosts());
  if (routes != CFixedPoint())
    tip.title += Localised("SUPPLY_ROUTE_COST") + "\xA7R" + Fix2(-routes) + "\xA7W\n";
  const CGoodsPool& stockpile = country.GetPool(POOL_NATIONAL_STOCKPILE);
  const CFixedPoint national = stockpile.Get(GOODS_MONEY);
  if (national > CFixedPoint())
  {
    tip.title += Localised("NAT_STOCKPILE") + "\xA7R" + Fix2(-national) + "\xA7W\n";
    tip.text = Localised("RES_POOL_PAID") + "  \xA7R" + Fix2(-national) + "\xA7W\n";
    for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
      if (goods != GOODS_MONEY && stockpile.Get(goods) > CFixedPoint())
        tip.text += CString("  \xA7Y") + CGoodsPool::GetGoodsName(goods) + "\xA7W: \xA7R" + Fix2(-stockpile.Get(goods)) +
                    "\xA7W\n";
  }
  const CFixedPoint research = Rounded(country.GetSlider(CDistributionSetting::RESEARCH).GetNeeded());
  if (research.GetRaw() >= 1)
    tip.title += Localised("RESEARCH") + "\xA7R" + CString(-research) + "\xA7W\n";
  return tip;
}

SToolTipText MilitaryUpkeepTip(const CCountry& country)
{
  SToolTipText tip = Title(Localised("DISTRIBUTE_MILUPKEEP_DESC"));
  CString lines;
  const CGoodsPool& usage = country.GetPool(POOL_USAGE);
  const CEconomyGoodsTemplateDataBase& goods = *CEconomyGoodsTemplateDataBase::GetInstance();
  for (int32_t index = 0; index < GOODS_COUNT; ++index)
    if (usage.Get(index) > CFixedPoint())
    {
      const int32_t traded = goods.GetTemplateIndexForGood(index);
      lines += CString(" \xA7Y") + CGoodsPool::GetGoodsName(index) + "\xA7W: $\xA7R" +
               Fix2(CWorldMarket::GetInstance()->GetPrice(traded)) + "\xA7W (" + Fix2(usage.Get(index)) + ")\n";
    }
  if (!lines.IsEmpty())
    tip.text = Localised("UNIT_GOOD_CONSUMPTION") + "\n" + lines;
  return tip;
}

SToolTipText StockTip(const CCountry& country, int32_t goods)
{
  const CEconomyGoodsTemplate* goodsTemplate =
      CEconomyGoodsTemplateDataBase::GetInstance()->FindTemplate(CString(goods == 0 ? "military_goods" : "fuel"));
  LocalisedText headline = GetText(TEXT_TAG, goods == 0 ? "DCG_SUPPLY" : "DCG_FUEL");
  headline.SetArgument("NEED", Fix2(country.GetDailyNeed(static_cast<EGoods>(goods))));
  headline.SetArgument("HOME", Fix2(country.GetPool(POOL_HOME).Get(goods)));
  headline.SetArgument("IMPORT", Fix2(country.GetPool(POOL_BOUGHT).Get(goods)));
  headline.SetArgument("EXPORT", Fix2(goodsTemplate != nullptr ? CWorldMarket::GetInstance()->GetSupplyCountry(
                                                                     country.GetCountryTag().GetIndex(), goodsTemplate->GetIndex())
                                                               : CFixedPoint()));
  headline.SetArgument("PAID", Fix2(country.GetPool(POOL_NATIONAL_STOCKPILE).Get(goods)));
  SToolTipText tip;
  tip.title = headline.ToString(GetDisplayGrammar());
  tip.text = Localised("STOCK_MIN_SETTING") + ": \xA7Y" + CString(country.GetMinStockpile(goods)) + "\xA7W\n" + "  " +
             country.GetGlobalModifier().GetValueBreakdownText(MODIFIER_MINIMUM_STOCKPILE, CFixedPoint(1)) + "\n" +
             Localised("STOCK_MAX_SETTING") + ": \xA7Y" + CString(country.GetMaxStockpile(goods)) +
             (goods == 0 ? "\xA7W" : "\xA7W\n");
  return tip;
}

int32_t DecimalName(const CString& name) { return static_cast<int32_t>(std::atoi(name.GetString().c_str())); }
} // namespace

SToolTipText CEconomyView::GetToolTip(CGuiObject* element)
{
  const CCountry* country = GetCountry();
  CFixedWindow* main = GetMainWindow();
  if (element == nullptr || country == nullptr || main == nullptr)
    return SToolTipText();
  const CString layout = LayoutName(element);
  const CString name = element->GetName();
  if (layout == "supplies_scrollbar" || (name == "S" && IsOneOf(layout, SCROLLBAR_PARTS)))
    return StockTip(*country, STOCK_SUPPLIES);
  if (layout == "fuel_scrollbar" || (name == "F" && IsOneOf(layout, SCROLLBAR_PARTS)))
    return StockTip(*country, STOCK_FUEL);
  if (layout == "supplies_days" || layout == "fuel_days")
    return Title(Localised("STOCK_DAYS"));
  if (IsOneOf(layout, {"domesticpanel_slider_progress", "actual_slider", "ds_TrackButton_s", "ds_SliderButton_s",
                       "ds_downButton_s", "ds_upButton_s"}))
  {
    const int32_t index = DecimalName(name);
    if (index < 0 || index >= CDistributionSetting::KIND_COUNT)
      return SToolTipText();
    const CDistributionSetting& setting = country->GetSlider(static_cast<CDistributionSetting::EKind>(index));
    return setting.GetTooltip(GetSettingShare(index));
  }
  if (layout == "title")
  {
    const int32_t index = DecimalName(name);
    if (index < 0 || index >= CDistributionSetting::KIND_COUNT)
      return SToolTipText();
    const CDistributionSetting& setting = country->GetSlider(static_cast<CDistributionSetting::EKind>(index));
    SToolTipText tip = Title(setting.GetName());
    tip.text = setting.GetDescription();
    return tip;
  }
  if (layout == "research")
    return Title(country->GetSlider(CDistributionSetting::RESEARCH).GetDescription());
  if (layout == "military_upkeep")
    return MilitaryUpkeepTip(*country);
  if (layout == "natstockpile")
    return Title(Localised("NAT_STOCKPILE_DESC"));
  if (layout == "headline_income" || layout == "total_income")
    return IncomeTip(*country);
  if (layout == "fixed_expenses" || layout == "total_expense")
    return ExpenseTip(*country);
  const CCountryGDP& gdp = country->GetGDP();
  if (layout == "enable_extra_money")
  {
    LocalisedText text = GetText(TEXT_TAG, "ECO_EXTRA_BTN");
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.2f", static_cast<double>(gdp.GetExtraIncome().GetRaw()) / 1000.0);
    text.SetArgument("PCT", CString(percent));
    return Title(text.ToString(GetDisplayGrammar()) + OnOff(gdp.IsExtraIncomeOn()));
  }
  if (layout == "enable_nuke_buy" || layout == "enable_nuke_icon")
    return Title(Localised("ECO_ENABLE_NUKE") + OnOff(gdp.IsNuclearPurchaseOn()));
  if (layout == "enable_sat_buy" || layout == "enable_sat_icon")
    return Title(Localised("ECO_ENABLE_SAT") + OnOff(gdp.IsSatellitePurchaseOn()));
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const bool automated = state != nullptr && state->HasLocalPlayer() &&
                         state->GetLocalPlayer().GetAutomation(AUTOMATION_AREA) == 1;
  if (layout == "automate_checkbox")
    return Title(Localised(automated ? "AUTONOMOUS_ACTIVE" : "AUTONOMOUS_INACTIVE"));
  struct SOption
  {
    const char* box;
    const char* key;
    CDistributionSetting::EKind setting;
    int32_t focus;
  };
  constexpr SOption OPTIONS[] = {
      {"factories_option_check", "AIOPTION_FACTORIES", CDistributionSetting::INVESTMENT, 2},
      {"special_option_check", "AIOPTION_SPECIAL", CDistributionSetting::INVESTMENT, 3},
      {"nuclear_option_check", "AIOPTION_NUCLEAR", CDistributionSetting::INVESTMENT, 4},
      {"upgrade_option_check", "AIOPTION_UPGRADE", CDistributionSetting::INVESTMENT, 1},
      {"unit_option_check", "AIOPTION_UNIT", CDistributionSetting::PRODUCTION, 1},
      {"installation_option_check", "AIOPTION_INSTALLATION", CDistributionSetting::PRODUCTION, 2}};
  for (const SOption& option : OPTIONS)
    if (layout == option.box)
    {
      if (option.setting == CDistributionSetting::INVESTMENT && !automated)
        return Title(Localised("SWITCHONECOAI"));
      return Title(Localised(option.key) + OnOff(country->GetSlider(option.setting).GetAIFocus() == option.focus));
    }
  if (layout == "empty_region_checkbox")
  {
    SToolTipText tip = Title(Localised("INTERFACE_T_EREGIONS_I"));
    tip.text = Localised("INTERFACE_T_EREGIONS_D");
    return tip;
  }
  if (layout == "resources_linechart")
    return Title(Localised("ECO_CHART_TIP"));

  for (const CEconomySlider* item : GetSliderItems())
    if (!item->GetSetting().IsFixedExpense() && item->Contains(element))
      return item->GetNeedToolTip();
  if (!m_BuildPanelClosed && m_BuildWindow != nullptr)
    if (CGuiListbox* list = m_BuildWindow->GetListbox("new_factory_listbox"))
      for (int32_t index = 0; index < list->GetItemCount(); ++index)
        if (const auto* row = dynamic_cast<const CBuildNewFactoryItem*>(list->GetItem(index));
            row != nullptr && (row->Contains(element) || row->IsBackground(element)))
          return row->GetToolTip(element);
  if (m_RegionsListbox != nullptr)
    for (int32_t index = 0; index < m_RegionsListbox->GetItemCount(); ++index)
    {
      if (const auto* title = dynamic_cast<const CSingleRegionEntryTitle*>(m_RegionsListbox->GetItem(index));
          title != nullptr && title->Contains(element))
        return title->GetToolTip(element);
      if (const auto* row = dynamic_cast<const CSingleRegionEntryFactories*>(m_RegionsListbox->GetItem(index));
          row != nullptr && row->ContainsElement(element))
        return row->GetToolTip(element);
    }
  if (m_ResourcesListbox != nullptr)
    for (int32_t index = 0; index < m_ResourcesListbox->GetItemCount(); ++index)
      if (const auto* row = dynamic_cast<const CResourceListResourceItem*>(m_ResourcesListbox->GetItem(index));
          row != nullptr && row->IsTooltipElement(element))
        return row->GetToolTip(element);
  if (m_SelectedFactory != nullptr && m_FactoryInfo != nullptr)
  {
    SToolTipText tip = m_FactoryInfo->GetToolTip(element);
    if (!tip.title.IsEmpty())
      return tip;
  }
  if (CFixedWindow* ai = main->GetWindow("ai_view"))
    if (CGuiListbox* list = ai->GetListbox("ai_buildings"))
      for (int32_t index = 0; index < list->GetItemCount(); ++index)
        if (const auto* row = dynamic_cast<const CAISpecBuildingItem*>(list->GetItem(index));
            row != nullptr && row->IsTooltipElement(element))
          return row->GetToolTip(element);
  return SToolTipText();
}
