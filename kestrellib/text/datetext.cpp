// The game date's texts (declared with CTorDate in core/date.h): localised month and week-day names and the
// forms built from them.
#include "core/date.h"
#include "core/string.h"
#include "text/localisedtext.h"

#include <string>

namespace
{
// GetMonthName uses the zero-based month number as the index, so the order here must stay that of
// the calendar, in this table and in the short one.
const char* const MONTH_KEYS[CTorDate::MONTHS] = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
const char* const MONTH_SHORT_KEYS[CTorDate::MONTHS] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Index 0 is Monday; GetDayOfWeekName uses the day number directly.
const char* const DAY_KEYS[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const DAY_SHORT_KEYS[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Widened before the sign changes, because the negation of -2147483648 does not fit 32 bits.
int64_t Magnitude(int32_t value) { return value < 0 ? -int64_t{value} : int64_t{value}; }

CString Decimal(int64_t value) { return CString(std::to_string(value)); }
} // namespace

// The leading space is part of the result, and the zero-based day is shown one higher: hour 8 on
// day index 10 of November 1444 gives " 8:00, 11 November, 1444".
CString CTorDate::ToLongText() const
{
  return " " + Decimal(GetHour()) + ":00, " + Decimal(GetDayOfMonth() + 1) + " " +
         GetMonthName(false).ToString(GetDisplayGrammar()) + ", " + Decimal(GetYear());
}

CString CTorDate::ToDisplayText(bool shortMonth, bool withHour) const
{
  CString text = Decimal(GetYear()) + " " + GetMonthName(shortMonth).ToString(GetDisplayGrammar()) + " " +
                 Decimal(GetDayOfMonth() + 1);
  if (withHour)
    text += " " + Decimal(GetHour()) + ":00";
  return text;
}

// The month indexes the tables unchecked, so GetMonthOfYear has to answer 0 to 11.
LocalisedText CTorDate::GetMonthName(bool abbreviated) const
{
  const int32_t month = GetMonthOfYear();
  return GetText(TEXT_TAG, abbreviated ? MONTH_SHORT_KEYS[month] : MONTH_KEYS[month]);
}

LocalisedText CTorDate::GetDayOfWeekName(bool abbreviated) const
{
  const int32_t day = GetDayOfWeek();
  // A day outside the table becomes the empty key, which GetText answers with the null entry, so
  // the name shows nothing.
  if (day < 0 || day > 6)
    return GetText(TEXT_TAG, "");
  return GetText(TEXT_TAG, abbreviated ? DAY_SHORT_KEYS[day] : DAY_KEYS[day]);
}

CString CTorDate::GetDayName(bool abbreviated) const
{
  return GetDayOfWeekName(abbreviated).ToString(GetDisplayGrammar());
}

CString CTorDate::Format(const CString& pattern) const { return Format(pattern, GetDisplayGrammar()); }

// Whitespace only separates the words of the pattern and is not copied; the word "w" is what puts
// a space out. For 11 November 1444, "d w mw w y" gives "11 November 1444" and "d mw" gives
// "11November". Codes match in all lower or all upper case, so "Mw" is copied as it stands, like
// any other unknown word.
CString CTorDate::Format(const CString& pattern, const STextGrammar& grammar) const
{
  const int32_t year = GetYear();
  const int32_t hour = GetHour();
  const std::string& source = pattern.GetStdString();
  CString text;
  size_t at = 0;
  while (at < source.size())
  {
    const size_t start = source.find_first_not_of(" \t\r\n", at);
    // Only whitespace is left, so a pattern with trailing blanks ends here without an empty word.
    if (start == std::string::npos)
      break;
    size_t end = source.find_first_of(" \t\r\n", start);
    if (end == std::string::npos)
      end = source.size();
    const std::string word = source.substr(start, end - start);
    at = end;
    // The year loses its sign here and "e" supplies the era: year -44 with "y w e" gives "44 BC".
    if (word == "y" || word == "Y")
      text += Decimal(Magnitude(year));
    else if (word == "m" || word == "M")
      text += Decimal(GetMonthOfYear() + 1);
    else if (word == "mw" || word == "MW")
      text += GetMonthName(false).ToString(grammar);
    else if (word == "mws" || word == "MWS")
      text += GetMonthName(true).ToString(grammar);
    else if (word == "d" || word == "D")
      text += Decimal(GetDayOfMonth() + 1);
    else if (word == "dw" || word == "DW")
      text += GetDayOfWeekName(false).ToString(grammar);
    else if (word == "dws" || word == "DWS")
      text += GetDayOfWeekName(true).ToString(grammar);
    else if (word == "e" || word == "E")
      text += year < 0 ? "BC" : "AD";
    else if (word == "h" || word == "H")
      text += Decimal(hour);
    else if (word == "p" || word == "P")
      text += hour <= 12 ? "AM" : "PM";
    else if (word == "w" || word == "W")
      text += " ";
    else
      text += CString(word);
  }
  return text;
}
