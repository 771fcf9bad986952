/*
 * Checks province templates from their pixels up to the text of the positions file. Maps are drawn
 * as rows of digits, one digit per pixel naming its province, and the derived data is then
 * computed in steps: adjacencies, centres, movement costs, and positions read from script. Later
 * steps build on earlier ones, so the fixtures run them in a fixed order and override single
 * points only after the centres are known. The building database is shared by the whole process
 * and is therefore emptied before and after each test, while log lines and assertions are captured
 * by recorders in the fixture.
 */
#include "map/provincetemplate.h"

#include "core/assert.h"
#include "economy/building.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "source/map/maptestaccess.h"
#include "support/countingassertdialog.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Drops the carriage returns, so that the expected texts can be written with plain line feeds
// whatever line ends the writer produces.
std::string WithoutCarriageReturns(std::string text)
{
  std::erase(text, '\r');
  return text;
}

// Counts whole lines of one category. The logged text ends in a line feed, which is added here so
// that callers can leave it out, and a line that merely contains the text does not count.
int CountLines(const RecordingLog& log, uint32_t category, const std::string& text)
{
  int count = 0;
  for (const SLoggedLine& line : log.Lines())
    count += line.category == category && line.text == text + "\n";
  return count;
}

// The building types a province keeps positions for: the null building, two shown on the map, one not.
class ProvinceTemplateTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The database is a singleton, so buildings left by another test would otherwise add to the
    // ones set up here.
    CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
    buildings->Clear();
    buildings->SetNavalBaseBuilding(buildings->AddBuilding("naval_base", true));
    buildings->SetAirBaseBuilding(buildings->AddBuilding("air_base", true));
    buildings->AddBuilding("industry", false);
    // An assertion site without a dialog falls silent after its first report; with one it keeps reporting.
    SetAssertDialog(&m_Assertions);
  }
  void TearDown() override
  {
    // The dialog is a member of the fixture, so the pointer to it has to be withdrawn before the
    // fixture goes away.
    SetAssertDialog(nullptr);
    CBuildingDataBase::GetInstance()->Clear();
  }

  CProvinceTemplate& Template(int32_t id) { return *m_Map.GetTemplate(id); }
  CBuilding* NavalBase() const { return CBuildingDataBase::GetInstance()->GetNavalBaseBuilding(); }

  CountingAssertDialog m_Assertions;
  CMap m_Map;
  RecordingLog m_Log;
};

TEST_F(ProvinceTemplateTest, CentresComeFromTheBoundingBox)
{
  // The count includes province 0, so 4 stands for the ids 0 to 3. The empty braces are the list
  // of sea zones: all three provinces here are land.
  MapTestAccess::Build(m_Map, 4, {}, {"3000000",
                                      "0111000",
                                      "0111000",
                                      "0000002"});
  MapTestAccess::CalculateCenters(m_Map);

  const CProvinceTemplate& block = Template(1);
  // The block covers x 1 to 3 and y 1 to 2. The centre is the lower bound plus half the extent in
  // whole numbers: 1 + 3 / 2 = 2 and 1 + 2 / 2 = 2.
  EXPECT_EQ(block.GetCenterX(), 2);
  EXPECT_EQ(block.GetCenterY(), 2);
  EXPECT_EQ(block.GetSizeClass(), 1);
  // The first pixel of the block is (1, 1), and (1, 1) less the centre (2, 2) is (-1, -1).
  EXPECT_EQ(block.GetPixels().front(), (CPoint<int32_t>(-1, -1))) << "pixels become relative to the centre";
  EXPECT_EQ(block.GetUnitPosition(), (CPoint<int32_t>(2, 2)));
  EXPECT_EQ(block.GetCityPosition(), CMapPoint(2.0f, 2.0f));
  // The text starts two pixels above the centre and is not held inside the map: the corner
  // province below gets y -1.
  EXPECT_EQ(block.GetTextPosition(), CMapPoint(2.0f, 0.0f));
  EXPECT_EQ(block.GetBuildingPosition(NavalBase()), CMapPoint(2.0f, 2.0f));
  EXPECT_TRUE(block.IsSouthern()) << "y 2 of a map 4 high";
  EXPECT_TRUE(m_Map.GetProvince(1)->IsSouthern());

  const CProvinceTemplate& single = Template(2);
  EXPECT_EQ(single.GetDefaultPosition(), (CPoint<int32_t>(6, 3)));
  EXPECT_EQ(single.GetPixels().front(), (CPoint<int32_t>(0, 0)));

  const CProvinceTemplate& corner = Template(3);
  // The only pixel of this province is (0, 0), yet its position is (1, 1), which belongs to
  // province 1. A default position is therefore not sure to lie inside its own province.
  EXPECT_EQ(corner.GetDefaultPosition(), (CPoint<int32_t>(1, 1)));
  EXPECT_EQ(corner.GetUnitPosition(), (CPoint<int32_t>(1, 1)));
  EXPECT_EQ(corner.GetCityPosition(), CMapPoint(1.0f, 1.0f));
  EXPECT_EQ(corner.GetTextPosition(), CMapPoint(1.0f, -1.0f));
  EXPECT_FALSE(corner.IsSouthern());
}

