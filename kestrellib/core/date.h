// CTorDate: the game's calendar, one count of hours on years of 365 days (no leap days), so that adding
// time and comparing dates are integer operations with the same result on every machine.
#pragma once

#include "core/luaclass.h"

#include <compare>
#include <cstdint>

class CString;
class LocalisedText;
class ScriptReader;
class ScriptWriter;
struct STextGrammar;

class CTorDate
{
public:
  // Hour 43,800,000 is 1 January of year 0, 0:00; hour 0 would be year -5000.
  static constexpr int32_t EPOCH_HOURS = 43800000;
  static constexpr int32_t MONTHS = 12;
  static constexpr int32_t DAYS_PER_YEAR = 365;

  // The date 1.1.1, which game code reads as "no date set".
  constexpr CTorDate() = default;

  static constexpr CTorDate FromHours(int32_t hours)
  {
    CTorDate date;
    date.m_Hours = hours;
    return date;
  }
  // Year 0, 1 January, 0:00.
  static constexpr CTorDate Epoch() { return FromHours(EPOCH_HOURS); }
  static CTorDate FromText(const char* text);

  // The bounds of the history's first pass: "-1.1.1" and "2.1.1".
  static const CTorDate& GetHistoryStartDate();
  static const CTorDate& GetHistoryFirstPassEndDate();

  constexpr int32_t GetHours() const { return m_Hours; }
  constexpr void SetHours(int32_t hours) { m_Hours = hours; }

  // Sets the date from "%d.%d.%d.%d" (year, month from 1, day from 1, hour); fields the text does not
  // reach count as 0, and nothing is validated: months, days and hours out of range carry over. Answers
  // the total days before the hour was applied.
  int32_t ParseText(const char* text);

  int32_t GetYear() const;
  // From 0.
  int32_t GetMonthOfYear() const;
  // From 0.
  int32_t GetDayOfMonth() const;
  // From 0.
  int32_t GetDayOfYear() const;
  // 0 is Monday; dates up to the epoch give negative values.
  int32_t GetDayOfWeek() const;
  int32_t GetHour() const;
  int32_t GetHourOfDay() const { return GetHour(); }
  // Days since the epoch.
  int32_t GetTotalDays() const;
  // Hours since the epoch.
  int32_t GetTotalHours() const;

  void AddDays(int32_t days);
  // Calendar months forward (backward when negative), carrying whole years; day of the month and hour stay,
  // a day beyond the new month's length running into the next. Meant for dates from year 0 on.
  void AddMonths(int32_t months);
  // The number of days of the date's month.
  int32_t GetDaysInMonth() const;
  // Each keeps the fields it does not set; see the .cpp for dates before year 0.
  void SetYear(int32_t year);
  // From 0; below 0 means January, 12 and above carry into the following years.
  void SetMonth(int32_t month);
  // From 0; days beyond the month run into the following months.
  void SetDayOfMonth(int32_t day);

  // "%d.%d.%d.%d": 1936.1.1.0 for 1 January 1936.
  CString ToText() const;
  // "%d_%02d_%02d_%02d", for file names.
  CString ToFileNameText() const;
  // The texts with month and day names live one layer up, in text/datetext.cpp, where localised texts are.
  // " %d:00, %d %s, %d": hour, day, month name, year.
  CString ToLongText() const;
  // "%d %s %d %d:00" (year, month name, day, hour), or without the hour "%d %s %d".
  CString ToDisplayText(bool shortMonth, bool withHour) const;
  // The localisation keys "January" ... "December" or "Jan" ... "Dec".
  LocalisedText GetMonthName(bool abbreviated) const;
  // The keys "Monday" ... "Sunday" or "Mon" ... "Sun"; the empty key for a weekday outside 0 to 6.
  LocalisedText GetDayOfWeekName(bool abbreviated) const;
  // The week day's name rendered in the display grammar.
  CString GetDayName(bool abbreviated) const;
  // Replaces each white-space separated word of the pattern by its value ("y", "m", "mw", "mws", "d", "dw",
  // "dws", "e", "h", "p", "w", each also upper case); other words stay; the white space itself is dropped.
  // Names are rendered in the grammar given (the display grammar without one).
  CString Format(const CString& pattern, const STextGrammar& grammar) const;
  CString Format(const CString& pattern) const;

  // The block form lives one layer up, in script/datepersistence.cpp, beside the reader and writer.
  // The date as the members of a block: in text form "year", "month" and "day" (month and day from 0, the
  // hour not written); in binary form the hours as "lower" and its sign word as "upper".
  void WriteMembers(ScriptWriter& writer) const;
  // One member of such a block. A month outside 0 to 11 is reported and not set; other keys are skipped
  // and reported.
  void ReadMember(ScriptReader& reader, int32_t key);

  friend constexpr bool operator==(CTorDate a, CTorDate b) { return a.m_Hours == b.m_Hours; }
  friend constexpr std::strong_ordering operator<=>(CTorDate a, CTorDate b) { return a.m_Hours <=> b.m_Hours; }
  // The difference in hours; in days it is that divided by 24.
  friend constexpr int64_t operator-(CTorDate a, CTorDate b) { return int64_t{a.m_Hours} - b.m_Hours; }

private:
  int32_t m_Hours = EPOCH_HOURS + 24 * DAYS_PER_YEAR;
};

// The length of a month from 0; 0 outside 0 to 11.
int32_t GetMonthLength(int32_t month);

// The Lua class "CTorDate": the calendar fields (month and day from 0) and AddDays; no constructors.
const SLuaClass& GetTorDateLuaClass();
