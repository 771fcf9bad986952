// The commands by which scripts keep state of their own on a country: a flag set or cleared through a dated
// change of the country's history (CSetFlagCommand), and a variable given a value at once (CSetVariableCommand).
#pragma once

#include "commands/fieldcommand.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/keywords.h"
#include "types/countrytag.h"

class CSetFlagCommand : public TFieldCommand<CSetFlagCommand, KEYWORD_SET_COUNTRY_FLAG>
{
public:
  CSetFlagCommand() = default;
  CSetFlagCommand(const CCountryTag& country, const CString& flag, bool value)
      : m_Country(country), m_Flag(flag), m_Value(value)
  {
  }

  const CCountryTag& GetCountry() const { return m_Country; }
  const CString& GetFlag() const { return m_Flag; }
  bool GetValue() const { return m_Value; }

  // A real country and a name, sent by the machine that controls the country (a name left empty would not read
  // back from a save).
  bool IsValid() const override;
  // The change enters the country's history dated now; the country's next daily update applies it.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CSetFlagCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_FLAGTYPE, &Self::m_Flag),
                      Field(KEYWORD_VALUE, &Self::m_Value)};
  }

private:
  CCountryTag m_Country;
  CString m_Flag;
  bool m_Value = false;
};

class CSetVariableCommand : public TFieldCommand<CSetVariableCommand, KEYWORD_SET_VARIABLE>
{
public:
  CSetVariableCommand() = default;
  CSetVariableCommand(const CCountryTag& country, const CString& name, CFixedPoint value)
      : m_Country(country), m_Name(name), m_Value(value)
  {
  }

  const CCountryTag& GetCountry() const { return m_Country; }
  const CString& GetName() const { return m_Name; }
  CFixedPoint GetValue() const { return m_Value; }

  // As the flag command's.
  bool IsValid() const override;
  // The variable takes the value at once, made when absent.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CSetVariableCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_FLAGTYPE, &Self::m_Name),
                      Field(KEYWORD_VALUE, &Self::m_Value)};
  }

private:
  CCountryTag m_Country;
  CString m_Name;
  CFixedPoint m_Value;
};
