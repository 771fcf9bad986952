// The command that takes whole levels of a building out of a province its sender's country owns and puts as many
// building deployments into that country's pool (the map's right-click menu posts it). Every machine runs it, so
// the levels, the deployments and their ids stay the same everywhere.
#pragma once

#include "commands/fieldcommand.h"
#include "core/string.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>
#include <limits>

class CRedeployBuildingCommand : public TFieldCommand<CRedeployBuildingCommand, KEYWORD_BUILDING_DEPLOYMENT>
{
public:
  CRedeployBuildingCommand() = default;
  CRedeployBuildingCommand(const CCountryTag& country, int32_t province, const CString& building, int32_t count)
      : m_Country(country), m_Province(province), m_Building(building), m_Count(count)
  {
  }
  // Sent for the country, which owns the province, and the province holds count whole levels of the building.
  bool IsValid() const override;
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CRedeployBuildingCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country),
                      ProvinceField(KEYWORD_PROVINCE, &Self::m_Province, PROVINCE_OR_ZERO),
                      Field(KEYWORD_BUILDING, &Self::m_Building),
                      RangeField(KEYWORD_COUNT, &Self::m_Count, 1, std::numeric_limits<int32_t>::max() / 1000)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetProvince() const { return m_Province; }
  const CString& GetBuilding() const { return m_Building; }
  int32_t GetCount() const { return m_Count; }

private:
  CCountryTag m_Country;
  int32_t m_Province = 0;
  CString m_Building;
  int32_t m_Count = 1;
};
