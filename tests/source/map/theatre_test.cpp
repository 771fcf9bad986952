#include "map/theatre.h"

#include "ai/aistrategy.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "script/id.h"
#include "source/map/drawnworld.h"
#include "state/idcounters.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/provincetestaccess.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
class TheatreTest : public DrawnAreaWorldTest
{
protected:
  void SetUp() override
  {
    IdRegistry::SetIdBase(0, 0);
    ResetIdCounters();
  }

  void TearDown() override
  {
    EndEveryWar();
    m_Theatres.clear();
    // A rebuild makes the headquarters its theatres lack when an earlier test left the headquarters brigade.
    for (int32_t index = 0; index < CCountryDataBase::GetInstance()->GetCountryCount(); ++index)
      if (CCountry* country = CCountryDataBase::GetInstance()->GetCountry(index))
        while (!country->GetUnits().IsEmpty())
          country->DeleteUnitTree(country->GetUnits().GetHeadData());
    DrawnAreaWorldTest::TearDown();
    IdRegistry::Shutdown();
  }

  void Build(const std::string& layout) { LayOwned(layout, CFixedPoint::FromRaw(500)); }

  // A new theatre of the country under a new id, over the provinces.
  CTheatre& Theatre(char letter, const std::vector<int32_t>& provinces)
  {
    m_Theatres.push_back(std::make_unique<CTheatre>(TagOf(letter)));
    CTheatre& theatre = *m_Theatres.back();
    theatre.RegisterId(NewTheatreId());
    for (const int32_t id : provinces)
      theatre.AddProvince(&Province(id));
    return theatre;
  }

  static std::vector<int32_t> Ids(const CList<CProvince*>& provinces)
  {
    std::vector<int32_t> ids;
    for (const CProvince* province : provinces)
      ids.push_back(province->GetId());
    return ids;
  }

  std::vector<std::unique_ptr<CTheatre>> m_Theatres;
};

//  1  2  3
//  4  5  6
//  7  8  9
TEST_F(TheatreTest, ACountryGetsOneTheatreOverItsAreasWithItsHotFronts)
{
  Draw(3, 3, {}, {});
  StartWar(TagOf('A'), TagOf('C'));
  // Two areas of A on either side of C's: each border makes a theatre, and the small ones merge.
  Build("ACA"
        "ACA"
        "ACA");
  CAIStrategy& strategy = TagOf('A').GetCountry()->GetAIStrategy();
  strategy.RebuildTheatres(true);
  ASSERT_EQ(strategy.GetTheatres().GetSize(), 1);
  const CTheatre& theatre = *strategy.GetTheatres().GetHeadData();
  EXPECT_EQ(Ids(theatre.GetAllProvinces()), (std::vector<int32_t>{3, 6, 9, 1, 4, 7}));
  EXPECT_EQ(theatre.GetAreas().GetSize(), 2);
  ASSERT_EQ(theatre.GetFronts().size(), 2u);
  for (const std::unique_ptr<CAreaBorder>& front : theatre.GetFronts())
  {
    EXPECT_TRUE(front->IsFront());
    EXPECT_EQ(front->GetLocalEnemy(), TagOf('C'));
  }
  EXPECT_TRUE(theatre.IsHot());
  for (const int32_t id : {1, 4, 7, 3, 6, 9})
    EXPECT_EQ(Province(id).GetTheatreId(), theatre.GetId()) << id;
  EXPECT_TRUE(Province(3).IsHQPresent());

  // A rebuild makes the theatre afresh, and the old one takes it over; without provinces the country has none.
  strategy.RebuildTheatres(false);
  ASSERT_EQ(strategy.GetTheatres().GetSize(), 1);
  EXPECT_EQ(strategy.GetTheatres().GetHeadData(), &theatre);
  EXPECT_EQ(strategy.GetTheatres().GetHeadData()->GetFronts().size(), 2u);
  Lay("-C-"
      "-C-"
      "-C-",
      false);
  COwnerArea::BuildAllAreas();
  strategy.RebuildTheatres(false);
  EXPECT_TRUE(strategy.GetTheatres().IsEmpty());
}

