// The placement tool's edits on a small drawn map: picks, the step and rotation buttons of each mode, the naval
// base's clicks against the sea, and the save of the positions file.
#include "screens/nudge/nudgeedits.h"

#include "config/directorysettings.h"
#include "economy/building.h"
#include "files/virtualfilesystem.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "source/map/maptestaccess.h"
#include "support/countingassertdialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Provinces 1, 2, 5 and 7 land; 3, 4 and 6 sea.
class NudgeEditsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The database is one shared instance, so it is cleared before filling, and again in TearDown,
    // to keep buildings from leaking between tests. The flag marks a building as drawn on the map:
    // "industry" gets false, and SelectOption refuses it for that.
    CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
    buildings->Clear();
    buildings->SetNavalBaseBuilding(buildings->AddBuilding("naval_base", true));
    buildings->SetAirBaseBuilding(buildings->AddBuilding("air_base", true));
    buildings->AddBuilding("industry", false);
    SetAssertDialog(&m_Assertions);
    MapTestAccess::Build(m_Map, 8, {3, 4, 6},
                         {"11112222", "11112222", "33334444", "33334444", "55556677", "55556677"});
    m_Map.ComputeAdjacencies();
    MapTestAccess::CalculateCenters(m_Map);
  }
  void TearDown() override
  {
    // The dialog is a member of the fixture while the pointer to it is global, so it must be unset
    // before the fixture is destroyed.
    SetAssertDialog(nullptr);
    CBuildingDataBase::GetInstance()->Clear();
  }

  // The pointer is dereferenced unchecked, so the id must be one of the drawn provinces.
  CProvinceTemplate& Template(int32_t id) { return *m_Map.GetTemplate(id); }
  CBuilding* NavalBase() const { return CBuildingDataBase::GetInstance()->GetNavalBaseBuilding(); }

  CountingAssertDialog m_Assertions;
  CMap m_Map;
  // Built from m_Map, so it must stay declared after it. The map is still empty at that moment;
  // SetUp fills it later.
  CNudgeEdits m_Edits{m_Map};
};

TEST_F(NudgeEditsTest, PicksChooseTheLabelFirstAndClicksMoveTheChosenObjectOfThePickedProvince)
{
  EXPECT_FALSE(m_Edits.Step(CNudgeEdits::STEP_X_PLUS)) << "nothing picked";
  EXPECT_EQ(m_Edits.Click(&Template(3), 1, 2), CNudgeEdits::CLICK_SELECTED);
  EXPECT_EQ(m_Edits.GetMode(), CNudgeEdits::MODE_LABEL) << "the first pick, a sea zone's, chooses the label";
  ASSERT_TRUE(m_Edits.SelectOption(CNudgeEdits::OPTION_CITY));
  EXPECT_EQ(m_Edits.Click(&Template(1), 2, 1), CNudgeEdits::CLICK_SELECTED);
  EXPECT_EQ(m_Edits.GetMode(), CNudgeEdits::MODE_CITY) << "a later pick keeps the mode";
  EXPECT_EQ(m_Edits.GetSelected(), &Template(1));

  EXPECT_EQ(m_Edits.Click(&Template(1), 3, 1), CNudgeEdits::CLICK_MOVED);
  EXPECT_EQ(Template(1).GetCityPosition(), CMapPoint(3.0f, 1.0f));
  // Pixel (0, 1) belongs to province 1, so it is the coordinate alone that gets the click refused.
  // The pick survives, as the moves below show.
  EXPECT_EQ(m_Edits.Click(&Template(1), 0, 1), CNudgeEdits::CLICK_IGNORED) << "x must be above 0";
  EXPECT_EQ(Template(1).GetCityPosition(), CMapPoint(3.0f, 1.0f));

  ASSERT_TRUE(m_Edits.SelectOption(CNudgeEdits::OPTION_UNIT));
  EXPECT_EQ(m_Edits.Click(&Template(1), 2, 1), CNudgeEdits::CLICK_MOVED);
  EXPECT_EQ(Template(1).GetUnitPosition(), (CPoint<int32_t>(2, 1)));
  ASSERT_TRUE(m_Edits.SelectOption(CNudgeEdits::OPTION_LABEL));
  EXPECT_EQ(m_Edits.Click(&Template(1), 1, 1), CNudgeEdits::CLICK_MOVED);
  EXPECT_EQ(Template(1).GetTextPosition(), CMapPoint(1.0f, 1.0f));
  ASSERT_TRUE(m_Edits.SelectOption("air_base"));
  EXPECT_EQ(m_Edits.GetMode(), CNudgeEdits::MODE_BUILDING);
  EXPECT_EQ(m_Edits.Click(&Template(1), 3, 1), CNudgeEdits::CLICK_MOVED);
  EXPECT_EQ(Template(1).GetAirBasePosition(), CMapPoint(3.0f, 1.0f));

  EXPECT_FALSE(m_Edits.SelectOption("industry")) << "not shown on the map";
  EXPECT_FALSE(m_Edits.SelectOption("nothing"));
  // A refused option leaves the mode as "air_base" set it, which the next click relies on.
  EXPECT_EQ(m_Edits.GetMode(), CNudgeEdits::MODE_BUILDING);

  // In this mode a click on another province only changes the pick. The naval base is the
  // exception, tested further down.
  const CMapPoint before = Template(2).GetAirBasePosition();
  EXPECT_EQ(m_Edits.Click(&Template(2), 5, 1), CNudgeEdits::CLICK_SELECTED) << "another province is picked";
  EXPECT_EQ(Template(2).GetAirBasePosition(), before) << "and nothing of it moved";
  EXPECT_EQ(m_Edits.Click(nullptr, 5, 1), CNudgeEdits::CLICK_DESELECTED);
  EXPECT_EQ(m_Edits.GetSelected(), nullptr);
  EXPECT_TRUE(m_Assertions.texts.empty());
}

