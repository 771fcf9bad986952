#include "core/date.h"

#include "core/byteblob.h"
#include "core/string.h"
#include "script/persistent.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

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

TEST(CTorDateTest, DefaultDateAndConstants)
{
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
  const Case cases[] = {
      {"1936.2.29", "1936.3.1.0"},       {"1936.13.1", "1937.1.1.0"},  {"1936.1.1.25", "1936.1.2.1"},
      {"1936.1.32", "1936.2.1.0"},       {"1936.1.0", "1935.12.31.0"}, {"1936", "1935.12.31.0"},
      {"1936.0.5", "1936.1.5.0"},        {"1936.-3.5", "1936.1.5.0"},  {"1936.40.1", "1939.4.1.0"},
      {"1936.12.1.-1", "1936.11.30.23"}, {"1936x5", "1935.12.31.0"},   {"1936.2", "1936.1.31.0"},
      {" 1936. 3. 4", "1936.3.4.0"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Text(c.text), c.written);
  }
  CTorDate date;
  EXPECT_EQ(date.ParseText("1936.1.1.25"), 706640);
}

TEST(CTorDateTest, ParsingIgnoresThePreviousValue)
{
  CTorDate date = CTorDate::FromText("1935.1.31.7");
  date.ParseText("1936.2.1");
  EXPECT_EQ(date.ToText().GetString(), "1936.2.1.0");
}

TEST(CTorDateTest, HugeFieldsStayInsideTheCount)
{
  EXPECT_EQ(CTorDate::FromText("1936.1.1.2147483647").GetHours(), INT32_MAX);
  EXPECT_EQ(Text("999999999.1.1"), "240146.1.1.0");
  EXPECT_GE(CTorDate::FromText("1936.2147483647.1").GetYear(), 240000);
  EXPECT_GE(CTorDate::FromText("1936.1.2147483647").GetYear(), 240000);
  EXPECT_LT(CTorDate::FromText("-999999999.1.1"), CTorDate::GetHistoryStartDate());
  EXPECT_LT(CTorDate::FromText("-2147483648.-2147483648.-2147483648.-2147483648"), CTorDate::GetHistoryStartDate());
  EXPECT_EQ(Text("99999999999999999999.1.1").empty(), false);

  CTorDate date = CTorDate::FromHours(INT32_MAX - 5);
  date.AddDays(1);
  EXPECT_EQ(date.GetHours(), INT32_MAX);
  date = CTorDate::FromHours(INT32_MIN + 5);
  date.AddDays(-INT32_MAX);
  EXPECT_EQ(date.GetHours(), INT32_MIN);
  EXPECT_FALSE(date.ToText().IsEmpty());
  EXPECT_EQ(CTorDate::FromHours(INT32_MAX).GetYear(), 240146);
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
  EXPECT_EQ(newYear.GetDayOfWeek(), 3);

  const CTorDate lastHour = CTorDate::FromText("1936.12.31.23");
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
  EXPECT_EQ(CTorDate::FromText("0.1.2").GetDayName(false).GetString(), "Monday");
  EXPECT_EQ(CTorDate::Epoch().GetDayOfWeek(), -1);
  EXPECT_EQ(CTorDate::Epoch().GetDayName(false).GetString(), "");

  const CTorDate history = CTorDate::GetHistoryStartDate();
  EXPECT_EQ(history.GetYear(), -1);
  EXPECT_EQ(history.GetDayOfYear(), 0);
  EXPECT_EQ(history.GetMonthOfYear(), 0);
  EXPECT_EQ(history.GetDayOfMonth(), 0);

  EXPECT_EQ((CTorDate::FromText("1936.1.11") - newYear) / 24, 10);
  EXPECT_LT(newYear, CTorDate::FromText("1936.1.1.1"));
}

