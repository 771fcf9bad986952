// The convoy commands: the country's switches for automatic supply convoys, automatic resource convoys and
// automatic convoy maintenance.
#pragma once

#include "commands/fieldcommand.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>

// Flips one of the country's convoy automation switches (its index among the country's automation switches).
template <class Kind, int32_t type, int32_t automation>
class TToggleConvoyAutomationCommand : public TFieldCommand<Kind, type>
{
public:
  TToggleConvoyAutomationCommand() = default;
  explicit TToggleConvoyAutomationCommand(const CCountryTag& country) : m_Country(country) {}
  // A country of the game, sent for it.
  bool IsValid() const override { return m_Country.GetCountry() != nullptr && IsSentForCountry(*this, m_Country); }
  void Execute() override;

  static constexpr auto Fields()
  {
    return std::tuple{Field(KEYWORD_COUNTRY, &TToggleConvoyAutomationCommand::m_Country)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }

private:
  CCountryTag m_Country;
};

// The country's automation switches of the convoys, as its save names them.
inline constexpr int32_t AUTOMATION_MAINTAIN_CONVOYS = 0;
inline constexpr int32_t AUTOMATION_SUPPLY_CONVOYS = 1;
inline constexpr int32_t AUTOMATION_RESOURCE_CONVOYS = 2;

class CToggleAutoSupplyConvoysCommand
    : public TToggleConvoyAutomationCommand<CToggleAutoSupplyConvoysCommand, KEYWORD_AUTO_SUPPLY_CONVOY,
                                            AUTOMATION_SUPPLY_CONVOYS>
{
public:
  using TToggleConvoyAutomationCommand::TToggleConvoyAutomationCommand;
};

class CToggleAutoResourceConvoysCommand
    : public TToggleConvoyAutomationCommand<CToggleAutoResourceConvoysCommand, KEYWORD_AUTO_RESOURCE_CONVOY,
                                            AUTOMATION_RESOURCE_CONVOYS>
{
public:
  using TToggleConvoyAutomationCommand::TToggleConvoyAutomationCommand;
};

class CToggleAutoMaintainConvoysCommand
    : public TToggleConvoyAutomationCommand<CToggleAutoMaintainConvoysCommand, KEYWORD_AUTO_MAINTAIN_CONVOY,
                                            AUTOMATION_MAINTAIN_CONVOYS>
{
public:
  using TToggleConvoyAutomationCommand::TToggleConvoyAutomationCommand;
};
