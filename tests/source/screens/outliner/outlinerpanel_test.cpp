// The outliner panel: the settings' list at the start and as written back, the list's height, the combat groups
// of an opened panel, the toggles' two-refresh rhythm, rows of units that went; and the content gathering:
// battles once each, bombings flown or suffered, the held revolt risks and the deployment rows.
#include "country/country.h"
#include "espionage/spycard.h"
#include "province/province.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "gui/checkbox.h"
#include "gui/listbox.h"
#include "screens/outliner/outlinercontent.h"
#include "source/screens/outliner/outlinerfixture.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace outliner;

TEST(OutlinerHeightTest, TheListGrowsToTheScreenLessTheMarginInWholeRows)
{
  const std::pair<int32_t, int32_t> heights[] = {{1024, 612}, {768, 342}, {446, 36}, {428, 18}, {427, 18}, {200, 18}};
  for (const auto& [screen, list] : heights)
    EXPECT_EQ(COutLiner::MaxListHeight(screen), list) << screen;
}

TEST(OutlinerContentTest, TheTenHighestRisksAreHeldReplacingTheFirstLowerOne)
{
  const struct
  {
    const char* what;
    std::vector<int64_t> risks;
    std::vector<int64_t> held;
  } cases[] = {
      {"a further 3 replaces the first lower, the 2", {5, 2, 1, 4, 4, 4, 4, 4, 4, 4, 3}, {5, 4, 4, 4, 4, 4, 4, 4, 3, 1}},
      {"risk 0 is never held", {0, 3, 0, 1}, {3, 1}},
      {"no lower one drops the newcomer", {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 2}, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
      {"none", {}, {}},
  };
  for (const auto& [what, risks, held] : cases)
  {
    std::vector<int64_t> shown;
    for (const size_t index : COutLiner::HoldRevoltRisks(risks))
      shown.push_back(risks[index]);
    EXPECT_EQ(shown, held) << what;
  }
  // Equal risks keep their holding order: the 3 that came last stands after the older 3.
  const std::vector<int64_t> ties = {3, 7, 3};
  EXPECT_EQ(COutLiner::HoldRevoltRisks(ties), (std::vector<size_t>{1, 0, 2}));
}

TEST(OutlinerContentTest, IdenticalCompositionsShareADeploymentRow)
{
  const std::vector<int32_t> a = {1, 1, 2};
  const std::vector<int32_t> b = {1, 2};
  const struct
  {
    const char* what;
    std::vector<std::vector<int32_t>> units;
    std::vector<std::pair<size_t, int32_t>> rows;
  } cases[] = {
      {"three identical divisions and another", {a, a, a, b}, {{0, 3}, {3, 1}}},
      {"A, B, A", {a, b, a}, {{0, 2}, {1, 1}}},
      {"the same types in another order differ", {{1, 2}, {2, 1}}, {{0, 1}, {1, 1}}},
  };
  for (const auto& [what, units, rows] : cases)
    EXPECT_EQ(COutLiner::GroupCompositions(units), rows) << what;
}

// Without the key the panel opens with land units, navies and air units; "4 5 6" leaves it closed with those
// toggles checked; numbers that name no group are dropped and not written back.
TEST_F(OutlinerTest, TheSettingsListDecidesTheStartAndKeepsOnlyGroups)
{
  CSettings defaults;
  Launch(defaults.GetOutliner());
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(Panel()->IsVisible());
  for (int32_t group = 1; group < GROUP_OPEN; ++group)
  {
    const bool on = group >= GROUP_ARMIES && group <= GROUP_AIR_UNITS;
    EXPECT_EQ(Panel()->GetGroup(group).IsWanted(), on) << group;
    ASSERT_NE(Panel()->GetToggle(group), nullptr) << group;
    EXPECT_EQ(Panel()->GetToggle(group)->IsChecked(), on) << group;
  }
  EXPECT_EQ(Panel()->GetMaxListHeight(), COutLiner::MaxListHeight(Screen().GetScreenSize().y));
  // The player's units are listed: the theatre's tree folded, the fleet, the air group.
  EXPECT_EQ(Panel()->GetGroup(GROUP_ARMIES).GetMembers().size(), 1u);
  EXPECT_EQ(Panel()->GetGroup(GROUP_NAVIES).GetMembers().size(), 1u);
  EXPECT_EQ(Panel()->GetGroup(GROUP_AIR_UNITS).GetMembers().size(), 1u);

  GetSettings()->SetOutliner({4, 5, 6});
  Screen().GetTopBar()->Reload();
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(Panel()->IsVisible());
  for (int32_t group = 1; group < GROUP_OPEN; ++group)
    EXPECT_EQ(Panel()->GetToggle(group)->IsChecked(), group >= 4 && group <= 6) << group;

  GetSettings()->ReadFile(*MakeReader("outliner = { 99 x 3 -1 3 }"));
  Screen().GetTopBar()->Reload();
  EXPECT_EQ(GetSettings()->GetOutliner(), std::vector<int32_t>{3});
  MemoryWriter writer(false);
  GetSettings()->WriteMembers(writer.Writer());
  const std::string written = writer.Bytes();
  const size_t key = written.find("outliner");
  ASSERT_NE(key, std::string::npos) << written;
  const std::string list = written.substr(key, written.find('}', key) - key);
  EXPECT_EQ(list.find("99"), std::string::npos) << list;
  EXPECT_NE(list.find('3'), std::string::npos) << list;
}

// Opening lists each combat group's own battles; a toggle switched off clears its group at the first refresh and
// removes its rows at the second; a unit that went leaves the list at the next refresh.
TEST_F(OutlinerTest, ThePanelRebuildsOnlyWhatChangedAndFollowsItsToggles)
{
  Launch();
  Start(DUNMERE, CCombat::KIND_LAND, Named("EGT", "Eastgater 1 Rifles"), First("DUN", &CUnit::IsArmy));
  Start(GREYWALL, CCombat::KIND_NAVAL, First("EGT", &CUnit::IsNavy), First("DUN", &CUnit::IsNavy));
  COutLiner& panel = *Panel();
  panel.Open();
  ASSERT_TRUE(panel.IsVisible());
  ASSERT_EQ(panel.GetGroup(GROUP_LAND_COMBAT).GetMembers().size(), 1u);
  EXPECT_NE(dynamic_cast<CCombatMember*>(panel.GetGroup(GROUP_LAND_COMBAT).GetMembers()[0]), nullptr);
  ASSERT_EQ(panel.GetGroup(GROUP_NAVAL_COMBAT).GetMembers().size(), 1u);
  EXPECT_NE(dynamic_cast<CNavalCombatMember*>(panel.GetGroup(GROUP_NAVAL_COMBAT).GetMembers()[0]), nullptr);
  EXPECT_TRUE(panel.GetGroup(GROUP_AIR_COMBAT).GetMembers().empty());
  const std::vector<int32_t> stored = GetSettings()->GetOutliner();
  EXPECT_EQ(std::count(stored.begin(), stored.end(), GROUP_OPEN), 1);

  // The first refresh drops the combat rows of groups that are not wanted, and lists the armies.
  panel.Refresh();
  EXPECT_TRUE(panel.GetGroup(GROUP_LAND_COMBAT).GetMembers().empty());
  ASSERT_EQ(panel.GetGroup(GROUP_ARMIES).GetMembers().size(), 1u);
  const COutLinerMember* army = panel.GetGroup(GROUP_ARMIES).GetMembers()[0];
  const int32_t rows = panel.GetList()->GetItemCount();
  EXPECT_EQ(panel.GetListHeight(), rows * COutLiner::ROW_PITCH);
  // Nothing changed: the same rows.
  panel.Refresh();
  EXPECT_EQ(panel.GetGroup(GROUP_ARMIES).GetMembers()[0], army);
  EXPECT_EQ(panel.GetList()->GetItemCount(), rows);

  // Unfolded, the theatre's tree follows it.
  CUnit* theatre = Named("EGT", "Eastgater 1 Theatre");
  SetExpanded(theatre->GetId(), true);
  SetExpanded(Named("EGT", "Eastgater 1 Army")->GetId(), true);
  panel.Refresh();
  ASSERT_EQ(panel.GetGroup(GROUP_ARMIES).GetMembers().size(), 4u);
  // A division that went is gone at the next refresh.
  CUnit* guards = Named("EGT", "Eastgater 1 Guards");
  Tag("EGT").GetCountry()->DeleteUnitTree(guards);
  panel.Refresh();
  EXPECT_EQ(panel.GetGroup(GROUP_ARMIES).GetMembers().size(), 3u);

  // Switched off: first the wish (and the stored list), then the rows.
  panel.GetToggle(GROUP_ARMIES)->Uncheck();
  panel.Refresh();
  EXPECT_FALSE(panel.GetGroup(GROUP_ARMIES).IsWanted());
  const std::vector<int32_t> after = GetSettings()->GetOutliner();
  EXPECT_EQ(std::count(after.begin(), after.end(), GROUP_ARMIES), 0);
  EXPECT_EQ(panel.GetGroup(GROUP_ARMIES).GetMembers().size(), 3u);
  panel.Refresh();
  EXPECT_TRUE(panel.GetGroup(GROUP_ARMIES).GetMembers().empty());

  // Closed: no rows and 15 leaves the list.
  panel.Close();
  EXPECT_FALSE(panel.IsVisible());
  const std::vector<int32_t> closed = GetSettings()->GetOutliner();
  EXPECT_EQ(std::count(closed.begin(), closed.end(), GROUP_OPEN), 0);
}

// A unit in two land battles adds each once, two units in one battle add it once; a bombing with one of the
// player's air units is flown, one that hits only its land units is suffered.
TEST_F(OutlinerTest, TheContentListsEachBattleOnceAndSortsBombingsBySide)
{
  Launch();
  CUnit* rifles = Named("EGT", "Eastgater 1 Rifles");
  CUnit* guards = Named("EGT", "Eastgater 1 Guards");
  CUnit* enemy = First("DUN", &CUnit::IsArmy);
  CCombat* first = Start(DUNMERE, CCombat::KIND_LAND, rifles, enemy);
  CCombat* second = Start(GREYWALL, CCombat::KIND_LAND, guards, enemy);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(first->AddUnit(guards) || guards->GetCombats().Contains(first));
  CCombat* flown = Start(DUNMERE, CCombat::KIND_LAND_BOMBING, First("EGT", &CUnit::IsAir), enemy);
  CCombat* suffered = Start(EASTGATE, CCombat::KIND_GROUND_BOMBING, First("DUN", &CUnit::IsNavy), rifles);
  ASSERT_NE(flown, nullptr);
  ASSERT_NE(suffered, nullptr);

  const CCountry& player = *Tag("EGT").GetCountry();
  SOutLinerContent content(&player.GetControlledProvinces());
  COutLiner::GatherCombats(content, player);
  std::vector<CCombat*> land;
  for (CCombat* combat : content.landCombats)
    land.push_back(combat);
  EXPECT_EQ(land, (std::vector<CCombat*>{first, second}));
  EXPECT_TRUE(content.bombingsOurs.Contains(flown));
  EXPECT_FALSE(content.bombingsOnUs.Contains(flown));
  EXPECT_TRUE(content.bombingsOnUs.Contains(suffered));
  EXPECT_FALSE(content.bombingsOurs.Contains(suffered));

  CList<CCombat*> ofKind;
  COutLiner::GatherCombatsOfType(ofKind, player, CCombat::KIND_LAND);
  EXPECT_EQ(ofKind.GetSize(), 2);
}

// A toggle tells its group's title, a row the tooltip of its element, and the screen hands the outliner's elements
// to it; toggles are set by their element's name, a name of none changing nothing.
TEST_F(OutlinerTest, TooltipsComeFromTheTogglesAndRowsAndTogglesAreSetByName)
{
  Launch({4, 15});
  COutLiner& panel = *Panel();
  ASSERT_TRUE(panel.IsVisible());
  panel.Refresh();
  ASSERT_EQ(panel.GetGroup(GROUP_ARMIES).GetMembers().size(), 1u);
  SToolTipText tip;
  Screen().GetElementTooltip(tip, panel.GetToggle(GROUP_LAND_COMBAT));
  EXPECT_EQ(tip.title.GetString(), "Land battles");
  COutLinerMember& army = *panel.GetGroup(GROUP_ARMIES).GetMembers()[0];
  CGuiObject* name = army.GetEntryWindow()->GetInstantTextBox("entry_text_hq");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetScope().GetString(), COutLinerMember::SCOPE);
  Screen().GetElementTooltip(tip, name);
  EXPECT_EQ(tip.title.GetString(), army.GetTooltip(name).title.GetString());
  EXPECT_EQ(tip.title.GetString().rfind("Army under ", 0), 0u) << tip.title.GetString();
  EXPECT_TRUE(panel.GetTooltip(Screen().GetTopBar()->GetWindow()).title.IsEmpty());

  panel.SetToggle("outliner_view_ao", true);
  EXPECT_TRUE(panel.GetToggle(GROUP_ALLIED_OBJECTIVES)->IsChecked());
  panel.SetToggle("outliner_view_AO", false);
  panel.SetToggle("no_such_toggle", false);
  EXPECT_TRUE(panel.GetToggle(GROUP_ALLIED_OBJECTIVES)->IsChecked());
  panel.Refresh();
  EXPECT_TRUE(panel.GetGroup(GROUP_ALLIED_OBJECTIVES).IsWanted());
  panel.SetAllToggles(false);
  for (int32_t group = 1; group < GROUP_OPEN; ++group)
    EXPECT_FALSE(panel.GetToggle(group)->IsChecked()) << group;
}