TEST_F(NudgeEditsTest, StepsOfEveryMode)
{
  m_Edits.Select(&Template(1));
  CProvinceTemplate& one = Template(1);
  one.SetCityPosition(CMapPoint(2.0f, 1.0f));
  one.SetTextPosition(CMapPoint(1.0f, 1.0f));
  one.SetPosition(CPoint<int32_t>(2, 1));

  // The expected sums widen the float step to double, add, and narrow once at the end, so they
  // carry the same rounding as a float position instead of a decimal literal such as 2.1.
  const float tenth = static_cast<float>(2.0 + static_cast<double>(0.1f));
  // City and unit have no up, zero and down.
  EXPECT_FALSE(m_Edits.SelectOption(CNudgeEdits::OPTION_CITY) && m_Edits.Step(CNudgeEdits::STEP_UP));
  // City mode was chosen inside the expectation above, by the left side of its &&; without that
  // call these steps would move the label.
  ASSERT_TRUE(m_Edits.Step(CNudgeEdits::STEP_X_PLUS));
  EXPECT_EQ(one.GetCityPosition(), CMapPoint(tenth, 1.0f));
  ASSERT_TRUE(m_Edits.Step(CNudgeEdits::STEP_Z_MINUS));
  EXPECT_EQ(one.GetCityPosition(), CMapPoint(tenth, static_cast<float>(1.0 - static_cast<double>(0.1f))));

  ASSERT_TRUE(m_Edits.SelectOption(CNudgeEdits::OPTION_UNIT));
  EXPECT_FALSE(m_Edits.Step(CNudgeEdits::STEP_ZERO));
  ASSERT_TRUE(m_Edits.Step(CNudgeEdits::STEP_X_MINUS));
  ASSERT_TRUE(m_Edits.Step(CNudgeEdits::STEP_Z_PLUS));
  // From (2, 1), one step left and one down the map give (1, 2). That pixel is sea zone 3's, so
  // steps, unlike clicks, don't ask whose pixel they reach.
  EXPECT_EQ(one.GetUnitPosition(), (CPoint<int32_t>(1, 2))) << "whole pixels";

  ASSERT_TRUE(m_Edits.SelectOption(CNudgeEdits::OPTION_LABEL));
  ASSERT_TRUE(m_Edits.Step(CNudgeEdits::STEP_X_PLUS));
  EXPECT_EQ(one.GetTextPosition(), CMapPoint(static_cast<float>(1.0 + static_cast<double>(0.3f)), 1.0f));

  ASSERT_TRUE(m_Edits.SelectOption("naval_base"));
  one.SetBuildingPosition(NavalBase(), CMapPoint(1.0f, 2.0f));
  ASSERT_TRUE(m_Edits.Step(CNudgeEdits::STEP_Z_PLUS));
  EXPECT_EQ(one.GetNavalBasePosition(), CMapPoint(1.0f, static_cast<float>(2.0 + static_cast<double>(0.1f))));
  ASSERT_TRUE(m_Edits.Step(CNudgeEdits::STEP_UP));
  ASSERT_TRUE(m_Edits.Step(CNudgeEdits::STEP_UP));
  // Two steps up from 0, narrowed to float after each one, as the stored value is. Up, zero and
  // down change the building's nudge and leave its position alone.
  EXPECT_EQ(one.GetBuildingNudge(NavalBase()),
            static_cast<float>(static_cast<double>(static_cast<float>(static_cast<double>(0.05f))) +
                               static_cast<double>(0.05f)));
  ASSERT_TRUE(m_Edits.Step(CNudgeEdits::STEP_ZERO));
  EXPECT_EQ(one.GetBuildingNudge(NavalBase()), 0.0f);
  ASSERT_TRUE(m_Edits.Step(CNudgeEdits::STEP_DOWN));
  EXPECT_EQ(one.GetBuildingNudge(NavalBase()), -0.05f);
  EXPECT_TRUE(m_Assertions.texts.empty());
}

