// The country's daily income step (tax base, sector bases, spies) and the tooltips that explain the day's
// flow of one goods kind and the daily change of dissent.
#include "country/country.h"

#include "config/defines.h"
#include "core/log.h"
#include "country/provincewalk.h"
#include "economy/distributionsetting.h"
#include "economy/economyviewobserver.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace
{
constexpr std::string_view COUNTRY_SOURCE = "country";

// A hex escape runs on through every hex digit after it. G, R, Y and W are none, so each escape
// ends before its letter.
constexpr const char* GREEN = "\xA7G";
constexpr const char* GREEN_PLUS = "\xA7G+";
constexpr const char* RED = "\xA7R";
constexpr const char* YELLOW = "\xA7Y";
constexpr const char* WHITE = "\xA7W";

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The localised text of the key with one argument set.
CString Localised(const char* key, const char* argument, const CString& value)
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  text.SetArgument(CString(argument), value);
  return text.ToString(GetDisplayGrammar());
}

// Two decimals, halves away from zero.
CString Amount(CFixedPoint value) { return CString(value, 2); }
// Takes a raw figure in thousandths, so that callers can subtract in 64 bits and saturate only
// here: 2500 is shown as 2.50.
CString Amount(int64_t raw) { return Amount(CFixedPoint::FromSaturatedRaw(raw)); }

// "§G+" before an amount above zero, "§R" before any other; "§W" after.
CString Signed(CFixedPoint value) { return CString(value > CFixedPoint() ? GREEN_PLUS : RED) + Amount(value) + WHITE; }

// Negated in 64 bits, because the lowest 32-bit raw value has no positive counterpart; it
// saturates instead of overflowing.
CFixedPoint Negated(CFixedPoint value) { return CFixedPoint::FromSaturatedRaw(-int64_t{value.GetRaw()}); }

// (1000 + modifier) / 1000 of the value, on a 64-bit product truncated towards zero.
int64_t Scaled(int64_t value, CFixedPoint modifier) { return value * (1000 + int64_t{modifier.GetRaw()}) / 1000; }
} // namespace