// A configuration entry checked while the panel's toggle is not makes its group wanted, listed once; the toggle,
// polled at the next refreshes, clears it again. A country screen hides the panel until the map is back.
TEST_F(OutlinerTest, TheConfigurationListAndTheCountryScreensMeetThePanel)
{
  Launch({4, 15});
  COutLiner& panel = *Panel();
  CGuiListbox* entries = panel.GetConfigurationWindow()->GetListbox("outliner_configuration_list");
  ASSERT_NE(entries, nullptr);
  ASSERT_EQ(entries->GetItemCount(), 14);
  auto* entry = dynamic_cast<CConfigMember*>(entries->GetItem(GROUP_REVOLTS - 1));
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->GetGroup(), GROUP_REVOLTS);
  auto* box = dynamic_cast<CCheckBox*>(entry->GetWindow()->GetCheckBox("outliner_checkbox"));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->IsChecked());
  box->Check();
  EXPECT_TRUE(panel.GetGroup(GROUP_REVOLTS).IsWanted());
  std::vector<int32_t> stored = GetSettings()->GetOutliner();
  EXPECT_EQ(std::count(stored.begin(), stored.end(), GROUP_REVOLTS), 1);
  EXPECT_FALSE(panel.GetToggle(GROUP_REVOLTS)->IsChecked());
  panel.Refresh();
  EXPECT_TRUE(panel.GetGroup(GROUP_REVOLTS).IsShown());
  panel.Refresh();
  EXPECT_FALSE(panel.GetGroup(GROUP_REVOLTS).IsWanted());
  stored = GetSettings()->GetOutliner();
  EXPECT_EQ(std::count(stored.begin(), stored.end(), GROUP_REVOLTS), 0);

  ASSERT_TRUE(panel.IsVisible());
  Screen().ShowCountryView(0);
  ASSERT_TRUE(Screen().IsAnyCountryViewOpen());
  Frame();
  EXPECT_FALSE(panel.IsVisible());
  Screen().ShowCountryView(0);
  ASSERT_FALSE(Screen().IsAnyCountryViewOpen());
  Frame();
  EXPECT_TRUE(panel.IsVisible());
}