TEST_F(ProvinceTemplateTest, SizeClassesFollowWidthPlusHeight)
{
  // Pairs of width plus height and the class expected. The values stand on both sides of the
  // limits 30, 60 and 90, where the next class begins.
  const std::pair<int32_t, int32_t> cases[] = {{29, 1}, {30, 2}, {59, 2}, {60, 3}, {89, 3}, {90, 4}};
  for (const auto& [extent, sizeClass] : cases)
  {
    CProvinceTemplate provinceTemplate(1, 0);
    provinceTemplate.CountPixel(10, 5);
    // Two pixels in one row span the box: for extent 30 they are x 10 and x 38, a width of 29 and
    // a height of 1, which together make 30 and class 2.
    provinceTemplate.CountPixel(10 + extent - 2, 5);
    provinceTemplate.CalculateCenter();
    EXPECT_EQ(provinceTemplate.GetSizeClass(), sizeClass) << extent;
  }
}

TEST_F(ProvinceTemplateTest, APositionWithoutAProvinceObjectRaisesTheAssertion)
{
  CProvinceTemplate provinceTemplate(1, 0);
  // The assertion reports the missing province object but does not stop the call: the position is
  // stored all the same.
  provinceTemplate.SetPosition({3, 7});
  EXPECT_EQ(provinceTemplate.GetUnitPosition(), (CPoint<int32_t>(3, 7)));
  ASSERT_EQ(m_Assertions.texts.size(), 1u);
  EXPECT_NE(m_Assertions.texts[0].find("_pProvince"), std::string::npos);
  MapTestAccess::Build(m_Map, 2, {}, {"11"});
  Template(1).SetPosition({1, 0});
  EXPECT_EQ(m_Assertions.texts.size(), 1u) << "a template with its province object";
}

TEST_F(ProvinceTemplateTest, LakesAndIslandsFollowTheNeighbours)
{
  // Provinces 5 and 6 exist without a pixel on the map, so they get no adjacencies. That alone
  // makes the sea zone 5 a lake and the land province 6 an island.
  MapTestAccess::Build(m_Map, 7, {2, 3, 5}, {"1120", "4430"});
  m_Map.ComputeAdjacencies();
  EXPECT_FALSE(Template(2).IsLake()) << "a sea zone next to land and sea";
  EXPECT_FALSE(Template(3).IsLake());
  Template(3).SetLakeFlag(true);
  EXPECT_TRUE(Template(3).IsLake());
  EXPECT_TRUE(Template(5).IsLake()) << "a sea zone without adjacencies";
  EXPECT_FALSE(Template(1).IsLake());
  EXPECT_FALSE(Template(1).IsIsland());
  EXPECT_TRUE(Template(6).IsIsland()) << "a land province without adjacencies";
  EXPECT_FALSE(Template(2).IsIsland());

  CProvinceTemplate& one = Template(1);
  const int32_t before = one.GetAdjacencyCount();
  one.AddAdjacency({ADJACENCY_SEA, 2, 0, 0, 0});
  EXPECT_EQ(one.GetAdjacencyCount(), before) << "a second record for the same neighbour is refused";
  // A neighbour without a record is reported as -1, so an index has to be checked before it is
  // used where the neighbour is not certain.
  EXPECT_EQ(one.FindAdjacency(9), -1);
  one.SetAdjacencyType(one.FindAdjacency(2), ADJACENCY_IMPASSABLE, 5);
  EXPECT_FALSE(one.IsAdjacentPassable(2));
  EXPECT_TRUE(one.IsAdjacentPassable(4));
  EXPECT_FALSE(one.IsAdjacentPassable(9));
  // The index lies far past the last record. Nothing is expected of the call except that it
  // returns and leaves the checks below true.
  one.SetAdjacencyType(99, ADJACENCY_SEA, 0);

  // The border between 1 and sea zone 2 was made impassable above, and province 1 still counts as
  // coastal.
  one.SetCoastalFlags();
  Template(2).SetCoastalFlags();
  EXPECT_TRUE(one.IsCoastal());
  EXPECT_FALSE(one.IsCoastalSea());
  EXPECT_TRUE(Template(2).IsCoastalSea());
  EXPECT_FALSE(Template(2).IsCoastal());
}