TEST(CTorDateTest, SettingFields)
{
  CTorDate date = CTorDate::FromText("1936.1.31.5");
  date.SetMonth(1);
  EXPECT_EQ(date.ToText().GetString(), "1936.3.3.5");
  date = CTorDate::FromText("1936.2.1.5");
  date.SetDayOfMonth(30);
  EXPECT_EQ(date.ToText().GetString(), "1936.3.3.5");
  date = CTorDate::FromText("0.7.4.9");
  date.SetYear(1936);
  EXPECT_EQ(date.ToText().GetString(), "1936.7.4.9");
  date.SetMonth(-4);
  EXPECT_EQ(date.ToText().GetString(), "1936.1.4.9");
  date.SetMonth(12);
  EXPECT_EQ(date.ToText().GetString(), "1937.1.4.9");
  date.SetMonth(39);
  EXPECT_EQ(date.ToText().GetString(), "1940.4.4.9");
}

TEST(CTorDateTest, TextForms)
{
  const CTorDate date = CTorDate::FromText("1936.1.1.14");
  EXPECT_EQ(date.ToFileNameText().GetString(), "1936_01_01_14");
  EXPECT_EQ(date.ToLongText().GetString(), " 14:00, 1 January, 1936");
  EXPECT_EQ(date.ToDisplayText(true, true).GetString(), "1936 Jan 1 14:00");
  EXPECT_EQ(date.ToDisplayText(false, false).GetString(), "1936 January 1");
  EXPECT_EQ(date.GetMonthName(true).ToString(STextGrammar{1, 0, 0, 0}).GetString(), "Jan");
  EXPECT_EQ(date.GetDayName(true).GetString(), "Thu");
}