// Rebuilds the day's tax base from the controlled provinces, whoever owns them. The taxable sum
// goes to the home pool and the stockpile, the full sector sums to the gross product; the sector
// rates later divide the one by the other, so both must come from the same walk.
void CCountry::UpdateIncome()
{
  CGoodsPool& home = GetPool(POOL_HOME);
  CGoodsPool& incomePool = GetPool(POOL_INCOME);
  CGoodsPool& stockpile = GetPool();
  // The home pool is emptied whole, so anything booked there before this step is lost. The
  // stockpile loses only its incomes entry, since its other goods are stock that lasts from day to
  // day.
  home.Clear();
  incomePool.Clear();
  stockpile.Set(GOODS_INCOMES, CFixedPoint());
  home.Set(GOODS_INCOMES, CFixedPoint());
  m_DailyTaxCosts = CFixedPoint();
  for (const CCountryGDP::ESector sector : {CCountryGDP::PRODUCTION, CCountryGDP::SERVICES, CCountryGDP::CONSUMPTION})
    m_GDP->SetBase(sector, CFixedPoint());

  const int64_t untaxed = m_GlobalModifier.GetValueFlexible(MODIFIER_PUBLIC_SECTOR).GetRaw();
  const bool log = IsLogCategoryEnabled(LOG_INCOME);
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // A large country's sums leave the 32-bit range: they are taken in 64 bits and stored saturated.
  int64_t consumption = 0;
  int64_t services = 0;
  int64_t production = 0;
  // With untaxed at 200 (0.2), a province of cv 5000, sv 3000 and pv 4000 adds 5000 + 2400 + 3200
  // = 10600 here, while the three sector sums take the full amounts.
  int64_t taxable = 0;
  const auto addProvince = [&](const CProvince& province)
  {
    const CProvinceEconomy& economy = province.GetProvinceEconomy();
    const int64_t cv = economy.GetConsumptionValue().GetRaw();
    const int64_t sv = economy.GetServicesValue().GetRaw();
    const int64_t pv = economy.GetProductionValue().GetRaw();
    // The public sector's share of production and services is not taxed.
    taxable += cv + sv * (1000 - untaxed) / 1000 + pv * (1000 - untaxed) / 1000;
    consumption += cv;
    services += sv;
    production += pv;
    if (log)
      KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_INCOME)
          << m_Tag.GetTag() << " consumption: " << CString(economy.GetConsumptionValue()) << std::endl;
  };
  // An id outside the province table yields nothing. Each economy's values lie on its first lines, asked for
  // ahead of the walk.
  ForEachListedProvince(state, m_ControlledProvinces.GetIds(),
                        [](const CProvince& ahead) { PrefetchLines(&ahead.GetProvinceEconomy(), 2); }, addProvince);

  // Both entries were set to zero above, so the base does not pile up from one day to the next.
  home.Set(GOODS_INCOMES, CFixedPoint::FromSaturatedRaw(home.Get(GOODS_INCOMES).GetRaw() + taxable));
  stockpile.Set(GOODS_INCOMES, CFixedPoint::FromSaturatedRaw(stockpile.Get(GOODS_INCOMES).GetRaw() + taxable));
  if (log)
    KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_INCOME)
        << "incomecalc for " << m_Tag.GetTag() << " income after update incomprocess: "
        << stockpile.Get(GOODS_INCOMES).GetRounded() << std::endl;

  // These bases still hold the public sector's share, so together they can exceed the taxable
  // income stored above.
  m_GDP->SetBase(CCountryGDP::CONSUMPTION, CFixedPoint::FromSaturatedRaw(consumption));
  m_GDP->SetBase(CCountryGDP::SERVICES, CFixedPoint::FromSaturatedRaw(services));
  m_GDP->SetBase(CCountryGDP::PRODUCTION, CFixedPoint::FromSaturatedRaw(production));

  // The modifier is a share on top of the define: 200 a day with a modifier of 250 (0.25) gives
  // 200 * 1250 / 1000 = 250.
  const int64_t daily = GetDefine(DEFINE_ECONOMY_SPIES_DAILY).GetRaw();
  const CFixedPoint spies =
      CFixedPoint::FromSaturatedRaw(Scaled(daily, m_GlobalModifier.GetValueFlexible(MODIFIER_SPY_DAILY)));
  // The home and income pools were cleared above and so show this day's spies alone; the stockpile
  // adds them to those it already has.
  for (CGoodsPool* pool : {&home, &stockpile, &incomePool})
    pool->Set(GOODS_SPIES, pool->Get(GOODS_SPIES) + spies);
}

// Sums the planned spending of the sliders that can be cut. Fixed expenses are left out here and
// passed over in CoverDeficit too, so the deficit is measured against the same sliders that are
// lowered to meet it.
CFixedPoint CCountry::GetSliderExpenses() const
{
  int64_t sum = 0;
  for (const std::unique_ptr<CDistributionSetting>& slider : m_Distribution)
    if (!slider->IsFixedExpense())
      sum += slider->GetPlannedSpending().GetRaw();
  return CFixedPoint::FromSaturatedRaw(sum);
}

void CCountry::UpdateAvailableBudget()
{
  // Floored at 0: when the charge taken from the tax income is the larger, there is no budget, and
  // the bonus below cannot turn negative through it.
  const int64_t budget = std::max<int64_t>(0, int64_t{m_GDP->GetTaxIncome().GetRaw()} - m_GDP->GetGDP().GetRaw());
  // The extra income is a percentage, and 100.000 is 100000 raw. A budget of 40000 with 25.000 per
  // cent gains 40000 * 25000 / 100000 = 10000, for 50000 in all.
  const int64_t bonus = m_GDP->IsExtraIncomeOn() ? budget * m_GDP->GetExtraIncome().GetRaw() / 100000 : 0;
  m_AvailableBudget = CFixedPoint::FromSaturatedRaw(budget + bonus);
}