// Four provinces on a map 20 pixels wide: 1 and 2 above, 3 and 4 (a sea zone) below, each half as wide.
// Hills cost 1.5 in the three left columns, plains 1.0 elsewhere; a river runs down the right column.
class AdjacencyCostTest : public ProvinceTemplateTest
{
protected:
  void SetUp() override
  {
    // The base fixture comes first because it registers the naval base building whose position is
    // set at the end.
    ProvinceTemplateTest::SetUp();
    const std::string top = std::string(10, '1') + std::string(10, '2');
    const std::string bottom = std::string(10, '3') + std::string(10, '4');
    MapTestAccess::Build(m_Map, 5, {4}, {top, top, top, bottom, bottom, bottom});
    m_Map.ComputeAdjacencies();
    MapTestAccess::CalculateCenters(m_Map);
    auto reader = MakeReader("categories = { plains = { movement_cost = 1 } hills = { movement_cost = 1.5 } }\n"
                             "grass = { type = plains color = { 2 } } rocks = { type = hills color = { 3 } }\n");
    m_Map.ReadTerrainDefinitions(*reader);
    // The bitmaps hold colour numbers that the definitions above map to terrain: 2 is grass, a
    // plain, and 3 is rocks, a hill. In the river rows only column 19 differs from the rest.
    std::vector<uint8_t> terrainRow(20, 2);
    terrainRow[0] = terrainRow[1] = terrainRow[2] = 3;
    std::vector<uint8_t> riverRow(20, 255);
    riverRow[19] = 0;
    MapTestAccess::SetTerrainBitmap(m_Map, MapTestAccess::Bytes(std::vector<std::vector<uint8_t>>(6, terrainRow)));
    MapTestAccess::SetRiversBitmap(m_Map, MapTestAccess::Bytes(std::vector<std::vector<uint8_t>>(6, riverRow)));
    // These calls have to follow CalculateCenters, which writes the unit points itself and would
    // replace them.
    Template(1).SetPosition({5, 1});
    Template(2).SetPosition({17, 1});
    Template(3).SetPosition({5, 4});
    Template(4).SetPosition({17, 4});
    // The point falls on pixel (16, 3), which lies in sea zone 4, as a port's does.
    Template(2).SetBuildingPosition(NavalBase(), CMapPoint(16.7f, 3.2f));
  }

  const CAdjacency& Record(int32_t from, int32_t to)
  {
    return Template(from).GetAdjacency(Template(from).FindAdjacency(to));
  }
};

