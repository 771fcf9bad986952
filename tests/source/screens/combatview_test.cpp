// The combat view on the sample world launched from the setup room: selecting a battle on the map opens its view,
// which shows the balance of strength, the combat width and the battlefield by the battle's kind, closes at once
// when the battle is deselected, one frame after its close button, and when the battle is over; its retreat
// button takes the player's units of both sides out by one command, and allies' units fight on.
#include "screens/combat/combatview.h"

#include "audio/sound.h"
#include "combat/battlemodifier.h"
#include "core/random.h"
#include "gui/listbox.h"
#include "screens/combat/combatentries_local.h"
#include "screens/combat/combattooltips_local.h"
#include "screens/combat/shipcombatlog.h"
#include "screens/combat/shipoption.h"
#include "screens/combat/unitoption.h"
#include "screens/combat/wingoption.h"
#include "text/localisedtext.h"
#include "core/numberformat.h"
#include "unit/leader.h"
#include "map/terrain.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unitlist.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/combatevent.h"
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
#include <set>
#include <tuple>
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

  CFixedWindow* Side(bool attacker) const { return View()->GetWindow()->GetWindow(attacker ? "attacker" : "defender"); }
  CGuiListbox* SideList(bool attacker, const char* name) const { return Side(attacker)->GetListbox(name); }
  static CString Text(const CFixedWindow& window, const char* name)
  {
    const CInstantTextBox* box = window.GetInstantTextBox(name);
    return box != nullptr ? box->GetText() : CString("<none>");
  }
  static CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }
  // Both land sides draw up their lines, as the battle's first hour does.
  static void ArrangeLines(CCombat& battle)
  {
    for (CCombatant* side : {battle.GetAttacker(), battle.GetDefender()})
      if (auto* land = dynamic_cast<CLandCombatant*>(side))
      {
        land->ClearLines();
        land->ArrangeFront();
      }
  }
  // The ids a list's land rows stand for, in row order.
  static std::vector<CID> RowUnits(const CGuiListbox& list)
  {
    std::vector<CID> ids;
    for (int32_t index = 0; index < list.GetItemCount(); ++index)
    {
      const auto* row = dynamic_cast<const CUnitOption*>(list.GetItem(index));
      ids.push_back(row != nullptr ? row->GetUnitId() : CID());
    }
    return ids;
  }
  static std::vector<CID> Ids(const CList<CUnit*>& units)
  {
    std::vector<CID> ids;
    for (const CUnit* unit : units)
      ids.push_back(unit->GetId());
    return ids;
  }
  static std::vector<CString> LogRows(const CGuiListbox& list)
  {
    std::vector<CString> lines;
    for (int32_t index = 0; index < list.GetItemCount(); ++index)
    {
      const auto* row = dynamic_cast<const CShipCombatLog*>(list.GetItem(index));
      lines.push_back(row != nullptr ? row->GetLine() : CString("<other>"));
    }
    return lines;
  }
  static std::vector<CString> Lines(const CList<CString>& lines)
  {
    std::vector<CString> copied;
    for (const CString& line : lines)
      copied.push_back(line);
    return copied;
  }
  // Eastgate's fleet against Dunmere's.
  CCombat* StartNavalBattle()
  {
    CUnit* fleet = FindUnit(0, "EGT", true);
    CUnit* enemy = FindUnit(0, "DUN", true);
    EXPECT_NE(fleet, nullptr);
    EXPECT_NE(enemy, nullptr);
    return fleet != nullptr && enemy != nullptr ? StartBattle(CCombat::KIND_NAVAL, fleet, enemy) : nullptr;
  }

  static CPoint<int32_t> CentreOfIcon(const CIcon& icon)
  {
    const uint32_t at = icon.GetDrawnPosition();
    const uint32_t size = icon.GetSpriteSize();
    return CPoint<int32_t>{static_cast<int16_t>(at & 0xFFFF) + static_cast<int32_t>(size & 0xFFFF) / 2,
                           static_cast<int16_t>(at >> 16) + static_cast<int32_t>(size >> 16) / 2};
  }
  CString TooltipOf(const CGuiObject* element) const
  {
    SToolTipText tip;
    return View()->GetTooltip(tip, element).title;
  }

  CInGameScreen* m_Screen = nullptr;
  CUnit* m_Attacker = nullptr;
  CUnit* m_Defender = nullptr;
};

