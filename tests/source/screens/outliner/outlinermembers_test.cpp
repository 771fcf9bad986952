// The outliner's rows: the member base (titles, kinds, factories, rows without a unit), the unit rows' names,
// colours, control groups, indentation and expand button, the battle rows' counts, progress and tooltips, and the
// other rows' texts.
#include "ai/aiagent.h"
#include "combat/combatant.h"
#include "country/country.h"
#include "espionage/spycard.h"
#include "gui/button.h"
#include "province/province.h"
#include "province/revoltrisk.h"
#include "source/screens/outliner/outlinerfixture.h"
#include "unit/leader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace outliner;

TEST(OutlinerTextTest, NamesPercentagesAndRisksAreCutAndRoundedAsTheRowsShowThem)
{
  const struct
  {
    const char* name;
    const char* shown;
  } names[] = {
      {"123456789012345678901", "123456789012345678901"},
      {"1234567890123456789012", "123456789012345678..."},
      {"abcdefghijklmnopqrstuvwxyz1234", "abcdefghijklmnopqr..."},
      {"", ""},
  };
  for (const auto& [name, shown] : names)
    EXPECT_EQ(ShortName(CString(name)).GetString(), shown) << name;

  // The attacker's share in thousandths as a whole percentage, half away from zero.
  const std::pair<int32_t, int32_t> shares[] = {{456, 46}, {455, 46}, {454, 45}, {0, 0}, {1000, 100}, {-455, -46}};
  for (const auto& [share, percent] : shares)
    EXPECT_EQ(CCombatMember::WholePercent(share), percent) << share;
  // The tooltip's progress keeps a decimal and its sign, for both sides.
  const std::pair<int32_t, const char*> progress[] = {{456, "45.6"}, {1000, "100.0"}, {0, "0.0"}, {5, "0.5"}};
  for (const auto& [share, text] : progress)
    EXPECT_EQ(CCombatMember::ProgressText(share).GetString(), text) << share;

  const std::pair<int64_t, const char*> risks[] = {{12700, "12% "}, {999, "0% "}, {100000, "100% "}};
  for (const auto& [risk, text] : risks)
    EXPECT_EQ(CRevoltMember::RiskText(risk).GetString(), text) << risk;

  EXPECT_EQ(CSpyMember::CodeName("Anna Berg/Heron").GetString(), "Heron");
  EXPECT_EQ(CSpyMember::CodeName("Nameless").GetString(), "Nameless");
}

TEST(OutlinerTextTest, GroupsWithoutRowsHaveNoTitle)
{
  for (const int32_t group : {-1, 0, 15, 16, 17})
    EXPECT_TRUE(GetOutlinerGroupTitle(group).IsEmpty()) << group;
}

// Titles, the factories' kinds, a raid's group by the player's side, and ids that name no unit.
TEST_F(OutlinerTest, TheMemberBaseGivesKindsTitlesAndRowsWithoutUnits)
{
  Launch();
  EXPECT_EQ(GetOutlinerGroupTitle(1).GetString(), "Land battles");
  EXPECT_EQ(GetOutlinerGroupTitle(14).GetString(), "Constructions");

  CUnit* theatre = Named("EGT", "Eastgater 1 Theatre");
  ASSERT_NE(theatre, nullptr);
  for (const int32_t kind : {0, 4, 5, 6, 8, 99})
    EXPECT_EQ(std::unique_ptr<COutLinerMember>(CreateCombatOutlinerMember(Screen(), nullptr, kind)), nullptr) << kind;
  for (const int32_t kind : {0, 1, 6, 12, 16})
    EXPECT_EQ(std::unique_ptr<COutLinerMember>(CreateUnitOutlinerMember(Screen(), theatre, kind)), nullptr) << kind;
  const std::unique_ptr<COutLinerMember> army(CreateUnitOutlinerMember(Screen(), theatre, 4));
  ASSERT_NE(dynamic_cast<CArmyMember*>(army.get()), nullptr);
  EXPECT_EQ(army->GetType(), 4);
  const std::unique_ptr<COutLinerMember> fleet(CreateUnitOutlinerMember(Screen(), First("EGT", &CUnit::IsNavy), 5));
  ASSERT_NE(dynamic_cast<CNavyMember*>(fleet.get()), nullptr);
  EXPECT_EQ(fleet->GetType(), 5);

  // The same raid stands in "our bombings" for its attacker and in "bombings on us" for its defender.
  CCombat* ours = Start(DUNMERE, CCombat::KIND_GROUND_BOMBING, First("EGT", &CUnit::IsAir), First("DUN", &CUnit::IsArmy));
  CCombat* theirs = Start(GREYWALL, CCombat::KIND_GROUND_BOMBING, First("DUN", &CUnit::IsNavy), Named("EGT", "Eastgater 1 Guards"));
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_EQ(CBombCombatMember(Screen(), ours).GetType(), GROUP_WE_BOMB);
  EXPECT_EQ(CBombCombatMember(Screen(), theirs).GetType(), GROUP_BOMBED);

  // An id of the first number 65534 names no unit, even with the number of a unit that exists.
  EXPECT_EQ(FindUnit(theatre->GetId()), theatre);
  EXPECT_EQ(FindUnit(CID(NO_UNIT_TYPE, theatre->GetId().GetNumber())), nullptr);
  CArmyMember empty(Screen(), nullptr);
  EXPECT_EQ(empty.GetUnit(), nullptr);
  EXPECT_TRUE(empty.GetTooltip(nullptr).title.IsEmpty());
  empty.Refresh();
  EXPECT_EQ(RowText(empty, "info_text"), "");
}