// Every group wanted over the sample world with a deployment queue of three identical divisions, another one and a
// building: the deployment rows stand for their units with counts, and a refresh with nothing changed keeps every
// row (no group counts as changed on every refresh).
TEST_F(OutlinerTest, EveryGroupShownIsStableAndDeploymentsAreCountedByComposition)
{
  CCountry* player = nullptr;
  std::vector<int32_t> all = {GROUP_OPEN};
  for (int32_t group = 1; group < GROUP_OPEN; ++group)
    all.push_back(group);
  Launch(all);
  player = Tag("EGT").GetCountry();
  const auto waiting = [&](std::vector<const char*> types, const char* name) {
    auto deployment = std::make_unique<CUnitDeployment>(player->GetCountryTag());
    auto unit = std::make_unique<CUnit>(CUnit::KIND_DIVISION, player->GetCountryTag());
    for (const char* type : types)
      unit->AddSubUnit(CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type)));
    unit->SetName(name);
    deployment->SetUnit(std::move(unit));
    player->AddDeployment(std::move(deployment));
  };
  const size_t before = player->GetDeployments().size();
  for (const char* name : {"First", "Second", "Third"})
    waiting({"infantry_brigade", "armor_brigade"}, name);
  waiting({"infantry_brigade"}, "Other");
  auto building = std::make_unique<CBuildingDeployment>(player->GetCountryTag());
  building->SetCount(2);
  player->AddDeployment(std::move(building));
  player->AddSpyCard(std::make_unique<CSpyCard>("spy"));
  CProvince* restless = State().GetProvince(EASTGATE);
  // A negative suppression stands for whatever makes the province restless.
  restless->SetRevoltRiskSuppression(CFixedPoint(-7));

  COutLiner& panel = *Panel();
  panel.Refresh();
  panel.Refresh();
  const std::vector<COutLinerMember*>& rows = panel.GetGroup(GROUP_DEPLOYMENT).GetMembers();
  ASSERT_EQ(before, 0u);
  {
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(RowText(*rows[0], "entry_text"), "First");
    EXPECT_EQ(RowText(*rows[0], "info_text"), "3");
    EXPECT_EQ(RowText(*rows[1], "entry_text"), "Other");
    EXPECT_EQ(RowText(*rows[1], "info_text"), "1");
    EXPECT_EQ(RowText(*rows[2], "info_text"), "2");
    EXPECT_EQ(rows[2]->GetTooltip(nullptr).title.GetString(), " ") << "out of the pool";
  }
  ASSERT_EQ(panel.GetGroup(GROUP_SPIES).GetMembers().size(), player->GetSpyCards().size());
  ASSERT_FALSE(panel.GetGroup(GROUP_REVOLTS).GetMembers().empty());
  EXPECT_EQ(panel.GetGroup(GROUP_REVOLTS).GetMembers()[0]->GetObject(), restless);
  EXPECT_FALSE(panel.GetGroup(GROUP_THEATRES).GetMembers().empty());
  std::vector<std::vector<const COutLinerMember*>> kept(GROUP_OPEN);
  for (int32_t group = 1; group < GROUP_OPEN; ++group)
  {
    EXPECT_TRUE(panel.GetGroup(group).IsShown()) << group;
    for (const COutLinerMember* row : panel.GetGroup(group).GetMembers())
      kept[static_cast<size_t>(group)].push_back(row);
  }
  panel.Refresh();
  for (int32_t group = 1; group < GROUP_OPEN; ++group)
  {
    const std::vector<COutLinerMember*>& now = panel.GetGroup(group).GetMembers();
    EXPECT_TRUE(std::equal(now.begin(), now.end(), kept[static_cast<size_t>(group)].begin(),
                           kept[static_cast<size_t>(group)].end()))
        << group;
  }
}
