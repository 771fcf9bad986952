// The icons of the air, naval and espionage modes, chosen with their map-mode buttons through SDL's queue, from
// the week's ended battles and the player's spy actions; and the registry of the map objects standing in a
// province.
#include "screens/ingamescreen.h"

#include "combat/combat.h"
#include "combat/combathistory.h"
#include "combat/combatmanager.h"
#include "country/country.h"
#include "espionage/spypresence.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "scene/3dobject.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The sample world in 1936: Eastgate's country (the player, EGT) owns 6 to 8 and fights Dunmere (DUN, 9);
// Westmarch (WMA, 1 and 2) and Lakeland (LKL, 3 to 5) are at peace with both.
constexpr int32_t EASTGATE = 6;
constexpr int32_t WESTMARK = 1;
constexpr int32_t AMBERTON = 3;
constexpr int32_t DUNMERE = 9;

using Icon = CProvinceGraphics::EIcon;

// The tests that look at icons fill the combat history or the spy presences first and click the
// mode's button afterwards. Showing then reads which provinces' entries carry an icon, and Drawn
// gives the picture of the same state.
class MapIconsTest : public SdlClickTest<InGameScreenTest>
{
protected:
  struct SBattle
  {
    // One of CCombat's KIND_ values, which SetHistory writes as a plain number into the script's
    // type field.
    int32_t kind;
    int32_t province;
    const char* attacker;
    const char* defender;
    bool convoy;
  };
  // The week's history holds these battles, ended today.
  static void SetHistory(const std::vector<SBattle>& battles)
  {
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    CCombatHistory& history = state.GetCombatManager().GetHistory();
    // SetHistory runs several times within one test, so the battles of the call before must go
    // first or they could be counted in the size check at the end.
    history.Clear();
    // Builds the script block the history reads itself from. An air battle at Amberton becomes {
    // location = 3 attacker = "LKL" defender = "DUN" end_date = "<today>" type = <kind> }, and
    // convoy = yes is written only when the flag is set.
    std::string text = "history = {";
    for (const SBattle& b : battles)
      text += std::string(" { location = ") + std::to_string(b.province) + " attacker = \"" + b.attacker +
              "\" defender = \"" + b.defender + "\" end_date = \"" + state.GetCurrentDate().ToText().GetCharPtr() +
              "\"" + (b.convoy ? " convoy = yes" : "") + " type = " + std::to_string(b.kind) + " }";
    MakeReader(text + " }")->ReadObject(history);
    // A battle lost in reading would let a check for "no icon" pass for the wrong reason. A failed
    // ASSERT leaves only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(history.GetEntries().GetSize(), static_cast<int32_t>(battles.size()));
  }
  static int32_t Differing(const SImage& a, const SImage& b)
  {
    int32_t count = 0;
    // The first image's size sets the range, so the second must hold at least as many pixels.
    // Images from Drawn meet this, being read at 1024 by 768.
    for (size_t index = 0; index < a.pixels.size(); ++index)
      count += a.pixels[index] != b.pixels[index] ? 1 : 0;
    return count;
  }
  SImage Drawn()
  {
    // The last click left the mouse on a menu bar button. Parking it at one fixed point keeps its
    // position from making two pictures differ.
    Mouse().SetPosition({512, 700});
    // EXPECT and not ASSERT, since a function that returns a value cannot use GoogleTest's fatal
    // checks.
    EXPECT_TRUE(m_Application->RunPass());
    EXPECT_TRUE(m_Application->RunPass());
    return ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768);
  }
  void ChooseMode(CInGameScreen& screen, int32_t mode)
  {
    // Buttons are numbered apart from map modes, so the mode is first turned into its button's
    // number: the name is "mapmode_" and that number, not the mode itself.
    const CString name = CString("mapmode_") + CString(CInGameScreen::GetButtonOfMapMode(mode));
    CButton* button = screen.GetMenuBar()->GetButton(name.GetCharPtr());
    ASSERT_NE(button, nullptr) << name.GetCharPtr();
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
    // Holds also when the mode was already on: a second click must keep it, which the espionage
    // test relies on to refresh its marks.
    ASSERT_EQ(screen.GetMapMode(), mode);
  }
  // Gives province ids in the order of the manager's entries, each entry at most once, however
  // many battles led to its icon. Null entries are skipped.
  static std::vector<int32_t> Showing(CProvinceManager& manager, Icon kind)
  {
    std::vector<int32_t> ids;
    for (const CProvinceGraphics* entry : manager.GetEntries())
      if (entry != nullptr && entry->GetIcon(kind) != nullptr)
        ids.push_back(entry->GetProvinceId());
    return ids;
  }
  void TearDown() override
  {
    // The state may not exist if the launch failed. The history is emptied before the base class
    // tears down, while the state can still be reached.
    if (CCurrentGameState* state = CCurrentGameState::GetExisting())
      state->GetCombatManager().GetHistory().Clear();
    SdlClickTest<InGameScreenTest>::TearDown();
  }
};
} // namespace

