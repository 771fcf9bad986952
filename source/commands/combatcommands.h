// CRetreatCommand: a player takes their own units out of the battles of a province, from whichever side each
// fights on; the other countries' units fight on. Units are named by id, so one that died or left the battle
// before the command runs is passed over on every machine alike.
#pragma once

#include "commands/fieldcommand.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CUnit;

class CRetreatCommand : public TFieldCommand<CRetreatCommand, KEYWORD_RETREAT>
{
public:
  CRetreatCommand() = default;
  CRetreatCommand(const CCountryTag& country, int32_t province, const std::vector<const CUnit*>& units);

  // A country of the game, sent for it, and a province of the map.
  bool IsValid() const override;
  // Each named unit of the country still in a battle of the province retreats from its side there.
  void Execute() override;

  static constexpr auto Fields()
  {
    return std::tuple{Field(KEYWORD_COUNTRY, &CRetreatCommand::m_Country),
                      ProvinceField(KEYWORD_PROVINCE, &CRetreatCommand::m_Province, PROVINCE_ONLY),
                      Field(KEYWORD_UNIT, &CRetreatCommand::m_Units)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetProvince() const { return m_Province; }
  // The units' ids, each as its type and number.
  std::vector<CID> GetUnitIds() const;

private:
  CCountryTag m_Country;
  int32_t m_Province = 0;
  std::vector<int32_t> m_Units;
};
