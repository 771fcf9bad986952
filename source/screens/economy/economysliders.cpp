// The economy screen's slider tab: the budget sliders and the command they post, the day's income and expense
// figures, the stockpile sliders, the slider automation and the purchase switches; and the AI panel.
#include "screens/economy/economyview.h"

#include "ai/scriptcalls.h"
#include "commands/economyautomationcommands.h"
#include "commands/economycommands.h"
#include "commands/setupcommands.h"
#include "core/log.h"
#include "core/numberformat.h"
#include "country/constructionbudget.h"
#include "country/country.h"
#include "economy/construction.h"
#include "economy/countrygdp.h"
#include "economy/distributionsetting.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "economy/goodspool.h"
#include "economy/worldmarket.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/radiobuttongroup.h"
#include "gui/scrollbar.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/economy/economy_local.h"
#include "screens/economy/aibuildingitem.h"
#include "screens/economy/economyslider.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "text/localisedtext.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace economyview;

namespace
{
constexpr const char* SLIDER_AUTOMATION_KEYS[] = {"AUTOMATE_MANUAL_SETTING", "AUTOMATE_MILITARY_BUILDUP",
                                                  "AUTOMATE_MILITARY_MAINTAIN", "AUTOMATE_INFRA",
                                                  "AUTOMATE_RESEARCH"};

CPlayer* LocalPlayer()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && state->HasLocalPlayer() ? &state->GetLocalPlayer() : nullptr;
}

// A float to 15 fraction bits, rounded half away from zero.
int64_t ToFifteenBits(float value)
{
  const double scaled = static_cast<double>(value) * 32768.0;
  return static_cast<int64_t>(value < 0.0f ? scaled - 0.5 : scaled + 0.5);
}

// A 64-bit need in thousandths, floor((need + 0.0005) x 1000).
CFixedPoint Thousandths(CFixedPoint64 value)
{
  return CFixedPoint::FromSaturatedRaw(static_cast<int64_t>(std::floor((static_cast<double>(value.GetRaw()) / 32768.0 + 0.0005) * 1000.0)));
}

// A tax income: as a 64-bit amount with one decimal, or in the large-number form from 1000 on.
CString TaxText(CFixedPoint value)
{
  const CFixedPoint64 wide = CFixedPoint64::FromFixedPoint(value);
  if (wide.Get() > 1000.0f)
    return FormatLargeNumber(value.GetRaw() / 1000, 2);
  return CString(wide, 1);
}

CString Fix2(CFixedPoint value) { return CString(value, 2); }
} // namespace

CString GetSliderAutomationText(int32_t level)
{
  if (level < 0 || level >= static_cast<int32_t>(std::size(SLIDER_AUTOMATION_KEYS)))
    return CString();
  return Localised(SLIDER_AUTOMATION_KEYS[level]);
}

CString GetAutomateText(int32_t flag)
{
  if (flag == 1)
    return Localised("AUTOMATE_AUTO");
  if (flag == 0)
    return Localised("AUTOMATE_MANUAL");
  return CString();
}

// --- Budget sliders ---

void CEconomyView::FillSliderList()
{
  CFixedWindow* sliders = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("slider_view") : nullptr;
  CGuiListbox* list = sliders != nullptr ? sliders->GetListbox("sliders_listbox") : nullptr;
  CCountry* country = GetCountry();
  if (list == nullptr)
    return;
  list->DeleteAllItems();
  if (country == nullptr)
    return;
  for (int32_t index = 0; index < CDistributionSetting::KIND_COUNT; ++index)
  {
    CDistributionSetting& setting = country->GetSlider(static_cast<CDistributionSetting::EKind>(index));
    if (setting.IsFixedExpense())
      continue;
    auto item = std::make_unique<CEconomySlider>(index, GetController(), setting, true, false);
    CEconomySlider* row = item.get();
    row->SetIndex(index);
    list->AddItem(std::move(item), true);
    if (CFixedWindow* window = row->GetWindow())
    {
      window->Show();
      window->BringToFront();
    }
    row->SetMaximum(1.0f);
    row->RefreshFromSetting();
  }
  RefreshSliders();
}

