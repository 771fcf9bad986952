/*
 * Compares a country's stockpiles, manpower, gross product, economy rating and owned provinces
 * with the condition's value. The IsTrue methods share one pattern: find the scope's country,
 * answer false without one, then compare. The Describe methods test nothing; they pick a text by
 * the negation and append the value. Ratios and sums are worked out on raw fixed-point numbers,
 * where 1000 stands for 1.
 */
#include "trigger/economytriggers.h"

#include "country/country.h"
#include "economy/countrygdp.h"
#include "economy/goodspool.h"

namespace
{
CFixedPoint WholeUnits(CFixedPoint value) { return value.GetWholePart(); }

// Adds the sectors' base values as 64-bit raw numbers and narrows only once at the end, so the
// running sum does not overflow on the way. Bases of 1.5 and 2.25 add as 1500 + 2250 = 3750, which
// is 3.75.
CFixedPoint GrossProductParts(const CCountry& country)
{
  const CCountryGDP& gdp = country.GetGDP();
  int64_t sum = 0;
  for (int32_t sector = 0; sector < CCountryGDP::SECTOR_COUNT; ++sector)
    sum += gdp.GetBase(static_cast<CCountryGDP::ESector>(sector)).GetRaw();
  return CFixedPoint::FromSaturatedRaw(sum);
}

// The key's text, "\xA7Y", the value with one decimal, then the closing text.
CString& AppendOneDecimal(CString& out, const CString& keyText, CFixedPoint value, const char* closing)
{
  out += keyText;
  out += "\xA7Y";
  out += CString(value, 1);
  out += closing;
  return out;
}

// A tag without a country owns 0 provinces, which as a requirement is met by any country.
int32_t OwnedProvincesOf(const CCountryTag& tag)
{
  const CCountry* country = CountryOfTag(tag);
  return country != nullptr ? country->GetNumberOfOwnedProvinces() : 0;
}
} // namespace

// --- Stockpiles ---

CMoneyTrigger::CMoneyTrigger() : CStockpileTrigger(GOODS_MONEY, "MONEY_IS_ATLEAST_TRIGGER", "MONEY_IS_NOT_TRIGGER") {}
// The base class keeps the key pointers without copying the text, so they must outlive the
// condition, as string literals do.
CSuppliesTrigger::CSuppliesTrigger()
    : CStockpileTrigger(GOODS_SUPPLIES, "SUPPLIES_IS_ATLEAST_TRIGGER", "SUPPLIES_IS_NOT_TRIGGER")
{
}
CFuelTrigger::CFuelTrigger() : CStockpileTrigger(GOODS_FUEL, "FUEL_IS_ATLEAST_TRIGGER", "FUEL_IS_NOT_TRIGGER") {}

// Holds when the stock equals the value exactly. Without a country it is false even for a value of
// 0.
bool CStockpileTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  return country != nullptr && country->GetPool().Get(m_Goods) >= m_Value;
}

CString& CStockpileTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += LocaliseWith(negated ? m_NotKey : m_AtLeastKey, {{"VALUE", CString(m_Value)}});
  return out;
}

// --- Manpower ---

bool CManpowerTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  return country != nullptr && country->GetManpower() >= m_Value;
}

CString& CManpowerTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendOneDecimal(out, Localise(negated ? "HAVE_LESS_MANPOWER_THAN" : "HAVE_MORE_MANPOWER_THAN"), m_Value,
                          "\xA7!\n");
}

bool CMaxManpowerTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  return country != nullptr && country->GetMaxManpower() >= m_Value;
}

CString& CMaxManpowerTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // Says what the test asks: the maximum is at least the amount.
  return AppendOneDecimal(
      out, Localise(negated ? "HAVE_LESS_MANPOWER_THEN_MAXIMUM" : "HAVE_MORE_MANPOWER_THEN_MAXIMUM"), m_Value,
      "\xA7W\n");
}

bool CMaxManpowerGreaterThanTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  return country != nullptr && country->GetManpower() >= m_Value;
}

CString& CMaxManpowerGreaterThanTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t,
                                                  bool) const
{
  return AppendOneDecimal(
      out, Localise(negated ? "HAVE_MAX_MANPOWER_LESS_THAN" : "HAVE_MAX_MANPOWER_GREATER_THAN"), m_Value, "\xA7W\n");
}

