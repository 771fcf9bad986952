// The end of the mission a country pursues (CCancelMissionCommand). Nothing of the game posts it yet: it is the
// entry for whatever will; its country's player is told by "MISSIONCANCELUS".
#pragma once

#include "commands/fieldcommand.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <tuple>

class CCancelMissionCommand : public TFieldCommand<CCancelMissionCommand, KEYWORD_CANCEL_MISSION_COMMAND>
{
public:
  CCancelMissionCommand() = default;
  explicit CCancelMissionCommand(const CCountryTag& country) : m_Country(country) {}

  const CCountryTag& GetCountry() const { return m_Country; }

  // The country pursues a real mission, and the machine that controls it sent the command.
  bool IsValid() const override;
  // The country's player hears of it first, while the mission's texts are still its own; then the country drops
  // the mission on every machine.
  void Execute() override;

  static constexpr auto Fields() { return std::tuple{Field(KEYWORD_COUNTRY, &CCancelMissionCommand::m_Country)}; }

private:
  CCountryTag m_Country;
};
