// The nuclear map mode's window on the sample world, reached through the menu bar and worked by clicks in SDL's
// queue: the scope and target type buttons, the four coupled salvo sliders, the launch button by the DEFCON
// level, the target list from the plan, the launch behind the cover posting the attack and the strikes, and
// the mission rows that go with their missiles; the attackers list and the texts of the rows.
#include "screens/nuclearwindow/nuclearmapmodewindow.h"

#include "core/numberformat.h"
#include "country/country.h"
#include "country/countryvalues.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "graphics/maptools.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/scrollbar.h"
#include "gui/textbutton.h"
#include "map/provincetemplate.h"
#include "nuclear/nuclearforces.h"
#include "nuclear/nuclearstrikes.h"
#include "province/province.h"
#include "screens/nuclearwindow/enemylaunchentry.h"
#include "screens/nuclearwindow/nucleartargetentry.h"
#include "screens/nuclearwindow/nucleartargetinfo.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/wars.h"
#include "text/localisedtext.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Sets up forces and wars, works the window as a player would, and then compares what it shows
// with the state behind it. The forces' counters bound the sliders, the sliders and the painted
// provinces shape the plan, the plan fills the target rows, and a launch turns them into strikes
// and mission rows. Tests arm the forces and start the wars before opening the window, so that its
// first frame already shows them. Later changes to the state need a pass of the application before
// the window reflects them. The last test calls two static text functions and needs no game.
const CString SIGN("\xA7");

// Expected texts go through the same lookup and grammar as the display, so the comparisons hold
// whatever wording the text files give a key.
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

class NuclearMapModeWindowTest : public SdlClickTest<InGameScreenTest>
{
protected:
  // The state may be missing if a test stopped before the game was launched, hence the check. The
  // clean-up looks countries up in the state, so it comes before the base class's own TearDown.
  void TearDown() override
  {
    if (CCurrentGameState::GetExisting() != nullptr)
    {
      EndEveryWar();
      // These are the two countries that get strikes in the tests: EGT by launching, WMA by having
      // them assigned directly. A test that gives strikes to another country has to add its tag
      // here, or they may outlast the test.
      for (const char* tag : {"EGT", "WMA"})
        if (CCountry* country = Tag(tag).GetCountry())
          ForgetNuclearStrikes(country->GetNuclearForces());
    }
    SdlClickTest<InGameScreenTest>::TearDown();
  }
  // Names EGT outright instead of asking the state who plays, so the tests hold only while the
  // setup room starts the game as EGT.
  static CCountry& Player() { return *Tag("EGT").GetCountry(); }
  static CNuclearForces& Forces() { return Player().GetNuclearForces(); }
  static const CSubUnitDefinition& Icbm() { return *GetSubUnitDataBase()->GetSubUnit(CString("icbm_complex")); }

  // A silo with three missiles in each of the player's first land provinces, up to the count; the counters
  // follow.
  void ArmSilos(int32_t count)
  {
    const CEconomyBuildingTemplate* silo = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("silo");
    ASSERT_NE(silo, nullptr);
    int32_t armed = 0;
    for (const int32_t id : Player().GetOwnedProvinces())
    {
      CProvince& province = *State().GetProvince(id);
      // Once enough silos are armed the loop merely runs out. Owned provinces under another
      // country's control are passed over as well as sea.
      if (armed == count || !province.GetTemplate()->IsLand() || province.GetController() != Player().GetCountryTag())
        continue;
      CProvinceEconomy& economy = province.GetProvinceEconomy();
      if (economy.GetSpecialBuilding() == nullptr)
        economy.ConstructSpecialBuilding(const_cast<CEconomyBuildingTemplate*>(silo));
      // The missile needs its id before it is handed over: after the move the building owns it and
      // this pointer is null.
      std::unique_ptr<CSubUnit> missile = CreateSubUnit(Icbm());
      missile->RegisterId(NewUnitId());
      economy.GetSpecialBuilding()->SetSubUnit(std::move(missile));
      economy.GetSpecialBuilding()->SetAmmo(3);
      economy.GetSpecialBuilding()->SetCountry(Player().GetCountryTag());
      // A province already on the silo list is not entered twice.
      if (!Player().GetSiloProvinces().Contains(id))
        Player().AddSiloProvince(id);
      ++armed;
    }
    // Fails when the player has fewer suitable provinces than asked for, so that a test never goes
    // on with a half-armed country.
    ASSERT_EQ(armed, count);
    // The counter can only be changed by a difference, so this adds whatever is lacking to three
    // for each silo. With one silo and a counter of 0 it adds 3, with a counter of 5 it takes 2
    // away.
    Forces().AddICBMs(3 * count - Forces().GetICBMs());
  }