TEST_F(AdjacencyCostTest, DirectionsInThousandthsOfATurn)
{
  for (int32_t id = 1; id <= 4; ++id)
    Template(id).CalculateAdjacencyCosts();
  // The scale runs from 250 for larger y over 500 for larger x and 750 for smaller y to 1000 for
  // smaller x. From x 5 to x 17 is 12 steps to the right but 8 to the left across the seam, so the
  // result is 1000 and not 500.
  EXPECT_EQ(Record(1, 2).direction, 1000) << "x 5 to x 17 on a map 20 wide: across the seam, towards smaller x";
  EXPECT_EQ(Record(2, 1).direction, 500);
  EXPECT_EQ(Record(1, 3).direction, 250);
  EXPECT_EQ(Record(3, 1).direction, 750);
  // Between land and sea the line ends at the port: (16, 3) and the sea zone's (17, 4).
  EXPECT_EQ(Record(2, 4).direction, 375);
  // The way back is half a turn further: 375 + 500 = 875.
  EXPECT_EQ(Record(4, 2).direction, 875);
}

TEST_F(AdjacencyCostTest, TheCostWalkCrossesTheSeamAndARiverMakesAPlainBorderARiverCrossing)
{
  // The way from 3 to 4 crosses the river column too, so a sea border there shows that the river
  // leaves other kinds alone.
  Template(3).SetAdjacencyType(Template(3).FindAdjacency(4), ADJACENCY_SEA, 0);
  for (int32_t id = 1; id <= 4; ++id)
    Template(id).CalculateAdjacencyCosts();
  // From x 5 down to x 18 the short way: 5, 4, 3 at 1.0, 2, 1, 0 at 1.5, 19 and 18 at 1.0.
  EXPECT_EQ(Record(1, 2).cost, 9500);
  // The start pixel is paid for and the end pixel is not. On the way back, 17, 18 and 19 cost 3.0,
  // the hills 0, 1 and 2 cost 4.5, and 3 and 4 cost 2.0, again 9.5.
  EXPECT_EQ(Record(2, 1).cost, 9500);
  EXPECT_EQ(Record(1, 2).kind, ADJACENCY_RIVER) << "the walk passes the river column";
  EXPECT_EQ(Record(2, 1).kind, ADJACENCY_RIVER);
  EXPECT_EQ(Record(1, 3).kind, ADJACENCY_PLAIN);
  EXPECT_EQ(Record(1, 3).cost, 3000) << "rows 1, 2 and 3 of column 5";
  EXPECT_EQ(Record(3, 4).kind, ADJACENCY_SEA) << "only a plain border becomes a river crossing";
}

TEST_F(AdjacencyCostTest, AUnitPointOutsideItsProvinceIsLoggedForEveryRecord)
{
  // Pixel (15, 1) belongs to province 2.
  Template(1).SetPosition({15, 1});
  m_Log.Clear();
  Template(1).CalculateAdjacencyCosts();
  // The check runs once for each adjacency record, so the number of lines equals the number of
  // neighbours.
  EXPECT_EQ(CountLines(m_Log, LOG_ERROR, "Unit point (15,1) for Province PROV1 is outside the province."),
            Template(1).GetAdjacencyCount());
  m_Log.Clear();
  Template(4).SetPosition({1, 1});
  Template(4).CalculateAdjacencyCosts();
  EXPECT_TRUE(m_Log.Lines().empty()) << "a sea zone's unit point is not checked";
}

// Seven provinces: 1, 2, 5 and 7 land; 3, 4 and 6 sea, 6 a lake.
class PositionsTest : public ProvinceTemplateTest
{
protected:
  void SetUp() override
  {
    ProvinceTemplateTest::SetUp();
    MapTestAccess::Build(m_Map, 8, {3, 4, 6},
                         {"11112222", "11112222", "33334444", "33334444", "55556677", "55556677"});
    m_Map.ComputeAdjacencies();
    // The flag is set before any positions are read, because reading them decides which sea zones
    // open ports and get sea indices, and a lake does neither.
    Template(6).SetLakeFlag(true);
    MapTestAccess::CalculateCenters(m_Map);
  }

  void Read(const std::string& text)
  {
    auto reader = MakeReader(text, false, "positions.txt");
    m_Map.ReadPositions(*reader);
  }

  // Joins the output of all templates in id order, leaving out province 0, into one text that can
  // be read back.
  std::string WriteAll()
  {
    MemoryWriter out(false);
    for (int32_t id = 1; id < m_Map.GetProvinceCount(); ++id)
      Template(id).Write(out.Writer());
    return WithoutCarriageReturns(out.Bytes());
  }
};