TEST_F(MapIconsTest, TheAirModeShowsTheWeeksBombingsAndAirBattlesByThePlayersSideInThemUntilAnotherModeIsChosen)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CProvinceManager& manager = screen.GetGraphicalMap()->GetProvinceManager();
  // The war decides whose side a battle is on: it makes LKL's attack on DUN at Amberton count for
  // the player, while WMA against LKL shows nothing.
  ASSERT_TRUE(CCountryTag::Find("EGT").GetCountry()->IsEnemy(CCountryTag::Find("DUN")));
  ASSERT_NO_FATAL_FAILURE(SetHistory({
      {CCombat::KIND_LAND_BOMBING, EASTGATE, "DUN", "EGT", false},
      {CCombat::KIND_GROUND_BOMBING, EASTGATE, "DUN", "EGT", false},
      // Between two countries the player neither fights beside nor against.
      {CCombat::KIND_AIR, WESTMARK, "WMA", "LKL", false},
      {CCombat::KIND_NAVAL_BOMBING, DUNMERE, "EGT", "DUN", false},
      // The player is the defender's enemy.
      {CCombat::KIND_AIR, AMBERTON, "LKL", "DUN", false},
      // Land and naval battles are not the air mode's.
      {CCombat::KIND_LAND, WESTMARK, "DUN", "EGT", false},
  }));
  const CPoint<int32_t> at = State().GetProvince(EASTGATE)->GetTemplate()->GetUnitPosition();
  // The camera must look closely at Eastgate before any picture is taken, as both the golden image
  // and the pixel counts below depend on its icons being in view.
  screen.GetMapCamera()->SetHeight(60.0f);
  screen.GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));

  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 18));
  EXPECT_EQ(Showing(manager, CProvinceGraphics::ICON_AIR_BOMBED_US), std::vector<int32_t>{EASTGATE});
  EXPECT_EQ(Showing(manager, CProvinceGraphics::ICON_AIR_BOMBED_THEM), std::vector<int32_t>{DUNMERE});
  EXPECT_EQ(Showing(manager, CProvinceGraphics::ICON_AIR_BATTLE), std::vector<int32_t>{AMBERTON});
  const SImage icons = Drawn();
  ExpectGoldenImage("screens/air_icons.png", icons);
  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 1));
  for (const Icon kind :
       {CProvinceGraphics::ICON_AIR_BOMBED_US, CProvinceGraphics::ICON_AIR_BOMBED_THEM, CProvinceGraphics::ICON_AIR_BATTLE})
    EXPECT_TRUE(Showing(manager, kind).empty()) << kind;
  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 18));
  const SImage again = Drawn();
  EXPECT_EQ(Differing(icons, again), 0) << "the mode chosen again shows the same icons";
  // Mode 18 stays on while only its icons are removed, so the difference in the next picture comes
  // from the icons being drawn and not merely registered.
  manager.ClearAirIcons();
  EXPECT_GT(Differing(icons, Drawn()), 200) << "the icons stand over Eastgate";

  // A history date applied (the set-up screens) leaves no mode's objects and the default colours.
  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 18));
  // Without icons present here, the empty list after the reset would prove nothing.
  ASSERT_FALSE(Showing(manager, CProvinceGraphics::ICON_AIR_BOMBED_US).empty());
  screen.GetGraphicalMap()->ResetMapMode();
  EXPECT_TRUE(Showing(manager, CProvinceGraphics::ICON_AIR_BOMBED_US).empty());
  EXPECT_FALSE(screen.GetGraphicalMap()->IsSiloSwitchOn());
  const CProvinceGraphics& eastgate = *manager.Get(EASTGATE);
  EXPECT_EQ(eastgate.GetMapColor(), CCountryTag::Find("EGT").GetCountry()->GetColor().ToArgb());
}