TEST_F(TheatreTest, FrontProvincesOfAnotherTheatreStayOutOfTheFront)
{
  Draw(3, 3, {}, {});
  StartWar(TagOf('A'), TagOf('C'));
  Build("AAC"
        "AAC"
        "AAC");
  CTheatre& mine = Theatre('A', {1, 4, 7, 2, 5, 8});
  mine.AddKeyProvince(&Province(2));
  mine.AddKeyProvince(&Province(1));
  CTheatre& other = Theatre('A', {});
  for (const int32_t id : {2, 5, 8})
    Province(id).SetTheatreId(other.GetId());
  mine.RebuildProvinces();
  mine.RebuildFront();
  EXPECT_TRUE(mine.GetFronts().empty()) << "every province of the section is the other theatre's";
  EXPECT_FALSE(mine.IsHot());
  // Claiming gives the country's provinces back; key provinces of another theatre leave first.
  mine.ClaimProvincesOf(TagOf('C'));
  EXPECT_EQ(Ids(mine.GetKeyProvinces()), (std::vector<int32_t>{1}));
  mine.ClaimProvincesOf(TagOf('A'));
  EXPECT_EQ(Province(5).GetTheatreId(), mine.GetId());
  mine.RebuildFront();
  ASSERT_EQ(mine.GetFronts().size(), 1u);
  EXPECT_TRUE(mine.IsHot());
  EXPECT_EQ(mine.GetFronts().front()->GetProvinces(), (std::vector<int32_t>{2, 5, 8})) << "a chain from one end";
}

// 1 2 3
TEST_F(TheatreTest, TheHeadquartersGoesToTheCapitalUnlessItCannotStandThere)
{
  struct SCase
  {
    const char* name;
    int32_t capitalInfrastructure;
    // The country of an army standing in province 2, beside both ends; none for a space.
    char armyOf;
    int32_t chosen;
  };
  const SCase cases[] = {
      {"the capital scores 150 / 3", 500, ' ', 3},
      {"too little infrastructure", 150, ' ', 1},
      {"its own army beside it threatens nothing", 500, 'A', 3},
      {"an enemy army beside both ends leaves the middle", 500, 'C', 2},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    Draw(3, 1, {}, {});
    Build("AAA");
    TagOf('A').GetCountry()->SetCapitalId(3);
    Province(3).SetInfrastructure(CFixedPoint::FromRaw(c.capitalInfrastructure));
    if (c.armyOf != ' ')
    {
      StartWar(TagOf('A'), TagOf('C'));
      CUnit* army = CreateUnit(CUnit::KIND_ARMY, TagOf(c.armyOf)).release();
      army->RegisterId(NewUnitId());
      TagOf(c.armyOf).GetCountry()->AddUnit(army);
      army->MoveTo(&Province(2));
    }
    CTheatre& theatre = Theatre('A', {1, 2, 3});
    ASSERT_NE(theatre.FindHQProvince(), nullptr);
    EXPECT_EQ(theatre.FindHQProvince()->GetId(), c.chosen);
    m_Theatres.clear();
    EndEveryWar();
    for (const char letter : {'A', 'C'})
      while (!TagOf(letter).GetCountry()->GetUnits().IsEmpty())
        TagOf(letter).GetCountry()->DeleteUnitTree(TagOf(letter).GetCountry()->GetUnits().GetHeadData());
  }
}