  // Clicks the menu bar's button when it can be seen and otherwise selects the map mode directly,
  // so the window opens either way.
  CNuclearMapModeWindow& Open(CInGameScreen& screen)
  {
    CButton* nuke = screen.GetMenuBar() != nullptr ? screen.GetMenuBar()->GetButton("menubar_nuke") : nullptr;
    if (nuke != nullptr && nuke->IsVisible())
      ClickAt(CentreOf(*nuke));
    else
      screen.SelectMapMode(CNuclearMapModeWindow::MAP_MODE);
    // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
    // function that returns a reference.
    EXPECT_TRUE(m_Application->RunPass());
    EXPECT_NE(screen.GetNuclearWindow(), nullptr);
    return *screen.GetNuclearWindow();
  }
  void Press(CNuclearMapModeWindow& window, const char* name)
  {
    CButton* button = window.GetWindow()->GetButton(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->IsVisible()) << name;
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
  }
  static int32_t Value(const CNuclearMapModeWindow& window, const char* slider)
  {
    return window.GetSalvoes(slider);
  }
  // The order is warheads, silo, submarine, plane. The first value is the total of the other three
  // in every set the tests expect, as in 5, 2, 2, 1.
  static std::vector<int32_t> Sliders(const CNuclearMapModeWindow& window)
  {
    return {Value(window, "warheads_scrollbar"), Value(window, "silo_scrollbar"), Value(window, "sub_scrollbar"),
            Value(window, "plane_scrollbar")};
  }
  // Frame 2 is the chosen button of a group and frame 1 one that is not chosen.
  static int32_t ButtonFrame(const CNuclearMapModeWindow& window, const char* name)
  {
    return window.GetWindow()->GetButton(name)->GetFrame();
  }
  // A missing list gives no rows. An item of another type stays in the result as null, so the size
  // still equals the list's item count.
  static std::vector<CNuclearTargetEntry*> Rows(CGuiListbox* list)
  {
    std::vector<CNuclearTargetEntry*> rows;
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
      rows.push_back(dynamic_cast<CNuclearTargetEntry*>(list->GetItem(index)));
    return rows;
  }
  static std::string TextOf(const CFixedWindow* window, const char* name) { return Text(window, name); }
};
} // namespace