TEST_F(MapIconsTest, TheNavalModeFlagsEachConvoyOrRaiderBattleOnceByThePlayersSide)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CProvinceManager& manager = screen.GetGraphicalMap()->GetProvinceManager();
  struct SCase
  {
    const char* attacker;
    const char* defender;
    bool convoy;
    Icon shown;
  };
  // At Westmark, a province of neither side, so that only the sides decide.
  const std::vector<SCase> cases = {
      {"EGT", "WMA", true, CProvinceGraphics::ICON_CONVOY_SUNK},
      {"WMA", "EGT", true, CProvinceGraphics::ICON_CONVOY_RAIDED},
      {"EGT", "WMA", false, CProvinceGraphics::ICON_RAIDER_ATTACKED},
      {"WMA", "EGT", false, CProvinceGraphics::ICON_RAIDER_DEFENDED},
      // Against the player's enemy counts as the player's attack.
      {"WMA", "DUN", true, CProvinceGraphics::ICON_CONVOY_SUNK},
  };
  const std::vector<Icon> kinds = {CProvinceGraphics::ICON_CONVOY_SUNK, CProvinceGraphics::ICON_CONVOY_RAIDED,
                                   CProvinceGraphics::ICON_RAIDER_ATTACKED, CProvinceGraphics::ICON_RAIDER_DEFENDED};
  for (const SCase& c : cases)
  {
    // Twice the same battle still sets one flag; a bombing at sea is not a naval battle.
    ASSERT_NO_FATAL_FAILURE(SetHistory({{CCombat::KIND_NAVAL, WESTMARK, c.attacker, c.defender, c.convoy},
                                        {CCombat::KIND_NAVAL, WESTMARK, c.attacker, c.defender, c.convoy},
                                        {CCombat::KIND_NAVAL_BOMBING, AMBERTON, c.attacker, c.defender, c.convoy}}));
    ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 19));
    // All four kinds are checked in each case, so a flag of the wrong kind is noticed too. An icon
    // set by the naval bombing would add Amberton's 3 to a list.
    for (const Icon kind : kinds)
      EXPECT_EQ(Showing(manager, kind), kind == c.shown ? std::vector<int32_t>{WESTMARK} : std::vector<int32_t>{})
          << c.attacker << " against " << c.defender << (c.convoy ? " convoy, icon " : ", icon ") << kind;
    // Leaving the mode takes its flags away, so the next case starts from a clean map.
    ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 1));
    for (const Icon kind : kinds)
      EXPECT_TRUE(Showing(manager, kind).empty()) << kind;
  }
}