TEST_F(NudgeEditsTest, TheLabelScaleStopsAtTheFirstValuePastItsBoundsAndZeroResetsIt)
{
  m_Edits.Select(&Template(1));
  ASSERT_EQ(m_Edits.GetMode(), CNudgeEdits::MODE_LABEL);
  CProvinceTemplate& one = Template(1);
  // Forty steps of 0.1 from 1.0 would reach 5.0 without a bound. The checks allow a window one
  // step wide, because accumulated float rounding decides whether the last step lands on the bound
  // or just past it.
  for (int i = 0; i < 40; ++i)
    m_Edits.Step(CNudgeEdits::STEP_UP);
  EXPECT_GE(one.GetTextScale(), 3.0f);
  EXPECT_LT(one.GetTextScale(), 3.1f);
  m_Edits.Step(CNudgeEdits::STEP_ZERO);
  EXPECT_EQ(one.GetTextScale(), 1.0f);
  for (int i = 0; i < 40; ++i)
    m_Edits.Step(CNudgeEdits::STEP_DOWN);
  EXPECT_LE(one.GetTextScale(), 0.3f);
  EXPECT_GT(one.GetTextScale(), 0.2f);
}

TEST_F(NudgeEditsTest, RotationStepsWrapAroundTheCircle)
{
  m_Edits.Select(&Template(1));
  CProvinceTemplate& one = Template(1);
  // Five steps of -5 from 0: the first gives -5, shown as 355, and the last ends at 360 - 25 =
  // 335.
  for (const int32_t expected : {355, 350, 345, 340, 335})
    EXPECT_EQ(m_Edits.Rotate(-5), expected);
  EXPECT_EQ(m_Edits.GetLabelDegrees(), 335) << "the label turned with them";

  struct SCase
  {
    int32_t from;
    int32_t step;
    int32_t shown;
  };
  for (const SCase& c : {SCase{10, -45, 325}, SCase{100, -45, 55}, SCase{350, 45, 35}, SCase{0, 5, 5}})
  {
    one.SetTextRotation(static_cast<float>(c.from / 360.0 * 6.2831854820251465));
    const int32_t shown = m_Edits.Rotate(c.step);
    // The angle is kept as float radians, so it can come back a hair under a whole degree and show
    // one less: 100 - 45 may read 55 or 54.
    EXPECT_TRUE(shown == c.shown || shown == c.shown - 1) << c.from << " " << c.step << ": " << shown;
  }

  // Out of the label mode only the display counts, from 0.
  ASSERT_TRUE(m_Edits.SelectOption(CNudgeEdits::OPTION_CITY));
  const float rotation = one.GetTextRotation();
  EXPECT_EQ(m_Edits.Rotate(45), 45);
  // Each call starts again from 0: after 45, a step of -5 shows 355 and not 40.
  EXPECT_EQ(m_Edits.Rotate(-5), 355);
  EXPECT_EQ(one.GetTextRotation(), rotation);
}

