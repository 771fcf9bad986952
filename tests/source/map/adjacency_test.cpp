/*
 * Builds small maps from rows of province digits, one digit to a pixel, and checks which provinces
 * come out as neighbours. ComputeAdjacencies finds the pairs that touch in the picture;
 * ReadAdjacencyFile then works on top of that result, adding crossings or changing the kind and
 * the through province of pairs already there. The order of the records is checked as well as
 * their content, since it follows the order in which the scan meets the neighbours.
 */
#include "files/linereader.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "source/map/maptestaccess.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The ids stay in the order the template stores them, so a comparison with a list also checks the
// order of discovery.
std::vector<int32_t> Neighbours(const CMap& map, int32_t id)
{
  std::vector<int32_t> ids;
  for (const CAdjacency& adjacency : map.GetTemplate(id)->GetAdjacencies())
    ids.push_back(adjacency.neighbour);
  return ids;
}

CLineReader Table(const std::string& text) { return CLineReader(std::vector<uint8_t>(text.begin(), text.end())); }

class AdjacencyTest : public ::testing::Test
{
protected:
  CMap m_Map;
  RecordingLog m_Log;
};

TEST_F(AdjacencyTest, PixelsTouchSideBySideAndAcrossTheSideEdgesOnly)
{
  // 1 and 4 meet only across the side edges; 1 and 3 only at the top and bottom rows; 2 and 5 only
  // diagonally; 0 is no province.
  MapTestAccess::Build(m_Map, 6, {}, {"1220004",
                                      "1205004",
                                      "1205004",
                                      "3333333"});
  m_Map.ComputeAdjacencies();
  // The first pixel of 1 meets 2 on its right and 4 across the edge; 3 comes last, under its pixel
  // in the third row.
  EXPECT_EQ(Neighbours(m_Map, 1), (std::vector<int32_t>{2, 4, 3}));
  EXPECT_EQ(Neighbours(m_Map, 2), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(Neighbours(m_Map, 3), (std::vector<int32_t>{1, 2, 5, 4}));
  EXPECT_EQ(Neighbours(m_Map, 4), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(Neighbours(m_Map, 5), (std::vector<int32_t>{3}));
  for (const CAdjacency& adjacency : m_Map.GetTemplate(1)->GetAdjacencies())
  {
    EXPECT_EQ(adjacency.kind, ADJACENCY_PLAIN);
    EXPECT_EQ(adjacency.through, 0);
  }
}

TEST_F(AdjacencyTest, TheTopAndBottomRowsDoNotMeet)
{
  // The empty row keeps 1 and 2 apart, so they could meet only if the bottom row joined the top
  // one.
  MapTestAccess::Build(m_Map, 3, {}, {"111", "000", "222"});
  m_Map.ComputeAdjacencies();
  EXPECT_TRUE(Neighbours(m_Map, 1).empty());
  MapTestAccess::Build(m_Map, 3, {}, {"111", "222"});
  m_Map.ComputeAdjacencies();
  EXPECT_EQ(Neighbours(m_Map, 1), (std::vector<int32_t>{2})) << "side by side vertically they do";
}

TEST_F(AdjacencyTest, RecordsComeInTheirOrderAndAreDumped)
{
  // Province 3 is found by 1 and 2 in their own scans first, then finds 4 and 5 in pixel order.
  MapTestAccess::Build(m_Map, 6, {}, {"011350",
                                      "023340",
                                      "000000"});
  m_Map.ComputeAdjacencies();
  EXPECT_EQ(Neighbours(m_Map, 3), (std::vector<int32_t>{1, 2, 5, 4}));
  EXPECT_TRUE(m_Log.Contains("Adjacencies for 0 ==> NONE\n"));
  EXPECT_TRUE(m_Log.Contains("Adjacencies for 3 ==> 1 2 5 4 \n"));
  EXPECT_TRUE(m_Log.Contains("Adjacencies for 5 ==> 3 4 \n"));
  int dumped = 0;
  for (const SLoggedLine& line : m_Log.Lines())
    dumped += line.category == LOG_SETUP && line.text.rfind("Adjacencies for ", 0) == 0;
  // One line for each id from 0 to 5, the empty 0 included.
  EXPECT_EQ(dumped, 6);
}

TEST_F(AdjacencyTest, ProvincesBeyondThePixelListCapKeepEveryNeighbour)
{
  // Two provinces of some 13,000 pixels side by side, kept apart by an empty column except in their ten
  // bottom rows, which neither pixel list reaches (lists run row by row). Empty side columns keep them
  // from meeting across the side edges.
  std::vector<std::string> rows(130, "0" + std::string(99, '1') + "0" + std::string(100, '2') + "0");
  for (size_t y = 120; y < 130; ++y)
    rows[y][100] = '1';
  rows[0][1] = '3'; // a small neighbour within the capped list, for comparison
  MapTestAccess::Build(m_Map, 4, {}, rows);
  // Row 0 gives 98 pixels of 1 and the rows after it 99 each, so the capped list ends in row 101,
  // well above row 120 where the two large provinces first touch.
  EXPECT_EQ(m_Map.GetTemplate(1)->GetPixels().size(), 10001u);
  // 130 rows of 99 are 12870; the ten filled gap pixels add 10 and the 3 takes one away.
  EXPECT_EQ(m_Map.GetTemplate(1)->GetPixelCount(), 12879);
  m_Map.ComputeAdjacencies();
  EXPECT_EQ(Neighbours(m_Map, 1), (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(Neighbours(m_Map, 2), (std::vector<int32_t>{1}));
  int reported = 0;
  for (const SLoggedLine& line : m_Log.Lines())
    reported += line.category == LOG_ERROR && line.text.rfind("MAP error: Too large province ", 0) == 0;
  EXPECT_EQ(reported, 2);
  EXPECT_TRUE(m_Log.Contains("MAP error: Too large province 1\n"));
  EXPECT_TRUE(m_Log.Contains("MAP error: Too large province 2\n"));
}

TEST_F(AdjacencyTest, TheFileAddsCrossingsAndChangesKinds)
{
  MapTestAccess::Build(m_Map, 7, {6}, {"1122", "3344", "0006"});
  m_Map.ComputeAdjacencies();
  // The first line holds the column names. Before the file is read, 1 and 4 touch only at a corner
  // and so are no neighbours, while 1 and 2, 3 and 4, 2 and 4, and 1 and 3 are plain ones. The
  // Ford row also lacks the closing semicolon and the comment.
  CLineReader file = Table("From;To;Type;Through;Comment\r\n"
                           "1;2;river;0;Silver river\r\n"
                           "0;3;4;impassable;0;\r\n"
                           "1;4;sea;6;Narrows\r\n"
                           "2;4;sea;0;\r\n"
                           "9;1;sea;0;an id the map does not have\r\n"
                           "3;3;sea;0;\r\n"
                           "1;3;Ford;6\r\n"
                           "-1;-1;;-1;\r\n"
                           "2;3;sea;0;after the end\r\n");
  m_Map.ReadAdjacencyFile(file);
  const CProvinceTemplate& one = *m_Map.GetTemplate(1);
  const CProvinceTemplate& two = *m_Map.GetTemplate(2);
  EXPECT_EQ(one.GetAdjacency(one.FindAdjacency(2)).kind, ADJACENCY_RIVER);
  EXPECT_EQ(two.GetAdjacency(two.FindAdjacency(1)).kind, ADJACENCY_RIVER);
  EXPECT_EQ(Neighbours(m_Map, 1), (std::vector<int32_t>{2, 3, 4})) << "a river adds nothing; the strait adds 4";

  const CAdjacency& strait = one.GetAdjacency(one.FindAdjacency(4));
  EXPECT_EQ(strait.kind, ADJACENCY_SEA);
  EXPECT_EQ(strait.through, 6);
  // The record is kept on both ends, so the strait has to look the same from 4.
  EXPECT_EQ(m_Map.GetTemplate(4)->GetAdjacency(m_Map.GetTemplate(4)->FindAdjacency(1)).through, 6);
  EXPECT_TRUE(m_Map.GetTemplate(6)->IsPassage());
  EXPECT_FALSE(m_Map.GetTemplate(4)->IsPassage());

  const CProvinceTemplate& three = *m_Map.GetTemplate(3);
  EXPECT_EQ(three.GetAdjacency(three.FindAdjacency(4)).kind, ADJACENCY_IMPASSABLE) << "the field after 0 is From";
  EXPECT_FALSE(three.IsAdjacentPassable(4));
  // 2 and 4 already touch in the picture, and the row turns that record from plain to sea.
  EXPECT_EQ(two.GetAdjacency(two.FindAdjacency(4)).kind, ADJACENCY_SEA);
  // Any other word resets the kind and sets the through province; the type word is case-sensitive.
  EXPECT_EQ(one.GetAdjacency(one.FindAdjacency(3)).kind, ADJACENCY_PLAIN);
  EXPECT_EQ(one.GetAdjacency(one.FindAdjacency(3)).through, 6);
  EXPECT_FALSE(three.IsAdjacentTo(3));
  EXPECT_FALSE(two.IsAdjacentTo(3)) << "the line after -1 is not read";
}

TEST_F(AdjacencyTest, AFileWithoutItsEndMarkEndsAtItsEnd)
{
  MapTestAccess::Build(m_Map, 4, {}, {"1203"});
  m_Map.ComputeAdjacencies();
  // The last line has neither a closing semicolon nor a line break. 1 and 3 already meet across
  // the side edge, so it is the 2 in the result that proves this line was read.
  CLineReader file = Table("header\n1;3;sea;0;\n2;3;impassable;0");
  m_Map.ReadAdjacencyFile(file);
  EXPECT_EQ(Neighbours(m_Map, 3), (std::vector<int32_t>{1, 2}));
}
TEST_F(AdjacencyTest, WithoutGatheredPixelListsEveryPixelIsStillScanned)
{
  // The map is set up step by step here, so that the rebuilding of caches is off by the time the
  // pixel table is built.
  MapTestAccess::Define(m_Map, 4, {});
  MapTestAccess::SetProvinceIds(m_Map, {"1123", "1133"});
  m_Map.CreateProvinces();
  m_Map.SetRebuildingCaches(false);
  m_Map.BuildPixelTable();
  EXPECT_TRUE(m_Map.GetTemplate(1)->GetPixels().empty()) << "lists are gathered only while the caches are rebuilt";
  m_Map.GatherPixelLists();
  EXPECT_EQ(m_Map.GetTemplate(1)->GetPixels().size(), 4u);
  m_Map.ComputeAdjacencies();
  EXPECT_EQ(Neighbours(m_Map, 1), (std::vector<int32_t>{3, 2})) << "3 first, across the side edge";
  EXPECT_EQ(Neighbours(m_Map, 3), (std::vector<int32_t>{1, 2}));
}

TEST_F(AdjacencyTest, TheSampleWorldsFileThroughTheMapFolder)
{
  ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
  const CString data(KESTREL_DATA_DIR);
  VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
  {
    ScriptReader reader(new TextLexer(CString("map/default.map")), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Map.ReadDefinition(reader);
  }
  // A picture of one empty pixel yields no neighbours, so the adjacencies checked below come from
  // the file, and index 0 is a province's first record from it.
  MapTestAccess::SetProvinceIds(m_Map, {"0"});
  m_Map.CreateProvinces();
  m_Map.ReadAdjacencyFile();
  // A failed ASSERT leaves the test at once, so the file system is shut down before the first one
  // that follows.
  VirtualFileSystem::Shutdown();
  const CProvinceTemplate& amberton = *m_Map.GetTemplate(3);
  ASSERT_TRUE(amberton.IsAdjacentTo(9));
  EXPECT_EQ(amberton.GetAdjacency(amberton.FindAdjacency(9)).kind, ADJACENCY_SEA);
  EXPECT_EQ(amberton.GetAdjacency(amberton.FindAdjacency(9)).through, 11);
  EXPECT_TRUE(m_Map.GetTemplate(11)->IsPassage());
  EXPECT_EQ(m_Map.GetTemplate(5)->GetAdjacency(0).kind, ADJACENCY_RIVER);
  EXPECT_EQ(m_Map.GetTemplate(8)->GetAdjacency(0).kind, ADJACENCY_IMPASSABLE);
}
} // namespace