std::vector<CEconomySlider*> CEconomyView::GetSliderItems() const
{
  std::vector<CEconomySlider*> items;
  CFixedWindow* sliders = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("slider_view") : nullptr;
  CGuiListbox* list = sliders != nullptr ? sliders->GetListbox("sliders_listbox") : nullptr;
  if (list == nullptr)
    return items;
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CEconomySlider*>(list->GetItem(index)))
      items.push_back(item);
  return items;
}

void CEconomyView::RefreshSliders()
{
  ShowSliderAutomation();
  for (CEconomySlider* item : GetSliderItems())
  {
    const bool locked = item->IsKnobDisabled();
    item->RefreshFromSetting();
    if (locked)
      item->DisableKnob();
  }
  UpdateSliderView();
}

void CEconomyView::RefreshSlidersFromModel()
{
  for (CEconomySlider* item : GetSliderItems())
    item->RefreshFromSetting();
}

CFixedPoint64 CEconomyView::GetSettingShare(int32_t index) const
{
  const CCountry* country = GetCountry();
  if (country == nullptr || index < 0 || index >= CDistributionSetting::KIND_COUNT)
    return CFixedPoint64();
  return country->GetSlider(static_cast<CDistributionSetting::EKind>(index)).GetPercentage();
}

void CEconomyView::CommitSliders()
{
  const CPlayer* player = LocalPlayer();
  CCountry* country = GetCountry();
  CSession* session = GetController() != nullptr ? GetController()->GetSession() : nullptr;
  if (player == nullptr || country == nullptr || session == nullptr)
    return;
  if (player->GetAutomation(CPlayer::AUTOMATION_PRODUCTION) == 1 || player->GetSlidersAutomation() != 0)
    return;
  std::vector<CFixedPoint64> shares(CDistributionSetting::KIND_COUNT);
  for (const CEconomySlider* item : GetSliderItems())
  {
    const int64_t maximum = ToFifteenBits(item->GetMaximum());
    const int64_t value = ToFifteenBits(item->GetValue());
    if (maximum != 0 && item->GetIndex() >= 0 && item->GetIndex() < CDistributionSetting::KIND_COUNT)
      shares[static_cast<size_t>(item->GetIndex())] = CFixedPoint64::FromRaw(value * 32768 / maximum);
  }
  session->PostCommand(std::make_unique<CChangeInvestmentCommand>(country->GetCountryTag(), shares));
}

void CEconomyView::UpdateSliderTab()
{
  UpdateStockSliders();
  UpdateSliderView();
  bool changed = false;
  for (CEconomySlider* item : GetSliderItems())
  {
    if (item->GetSetting().IsFixedExpense())
      continue;
    item->UpdateTexts();
    item->PollChange();
    changed = item->IsBeingChanged() || changed;
  }
  if (changed || !m_SlidersSent)
  {
    CommitSliders();
    m_SlidersSent = true;
  }
  UpdateFinanceBoxes();
  // A level the automation command brought to this machine's player is applied once.
  if (const CPlayer* player = LocalPlayer(); player != nullptr && player->GetSlidersAutomation() != m_AppliedSliderLevel)
    ApplySliderAutomation(player->GetSlidersAutomation());
}

// --- Income and expense figures ---

