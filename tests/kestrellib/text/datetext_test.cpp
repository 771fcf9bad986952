/*
 * Covers the ways a date becomes text: fixed forms, patterns, and day and month names looked up as
 * text keys. The first two tests need no table, because a key without a text shows as itself and
 * the keys are the English names. The last test loads a table for language 2 and must put the
 * empty database back, since the database is global.
 */
#include "core/byteblob.h"
#include "core/date.h"
#include "core/string.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

TEST(CTorDateTest, TextForms)
{
  EXPECT_EQ(CTorDate::FromText("0.1.2").GetDayName(false).GetString(), "Monday");
  // The epoch has no day of the week, so its name is empty.
  EXPECT_EQ(CTorDate::Epoch().GetDayName(false).GetString(), "");
  const CTorDate date = CTorDate::FromText("1936.1.1.14");
  EXPECT_EQ(date.ToFileNameText().GetString(), "1936_01_01_14");
  // The leading blank belongs to the long form.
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
  // Blanks in a pattern separate tokens and vanish, while "w" writes a space: "h :00 w d ," gives
  // "14", ":00", " ", "1" and ",", so "14:00 1,". Tokens work in all lower or all upper case; a
  // mixed one such as "Mw" is copied as it stands. "PM" starts at hour 13, so hour 12 still gives
  // "AM".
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
  // The French cell for January holds two forms split by "~", and the tag after \xBD marks the
  // second as plural. There is no row for "Thu", which a later check relies on.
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
  // Without this, later tests in the same process would still find the French names.
  CreateTextDatabase(CByteBlob(), 1);
}
