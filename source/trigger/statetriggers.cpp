/*
 * Tests script conditions against the running game and words them for tooltips. Calendar
 * conditions share one source for the current date and turn its hour count into years and months;
 * the others look up flags, variables and modifiers on the world or on the scope's own country,
 * where a missing country makes the condition false. Reading a condition's value comes first, as
 * both its test and its text use what was stored then. The texts are appended to the caller's
 * string, with negated choosing between two localisation keys.
 */
#include "trigger/statetriggers.h"

#include "config/flags.h"
#include "config/variables.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "modifier/staticmodifier.h"
#include "modifier/timedmodifier.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

namespace
{
constexpr int32_t HOURS_PER_DAY = 24;

// Without a game state the default date stands in, so calendar conditions can be built and
// described before a game exists.
CTorDate CurrentDate()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

// The division drops the hour of the day: 23 hours after the epoch is still day 0, 24 hours after
// it is day 1.
int32_t DaysOfHours(int32_t hours) { return (hours - CTorDate::EPOCH_HOURS) / HOURS_PER_DAY; }

// The scope's own country, without the province owner; null for none.
CCountry* ScopeCountry(const CEventScope& scope) { return scope.country.GetCountry(); }

// Only the name is coloured; the quotes stay outside. The letter after \xA7 must not be a
// hexadecimal digit, or the escape would take it in; Y and W are not.
CString& AppendQuoted(CString& out, const CString& keyText, const CString& name)
{
  out += keyText;
  out += "'\xA7Y";
  out += name;
  out += "\xA7W'\n";
  return out;
}
} // namespace

// There are no leap days, so day 729 is still in year 1 and day 730 begins year 2.
int32_t GetYearOfHours(int32_t hours) { return DaysOfHours(hours) / CTorDate::DAYS_PER_YEAR; }

int32_t GetMonthOfHours(int32_t hours)
{
  const int32_t days = DaysOfHours(hours);
  // Dividing and multiplying back leaves the day of the year: day 766 gives 766 - 2 * 365 = 36.
  int32_t left = days - days / CTorDate::DAYS_PER_YEAR * CTorDate::DAYS_PER_YEAR;
  int32_t month = 0;
  // The bound is tested first, so GetMonthLength is not asked for a month past the last. Day 36
  // leaves 5 after January's 31 days; 5 - 28 is below 0, so the loop stops at month 1, February.
  while (month < CTorDate::MONTHS && (left -= GetMonthLength(month)) >= 0)
    ++month;
  return month;
}

// --- The calendar ---

bool CYearTrigger::IsTrue(const CEventScope&) const
{
  return GetYearOfHours(CurrentDate().GetHours()) >= m_Value;
}

CString& CYearTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "THE_YEAR_IS_BEFORE" : "THE_YEAR_IS_AFTER");
  out += "\xA7Y";
  out += CString(m_Value);
  out += "\xA7!\n";
  return out;
}

bool CMonthTrigger::IsTrue(const CEventScope&) const
{
  // This starts afresh each year: a value of 9 holds from October to December and fails again in
  // January.
  return GetMonthOfHours(CurrentDate().GetHours()) >= m_Value;
}

CString& CMonthTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  CTorDate month = CurrentDate();
  // Only the month of this date is shown; the current date just supplies an object that can name
  // it. The value counts from 0, as in the test.
  month.SetMonth(m_Value);
  out += Localise(negated ? "THE_MONTH_IS_BEFORE" : "THE_MONTH_IS_AFTER");
  out += "\xA7Y";
  out += month.GetMonthName(false).ToString(GetDisplayGrammar());
  out += "\xA7!\n";
  return out;
}

CDateTrigger::CDateTrigger() : m_Date(CurrentDate()) {}

bool CDateTrigger::IsTrue(const CEventScope& scope) const
{
  // Hours are compared, so a date with an hour is not met earlier that day. A look-ahead of 30
  // days adds 720 hours; both terms are widened to 64 bits so that neither the product nor the sum
  // overflows.
  return int64_t{CurrentDate().GetHours()} + int64_t{scope.lookAhead} * HOURS_PER_DAY >= m_Date.GetHours();
}

CString& CDateTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // The date counts its days from 0, the tooltip from 1.
  CString date(m_Date.GetDayOfMonth() + 1);
  date += " ";
  date += m_Date.GetMonthName(false).ToString(GetDisplayGrammar());
  date += ", ";
  date += CString(m_Date.GetYear());
  LocalisedText text = GetKeyText(negated ? "THE_DATE_IS_BEFORE" : "THE_DATE_IS_AFTER");
  text.SetArgument(CString("DATE"), date);
  out += text.ToString(GetDisplayGrammar());
  return out;
}

// --- Flags ---

bool CAtWarTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountry(scope);
  // A scope without a country fails for both values, so "war = no" does not hold there either.
  return country != nullptr && country->IsAtWar() == m_Value;
}