bool CManpowerPercentTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  if (country == nullptr)
    return false;
  const int64_t maximum = country->GetMaxManpower().GetRaw();
  const int64_t manpower = country->GetManpower().GetRaw();
  // Guards the division below. With no maximum there is no share to take, so the raw manpower is
  // compared with the raw value.
  if (maximum == 0)
    return manpower >= m_Value.GetRaw();
  // Multiplying by 1000 first keeps the share in the value's own raw scale: 30 of 120 gives 30000
  // * 1000 / 120000 = 250, which is 0.25. Dividing first would give 0 for any share below the
  // whole. The division drops the rest, so one third is 333 and fails a value of 0.334.
  return manpower * 1000 / maximum >= m_Value.GetRaw();
}

CString& CManpowerPercentTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // The value is a share while the text shows percent: 0.25 has raw 250, times 100 is 25000,
  // printed as 25.0 before the percent sign. Widening to 64 bits comes before the multiplication
  // so that it cannot overflow.
  return AppendOneDecimal(
      out, Localise(negated ? "HAVE_LESS_MANPOWERPERCENT_THAN" : "HAVE_MORE_MANPOWERPERCENT_THAN"),
      CFixedPoint::FromSaturatedRaw(int64_t{m_Value.GetRaw()} * 100), "%\xA7!\n");
}

// --- Economy ---

bool CGDPValueTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // Only the value is cut to whole units, not the product: a value of 12.7 asks for 12, so a
  // product of 12.3 passes.
  return country != nullptr && GrossProductParts(*country) >= WholeUnits(m_Value);
}

CString& CGDPValueTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendOneDecimal(out, Localise(negated ? "HAVE_GDP_LESS_THAN" : "HAVE_GDP_GREATER_THAN"), m_Value,
                          "\xA7W\n");
}

bool CEconomyRatingTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // As with the gross product, the value's fraction is ignored and the rating's is kept.
  return country != nullptr && country->GetEconomyRating() >= WholeUnits(m_Value);
}

CString& CEconomyRatingTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendOneDecimal(
      out, Localise(negated ? "HAVE_ECO_RATING_LESS_THAN" : "HAVE_ECO_RATING_GREATER_THAN"), m_Value, "\xA7W\n");
}

bool CNegativeEconomyTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // Returned before the comparison with m_Value, so without a country both the "yes" and the "no"
  // form are false.
  if (country == nullptr)
    return false;
  // Widened before adding, so that two large raw amounts do not overflow. Equal sides count as
  // balanced, since the product must be strictly below this sum.
  const int64_t spent = int64_t{country->GetGDP().GetGDP().GetRaw()} + country->GetSliderExpenses().GetRaw();
  return (GrossProductParts(*country).GetRaw() < spent) == m_Value;
}

CString& CNegativeEconomyTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // A negated "yes" and a plain "no" mean the same, so both choose the balanced text; the other
  // two combinations choose the negative one.
  return AppendTextLine(out, Localise(negated == m_Value ? "IS_ECO_BALANCED" : "IS_ECO_NEGATIVE"));
}

// --- Provinces ---

int32_t CNumOfCitiesTrigger::Required(const CEventScope& scope) const
{
  // THIS is tried before FROM, and the fixed number serves only when neither flag is set. The
  // count is taken anew on each test, so the requirement moves as that country gains or loses
  // provinces.
  if (m_This)
    return OwnedProvincesOf(scope.GetCountry());
  if (m_From)
    return OwnedProvincesOf(scope.GetFromCountry());
  return m_Value;
}

bool CNumOfCitiesTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // An equal count is enough: with 12 provinces owned by THIS, a scope country owning 12 passes.
  return country != nullptr && country->GetNumberOfOwnedProvinces() >= Required(scope);
}

CString& CNumOfCitiesTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "HAVE_LESS_CITIES_THAN" : "HAVE_MORE_CITIES_THAN");
  // The flags are passed along with the number, so the line can be worded for THIS or FROM instead
  // of a fixed amount.
  return AppendAmountLine(out, scope, m_This, m_From, m_Value);
}