void CEconomyView::UpdateSliderView()
{
  CFixedWindow* view = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("slider_view") : nullptr;
  const CCountry* country = GetCountry();
  if (view == nullptr || country == nullptr)
    return;
  const CCountryGDP& gdp = country->GetGDP();
  SetElementText(view, "production_income", CString("\xA7W") + Localised("PRODUCTION") + " \xA7Y(" + Fix2(gdp.GetProductionRate()) + "%)");
  SetElementText(view, "services_income", CString("\xA7W") + Localised("SERVICES") + " \xA7Y(" + Fix2(gdp.GetServicesRate()) + "%)");
  SetElementText(view, "consumption_income", CString("\xA7W") + Localised("CONSUMPTION") + " \xA7Y(" + Fix2(gdp.GetConsumptionRate()) + "%)");
  const CFixedPoint production = gdp.GetProductionShare();
  const CFixedPoint services = gdp.GetServicesShare();
  const CFixedPoint consumption = gdp.GetConsumptionShare();
  SetElementText(view, "production_income_value",
                 CString(production < CFixedPoint() ? "\xA7H" : "\xA7I") + TaxText(production));
  SetElementText(view, "services_income_value", CString("\xA7I") + TaxText(services));
  SetElementText(view, "consumption_income_value", CString("\xA7I") + TaxText(consumption));
  const CFixedPoint income = services + consumption + production;
  SetElementText(view, "total_income", CString("\xA7I") + FormatFixedPoint(income, 1));
  const CFixedPoint expenses = Thousandths(country->GetSlider(CDistributionSetting::EXPENSES).GetNeeded());
  const CFixedPoint research = Thousandths(country->GetSlider(CDistributionSetting::RESEARCH).GetNeeded());
  const CFixedPoint routes = CFixedPoint::FromRaw(country->GetCarriedDayCosts());
  SetElementText(view, "military_upkeep_value", CString("\xA7H") + FormatFixedPoint(routes + country->GetUpkeep() + expenses, 1));
  SetElementText(view, "research_value", CString("\xA7H") + FormatFixedPoint(research, 1));
  SetElementText(view, "natstockpile_value",
                 CString("\xA7H") + FormatFixedPoint(country->GetPool(POOL_NATIONAL_STOCKPILE).Get(GOODS_MONEY), 1));
  const CFixedPoint expense = gdp.GetExpenses();
  SetElementText(view, "total_expense", CString("\xA7H") + FormatFixedPoint(expense, 1));
  CFixedPoint allocated;
  for (int32_t index = 0; index < CDistributionSetting::KIND_COUNT; ++index)
  {
    const CDistributionSetting& setting = country->GetSlider(static_cast<CDistributionSetting::EKind>(index));
    if (setting.IsFixedExpense())
      continue;
    const CFixedPoint64 base = setting.IsNeedBased() ? setting.GetNeeded()
                                                     : CFixedPoint64::FromFixedPoint(country->GetAvailableBudget());
    allocated = allocated + Thousandths(setting.GetPercentage() * base);
  }
  const CFixedPoint left = income - expense;
  SetElementText(view, "total_budget", CString("\xA7" "C") + FormatFixedPoint(left < CFixedPoint() ? CFixedPoint() : left, 1));
  const CFixedPoint balance = left - allocated;
  SetElementText(view, "budget_balance", CString(balance < CFixedPoint() ? "\xA7H" : "\xA7I") + FormatFixedPoint(balance, 1));
}

// --- Stockpile sliders ---

int32_t CEconomyView::UpdateStockSlider(int32_t goods)
{
  CFixedWindow* view = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("slider_view") : nullptr;
  const CCountry* country = GetCountry();
  if (view == nullptr || country == nullptr)
    return 0;
  CScrollbar* bar = view->GetScrollbar(goods == STOCK_SUPPLIES ? "supplies_scrollbar" : "fuel_scrollbar");
  const float position = bar != nullptr ? bar->GetValue() : 0.0f;
  const float minimum = static_cast<float>(country->GetMinStockpile(goods).GetRaw()) / 1000.0f;
  const float maximum = static_cast<float>(country->GetMaxStockpile(goods).GetRaw()) / 1000.0f;
  const int32_t need = country->GetDailyNeed(static_cast<EGoods>(goods)).GetRaw();
  const float amount = (maximum - minimum) * position / 100.0f + minimum;
  double days = 999000.0;
  if (need > 0 && amount > 0.0f)
    days = std::floor((static_cast<double>(amount) / (need / 1000.0) + 0.0005) * 1000.0);
  CString text = amount < 1000.0f ? CString(amount, 1) : FormatLargeNumber(static_cast<int32_t>(std::lround(amount)), 1);
  SetElementText(view, goods == STOCK_SUPPLIES ? "supplies_value" : "fuel_value",
                 CString("\xA7" "C") + text + "/" + CString(static_cast<int32_t>(std::lround(days / 1000.0))));
  return static_cast<int32_t>(std::floor((static_cast<double>(amount) + 0.0005) * 1000.0));
}