TEST_F(MapIconsTest, TheEspionageModeMarksWhereThePlayersSpyActionsRunTheLastPresenceListingAProvinceDeciding)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CProvinceManager& manager = screen.GetGraphicalMap()->GetProvinceManager();
  CCountry& player = *CCountryTag::Find("EGT").GetCountry();
  const CTorDate today = State().GetCurrentDate();
  // Spies in Dunmere's country let its provinces hold spy actions; Lakeland's are not spied on.
  CSpyPresence& inDun = *player.GetSpyPresence(CCountryTag::Find("DUN"));
  inDun.SetLevel(CFixedPoint(3));
  inDun.SetMission(SPYMISSION_SPY_ACTION);
  inDun.AddCard("sabotage", 1, DUNMERE, 1, today);
  CSpyPresence& inLkl = *player.GetSpyPresence(CCountryTag::Find("LKL"));
  inLkl.SetMission(SPYMISSION_SPY_ACTION);
  inLkl.AddCard("sabotage", 2, AMBERTON, 1, today);
  // Confirms that Lakeland does not count as spied on, although the player's presence there has
  // the same mission and a card. That is why Amberton is missing from the marks below.
  ASSERT_TRUE(CCountryTag::Find("LKL").GetCountry()->GetRelationIndex().GetSpying().empty());
  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 6));
  EXPECT_EQ(Showing(manager, CProvinceGraphics::ICON_SPY_MISSION), std::vector<int32_t>{DUNMERE});

  // A presence later in the list (by its target's index) naming Dunmere without a spy action clears it.
  const CCountryTag reb = CCountryTag::Find("REB");
  // The order matters: if REB came before DUN, Dunmere's own presence would be the last to decide
  // and the mark would stay.
  ASSERT_GT(reb.GetIndex(), CCountryTag::Find("DUN").GetIndex());
  CSpyPresence& later = *player.GetSpyPresence(reb);
  later.SetMission(SPYMISSION_MILITARY);
  later.AddCard("sabotage", 3, DUNMERE, 1, today);
  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 6));
  EXPECT_TRUE(Showing(manager, CProvinceGraphics::ICON_SPY_MISSION).empty());
  // With its card gone this presence no longer names Dunmere, so the one in DUN decides again and
  // the mark returns.
  later.ClearCards();
  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 6));
  EXPECT_EQ(Showing(manager, CProvinceGraphics::ICON_SPY_MISSION), std::vector<int32_t>{DUNMERE});
  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 1));
  EXPECT_TRUE(Showing(manager, CProvinceGraphics::ICON_SPY_MISSION).empty());
}

TEST_F(MapIconsTest, TheRegistryCountsObjectsPerProvinceAndFlagsTheirProvincesToBePlacedOutOfView)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CProvinceManager& manager = screen.GetGraphicalMap()->GetProvinceManager();
  // The registry is given the addresses of these locals, so both are unregistered before the test
  // ends.
  C3dObject arrow;
  C3dObject other;
  manager.RegisterObject(EASTGATE, &arrow);
  // The same object registered again moves its entry to Dunmere. Both provinces now count 1, and
  // unregistering lowers only Dunmere's count, to 0.
  manager.RegisterObject(DUNMERE, &arrow);
  EXPECT_EQ(manager.GetObjectCount(EASTGATE), 1);
  EXPECT_EQ(manager.GetObjectCount(DUNMERE), 1);
  manager.UnregisterObject(&arrow);
  EXPECT_EQ(manager.GetObjectCount(EASTGATE), 1) << "moving an entry leaves the old count";
  EXPECT_EQ(manager.GetObjectCount(DUNMERE), 0);
  // Removing an object twice, removing one never registered and registering one in province -1
  // must all leave Eastgate's count at 1.
  manager.UnregisterObject(&arrow);
  manager.UnregisterObject(&other);
  manager.RegisterObject(-1, &other);
  manager.UnregisterObject(&other);
  EXPECT_EQ(manager.GetObjectCount(EASTGATE), 1);

  // The frame after the camera moved flags the province whose objects are placed even while it is out of view.
  const CPoint<int32_t> far = State().GetProvince(WESTMARK)->GetTemplate()->GetUnitPosition();
  screen.GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(far.x), static_cast<float>(far.y)));
  // Called for the two frames it runs; the picture is not used. Eastgate, with a count of 1, is
  // then flagged, and Dunmere, with 0, is not.
  Drawn();
  EXPECT_TRUE(manager.Get(EASTGATE)->GetProvinceObject().IsOccupied());
  EXPECT_FALSE(manager.Get(DUNMERE)->GetProvinceObject().IsOccupied());

  manager.ClearEntries();
  ASSERT_EQ(manager.GetEntries().size(), 1u);
  EXPECT_EQ(manager.GetEntries()[0], nullptr);
  EXPECT_EQ(manager.GetObjectCount(EASTGATE), 1) << "the registry outlives the entries";
  // Only the null entry is left, so this passes simply by coming back without touching it.
  manager.ShowAirIcons();
}