// 1 2 3 4 5
TEST_F(TheatreTest, VotesClaimsDistancesAndTakingOver)
{
  Draw(5, 1, {}, {});
  Build("ABAAA");
  CTheatre& west = Theatre('A', {1});
  CTheatre& east = Theatre('A', {3, 4});
  // B's area has one neighbour in each theatre: the smaller number wins the tie.
  int32_t votes = 0;
  EXPECT_TRUE(west.ClaimsArea(AreaOf(2), votes));
  EXPECT_EQ(votes, 1);
  EXPECT_FALSE(east.ClaimsArea(AreaOf(2), votes));
  EXPECT_TRUE(east.CoversArea(AreaOf(4))) << "the country's own area";
  EXPECT_FALSE(east.CoversArea(AreaOf(2))) << "no allied area";

  CTheatre& shared = Theatre('A', {4});
  EXPECT_EQ(east.GetDistanceTo(shared), 0);
  EXPECT_EQ(Theatre('A', {}).GetDistanceTo(east), 10000);

  auto front = std::make_unique<CAreaBorder>();
  front->GetProvinces() = {5};
  front->SetFront(true);
  east.AddFront(std::move(front), false);
  east.SetHot(true);
  west.SetUnitId(CID(4713, 1));
  const CID westId = west.GetId();
  west.TakeOver(east);
  EXPECT_TRUE(east.GetFronts().empty());
  ASSERT_EQ(west.GetFronts().size(), 1u);
  EXPECT_EQ(Province(5).GetTheatreId(), westId);
  EXPECT_EQ(Province(3).GetTheatreId(), westId);
  EXPECT_EQ(Ids(west.GetAllProvinces()), (std::vector<int32_t>{5, 3, 4}));
  EXPECT_TRUE(west.IsHot());
  EXPECT_EQ(west.GetId(), westId);
  EXPECT_EQ(west.GetUnitId(), CID(4713, 1));
  EXPECT_EQ(west.GetCountry(), TagOf('A'));
}

// The owner areas change as provinces change hands: the theatre's areas (those its provinces lie in, whoever holds
// them) follow, split, joined or made anew, as a rebuild (that of a loaded game) works them out.
//  1  2  3  4  5
TEST_F(TheatreTest, TheAreasFollowTheOwnerAreasAsProvincesChangeHands)
{
  Draw(5, 1, {}, {});
  Build("AAAAA");
  CTheatre& theatre = Theatre('A', {1, 2, 3, 4, 5});
  theatre.RebuildProvinces();
  ASSERT_EQ(theatre.GetAreas().GetSize(), 1);
  const auto change = [this](int32_t id, char letter)
  {
    const CCountryTag old = Province(id).GetController();
    ProvinceTestAccess::SetController(Province(id), TagOf(letter));
    COwnerArea::UpdateForProvince(&Province(id), TagOf(letter), old);
  };
  // Each area by its first province, in the theatre's order.
  const auto areas = [](const CTheatre& of)
  {
    std::vector<int32_t> firsts;
    for (const COwnerArea* area : of.GetAreas())
      firsts.push_back(area->GetFirstProvince()->GetId());
    return firsts;
  };
  struct SStep
  {
    int32_t province;
    char letter;
    std::vector<int32_t> areas;
  };
  const SStep steps[] = {
      {2, 'B', {1, 2, 3}},
      {4, 'B', {1, 2, 3, 4, 5}},
      {3, 'B', {1, 2, 5}},
      {1, 'B', {2, 5}},
      {5, 'B', {2}},
      {3, 'A', {2, 3, 4}},
  };
  for (const SStep& step : steps)
  {
    SCOPED_TRACE(step.province);
    change(step.province, step.letter);
    EXPECT_EQ(areas(theatre), step.areas);
    CTheatre& rebuilt = Theatre('A', {1, 2, 3, 4, 5});
    rebuilt.RebuildProvinces();
    EXPECT_EQ(areas(theatre), areas(rebuilt));
    EXPECT_EQ(theatre.GetLargestArea(), rebuilt.GetLargestArea());
  }
}

