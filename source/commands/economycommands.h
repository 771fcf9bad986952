// The commands of a country's economy: the budget's shares of the seven distribution settings, the stockpile
// settings for supplies and fuel, the three finance switches, the amount of one goods category in the stockpile,
// and a subsidy that changes nothing.
#pragma once

#include "commands/fieldcommand.h"
#include "core/fixedpoint.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

// The shares as raw values of 15 fraction bits: a block of whole numbers in text, of 64-bit fixed-point tokens in
// binary; not written when empty. Read, each value is appended.
void WriteField(ScriptWriter& writer, int32_t key, const std::vector<CFixedPoint64>& values);
void ReadShareList(ScriptReader& reader, std::vector<CFixedPoint64>& values);
template <class Kind>
void ReadField(ScriptReader& reader, const TCommandField<Kind, std::vector<CFixedPoint64>>&,
               std::vector<CFixedPoint64>& values)
{
  ReadShareList(reader, values);
}

class CChangeInvestmentCommand : public TFieldCommand<CChangeInvestmentCommand, KEYWORD_CHANGE_INVESTMENT>
{
public:
  CChangeInvestmentCommand() = default;
  // The economy view's shares, by setting index; a negative share becomes 0.
  CChangeInvestmentCommand(const CCountryTag& country, const std::vector<CFixedPoint64>& shares);
  // The scripts' seven numbers in their order; one not above 0 becomes 0, each trunc(x x 32768 + 0.5), put at the
  // indices of its setting.
  CChangeInvestmentCommand(const CCountryTag& country, float investment, float production, float infrastructure,
                           float reinforcement, float upgrade, float research, float expenses);
  // A country of the game, sent for it.
  bool IsValid() const override;
  // Each share to the setting of its index (a setting caps it at a positive maximum), entries past the seventh
  // ignored; the slider view of this machine's player is told.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CChangeInvestmentCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_DATA, &Self::m_Shares)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  const std::vector<CFixedPoint64>& GetShares() const { return m_Shares; }

private:
  CCountryTag m_Country;
  std::vector<CFixedPoint64> m_Shares;
};

class CChangeStockCommand : public TFieldCommand<CChangeStockCommand, KEYWORD_CHANGE_STOCK>
{
public:
  CChangeStockCommand() = default;
  // Each number in thousandths as floor((x + 0.0005) x 1000), in single precision.
  CChangeStockCommand(const CCountryTag& country, float supplies, float fuel);
  bool IsValid() const override;
  // The line "CChangeStockCommand for <TAG> fuel: <fuel> supplies: <supplies>" under "SupplyFuel", then the
  // country's stock targets of supplies and fuel.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CChangeStockCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_FUEL, &Self::m_Fuel),
                      Field(KEYWORD_SUPPLIES, &Self::m_Supplies)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  CFixedPoint GetSupplies() const { return m_Supplies; }
  CFixedPoint GetFuel() const { return m_Fuel; }

private:
  CCountryTag m_Country;
  CFixedPoint m_Fuel;
  CFixedPoint m_Supplies;
};

class CChangeFinanceCommand : public TFieldCommand<CChangeFinanceCommand, KEYWORD_CHANGE_FINANCE_COMMAND>
{
public:
  CChangeFinanceCommand() = default;
  CChangeFinanceCommand(const CCountryTag& country, bool extraIncome, bool nukes, bool satellites)
      : m_Country(country), m_ExtraIncome(extraIncome), m_Nukes(nukes), m_Satellites(satellites)
  {
  }
  bool IsValid() const override;
  // The country's nuclear and satellite purchase switches and its extra-money switch take the values.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CChangeFinanceCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_EXTRA_INCOME, &Self::m_ExtraIncome),
                      Field(KEYWORD_NUKES, &Self::m_Nukes), Field(KEYWORD_SATELLITES, &Self::m_Satellites)};
  }

private:
  CCountryTag m_Country;
  bool m_ExtraIncome = false;
  bool m_Nukes = false;
  bool m_Satellites = false;
};

class CChangeResourceCommand : public TFieldCommand<CChangeResourceCommand, KEYWORD_CHANGE_RESOURCE_COMMAND>
{
public:
  CChangeResourceCommand() = default;
  CChangeResourceCommand(const CCountryTag& country, int32_t category, CFixedPoint value)
      : m_Country(country), m_Category(category), m_Value(value)
  {
  }
  // A country of the game sent for it, and a goods category of the stockpile (0 to 10).
  bool IsValid() const override;
  // The stockpile's amount of the category becomes the value.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CChangeResourceCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_CATEGORY, &Self::m_Category),
                      Field(KEYWORD_VALUE, &Self::m_Value)};
  }

private:
  CCountryTag m_Country;
  int32_t m_Category = 11;
  CFixedPoint m_Value;
};

class CSubsidizeCommand : public TFieldCommand<CSubsidizeCommand, KEYWORD_SUBSIDIZE_COMMAND>
{
public:
  CSubsidizeCommand() = default;
  CSubsidizeCommand(const CCountryTag& country, bool value, int32_t province)
      : m_Country(country), m_Value(value), m_Province(province)
  {
  }
  bool IsValid() const override { return true; }
  // Nothing changes.
  void Execute() override {}

  static constexpr auto Fields()
  {
    using Self = CSubsidizeCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_VALUE, &Self::m_Value),
                      Field(KEYWORD_PROVINCE, &Self::m_Province)};
  }

private:
  CCountryTag m_Country;
  bool m_Value = false;
  int32_t m_Province = 0;
};
