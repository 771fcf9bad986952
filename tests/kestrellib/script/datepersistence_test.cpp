#include "core/date.h"
#include "core/string.h"
#include "script/persistent.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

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