// Lowers the sliders until money in stock and the day's income cover the day's spending. They are
// cut in the order of m_Distribution, each down to nothing before the next is touched, so the
// order decides which spending suffers first.
void CCountry::CoverDeficit()
{
  // Positive when money is short. At exactly 0 the stock is just used up and no slider moves.
  int64_t deficit = -(int64_t{GetPool().Get(GOODS_MONEY).GetRaw()} + m_GDP->GetTaxIncome().GetRaw() -
                      m_GDP->GetGDP().GetRaw() - GetSliderExpenses().GetRaw());
  if (deficit <= 0)
    return;
  for (const std::unique_ptr<CDistributionSetting>& slider : m_Distribution)
  {
    if (slider->IsFixedExpense() || slider->GetPercentage() == CFixedPoint64())
      continue;
    const int64_t base = slider->GetBaseAmount().GetRaw();
    const int64_t spending = slider->GetPlannedSpending().GetRaw();
    // With a deficit of 5000, a first slider spending 3000 goes to 0 and leaves 2000. A second one
    // spending 6000 keeps 4000; on a base of 8000 its share becomes 4000 * 1000 / 8000 = 500, or
    // 0.5.
    int64_t kept = 0;
    if (spending <= deficit)
      deficit -= spending;
    else
    {
      kept = spending - deficit;
      deficit = 0;
    }
    // The share of the base that spends what is kept, in thousandths. Nothing to share of gives 0: a negative
    // share would pay the country once the base grows, and a save cannot carry one.
    const CFixedPoint share = base != 0 ? CFixedPoint::FromSaturatedRaw(kept * 1000 / base) : CFixedPoint();
    slider->SetPercentage(CFixedPoint64::FromFixedPoint(share));
    if (deficit <= 0)
      break;
  }
  // Reached only when there was a deficit. The sliders were changed without the player's hand, so
  // the views that show them are told.
  if (CInGameIdler* idler = CCurrentGameState::GetInstance()->GetInGameIdler())
    idler->UpdateSliderView(*this);
  if (IsLocalPlayersCountry(m_Tag))
    if (CEconomyViewObserver* view = CEconomyViewObserver::Get())
      view->OnSlidersChanged(*this);
}

// The array is indexed by slider kind, as is m_Distribution, which must hold a slider for each
// kind. Unlike CoverDeficit, this tells no view of the change.
void CCountry::SetDistribution(const std::array<CFixedPoint64, CDistributionSetting::KIND_COUNT>& shares)
{
  for (size_t kind = 0; kind < shares.size(); ++kind)
    m_Distribution[kind]->SetPercentage(shares[kind]);
}

