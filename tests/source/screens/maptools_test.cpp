// The map tools' highlighting: the provinces a player clicks through SDL's queue while a tool collects them, the
// filter's rules and the colours a highlighted province keeps and gets back.
#include "screens/ingamescreen.h"

#include "graphics/maptools.h"
#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "province/province.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
// Id of the province that the three tests work on. The filter test asserts that it starts as the
// player's core and under the player's control; the other two rely on the same through their
// filters.
constexpr int32_t EASTGATE = 6;

class MapToolsTest : public SdlClickTest<InGameScreenTest>
{
};
} // namespace

TEST_F(MapToolsTest, AnActiveToolLightsUpTheClickedProvinceOnceAndReleasingItGivesBackItsModeColour)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CMapTools& tools = screen.GetGraphicalMap()->GetTools();
  CProvinceGraphics& entry = *screen.GetGraphicalMap()->GetProvinceObject(EASTGATE);
  const CPoint<int32_t> at = State().GetProvince(EASTGATE)->GetTemplate()->GetUnitPosition();
  // The camera is brought low over the province's unit position and a pass is run before LandOf
  // looks for a point to click. An x of -1 ends the test before any click is sent.
  screen.GetMapCamera()->SetHeight(60.0f);
  screen.GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  ASSERT_TRUE(m_Application->RunPass());
  const CPoint<int32_t> land = LandOf(EASTGATE);
  ASSERT_NE(land.x, -1);
  // Taken before anything is highlighted, as this is the colour the release further down has to
  // give back.
  const uint32_t mode = entry.GetMapColor();

  const CColor red(1.0f, 0.0f, 0.0f, 1.0f);
  tools.SetHighlightColor(red);
  tools.SetFilter(CMapTools::FILTER_CONTROLLED_LAND, screen.GetPlayerTag());
  tools.SetClickMode(CMapTools::CLICK_HIGHLIGHT);
  tools.SetActive(true);
  // Emptied first, so that the selection still being empty after the clicks shows that they did
  // not select the province.
  screen.GetSelection().Clear();
  // The second click must neither add a duplicate nor let the province go: the whole list is
  // compared with a single entry.
  for (int32_t click = 0; click < 2; ++click)
    ASSERT_NO_FATAL_FAILURE(ClickAt(land));
  EXPECT_EQ(tools.GetHighlightList(), std::vector<int32_t>{EASTGATE}) << "once, however often clicked";
  EXPECT_EQ(entry.GetMapColor(), red.ToArgb());
  EXPECT_TRUE(screen.GetSelection().IsEmpty()) << "the tool took the click";

  tools.UnhighlightProvince(EASTGATE);
  EXPECT_EQ(entry.GetMapColor(), mode) << "the mode's colour, not the highlight's";
  EXPECT_EQ(entry.GetSecondColor(), mode);
  // The release above already took the province off the list, so this arbitrary colour shows
  // whether a second release still writes to it.
  entry.SetMapColor(0x12345678u);
  tools.UnhighlightProvince(EASTGATE);
  EXPECT_EQ(entry.GetMapColor(), 0x12345678u) << "a province out of the list stays";

  // Without the tool the click selects again.
  tools.SetActive(false);
  // The list is empty by now, so a click that still reached the tool would show up as EASTGATE
  // being back in it.
  ASSERT_NO_FATAL_FAILURE(ClickAt(land));
  EXPECT_TRUE(tools.GetHighlightList().empty());
}

