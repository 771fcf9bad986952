/*
 * Works out a country's daily tax income and fixed expenses from its tax rates, sector bases and
 * modifiers. The income path runs from base and stored rate through GetRate, which adds the
 * owner's modifiers, and GetShare to the sum in GetTaxIncome; the expenses are read from the owner
 * on request and not kept. Amounts are whole thousandths, multiplied and summed in 64 bits and
 * saturated on the way back. The bases are written and read here, and a base of 0 is left out of
 * the save.
 */
#include "economy/countrygdp.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/distributionsetting.h"
#include "economy/goodspool.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace
{
// Indexed by ESector, as are the other tables here: the entries must keep the order production,
// services, consumption.
constexpr ModifierType TAX_MODIFIERS[CCountryGDP::SECTOR_COUNT] = {MODIFIER_PRODUCTION_TAX, MODIFIER_SERVICES_TAX,
                                                                  MODIFIER_CONSUMPTION_TAX};

// The owner's flexible modifiers that raise a sector's rate beside its tax modifier.
const char* const INCOME_MODIFIERS[CCountryGDP::SECTOR_COUNT] = {"production_income_modifier", "services_income_modifier",
                                                                  "consumption_income_modifier"};

// Made once: every country's rate of every sector is asked for several times a day.
const CString& IncomeModifierKey(CCountryGDP::ESector sector)
{
  static const CString keys[CCountryGDP::SECTOR_COUNT] = {CString(INCOME_MODIFIERS[0]), CString(INCOME_MODIFIERS[1]),
                                                          CString(INCOME_MODIFIERS[2])};
  return keys[sector];
}

// The owner's three income values, asked several times a day of every country: kept per country while its
// flexible values carry the stamp they were read under (no two sets ever share one).
int64_t IncomeModifier(int32_t country, const CModifier& modifiers, CCountryGDP::ESector sector)
{
  struct SKept
  {
    uint64_t stamp = 0;
    std::array<int32_t, CCountryGDP::SECTOR_COUNT> raw{};
  };
  // One cache per thread, so no lock is needed; it grows to the highest country index asked for.
  thread_local std::vector<SKept> kept;
  const CFlexibleModifier& flexible = modifiers.GetFlexibleModifier();
  if (country < 0)
    return flexible.GetValue(IncomeModifierKey(sector)).GetRaw();
  const size_t index = static_cast<size_t>(country);
  if (index >= kept.size())
    kept.resize(index + 1);
  SKept& entry = kept[index];
  // The three values are read together, because one stamp vouches for the whole entry.
  if (entry.stamp != flexible.GetStamp())
  {
    for (size_t each = 0; each < CCountryGDP::SECTOR_COUNT; ++each)
      entry.raw[each] = flexible.GetValue(IncomeModifierKey(static_cast<CCountryGDP::ESector>(each))).GetRaw();
    entry.stamp = flexible.GetStamp();
  }
  return entry.raw[sector];
}

constexpr int32_t BASE_KEYS[CCountryGDP::SECTOR_COUNT] = {KEYWORD_PRODUCTION_BASE, KEYWORD_SERVICES_BASE,
                                                         KEYWORD_CONSUMPTION_BASE};

// Whole units, halves away from zero, in thousandths.
int64_t RoundToWholeUnits(int64_t raw) { return (raw < 0 ? (raw - 500) / 1000 : (raw + 500) / 1000) * 1000; }
} // namespace

CCountryGDP::CCountryGDP(const CCountryTag& owner) : m_Owner(owner) { RestoreDefaults(); }

void CCountryGDP::RestoreDefaults()
{
  const CDefines* defines = GetDefines();
  const CFixedPoint rate = defines != nullptr ? defines->GetEconomy(DEFINE_ECONOMY_DEFAULT_TAX_PCT) : CFixedPoint();
  for (CFixedPoint& tax : m_TaxRates)
    tax = rate;
  m_ExtraIncome = CFixedPoint();
  m_ExtraIncomeOn = false;
  m_SatellitePurchase = true;
  m_NuclearPurchase = true;
  for (CFixedPoint& base : m_Bases)
    base = CFixedPoint();
}

// The modifiers are added up before they scale the rate: 30.000 with 0.100 and 0.050 gives 30000 x
// 1150 / 1000 = 34.500. Without an owner the stored rate comes back unchanged.
CFixedPoint CCountryGDP::GetRate(ESector sector) const
{
  const CCountry* owner = m_Owner.GetCountry();
  const CModifier* modifiers = owner != nullptr ? &owner->GetGlobalModifier() : nullptr;
  const int64_t modifier = modifiers != nullptr ? int64_t{modifiers->GetValueFlexible(TAX_MODIFIERS[sector]).GetRaw()} +
                                                      IncomeModifier(m_Owner.GetIndex(), *modifiers, sector)
                                                : 0;
  return CFixedPoint::FromSaturatedRaw(int64_t{GetTaxRate(sector).GetRaw()} * (1000 + modifier) / 1000);
}

// The division by 100 comes first and cuts the base to tenths: 1234.567 at a rate of 30 gives
// 12345 x 30000 / 1000 = 370.350, not 370.370.
CFixedPoint CCountryGDP::GetShare(ESector sector) const
{
  return CFixedPoint::FromSaturatedRaw(int64_t{GetBase(sector).GetRaw()} / 100 * GetRate(sector).GetRaw() / 1000);
}

CFixedPoint CCountryGDP::GetTaxIncome() const
{
  return CFixedPoint::FromSaturatedRaw(int64_t{GetProductionShare().GetRaw()} + GetServicesShare().GetRaw() +
                                       GetConsumptionShare().GetRaw());
}

void CCountryGDP::Reset()
{
  RestoreDefaults();
  m_MoneyPositive = {};
}

CFixedPoint CCountryGDP::GetExpenses() const
{
  const CCountry* owner = m_Owner.GetCountry();
  if (owner == nullptr)
    return CFixedPoint();
  // The convoy leasing is rounded by itself before it is added: 1.499 counts as 1 and -1.500 as
  // -2.
  const int64_t sum = int64_t{owner->GetCarriedDayCosts()} + owner->GetUpkeep().GetRaw() +
                      owner->GetSlider(CDistributionSetting::RESEARCH).GetWholeNeed().GetRaw() +
                      owner->GetSlider(CDistributionSetting::EXPENSES).GetWholeNeed().GetRaw() +
                      owner->GetPool(POOL_NATIONAL_STOCKPILE).Get(GOODS_MONEY).GetRaw() +
                      RoundToWholeUnits(owner->GetPool(POOL_CONVOY_LEASING).Get(GOODS_MONEY).GetRaw());
  return CFixedPoint::FromSaturatedRaw(sum);
}

void CCountryGDP::WriteBases(ScriptWriter& writer) const
{
  // A reader must start from zero bases, as an omitted key leaves the old value.
  for (size_t sector = 0; sector < SECTOR_COUNT; ++sector)
    if (m_Bases[sector] != CFixedPoint())
      writer.WriteMember(BASE_KEYS[sector], m_Bases[sector]);
}

bool CCountryGDP::ReadBase(ScriptReader& reader, int32_t key)
{
  for (size_t sector = 0; sector < SECTOR_COUNT; ++sector)
    if (key == BASE_KEYS[sector])
    {
      // Read into a local, so that a value that cannot be read leaves the base as it was; the key
      // still counts as handled.
      CFixedPoint base;
      if (reader.ReadFixedPoint(base))
        m_Bases[sector] = base;
      return true;
    }
  return false;
}