// A sound device that notes what starts and plays it until told it ended.
class CBattleSoundRecorder : public CNullSound
{
public:
  void Play(int32_t index, int32_t, int32_t, int32_t) override
  {
    played.push_back(index);
    playing = index;
  }
  bool IsPlaying(int32_t index) override { return index >= 0 && index == playing; }

  std::vector<int32_t> played;
  int32_t playing = -1;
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
  ArrangeLines(*battle);
  battle->GetAttacker()->SetModifierApplied(BM_TERRAIN);
  battle->GetDefender()->SetModifierApplied(BM_DUGIN_MODIFIER);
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

// The entries' arithmetic: the strip's width classes, ratios against a maximum of 0, the softness split of the
// combined bars and a stock measured against 200.
TEST(CombatEntryFiguresTest, StripFramesRatiosAndSoftnessSplits)
{
  const std::vector<std::pair<int32_t, int32_t>> strips = {{0, 1}, {1999, 1}, {2000, 2}, {5999, 3}, {7999, 4}, {8000, 5}, {12000, 5}};
  for (const auto& [width, frame] : strips)
    EXPECT_EQ(CUnitOption::GetWidthFrame(width), frame) << width;
  EXPECT_EQ(combatview::Ratio(CFixedPoint(5), CFixedPoint()), -1);
  EXPECT_EQ(combatview::Bar(combatview::Ratio(CFixedPoint(5), CFixedPoint())), 0);
  EXPECT_EQ(combatview::Bar(combatview::Ratio(CFixedPoint(100), CFixedPoint(200))), 50);
  EXPECT_EQ(combatview::Bar(combatview::Ratio(CFixedPoint(200), CFixedPoint(200))), 100);
  // Fully soft: the manpower share alone; hard: the equipment share alone.
  EXPECT_EQ(combatview::ManpowerPart(600, 1000) / 1000, 60);
  EXPECT_EQ(combatview::EquipmentPart(900, 1000), 0);
  EXPECT_EQ(combatview::ManpowerPart(600, 0), 0);
  EXPECT_EQ(combatview::EquipmentPart(900, 0) / 1000, 90);
  // Mixed: 30 % soft, half the men and all the equipment: 15 + 70.
  EXPECT_EQ((combatview::ManpowerPart(500, 300) + combatview::EquipmentPart(1000, 300)) / 1000, 85);
  const std::vector<std::pair<int32_t, int32_t>> weights = {{0, 100000}, {300, 70000}, {1000, 0}, {250, 75000}};
  for (const auto& [softness, weight] : weights)
    EXPECT_EQ(combatview::FloatEquipmentWeight(softness), weight) << softness;
}

// The land sides: the front and the reserve as rows of their units, in the lists' order, the summaries coloured
// by the player's side, the behaviour labels, the reserve count and the commander or "NO_COMMANDER"; a unit that
// joins re-forms the lists in the frame the lines change.
TEST_F(CombatViewTest, LandSidesListTheFrontAndTheReserveAndFollowTheirChanges)
{
  Launch();
  CCombat* battle = StartLandBattle();
  ASSERT_NE(battle, nullptr);
  ArrangeLines(*battle);
  SelectBattle(*battle);
  Frame();
  ASSERT_NE(View(), nullptr);
  auto* attacker = dynamic_cast<CLandCombatant*>(battle->GetAttacker());
  auto* defender = dynamic_cast<CLandCombatant*>(battle->GetDefender());
  ASSERT_NE(attacker, nullptr);
  ASSERT_NE(defender, nullptr);
  ASSERT_FALSE(attacker->GetFront().IsEmpty());
  for (const bool left : {true, false})
  {
    const CLandCombatant* side = left ? attacker : defender;
    const CFixedWindow& window = *Side(left);
    EXPECT_EQ(Text(window, "behavior_label"), Localised(left ? "ATTACKING" : "DEFENDING"));
    EXPECT_EQ(RowUnits(*SideList(left, "committed")), Ids(side->GetFront())) << left;
    EXPECT_EQ(RowUnits(*SideList(left, "reserves")), Ids(side->GetReserves())) << left;
    // Eastgate, the player's country, attacks.
    EXPECT_EQ(Text(window, "committed_summary_label"), CCombatView::GetListSummary(side->GetFront(), left));
    EXPECT_EQ(Text(window, "committed_summary_label").GetString().substr(0, 3),
              std::string(left ? "\xA7I" : "\xA7H") + std::to_string(side->GetFront().GetSize()));
    EXPECT_EQ(window.GetIcon("committed_icon")->GetFrame(), left ? 1 : 2);
    const CLeader* commander = side->GetCommander();
    EXPECT_EQ(Text(window, "leader_name"), commander != nullptr ? commander->GetName() : Localised("NO_COMMANDER"));
    EXPECT_EQ(Text(window, "combat_width_label"), FormatFixedPoint(GetTotalCombatWidth(side->GetFront()), 0));
  }
  const auto* row = dynamic_cast<const CUnitOption*>(SideList(true, "committed")->GetItem(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetWindow()->GetName().GetString(), CUnitOption::NAME);
  EXPECT_EQ(Text(*row->GetWindow(), "name"), attacker->GetFront().GetHeadData()->GetName());
  EXPECT_EQ(Text(*row->GetWindow(), "location"), attacker->GetFront().GetHeadData()->GetLocation()->GetName());

  // Eastgate's other divisions join the attack; the lines are drawn again.
  for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
    if (unit != m_Attacker && unit != nullptr && unit->GetUnitKind() == CUnit::KIND_DIVISION && !unit->GetSubUnits().empty())
    {
      attacker->AddUnit(unit);
      unit->AddCombat(battle);
    }
  ArrangeLines(*battle);
  Frame();
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(RowUnits(*SideList(true, "committed")), Ids(attacker->GetFront()));
  EXPECT_EQ(RowUnits(*SideList(true, "reserves")), Ids(attacker->GetReserves()));
  LocalisedText reserves = GetText(TEXT_TAG, CString("RESERVES_LABEL"));
  reserves.SetArgument(CString("COUNT"), attacker->GetReserves().GetSize());
  EXPECT_EQ(Text(*Side(true), "reserves_label"), reserves.ToString(GetDisplayGrammar()));
  EXPECT_EQ(Text(*Side(true), "committed_summary_label"), CCombatView::GetListSummary(attacker->GetFront(), true));
}

// A naval battle: a row per ship of each side, the ships' count, the fleets' range in whole kilometres, and its log:
// the lines kept before the view opened, then each new one at the end; lines of another battle stay out, and a
// land battle's view never fills the log.
TEST_F(CombatViewTest, NavalSidesListTheShipsAndTheLogGrowsWithTheBattlesLines)
{
  Launch();
  CCombat* naval = StartNavalBattle();
  ASSERT_NE(naval, nullptr);
  // The sighting opened the log; a line of this hour follows it.
  naval->AddInfoLine(CString("first salvo"));
  ASSERT_GE(naval->GetInfoLines().GetSize(), 2);
  naval->SetDistance(CFixedPoint::FromRaw(120600));
  SelectBattle(*naval);
  ASSERT_NE(View(), nullptr);
  CGuiListbox* log = View()->GetWindow()->GetListbox("combatinfo");
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(LogRows(*log), Lines(naval->GetInfoLines()));
  const int32_t before = log->GetItemCount();
  naval->AddInfoLine(CString("a hit"));
  EXPECT_EQ(LogRows(*log), Lines(naval->GetInfoLines()));
  ASSERT_EQ(log->GetItemCount(), before + 1) << "the same hour: no new stamp";
  SToolTipText tip;
  const auto* last = dynamic_cast<const CShipCombatLog*>(log->GetItem(before));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->GetTooltip(tip, nullptr).title, naval->GetInfoLines().GetTailData());
  EXPECT_TRUE(last->ContainsElement(last->GetWindow()->GetInstantTextBox("logtext")));
  EXPECT_FALSE(last->ContainsElement(View()->GetWindow()->GetButton("closebutton")));

  Frame();
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(Text(*View()->GetWindow(), "ships_range"), CString("\xA7Y" "120\xA7W km"));
  for (const bool left : {true, false})
  {
    const CCombatant& side = left ? *naval->GetAttacker() : *naval->GetDefender();
    const int32_t ships = GetTotalSubUnitCount(side.GetUnits());
    ASSERT_GT(ships, 0);
    CGuiListbox* list = SideList(left, "ships");
    ASSERT_EQ(list->GetItemCount(), ships);
    const auto* first = dynamic_cast<const CShipOption*>(list->GetItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetShipId(), side.GetUnits().GetHeadData()->GetSubUnits().front()->GetId());
    EXPECT_EQ(first->GetWindow()->GetName().GetString(), CShipOption::NAME);
    EXPECT_EQ(first->GetHullFile().GetString(), "gfx/models/none_hull.dds");
    EXPECT_EQ(Text(*Side(left), "ships_label"), CString(("\xA7Y" + std::to_string(ships) + "\xA7W ").c_str()));
    EXPECT_EQ(Side(left)->GetIcon("ship_icon")->GetFrame(), left ? 2 : 1);
    // No ship has a target yet: the attacker's background 2, the defender's 1.
    EXPECT_EQ(first->GetWindow()->GetIcon("hull_bg")->GetFrame(), left ? 2 : 1);
  }

  // Another naval battle's line does not reach the view of this one.
  CUnit* other = nullptr;
  for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
    if (unit != nullptr && unit->IsNavy() && unit != naval->GetAttacker()->GetUnits().GetHeadData() && !unit->GetSubUnits().empty())
      other = unit;
  if (other != nullptr)
  {
    CCombat* second = StartBattle(CCombat::KIND_NAVAL, other, naval->GetDefender()->GetUnits().GetHeadData());
    ASSERT_NE(second, nullptr);
    second->AddInfoLine(CString("elsewhere"));
    EXPECT_EQ(LogRows(*log), Lines(naval->GetInfoLines()));
  }
  naval->SetDistance(CFixedPoint());
  Frame();
  EXPECT_EQ(Text(*View()->GetWindow(), "ships_range"), CString());
  m_Screen->Deselect(nullptr);

  CCombat* land = StartLandBattle();
  ASSERT_NE(land, nullptr);
  SelectBattle(*land);
  ASSERT_NE(View(), nullptr);
  land->AddInfoLine(CString("a land line"));
  EXPECT_EQ(View()->GetWindow()->GetListbox("combatinfo")->GetItemCount(), 0);
  EXPECT_EQ(Text(*View()->GetWindow(), "ships_range"), CString());
}

// A bombing raid: the attacker's wings as rows of its planes list with their count, the defender's label empty and
// its rows only its own sub-units while the raid's mission names no target.
TEST_F(CombatViewTest, ABombingRaidListsThePlanesAndTheDefendersLabelStaysEmpty)
{
  Launch();
  CUnit* fleet = FindUnit(0, "EGT", true);
  CUnit* defender = FindUnit(DUNMERE, "DUN", false);
  ASSERT_NE(fleet, nullptr);
  ASSERT_NE(defender, nullptr);
  CCombat* bombing = StartBattle(CCombat::KIND_GROUND_BOMBING, fleet, defender);
  ASSERT_NE(bombing, nullptr);
  SelectBattle(*bombing);
  Frame();
  ASSERT_NE(View(), nullptr);
  const int32_t planes = GetTotalSubUnitCount(bombing->GetAttacker()->GetUnits());
  ASSERT_EQ(SideList(true, "planes")->GetItemCount(), planes);
  const auto* wing = dynamic_cast<const CWingOption*>(SideList(true, "planes")->GetItem(0));
  ASSERT_NE(wing, nullptr);
  EXPECT_FALSE(wing->IsTarget());
  EXPECT_EQ(wing->GetWindow()->GetName().GetString(), CWingOption::NAME);
  EXPECT_EQ(Text(*Side(true), "planes_label"),
            CString(("\xA7Y" + std::to_string(planes) + "\xA7W ").c_str()) + Localised("PLANES_LABEL"));
  EXPECT_EQ(Text(*Side(false), "planes_label"), CString());
  EXPECT_EQ(SideList(false, "planes")->GetItemCount(), GetTotalSubUnitCount(bombing->GetDefender()->GetUnits()));
}

// The modifier icons: one item per kind set on either side, in kind order and named by the kind; the same count
// with another kind keeps the row, a new count rebuilds it.
TEST_F(CombatViewTest, ModifierIconsFollowTheCountOfKindsInForce)
{
  Launch();
  CCombat* battle = StartLandBattle();
  ASSERT_NE(battle, nullptr);
  ArrangeLines(*battle);
  SelectBattle(*battle);
  ASSERT_NE(View(), nullptr);
  CGuiListbox* grid = View()->GetWindow()->GetListbox("combat_modifiers");
  ASSERT_NE(grid, nullptr);
  const auto names = [grid] {
    std::vector<std::string> shown;
    for (int32_t index = 0; index < grid->GetItemCount(); ++index)
      shown.push_back(grid->GetItem(index)->GetWindow()->GetName().GetString());
    return shown;
  };
  // The battle's hours set kinds of their own at every frame: the sides' flags are set here between two updates,
  // cleared by the base step that every hour starts with (the land sides' own step works out their kinds).
  const auto clear = [battle] {
    battle->GetAttacker()->CCombatant::PrepareRound(*battle->GetDefender(), false);
    battle->GetDefender()->CCombatant::PrepareRound(*battle->GetAttacker(), false);
  };
  clear();
  battle->GetAttacker()->SetModifierApplied(BM_WEATHER);
  battle->GetDefender()->SetModifierApplied(BM_TERRAIN);
  battle->GetDefender()->SetModifierApplied(BM_WEATHER);
  View()->UpdateModifierIcons();
  EXPECT_EQ(names(), (std::vector<std::string>{"26", "27"}));
  clear();
  battle->GetAttacker()->SetModifierApplied(BM_DISSENT);
  battle->GetDefender()->SetModifierApplied(BM_RADIO);
  View()->UpdateModifierIcons();
  EXPECT_EQ(names(), (std::vector<std::string>{"26", "27"})) << "the same count keeps the icons";
  battle->GetDefender()->SetModifierApplied(BM_SURPRISE_BONUS);
  View()->UpdateModifierIcons();
  EXPECT_EQ(names(), (std::vector<std::string>{"0", "9", "30"}));
  // The icon's tooltip: the kind's text and description.
  CStandardlistboxItem* surprise = grid->GetItem(2);
  SToolTipText tip;
  View()->GetTooltip(tip, surprise->GetWindow()->GetIcon("combat_mod_icon"));
  SBattleModifier modifier;
  modifier.kind = BM_SURPRISE_BONUS;
  EXPECT_EQ(tip.title, modifier.GetText());
  EXPECT_EQ(tip.text, modifier.GetDescription());
}

// The battle sounds: one at a time, the next only once the last has ended, each picked by the view's own
// generator (the same seed gives the same names) and never by the game's; a bombing plays "bomb_" sounds; a name
// without a sound is logged and tried again with a new pick.
TEST_F(CombatViewTest, BattleSoundsPlayOneAfterAnotherFromTheViewsOwnDraws)
{
  Launch();
  auto* recorder = new CBattleSoundRecorder;
  SetSoundDevice(recorder);
  for (int32_t number = 1; number <= 6; ++number)
    RegisterSoundName(CString(("land_combat_" + std::to_string(number)).c_str()), 100 + number);
  for (int32_t number = 1; number <= 3; ++number)
    RegisterSoundName(CString(("bomb_" + std::to_string(number)).c_str()), 200 + number);
  CCombat* battle = StartLandBattle();
  ASSERT_NE(battle, nullptr);
  ArrangeLines(*battle);
  SelectBattle(*battle);
  ASSERT_NE(View(), nullptr);
  View()->GetSoundRandom().Seed(77);
  CSimpleRandom same;
  same.Seed(77);
  const int32_t gameDraws = GetRandomCount();
  std::vector<int32_t> expected;
  for (int32_t sound = 0; sound < 12; ++sound)
  {
    Frame();
    Frame();
    ASSERT_NE(View(), nullptr);
    expected.push_back(GetSoundIndex(CCombatView::GetSoundName(CCombat::KIND_LAND, same.GetInteger()), false));
    ASSERT_EQ(recorder->played, expected) << "one sound, and none while it plays";
    recorder->playing = -1;
  }
  std::set<int32_t> distinct(expected.begin(), expected.end());
  EXPECT_GT(distinct.size(), 3U);
  for (const int32_t index : expected)
    EXPECT_TRUE(index > 100 && index <= 106) << index;
  EXPECT_EQ(GetRandomCount(), gameDraws) << "the game's generator is never drawn for a sound";
  m_Screen->Deselect(nullptr);

  for (const int32_t kind : {CCombat::KIND_GROUND_BOMBING, CCombat::KIND_LAND_BOMBING, CCombat::KIND_NAVAL_BOMBING})
    for (const int32_t draw : {0, 1, 2, -5})
      EXPECT_EQ(CCombatView::GetSoundName(kind, draw).GetString().substr(0, 5), "bomb_") << kind;
  EXPECT_EQ(CCombatView::GetSoundName(CCombat::KIND_NAVAL, -4).GetString(), "naval_combat_2");
  EXPECT_EQ(CCombatView::GetSoundName(CCombat::KIND_AIR, 3).GetString(), "air_combat_2");

  // A naval battle has no sounds here: each frame logs the name and tries again.
  CCombat* naval = StartNavalBattle();
  ASSERT_NE(naval, nullptr);
  SelectBattle(*naval);
  recorder->played.clear();
  Frame();
  Frame();
  EXPECT_TRUE(recorder->played.empty());
  int32_t bad = 0;
  for (const std::string& line : Logged(LOG_ERROR))
    bad += line.find("Attempting bad sound naval_combat_") != std::string::npos ? 1 : 0;
  EXPECT_GE(bad, 2);
  m_Screen->Deselect(nullptr);
  ClearSoundDevice();
}

// A naval battle's view with both fleets' ships, the log of its first lines and, the mouse resting on the first
// ship of the attacker, that ship's fire tooltip (the golden picture).
TEST_F(CombatViewGLTest, ANavalBattlesViewShowsItsShipsItsLogAndAShipsFireTooltip)
{
  Launch();
  CCombat* naval = StartNavalBattle();
  ASSERT_NE(naval, nullptr);
  naval->SetDistance(CFixedPoint(85));
  naval->AddInfoLine(CString("The fleets sight each other"));
  naval->AddInfoLine(CString("First salvo"));
  Mouse().SetPosition({1000, 740});
  SelectBattle(*naval);
  ASSERT_NE(View(), nullptr);
  Frame();
  const auto* ship = dynamic_cast<const CShipOption*>(SideList(true, "ships")->GetItem(0));
  ASSERT_NE(ship, nullptr);
  const CSubUnit* fired = ship->Resolve();
  ASSERT_NE(fired, nullptr);
  Mouse().SetPosition(CentreOfIcon(*ship->GetWindow()->GetIcon("ship_icon")));
  Frame();
  Frame();
  const CTextBox* box = m_Screen->GetTooltipBox();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsVisible());
  SToolTipText pointed;
  m_Screen->GetMouseTooltip(pointed);
  const std::string header = (fired->GetDefinition().GetName() + CString("\xA7Y ") + fired->GetName() +
                              CString("\xA7W ==>"))
                                 .GetString();
  EXPECT_EQ(pointed.title.GetString().rfind(header, 0), 0U) << pointed.title.GetString();
  if (fired->GetLinkedSubUnit() == nullptr)
    EXPECT_EQ(pointed.title.GetString().substr(header.size(), 4), "<> \n");
  EXPECT_NE(pointed.title.GetString().find(Localised("BATTLE_ATTACKMOD").GetString()), std::string::npos);
  ExpectGoldenImage("screens/combat_view_naval.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// The modifier lines: a modifier whose two values agree shows one green value with its sign, one whose values
// differ shows both, each coloured by its sign; the totals come first in percent.
TEST(CombatTooltipBlocksTest, ModifierLinesColourEachValueBySign)
{
  const std::vector<SBattleModifier> modifiers = {{BM_TERRAIN, CFixedPoint::FromRaw(150), CFixedPoint::FromRaw(150)},
                                                  {BM_WEATHER, CFixedPoint::FromRaw(-100), CFixedPoint::FromRaw(50)},
                                                  {BM_DISSENT, CFixedPoint(), CFixedPoint()}};
  const std::string text =
      combatview::ModifierLines(CFixedPoint::FromRaw(1100), CFixedPoint::FromRaw(900), modifiers).GetString();
  EXPECT_NE(text.find(": \xA7Y" "110.00\xA7W%\n"), std::string::npos) << text;
  EXPECT_NE(text.find(": \xA7Y" "90.00\xA7W%\n"), std::string::npos) << text;
  EXPECT_NE(text.find(modifiers[0].GetText().GetString() + ": \xA7G+15.00\xA7W%\n"), std::string::npos) << text;
  EXPECT_NE(text.find(modifiers[1].GetText().GetString() + ": \xA7R-10.00\xA7W%/\xA7G+5.00\xA7W%\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find(modifiers[2].GetText().GetString() + ": \xA7R" "0.00\xA7W%\n"), std::string::npos) << text;
  // The strength block by softness: manpower only when fully soft, equipment only when hard (no texts are loaded
  // here: the keys stand for them).
  const std::vector<std::tuple<int32_t, bool, bool>> blocks = {{1000, true, false}, {0, false, true}, {400, true, true}};
  for (const auto& [softness, manpower, equipment] : blocks)
  {
    const std::string block = combatview::StrengthBlock(softness, 45600, 12000).GetString();
    EXPECT_EQ(block.find("CURR_COMB_STR_MAN") != std::string::npos, manpower) << softness << block;
    EXPECT_EQ(block.find("CURR_COMB_STR_EQUIP") != std::string::npos, equipment) << softness << block;
  }
}

// The land view's tooltips: the battle's figures by the hovered element, a front row's bars and its leader and modifier lines, a reserve row's chance to join, a side's
// commander, and nothing for a battle without an event.
TEST_F(CombatViewTest, TooltipsExplainTheBattleTheRowsAndTheCommanders)
{
  Launch();
  CCombat* battle = StartLandBattle();
  ASSERT_NE(battle, nullptr);
  ArrangeLines(*battle);
  SelectBattle(*battle);
  Frame();
  ASSERT_NE(View(), nullptr);
  CFixedWindow& window = *View()->GetWindow();
  ASSERT_NE(battle->GetTerrain(), nullptr);
  EXPECT_EQ(TooltipOf(window.GetIcon("combat_terrain")), battle->GetTerrain()->GetName());
  EXPECT_EQ(TooltipOf(window.GetInstantTextBox("combat_width")), Localised("COMBAT_WIDTH"));
  EXPECT_EQ(TooltipOf(window.GetButton("retreat_button")), Localised("COMBAT_RETREAT"));
  const CCombatEvent* event = battle->GetCombatEvent();
  EXPECT_EQ(TooltipOf(window.GetIcon("combat_battle_events_icon")),
            event == nullptr || !event->IsValid() ? CString() : event->GetName() + CString("\n") + event->GetEffectsText());
  EXPECT_EQ(TooltipOf(window.GetIcon("combat_bg")), CString());

  const auto* front = dynamic_cast<const CUnitOption*>(SideList(true, "committed")->GetItem(0));
  ASSERT_NE(front, nullptr);
  const CUnit* unit = front->Resolve();
  ASSERT_NE(unit, nullptr);
  const std::string organisation = TooltipOf(front->GetWindow()->GetIcon("org_bar")).GetString();
  EXPECT_EQ(organisation, (combatview::OrganisationLine(unit->GetAverageOrganisation())).GetString());
  const std::string strength = TooltipOf(front->GetWindow()->GetIcon("combined_bar_mp")).GetString();
  EXPECT_FALSE(strength.empty());
  EXPECT_EQ(strength.back(), '\n');
  const std::string width = TooltipOf(front->GetWindow()->GetIcon("unit_cw_strip")).GetString();
  EXPECT_EQ(width, (Localised("UNIT_COMBAT_WIDTH") + CString(": \xA7Y") +
                    FormatFixedPoint(unit->GetAggregateType().GetCombatWidth(), 1) + CString("\xA7W\n"))
                       .GetString());
  const std::string named = TooltipOf(front->GetWindow()->GetInstantTextBox("name")).GetString();
  EXPECT_NE(named.find(Localised("BATTLE_ATTACKMOD").GetString() + ": \xA7Y"), std::string::npos) << named;
  if (!unit->HasLeader())
    EXPECT_EQ(named.rfind(Localised(unit->GetSubUnits().size() == 1 ? "NO_LEADER_FOR_THIS_2" : "NO_LEADER_FOR_THIS_1")
                              .GetString(), 0),
              0U);

  ASSERT_GT(SideList(false, "reserves")->GetItemCount(), 0);
  const auto* reserve = dynamic_cast<const CUnitOption*>(SideList(false, "reserves")->GetItem(0));
  ASSERT_NE(reserve, nullptr);
  const CFixedPoint chance = reserve->Resolve()->GetReinforceChance(false);
  EXPECT_EQ(TooltipOf(reserve->GetWindow()->GetInstantTextBox("name")),
            Localised("BATTLE_REINFORCE_CHANCE") + CString(": \xA7Y") +
                FormatFixedPoint(CFixedPoint::FromRaw(chance.GetRaw() * 100), 2) + CString("\xA7W%\n"));

  for (const bool left : {true, false})
  {
    const CLeader* commander = (left ? battle->GetAttacker() : battle->GetDefender())->GetCommander();
    const CString shown = TooltipOf(Side(left)->GetInstantTextBox("leader_name"));
    EXPECT_EQ(shown, commander != nullptr ? commander->GetToolTip().title : CString()) << left;
    EXPECT_EQ(TooltipOf(Side(left)->GetIcon("leader_photo")), shown) << left;
  }
}
