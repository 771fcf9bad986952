// The command that gives a province to a new owner, who also becomes its controller. Nothing in the game makes
// it: it arrives from a session's stream.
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