TEST(CTorDateTest, FormatPatterns)
{
  struct Case
  {
    const char* date;
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
      {"1936.1.1.14", "h :00 w d , w mw w y", "14:00 1, January 1936"},
      {"1936.1.1.14", "dw  d , mw y", "Thursday1,January1936"},
      {"1936.1.1.14", "mws dws M D H E W Y", "JanThu1114AD 1936"},
      {"1936.2.3.4", "MW\tDWS\r\nMWS", "FebruaryTueFeb"},
      {"1936.1.1.14", "Mw dW text", "MwdWtext"},
      {"1936.1.1.14", "", ""},
      {"1936.1.1.14", "  \t ", ""},
      {"-1.1.1", "y w e", "1 BC"},
      {"0.1.1", "dw", ""},
      {"1936.1.1.0", "p", "AM"},
      {"1936.1.1.12", "p", "AM"},
      {"1936.1.1.13", "P", "PM"},
      {"1936.1.1.23", "p", "PM"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(CTorDate::FromText(c.date).Format(c.pattern).GetString(), c.text);
  }
}

TEST(CTorDateTest, NamesComeFromTheLocalisation)
{
  const std::string table = "January;January;janvier~janviers\xBDPLURAL;\n"
                            "Jan;Jan;janv.;\n"
                            "Thursday;Thursday;jeudi;\n";
  CreateTextDatabase(CByteBlob(table.data(), static_cast<uint32_t>(table.size())), 2);
  const STextGrammar french{2, 0, 0, 0};
  const CTorDate date = CTorDate::FromText("1936.1.1.14");
  EXPECT_EQ(date.GetMonthName(false).ToString(french).GetString(), "janvier");
  EXPECT_EQ(date.GetMonthName(true).ToString(french).GetString(), "janv.");
  EXPECT_EQ(date.GetDayOfWeekName(false).ToString(french).GetString(), "jeudi");
  // Keys that no table holds show as themselves.
  EXPECT_EQ(date.GetDayOfWeekName(true).ToString(french).GetString(), "Thu");
  EXPECT_EQ(date.Format("dw w d w mw w y w h :00", french).GetString(), "jeudi 1 janvier 1936 14:00");
  // The grammar reaches the names unchanged.
  EXPECT_EQ(date.Format("mw", STextGrammar{2, 1, 0, 0}).GetString(), "janviers");
  EXPECT_EQ(CTorDate::Epoch().GetDayOfWeekName(false).ToString(french).GetString(), "");
  CreateTextDatabase(CByteBlob(), 1);
}

TEST(CTorDateTest, HoursAndMonthLengths)
{
  const CTorDate date = CTorDate::FromText("1936.1.1.14");
  EXPECT_EQ(date.GetTotalHours(), 60759374 - CTorDate::EPOCH_HOURS);
  EXPECT_EQ(date.GetHourOfDay(), 14);
  EXPECT_EQ(CTorDate::GetHistoryStartDate().GetTotalHours(), -8760);
  int32_t days = 0;
  for (int32_t month = 0; month < CTorDate::MONTHS; ++month)
    days += GetMonthLength(month);
  EXPECT_EQ(days, 365);
  EXPECT_EQ(GetMonthLength(1), 28);
  EXPECT_EQ(GetMonthLength(-1), 0);
  EXPECT_EQ(GetMonthLength(12), 0);
}

namespace
{
// A block holding one date, as a persistent object that owns a date reads and writes it.
class CDateBlock : public CPersistent
{
public:
  CTorDate date;
  void WriteMembers(ScriptWriter& writer) const override { date.WriteMembers(writer); }
  void ReadMember(ScriptReader& reader, int32_t key) override { date.ReadMember(reader, key); }
};

std::string Written(const CTorDate& date, bool binary)
{
  CDateBlock block;
  block.date = date;
  MemoryWriter memory(binary);
  memory.Writer().WriteGameState(block);
  return memory.Bytes();
}

// The date read into a block that held start; the reader's errors in errors.
CTorDate ReadBack(const std::string& bytes, bool binary, const CTorDate& start = CTorDate(), CString* errors = nullptr)
{
  CDateBlock block;
  block.date = start;
  auto reader = MakeReader(bytes, binary);
  block.ReadFile(*reader);
  if (errors != nullptr)
    *errors = reader->GetErrorText();
  return block.date;
}
} // namespace

TEST(CTorDateTest, BlockFormReadsBackInTextAndBinary)
{
  EXPECT_EQ(Written(CTorDate::FromText("1936.2.3.14"), false), "year=1936\nmonth=1\nday=2\n}\n");
  for (const char* text : {"1936.1.1", "1936.12.31", "1936.2.28", "1.1.1", "-1.1.1", "0.1.1"})
  {
    SCOPED_TRACE(text);
    const CTorDate date = CTorDate::FromText(text);
    EXPECT_EQ(ReadBack(Written(date, false), false), date);
    EXPECT_EQ(ReadBack(Written(date, true), true), date);
  }
  // The binary form keeps every hour, negative counts included; the text form has no hour.
  for (int32_t hours : {60759374, CTorDate::FromText("-3.7.9").GetHours(), -5, INT32_MIN, INT32_MAX})
  {
    const CTorDate date = CTorDate::FromHours(hours);
    EXPECT_EQ(ReadBack(Written(date, true), true), date) << hours;
  }
  EXPECT_EQ(ReadBack(Written(CTorDate::FromText("1936.2.3.14"), false), false).ToText().GetString(), "1936.2.3.0");
}

TEST(CTorDateTest, BlockFormIsReadIntoAnyDate)
{
  // A day past the end of the new month does not carry the date into the next one.
  const CTorDate lastOfJanuary = CTorDate::FromText("1935.1.31");
  EXPECT_EQ(ReadBack("year = 1936 month = 1 day = 4", false, lastOfJanuary).ToText().GetString(), "1936.2.5.0");

  // Errors are reported once at the end of the block, which is then not finished; reading goes on.
  RecordingLog log;
  const auto reported = [&log](const char* text)
  {
    for (const SLoggedLine& line : log.Lines())
      if (line.category == LOG_KESTREL_ERROR && line.text.find(text) != std::string::npos)
        return true;
    return false;
  };
  EXPECT_EQ(ReadBack("year = 1936 month = 12 day = 4", false).ToText().GetString(), "1936.1.5.0");
  EXPECT_TRUE(reported("Malformed token: 12"));
  log.Clear();
  EXPECT_EQ(ReadBack("month = -1", false), CTorDate());
  EXPECT_TRUE(reported("Malformed token: -1"));
  log.Clear();
  EXPECT_EQ(ReadBack("year = x1936 hour = 5 day = 2", false).ToText().GetString(), "0.1.3.0");
  EXPECT_TRUE(reported("Malformed token: x1936"));
  EXPECT_TRUE(reported("Unexpected token: hour"));
}