void CEconomyView::UpdateStockSliders()
{
  const CPlayer* player = LocalPlayer();
  CCountry* country = GetCountry();
  CFixedWindow* view = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("slider_view") : nullptr;
  if (player == nullptr || country == nullptr || view == nullptr)
    return;
  const int32_t supplies = country->GetStockTarget(GOODS_SUPPLIES).GetRaw();
  const int32_t fuel = country->GetStockTarget(GOODS_FUEL).GetRaw();
  if (player->IsStockSlidersAutomated())
  {
    if (CScrollbar* bar = view->GetScrollbar("supplies_scrollbar"))
      bar->SetValue(static_cast<float>(supplies) / 1000.0f, true, true);
    if (CScrollbar* bar = view->GetScrollbar("fuel_scrollbar"))
      bar->SetValue(static_cast<float>(fuel) / 1000.0f, true, true);
    UpdateStockSlider(STOCK_SUPPLIES);
    UpdateStockSlider(STOCK_FUEL);
    return;
  }
  const int32_t wantedSupplies = UpdateStockSlider(STOCK_SUPPLIES);
  const int32_t wantedFuel = UpdateStockSlider(STOCK_FUEL);
  if (wantedSupplies == supplies && wantedFuel == fuel)
    return;
  if (CSession* session = GetController()->GetSession())
    session->PostCommand(std::make_unique<CChangeStockCommand>(country->GetCountryTag(), wantedSupplies / 1000.0f,
                                                               wantedFuel / 1000.0f));
}

void CEconomyView::OnStockAIClicked()
{
  const CCheckBox* box = FindBox("slider_view", "stock_ai");
  ToggleStockAI(box != nullptr && box->IsChecked() ? -1 : 1);
}

void CEconomyView::ToggleStockAI(int32_t step)
{
  CPlayer* player = LocalPlayer();
  CCountry* country = GetCountry();
  CSession* session = GetController() != nullptr ? GetController()->GetSession() : nullptr;
  if (player == nullptr || country == nullptr || session == nullptr)
    return;
  int32_t flag = (player->IsStockSlidersAutomated() ? 1 : 0) + step;
  if (flag >= 2)
    flag = 0;
  else if (flag < 0)
    flag = 1;
  // The days' steps read the flag on every machine: it changes by command.
  session->PostCommand(std::make_unique<CSetEconomyAutomationCommand>(player->GetMachineId(),
                                                                      CSetEconomyAutomationCommand::STOCKPILE, flag));
  CFixedWindow* view = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("slider_view") : nullptr;
  if (flag == 1)
  {
    const CEconomyGoodsTemplateDataBase& goods = *CEconomyGoodsTemplateDataBase::GetInstance();
    const CEconomyGoodsTemplate* supplies = goods.FindTemplate(CString("military_goods"));
    const CEconomyGoodsTemplate* fuel = goods.FindTemplate(CString("fuel"));
    const auto cost = [](const CEconomyGoodsTemplate* goodsTemplate)
    { return goodsTemplate != nullptr ? static_cast<float>(goodsTemplate->GetCost().GetRaw()) / 1000.0f : 0.0f; };
    const auto price = [](const CEconomyGoodsTemplate* goodsTemplate)
    {
      return goodsTemplate != nullptr
                 ? static_cast<float>(CWorldMarket::GetInstance()->GetPrice(goodsTemplate->GetIndex()).GetRaw()) / 1000.0f
                 : 0.0f;
    };
    GetScriptCalls().balanceStockSliders(country->GetAI(), country, cost(supplies), cost(fuel), price(supplies),
                                         price(fuel));
    for (const char* name : {"supplies_scrollbar", "fuel_scrollbar"})
      if (CScrollbar* bar = view != nullptr ? view->GetScrollbar(name) : nullptr)
        bar->SetEnabled(false);
    UpdateStockSliders();
  }
  else
    for (const char* name : {"supplies_scrollbar", "fuel_scrollbar"})
      if (CScrollbar* bar = view != nullptr ? view->GetScrollbar(name) : nullptr)
        bar->SetEnabled(true);
}

// --- Slider automation ---

void CEconomyView::ShowSliderAutomation()
{
  CFixedWindow* view = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("slider_view") : nullptr;
  const CPlayer* player = LocalPlayer();
  if (view != nullptr && player != nullptr)
    SetElementText(view, "slider_automation_setting", GetSliderAutomationText(player->GetSlidersAutomation()));
}

void CEconomyView::ChangeSliderAutomation(int32_t step)
{
  const CPlayer* player = LocalPlayer();
  CSession* session = GetController() != nullptr ? GetController()->GetSession() : nullptr;
  if (player == nullptr || session == nullptr)
    return;
  int32_t level = player->GetSlidersAutomation() + step;
  if (level > CPlayer::MAX_SLIDERS_AUTOMATION)
    level = 0;
  else if (level < 0)
    level = CPlayer::MAX_SLIDERS_AUTOMATION;
  session->PostCommand(std::make_unique<CSetEconomyAutomationCommand>(player->GetMachineId(),
                                                                      CSetEconomyAutomationCommand::SLIDERS, level));
}

