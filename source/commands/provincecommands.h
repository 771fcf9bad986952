// The command that gives a province to a new owner, who also becomes its controller (nothing in the game makes
// it: it arrives from a session's stream), and the one that sets a province's priority flag.
#pragma once

#include "commands/fieldcommand.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>

class CConquerProvinceCommand : public TFieldCommand<CConquerProvinceCommand, KEYWORD_CONQUERCOMMAND>
{
public:
  CConquerProvinceCommand() = default;
  CConquerProvinceCommand(int32_t province, const CCountryTag& owner) : m_Province(province), m_Owner(owner) {}
  // A province of the map and a country of the game, sent by the host: no player may hand provinces around.
  bool IsValid() const override;
  // The province is conquered by the owner on the current date: its controller and then its owner change, with
  // what follows for countries, areas and units.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CConquerProvinceCommand;
    return std::tuple{ProvinceField(KEYWORD_PROVINCE, &Self::m_Province, PROVINCE_OR_ZERO),
                      Field(KEYWORD_OWNER, &Self::m_Owner)};
  }
  int32_t GetProvince() const { return m_Province; }
  const CCountryTag& GetOwner() const { return m_Owner; }

private:
  int32_t m_Province = 0;
  CCountryTag m_Owner;
};

// The priority flag of a province its sender's country controls, set or cleared (the province view's star).
class CSetProvincePriorityCommand : public TFieldCommand<CSetProvincePriorityCommand, KEYWORD_IS_PRIORITIZED>
{
public:
  CSetProvincePriorityCommand() = default;
  CSetProvincePriorityCommand(const CCountryTag& country, int32_t province, bool priority)
      : m_Country(country), m_Province(province), m_Priority(priority ? 1 : 0)
  {
  }
  // Sent for the country, which controls the province.
  bool IsValid() const override;
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CSetProvincePriorityCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country),
                      ProvinceField(KEYWORD_PROVINCE, &Self::m_Province, PROVINCE_OR_ZERO),
                      RangeField(KEYWORD_VALUE, &Self::m_Priority, 0, 1)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetProvince() const { return m_Province; }
  bool GetPriority() const { return m_Priority != 0; }

private:
  CCountryTag m_Country;
  int32_t m_Province = 0;
  int32_t m_Priority = 0;
};