TEST_F(NudgeEditsTest, TheNavalBaseGoesOnlyOnLandAndItsWarningReadsTheSea)
{
  m_Edits.Select(&Template(2));
  ASSERT_TRUE(m_Edits.SelectOption("naval_base"));
  Template(2).SetBuildingPosition(NavalBase(), CMapPoint(6.0f, 2.0f));
  EXPECT_FALSE(m_Edits.IsNavalBaseOnLand()) << "row 2 is sea zone 4";

  EXPECT_EQ(m_Edits.Click(&Template(2), 5, 1), CNudgeEdits::CLICK_MOVED);
  EXPECT_EQ(Template(2).GetNavalBasePosition(), CMapPoint(5.0f, 1.0f));
  EXPECT_EQ(Template(2).GetLinkedProvinceId(), 2);
  EXPECT_TRUE(m_Edits.IsNavalBaseOnLand());
  // The click is on province 1, yet province 2 stays picked and it is its base that moves to (1,
  // 1).
  EXPECT_EQ(m_Edits.Click(&Template(1), 1, 1), CNudgeEdits::CLICK_MOVED)
      << "with the naval base chosen any land click places it";
  EXPECT_EQ(m_Edits.GetSelected(), &Template(2));

  // Province 2 is passed each time, so the pixel decides: (5, 2) is sea, and the other two have x
  // or z at 0. Where city mode ignores such an edge click, this mode drops the pick.
  for (const auto& [x, z] : {std::pair{5, 2}, std::pair{0, 1}, std::pair{3, 0}})
  {
    // Each refused click clears the pick, so it has to be made again; the naval base stays chosen
    // throughout.
    m_Edits.Select(&Template(2));
    EXPECT_EQ(m_Edits.Click(&Template(2), x, z), CNudgeEdits::CLICK_DESELECTED) << x << " " << z;
    EXPECT_EQ(m_Edits.GetSelected(), nullptr);
  }
  // Still where the last land click put it: the three refused clicks moved nothing.
  EXPECT_EQ(Template(2).GetNavalBasePosition(), CMapPoint(1.0f, 1.0f));
}

class NudgeSaveTest : public NudgeEditsTest
{
protected:
  void SetUp() override
  {
    NudgeEditsTest::SetUp();
    // The process id keeps test processes running side by side out of each other's folder.
    m_Root = fs::path(testing::TempDir()) / ("nudge_test_" + std::to_string(getpid()));
    fs::remove_all(m_Root);
    fs::create_directories(m_Root / "map");
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString folder(m_Root.string());
    VirtualFileSystem::SetSearchPath(&folder, 1, nullptr, false, false);
    VirtualFileSystem::SetWriteFolder(folder, false);
    CreateDirectorySettings();
  }
  void TearDown() override
  {
    // Taken down in the reverse order of SetUp, so the settings go while the file system they were
    // created on is still up.
    DestroyDirectorySettings();
    VirtualFileSystem::Shutdown();
    fs::remove_all(m_Root);
    NudgeEditsTest::TearDown();
  }
  fs::path m_Root;
};

TEST_F(NudgeSaveTest, SaveWritesTheMovedPositionsAndAnswersWithTheConsoleLine)
{
  MapTestAccess::SetPositionsFile(m_Map, "map/positions.txt");
  m_Edits.Select(&Template(1));
  // The first pick chose the label, so this step and the rotation both edit province 1's label.
  m_Edits.Step(CNudgeEdits::STEP_Z_PLUS);
  m_Edits.Rotate(45);
  EXPECT_EQ(m_Edits.Save().GetString(), std::string("Positions saved!.\n"));
  std::ifstream in(m_Root / "map" / "positions.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file is read in binary and has CRLF line ends; dropping the '\r' lets the searches below
  // use plain '\n'.
  std::erase(text, '\r');
  EXPECT_NE(text.find("#PROV1\n1 = "), std::string::npos) << text;
  // 45 / 360 of a full turn of 6.2832 is 0.7854 radians.
  EXPECT_NE(text.find("text_rotation=0.785"), std::string::npos) << text;
  EXPECT_NE(text.find("#PROV7"), std::string::npos) << "every province from id 1";
  // Province 0 is not written. The search would also match an id ending in 0, such as "10 = ", so
  // the drawn map must keep its ids below 10.
  EXPECT_EQ(text.find("0 = "), std::string::npos);

  MapTestAccess::SetPositionsFile(m_Map, "missing/folder/positions.txt");
  // With the whole root gone the write has no folder to land in. TearDown removes the root again,
  // which is no error when it is already missing.
  fs::remove_all(m_Root);
  EXPECT_EQ(m_Edits.Save().GetString(), std::string()) << "a file that cannot be written is no success";
}
} // namespace