// The land row's text by its supplies, its hierarchy's agent and its control group; the top unit's text element,
// the indentation per ancestor, the strength and the expand button by the children.
TEST_F(OutlinerTest, ALandRowShowsItsColouredShortNameControlGroupAndPlaceInTheHierarchy)
{
  Launch();
  CUnit* theatre = Named("EGT", "Eastgater 1 Theatre");
  CUnit* rifles = Named("EGT", "Eastgater 1 Rifles");
  CUnit* guards = Named("EGT", "Eastgater 1 Guards");
  ASSERT_NE(theatre, nullptr);
  ASSERT_NE(rifles, nullptr);
  ASSERT_NE(guards, nullptr);
  ASSERT_EQ(CArmyMember::CountAncestors(*rifles), 2);

  rifles->SetName("Eastgater 1 Rifles and their long train");
  {
    CArmyMember row(Screen(), rifles);
    EXPECT_EQ(RowText(row, "entry_text"), "Eastgater 1 Rifles...");
  }
  rifles->SetName("Eastgater Rifles No 1");
  ASSERT_EQ(rifles->GetName().GetString().size(), 21u);

  // An agent commands the hierarchy; the division is in control group 3.
  auto agent = std::make_unique<CAIAgent>(Tag("EGT"));
  theatre->SetAIUnit(agent.get());
  Screen().Deselect(nullptr);
  Screen().Select(rifles);
  Screen().UseControlGroup(3, true);
  ASSERT_EQ(Screen().GetControlGroupOf(rifles), 3);
  rifles->SetSupplies(CFixedPoint::One());
  CArmyMember row(Screen(), rifles);
  row.Refresh();
  const std::string name = "Eastgater Rifles No 1";
  EXPECT_EQ(RowText(row, "entry_text"), Colour('G') + name + "(" + Colour('Y') + "3" + Colour('W') + ") ");
  EXPECT_TRUE(IsShownText(row.GetEntryWindow(), "entry_text"));
  EXPECT_FALSE(IsShownText(row.GetEntryWindow(), "entry_text_hq"));
  rifles->SetSupplies(CFixedPoint::FromRaw(999));
  row.Refresh();
  EXPECT_EQ(RowText(row, "entry_text"), Colour('R') + name + "(" + Colour('Y') + "3" + Colour('R') + ") ");
  theatre->SetAIUnit(nullptr);

  // A top unit writes its own element; each ancestor moves the entry window by the offset's x (10).
  CArmyMember top(Screen(), theatre);
  EXPECT_TRUE(IsShownText(top.GetEntryWindow(), "entry_text_hq"));
  EXPECT_FALSE(IsShownText(top.GetEntryWindow(), "entry_text"));
  EXPECT_EQ(RowText(top, "entry_text_hq"), "Eastgater 1 Theatre");
  EXPECT_EQ(PackedX(row.GetEntryWindow()->GetPosition()) - PackedX(top.GetEntryWindow()->GetPosition()), 2 * 10);

  // The strength against the full strength, with one decimal.
  EXPECT_EQ(RowText(row, "info_text").back(), '%');
  EXPECT_NE(RowText(row, "info_text").find('.'), std::string::npos);

  // The expand button follows the children.
  CButton* expand = row.GetEntryWindow()->GetButton("expand_button");
  ASSERT_NE(expand, nullptr);
  EXPECT_TRUE(expand->IsDisabledState());
  guards->SetParent(rifles);
  ASSERT_EQ(guards->GetParent(), rifles);
  row.Refresh();
  EXPECT_FALSE(expand->IsDisabledState());
  guards->SetParent(rifles->GetParent());
  row.Refresh();
  EXPECT_TRUE(expand->IsDisabledState());
}

