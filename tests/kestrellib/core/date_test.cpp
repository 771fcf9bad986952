/*
 * Tests a date kept as one signed 32-bit count of hours, and its conversion to and from
 * year.month.day.hour text. A year has 365 days without leap days; text counts months and days
 * from 1, while getters and setters count them from 0. Fields out of range are carried over or
 * limited instead of refused, and a result beyond the count stops at its end. The cases go from
 * text and hours through parsing and extremes to the single fields, setters and month arithmetic.
 */
#include "core/date.h"

#include "core/string.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
std::string Text(const char* date) { return CTorDate::FromText(date).ToText().GetString(); }
} // namespace

TEST(CTorDateTest, TextsHoursAndBack)
{
  struct Case
  {
    const char* text;
    int32_t hours;
    const char* written;
  };
  // Hour 0 lies 5000 years before year 0, so 1936.1.1 is (5000 + 1936) * 8760 = 60759360. Year 0
  // exists: -1.1.1 and 1.1.1 are two years, 17520 hours, apart.
  const Case cases[] = {
      {"1936.1.1", 60759360, "1936.1.1.0"},     {"0.1.1", 43800000, "0.1.1.0"},
      {"1.1.1", 43808760, "1.1.1.0"},           {"-1.1.1", 43791240, "-1.1.1.0"},
      {"2.1.1", 43817520, "2.1.1.0"},           {"1936.1.1.0", 60759360, "1936.1.1.0"},
      {"1936.1.1.14", 60759374, "1936.1.1.14"}, {"1936.12.31.23", 60768119, "1936.12.31.23"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    const CTorDate date = CTorDate::FromText(c.text);
    EXPECT_EQ(date.GetHours(), c.hours);
    EXPECT_EQ(date.ToText().GetString(), c.written);
    EXPECT_EQ(CTorDate::FromText(date.ToText()), date);
  }
}

TEST(CTorDateTest, HoursOutsideTheCalendarWriteTheirSignedFields)
{
  struct Case
  {
    int32_t hours;
    const char* written;
  };
  // Before the epoch the fields come out negative, each with its own sign; the text is the one commands and
  // saves have always carried.
  const Case cases[] = {
      {0, "-5000.1.1.0"},
      {INT32_MIN, "-250146.1.-194.-8"},
      {INT32_MAX, "240146.7.15.7"},
      {CTorDate::EPOCH_HOURS - 1, "0.1.1.-1"},
      {CTorDate::EPOCH_HOURS - 25, "0.1.0.-1"},
  };
  // Division cuts toward zero: EPOCH_HOURS - 25 is -1 day and -1 hour from the epoch. The day is
  // written with 1 added and the hour as it is, hence "0.1.0.-1". For INT32_MIN the distance to
  // the epoch no longer fits 32 bits and needs wider arithmetic.
  for (const Case& c : cases)
    EXPECT_EQ(CTorDate::FromHours(c.hours).ToText().GetString(), c.written) << c.hours;
}

TEST(CTorDateTest, DefaultDateAndConstants)
{
  // A default date is 1.1.1, not hour 0.
  EXPECT_EQ(CTorDate().GetHours(), 43808760);
  EXPECT_EQ(CTorDate(), CTorDate::FromText("1.1.1"));
  EXPECT_EQ(CTorDate::Epoch().GetHours(), CTorDate::EPOCH_HOURS);
  EXPECT_EQ(CTorDate::GetHistoryStartDate().GetHours(), 43791240);
  EXPECT_EQ(CTorDate::GetHistoryFirstPassEndDate().GetHours(), 43817520);
}

TEST(CTorDateTest, ParsingCarriesOverWithoutValidation)
{
  struct Case
  {
    const char* text;
    const char* written;
  };
  // Days and hours carry both ways: 2.29 becomes 3.1, and day 0 is the day before the first.
  // Months carry only upwards: month 40 is 39 months after January, 3 years and 3 months, while 0
  // and below count as January. A missing field reads as 0, so "1936" alone ends at 1935.12.31,
  // and reading stops at a character that does not fit, as in "1936x5".
  const Case cases[] = {
      {"1936.2.29", "1936.3.1.0"},       {"1936.13.1", "1937.1.1.0"},  {"1936.1.1.25", "1936.1.2.1"},
      {"1936.1.32", "1936.2.1.0"},       {"1936.1.0", "1935.12.31.0"}, {"1936", "1935.12.31.0"},
      {"1936.0.5", "1936.1.5.0"},        {"1936.-3.5", "1936.1.5.0"},  {"1936.40.1", "1939.4.1.0"},
      {"1936.12.1.-1", "1936.11.30.23"}, {"1936x5", "1935.12.31.0"},   {"1936.2", "1936.1.31.0"},
      {" 1936. 3. 4", "1936.3.4.0"},     {"+1936.+3.4", "1936.3.4.0"}, {"1936.1.1.000000002", "1936.1.1.2"},
      {"1936.1.1.0000000001", "1936.1.1.1"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Text(c.text), c.written);
  }
  CTorDate date;
  // The return value is in days from the epoch, 1936 * 365 = 706640, without the day that hour 25
  // carries into the date.
  EXPECT_EQ(date.ParseText("1936.1.1.25"), 706640);
}

TEST(CTorDateTest, ParsingIgnoresThePreviousValue)
{
  // Hour 7 must not survive when the next text leaves the hour out.
  CTorDate date = CTorDate::FromText("1935.1.31.7");
  date.ParseText("1936.2.1");
  EXPECT_EQ(date.ToText().GetString(), "1936.2.1.0");
}

TEST(CTorDateTest, HugeFieldsStayInsideTheCount)
{
  EXPECT_EQ(CTorDate::FromText("1936.1.1.2147483647").GetHours(), INT32_MAX);
  // The year is limited to the last one the count reaches, which ends at 240146.7.15.7.
  EXPECT_EQ(Text("999999999.1.1"), "240146.1.1.0");
  EXPECT_GE(CTorDate::FromText("1936.2147483647.1").GetYear(), 240000);
  EXPECT_GE(CTorDate::FromText("1936.1.2147483647").GetYear(), 240000);
  EXPECT_LT(CTorDate::FromText("-999999999.1.1"), CTorDate::GetHistoryStartDate());
  EXPECT_LT(CTorDate::FromText("-2147483648.-2147483648.-2147483648.-2147483648"), CTorDate::GetHistoryStartDate());
  // Twenty digits do not fit 64 bits either; the test asks only that some text comes back.
  EXPECT_EQ(Text("99999999999999999999.1.1").empty(), false);

  // Five hours below the end, one day would overflow by 19 hours; the sum stops at INT32_MAX
  // instead.
  CTorDate date = CTorDate::FromHours(INT32_MAX - 5);
  date.AddDays(1);
  EXPECT_EQ(date.GetHours(), INT32_MAX);
  date = CTorDate::FromHours(INT32_MIN + 5);
  date.AddDays(-INT32_MAX);
  EXPECT_EQ(date.GetHours(), INT32_MIN);
  EXPECT_FALSE(date.ToText().IsEmpty());
  EXPECT_EQ(CTorDate::FromHours(INT32_MAX).GetYear(), 240146);
  // No result is expected from these three; they only have to cope with the extreme arguments.
  date.SetMonth(INT32_MAX);
  date.SetDayOfMonth(INT32_MIN);
  date.SetYear(INT32_MIN);
}

TEST(CTorDateTest, CalendarFields)
{
  const CTorDate newYear = CTorDate::FromText("1936.1.1");
  EXPECT_EQ(newYear.GetYear(), 1936);
  EXPECT_EQ(newYear.GetMonthOfYear(), 0);
  EXPECT_EQ(newYear.GetDayOfMonth(), 0);
  EXPECT_EQ(newYear.GetDayOfYear(), 0);
  EXPECT_EQ(newYear.GetTotalDays(), 706640);
  // 706640 leaves 4 when divided by 7, and the result is one less, 3.
  EXPECT_EQ(newYear.GetDayOfWeek(), 3);

  const CTorDate lastHour = CTorDate::FromText("1936.12.31.23");
  // The last day is 364 in 1936 too, as February keeps 28 days.
  EXPECT_EQ(lastHour.GetDayOfYear(), 364);
  EXPECT_EQ(lastHour.GetMonthOfYear(), 11);
  EXPECT_EQ(lastHour.GetDayOfMonth(), 30);
  EXPECT_EQ(lastHour.GetHour(), 23);
  const CTorDate next = CTorDate::FromHours(lastHour.GetHours() + 1);
  EXPECT_EQ(next.GetYear(), 1937);
  EXPECT_EQ(next.GetDayOfYear() + next.GetMonthOfYear() + next.GetDayOfMonth() + next.GetHour(), 0);

  CTorDate lastDay = CTorDate::FromText("1936.12.31");
  lastDay.AddDays(1);
  EXPECT_EQ(lastDay.ToText().GetString(), "1937.1.1.0");

  EXPECT_EQ(CTorDate::FromText("0.1.2").GetDayOfWeek(), 0);
  // Day 0 gives -1 by the same rule, so the result needs a range check before it serves as an
  // index.
  EXPECT_EQ(CTorDate::Epoch().GetDayOfWeek(), -1);

  const CTorDate history = CTorDate::GetHistoryStartDate();
  EXPECT_EQ(history.GetYear(), -1);
  EXPECT_EQ(history.GetDayOfYear(), 0);
  EXPECT_EQ(history.GetMonthOfYear(), 0);
  EXPECT_EQ(history.GetDayOfMonth(), 0);

  // Subtracting dates gives hours, so the division by 24 turns them into days.
  EXPECT_EQ((CTorDate::FromText("1936.1.11") - newYear) / 24, 10);
  EXPECT_LT(newYear, CTorDate::FromText("1936.1.1.1"));
}

TEST(CTorDateTest, SettingFields)
{
  CTorDate date = CTorDate::FromText("1936.1.31.5");
  // Month 1 is February. Day 31 does not exist there, and the 31 - 28 = 3 days left over lead to 3
  // March.
  date.SetMonth(1);
  EXPECT_EQ(date.ToText().GetString(), "1936.3.3.5");
  date = CTorDate::FromText("1936.2.1.5");
  date.SetDayOfMonth(30);
  EXPECT_EQ(date.ToText().GetString(), "1936.3.3.5");
  date = CTorDate::FromText("0.7.4.9");
  date.SetYear(1936);
  EXPECT_EQ(date.ToText().GetString(), "1936.7.4.9");
  // A negative month is limited to January, while one above 11 moves the year: 39 from 1937 is 3
  // years and 3 months, April 1940.
  date.SetMonth(-4);
  EXPECT_EQ(date.ToText().GetString(), "1936.1.4.9");
  date.SetMonth(12);
  EXPECT_EQ(date.ToText().GetString(), "1937.1.4.9");
  date.SetMonth(39);
  EXPECT_EQ(date.ToText().GetString(), "1940.4.4.9");
}

TEST(CTorDateTest, AddingMonthsCarriesYearsAndKeepsDayAndHour)
{
  struct SCase
  {
    const char* from;
    int32_t months;
    const char* to;
  };
  // Unlike SetMonth, negative amounts go back through the years: 26 months before March 1936 is
  // January 1934. Day 31 still spills over into March when February is too short.
  const SCase cases[] = {
      {"1936.3.15.7", 0, "1936.3.15.7"},     {"1936.3.15.7", 1, "1936.4.15.7"},
      {"1936.11.1", 2, "1937.1.1.0"},        {"1930.1.1", 24, "1932.1.1.0"},
      {"1936.1.10", -1, "1935.12.10.0"},     {"1936.3.1", -26, "1934.1.1.0"},
      {"1936.1.31", 1, "1936.3.3.0"},        {"1936.12.31.23", 12, "1937.12.31.23"},
  };
  for (const SCase& c : cases)
  {
    CTorDate date = CTorDate::FromText(c.from);
    date.AddMonths(c.months);
    EXPECT_EQ(date.ToText().GetString(), c.to) << c.from << " + " << c.months;
  }
  CTorDate late = CTorDate::FromHours(INT32_MAX - 5);
  late.AddMonths(INT32_MAX);
  EXPECT_EQ(late.GetHours(), INT32_MAX) << "beyond the count it stops at its end";
}

TEST(CTorDateTest, HoursAndMonthLengths)
{
  const CTorDate date = CTorDate::FromText("1936.1.1.14");
  // GetTotalHours counts from the epoch, GetHours from 5000 years earlier; mixing the two shifts a
  // date by EPOCH_HOURS.
  EXPECT_EQ(date.GetTotalHours(), 60759374 - CTorDate::EPOCH_HOURS);
  EXPECT_EQ(date.GetHourOfDay(), 14);
  EXPECT_EQ(CTorDate::GetHistoryStartDate().GetTotalHours(), -8760);
  int32_t days = 0;
  for (int32_t month = 0; month < CTorDate::MONTHS; ++month)
    days += GetMonthLength(month);
  EXPECT_EQ(days, 365);
  EXPECT_EQ(GetMonthLength(1), 28);
  // A month outside 0 to 11 has length 0.
  EXPECT_EQ(GetMonthLength(-1), 0);
  EXPECT_EQ(GetMonthLength(12), 0);
}