// Builds the text in three parts: an opening that depends on the goods kind, one line for each
// pool with a matching entry, and for supplies and fuel the amount still short of the stock
// target. Pools with nothing to tell are left out, so a quiet day gives a short text.
CString CCountry::GetIncomeTooltip(int32_t goods) const
{
  // The pools are indexed by goods, so a number outside the range must return before any is read.
  if (goods < 0 || goods >= GOODS_COUNT)
    return CString();
  const CGoodsPool& stockpile = GetPool();
  auto entry = [this, goods](ECountryPool pool) { return GetPool(pool).Get(goods); };
  CString text;

  if (goods == GOODS_SPIES)
    text += Localised("SPIES_IRO") + ": " + GREEN + Amount(stockpile.Get(GOODS_SPIES)) + WHITE + "\n";
  else if (goods == GOODS_MONEY)
  {
    const CFixedPoint base = GetPool(POOL_HOME).Get(GOODS_INCOMES);
    text += Localised("TAX_BASE") + ": " + (base >= CFixedPoint() ? GREEN_PLUS : RED) + Amount(base) + WHITE + "\n";
    const CFixedPoint income = m_GDP->GetTaxIncome();
    text += Localised("NET_INCOME") + ": " + (income > CFixedPoint() ? GREEN_PLUS : RED) + Amount(income) + WHITE +
            "\n\n";
    const CFixedPoint sliders = GetSliderExpenses();
    text += Localised("EXPENSES_COST") + RED + Amount(Negated(sliders)) + WHITE + "\n";
    // The world-market purchases lower this figure while the fixed expenses charged add them.
    const int64_t fixed = int64_t{m_CarriedDayCosts} + m_Upkeep.GetRaw() +
                          GetSlider(CDistributionSetting::RESEARCH).GetWholeNeed().GetRaw() -
                          GetPool(POOL_NATIONAL_STOCKPILE).Get(GOODS_MONEY).GetRaw();
    text += Localised("FIXED_EXPENSES_TT") + ": " + RED + Amount(-fixed) + WHITE + "\n";
    const CFixedPoint leasing = GetPool(POOL_CONVOY_LEASING).Get(GOODS_MONEY);
    if (leasing > CFixedPoint())
      text += Localised("RES_CONVOY_LEASING", "VAL", CString(RED) + Amount(leasing) + WHITE);
    // The terms of CoverDeficit without the money in stock: the change can be negative for days
    // before the stock runs out and the sliders are cut.
    const int64_t change = int64_t{income.GetRaw()} - m_GDP->GetGDP().GetRaw() - sliders.GetRaw();
    text += Localised("RES_CHANGE", "VAL", CString(change < 0 ? RED : GREEN_PLUS) + Amount(change) + WHITE);
  }
  else if (goods == GOODS_SUPPLIES || goods == GOODS_FUEL)
  {
    text += Localised("SUPPLYFUEL_NEEDS") + YELLOW + Amount(entry(POOL_NEEDS)) + WHITE + "\n";
    if (entry(POOL_HOME) > CFixedPoint())
      text += Localised("SUPPLYFUEL_HOME") + GREEN + Amount(entry(POOL_HOME)) + WHITE + "\n";
    if (entry(POOL_BOUGHT) != CFixedPoint())
      text += Localised("SUPPLYFUEL_FROMMARKET") + RED + Amount(entry(POOL_BOUGHT)) + WHITE + "\n";
  }

  // Signed picks the colour from the sign, so what leaves the country must be passed negative to
  // show in red.
  auto line = [&text](const char* key, CFixedPoint amount) { text += Localised(key, "VAL", Signed(amount)); };
  if (goods != GOODS_MONEY && entry(POOL_HOME) > CFixedPoint())
    line("RES_PROD", entry(POOL_HOME));
  // Supplies and fuel are left out here as they are in GetDailyIncome, so the lines agree with the
  // income counted.
  if (goods != GOODS_SUPPLIES && goods != GOODS_FUEL && entry(POOL_CONVOYED_IN) > CFixedPoint())
    line("RES_CONVOYED_IN", entry(POOL_CONVOYED_IN));
  if (entry(POOL_TRADED_FOR) != CFixedPoint())
    line("RES_TRADED_FOR", entry(POOL_TRADED_FOR));
  if (entry(POOL_DEBT_INCREASE) > CFixedPoint())
    line("RES_INC_DEBT", entry(POOL_DEBT_INCREASE));
  if (entry(POOL_FROM_PUPPETS) > CFixedPoint())
    line("RES_FROM_PUPPETS", entry(POOL_FROM_PUPPETS));
  if (entry(POOL_CONVERTED_OUT) != CFixedPoint())
    line("RES_CONVERTED", Negated(entry(POOL_CONVERTED_OUT)));
  if (entry(POOL_CONVERTED_IN) != CFixedPoint())
    line("RES_CONVERTED", entry(POOL_CONVERTED_IN));
  // This pool holds what went out as a positive amount; it is negated to read as a loss.
  if (entry(POOL_TRADED_AWAY) > CFixedPoint())
    line("RES_TRADED_AWAY", Negated(entry(POOL_TRADED_AWAY)));
  if (entry(POOL_REPAID_AWAY) > CFixedPoint())
    line("RES_REPAID_AWAY", Negated(entry(POOL_REPAID_AWAY)));
  if (entry(POOL_CONVOYED_OUT) > CFixedPoint())
    line("RES_CONVOYED_OUT", Negated(entry(POOL_CONVOYED_OUT)));
  if (entry(POOL_SENT_TO_MASTER) < CFixedPoint())
    line("RES_SENT_TO_MASTER", Negated(entry(POOL_SENT_TO_MASTER)));
  if (entry(POOL_TO) > CFixedPoint())
    text += Localised("RES_INTO_NET", "VAL", CString(RED) + Amount(Negated(entry(POOL_TO))) + WHITE);
  if (entry(POOL_USAGE) > CFixedPoint())
    text += Localised("RES_USED", "VAL",
                      CString(RED) + Amount(Negated(entry(POOL_USAGE))) + WHITE + " " +
                          Localised(GetGoodsNameKey(goods)) + " ");
  if (entry(POOL_BACK) > CFixedPoint())
    line("RES_SHIPPED_BACK", entry(POOL_BACK));

  if (goods == GOODS_SUPPLIES || goods == GOODS_FUEL)
  {
    text += "\n";
    // Told only while the stock is short: a target of 50 with 30 in stock shows 20.00, and a full
    // stock adds nothing.
    const CFixedPoint target = GetStockTarget(goods);
    if (target > stockpile.Get(goods))
      text += Localised("SUPPLYFUEL_TOSTOCK") + RED +
              Amount(int64_t{target.GetRaw()} - stockpile.Get(goods).GetRaw()) + WHITE + "\n";
  }
  return text;
}

