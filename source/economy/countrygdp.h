// CCountryGDP: a country's gross-product record: its three base tax rates and its extra income, saved with
// the country; the day's sector bases that the country's income step rebuilds, and what follows from them:
// the day's tax income and the day's fixed expenses.
#pragma once

#include "core/fixedpoint.h"
#include "types/countrytag.h"

#include <array>

class ScriptReader;
class ScriptWriter;

class CCountryGDP
{
public:
  enum ESector : int32_t
  {
    PRODUCTION = 0,
    SERVICES = 1,
    CONSUMPTION = 2,
    SECTOR_COUNT = 3,
  };

  // With the default rates.
  explicit CCountryGDP(const CCountryTag& owner);

  const CCountryTag& GetOwner() const { return m_Owner; }
  CFixedPoint GetTaxRate(ESector sector) const { return m_TaxRates[static_cast<size_t>(sector)]; }
  void SetTaxRate(ESector sector, CFixedPoint rate) { m_TaxRates[static_cast<size_t>(sector)] = rate; }
  CFixedPoint GetExtraIncome() const { return m_ExtraIncome; }
  void SetExtraIncome(CFixedPoint income) { m_ExtraIncome = income; }
  // When on, the owner's available budget grows by budget x extra income / 100,000. Off until something
  // turns it on; not saved.
  bool IsExtraIncomeOn() const { return m_ExtraIncomeOn; }
  void SetExtraIncomeOn(bool on) { m_ExtraIncomeOn = on; }

  // Whether the owner's factories may make satellites and uranium (which cost money); on until something turns
  // them off; not saved.
  bool IsSatellitePurchaseOn() const { return m_SatellitePurchase; }
  void SetSatellitePurchaseOn(bool on) { m_SatellitePurchase = on; }
  bool IsNuclearPurchaseOn() const { return m_NuclearPurchase; }
  void SetNuclearPurchaseOn(bool on) { m_NuclearPurchase = on; }

  // Every rate the define DEFAULT_TAX_PCT (0 before the defines are loaded), no extra income, no bases.
  void RestoreDefaults();
  // Every member as at creation (the owner stays): RestoreDefaults and the money flags cleared.
  void Reset();

  // The day's sector bases, which the income step rebuilds every day and at a game's start and the next day
  // taxes: saved, so that a loaded game books the tax of its first day.
  CFixedPoint GetBase(ESector sector) const { return m_Bases[static_cast<size_t>(sector)]; }
  void SetBase(ESector sector, CFixedPoint base) { m_Bases[static_cast<size_t>(sector)] = base; }
  // "production_base", "services_base" and "consumption_base", each where it is not 0.
  void WriteBases(ScriptWriter& writer) const;
  // One of the three keys: its base. False for any other key.
  bool ReadBase(ScriptReader& reader, int32_t key);

  // A rate with the owner's tax modifier and flexible income modifier of its sector: rate x (1000 + tax
  // modifier + income modifier) / 1000.
  CFixedPoint GetProductionRate() const { return GetRate(PRODUCTION); }
  CFixedPoint GetServicesRate() const { return GetRate(SERVICES); }
  CFixedPoint GetConsumptionRate() const { return GetRate(CONSUMPTION); }
  // A sector's share of the day's income: base / 100 x its modified rate.
  CFixedPoint GetProductionShare() const { return GetShare(PRODUCTION); }
  CFixedPoint GetServicesShare() const { return GetShare(SERVICES); }
  CFixedPoint GetConsumptionShare() const { return GetShare(CONSUMPTION); }
  // The three shares: the day's tax income.
  CFixedPoint GetTaxIncome() const;
  // The owner's fixed expenses of the day: the carried day costs (the supply routes), the upkeep, the daily
  // amounts of the research and military-upkeep sliders' needs, the world-market purchases booked in the
  // national stockpile and the convoy leasing in whole units.
  CFixedPoint GetExpenses() const;
  CFixedPoint GetGDP() const { return GetExpenses(); }
  // Whether the stockpile's money was positive after the day's booking.
  bool IsMoneyPositive() const { return m_MoneyPositive[0]; }
  void SetMoneyFlags(bool positive) { m_MoneyPositive = {positive, positive}; }

private:
  CFixedPoint GetRate(ESector sector) const;
  CFixedPoint GetShare(ESector sector) const;

  CCountryTag m_Owner;
  CFixedPoint m_TaxRates[SECTOR_COUNT];
  CFixedPoint m_ExtraIncome;
  bool m_ExtraIncomeOn = false;
  bool m_SatellitePurchase = true;
  bool m_NuclearPurchase = true;
  CFixedPoint m_Bases[SECTOR_COUNT];
  std::array<bool, 2> m_MoneyPositive{};
};