TEST_F(NuclearMapModeWindowTest, ThePlayerAllocatesSalvoesPlansAgainstEveryEnemyAndLaunchesBehindTheCover)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  ASSERT_NO_FATAL_FAILURE(ArmSilos(1));
  StartWar(Tag("WMA"), Player().GetCountryTag());
  // One below the level that frees the launch button: it is barred at 3 and free at 4 further
  // down.
  Player().SetDefconLevel(3);
  CNuclearMapModeWindow& window = Open(screen);
  ASSERT_TRUE(window.IsVisible());
  EXPECT_EQ(screen.GetMapMode(), CNuclearMapModeWindow::MAP_MODE);
  EXPECT_TRUE(screen.GetGraphicalMap()->IsNuclearTargeting()) << "the province tooltip tells the silos";

  // As made: global scope, every target kind, all sliders at 0 under the maxima of the counters.
  EXPECT_EQ(window.GetSelectionScope(), NUCLEAR_SCOPE_GLOBAL);
  EXPECT_EQ(Forces().GetTargetSelection(), NUCLEAR_STRIKE_ALL);
  // The chosen type's caption is wrapped in colour codes, while the captions of the others stay
  // plain.
  EXPECT_EQ(window.GetWindow()->GetButton("btn_target_all")->GetText(), SIGN + "R" + Localised("SELECT_ALL") + SIGN + "b");
  EXPECT_EQ(ButtonFrame(window, "btn_target_all"), 2);
  EXPECT_EQ(ButtonFrame(window, "btn_target_eco"), 1);
  EXPECT_EQ(ButtonFrame(window, "btn_global_select"), 2);
  EXPECT_EQ(Sliders(window), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(TextOf(window.GetWindow(), "warheads_text_max"), std::string("\xA7Y" "3" "\xA7W"));
  // The literal is split after the sign because C and 3 are hexadecimal digits: written in one
  // piece, the escape would swallow them and no longer be a single character.
  EXPECT_EQ(TextOf(window.GetWindow(), "silo_text_max"), std::string("\xA7" "C3" "\xA7W"));
  // One silo with three missiles gives 3. The warheads maximum is also 3, as the submarine and
  // plane counters add nothing here.
  EXPECT_EQ(window.GetWindow()->GetScrollbar("silo_scrollbar")->GetMaxValue(), 3.0f);
  const CMapTools& tools = screen.GetGraphicalMap()->GetTools();
  EXPECT_FALSE(tools.IsActive()) << "the global scope paints nothing";
  ExpectGoldenImage("screens/nuclear_mapmode_window.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // At DEFCON 3 the launch button stays disabled with the cover open or shut.
  CButton* launch = window.GetWindow()->GetButton("btn_launch");
  EXPECT_TRUE(launch->IsDisabledState());
  // The title gives the first thing that stands in the way. It is the DEFCON level at 3, then the
  // lack of allocated missiles at 4, and the plain launch text once a plan exists.
  EXPECT_EQ(window.GetToolTip(launch).title, Localised("DEFCON_LOW"));
  // The cover stays open from here on, and the launch click near the end of the test relies on
  // that.
  ASSERT_NO_FATAL_FAILURE(Press(window, "btn_cover"));
  EXPECT_FALSE(window.GetWindow()->GetButton("btn_cover")->IsVisible());
  EXPECT_TRUE(window.GetWindow()->GetButton("btn_cover_open")->IsVisible());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(launch->IsDisabledState()) << "the frame's update follows the DEFCON level alone";
  Player().SetDefconLevel(4);
  // The button's state is written in the window's frame update, so the new level shows only after
  // a pass.
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_FALSE(launch->IsDisabledState());
  // The button is enabled although every slider is still at 0: the level alone decides its state,
  // and only the tooltip tells that nothing would fly.
  EXPECT_EQ(window.GetToolTip(launch).title, Localised("NO_MISSILES_AVAIL"));

  // The warheads slider's arrow raises the silo slider by one; the warheads button gives every slider its maximum.
  CScrollbar* warheads = window.GetWindow()->GetScrollbar("warheads_scrollbar");
  ASSERT_NE(warheads->GetIncreaseButton(), nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*warheads->GetIncreaseButton())));
  EXPECT_EQ(Sliders(window), (std::vector<int32_t>{1, 1, 0, 0}));
  EXPECT_EQ(TextOf(window.GetWindow(), "silo_text"), std::string("\xA7" "C1" "\xA7W"));
  // The submarine and plane sliders stay at 0 because that is their maximum here.
  ASSERT_NO_FATAL_FAILURE(Press(window, "warheads_nuke"));
  EXPECT_EQ(Sliders(window), (std::vector<int32_t>{3, 3, 0, 0}));

  // The target list: with nothing painted in the global scope, every province of the enemy at war.
  EXPECT_EQ(window.GetToolTip(window.GetWindow()->GetButton("btn_targetlist")).text,
            SIGN + "R" + Localised("NUCLEAR_TARGET_NOAVAIL") + SIGN + "W");
  ASSERT_NO_FATAL_FAILURE(Press(window, "btn_targetlist"));
  CNuclearTargetInfo& info = *window.GetTargetInfo();
  ASSERT_TRUE(info.IsVisible());
  const std::vector<CNuclearTargetEntry*> planned = Rows(info.GetTargetList());
  // Only silo salvoes are allocated, so the silo launches alone account for every row.
  ASSERT_EQ(planned.size(), Forces().GetSiloLaunches().size());
  ASSERT_FALSE(planned.empty()) << "the silo reaches the enemy";
  for (size_t index = 0; index < planned.size(); ++index)
  {
    EXPECT_EQ(planned[index]->GetKind(), CNuclearTargetEntry::KIND_TARGET);
    EXPECT_EQ(planned[index]->GetTarget().rank, static_cast<int32_t>(index) + 1);
    EXPECT_TRUE(Player().IsAtWarWith(planned[index]->GetTarget().province->GetOwner()));
    // A planned target cannot be selected, whereas the mission rows after the launch can.
    EXPECT_TRUE(planned[index]->GetWindow()->GetButton("btn_select")->IsDisabledState());
  }
  // Searching backwards from position 0 can match only at the start, so this checks a prefix. The
  // later checks for the launch date do the same.
  EXPECT_EQ(TextOf(planned[0]->GetWindow(), "unitinfo").rfind("Silo (", 0), 0u);
  // The count is added only from two rows up: three targets end the header with the targets word
  // and 3 in brackets, a single one leaves it bare.
  std::string header = Localised("TARGETING_MODE").GetString() + ":" + Localised("SELECT_ALL").GetString();
  if (planned.size() > 1)
    header += " (" + Localised("BTN_TARGETS").GetString() + ":" + std::to_string(planned.size()) + ")";
  EXPECT_EQ(TextOf(info.GetWindow(), "targetmode"), header);
  EXPECT_EQ(window.GetToolTip(launch).title, Localised("LAUNCH_BUTTON"));
  ExpectGoldenImage("screens/nuclear_target_list.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The launch: the attack on WMA, then the strikes; the rows move to the mission list.
  const size_t launches = planned.size();
  // Copied before the button is pressed, because the launch empties the plan. The number of rows
  // is kept for the same reason, as the target rows are replaced.
  const std::vector<CCountryTag> targets = Forces().GetTargetCountries();
  ASSERT_FALSE(targets.empty());
  ASSERT_NO_FATAL_FAILURE(Press(window, "btn_launch"));
  // The press only posts the commands. Their effects on the targets and on the player's forces are
  // read after this pass.
  ASSERT_TRUE(m_Application->RunPass());
  for (const CCountryTag& target : targets)
  {
    EXPECT_EQ(DefconLevelFromValue(target.GetCountry()->GetDefcon()), 5) << target.GetTag();
    EXPECT_EQ(target.GetCountry()->GetNuclearForces().GetLastNuclearAttacker(), Player().GetCountryTag());
    EXPECT_TRUE(Player().GetRelation(target).GetWar()->IsNuclear()) << target.GetTag();
  }
  const CNuclearStrikes* strikes = FindNuclearStrikes(Forces());
  ASSERT_NE(strikes, nullptr);
  EXPECT_EQ(strikes->GetAssignments().size(), launches);
  // Each launch uses up one missile: two launches would leave 1 of the 3.
  EXPECT_EQ(Forces().GetICBMs(), 3 - static_cast<int32_t>(launches));
  EXPECT_TRUE(Forces().GetSiloLaunches().empty());
  // Nobody clicked for this: the launch itself switches the target window over to its missions.
  ASSERT_TRUE(info.IsMissionMode());
  const std::vector<CNuclearTargetEntry*> missions = Rows(info.GetMissionList());
  ASSERT_EQ(missions.size(), launches);
  for (const CNuclearTargetEntry* row : missions)
  {
    EXPECT_EQ(row->GetKind(), CNuclearTargetEntry::KIND_MISSION);
    EXPECT_FALSE(row->GetWindow()->GetButton("btn_select")->IsDisabledState());
    EXPECT_NE(row->FindStrikeUnit(), nullptr) << "its missile flies";
  }
  EXPECT_FALSE(info.GetTargetList()->IsVisible());
  const std::vector<CNuclearTargetEntry*> left = Rows(info.GetTargetList());
  // The hidden target list is not left empty. With no plan it holds a single placeholder row, and
  // readers of the list must check the kind before using a target.
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]->GetKind(), CNuclearTargetEntry::KIND_PLACEHOLDER);
  EXPECT_EQ(TextOf(info.GetWindow(), "targetmode"), Localised("NUCLEAR_TARGET_MISSION").GetString());
  const SToolTipText flying = info.GetToolTip(missions[0]->GetWindow()->GetTextBox("rank"));
  EXPECT_NE(flying.title.GetString().find(missions[0]->FindStrikeUnit()->GetName().GetString()), std::string::npos)
      << flying.title.GetString();
  EXPECT_EQ(flying.text.GetString().rfind(Localised("NUCLEAR_LAUNCH_DATE").GetString(), 0), 0u) << flying.text.GetString();
  EXPECT_TRUE(window.GetTargetInfo()->GetToolTip(left[0]->GetWindow()->GetTextBox("rank")).title.IsEmpty())
      << "the placeholder has no tooltip";

  // The missiles strike at their hour and their rows go in the next frame.
  for (int32_t hour = 0; hour < 30 && !strikes->GetAssignments().empty(); ++hour)
    State().HourlyTick(std::vector<int32_t>(State().GetChecksums().begin(), State().GetChecksums().end()));
  // The hours ran without a frame in between, so the rows of missiles that have struck are still
  // listed until this pass.
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(info.GetMissionList()->GetItemCount(), 0) << "every missile struck";

  // Leaving the mode hides both windows.
  screen.SelectMapMode(0);
  EXPECT_FALSE(window.IsVisible());
  EXPECT_FALSE(info.IsVisible());
  EXPECT_FALSE(screen.GetGraphicalMap()->IsNuclearTargeting());
}