// Gives the day's change in thousandths; it is negative when dissent falls. With an increase of
// 200, dissent at 25000 (25.000) and a decrease of 50, grown is 200 * 75000 / 1000 = 15000, which
// scales to 150, and the result is 100, or 0.1 a day. The decrease does not fade with dissent.
CFixedPoint CCountry::GetDailyDissentChange() const
{
  const int64_t increase = m_GlobalModifier.GetValueFlexible(MODIFIER_DISSENT_INCREASE).GetRaw();
  const int64_t decrease = m_GlobalModifier.GetValueFlexible(MODIFIER_DISSENT_DECREASE).GetRaw();
  // Dissent runs from 0 to 100.000: the increase fades as it grows.
  int64_t grown = increase * (100000 - int64_t{m_Dissent.GetRaw()}) / 1000;
  // A negative increase modifier would otherwise lower dissent; only the decrease may do that.
  if (grown < 0)
    grown = 0;
  return CFixedPoint::FromSaturatedRaw(grown * 1000 / 100000 - decrease);
}

CString CCountry::GetDissentTooltip() const
{
  const CFixedPoint change = GetDailyDissentChange();
  // Exactly one thousandth is yellow, anything above it red, and no change or a fall green. Yellow
  // therefore appears beside an amount that rounds to 0.00.
  const char* colour = change > CFixedPoint::FromRaw(1) ? RED : change == CFixedPoint::FromRaw(1) ? YELLOW : GREEN;
  CString text = Localised("DISSENTV_IRO", "CHANGE", CString(colour) + Amount(change) + WHITE);
  const CString increases = m_GlobalModifier.GetValueBreakdownText(MODIFIER_DISSENT_INCREASE, CFixedPoint::One());
  // A breakdown of at most one character counts as empty, so its heading is not left standing
  // alone.
  if (increases.GetLength() > 1)
    text += CString("\n") + Localised("DISSENTV_IRO2") + increases;
  const CString decreases = m_GlobalModifier.GetValueBreakdownText(MODIFIER_DISSENT_DECREASE, CFixedPoint::One());
  if (decreases.GetLength() > 1)
    text += CString("\n") + Localised("DISSENTV_IRO4") + decreases;
  // Without dissent there are no effects to explain, so both modifiers are left out.
  if (m_Dissent != CFixedPoint())
    text += CString("\n") + Localised("DISSENTV_IRO3") + m_DissentModifier.BuildFullTooltip() + " " +
            m_DissentNonlinearModifier.BuildFullTooltip();
  return text;
}