void CEconomyView::ApplySliderAutomation(int32_t level)
{
  m_AppliedSliderLevel = level;
  std::vector<CEconomySlider*> items = GetSliderItems();
  if (level != 0)
  {
    if (CCountry* country = GetCountry())
    {
      KLOG(LOG_GAME) << "ChangeSliderAutomation before " << level << GetSliderAutomationText(level)
                             << std::endl;
      for (CEconomySlider* item : items)
      {
        item->UpdateTexts();
        char share[32];
        std::snprintf(share, sizeof share, "%.2f", item->GetSetting().GetPercentage().Get() * 100.0f);
        KLOG(LOG_GAME) << " " << item->GetSetting().GetName() << " " << share << std::endl;
        item->Disable();
      }
      country->BalanceProductionSliders(level);
    }
    for (CEconomySlider* item : items)
      item->Disable();
  }
  else
    for (CEconomySlider* item : items)
      item->Enable();
  RefreshSliders();
  UpdateSliderView();
}

void CEconomyView::OnAutomateClicked()
{
  const CCheckBox* box = FindBox(nullptr, "automate_checkbox");
  const bool checked = box != nullptr && box->IsChecked();
  CSession* session = GetController() != nullptr ? GetController()->GetSession() : nullptr;
  // The player's entry and the ministers follow the command on every machine.
  if (session != nullptr)
    session->PostCommand(
        std::make_unique<CSetAutomationCommand>(GetController()->GetLocalMachineId(), AUTOMATION_AREA, checked ? 1 : 0));
  if (checked)
    m_AIBuildingGroup->EnableAll();
  else
    m_AIBuildingGroup->DisableAll();
}

// --- Purchase switches ---

void CEconomyView::PostFinance(const char* boxName, const char* iconName, int32_t which)
{
  const CCountry* country = GetCountry();
  const CCheckBox* box = FindBox("slider_view", boxName);
  CSession* session = GetController() != nullptr ? GetController()->GetSession() : nullptr;
  if (country == nullptr || box == nullptr || session == nullptr)
    return;
  if (CIcon* icon = iconName != nullptr ? GetMainWindow()->GetWindow("slider_view")->GetIcon(iconName) : nullptr)
    icon->SetFrame(box->IsChecked() ? 1 : 2);
  // The box's own switch as it shows, the other two as the country holds them.
  const CCountryGDP& gdp = country->GetGDP();
  bool values[] = {gdp.IsExtraIncomeOn(), gdp.IsNuclearPurchaseOn(), gdp.IsSatellitePurchaseOn()};
  values[which] = box->IsChecked();
  session->PostCommand(std::make_unique<CChangeFinanceCommand>(country->GetCountryTag(), values[0], values[1], values[2]));
}

void CEconomyView::OnExtraMoneyClicked() { PostFinance("enable_extra_money", nullptr, 0); }

void CEconomyView::OnNukeBuyClicked() { PostFinance("enable_nuke_buy", "enable_nuke_icon", 1); }

void CEconomyView::OnSatBuyClicked() { PostFinance("enable_sat_buy", "enable_sat_icon", 2); }

void CEconomyView::RefreshFinanceToggles()
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  const CCountryGDP& gdp = country->GetGDP();
  if (CCheckBox* box = FindBox("slider_view", "enable_extra_money"); box != nullptr && gdp.IsExtraIncomeOn())
    box->SetSilently();
  const auto follow = [](CCheckBox* box, bool on)
  {
    if (box == nullptr)
      return;
    if (on)
      box->SetSilently();
    else
      box->ClearSilently();
  };
  // The icons follow the boxes; the country's own values are not posted back to it, which would only put
  // commands that change nothing into the queue of a game about to be saved.
  follow(FindBox("slider_view", "enable_nuke_buy"), gdp.IsNuclearPurchaseOn());
  follow(FindBox("slider_view", "enable_sat_buy"), gdp.IsSatellitePurchaseOn());
  if (CFixedWindow* view = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("slider_view") : nullptr)
  {
    if (CIcon* icon = view->GetIcon("enable_nuke_icon"))
      icon->SetFrame(gdp.IsNuclearPurchaseOn() ? 1 : 2);
    if (CIcon* icon = view->GetIcon("enable_sat_icon"))
      icon->SetFrame(gdp.IsSatellitePurchaseOn() ? 1 : 2);
  }
}

