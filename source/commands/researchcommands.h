// The commands of a country's research: starting a technology at a speed, stopping one, changing the speed of
// one in research, and setting or dropping a research goal.
#pragma once

#include "commands/fieldcommand.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>

class CCountry;
class CTechnology;

// A technology as its keyword; none is not written. Read, a key that names no technology is reported malformed,
// so the command is refused.
void WriteField(ScriptWriter& writer, int32_t key, const CTechnology* technology);
void ReadTechnologyMember(ScriptReader& reader, const CTechnology*& technology);
template <class Kind>
void ReadField(ScriptReader& reader, const TCommandField<Kind, const CTechnology*>&, const CTechnology*& technology)
{
  ReadTechnologyMember(reader, technology);
}

// The research speeds a country keeps: 0 (no progress) to 4.
constexpr int32_t MIN_RESEARCH_SPEED = 0;
constexpr int32_t MAX_RESEARCH_SPEED = 4;

// A country's technology and the speed given to it.
template <class Kind, int32_t type> class TResearchCommand : public TFieldCommand<Kind, type>
{
public:
  TResearchCommand() = default;
  TResearchCommand(const CCountryTag& country, const CTechnology* technology, int32_t step)
      : m_Country(country), m_Technology(technology), m_Step(step)
  {
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  const CTechnology* GetTechnology() const { return m_Technology; }
  int32_t GetStep() const { return m_Step; }

protected:
  // The country of the game, when the command names a technology and a speed it keeps, is sent for the country,
  // and has the technology in research or not as asked.
  CCountry* FindValidCountry(bool inResearch) const;

  CCountryTag m_Country;
  const CTechnology* m_Technology = nullptr;
  int32_t m_Step = 0;
};

class CStartResearchCommand : public TResearchCommand<CStartResearchCommand, KEYWORD_START_RESEARCH>
{
public:
  CStartResearchCommand() = default;
  // The scripts' form starts at speed 2.
  CStartResearchCommand(const CCountryTag& country, const CTechnology* technology, int32_t step = 2)
      : TResearchCommand(country, technology, step)
  {
  }
  // A technology not in the country's research.
  bool IsValid() const override { return FindValidCountry(false) != nullptr; }
  // The technology joins the research at the speed and its research starts (it stays in the research when its
  // initial cost cannot be paid); the country's budget is worked out anew.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CStartResearchCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_TECHNOLOGY, &Self::m_Technology),
                      RangeField(KEYWORD_STEP, &Self::m_Step, MIN_RESEARCH_SPEED, MAX_RESEARCH_SPEED)};
  }
};

class CStopResearchCommand : public TResearchCommand<CStopResearchCommand, KEYWORD_STOP_RESEARCH>
{
public:
  CStopResearchCommand() = default;
  CStopResearchCommand(const CCountryTag& country, const CTechnology* technology)
      : TResearchCommand(country, technology, 0)
  {
  }
  // A technology in the country's research.
  bool IsValid() const override { return FindValidCountry(true) != nullptr; }
  // The technology leaves the research, what was paid into it kept; the budget is worked out anew.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CStopResearchCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_TECHNOLOGY, &Self::m_Technology)};
  }
};

class CChangeResearchInvestmentCommand
    : public TResearchCommand<CChangeResearchInvestmentCommand, KEYWORD_CHANGE_RESEARCH_INVESTMENT>
{
public:
  CChangeResearchInvestmentCommand() = default;
  CChangeResearchInvestmentCommand(const CCountryTag& country, const CTechnology* technology, int32_t step)
      : TResearchCommand(country, technology, step)
  {
  }
  // A technology in the country's research.
  bool IsValid() const override { return FindValidCountry(true) != nullptr; }
  // The technology's speed, then the budget worked out anew.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CChangeResearchInvestmentCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_TECHNOLOGY, &Self::m_Technology),
                      RangeField(KEYWORD_RESEARCH_SPEED_STEP, &Self::m_Step, MIN_RESEARCH_SPEED, MAX_RESEARCH_SPEED)};
  }
};

// A country's research goal given a priority, added when it is not a goal yet; DROP_GOAL takes the goal away with
// the starts noted under it.
class CSetTechGoalCommand : public TFieldCommand<CSetTechGoalCommand, KEYWORD_CHANGE_TECH_PRIORITY>
{
public:
  static constexpr int32_t DROP_GOAL = -1;

  CSetTechGoalCommand() = default;
  CSetTechGoalCommand(const CCountryTag& country, const CTechnology* goal, int32_t priority)
      : m_Country(country), m_Goal(goal), m_Priority(priority)
  {
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  const CTechnology* GetGoal() const { return m_Goal; }
  int32_t GetPriority() const { return m_Priority; }

  // Sent for the country, naming a technology and a priority it keeps; a drop only of a goal it has.
  bool IsValid() const override { return FindValidCountry() != nullptr; }
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CSetTechGoalCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_TECHNOLOGY, &Self::m_Goal),
                      RangeField(KEYWORD_PRIORITY, &Self::m_Priority, DROP_GOAL, MAX_RESEARCH_SPEED)};
  }

private:
  CCountry* FindValidCountry() const;

  CCountryTag m_Country;
  const CTechnology* m_Goal = nullptr;
  int32_t m_Priority = 0;
};

// One of the AI options of a country's research (CResearchAiOptions): the fund percentage (0 to 100) or a
// permission (0 or 1).
class CSetResearchAiOptionCommand : public TFieldCommand<CSetResearchAiOptionCommand, KEYWORD_AUTOMATIC>
{
public:
  enum EOption : int32_t
  {
    FUND_PERCENTAGE,
    CHANGE_SPEED,
    NON_GOALS,
  };

  CSetResearchAiOptionCommand() = default;
  CSetResearchAiOptionCommand(const CCountryTag& country, EOption option, CFixedPoint value)
      : m_Country(country), m_Option(option), m_Value(value)
  {
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetOption() const { return m_Option; }
  CFixedPoint GetValue() const { return m_Value; }

  // Sent for the country, naming an option and a value it keeps.
  bool IsValid() const override { return FindValidCountry() != nullptr; }
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CSetResearchAiOptionCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), RangeField(KEYWORD_OPTION, &Self::m_Option, 0, 2),
                      Field(KEYWORD_VALUE, &Self::m_Value)};
  }

private:
  CCountry* FindValidCountry() const;

  CCountryTag m_Country;
  int32_t m_Option = FUND_PERCENTAGE;
  CFixedPoint m_Value;
};