TEST_F(TheatreTest, TheSaveFormReadsBackAndReportsUnknownProvinces)
{
  Draw(3, 1, {}, {});
  Build("AAB");
  CTheatre& empty = Theatre('A', {});
  const std::string bare = WrittenMembers(empty);
  EXPECT_NE(bare.find("provinces"), std::string::npos) << "written also when empty";
  EXPECT_EQ(bare.find("key"), std::string::npos);

  CTheatre& theatre = Theatre('A', {1, 2});
  theatre.AddKeyProvince(&Province(2));
  auto front = std::make_unique<CAreaBorder>();
  front->GetProvinces() = {2};
  front->SetLocalEnemy(TagOf('B'));
  theatre.AddFront(std::move(front), false);
  theatre.SetHot(true);
  const std::string written = WrittenMembers(theatre);

  CTheatre read;
  MemoryWriter out(false);
  theatre.WriteMembers(out.Writer());
  std::unique_ptr<ScriptReader> reader = MakeReader(out.Bytes());
  read.ReadFile(*reader);
  EXPECT_EQ(WrittenMembers(read), written);
  EXPECT_EQ(Ids(read.GetAllProvinces()), (std::vector<int32_t>{2, 1, 2}));

  RecordingLog log({LOG_ERROR});
  CTheatre bad;
  std::unique_ptr<ScriptReader> badReader = MakeReader("provinces = { 1 40 }\nhot = no\n", false, "theatre.txt");
  bad.ReadFile(*badReader);
  EXPECT_EQ(Ids(bad.GetProvinces()), (std::vector<int32_t>{1}));
  EXPECT_FALSE(bad.IsHot());
  const std::vector<std::string> lines = log.Texts(LOG_ERROR);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines.front().find("40"), std::string::npos);
  EXPECT_NE(lines.front().find("theatre.txt"), std::string::npos);
}
} // namespace

// 1 2 3 4 5 6 7 in a row, 40 pixels apart: a distance of 160 between neighbours. The headquarters search stands
// best one step from its fronts; when the fronts move, so does the headquarters, however often it was asked, and
// a province keeps its own weight wherever the theatre lists it. Between fronts at both ends 2 to 6 all stand 320
// away on average: only the penalties of standing on a front (2, 6) or beside one (3, 5) leave 4, the later.
TEST_F(TheatreTest, TheHeadquartersFollowsItsFrontsWhenTheyMove)
{
  Draw(7, 1, {}, {});
  for (int32_t id = 1; id <= 7; ++id)
  {
    const int32_t box[4] = {40 * id, 20, 2, 2};
    CProvinceTemplate& shape = *Province(id).GetTemplate();
    shape.SetPixelExtent(4, box);
    shape.CalculateCenter();
  }
  Build("CAAAAAA");
  CTheatre& theatre = Theatre('A', {2, 3, 4, 5, 6});
  struct SStep
  {
    const char* layout;
    size_t sections;
    int32_t chosen;
  };
  const SStep steps[] = {{"CAAAAAA", 1, 3}, {"AAAAAAC", 1, 5}, {"CAAAAAC", 2, 4}, {"CAAAAAA", 1, 3}};
  for (const auto& [layout, sections, chosen] : steps)
  {
    Build(layout);
    theatre.RebuildFront();
    ASSERT_EQ(theatre.GetFronts().size(), sections) << layout;
    for (int32_t asked = 0; asked < 2; ++asked)
    {
      ASSERT_NE(theatre.FindHQProvince(), nullptr) << layout;
      EXPECT_EQ(theatre.FindHQProvince()->GetId(), chosen) << layout;
    }
  }
  // The same fronts with the provinces listed in another order: each is still weighed at its own distance.
  theatre.RemoveProvince(&Province(3));
  theatre.AddProvince(&Province(3));
  ASSERT_EQ(Ids(theatre.GetAllProvinces()), (std::vector<int32_t>{4, 5, 6, 2, 3})) << "3 moved from the head";
  ASSERT_NE(theatre.FindHQProvince(), nullptr);
  EXPECT_EQ(theatre.FindHQProvince()->GetId(), 3);
}

