#include "core/date.h"

#include "core/numberscan.h"
#include "core/string.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <string>

namespace
{
const int32_t MONTH_LENGTHS[CTorDate::MONTHS] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The days before month m; months from 12 on count whole years first, so no month reads past the table.
int64_t DaysBeforeMonth(int64_t month)
{
  if (month <= 0)
    return 0;
  int64_t days = month / CTorDate::MONTHS * CTorDate::DAYS_PER_YEAR;
  for (int64_t i = 0; i < month % CTorDate::MONTHS; ++i)
    days += MONTH_LENGTHS[i];
  return days;
}

// Dates beyond the 32-bit count stop at its ends instead of wrapping into the other end of time.
int32_t ClampToInt32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

struct SFields
{
  int32_t hour;
  int32_t days;
  int32_t year;
  int32_t dayOfYear;
  int32_t month;
  int32_t dayOfMonth;
};

// Divisions truncate toward zero, so dates before year 0 come out negative or mirrored.
SFields Breakdown(int32_t hours)
{
  const int64_t elapsed = int64_t{hours} - CTorDate::EPOCH_HOURS;
  SFields f;
  f.hour = static_cast<int32_t>(elapsed % 24);
  f.days = static_cast<int32_t>(elapsed / 24);
  f.year = f.days / CTorDate::DAYS_PER_YEAR;
  f.dayOfYear = f.days - CTorDate::DAYS_PER_YEAR * f.year;
  f.month = 0;
  f.dayOfMonth = f.dayOfYear;
  while (f.month < CTorDate::MONTHS - 1 && f.dayOfMonth >= MONTH_LENGTHS[f.month])
    f.dayOfMonth -= MONTH_LENGTHS[f.month++];
  return f;
}

// A field as ScanInteger reads it: dates are written as plain digits, which are read here without the scan's
// space, sign and width cases; anything else is left to the scan.
size_t ScanField(const char* p, int32_t* value)
{
  constexpr size_t MOST_DIGITS = 9; // below 2^31 whatever they are
  int32_t read = 0;
  size_t count = 0;
  while (count < MOST_DIGITS && p[count] >= '0' && p[count] <= '9')
  {
    read = read * 10 + (p[count] - '0');
    ++count;
  }
  if (count == 0 || (p[count] >= '0' && p[count] <= '9'))
    return ScanInteger(p, false, value);
  *value = read;
  return count;
}

int64_t Sign(int32_t year) { return year < 0 ? -1 : 1; }
int64_t Magnitude(int32_t value) { return value < 0 ? -int64_t{value} : int64_t{value}; }
} // namespace

CTorDate CTorDate::FromText(const char* text)
{
  CTorDate date = Epoch();
  date.ParseText(text);
  return date;
}

const CTorDate& CTorDate::GetHistoryStartDate()
{
  static const CTorDate date = FromText("-1.1.1");
  return date;
}

const CTorDate& CTorDate::GetHistoryFirstPassEndDate()
{
  static const CTorDate date = FromText("2.1.1");
  return date;
}

// The fields are set on the epoch, whatever the date held: starting from the old day of the month would
// let SetMonth carry it into the next month first (31 January read as "1936.2.1" would give 1 March).
int32_t CTorDate::ParseText(const char* text)
{
  int32_t fields[4] = {0, 0, 0, 0};
  const char* p = text != nullptr ? text : "";
  for (int i = 0; i < 4; ++i)
  {
    if (i > 0)
    {
      if (*p != '.')
        break;
      ++p;
    }
    const size_t used = ScanField(p, &fields[i]);
    if (used == 0)
      break;
    p += used;
  }
  // The common date, each field in its range: the hours at once, as the steps below come to them. A save holds
  // thousands of dates, and each step breaks the date down again.
  if (fields[0] >= 0 && fields[0] <= 200000 && fields[1] >= 1 && fields[1] <= MONTHS && fields[2] >= 1 &&
      fields[2] <= 1000 && fields[3] >= 0 && fields[3] <= 100000)
  {
    const int32_t days =
        fields[0] * DAYS_PER_YEAR + static_cast<int32_t>(DaysBeforeMonth(fields[1] - 1)) + fields[2] - 1;
    m_Hours = EPOCH_HOURS + 24 * days + fields[3];
    return days;
  }
  *this = Epoch();
  SetYear(fields[0]);
  SetMonth(ClampToInt32(int64_t{fields[1]} - 1));
  SetDayOfMonth(ClampToInt32(int64_t{fields[2]} - 1));
  const int32_t days = GetTotalDays();
  m_Hours = ClampToInt32(int64_t{m_Hours} + fields[3] - GetHour());
  return days;
}

