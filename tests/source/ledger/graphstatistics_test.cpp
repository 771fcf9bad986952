/*
 * Pins down how CGraphStatistics collects and keeps its series, reading the results through
 * GetSeries by index. Points added by name extend a series in the order they come, while
 * placeholder series are appended as new ones filled with repeatable random values. The same kind
 * of object is then written as a script member, in text and in binary, and read into a fresh one,
 * which must show the same names and lists.
 */
#include "ledger/graphstatistics.h"

#include "script/keywords.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(GraphStatisticsTest, APointGoesToTheFirstSeriesOfItsExactName)
{
  CGraphStatistics statistics;
  statistics.AddPoint("WMA", 3, 1936);
  statistics.AddPoint("wma", 1, 1936);
  statistics.AddPoint("WMA", 4, 1937);
  ASSERT_EQ(statistics.GetSeries().size(), 2u) << "names differing in case are two series";
  EXPECT_EQ(statistics.GetSeries()[0]->y, (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(statistics.GetSeries()[0]->x, (std::vector<int32_t>{1936, 1937}));

  statistics.AddPlaceholderSeries(100, {"WMA", "DUN"});
  ASSERT_EQ(statistics.GetSeries().size(), 4u) << "placeholders make new series whatever their names";
  for (size_t i = 2; i < 4; ++i)
  {
    const SGraphStatisticsItem& series = *statistics.GetSeries()[i];
    ASSERT_EQ(series.x.size(), 100u);
    ASSERT_EQ(series.y.size(), 100u);
    for (int32_t point = 0; point < 100; ++point)
    {
      EXPECT_EQ(series.x[static_cast<size_t>(point)], point);
      EXPECT_GE(series.y[static_cast<size_t>(point)], 0);
      EXPECT_LE(series.y[static_cast<size_t>(point)], 9);
    }
  }
  // One generator for the call, from the same start on every machine: the series of a call go on from each other,
  // and another call draws them again.
  EXPECT_NE(statistics.GetSeries()[2]->y, statistics.GetSeries()[3]->y);
  // The first object already held two series of points, so its placeholders sit at 2 and 3 and
  // match 0 and 1 here: earlier points do not shift the draw.
  CGraphStatistics again;
  again.AddPlaceholderSeries(100, {"WMA", "DUN"});
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(again.GetSeries()[i]->y, statistics.GetSeries()[i + 2]->y) << i;
  statistics.Reset();
  EXPECT_TRUE(statistics.GetSeries().empty());
}

TEST(GraphStatisticsTest, TheSeriesAreWrittenAndReadBackAsTheyAre)
{
  for (const bool binary : {false, true})
  {
    CGraphStatistics statistics;
    statistics.AddPoint("WMA", 3, 1936);
    // A negative value here and a zero below, so that both must survive the text and the binary
    // form.
    statistics.AddPoint("WMA", -2, 1937);
    statistics.AddPoint("DUN", 0, 1936);
    MemoryWriter out(binary);
    out.Writer().WriteMember(KEYWORD_INCOME_STATISTICS, statistics);
    CGraphStatistics copy;
    auto reader = MakeReader(out.Bytes(), binary);
    // Written as a member, the object stands behind its keyword, so a token is taken before the
    // object is read.
    reader->NextToken();
    reader->ReadObject(copy);
    ASSERT_EQ(copy.GetSeries().size(), 2u) << binary;
    EXPECT_EQ(copy.GetSeries()[0]->name, CString("WMA"));
    EXPECT_EQ(copy.GetSeries()[0]->y, (std::vector<int32_t>{3, -2}));
    EXPECT_EQ(copy.GetSeries()[0]->x, (std::vector<int32_t>{1936, 1937}));
    EXPECT_EQ(copy.GetSeries()[1]->name, CString("DUN"));
  }
  // A series whose lists differ in length is kept as read.
  CGraphStatistics uneven;
  uneven.ReadFile(*MakeReader("ledger_data = { ledger_data_y = { 1 2 3 } ledger_data_x = { 7 } }"));
  ASSERT_EQ(uneven.GetSeries().size(), 1u);
  // The text gives no name, and the series then goes by this one.
  EXPECT_EQ(uneven.GetSeries()[0]->name, CString("Empty"));
  EXPECT_EQ(uneven.GetSeries()[0]->y.size(), 3u);
  EXPECT_EQ(uneven.GetSeries()[0]->x.size(), 1u);
}
} // namespace