TEST_F(NuclearMapModeWindowTest, TheWarheadsSliderMovesOneCarrierAtATimeInItsOrder)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  // Brings the counters to exactly 2, 2 and 1 whatever the sample world starts with, which makes
  // the warheads maximum 5.
  Forces().AddICBMs(2 - Forces().GetICBMs());
  Forces().AddSLBMs(2 - Forces().GetSLBMs());
  Forces().AddNukes(1 - Forces().GetNukes());
  CNuclearMapModeWindow& window = Open(screen);
  EXPECT_EQ(TextOf(window.GetWindow(), "warheads_text_max"), std::string("\xA7Y" "5" "\xA7W"));
  CScrollbar* warheads = window.GetWindow()->GetScrollbar("warheads_scrollbar");
  struct SStep
  {
    int32_t asked;
    std::vector<int32_t> sliders;
  };
  // Raising fills silo, then submarine, then plane, one salvo an event; lowering empties plane first.
  const SStep steps[] = {
      {4, {1, 1, 0, 0}}, {4, {2, 2, 0, 0}}, {4, {3, 2, 1, 0}}, {5, {4, 2, 2, 0}}, {5, {5, 2, 2, 1}},
      {5, {5, 2, 2, 1}}, {0, {4, 2, 2, 0}}, {0, {3, 2, 1, 0}}, {0, {2, 2, 0, 0}},
  };
  for (const SStep& step : steps)
  {
    // One event moves the total by a single salvo towards the asked value: asking for 4 from 0
    // gives 1, then 2, then 3. Each step starts from where the last one ended, so the table's
    // order matters. Asking for 5 when already at 5 changes nothing.
    warheads->SetValue(step.asked * 1000, true, true);
    EXPECT_EQ(Sliders(window), step.sliders) << "asked " << step.asked;
  }
  // Unlike the slider, the button goes from 2 to the full 5 in one press.
  ASSERT_NO_FATAL_FAILURE(Press(window, "warheads_nuke"));
  EXPECT_EQ(Sliders(window), (std::vector<int32_t>{5, 2, 2, 1}));
  EXPECT_EQ(TextOf(window.GetWindow(), "plane_text"), std::string("\xA7" "C1" "\xA7W"));

  // The counters shrink: the ranges follow in the next frame.
  Forces().AddSLBMs(-2);
  // Without the two submarine missiles the total falls from 5 to 3, and the submarine slider,
  // which stood at 2, is pulled down to its new maximum of 0.
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(window.GetWindow()->GetScrollbar("sub_scrollbar")->GetMaxValue(), 0.0f);
  EXPECT_EQ(window.GetWindow()->GetScrollbar("warheads_scrollbar")->GetMaxValue(), 3.0f);
  EXPECT_EQ(Value(window, "sub_scrollbar"), 0);
}