TEST_F(PositionsTest, EntriesSetPointsPortsAndSeaIndices)
{
  // The naval base of 1 falls on pixel (1, 2), which is sea zone 3. That of 2 is on land at (6,
  // 1), with zone 4 one pixel below. That of 5 is in the bottom row, away from any sea. That of 7
  // falls on (6, 4), which has the lake at its left.
  Read("1 = { unit = { x = 1.000 y = 0.000 } text_position = { x = 1.25 y = 0.5 } text_rotation = 0.3\n"
       "      city = { x = 2.26 y = 1.0 } building_position = { naval_base = { x = 1.5 y = 2.0 } }\n"
       "      building_nudge = { naval_base = 0.25 } }\n"
       "2 = { building_position = { naval_base = { x = 6 y = 1 } air_base = { x = 5 y = 0 } } }\n"
       "5 = { building_position = { naval_base = { x = 0 y = 5 } } }\n"
       "7 = { building_position = { naval_base = { x = 6.9 y = 4 } } unit = { x = 0 y = 0 } }\n"
       "3 = { text_position = { x = 2 y = 3 } }\n"
       "4 = { unit = { x = 5 y = 2 } text_position = { x = 1 y = 1 } }\n"
       "6 = { text_position = { x = 0 y = 0 } }\n"
       "0 = { unit = { x = 9 y = 9 } } 99 = { unit = { x = 9 y = 9 } }\n");

  const CProvinceTemplate& one = Template(1);
  EXPECT_EQ(one.GetUnitPosition(), (CPoint<int32_t>(1, 0)));
  EXPECT_EQ(one.GetTextPosition(), CMapPoint(1.25f, 0.5f));
  EXPECT_FLOAT_EQ(one.GetTextRotation(), 0.3f);
  EXPECT_EQ(one.GetTextScale(), 1.0f) << "no text_scale leaves the scale at 1";
  EXPECT_EQ(one.GetCityPosition(), CMapPoint(2.26f, 1.0f));
  EXPECT_EQ(one.GetBuildingNudge(NavalBase()), 0.25f);
  EXPECT_EQ(one.GetLinkedProvinceId(), 3) << "the naval base lies in the sea zone";
  EXPECT_EQ(m_Map.GetProvince(1)->GetPortSeaZone(), 3);
  EXPECT_EQ(Template(2).GetLinkedProvinceId(), 4) << "the pixel below the naval base is sea";
  EXPECT_EQ(Template(2).GetAirBasePosition(), CMapPoint(5.0f, 0.0f));
  EXPECT_FALSE(Template(5).HasLinkedProvince());
  EXPECT_EQ(CountLines(m_Log, LOG_ERROR, "Naval base position in PROV5 [5] too far from a sea template."), 1);
  // Pixel (6, 3) above this naval base is open sea, so touching open sea does not by itself give a
  // port.
  EXPECT_FALSE(Template(7).HasLinkedProvince()) << "a lake opens no port";

  // Ports first in reading order, then the open sea zones by id; lakes and other land have none.
  EXPECT_EQ(one.GetSeaIndex(), 0);
  EXPECT_EQ(Template(2).GetSeaIndex(), 1);
  EXPECT_EQ(Template(3).GetSeaIndex(), 2);
  EXPECT_EQ(Template(4).GetSeaIndex(), 3);
  EXPECT_EQ(Template(6).GetSeaIndex(), -1);
  EXPECT_EQ(Template(5).GetSeaIndex(), -1);
  // Two ports and two open sea zones. The entries for 0 and for 99, beyond the eight ids, add
  // nothing.
  EXPECT_EQ(m_Map.GetSeaIndexCount(), 4);

  // A sea zone without a unit point of its own takes its text position.
  EXPECT_EQ(Template(3).GetUnitPosition(), (CPoint<int32_t>(2, 3)));
  EXPECT_EQ(CountLines(m_Log, LOG_VAK_DEBUG, "mapunit: 3: 2 3"), 1);
  EXPECT_EQ(Template(4).GetUnitPosition(), (CPoint<int32_t>(5, 2)));
  EXPECT_EQ(CountLines(m_Log, LOG_VAK_DEBUG, "mapunit: 4: 6 3"), 0) << "its unit came first";
  EXPECT_EQ(Template(6).GetUnitPosition(), (CPoint<int32_t>(0, 0)));
  // The lake took its text position (0, 0) as its unit point, and that pixel belongs to province
  // 1. Province 7 named the same pixel itself and gets the other wording.
  EXPECT_EQ(CountLines(m_Log, LOG_ERROR, "Unit position outside province for seazone #6 PROV6"), 1);
  EXPECT_EQ(CountLines(m_Log, LOG_ERROR, "Unit position outside province for #7 PROV7"), 1);
  EXPECT_EQ(CountLines(m_Log, LOG_ERROR, "Unit position outside province for #4 PROV4"), 0);
}