// Naval rows count ships with the player's side green, attacker first, from the first frame; the land row shows the
// progress by the player's side; the tooltips name the sides' leaders or none.
TEST_F(OutlinerTest, BattleRowsShowTheForcesAndProgressByThePlayersSide)
{
  Launch();
  CUnit* fleet = First("EGT", &CUnit::IsNavy);
  CUnit* enemyFleet = First("DUN", &CUnit::IsNavy);
  ASSERT_NE(fleet, nullptr);
  ASSERT_NE(enemyFleet, nullptr);
  fleet->SetSubUnitCount(12);
  enemyFleet->SetSubUnitCount(7);
  ASSERT_EQ(fleet->GetSubUnitCount(), 12);
  ASSERT_EQ(enemyFleet->GetSubUnitCount(), 7);
  CCombat* attacking = Start(DUNMERE, CCombat::KIND_NAVAL, fleet, enemyFleet);
  ASSERT_NE(attacking, nullptr);
  const struct
  {
    const char* what;
    CCombat* battle;
    std::string text;
  } naval[] = {
      {"attacking", attacking, Colour('G') + "12" + Colour('W') + " - " + Colour('R') + "7" + Colour('W')},
  };
  for (const auto& [what, battle, text] : naval)
  {
    CNavalCombatMember row(Screen(), battle);
    EXPECT_EQ(RowText(row, "info_text"), text) << what;
    EXPECT_EQ(RowText(row, "entry_text"), State().GetProvince(DUNMERE)->GetName().GetString()) << what;
    // No leader: no leader line.
    for (CUnit* unit : {fleet, enemyFleet})
      unit->SetLeader(nullptr);
    EXPECT_EQ(row.GetTooltip(nullptr).title.GetString(),
              battle->GetName().GetString() + "\n " + Colour('G') + "12" + Colour('W') + " ships\n-\n " + Colour('R') + "7" +
                  Colour('W') + " ships")
        << what;
  }
  // The player defending against the same forces sees the colours swapped.
  State().GetCombatManager().RemoveCombat(attacking);
  CCombat* defending = Start(GREYWALL, CCombat::KIND_NAVAL, enemyFleet, fleet);
  ASSERT_NE(defending, nullptr);
  {
    CNavalCombatMember row(Screen(), defending);
    EXPECT_EQ(RowText(row, "info_text"), Colour('R') + "7" + Colour('W') + " - " + Colour('G') + "12" + Colour('W'));
    EXPECT_FALSE(row.IsPlayerAttacking());
  }

  // Land: the attacker's share as the player's percentage, negated for a defender.
  CUnit* rifles = Named("EGT", "Eastgater 1 Rifles");
  CUnit* enemy = First("DUN", &CUnit::IsArmy);
  CCombat* land = Start(DUNMERE, CCombat::KIND_LAND, rifles, enemy);
  ASSERT_NE(land, nullptr);
  for (const CCombatant* side : {land->GetAttacker(), land->GetDefender()})
    for (CUnit* unit : side->GetUnits())
      unit->SetLeader(nullptr);
  CCombatMember row(Screen(), land);
  const int32_t percent = CCombatMember::WholePercent(land->GetAttackerShare().GetRaw());
  EXPECT_EQ(RowText(row, "info_text"), Colour('G') + std::to_string(percent) + "%");
  const std::string tooltip = row.GetTooltip(nullptr).title.GetString();
  EXPECT_EQ(tooltip.find("We attack the " + Tag("DUN").GetAdjective().GetString() + " forces"), 0u) << tooltip;
  EXPECT_NE(tooltip.find("Our commander no commander"), std::string::npos) << tooltip;
  EXPECT_NE(tooltip.find("against no commander"), std::string::npos) << tooltip;
  EXPECT_NE(tooltip.find(CCombatMember::ProgressText(land->GetAttackerShare().GetRaw()).GetString() + "% won"),
            std::string::npos)
      << tooltip;
  // A naval battle makes no land row.
  CCombatMember wrong(Screen(), defending);
  EXPECT_EQ(wrong.GetCombat(), nullptr);
  EXPECT_TRUE(wrong.GetTooltip(nullptr).title.IsEmpty());

  // A battle that left its province's list leaves the row as it was and its tooltip empty.
  State().GetCombatManager().RemoveCombat(land);
  EXPECT_EQ(row.GetCombat(), nullptr);
  row.Refresh();
  EXPECT_EQ(RowText(row, "info_text"), Colour('G') + std::to_string(percent) + "%");
  EXPECT_TRUE(row.GetTooltip(nullptr).title.IsEmpty());
}

