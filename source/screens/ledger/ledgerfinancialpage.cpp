// The economy tab's financial pies: where the player's money comes from (the three taxed sectors and the public
// sector) and where it goes (the budget sliders that draw on the budget, and the fixed expenses).
#include "screens/ledger/statisticsledger.h"

#include "country/country.h"
#include "country/publicsector.h"
#include "economy/countrygdp.h"
#include "economy/distributionsetting.h"
#include "economy/goodspool.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "screens/elements.h"
#include "screens/ledger/piechartledgergraphical.h"

#include <cmath>
#include <string>

namespace
{
CString Number(int32_t value) { return CString(std::to_string(value)); }

// The sector's taxed share in whole money: its base over 100 times the tax rate made a whole percent (halves to
// even), truncated; never below 0.
int32_t TaxedShare(const CCountryGDP& gdp, CCountryGDP::ESector sector)
{
  const double percent = std::nearbyint(static_cast<double>(gdp.GetTaxRate(sector).Get()));
  const double base = static_cast<double>(static_cast<float>(gdp.GetBase(sector).GetRaw()) / 1000.0f) / 100.0;
  return std::max(static_cast<int32_t>(base * percent), 0);
}

int32_t Rounded(CFixedPoint value) { return value.GetRounded(); }

float PercentOf(int32_t amount, int32_t total) { return static_cast<float>(int64_t{amount} * 100 / total); }
} // namespace

void CStatisticsLedger::BuildFinancialPiePage()
{
  SetHeader("LEDGER_PIE_FINANCIAL");
  if (CFixedWindow* window = GetWindow())
    ShowElement(window->GetIcon("ledger_overlay"), false);
  const CCountry* country = GetPlayerCountry(m_Controller);
  auto income = std::make_unique<SLedgerPieSliceList>();
  auto expense = std::make_unique<SLedgerPieSliceList>();
  if (country == nullptr)
  {
    BuildPieChart(0, std::move(income), GetLocalised("LEDGER_INCOME_SPLIT"));
    BuildPieChart(1, std::move(expense), GetLocalised("LEDGER_EXPENSE_SPLIT"));
    return;
  }
  const CCountryGDP& gdp = country->GetGDP();
  const struct
  {
    const char* key;
    int32_t amount;
    CColor colour;
  } sources[] = {
      {"LEDGER_SLICE_FACTORY_TITLE", TaxedShare(gdp, CCountryGDP::PRODUCTION), {1.0f, 0.0f, 0.0f, 1.0f}},
      {"LEDGER_SLICE_SERVICES_TITLE", TaxedShare(gdp, CCountryGDP::SERVICES), {0.0f, 1.0f, 0.0f, 1.0f}},
      {"LEDGER_SLICE_CONSUMPTION", TaxedShare(gdp, CCountryGDP::CONSUMPTION), {0.0f, 0.0f, 1.0f, 1.0f}},
      {"LEDGER_SLICE_PUBLIC", std::max(Rounded(GetPublicSector(country->GetCountryTag().GetIndex())), 0),
       {0.0f, 0.5f, 0.5f, 1.0f}},
  };
  int64_t incomeTotal = 0;
  for (const auto& source : sources)
    incomeTotal += source.amount;
  const int32_t incomeDivisor = incomeTotal != 0 ? static_cast<int32_t>(std::min<int64_t>(incomeTotal, INT32_MAX)) : 1;
  for (const auto& source : sources)
    income->slices.push_back({source.colour, GetLocalised(source.key) + " " + Number(source.amount),
                              PercentOf(source.amount, incomeDivisor)});
  BuildPieChart(0, std::move(income), GetLocalised("LEDGER_INCOME_SPLIT"));

  // The sliders paid among the fixed expenses (research, military upkeep) are left out of the spending; the
  // military upkeep's need counts with the upkeep.
  int64_t spending = 0;
  for (int32_t kind = 0; kind < CDistributionSetting::KIND_COUNT; ++kind)
  {
    const CDistributionSetting& setting = country->GetSlider(static_cast<CDistributionSetting::EKind>(kind));
    if (!setting.IsFixedExpense())
      spending += Rounded(setting.GetPlannedSpending());
  }
  const struct
  {
    const char* key;
    int32_t amount;
    CColor colour;
  } fixed[] = {
      // The model buys no supplies with money: supplies are goods the factories make.
      {"LEDGER_EXPENSE_SUPPLY", 0, {0.0f, 1.0f, 0.2f, 1.0f}},
      {"LEDGER_EXPENSE_UPKEEP",
       Rounded(country->GetUpkeep()) + country->GetSlider(CDistributionSetting::EXPENSES).GetNeeded().GetTruncated(),
       {0.0f, 0.5f, 0.5f, 1.0f}},
      {"LEDGER_EXPENSE_LEASING", Rounded(country->GetPool(POOL_CONVOY_LEASING).Get(GOODS_MONEY)), {0.1f, 1.0f, 0.3f, 1.0f}},
      {"LEDGER_EXPENSE_POOL", Rounded(country->GetPool(POOL_NATIONAL_STOCKPILE).Get(GOODS_MONEY)), {0.1f, 0.4f, 0.2f, 1.0f}},
  };
  int64_t expenseTotal = spending;
  for (const auto& item : fixed)
    expenseTotal += item.amount;
  if (expenseTotal > 0)
  {
    const int32_t total = static_cast<int32_t>(std::min<int64_t>(expenseTotal, INT32_MAX));
    float red = 0.1f;
    const double budget = static_cast<double>(static_cast<float>(country->GetAvailableBudget().GetRaw()) / 1000.0f);
    for (int32_t kind = 0; kind < CDistributionSetting::KIND_COUNT; ++kind)
    {
      const CDistributionSetting& setting = country->GetSlider(static_cast<CDistributionSetting::EKind>(kind));
      if (setting.IsFixedExpense())
        continue;
      const float share = setting.GetPercentage().Get();
      const int32_t amount = setting.IsNeedBased() ? static_cast<int32_t>(setting.GetNeeded().Get() * share)
                                                   : static_cast<int32_t>(budget * static_cast<double>(share));
      expense->slices.push_back({{red, 0.0f, 0.0f, 1.0f}, setting.GetName() + " " + Number(amount), PercentOf(amount, total)});
      red = red + 0.1f;
    }
    for (const auto& item : fixed)
      expense->slices.push_back({item.colour, GetLocalised(item.key) + " " + Number(item.amount), PercentOf(item.amount, total)});
  }
  BuildPieChart(1, std::move(expense), GetLocalised("LEDGER_EXPENSE_SPLIT"));
}