void CEconomyView::UpdateFinanceBoxes()
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  const CCountryGDP& gdp = country->GetGDP();
  const auto keep = [](CCheckBox* box, bool on)
  {
    if (box == nullptr)
      return;
    if (box->IsChecked() && !on)
      box->Disable();
    else if (!box->IsChecked() && on)
      box->Enable();
  };
  keep(FindBox("slider_view", "enable_nuke_buy"), gdp.IsNuclearPurchaseOn());
  keep(FindBox("slider_view", "enable_sat_buy"), gdp.IsSatellitePurchaseOn());
}

// --- AI panel ---

void CEconomyView::RefreshAIOptions()
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  const char* investment[] = {nullptr, "upgrade_option_check", "factories_option_check", "special_option_check",
                              "nuclear_option_check"};
  const int32_t focus = country->GetSlider(CDistributionSetting::INVESTMENT).GetAIFocus();
  if (focus >= 1 && focus <= 4)
    if (CCheckBox* box = FindBox("ai_view", investment[focus]))
      box->SetSilently();
  const int32_t production = country->GetSlider(CDistributionSetting::PRODUCTION).GetAIFocus();
  if (production == 1 || production == 2)
    if (CCheckBox* box = FindBox("ai_view", production == 1 ? "unit_option_check" : "installation_option_check"))
      box->SetSilently();
}

void CEconomyView::PostAIFocus(int32_t setting, int32_t focus) const
{
  const CCountry* country = GetCountry();
  CSession* session = GetController() != nullptr ? GetController()->GetSession() : nullptr;
  // The daily budget step spends by the focus on every machine: it changes by command.
  if (country != nullptr && session != nullptr)
    session->PostCommand(std::make_unique<CSetAIFocusCommand>(country->GetCountryTag(), setting, focus));
}

void CEconomyView::OnAIBuildingKindChanged()
{
  const CCheckBox* selected = m_AIBuildingGroup->GetSelected();
  if (selected == nullptr)
    return;
  const std::string name = selected->GetName().GetString();
  const int32_t focus = name == "factories" ? 2 : name == "special" ? 3 : name == "nuclear" ? 4 : name == "upgrade" ? 1 : 0;
  if (focus != 0)
    PostAIFocus(CDistributionSetting::INVESTMENT, focus);
}

void CEconomyView::OnAIProductionKindChanged()
{
  const CCheckBox* selected = m_AIProductionGroup->GetSelected();
  if (selected == nullptr)
    return;
  const std::string name = selected->GetName().GetString();
  const int32_t focus = name == "unit" ? 1 : name == "installation" ? 2 : 0;
  if (focus != 0)
    PostAIFocus(CDistributionSetting::PRODUCTION, focus);
}

void CEconomyView::UpdateAIPanel()
{
  CFixedWindow* view = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("ai_view") : nullptr;
  const CCountry* country = GetCountry();
  if (view == nullptr || country == nullptr)
    return;
  SetElementText(view, "ai_moneypool",
                 CString("\xA7Y") + FormatFixedPoint(CConstructionBudget::Get(country->GetCountryTag().GetIndex()), 1) + "$\xA7W");
  CGuiListbox* list = view->GetListbox("ai_buildings");
  if (list == nullptr)
    return;
  list->DeleteAllItems();
  for (CConstruction* item : country->GetConstructions())
  {
    const auto* construction = dynamic_cast<const CEconomyBuildingConstruction*>(item);
    if (construction == nullptr || !construction->IsAI() || construction->GetEconomyBuildingTemplate() == nullptr ||
        construction->GetProvince() == nullptr)
      continue;
    list->AddItem(std::make_unique<CAISpecBuildingItem>(
                      GetController(), *construction->GetEconomyBuildingTemplate(), *construction->GetProvince(),
                      construction->GetEstimatedCompletionText(CCurrentGameState::GetInstance()->GetCurrentDate())),
                  false);
  }
  list->Relayout();
}
