// A script's change of a province's economy: its development index, or a factory or special building started.
// The AI's scripts run on one machine; the change reaches every machine by this command.
#pragma once

#include "commands/fieldcommand.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>

class CEconomyBuildingTemplate;

class CProvinceEconomyCommand : public TFieldCommand<CProvinceEconomyCommand, KEYWORD_PROVINCE_ECONOMY>
{
public:
  enum EOperation : int32_t
  {
    // "amount": the index, 0.010 to 1.000 as the daily update keeps it.
    SET_DVI,
    // "building": the key of an economy building's template; the province has none yet.
    CONSTRUCT_BUILDING,
    // "building": the key of a special building's template; the province has none yet.
    CONSTRUCT_SPECIAL_BUILDING,
  };

  CProvinceEconomyCommand() = default;
  CProvinceEconomyCommand(const CCountryTag& country, int32_t province, EOperation operation)
      : m_Country(country), m_Province(province), m_Operation(operation)
  {
  }
  CProvinceEconomyCommand& SetAmount(CFixedPoint amount)
  {
    m_Amount = amount;
    return *this;
  }
  CProvinceEconomyCommand& SetBuilding(const CString& key)
  {
    m_Building = key;
    return *this;
  }

  // Sent for the country, which owns the province, with what the operation reads.
  bool IsValid() const override;
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CProvinceEconomyCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country),
                      ProvinceField(KEYWORD_PROVINCE, &Self::m_Province, PROVINCE_OR_ZERO),
                      RangeField(KEYWORD_OPTION, &Self::m_Operation, SET_DVI, CONSTRUCT_SPECIAL_BUILDING),
                      Field(KEYWORD_AMOUNT, &Self::m_Amount), Field(KEYWORD_BUILDING, &Self::m_Building)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetProvince() const { return m_Province; }
  int32_t GetOperation() const { return m_Operation; }
  CFixedPoint GetAmount() const { return m_Amount; }
  const CString& GetBuilding() const { return m_Building; }

private:
  // The template the construction names, of the operation's type; null for none.
  CEconomyBuildingTemplate* FindTemplate() const;

  CCountryTag m_Country;
  int32_t m_Province = 0;
  int32_t m_Operation = SET_DVI;
  CFixedPoint m_Amount;
  CString m_Building;
};