TEST_F(NuclearMapModeWindowTest, ScopesSetThePaintingAndTheTargetTypesTheForcesSelection)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  StartWar(Tag("WMA"), Player().GetCountryTag());
  CNuclearMapModeWindow& window = Open(screen);
  CMapTools& tools = screen.GetGraphicalMap()->GetTools();
  struct SScope
  {
    const char* button;
    NuclearSelectionScope scope;
    CColor colour;
    int32_t clickMode;
  };
  // The three colours differ only in blue, 0.7, 0.6 and 0.5, which is enough to tell which scope
  // set the highlight.
  const SScope scopes[] = {
      {"btn_country_select", NUCLEAR_SCOPE_COUNTRY, CColor(0.7f, 0.7f, 0.7f, 1.0f), CMapTools::CLICK_HIGHLIGHT},
      {"btn_region_select", NUCLEAR_SCOPE_REGION, CColor(0.7f, 0.7f, 0.6f, 1.0f), CMapTools::CLICK_HIGHLIGHT},
      {"btn_province_select", NUCLEAR_SCOPE_PROVINCE, CColor(0.7f, 0.7f, 0.5f, 1.0f), CMapTools::CLICK_HIGHLIGHT},
  };
  int32_t enemyLand = 0;
  std::vector<int32_t> enemyProvinces;
  for (const CProvince* province : State().GetProvinces())
    if (province != nullptr && province->GetTemplate()->IsLand() && province->GetController() == Tag("WMA"))
    {
      enemyProvinces.push_back(province->GetId());
      // The province must have a point on the screen because it is clicked later. The list beside
      // it takes the enemy's land on or off the screen, since a click in the country scope paints
      // it all.
      if (enemyLand == 0 && LandOf(province->GetId()).x >= 0)
        enemyLand = province->GetId();
    }
  ASSERT_NE(enemyLand, 0) << "a Westmarch province on the screen";
  for (const SScope& scope : scopes)
  {
    tools.HighlightProvince(enemyLand);
    ASSERT_NO_FATAL_FAILURE(Press(window, scope.button));
    EXPECT_EQ(window.GetSelectionScope(), scope.scope) << scope.button;
    EXPECT_TRUE(tools.GetHighlightList().empty()) << scope.button << ": a new scope drops the painted targets";
    EXPECT_TRUE(tools.IsActive()) << scope.button;
    EXPECT_EQ(tools.GetHighlightColor().ToArgb(), scope.colour.ToArgb()) << scope.button;
    EXPECT_EQ(tools.GetClickMode(), scope.clickMode) << scope.button;
    EXPECT_EQ(tools.GetGranularity(), scope.scope) << scope.button;
    EXPECT_EQ(tools.GetFilterFlags(), CMapTools::FILTER_ENEMY_LAND) << scope.button;
    // The four scope buttons work as one group, so exactly one of them may show the pressed frame.
    int32_t pressed = 0;
    for (const char* name : {"btn_global_select", "btn_country_select", "btn_region_select", "btn_province_select"})
      pressed += ButtonFrame(window, name) == 2 ? 1 : 0;
    EXPECT_EQ(pressed, 1) << scope.button;
    EXPECT_EQ(ButtonFrame(window, scope.button), 2) << scope.button;
  }
  // A click in the country scope paints every province the enemy controls, in the region scope the region.
  ASSERT_NO_FATAL_FAILURE(Press(window, "btn_country_select"));
  ASSERT_NO_FATAL_FAILURE(ClickAt(LandOf(enemyLand)));
  // A copy, so that sorting leaves the map tools' own list alone. Both lists are sorted because
  // the order of painting does not matter.
  std::vector<int32_t> painted = tools.GetHighlightList();
  std::sort(painted.begin(), painted.end());
  std::sort(enemyProvinces.begin(), enemyProvinces.end());
  EXPECT_EQ(painted, enemyProvinces);
  ASSERT_NO_FATAL_FAILURE(Press(window, "btn_region_select"));
  EXPECT_TRUE(tools.GetHighlightList().empty());
  ASSERT_NO_FATAL_FAILURE(ClickAt(LandOf(enemyLand)));
  ASSERT_EQ(tools.GetPickedRegions().size(), 1u);
  EXPECT_EQ(tools.GetPickedRegions().front(), State().GetProvince(enemyLand)->GetRegion());
  EXPECT_TRUE(tools.IsHighlighted(enemyLand));
  ASSERT_NO_FATAL_FAILURE(Press(window, "btn_province_select"));

  // The province scope paints what the player clicks; only enemy land takes the paint.
  ASSERT_TRUE(tools.HighlightProvince(enemyLand));
  EXPECT_FALSE(tools.HighlightProvince(Player().GetCapital())) << "the player's own province";
  ASSERT_TRUE(m_Application->RunPass());

  // Painted, but no salvo allocated: the placeholder says so; after the region scope nothing is painted, and a
  // launch posts nothing.
  ASSERT_NO_FATAL_FAILURE(Press(window, "btn_targetlist"));
  std::vector<CNuclearTargetEntry*> rows = Rows(window.GetTargetInfo()->GetTargetList());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(TextOf(rows[0]->GetWindow(), "province_name"), Localised("NUCLEAR_TARGET_NOTARGET").GetString());
  EXPECT_EQ(TextOf(rows[0]->GetWindow(), "unitinfo"), Localised("NUCLEAR_TARGET_NOSLIDER").GetString());
  EXPECT_FALSE(rows[0]->GetWindow()->GetIcon("country_flag")->IsVisible());
  EXPECT_EQ(TextOf(window.GetTargetInfo()->GetWindow(), "targetmode"),
            Localised("TARGETING_MODE").GetString() + ":" + Localised("SELECT_ALL").GetString())
      << "one row: no count";
  ASSERT_NO_FATAL_FAILURE(Press(window, "btn_region_select"));
  // Called directly, so neither the cover nor a disabled button can be what stops the launch: the
  // handler itself has to find nothing to send.
  window.OnLaunch();
  ASSERT_TRUE(m_Application->RunPass());
  // WMA's last attacker is still an invalid tag, which shows that no attack ever reached it.
  EXPECT_FALSE(Tag("WMA").GetCountry()->GetNuclearForces().GetLastNuclearAttacker().IsValid()) << "no attack posted";

  // The target type buttons: one pressed, in red, written into the forces.
  struct SType
  {
    const char* button;
    NuclearTargetType selection;
    const char* key;
  };
  const SType types[] = {{"btn_target_mil", NUCLEAR_STRIKE_MILITARY, "SELECT_MILITARY"},
                         {"btn_target_eco", NUCLEAR_STRIKE_ECONOMY, "SELECT_ECONOMY"},
                         {"btn_target_all", NUCLEAR_STRIKE_ALL, "SELECT_ALL"}};
  for (const SType& type : types)
  {
    ASSERT_NO_FATAL_FAILURE(Press(window, type.button));
    EXPECT_EQ(Forces().GetTargetSelection(), type.selection) << type.button;
    for (const SType& other : types)
    {
      const CButton* button = window.GetWindow()->GetButton(other.button);
      // Both loops run over the same array by reference, so equal addresses mean the same button.
      const bool chosen = &other == &type;
      EXPECT_EQ(button->GetFrame(), chosen ? 2 : 1) << type.button << " " << other.button;
      EXPECT_EQ(button->GetText(), chosen ? SIGN + "R" + Localised(other.key) + SIGN + "b" : Localised(other.key))
          << type.button << " " << other.button;
    }
  }
  EXPECT_EQ(window.GetToolTip(window.GetWindow()->GetButton("btn_target_eco")).title, Localised("SELECT_ECONOMY_DESC"));
  EXPECT_TRUE(window.GetToolTip(window.GetWindow()->GetListbox("attackers_listbox")).title.IsEmpty());
}

