// What the economy screen leaves to the computer, on every machine: the AI's focus for a country's investment and
// production settings, which the daily budget step spends by, a player's slider automation level and stockpile
// automation, which the days' steps read, and the computer's best economic priority for a country's sliders.
#pragma once

#include "commands/fieldcommand.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>

class CSetAIFocusCommand : public TFieldCommand<CSetAIFocusCommand, KEYWORD_ECONOMY_AI_FOCUS>
{
public:
  CSetAIFocusCommand() = default;
  CSetAIFocusCommand(const CCountryTag& country, int32_t setting, int32_t focus)
      : m_Country(country), m_Setting(setting), m_Focus(focus)
  {
  }
  // A country of the game sent for it; the investment setting with a focus of 1 to 4, or the production setting
  // with 1 or 2.
  bool IsValid() const override;
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CSetAIFocusCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_CATEGORY, &Self::m_Setting),
                      Field(KEYWORD_VALUE, &Self::m_Focus)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetSetting() const { return m_Setting; }
  int32_t GetFocus() const { return m_Focus; }

private:
  CCountryTag m_Country;
  int32_t m_Setting = -1;
  int32_t m_Focus = 0;
};

class CSetEconomyAutomationCommand : public TFieldCommand<CSetEconomyAutomationCommand, KEYWORD_AUTOMATE_SLIDERS>
{
public:
  enum EArea : int32_t
  {
    // The slider automation level, 0 (manual) to CPlayer::MAX_SLIDERS_AUTOMATION.
    SLIDERS = 0,
    // The stockpile sliders left to the AI script: 0 or 1.
    STOCKPILE = 1,
  };

  CSetEconomyAutomationCommand() = default;
  CSetEconomyAutomationCommand(int32_t machineId, int32_t area, int32_t value)
      : m_MachineId(machineId), m_Area(area), m_Value(value)
  {
  }
  // The machine has a player and sent it itself (or the host did), with a value of the area's range.
  bool IsValid() const override;
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CSetEconomyAutomationCommand;
    return std::tuple{Field(KEYWORD_MACHINEID, &Self::m_MachineId), Field(KEYWORD_AREA, &Self::m_Area),
                      Field(KEYWORD_VALUE, &Self::m_Value)};
  }
  int32_t GetMachine() const { return m_MachineId; }
  int32_t GetArea() const { return m_Area; }
  int32_t GetValue() const { return m_Value; }

private:
  int32_t m_MachineId = -1;
  int32_t m_Area = -1;
  int32_t m_Value = 0;
};

// The economy minister's best economic priority of a country, which the country's daily update hands to the
// balancing of its production sliders. The minister runs on one machine: its answer reaches every machine so.
class CSetEconomyPriorityCommand
    : public TFieldCommand<CSetEconomyPriorityCommand, KEYWORD_ECONOMY_SLIDER_PRIORITY>
{
public:
  CSetEconomyPriorityCommand() = default;
  CSetEconomyPriorityCommand(const CCountryTag& country, int32_t priority) : m_Country(country), m_Priority(priority)
  {
  }
  // A country of the game sent for it, with a priority of the sliders' levels, 0 to
  // CPlayer::MAX_SLIDERS_AUTOMATION.
  bool IsValid() const override;
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CSetEconomyPriorityCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_VALUE, &Self::m_Priority)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetPriority() const { return m_Priority; }

private:
  CCountryTag m_Country;
  int32_t m_Priority = 0;
};
