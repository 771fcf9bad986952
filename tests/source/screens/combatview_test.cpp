// The combat view on the sample world launched from the setup room: selecting a battle on the map opens its view,
// which shows the balance of strength, the combat width and the battlefield by the battle's kind, closes at once
// when the battle is deselected, one frame after its close button, and when the battle is over; its retreat
// button takes the player's units of both sides out by one command, and allies' units fight on.
#include "screens/combat/combatview.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/combatmanager.h"
#include "commands/combatcommands.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/screens/screenfixture.h"
#include "support/commandroundtrip.h"
#include "support/scriptio.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int32_t EASTGATE = 6;
constexpr int32_t DUNMERE = 9;

class CombatViewTest : public InGameScreenTest
{
protected:
  static CUnit* FindUnit(int32_t province, const char* owner, bool navy)
  {
    for (CUnit* unit : Tag(owner).GetCountry()->GetUnits())
      if (unit != nullptr && !unit->GetSubUnits().empty() && (navy ? unit->IsNavy() : unit->GetUnitKind() == CUnit::KIND_DIVISION) &&
          (province == 0 || unit->GetLocation() == State().GetProvince(province)))
        return unit;
    return nullptr;
  }
  void Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    Frame();
  }
  // Eastgate's division in Eastgate attacks Dunmere's in Dunmere.
  CCombat* StartLandBattle()
  {
    m_Attacker = FindUnit(EASTGATE, "EGT", false);
    m_Defender = FindUnit(DUNMERE, "DUN", false);
    EXPECT_NE(m_Attacker, nullptr);
    EXPECT_NE(m_Defender, nullptr);
    return m_Attacker != nullptr && m_Defender != nullptr ? StartBattle(CCombat::KIND_LAND, m_Attacker, m_Defender)
                                                          : nullptr;
  }
  CCombat* StartBattle(int32_t kind, CUnit* attacker, CUnit* defender)
  {
    CCombat* battle =
        State().GetCombatManager().CreateCombat(State().GetProvince(DUNMERE), kind, attacker, defender);
    EXPECT_NE(battle, nullptr);
    return battle;
  }
  void Frame() { ASSERT_TRUE(m_Application->RunPass()); }
  void SelectBattle(CCombat& battle)
  {
    m_Screen->Deselect(nullptr);
    m_Screen->GetSelection().Add(battle);
  }
  CCombatView* View() const { return m_Screen->GetCombatView(); }
  static bool IsShownIcon(const CFixedWindow& window, const char* name)
  {
    const CIcon* icon = window.GetIcon(name);
    return icon != nullptr && icon->IsVisible();
  }

  CInGameScreen* m_Screen = nullptr;
  CUnit* m_Attacker = nullptr;
  CUnit* m_Defender = nullptr;
};
} // namespace

TEST(CombatViewProgressTest, TheBarShowsTheAttackersShareInWholePercentTruncated)
{
  const std::vector<std::pair<int32_t, int32_t>> cases = {{500, 50}, {0, 0}, {1000, 100}, {333, 33}, {999, 99}};
  for (const auto& [share, shown] : cases)
    EXPECT_EQ(CCombatView::GetProgressValue(share), shown) << share;
}

// A land battle selected: its view with the land background and the field, its name, the bar and the width; the
// close button closes it one frame later, deselecting at once, and the battle's end at the next frame.
TEST_F(CombatViewTest, ASelectedLandBattleShowsItsViewUntilDeselectedClosedOrOver)
{
  Launch();
  CCombat* battle = StartLandBattle();
  ASSERT_NE(battle, nullptr);
  SelectBattle(*battle);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->GetCombat(), battle);
  CFixedWindow& window = *View()->GetWindow();
  EXPECT_EQ(window.GetName().GetString(), CCombatView::NAME);
  EXPECT_EQ(window.GetInstantTextBox("label_battlename")->GetText(),
            CString("\xA7" "F") + battle->GetName() + CString("\xA7" "W"));
  EXPECT_TRUE(IsShownIcon(window, "combat_bg"));
  EXPECT_FALSE(IsShownIcon(window, "combat_naval_bg"));
  EXPECT_FALSE(IsShownIcon(window, "combat_air_bg"));
  EXPECT_TRUE(IsShownIcon(window, "combat_terrain")) << "the terrain's sprite without a picture file";
  EXPECT_TRUE(View()->GetPictureFile().IsEmpty());
  EXPECT_NE(window.GetWindow("attacker"), nullptr);
  EXPECT_NE(window.GetWindow("defender"), nullptr);
  Frame();
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->GetShownProgress(), CCombatView::GetProgressValue(battle->GetAttackerShare().GetRaw()));
  EXPECT_EQ(window.GetIcon("combat_progress")->GetFrame(), View()->GetShownProgress());
  EXPECT_TRUE(window.GetInstantTextBox("combat_width")->GetText().GetString().rfind("\xA7" "F", 0) == 0);

  // Close: one more frame.
  SClickAccess::Click(window.GetButton("closebutton"));
  EXPECT_NE(View(), nullptr);
  Frame();
  EXPECT_EQ(View(), nullptr);
  EXPECT_FALSE(m_Screen->GetSelection().Contains(*battle));

  // Deselected on the map: at once.
  SelectBattle(*battle);
  ASSERT_NE(View(), nullptr);
  m_Screen->Deselect(nullptr);
  EXPECT_EQ(View(), nullptr);

  // Over: a side without units.
  SelectBattle(*battle);
  ASSERT_NE(View(), nullptr);
  std::vector<CUnit*> defenders;
  for (CUnit* unit : battle->GetDefender()->GetUnits())
    defenders.push_back(unit);
  for (CUnit* unit : defenders)
    battle->RemoveUnitFromBattle(unit, false, true);
  Frame();
  EXPECT_EQ(View(), nullptr);
}

