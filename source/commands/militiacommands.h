// The commands that raise fighters in a province: a country drafting a militia army of four regiments there, and a
// country supporting the guerrillas of a province it does not hold.
#pragma once

#include "commands/fieldcommand.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>

class CDraftMilitiaCommand : public TFieldCommand<CDraftMilitiaCommand, KEYWORD_DRAFT_MILITIA_COMMAND>
{
public:
  static constexpr int32_t REGIMENTS = 4;

  CDraftMilitiaCommand() = default;
  CDraftMilitiaCommand(const CCountryTag& country, int32_t province) : m_Country(country), m_Province(province) {}
  // A country of the game, sent for it, and a province of the map that it controls (where its army can stand).
  bool IsValid() const override;
  // With the militia type known and the country holding four regiments' manpower, the national unity and the
  // supplies the draft costs, an army of four full-strength militia regiments without organisation is raised
  // under the game's unit counter, paid for and placed in the province (through the deploy command, at once);
  // short of any of them nothing happens.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CDraftMilitiaCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country),
                      ProvinceField(KEYWORD_PROVINCE, &Self::m_Province, PROVINCE_OR_MINUS_ONE)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetProvince() const { return m_Province; }

private:
  CCountryTag m_Country;
  int32_t m_Province = -1;
};

class CSupportGuerrillasCommand : public TFieldCommand<CSupportGuerrillasCommand, KEYWORD_SEND_GUERRILLAS_COMMAND>
{
public:
  CSupportGuerrillasCommand() = default;
  CSupportGuerrillasCommand(const CCountryTag& country, int32_t province) : m_Country(country), m_Province(province)
  {
  }
  // A country of the game, sent for it, and a province of the map.
  bool IsValid() const override;
  // The country becomes the guerrillas' sender unless another is; the support lasts the base days plus or minus
  // the estimate (one draw of the synchronised generator); the country pays supplies and money for every militia
  // unit the province can raise, whatever it holds; the province takes "guerrillas_support" for its days.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CSupportGuerrillasCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country),
                      ProvinceField(KEYWORD_PROVINCE, &Self::m_Province, PROVINCE_OR_MINUS_ONE)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetProvince() const { return m_Province; }

private:
  CCountryTag m_Country;
  int32_t m_Province = -1;
};