// Allied objectives list the allies by name with the colour codes; a spy card without target is inactive.
TEST_F(OutlinerTest, TheOtherRowsNameAlliesSpiesAndRisks)
{
  Launch();
  const std::string a = Tag("DUN").GetCountry()->GetName().GetString();
  const std::string b = Tag("LKL").GetCountry()->GetName().GetString();
  const std::string c = Tag("WMA").GetCountry()->GetName().GetString();
  const auto named = [](const std::string& name) { return Colour('Y') + name + Colour('W'); };
  const struct
  {
    std::vector<const char*> allies;
    std::string text;
  } cases[] = {
      {{"DUN"}, named(a)},
      {{"DUN", "LKL"}, named(a) + " and " + named(b)},
      {{"DUN", "LKL", "WMA"}, named(a) + ", " + named(b) + " and " + named(c)},
  };
  for (const auto& [allies, text] : cases)
  {
    CList<int32_t> indexes;
    for (const char* ally : allies)
      indexes.Append(Tag(ally).GetIndex());
    EXPECT_EQ(CAlliedObjectiveMember::JoinAllies(indexes).GetString(), text) << allies.size();
  }

  CCountry& player = *Tag("EGT").GetCountry();
  const size_t first = player.GetSpyCards().size();
  auto card = std::make_unique<CSpyCard>("spy");
  card->SetName("Anna Berg/Heron");
  player.AddSpyCard(std::move(card));
  ASSERT_EQ(player.GetSpyCards().size(), first + 1);
  CSpyMember spy(Screen(), static_cast<int32_t>(first));
  spy.Refresh();
  EXPECT_EQ(RowText(spy, "entry_text"), "Heron");
  EXPECT_EQ(spy.GetInfoText().GetString(), "Inactive");
  EXPECT_EQ(spy.GetTooltip(nullptr).title.GetString(), "Anna Berg/Heron (Heron), skill 0: Inactive until -");

  CProvince* province = State().GetProvince(EASTGATE);
  CRevoltMember revolt(Screen(), province);
  revolt.Refresh();
  EXPECT_EQ(RowText(revolt, "entry_text"), province->GetName().GetString());
  EXPECT_EQ(RowText(revolt, "info_text"), CRevoltMember::RiskText(GetRevoltRisk(*province).GetRaw()).GetString());
  EXPECT_EQ(revolt.GetTooltip(nullptr).title.GetString(), " ");
}

// An air battle's row does nothing while the combat view shows that battle, and a raid's row nothing once the raid
// is no longer its province's active one; otherwise a click selects the battle and centres the map on it.
TEST_F(OutlinerTest, ClicksOnBattleRowsSkipTheShownAirBattleAndRaidsNoLongerActive)
{
  Launch();
  CUnit* air = First("EGT", &CUnit::IsAir);
  CUnit* enemyAir = First("DUN", &CUnit::IsAir);
  CCombat* battle = Start(DUNMERE, CCombat::KIND_AIR, air, enemyAir);
  ASSERT_NE(battle, nullptr);
  CAirCombatMember row(Screen(), battle);
  CButton* button = row.GetWindow()->GetButton("outliner_standard");
  ASSERT_NE(button, nullptr);
  Screen().Deselect(nullptr);
  Screen().GetSelection().Add(*battle);
  ASSERT_NE(Screen().GetCombatView(), nullptr);
  CProvince* elsewhere = State().GetProvince(EASTGATE);
  Screen().CenterOnProvince(elsewhere);
  SClickAccess::Click(button);
  EXPECT_EQ(Screen().GetCenteredProvince(), elsewhere) << "the view shows the battle already";
  Screen().Deselect(nullptr);
  ASSERT_EQ(Screen().GetCombatView(), nullptr);
  SClickAccess::Click(button);
  EXPECT_TRUE(Screen().GetSelection().Contains(*battle));
  EXPECT_EQ(Screen().GetCenteredProvince(), State().GetProvince(DUNMERE));

  CCombat* raid = Start(GREYWALL, CCombat::KIND_GROUND_BOMBING, First("DUN", &CUnit::IsNavy), Named("EGT", "Eastgater 1 Guards"));
  ASSERT_NE(raid, nullptr);
  CProvince* target = raid->GetProvince();
  ASSERT_EQ(target->GetBombing(), raid);
  CBombCombatMember bombing(Screen(), raid);
  CButton* raidButton = bombing.GetWindow()->GetButton("outliner_standard");
  Screen().Deselect(nullptr);
  target->SetBombing(nullptr);
  EXPECT_EQ(bombing.GetCombat(), nullptr);
  SClickAccess::Click(raidButton);
  EXPECT_FALSE(Screen().GetSelection().Contains(*raid));
  target->SetBombing(raid);
  SClickAccess::Click(raidButton);
  EXPECT_TRUE(Screen().GetSelection().Contains(*raid));
  EXPECT_EQ(Screen().GetCenteredProvince(), target);
  Screen().Deselect(nullptr);
}