// The provinces side by side follow the list through every change, read between changes (a copy kept without the
// version would answer the list as it was); the version a kept answer compares moves with each change, to a value
// no other theatre had.
// 1 2 3 4 5
TEST_F(TheatreTest, TheProvincesSideBySideFollowEveryChangeOfTheList)
{
  Draw(5, 1, {}, {});
  Build("AAAAB");
  CTheatre& theatre = Theatre('A', {1, 2});
  CTheatre& other = Theatre('A', {4});
  const auto inOrder = [](const CTheatre& of)
  {
    std::vector<int32_t> ids;
    for (const CProvince* province : of.GetAllProvincesInOrder())
      ids.push_back(province->GetId());
    return ids;
  };
  const auto front = [](std::vector<int32_t> ids)
  {
    auto section = std::make_unique<CAreaBorder>();
    section->GetProvinces() = std::move(ids);
    return section;
  };
  const struct
  {
    const char* name;
    std::function<void()> change;
  } steps[] = {
      {"a province added", [&] { theatre.AddProvince(&Province(3)); }},
      {"a province removed", [&] { theatre.RemoveProvince(&Province(1)); }},
      {"a front added", [&] { theatre.AddFront(front({5}), false); }},
      {"a province forgotten", [&] { EXPECT_TRUE(theatre.ForgetProvince(&Province(5))); }},
      {"the fronts rebuilt", [&] { theatre.RebuildFront(); }},
      {"the other taken over", [&] { theatre.TakeOver(other); }},
      {"its contents handed to the other", [&] { other.TakeContentsOf(theatre); }},
      {"read from the save form", [&] {
         std::unique_ptr<ScriptReader> reader = MakeReader("provinces = { 2 3 }\n");
         theatre.ReadFile(*reader);
       }},
      {"every province forgotten", [&] { theatre.ForgetAllProvinces(); }},
  };
  for (const auto& step : steps)
  {
    SCOPED_TRACE(step.name);
    ASSERT_EQ(inOrder(theatre), Ids(theatre.GetAllProvinces()));
    ASSERT_EQ(inOrder(other), Ids(other.GetAllProvinces()));
    const uint64_t before = theatre.GetProvincesVersion();
    const uint64_t otherBefore = other.GetProvincesVersion();
    const std::vector<int32_t> listed = Ids(theatre.GetAllProvinces());
    const std::vector<int32_t> otherListed = Ids(other.GetAllProvinces());
    step.change();
    EXPECT_EQ(inOrder(theatre), Ids(theatre.GetAllProvinces()));
    EXPECT_EQ(inOrder(other), Ids(other.GetAllProvinces()));
    EXPECT_TRUE(theatre.GetProvincesVersion() != before || Ids(theatre.GetAllProvinces()) == listed);
    EXPECT_TRUE(other.GetProvincesVersion() != otherBefore || Ids(other.GetAllProvinces()) == otherListed);
    EXPECT_NE(theatre.GetProvincesVersion(), other.GetProvincesVersion());
  }
}

// Every write of the list, through the theatre or through the list it hands out, between two questions: a kept
// largest area that missed one answers with the area before it.
//  1  2  3  4  5
TEST_F(TheatreTest, TheLargestAreaFollowsEveryWriteOfTheAreas)
{
  Draw(5, 1, {}, {});
  Build("AAABB");
  CTheatre& theatre = Theatre('B', {4});
  CTheatre& other = Theatre('A', {1});
  theatre.RebuildProvinces();
  other.RebuildProvinces();
  COwnerArea* const large = AreaOf(1);
  COwnerArea* const small = AreaOf(4);
  ASSERT_EQ(large->GetProvinceCount(), 3);
  ASSERT_EQ(small->GetProvinceCount(), 2);
  const struct
  {
    const char* name;
    std::function<void()> change;
    COwnerArea* largest;
  } steps[] = {
      {"the rebuild", [] {}, small},
      {"an area added", [&] { theatre.AddArea(large); }, large},
      {"the provinces rebuilt", [&] { theatre.RebuildProvinces(); }, small},
      {"the list emptied from outside", [&] { theatre.GetAreas().RemoveAll(); }, CNullOwnerArea::GetInstance()},
      {"an area appended from outside", [&] { theatre.GetAreas().Append(small); }, small},
      {"the other taken over", [&] { theatre.TakeOver(other); }, large},
      {"the other's provinces rebuilt", [&] { theatre.RebuildProvinces(); }, large},
      {"its contents handed on", [&] { other.TakeContentsOf(theatre); }, CNullOwnerArea::GetInstance()},
  };
  for (const auto& step : steps)
  {
    SCOPED_TRACE(step.name);
    step.change();
    EXPECT_EQ(theatre.GetLargestArea(), step.largest);
    EXPECT_EQ(theatre.GetLargestArea(), step.largest) << "asked again";
  }
}