// A land battle in a province with a picture file shows the picture; a naval battle shows the sea with its
// background, and its retreat button waits for the fourth round; a bombing shows the air layout without a field.
TEST_F(CombatViewTest, TheLayoutFollowsTheKindAndANavalBattleAllowsRetreatFromItsFourthRound)
{
  const std::string picture = std::string(CCombatView::PICTURE_PREFIX) + std::to_string(DUNMERE) + ".dds";
  std::filesystem::create_directories((m_Root / "data" / picture).parent_path());
  std::filesystem::copy_file(std::filesystem::path(KESTREL_DATA_DIR) / "gfx" / "loadingscreens" / "loading_1.dds",
                             m_Root / "data" / picture);
  Launch();
  CUnit* attacker = FindUnit(EASTGATE, "EGT", false);
  CUnit* defender = FindUnit(DUNMERE, "DUN", false);
  CCombat* land = StartBattle(CCombat::KIND_LAND, attacker, defender);
  ASSERT_NE(land, nullptr);
  SelectBattle(*land);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->GetPictureFile().GetString(), picture);
  EXPECT_TRUE(IsShownIcon(*View()->GetWindow(), "combat_terrain"));
  m_Screen->Deselect(nullptr);

  CUnit* fleet = FindUnit(0, "EGT", true);
  CUnit* enemyFleet = FindUnit(0, "DUN", true);
  ASSERT_NE(fleet, nullptr);
  ASSERT_NE(enemyFleet, nullptr);
  CCombat* naval = StartBattle(CCombat::KIND_NAVAL, fleet, enemyFleet);
  ASSERT_NE(naval, nullptr);
  SelectBattle(*naval);
  ASSERT_NE(View(), nullptr);
  const CFixedWindow& window = *View()->GetWindow();
  EXPECT_TRUE(IsShownIcon(window, "combat_naval_bg"));
  EXPECT_FALSE(IsShownIcon(window, "combat_bg"));
  EXPECT_TRUE(IsShownIcon(window, "combat_terrain"));
  for (int32_t round = 1; round <= 4; ++round)
  {
    naval->SetDuration(round);
    Frame();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetWindow()->GetButton("retreat_button")->IsDisabledState(), round < 4) << round;
  }
  m_Screen->Deselect(nullptr);

  CCombat* bombing = StartBattle(CCombat::KIND_GROUND_BOMBING, fleet, defender);
  ASSERT_NE(bombing, nullptr);
  ASSERT_TRUE(bombing->IsBombing());
  SelectBattle(*bombing);
  ASSERT_NE(View(), nullptr);
  EXPECT_TRUE(IsShownIcon(*View()->GetWindow(), "combat_air_bg"));
  EXPECT_FALSE(IsShownIcon(*View()->GetWindow(), "combat_terrain"));
  EXPECT_FALSE(IsShownIcon(*View()->GetWindow(), "combat_bg"));
  m_Screen->Deselect(nullptr);
}