int32_t CTorDate::GetYear() const { return Breakdown(m_Hours).year; }
int32_t CTorDate::GetMonthOfYear() const { return Breakdown(m_Hours).month; }
int32_t CTorDate::GetDayOfMonth() const { return Breakdown(m_Hours).dayOfMonth; }
int32_t CTorDate::GetDayOfYear() const { return Breakdown(m_Hours).dayOfYear; }
int32_t CTorDate::GetDayOfWeek() const { return (GetTotalDays() - 1) % 7; }
int32_t CTorDate::GetHour() const { return Breakdown(m_Hours).hour; }
int32_t CTorDate::GetTotalDays() const { return Breakdown(m_Hours).days; }
int32_t CTorDate::GetTotalHours() const { return static_cast<int32_t>(int64_t{m_Hours} - EPOCH_HOURS); }

void CTorDate::AddDays(int32_t days) { m_Hours = ClampToInt32(m_Hours + int64_t{days} * 24); }

void CTorDate::AddMonths(int32_t months)
{
  const SFields f = Breakdown(m_Hours);
  const int64_t total = int64_t{f.year} * MONTHS + f.month + months;
  // Floor division, so that going back across a new year lands in December.
  const int64_t year = total >= 0 ? total / MONTHS : -((-total + MONTHS - 1) / MONTHS);
  const int64_t month = total - year * MONTHS;
  const int64_t days = year * DAYS_PER_YEAR + DaysBeforeMonth(month) + f.dayOfMonth;
  m_Hours = ClampToInt32(EPOCH_HOURS + 24 * days + f.hour);
}

int32_t CTorDate::GetDaysInMonth() const { return MONTH_LENGTHS[Breakdown(m_Hours).month]; }

// Before year 0 the three setters follow the sign of the year, as the breakdown mirrors those dates.
void CTorDate::SetYear(int32_t year)
{
  const SFields f = Breakdown(m_Hours);
  m_Hours = ClampToInt32(EPOCH_HOURS + f.hour + 24 * Sign(year) * (Magnitude(year) * DAYS_PER_YEAR + f.dayOfYear));
}

void CTorDate::SetMonth(int32_t month)
{
  const SFields f = Breakdown(m_Hours);
  const int64_t days = Magnitude(f.year) * DAYS_PER_YEAR + DaysBeforeMonth(month) + f.dayOfMonth;
  m_Hours = ClampToInt32(EPOCH_HOURS + f.hour + 24 * Sign(f.year) * days);
}

void CTorDate::SetDayOfMonth(int32_t day)
{
  const SFields f = Breakdown(m_Hours);
  const int64_t days = Magnitude(f.year) * DAYS_PER_YEAR + DaysBeforeMonth(f.month) + day;
  m_Hours = ClampToInt32(EPOCH_HOURS + Sign(f.year) * (24 * days + f.hour));
}

CString CTorDate::ToText() const
{
  // The text of "%d.%d.%d.%d": every command that carries a date writes it, and a formatted print costs twenty
  // times the digits.
  const SFields f = Breakdown(m_Hours);
  const int32_t fields[] = {f.year, f.month + 1, f.dayOfMonth + 1, f.hour};
  char buffer[64];
  char* end = buffer;
  for (const int32_t field : fields)
  {
    if (end != buffer)
      *end++ = '.';
    end = std::to_chars(end, buffer + sizeof buffer, field).ptr;
  }
  return CString(buffer, static_cast<size_t>(end - buffer));
}

CString CTorDate::ToFileNameText() const
{
  const SFields f = Breakdown(m_Hours);
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%d_%02d_%02d_%02d", f.year, f.month + 1, f.dayOfMonth + 1, f.hour);
  return CString(buffer);
}

int32_t GetMonthLength(int32_t month) { return month >= 0 && month < CTorDate::MONTHS ? MONTH_LENGTHS[month] : 0; }

namespace
{
const SLuaMember TOR_DATE_LUA_MEMBERS[] = {
    {"GetYear", "(self)", "CTorDate::GetYear"},
    {"GetMonthOfYear", "(self)", "CTorDate::GetMonthOfYear, from 0"},
    {"GetDayOfMonth", "(self)", "CTorDate::GetDayOfMonth, from 0"},
    {"GetTotalDays", "(self)", "CTorDate::GetTotalDays"},
    {"AddDays", "(self, number)", "CTorDate::AddDays"},
};
} // namespace

const SLuaClass& GetTorDateLuaClass()
{
  static const SLuaClass luaClass = {"CTorDate", TOR_DATE_LUA_MEMBERS, std::size(TOR_DATE_LUA_MEMBERS)};
  return luaClass;
}