TEST_F(NuclearMapModeWindowTest, TheAttackersListCountsEachEnemysStrikesUnderWay)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  StartWar(Tag("WMA"), Player().GetCountryTag());
  // LKL is at war but has no strikes, and the single row expected below shows that such an enemy
  // is left out.
  StartWar(Tag("LKL"), Player().GetCountryTag());
  // Two of WMA's strikes under way, the second's unit gone; LKL has none.
  CNuclearStrikes& strikes = GetNuclearStrikes(Tag("WMA").GetCountry()->GetNuclearForces());
  const CUnit* flying = nullptr;
  for (const CUnit* unit : Tag("WMA").GetCountry()->GetUnits())
    if (unit != nullptr && flying == nullptr)
      flying = unit;
  ASSERT_NE(flying, nullptr);
  // The first strike gets an empty id and the second the id of a real unit. Their order matters,
  // because the flag's frame follows the last strike.
  strikes.AssignStrike(0, CID());
  strikes.AssignStrike(1, flying->GetId());
  CNuclearMapModeWindow& window = Open(screen);
  CGuiListbox* attackers = window.GetWindow()->GetListbox("attackers_listbox");
  ASSERT_EQ(attackers->GetItemCount(), 1);
  auto* row = dynamic_cast<CEnemyLaunchEntry*>(attackers->GetItem(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetCountry(), Tag("WMA").GetIndex());
  // Both strikes count, including the one without a unit.
  EXPECT_EQ(TextOf(row->GetWindow(), "missiles"), "2");
  EXPECT_EQ(row->GetWindow()->GetIcon("launch_flag")->GetFrame(), 2) << "the last strike's unit exists";
  EXPECT_TRUE(window.GetToolTip(row->GetWindow()->GetTextBox("missiles")).title.IsEmpty());

  // No longer at war: the rows of the last frame at war stay.
  EndEveryWar();
  // The list is renewed only while the player is at war, so a pass in peace leaves the old row
  // standing.
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(attackers->GetItemCount(), 1);
}

TEST(NuclearTargetTexts, YieldsAndValuesAsTheRowsShowThem)
{
  struct SYield
  {
    int32_t raw;
    const char* text;
  };
  // Raw values are thousandths. Up to and including 10000 they are shown as they are, in Kt; above
  // that they are divided by ten and shown in Mt, so 10001 becomes 1.0 and 15000 becomes 1.5.
  const SYield yields[] = {
      {5000, " \xA7R" "5.0 \xA7YKt"},
      {10000, " \xA7R" "10.0 \xA7YKt"},
      {10001, " \xA7R" "1.0 \xA7YMt"},
      {15000, " \xA7R" "1.5 \xA7YMt"},
  };
  for (const SYield& yield : yields)
    EXPECT_EQ(CNuclearTargetInfo::YieldText(CFixedPoint::FromRaw(yield.raw)), CString(yield.text)) << yield.raw;
  EXPECT_EQ(CNuclearTargetEntry::ValueText(9999), CString("9999"));
  // The expected text comes from the formatter itself, so this checks where the short form starts,
  // at 10000, and not how it looks.
  EXPECT_EQ(CNuclearTargetEntry::ValueText(10000), FormatLargeNumber(10000, 1));
}