TEST_F(PositionsTest, AnUnchangedTemplateWritesItsHeaderAndEmptyBlocks)
{
  MemoryWriter land(false);
  Template(1).Write(land.Writer());
  // The centres are already computed, but the default points they give are not written. A land
  // province still writes its empty building_position block, while a sea zone leaves that block
  // out.
  EXPECT_EQ(WithoutCarriageReturns(land.Bytes()),
            "#PROV1\n1 = \n{\nbuilding_position=\n{\n}\nbuilding_nudge=\n{\n}\n}\n");
  MemoryWriter sea(false);
  Template(3).Write(sea.Writer());
  EXPECT_EQ(WithoutCarriageReturns(sea.Bytes()), "#PROV3\n3 = \n{\nbuilding_nudge=\n{\n}\n}\n");
}

TEST_F(PositionsTest, WritingReadingAndWritingAgainGivesTheSameText)
{
  Read("1 = { unit = { x = 1 y = 0 } text_position = { x = 1.26 y = 0.5 } text_rotation = 0.3 text_scale = 1.5\n"
       "      city = { x = 3.26 y = 1.04 }\n"
       "      building_position = { naval_base = { x = 1.5 y = 2.0 } air_base = { x = 0.04 y = 0.02 }\n"
       "                            industry = { x = 3 y = 1 } }\n"
       "      building_nudge = { naval_base = 0.25 industry = 2 } }\n"
       "3 = { text_position = { x = 2.5 y = 3.5 } }\n");
  // The name is written as a comment after the '#'. A line break in it would end the comment, and
  // the rest of the name would be read as script.
  Template(2).SetName("Two\nLines");
  const std::string first = WriteAll();
  EXPECT_NE(first.find("text_position=\n{\n\tx=1.300\n\ty=0.500\n}\n"), std::string::npos) << first;
  EXPECT_NE(first.find("city=\n{\n\tx=3.300\n\ty=1.000\n}\n"), std::string::npos) << "rounded to a tenth";
  // Writing changes the template: the rounded 3.3 replaces the 3.26 that was read.
  EXPECT_EQ(Template(1).GetCityPosition(), CMapPoint(3.3f, 1.0f)) << "and kept so";
  EXPECT_NE(first.find("text_rotation=0.300\ntext_scale=1.500\n"), std::string::npos);
  EXPECT_NE(first.find("\tnaval_base=\n\t{\n\t\tx=1.500\n\t\ty=2.000\n\t}\n"), std::string::npos);
  EXPECT_EQ(first.find("air_base="), std::string::npos) << "a position rounding to (0, 0) is left out";
  EXPECT_EQ(first.find("industry=\n{"), std::string::npos) << "a building not shown on the map";
  // The industry has its nudge written although its position is left out, so being shown on the
  // map matters for positions only.
  EXPECT_NE(first.find("\tnaval_base=0.250000\n\tindustry=2.000000\n"), std::string::npos);
  EXPECT_NE(first.find("#Two Lines\n2 = "), std::string::npos) << "a name never breaks a line";
  EXPECT_EQ(first.find("unit="), first.find("unit=\n{\n\tx=1.000\n\ty=0.000\n}")) << "one unit, of province 1";

  // The text is read over templates that still hold the first values. Positions are already
  // rounded to tenths, so a second rounding cannot move them.
  Read(first);
  EXPECT_EQ(WriteAll(), first);
}
} // namespace
