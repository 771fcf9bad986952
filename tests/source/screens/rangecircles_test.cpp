// The range circles: the radar mode's two discs round a radar station, chosen with the map-mode button through
// SDL's queue, and the circle sets the province manager rebuilds.
#include "screens/ingamescreen.h"

#include "country/country.h"
#include "economy/building.h"
#include "graphics/areacircle.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Sets up a radar station in one province and compares what the province manager holds with what
// reaches the screen, then checks the circle object by itself. The radar test goes through the
// fixture: a mode is chosen by a click, the manager's circle list is read, and two pictures of the
// same view are compared. Its steps build on each other, since the station, the camera and the
// chosen mode carry over from one check to the next.
constexpr int32_t EASTGATE = 6;

class RangeCirclesTest : public SdlClickTest<InGameScreenTest>
{
protected:
  // Compares entry by entry over the length of the first image, so the second must be at least as
  // long; both come from the same 1024 by 768 read.
  static int32_t Differing(const SImage& a, const SImage& b)
  {
    int32_t count = 0;
    for (size_t index = 0; index < a.pixels.size(); ++index)
      count += a.pixels[index] != b.pixels[index] ? 1 : 0;
    return count;
  }
  SImage Drawn()
  {
    // The cursor is parked at one fixed place for each picture, so that hovering adds no
    // difference between two of them.
    Mouse().SetPosition({512, 700});
    EXPECT_TRUE(m_Application->RunPass());
    EXPECT_TRUE(m_Application->RunPass());
    return ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768);
  }
  // The button is found by a name built from the mode's number. A failed ASSERT leaves just this
  // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
  void ChooseMode(CInGameScreen& screen, int32_t mode)
  {
    const CString name = CString("mapmode_") + CString(CInGameScreen::GetButtonOfMapMode(mode));
    CButton* button = screen.GetMenuBar()->GetButton(name.GetCharPtr());
    ASSERT_NE(button, nullptr) << name.GetCharPtr();
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
    ASSERT_EQ(screen.GetMapMode(), mode);
  }
};
} // namespace

TEST_F(RangeCirclesTest, TheRadarModeShowsTwoDiscsRoundAProvincesRadarStationUntilAnotherModeIsChosen)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CProvinceManager& manager = screen.GetGraphicalMap()->GetProvinceManager();
  CProvince& eastgate = *State().GetProvince(EASTGATE);
  CProvinceBuilding* radar = eastgate.GetBuilding(CBuildingDataBase::GetInstance()->GetBuilding("radar_station"));
  ASSERT_NE(radar, nullptr);
  radar->SetLevels(CFixedPoint::FromRaw(1000), CFixedPoint::FromRaw(1000));
  // Refreshed after the new levels and before the country's list of radar provinces is read, which
  // the circles depend on.
  eastgate.UpdateModifiers();
  ASSERT_TRUE(screen.GetPlayerTag().GetCountry()->GetRadarProvinces().Contains(EASTGATE));
  const CPoint<int32_t> at = eastgate.GetTemplate()->GetUnitPosition();
  screen.GetMapCamera()->SetHeight(60.0f);
  screen.GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));

  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 6));
  // Range 1 × the define's 0.2: discs of 50 and 70 pixels, a quarter of that drawn.
  ASSERT_EQ(manager.GetRadarCircles().size(), 2u);
  std::vector<float> radii;
  for (const auto& entry : manager.GetRadarCircles())
  {
    EXPECT_EQ(entry.province, EASTGATE);
    radii.push_back(entry.circle->GetScale());
  }
  // A quarter of 50 is 12.5 and of 70 is 17.5. Both are exact as floats, so plain equality holds;
  // the smaller disc comes first.
  EXPECT_EQ(radii, (std::vector<float>{12.5f, 17.5f}));
  EXPECT_EQ(manager.GetObjectCount(EASTGATE), 2) << "the circles stand in the province";
  const SImage circles = Drawn();
  ExpectGoldenImage("screens/radar_circles.png", circles);
  // Cleared directly, without leaving the mode, so the map's colouring stays as it was and the two
  // pictures differ by the discs.
  manager.ClearRadarCircles();
  EXPECT_EQ(manager.GetObjectCount(EASTGATE), 0);
  const SImage plain = Drawn();
  EXPECT_GT(Differing(circles, plain), 1500) << "the discs cover the land round the station";

  // Shown again, then gone with the next mode; a country without radar gets none.
  manager.CreateRadarStationObjects();
  EXPECT_EQ(manager.GetRadarCircles().size(), 2u);
  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 1));
  EXPECT_TRUE(manager.GetRadarCircles().empty());
  // Default fixed-point values are 0, which takes the station's range away. Mode 1 has already
  // emptied the list, so an empty list after mode 6 means that nothing was built.
  radar->SetLevels(CFixedPoint(), CFixedPoint());
  eastgate.UpdateModifiers();
  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 6));
  EXPECT_TRUE(manager.GetRadarCircles().empty());
}

TEST_F(RangeCirclesTest, AUnitRangeKindOtherThanAirOrNavalOnlyClearsAndACircleRebuildsOnlyForANewRadius)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CProvinceManager& manager = screen.GetGraphicalMap()->GetProvinceManager();
  manager.CreateUnitRangeCircles(6);
  manager.CreateUnitRangeCircles(5);
  EXPECT_TRUE(manager.GetUnitRangeCircles().empty());

  CAreaCircleObject circle(GetTorGraphics(), nullptr);
  // The count is taken as a baseline, so the checks don't depend on how much the constructor
  // builds.
  const int32_t built = circle.GetBuildCount();
  circle.SetScale(0.0f);
  EXPECT_EQ(circle.GetBuildCount(), built) << "radius 0 from the start";
  circle.SetScale(4.0f);
  // The second call repeats the radius and must not build again: two calls, one build.
  circle.SetScale(4.0f);
  EXPECT_EQ(circle.GetBuildCount(), built + 1);
  EXPECT_EQ(circle.GetScale(), 4.0f);
  // The square's corners at (±r, ±r), the picture's (0, 0) corner on each, its (1, 1) corner at the centre.
  const auto& v = circle.GetVertices();
  EXPECT_EQ(v[4].x, -4.0f);
  EXPECT_EQ(v[4].z, -4.0f);
  EXPECT_EQ(v[8].x, 4.0f);
  EXPECT_EQ(v[8].z, 4.0f);
  // Vertex 0 is the centre. A sum of 2 stands for (1, 1) and a sum of 0 for (0, 0), as long as
  // both coordinates lie between 0 and 1.
  EXPECT_EQ(v[0].u + v[0].v, 2.0f);
  for (const size_t corner : {2u, 4u, 6u, 8u})
    EXPECT_EQ(v[corner].u + v[corner].v, 0.0f) << corner;
  EXPECT_FALSE(circle.IsVisible()) << "a new circle is neither enabled nor shown";
  circle.SetAlwaysVisible(true);
  EXPECT_TRUE(circle.IsVisible());
}
