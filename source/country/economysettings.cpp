/*
 * Saves and restores a country's finance switches and two stock targets as one block. Writing
 * leaves out whatever has its default value, and reading changes just the keys it finds, so the
 * country must already hold the defaults when its block is read.
 */
#include "country/economysettings.h"

#include "country/country.h"
#include "economy/countrygdp.h"
#include "economy/goodspool.h"
#include "script/keywords.h"
#include "script/persistent.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

void WriteEconomySettings(ScriptWriter& writer, const CCountry& country)
{
  const CCountryGDP& gdp = country.GetGDP();
  const bool extraIncome = gdp.IsExtraIncomeOn();
  // Turned round on purpose: true means the purchase is off, the state that needs saving. Extra
  // income is saved when on.
  const bool nukes = !gdp.IsNuclearPurchaseOn();
  const bool satellites = !gdp.IsSatellitePurchaseOn();
  const CFixedPoint supplies = country.GetStockTarget(GOODS_SUPPLIES);
  const CFixedPoint fuel = country.GetStockTarget(GOODS_FUEL);
  // Checked before the key is written, so that no empty block appears.
  if (!extraIncome && !nukes && !satellites && supplies == CFixedPoint() && fuel == CFixedPoint())
    return;
  writer.WriteKey(KEYWORD_ECONOMY);
  writer.BeginBlock();
  if (extraIncome)
    writer.WriteMember(KEYWORD_EXTRA_INCOME, true);
  if (nukes)
    writer.WriteMember(KEYWORD_NUKES, false);
  if (satellites)
    writer.WriteMember(KEYWORD_SATELLITES, false);
  if (supplies != CFixedPoint())
    writer.WriteMember(KEYWORD_SUPPLIES, supplies);
  if (fuel != CFixedPoint())
    writer.WriteMember(KEYWORD_FUEL, fuel);
  writer.EndBlock();
}

namespace
{
// The block's reader: a key it does not know is reported and skipped by the base.
class CEconomySettingsReader : public CPersistent
{
public:
  explicit CEconomySettingsReader(CCountry& country) : m_Country(country) {}
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    // Each value goes straight into the country as its key is read; there is no later step that
    // applies them.
    CCountryGDP& gdp = m_Country.GetGDP();
    bool on = false;
    CFixedPoint amount;
    switch (key)
    {
    case KEYWORD_EXTRA_INCOME:
      // A value that cannot be read leaves the present setting alone.
      if (reader.ReadBool(on))
        gdp.SetExtraIncomeOn(on);
      break;
    case KEYWORD_NUKES:
      if (reader.ReadBool(on))
        gdp.SetNuclearPurchaseOn(on);
      break;
    case KEYWORD_SATELLITES:
      if (reader.ReadBool(on))
        gdp.SetSatellitePurchaseOn(on);
      break;
    case KEYWORD_SUPPLIES:
    // Both targets share the reading, and the key picks the good.
    case KEYWORD_FUEL:
      if (reader.ReadFixedPoint(amount))
        m_Country.SetStockTarget(key == KEYWORD_SUPPLIES ? GOODS_SUPPLIES : GOODS_FUEL, amount);
      break;
    default:
      CPersistent::ReadMember(reader, key);
      break;
    }
  }

private:
  CCountry& m_Country;
};
} // namespace

void ReadEconomySettings(ScriptReader& reader, CCountry& country)
{
  CEconomySettingsReader settings(country);
  reader.ReadObject(settings);
}