CString& CAtWarTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // Value and negation cancel out: "no" negated compares true with false and reads ATWAR, while a
  // plain "no" compares false with false and reads ATPEACE.
  out += Localise(negated == m_Value ? "ATPEACE" : "ATWAR");
  out += "\n";
  return out;
}

bool CHasCountryFlagTrigger::IsTrue(const CEventScope& scope) const
{
  CCountry* country = ScopeCountry(scope);
  return country != nullptr && country->GetFlags().IsFlagSet(m_Value);
}

CString& CHasCountryFlagTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // The flag's name serves as a localisation key here, while a global flag is shown as written.
  return AppendQuoted(out, Localise(negated ? "HAVE_NOT_COUNTRY_FLAG" : "HAVE_COUNTRY_FLAG"), Localise(m_Value.GetCharPtr()));
}

bool CHasGlobalFlagTrigger::IsTrue(const CEventScope&) const
{
  return CCurrentGameState::GetInstance()->GetGlobalFlags().IsFlagSet(m_Value);
}

CString& CHasGlobalFlagTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendQuoted(out, Localise(negated ? "HAVE_NOT_GLOBAL_FLAG" : "HAVE_GLOBAL_FLAG"), m_Value);
}

// --- Variables ---

// The look-ups make an absent variable at 0; variables at 0 are never written, so no save or checksum sees it.
bool CHasGlobalVariableTrigger::IsTrue(const CEventScope&) const
{
  // The raw number counts thousandths, so 0.001 is already enough.
  return CCurrentGameState::GetInstance()->GetGlobalVariables().GetVariable(m_Value).GetRaw() > 0;
}

CString& CHasGlobalVariableTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendQuoted(out, Localise(negated ? "HAVE_NOT_GLOBAL_VAR" : "HAVE_GLOBAL_VAR"), m_Value);
}

void CHasGlobalVariableGtTrigger::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME: m_Name = reader.GetValueToken().GetString(); return;
  case KEYWORD_VALUE: m_Value = reader.GetValueToken().ToFixedPoint(); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

bool CHasGlobalVariableGtTrigger::IsTrue(const CEventScope&) const
{
  // Strictly above: with a value of 2, a variable at 2.000 fails and one at 2.001 passes.
  // CVariableTrigger also accepts the equal case.
  return CCurrentGameState::GetInstance()->GetGlobalVariables().GetVariable(m_Name).GetRaw() > m_Value.GetRaw();
}

CString& CHasGlobalVariableGtTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  LocalisedText text = GetKeyText(negated ? "NOT_GREATER_THAN_GLOBAL_FLAG" : "GREATER_THAN_GLOBAL_FLAG");
  text.SetArgument(CString("VAR"), m_Name);
  text.SetArgument(CString("VALUE"), CString(m_Value));
  out += text.ToString(GetDisplayGrammar());
  return out;
}

void CVariableTrigger::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_WHICH: m_Name = reader.GetValueToken().GetString(); return;
  case KEYWORD_VALUE: m_Value = reader.GetValueToken().ToFixedPoint(); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

bool CVariableTrigger::IsTrue(const CEventScope& scope) const
{
  if (scope.country.IsNull())
    return false;
  CCountry* country = ScopeCountry(scope);
  return country != nullptr && country->GetVariables().GetVariable(m_Name).GetRaw() >= m_Value.GetRaw();
}

CString& CVariableTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise("VARIABLE");
  out += m_Name;
  out += Localise(negated ? "IS_EQUAL_OR_LESS_THAN" : "IS_GREATER_THAN");
  out += "\xA7Y";
  out += CString(m_Value, 2);
  out += "\xA7W\n";
  return out;
}

// --- Modifiers ---

void CHasCountryModifierTrigger::ReadValue(const ScriptToken& value)
{
  // A missing table ends in the same null pointer and log line as an unknown name, so the static
  // modifiers must be loaded before such conditions are read.
  m_Name = value.GetString();
  const CStaticModifierTable* table = GetStaticModifiers();
  m_Modifier = table != nullptr ? FindStaticModifier(*table, m_Name) : nullptr;
  if (m_Modifier == nullptr)
    KLOG(LOG_ERROR) << "Unknown modifier '" << m_Name.GetCharPtr() << "' referred to in has_country_modifier trigger."
                    << std::endl;
}

bool CHasCountryModifierTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountry(scope);
  return country != nullptr && country->HasTimedModifier(m_Modifier);
}

CString& CHasCountryModifierTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "DONT_HAVE_THE_MODIFIER" : "HAVE_THE_MODIFIER");
  out += "\xA7Y";
  // The written name steps in after a failed look-up, so the tooltip still tells which modifier
  // was asked for.
  out += m_Modifier != nullptr ? m_Modifier->GetName() : m_Name;
  out += "\xA7W\n";
  return out;
}