// A land battle in a province without a picture file whose ground has no sprite either: no picture, and one line
// that says so.
TEST_F(CombatViewTest, ABattlefieldWithoutPictureOrTerrainSpriteShowsNothingAndLogsOneLine)
{
  Launch();
  CProvinceTemplate* field = State().GetProvince(DUNMERE)->GetTemplate();
  CTerrain* ground = field->GetTerrain();
  field->SetTerrain(nullptr);
  CCombat* battle = StartLandBattle();
  field->SetTerrain(ground);
  ASSERT_NE(battle, nullptr);
  ASSERT_EQ(battle->GetTerrain(), nullptr);
  SelectBattle(*battle);
  ASSERT_NE(View(), nullptr);
  Frame();
  ASSERT_NE(View(), nullptr);
  EXPECT_FALSE(IsShownIcon(*View()->GetWindow(), "combat_terrain"));
  EXPECT_TRUE(View()->GetPictureFile().IsEmpty());
  int32_t lines = 0;
  for (const std::string& line : Logged(LOG_ERROR))
    lines += line.find("No battlefield picture for") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

// The player has units on both sides and an ally's unit fights beside one of them: retreat takes out every unit of
// the player's, by one command, and the other unit stays.
TEST_F(CombatViewTest, RetreatTakesThePlayersUnitsOfBothSidesOutByOneCommandAndLeavesTheOthers)
{
  Launch();
  CCombat* battle = StartLandBattle();
  ASSERT_NE(battle, nullptr);
  CUnit* attacker = m_Attacker;
  CUnit* defender = m_Defender;
  CUnit* turncoat = nullptr;
  CUnit* ally = nullptr;
  for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
    if (unit != attacker && unit != nullptr && unit->GetUnitKind() == CUnit::KIND_DIVISION && !unit->GetSubUnits().empty())
      turncoat = unit;
  for (CUnit* unit : Tag("DUN").GetCountry()->GetUnits())
    if (unit != defender && unit != nullptr && unit->GetUnitKind() == CUnit::KIND_DIVISION && !unit->GetSubUnits().empty())
      ally = unit;
  ASSERT_NE(turncoat, nullptr);
  ASSERT_NE(ally, nullptr);
  battle->GetDefender()->AddUnit(turncoat);
  turncoat->AddCombat(battle);
  battle->GetAttacker()->AddUnit(ally);
  ally->AddCombat(battle);
  SelectBattle(*battle);
  ASSERT_NE(View(), nullptr);
  SClickAccess::Click(View()->GetWindow()->GetButton("retreat_button"));
  Frame();
  EXPECT_FALSE(battle->GetAttacker()->GetUnits().Contains(attacker));
  EXPECT_FALSE(battle->GetDefender()->GetUnits().Contains(turncoat));
  EXPECT_TRUE(battle->GetAttacker()->GetUnits().Contains(ally));
  EXPECT_TRUE(battle->GetDefender()->GetUnits().Contains(defender));
}

// The retreat command reads back as it was written, in text and in binary.
TEST_F(CombatViewTest, TheRetreatCommandRoundTripsInTextAndBinary)
{
  Launch();
  CUnit* attacker = FindUnit(EASTGATE, "EGT", false);
  CUnit* other = FindUnit(0, "EGT", true);
  ASSERT_NE(attacker, nullptr);
  ASSERT_NE(other, nullptr);
  const CRetreatCommand sent(Tag("EGT"), DUNMERE, {attacker, other});
  ExpectRoundTrip(sent);
  const std::unique_ptr<CCommand> read = FromText(TextOf(sent));
  const auto* retreat = dynamic_cast<const CRetreatCommand*>(read.get());
  ASSERT_NE(retreat, nullptr);
  EXPECT_EQ(retreat->GetCountry(), Tag("EGT"));
  EXPECT_EQ(retreat->GetProvince(), DUNMERE);
  EXPECT_EQ(retreat->GetUnitIds(), (std::vector<CID>{attacker->GetId(), other->GetId()}));
}

namespace
{
using CombatViewGLTest = SdlClickTest<CombatViewTest>;
} // namespace

// A land battle selected on the sample world: its view over the map (the golden picture); the player's click on
// its close button through SDL's queue closes it on the next frame.
TEST_F(CombatViewGLTest, ALandBattlesViewIsDrawnOverTheMapAndItsCloseButtonClosesIt)
{
  Launch();
  CCombat* battle = StartLandBattle();
  ASSERT_NE(battle, nullptr);
  Mouse().SetPosition({1000, 740});
  SelectBattle(*battle);
  ASSERT_NE(View(), nullptr);
  Frame();
  Frame();
  ExpectGoldenImage("screens/combat_view_land.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*View()->GetWindow()->GetButton("closebutton"))));
  Frame();
  EXPECT_EQ(View(), nullptr);
}