TEST_F(MapToolsTest, TheFilterBitsChooseTheProvincesAndTheCoreAndLandPairAsksForAForeignController)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CMapTools& tools = screen.GetGraphicalMap()->GetTools();
  const CCountryTag player = screen.GetPlayerTag();
  CProvince& own = *State().GetProvince(EASTGATE);
  ASSERT_TRUE(own.IsCoreOf(player));
  ASSERT_EQ(own.GetController(), player);
  // The two expectations are separate: candidate is the filter's own answer, highlighted is
  // whether the province really gets lit. With no flags and highlight-all at 1 they differ, false
  // against true.
  struct SCase
  {
    const char* name;
    int32_t flags;
    int32_t all;
    bool highlighted;
    bool candidate;
  };
  for (const SCase& c : {SCase{"no flag, nothing asked for", 0, 0, false, false},
                         SCase{"no flag, everything asked for", 0, 1, true, false},
                         SCase{"the core bit", CMapTools::FILTER_CORE, 0, true, false},
                         SCase{"core and land: the player controls it", CMapTools::FILTER_CORE |
                                                                            CMapTools::FILTER_CONTROLLED_LAND,
                               0, false, false},
                         SCase{"owned without core", CMapTools::FILTER_OWNED_NOT_CORE, 0, false, false},
                         SCase{"occupied", CMapTools::FILTER_OWNED_OCCUPIED, 0, false, false}})
  {
    SCOPED_TRACE(c.name);
    tools.SetFilter(c.flags, player);
    tools.SetHighlightAll(c.all);
    EXPECT_EQ(tools.IsHighlightCandidate(EASTGATE), c.candidate);
    EXPECT_EQ(tools.HighlightProvince(EASTGATE), c.highlighted);
    // Released after each case so that the next one does not find the province already lit.
    tools.UnhighlightProvince(EASTGATE);
  }
  // Taken by another country: the pair's rule lets it through.
  own.SetController(Tag("DUN"));
  // The last case left highlight-all at 0, so only the filter decides here. The same pair of flags
  // refused the province in the loop, and the controller is what has changed since.
  tools.SetFilter(CMapTools::FILTER_CORE | CMapTools::FILTER_CONTROLLED_LAND, player);
  EXPECT_TRUE(tools.IsHighlightCandidate(EASTGATE));
  EXPECT_TRUE(tools.HighlightProvince(EASTGATE));
  own.SetController(player);
}

// In region granularity a pick takes the province's whole region and lights every qualifying province of it; with
// toggling a second pick lets the province, or the region with its provinces, go again, without it nothing changes.
TEST_F(MapToolsTest, APickTakesTheProvinceOrItsRegionAndTogglingLetsItGo)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CMapTools& tools = screen.GetGraphicalMap()->GetTools();
  tools.SetFilter(CMapTools::FILTER_CORE, screen.GetPlayerTag());
  CRegion* region = State().GetProvince(EASTGATE)->GetRegion();
  ASSERT_NE(region, nullptr);
  for (const bool toggle : {false, true})
  {
    SCOPED_TRACE(toggle ? "toggling" : "keeping");
    tools.SetTogglePicking(toggle);
    tools.SetGranularity(CMapTools::GRANULARITY_PROVINCE);
    EXPECT_TRUE(tools.PickAt(EASTGATE));
    // PickAt tells whether the pick changed anything: the second one returns false when keeping
    // and true when toggling, where it has released the province.
    EXPECT_EQ(tools.PickAt(EASTGATE), toggle);
    EXPECT_EQ(tools.IsHighlighted(EASTGATE), !toggle);
    tools.UnhighlightProvince(EASTGATE);

    tools.SetGranularity(CMapTools::GRANULARITY_REGION);
    EXPECT_TRUE(tools.PickAt(EASTGATE));
    EXPECT_EQ(tools.GetPickedRegions(), std::vector<CRegion*>{region});
    // Copied in the region's own order, which the highlight list must match because vectors
    // compare element by element. The copy also stays whole while the provinces are released
    // below.
    std::vector<int32_t> members;
    for (const int32_t id : region->GetProvinces())
      members.push_back(id);
    EXPECT_EQ(tools.GetHighlightList(), members) << "the whole region, the player's cores all";
    EXPECT_EQ(tools.PickAt(members.back()), toggle) << "any province of the region";
    EXPECT_EQ(tools.GetPickedRegions().empty(), toggle);
    EXPECT_EQ(tools.GetHighlightList().empty(), toggle);
    for (const int32_t id : members)
      tools.UnhighlightProvince(id);
    // Picked regions are held apart from the highlighted provinces. A region left over from the
    // keeping round would make the toggling round's first region pick release it instead of taking
    // it.
    tools.ClearPickedRegions();
  }
  tools.SetTogglePicking(false);
  tools.SetGranularity(CMapTools::GRANULARITY_PROVINCE);
}
