// The province view on the sample world launched from the setup room (the player plays Eastgate): the panel a
// selection of provinces shows (name or count, flags, picture, income, temperature, wind, claims, the priority
// star), its flags' clicks, the star's command, the priority saved with the province, and a province clicked on
// the map through SDL's event queue.
#include "screens/provinceview/provinceview.h"

#include "commands/buildingcommands.h"
#include "commands/militiacommands.h"
#include "commands/provincecommands.h"
#include "config/defines.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "scene/3dobject.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "kestrellib/net/sessiontesting.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/port.h"
#include "map/selectable.h"
#include "core/numberformat.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/weather.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "province/nuclearbuild.h"
#include "province/province.h"
#include "province/revoltrisktooltip.h"
#include "screens/diplomacy/diplomacyview.h"
#include "screens/provinceview/adjmember.h"
#include "screens/provinceview/buildingmember.h"
#include "screens/provinceview/factorypluppentry.h"
#include "screens/provinceview/specialbuildings.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"
#include "technology/techstatistics.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The id of a province the player owns at launch, which the first test asserts before it relies on
// it. The expected log line with "province 6" further down is tied to this number.
constexpr int32_t EASTGATE = 6;
// The id of a province owned by another country. It also forms the file name of the picture that
// one test puts in place for it.
constexpr int32_t DUNMERE = 9;

// Gives the tests short ways to select provinces, reach the panel's elements and collect posted
// commands. Launch has to run first, because the other non-static helpers go through m_Screen or
// the game state that the launch sets up.
class ProvinceViewTest : public InGameScreenTest
{
protected:
  // Starts the game through the setup room, keeps the screen for the other helpers and runs one
  // frame, so that a test begins with a screen that has been updated once.
  CInGameScreen& Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    Frame();
    return *m_Screen;
  }
  // The selection holds these provinces, and a frame shows them.
  void Select(std::initializer_list<int32_t> ids)
  {
    // The old selection is dropped first, so the ids replace it instead of joining it. They are
    // added in the order given, and the single frame afterwards is what brings the panel up to
    // date.
    m_Screen->GetSelection().Clear();
    for (const int32_t id : ids)
      m_Screen->GetSelection().Add(*State().GetProvince(id));
    Frame();
  }
  // The pointers are dereferenced without a check here and in the two accessors below, so a test
  // that may lack the view has to assert it before calling them.
  CProvinceView& View() const { return *m_Screen->GetProvinceView(); }
  CFixedWindow& Window() const { return *View().GetWindow(); }
  CFixedWindow& Folder() const { return *View().GetFolder(); }
  // A missing element counts as not shown. An expectation of false therefore passes for an absent
  // element too, while an expectation of true also proves that it exists.
  static bool IsShown(const CGuiObject* element) { return element != nullptr && element->IsVisible(); }
  bool IsShownIcon(const char* name) const { return IsShown(Window().GetIcon(name)); }
  // Resolves the key with the display grammar and sets no arguments. Texts with placeholders are
  // built separately in the tests that need them.
  static std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetString(); }
  CCountry& Player() const { return *m_Screen->GetPlayerTag().GetCountry(); }
  // Rows are counted in the order of the list: 0 anti-air, 1 radar station, 2 air base, 3 naval
  // base, 4 infrastructure. The cast is to a reference, so a row of another type throws instead of
  // giving null.
  CBuildingMember& Member(int32_t index) const
  {
    return dynamic_cast<CBuildingMember&>(*Folder().GetListbox("building_list")->GetItem(index));
  }
  // Reduces the ten pips of a row to numbers that can be compared at once: -1 for a missing icon,
  // 0 for a hidden one, else the icon's frame. In the expectations below frame 1 is a working
  // level, 2 an idle one and 3 an empty place.
  std::vector<int32_t> PipFrames(int32_t index) const
  {
    std::vector<int32_t> frames;
    for (int32_t pip = 0; pip < 10; ++pip)
    {
      const CIcon* icon = Member(index).GetWindow()->GetIcon(("plupp_" + std::to_string(pip)).c_str());
      frames.push_back(icon == nullptr ? -1 : icon->IsVisible() ? icon->GetFrame() : 0);
    }
    return frames;
  }
  // A province of another country beside one of the player's.
  int32_t ForeignNeighbour() const
  {
    // Returns the first match in the order of the owned provinces and their adjacencies. Sea
    // provinces and land without an owner are passed over, and 0 means that no neighbour fits,
    // which callers assert against.
    for (const int32_t id : Player().GetOwnedProvinces())
      for (const CAdjacency& adjacency : State().GetProvince(id)->GetTemplate()->GetAdjacencies())
        if (const CProvince* other = State().GetProvince(adjacency.neighbour);
            other != nullptr && other->GetTemplate()->IsLand() && !other->GetOwner().IsNull() &&
            other->GetOwner().GetIndex() != Player().GetCountryTag().GetIndex())
          return other->GetId();
    return 0;
  }
  // Takes the due commands out of the session and hands back those of the wanted type. The rest
  // are destroyed with the temporary list, so a call discards commands of other types as well;
  // calling it with CCommand and ignoring the result empties the queue before a click that is to
  // be counted.
  template <class Command> std::vector<std::unique_ptr<Command>> Posted() const
  {
    std::vector<std::unique_ptr<Command>> posted;
    for (std::unique_ptr<CCommand>& command : TakeDueCommands(*m_Screen->GetSession()))
      if (auto* wanted = dynamic_cast<Command*>(command.get()))
      {
        // Ownership moves from the base pointer to one of the derived type: the old holder lets
        // go, then the new one takes the same object, so it is deleted once.
        command.release();
        posted.emplace_back(wanted);
      }
    return posted;
  }

  // Borrowed from the launch and not deleted here; null until Launch has run.
  CInGameScreen* m_Screen = nullptr;
};
} // namespace

TEST_F(ProvinceViewTest, OneProvinceShowsItsNameAndFlagsAnOccupiedOneBothFlagsAndSeveralTheirCount)
{
  CInGameScreen& screen = Launch();
  ASSERT_NE(screen.GetProvinceView(), nullptr);
  EXPECT_FALSE(View().IsVisible()) << "hidden until a province is selected";
  // The expectations about the owner's flag and the star below rest on the player owning this
  // province.
  ASSERT_EQ(State().GetProvince(EASTGATE)->GetOwner(), screen.GetPlayerTag());

  // The player's own province: its name, the owner's flag alone, also after the panel is shown again.
  Select({EASTGATE});
  ASSERT_TRUE(View().IsVisible());
  EXPECT_EQ(Text(&Window(), "text_title"), State().GetProvince(EASTGATE)->GetName().GetString());
  EXPECT_TRUE(IsShownIcon("owner_flag"));
  EXPECT_FALSE(IsShownIcon("occupier_flag"));
  EXPECT_FALSE(Window().GetCheckBox("prio_star")->IsDisabled()) << "the player controls it";
  View().Show();
  Frame();
  EXPECT_FALSE(IsShownIcon("occupier_flag"));

  // Dunmere's province: the star is the controller's only.
  Select({DUNMERE});
  EXPECT_EQ(Text(&Window(), "text_title"), State().GetProvince(DUNMERE)->GetName().GetString());
  EXPECT_TRUE(Window().GetCheckBox("prio_star")->IsDisabled());
  EXPECT_FALSE(IsShownIcon("occupier_flag"));

  // Occupied by the player: both flags, and the star is the player's.
  State().GetProvince(DUNMERE)->SetController(screen.GetPlayerTag());
  // Changing the controller is followed by selecting another province and then coming back, so the
  // panel is filled anew with the changed controller.
  Select({EASTGATE});
  Select({DUNMERE});
  EXPECT_TRUE(IsShownIcon("owner_flag"));
  EXPECT_TRUE(IsShownIcon("occupier_flag"));
  EXPECT_FALSE(Window().GetCheckBox("prio_star")->IsDisabled());

  // Three provinces: their count, the one province's texts hidden, no adjacency and the claims hidden.
  Select({EASTGATE, DUNMERE, 1});
  ASSERT_TRUE(View().IsVisible());
  LocalisedText multi = GetText(TEXT_TAG, CString("PROV_VIEW_MULTI"));
  multi.SetArgument(CString("NUM"), CString(3));
  EXPECT_EQ(Text(&Window(), "text_title"), multi.ToString(GetDisplayGrammar()).GetString());
  // The expected text comes from the same localisation key, so the comparison above would also
  // hold if the text dropped its argument. Looking for the digit proves that the count is really
  // there.
  EXPECT_NE(Text(&Window(), "text_title").find('3'), std::string::npos);
  for (const char* name : {"owner_flag", "occupier_flag", "day_night", "wind_status"})
    EXPECT_FALSE(IsShownIcon(name)) << name;
  EXPECT_FALSE(IsShown(Window().GetInstantTextBox("temperature_txt")));
  EXPECT_FALSE(IsShown(Folder().GetInstantTextBox("text_revolt_risk")));
  EXPECT_FALSE(IsShown(Folder().GetInstantTextBox("text_pop")));
  EXPECT_EQ(Window().GetListbox("adj")->GetItemCount(), 0);
  EXPECT_FALSE(IsShown(Folder().GetListbox("claims")));

  // Nothing but provinces: a cleared selection hides the panel.
  screen.GetSelection().Clear();
  Frame();
  EXPECT_FALSE(View().IsVisible());
}

TEST_F(ProvinceViewTest, IncomeTemperatureWindAndClaimsAreWrittenByTheirRules)
{
  Launch();
  CProvince& province = *State().GetProvince(EASTGATE);
  Select({EASTGATE});
  struct SIncome
  {
    CFixedPoint income;
    std::string text;
    int32_t frame;
  };
  for (const SIncome& test : {SIncome{CFixedPoint(-2), "\xA7H-2.00", 2}, SIncome{CFixedPoint(), "\xA7I" "0.00", 3},
                              SIncome{CFixedPoint::FromRaw(1250), "\xA7I" "1.25", 3}})
  {
    CProvinceEconomy& economy = province.GetProvinceEconomy();
    economy.SetIncome(test.income);
    // Services and consumption are set to zero, so that whatever the province earned from them at
    // launch cannot mix with the income under test.
    economy.SetServices(CFixedPoint());
    economy.SetConsumption(CFixedPoint());
    View().Refresh(&province);
    EXPECT_EQ(Text(&Folder(), "text_income"), test.text) << test.income.GetRaw();
    EXPECT_EQ(Folder().GetIcon("icon_income")->GetFrame(), test.frame) << test.income.GetRaw();
  }

  struct STemperature
  {
    int32_t thousandths;
    std::string text;
  };
  // One decimal is written, with the sign and colour by the value: zero is yellow and has no sign,
  // warmth green with a plus, cold red. A raw -3250 is -3.25 and becomes -3.3, so the half is
  // rounded away from zero.
  for (const STemperature& test : {STemperature{0, "\xA7Y" "0.0C"}, STemperature{1500, "\xA7G+1.5C"},
                                   STemperature{-3250, "\xA7R-3.3C"}})
  {
    province.GetWeather().SetTemperature(CFixedPoint::FromRaw(test.thousandths));
    Frame();
    EXPECT_EQ(Text(&Window(), "temperature_txt"), test.text) << test.thousandths;
  }

  struct SWind
  {
    int32_t thousandths;
    int32_t frame;
  };
  // The frame is the wind's share of 30 in percent, cut to a whole number and capped at 100. A raw
  // 15000 is 15 and gives 50, 45000 stays at 100, and 299 is 0.299, or 0.99 percent, which gives
  // 0.
  for (const SWind& test : {SWind{0, 0}, SWind{15000, 50}, SWind{30000, 100}, SWind{45000, 100}, SWind{299, 0}})
  {
    province.GetWeather().SetWindSpeed(CFixedPoint::FromRaw(test.thousandths));
    Frame();
    EXPECT_EQ(Window().GetIcon("wind_status")->GetFrame(), test.frame) << test.thousandths;
  }

  // Cores of two countries: two claims, each the claimant's flag, not clickable.
  if (!province.HasCore(Tag("EGT")))
    province.AddCore(Tag("EGT"), false);
  province.AddCore(Tag("DUN"), false);
  // Valid cores are counted before the list is looked at, so that two rows in it can be put down
  // to exactly two claimants.
  int32_t cores = 0;
  for (const CCountryTag& core : province.GetCores())
    cores += core.IsValid() ? 1 : 0;
  ASSERT_EQ(cores, 2);
  // The selection has not changed since the cores were added, so the panel is refreshed by hand
  // instead of by selecting the province again.
  View().Refresh(&province);
  CGuiListbox& claims = *Folder().GetListbox("claims");
  ASSERT_EQ(claims.GetItemCount(), 2);
  EXPECT_TRUE(claims.IsVisible());
  for (int32_t index = 0; index < 2; ++index)
    EXPECT_TRUE(claims.GetItem(index)->GetWindow()->GetIcon("flag")->IsDisabled()) << index;
}

TEST_F(ProvinceViewTest, AProvincesOwnPictureIsShownElseItsTerrainsAndWithoutEitherNoneAndOneLine)
{
  const std::string picture = std::string(CProvinceView::PICTURE_PREFIX) + std::to_string(DUNMERE) + ".dds";
  // The picture is put in the test's own data folder under the name the view looks for, prefix
  // plus id plus extension. This happens before the launch, so the file is there whenever the game
  // looks through its data. A loading screen serves as the image, since its content is not
  // compared.
  std::filesystem::create_directories((m_Root / "data" / picture).parent_path());
  std::filesystem::copy_file(std::filesystem::path(KESTREL_DATA_DIR) / "gfx" / "loadingscreens" / "loading_1.dds",
                             m_Root / "data" / picture);
  Launch();
  Select({DUNMERE});
  EXPECT_EQ(View().GetPictureFile().GetString(), picture);
  EXPECT_TRUE(IsShownIcon("terrain"));

  Select({EASTGATE});
  // Eastgate has no file of its own, so the file name must be empty, and not still that of Dunmere
  // selected just before.
  EXPECT_TRUE(View().GetPictureFile().IsEmpty());
  EXPECT_TRUE(IsShownIcon("terrain")) << "the terrain's sprite";

  CProvinceTemplate* map = State().GetProvince(EASTGATE)->GetTemplate();
  CTerrain* ground = map->GetTerrain();
  // The terrain belongs to the map's template and not to the panel, so it is remembered above and
  // put back right after the selections, before the checks. Without that the province would stay
  // without terrain for whatever still reads it.
  map->SetTerrain(nullptr);
  // Lines logged by the launch and the earlier selections are thrown away, so the count further
  // down covers the two selections that follow.
  m_Log.Clear();
  // Eastgate is already selected at this point. Going to Dunmere and back makes the panel look for
  // its picture again, now without a terrain to fall back on.
  Select({DUNMERE});
  Select({EASTGATE});
  map->SetTerrain(ground);
  EXPECT_TRUE(View().GetPictureFile().IsEmpty());
  EXPECT_FALSE(IsShownIcon("terrain"));
  // Counts the lines that name province 6, which is Eastgate. Exactly one is expected: none would
  // hide the lack of a picture, and more would repeat it for the same selection.
  int32_t lines = 0;
  for (const std::string& line : Logged(LOG_ERROR))
    lines += line.find("No picture for province 6") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

TEST_F(ProvinceViewTest, TheOccupiersFlagSelectsItsCapitalAndOpensDiplomacyTheOwnersOnlyOpensIt)
{
  CInGameScreen& screen = Launch();
  State().GetProvince(DUNMERE)->SetController(screen.GetPlayerTag());
  const int32_t capital = screen.GetPlayerTag().GetCountry()->GetCapital();
  ASSERT_GT(capital, 0);
  // The occupier's flag is to move the selection to this capital. If it were the province already
  // selected, the move could not be told from no move at all.
  ASSERT_NE(capital, DUNMERE);

  Select({DUNMERE});
  // The click goes straight to the element here, without the mouse or the event queue; the GL
  // tests below cover that way.
  SClickAccess::Click(Window().GetIcon("owner_flag"));
  EXPECT_TRUE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX));
  ASSERT_EQ(screen.GetSelection().GetCount(), 1);
  EXPECT_EQ(screen.GetSelectedProvince(), State().GetProvince(DUNMERE)) << "the owner's flag leaves the selection";
  // Asking for a view that is open closes it, as the next line checks. It has to be closed, or the
  // second click's effect on it could not be seen.
  screen.ShowCountryView(CDiplomacyView::LIST_INDEX);
  ASSERT_FALSE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX));

  SClickAccess::Click(Window().GetIcon("occupier_flag"));
  EXPECT_TRUE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX));
  ASSERT_EQ(screen.GetSelection().GetCount(), 1);
  // Unlike the owner's flag above, this one also changed the selection: one province is still
  // selected, but it is now the player's capital.
  EXPECT_EQ(screen.GetSelectedProvince(), State().GetProvince(capital));
}

TEST_F(ProvinceViewTest, TheStarPostsOneCommandThatSetsTheFlagWhichTheProvinceSaves)
{
  CInGameScreen& screen = Launch();
  CProvince& province = *State().GetProvince(EASTGATE);
  ASSERT_FALSE(province.IsPriority());
  Select({EASTGATE});
  // The lookup's result is cast because the test needs the concrete check box, both to tick it and
  // to ask whether it is ticked.
  auto* star = dynamic_cast<CCheckBox*>(Window().GetCheckBox("prio_star"));
  ASSERT_NE(star, nullptr);
  star->Check();
  EXPECT_FALSE(province.IsPriority()) << "set where the command runs";
  std::vector<std::unique_ptr<CCommand>> posted;
  // Taking the commands out of the session means that it will not run them. The one for the
  // priority is kept and executed by hand below, which separates the state before the command from
  // the state after it.
  for (std::unique_ptr<CCommand>& command : TakeDueCommands(*screen.GetSession()))
    if (dynamic_cast<const CSetProvincePriorityCommand*>(command.get()) != nullptr)
      posted.push_back(std::move(command));
  ASSERT_EQ(posted.size(), 1u);
  const auto& priority = dynamic_cast<const CSetProvincePriorityCommand&>(*posted[0]);
  EXPECT_EQ(priority.GetProvince(), EASTGATE);
  EXPECT_TRUE(priority.GetPriority());
  posted[0]->Execute();
  EXPECT_TRUE(province.IsPriority());
  Frame();
  EXPECT_TRUE(star->IsChecked()) << "the box follows the flag";

  // Saved only when set, and read back.
  for (const bool binary : {false, true})
  {
    province.SetPriority(true);
    const std::string saved = WrittenMembers(province, binary);
    province.SetPriority(false);
    EXPECT_NE(saved, WrittenMembers(province, binary));
    if (!binary)
    {
      EXPECT_NE(saved.find(";priority=yes;"), std::string::npos) << saved;
      EXPECT_EQ(WrittenMembers(province).find("priority"), std::string::npos) << "not written when clear";
    }
  }
  auto reader = MakeReader("province = {\npriority = yes\n}\n");
  // The reader is moved to its first token before the object is read. The last step of the loop
  // above cleared the flag, so the check after this can succeed only if reading set it.
  reader->NextToken();
  reader->ReadObject(province);
  EXPECT_TRUE(province.IsPriority());

  // A country that does not control the province may not set it.
  CSetProvincePriorityCommand foreign(Tag("DUN"), EASTGATE, false);
  EXPECT_FALSE(foreign.IsValid());
}

namespace
{
// Puts the fixture above under the one that clicks through SDL, so these tests have both sets of
// helpers: Launch and Select from one side, Mouse, ClickAt and the application's passes from the
// other.
class ProvinceViewGLTest : public SdlClickTest<ProvinceViewTest>
{
};
} // namespace

TEST_F(ProvinceViewGLTest, AProvinceClickedOnTheMapShowsItsPanelAndItsOwnersFlagOpensDiplomacy)
{
  CInGameScreen& screen = Launch();
  const CPoint<int32_t> at = State().GetProvince(EASTGATE)->GetTemplate()->GetUnitPosition();
  screen.GetMapCamera()->SetHeight(60.0f);
  // The camera is centred on the spot where the province's units stand, which brings the province
  // into the part of the window searched below.
  screen.GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  Mouse().SetPosition({900, 300});
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  // A point of the province away from its units' counters and the panels.
  CPoint<int32_t> land{-1, -1};
  // Searches the window in steps of 8 pixels, x from 340 to below 904 and y from 120 to below 400.
  // Both loops also test land.x, so the first hit ends the search; a value still at -1 means that
  // no point was found.
  for (int32_t y = 120; y < 400 && land.x < 0; y += 8)
    for (int32_t x = 340; x < 904 && land.x < 0; x += 8)
    {
      // The pick is given an empty selection, so the result does not depend on what is selected on
      // the screen.
      CSelection none;
      bool hit = false;
      int32_t picked = 0;
      const CSelectable* object =
          GetTorGraphicalMap()->PickUnit(static_cast<float>(x), static_cast<float>(y), none, hit, picked);
      // Both the object and the picked id must be the province. A unit's counter lying over it
      // gives another object, and such a point is passed over.
      if (object == State().GetProvince(EASTGATE) && picked == EASTGATE)
        land = {x, y};
    }
  ASSERT_NE(land.x, -1);
  ASSERT_NO_FATAL_FAILURE(ClickAt(land));
  ASSERT_EQ(screen.GetSelectedProvince(), State().GetProvince(EASTGATE));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(View().IsVisible());
  EXPECT_EQ(Text(&Window(), "text_title"), State().GetProvince(EASTGATE)->GetName().GetString());
  // The pointer is moved to a corner of the window and a pass is run before the image is taken, so
  // it no longer rests on the clicked point.
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/province_view.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Window().GetIcon("owner_flag"))));
  EXPECT_TRUE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX));
}

// The pointer moved onto the revolt risk's icon of the panel (the cursor where the application's mouse reads it,
// then passes of the main loop) shows the explanation of the province's risk as the tooltip; moved off, it goes.
TEST_F(ProvinceViewGLTest, ThePointerOnTheRevoltRiskIconShowsWhatTheRiskIsMadeOf)
{
  CInGameScreen& screen = Launch();
  CProvince& province = *State().GetProvince(EASTGATE);
  // A risk of 4 is set so that the explanation has a known number in it, which reads "+4.00" in
  // the text below.
  province.SetRevoltRisk(CFixedPoint(4), false);
  Select({EASTGATE});
  ASSERT_TRUE(View().IsVisible());
  CIcon* icon = Folder().GetIcon("icon_revolt_risk");
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(icon->IsVisible());
  // The same function that explains the risk gives the expected text. The assertion on "+4.00"
  // keeps this from comparing two empty or unrelated texts.
  const std::string expected = GetRevoltRiskTooltip(province).GetString();
  ASSERT_NE(expected.find("+4.00"), std::string::npos) << expected;
  Mouse().SetPosition(CentreOf(*icon));
  for (int pass = 0; pass < 3; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  // The screen keeps the text of its last tooltip, so the check reads what was really shown and
  // does not ask the icon a second time.
  EXPECT_EQ(std::string(screen.GetLastTooltipText().GetString()), expected);
  ExpectGoldenImage("screens/revolt_risk_tooltip.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  Mouse().SetPosition({1000, 740});
  for (int pass = 0; pass < 3; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  // The second half matters because the text is remembered by the screen: once the pointer has
  // left the icon, the old explanation must not stay there.
  EXPECT_NE(std::string(screen.GetLastTooltipText().GetString()), expected);
}

TEST_F(ProvinceViewTest, TheBuildingsPanelNamesItsTypesWithShortcutsAndShowsTheLevelsAsPips)
{
  Launch();
  Select({EASTGATE});
  CGuiListbox& list = *Folder().GetListbox("building_list");
  ASSERT_EQ(list.GetItemCount(), 5);
  // Each name takes its first letter that the names before it left free.
  struct SName
  {
    const char* key;
    char shortcut;
  };
  // The letters follow from the order of the rows. The anti-air takes a, so the air base goes on
  // to i; the naval base takes n, so the infrastructure, with i and n both gone, ends at f.
  // Another order of the types would give other shortcuts.
  const SName names[] = {{"anti_air", 'a'}, {"radar_station", 'r'}, {"air_base", 'i'}, {"naval_base", 'n'},
                         {"infra", 'f'}};
  for (int32_t index = 0; index < 5; ++index)
  {
    const CBuilding* type = Member(index).GetBuildingType();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetKey(), names[index].key);
    const std::string name = type->GetName().GetString();
    const size_t at = name.find(names[index].shortcut);
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_EQ(Member(index).GetShortcut(), names[index].shortcut) << name;
    // The display name is the plain name with the shortcut's first occurrence set between a yellow
    // and a white colour code. The rest of the name stays as it was, which the two substrings
    // around the letter check.
    EXPECT_EQ(Member(index).GetDisplayName().GetString(),
              name.substr(0, at) + "\xA7Y" + names[index].shortcut + "\xA7W" + name.substr(at + 1));
  }
  Select({DUNMERE});
  EXPECT_EQ(list.GetItemCount(), 5) << "made once, reused for every province";

  // Built 3, working 1.5 of ten levels: one working pip, two idle, seven empty; the infrastructure shows none.
  CProvince& province = *State().GetProvince(EASTGATE);
  const CBuilding* antiAir = Member(0).GetBuildingType();
  ASSERT_NE(province.GetBuilding(antiAir), nullptr);
  // The first argument is what is built and the second what works. Of the 1.5 working levels one
  // whole level counts, so the row reads one working pip, two idle ones up to the three built, and
  // seven empty places.
  province.GetBuilding(antiAir)->SetLevels(CFixedPoint(3), CFixedPoint::FromRaw(1500));
  Select({EASTGATE});
  EXPECT_EQ(PipFrames(0), (std::vector<int32_t>{1, 2, 2, 3, 3, 3, 3, 3, 3, 3}));
  // All ten icons of the infrastructure's row are there but hidden; a missing one would read -1.
  EXPECT_EQ(PipFrames(4), (std::vector<int32_t>(10, 0)));

  // Under the fog with little intelligence, the first pip alone and the building's name as the tooltip.
  State().GetProvince(DUNMERE)->GetBuilding(antiAir)->SetLevels(CFixedPoint(2), CFixedPoint(2));
  const CCountryTag player = m_Screen->GetPlayerTag();
  ASSERT_TRUE(State().IsFogOfWar());
  struct SFog
  {
    int32_t level;
    std::vector<int32_t> frames;
    bool full;
  };
  // The two levels lie on either side of the limit. At 5 the row gives away neither the number of
  // levels nor the empty places, though two are built and working; at 6 the same province shows
  // both levels and eight empty places.
  for (const SFog& fog : {SFog{5, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false}, SFog{6, {1, 1, 3, 3, 3, 3, 3, 3, 3, 3}, true}})
  {
    State().GetProvince(DUNMERE)->SetIntelLevel(player, fog.level);
    Select({DUNMERE});
    EXPECT_EQ(PipFrames(0), fog.frames) << fog.level;
    // The second pip is asked on purpose: at level 5 it is hidden, and its tooltip must still tell
    // no more than the building's name.
    const SToolTipText tip = Member(0).GetTooltip(Member(0).GetWindow()->GetIcon("plupp_1"));
    EXPECT_EQ(tip.title.GetString() == State().GetProvince(DUNMERE)->GetBuilding(antiAir)->GetName().GetString(),
              !fog.full)
        << fog.level << tip.title.GetString();
  }
}

// A naval base's pips tell the base's throughput and capacity; the second line names the most particular source of
// its efficiency: the log factor, else the controller's technology, else the controller's own modifier.
TEST_F(ProvinceViewTest, ANavalBasesTooltipNamesItsCapacityAndTheSourceOfItsEfficiency)
{
  Launch();
  CProvince& province = *State().GetProvince(EASTGATE);
  Select({EASTGATE});
  CBuildingMember& navalBase = Member(3);
  ASSERT_EQ(navalBase.GetBuildingType()->GetKey(), "naval_base");
  // The tooltip is asked for again at each call, so the statistics and the modifier added further
  // down show without a new selection or a frame.
  const auto tooltip = [&] { return navalBase.GetTooltip(navalBase.GetWindow()->GetIcon("plupp_0")); };
  const std::string capacity = Localised("MODIFIER_NAVAL_CAPACITY") + ": \xA7Y" +
                               CString(province.GetProvinceModifier().GetValueFlexible(MODIFIER_NAVAL_CAPACITY), 2).GetString() +
                               "\xA7W";
  const std::string title = tooltip().title.GetString();
  // The capacity must be the end of the title, with nothing after it. The throughput is looked for
  // between two line breaks instead, which proves that it has a line of its own somewhere before
  // that.
  EXPECT_EQ(title.substr(title.size() - capacity.size()), capacity) << title;
  EXPECT_NE(title.find("\n" + Localised("MODIFIER_NAVAL_BASE_EFFICIENCY") + ": \xA7Y" +
                       CString(province.GetSupplyThroughput()).GetString() + "\xA7W\n"),
            std::string::npos)
      << title;
  // The define is held in thousandths; the division by 1000 leaves the whole number that the
  // tooltip writes.
  const std::string logFactor = Localised("NAVAL_BASE_LOG_FACTOR") + ": \xA7Y" +
                                std::to_string(GetDefine(DEFINE_MILITARY_NAVAL_BASE_LOG_FACTOR).GetRaw() / 1000) + "\xA7W";
  EXPECT_EQ(tooltip().text.GetString(), logFactor);

  CTechStatistics researched;
  researched.ReadFile(*MakeReader("naval_base_efficiency = 0.25"));
  // Once the controller's technology gives an efficiency, its line takes the place of the log
  // factor's. The text is compared as a whole, so the two may not stand together.
  Player().GetTechnologyStatus().AddStatistics(researched, CFixedPoint::One());
  EXPECT_EQ(tooltip().text.GetString(), Localised("MODIFIER_NAVAL_BASE_EFFICIENCY") + ": \xA7Y" "0.25\xA7W");

  CModifier& global = Player().GetGlobalModifier();
  // A raw 100 is 0.1. Of the three sources the controller's own modifier is named before the
  // others: the technology's 0.25 still applies here, and yet its line is gone.
  global.AddValue({CFixedPoint::FromRaw(100), CModifierDefinition::Get(MODIFIER_NAVAL_BASE_EFFICIENCY)});
  EXPECT_EQ(tooltip().text.GetString(),
            std::string(global.GetValueText(MODIFIER_NAVAL_BASE_EFFICIENCY, CFixedPoint::One()).GetString()) + "\xA7W");
}

// A province building picked on the map lights its model while it stays selected; a naval base's tooltip also tells
// its port.
TEST_F(ProvinceViewTest, ASelectedBuildingLightsItsModelAndANavalBaseTellsItsPort)
{
  Launch();
  for (int32_t frame = 0; frame < 20; ++frame)
    Frame();
  CTorGraphicalMap* map = m_Screen->GetGraphicalMap();
  ASSERT_NE(map, nullptr);
  const CBuildingDataBase& buildings = *CBuildingDataBase::GetInstance();
  CProvinceBuilding* picked = nullptr;
  C3dObject* model = nullptr;
  for (const int32_t id : Player().GetOwnedProvinces())
    for (int32_t index = 1; index < buildings.GetBuildingCount() && model == nullptr; ++index)
      if (CProvinceGraphics* graphics = map->GetProvinceObject(id))
        if ((model = graphics->GetBuildingModel(index)) != nullptr)
          picked = State().GetProvince(id)->GetBuilding(buildings.GetBuildingFromIndex(index));
  ASSERT_NE(model, nullptr) << "the player's provinces show a building";
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(model->GetHighAmbient(), 0u);
  // No frame is run between these steps, so the light must follow the selection itself: on when
  // the building is added, off again when the selection is cleared.
  m_Screen->GetSelection().Clear();
  m_Screen->GetSelection().Add(*picked);
  EXPECT_NE(model->GetHighAmbient(), 0u);
  m_Screen->GetSelection().Clear();
  EXPECT_EQ(model->GetHighAmbient(), 0u);

  CProvince& port = *State().GetProvince(EASTGATE);
  ASSERT_NE(port.GetPort(), nullptr) << "Eastgate has a port";
  const SToolTipText tip = port.GetBuilding(buildings.GetNavalBaseBuilding())->GetToolTipText();
  const std::string title = tip.title.GetString();
  const std::string told = "\n" + std::string(port.GetPort()->GetTooltip().GetString());
  ASSERT_GE(title.size(), told.size());
  // The port's text, with the line break before it, must close the title. The building at index 1
  // in the same province is the counterexample: its title may not contain that text anywhere.
  EXPECT_EQ(title.substr(title.size() - told.size()), told);
  EXPECT_EQ(std::string(port.GetBuilding(buildings.GetBuildingFromIndex(1))->GetToolTipText().title.GetString()).find(told),
            std::string::npos)
      << "another building tells no port";
}

TEST_F(ProvinceViewTest, ABuildingIconOrdersALevelInEverySelectedProvinceThePlayerMayBuildInAndTellsWhyNot)
{
  Launch();
  const CCountryTag player = m_Screen->GetPlayerTag();
  // Collects the first three owned provinces that the player also controls. Owned but occupied
  // ones are left out, since the orders further down are expected from each of the three.
  std::vector<int32_t> own;
  for (const int32_t id : Player().GetOwnedProvinces())
    if (State().GetProvince(id)->GetController().GetIndex() == player.GetIndex() && own.size() < 3)
      own.push_back(id);
  ASSERT_EQ(own.size(), 3u);
  const int32_t foreign = ForeignNeighbour();
  ASSERT_NE(foreign, 0);
  // The level is above the 6 at which the pips are shown in full, so the foreign province is not
  // hidden from the player by the fog.
  State().GetProvince(foreign)->SetIntelLevel(player, 10);
  // The row of the radar station in the building list, not its index in the building database.
  constexpr int32_t RADAR = 1;

  // Before the research that allows radar stations: disabled, and the tooltip names the technology.
  Select({own[0]});
  CIcon* icon = Member(RADAR).GetWindow()->GetIcon("building_icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->IsDisabled());
  // A backward search from position 0 can match only at the very start, so this asks whether the
  // text begins with the reason. More may follow it, such as the name of the technology.
  EXPECT_EQ(std::string(View().GetTooltip(icon).text.GetString()).rfind(Localised("PV_NB_TECH"), 0), 0u)
      << View().GetTooltip(icon).text.GetString();
  const CTechnology* research = CTechnologyDataBase::GetInstance()->GetTechnology("radar_research");
  ASSERT_NE(research, nullptr);
  // The research is applied to the country directly. The next frame must then enable the icon for
  // the province that is still selected.
  Player().GetTechnologyStatus().ApplyLevel(*research, CFixedPoint(1));
  Frame();
  EXPECT_FALSE(icon->IsDisabled());
  EXPECT_EQ(View().GetTooltip(icon).text.GetString(), std::string()) << "nothing stands in the way";

  // A foreign province: disabled, the other country's territory.
  Select({foreign});
  EXPECT_TRUE(icon->IsDisabled());
  // The whole text is compared: with the research done, the foreign territory is the one reason
  // left.
  EXPECT_EQ(View().GetTooltip(icon).text.GetString(), Localised("PV_NB_HOSTILE_TERR"));
  (void)Posted<CCommand>();

  // Three of the player's provinces and the foreign one selected: one order in each of the player's.
  m_Screen->GetSelection().Clear();
  for (const int32_t id : own)
    m_Screen->GetSelection().Add(*State().GetProvince(id));
  m_Screen->GetSelection().Add(*State().GetProvince(foreign));
  Frame();
  SClickAccess::Click(icon);
  // The foreign province is part of the selection but gets no order, and it does not stop the
  // others either. The orders come in the order of the selection, so they can be matched with the
  // ids by index.
  const auto orders = Posted<CConstructBuildingCommand>();
  ASSERT_EQ(orders.size(), own.size());
  for (size_t index = 0; index < orders.size(); ++index)
  {
    EXPECT_EQ(orders[index]->GetProvince(), own[index]);
    EXPECT_EQ(orders[index]->GetBuilding(), Member(RADAR).GetBuildingType());
    EXPECT_TRUE(orders[index]->IsValid());
  }
}

TEST_F(ProvinceViewTest, TheMilitiaButtonSupportsTheGuerrillasOfAForeignProvinceInReachWhenThePlayerCanPay)
{
  Launch();
  const CCountryTag player = m_Screen->GetPlayerTag();
  const int32_t foreign = ForeignNeighbour();
  ASSERT_NE(foreign, 0);
  CProvince& province = *State().GetProvince(foreign);
  ASSERT_TRUE(province.GetGuerrillasSender().IsNull());
  CGoodsPool& pool = Player().GetPool();
  // Supplies, money and manpower are plentiful from the start, so the refusal for the player's own
  // province does not come from a lack of them.
  pool.Set(GOODS_SUPPLIES, CFixedPoint(100000));
  pool.Set(GOODS_MONEY, CFixedPoint(100000));
  Player().SetManpower(CFixedPoint(1000));
  CButton* button = Folder().GetButton("draft_militia");
  ASSERT_NE(button, nullptr);

  // The player's own province: never.
  Select({EASTGATE});
  EXPECT_TRUE(button->IsDisabledState());
  const SToolTipText own = View().GetTooltip(button);
  // Either of two reasons is accepted here. The point is that the button refuses the player's own
  // province, not which of the two texts is chosen.
  EXPECT_TRUE(own.title.GetString() == Localised("PV_DRAFT_NOT_ENOUGH_MONEY_IRO") ||
              own.title.GetString() == Localised("PV_DRAFT_MILITIA_NOT_POSSIBLE_IRO"))
      << own.title.GetString();

  // Short of money: disabled, and the tooltip names the costs.
  pool.Set(GOODS_MONEY, CFixedPoint());
  Select({foreign});
  EXPECT_TRUE(button->IsDisabledState());
  const SToolTipText poor = View().GetTooltip(button);
  EXPECT_EQ(poor.title.GetString(), Localised("PV_DRAFT_NOT_ENOUGH_MONEY_IRO"));
  EXPECT_NE(poor.text.GetString(), std::string()) << "the costs";
  // The define is multiplied by -1 to compare it with the cost that the view returns. The cost may
  // be higher, for more than one unit, but not lower.
  EXPECT_GE(View().GetMilitiaSupplyCost(), GetDefine(DEFINE_MILITARY_MILITIA_DRAFT_SUPPLY_COST) * -1)
      << "at least one unit's";

  // Enough of everything: one command, and the province has the player as its supporter once it has run.
  pool.Set(GOODS_MONEY, CFixedPoint(100000));
  // The selection stays the same; a frame alone must notice the new money and enable the button.
  Frame();
  ASSERT_FALSE(button->IsDisabledState());
  EXPECT_EQ(View().GetTooltip(button).title.GetString(), Localised("PV_DRAFT_MILITIA_IRO"));
  (void)Posted<CCommand>();
  SClickAccess::Click(button);
  auto support = Posted<CSupportGuerrillasCommand>();
  ASSERT_EQ(support.size(), 1u);
  EXPECT_EQ(support[0]->GetProvince(), foreign);
  EXPECT_EQ(support[0]->GetCountry(), player);
  // Posted took the command out of the session, so it is run by hand. After that the province
  // knows its supporter, and the panel shows the tag and the new tooltip in the next frame.
  support[0]->Execute();
  EXPECT_EQ(province.GetGuerrillasSender(), player);
  Frame();
  EXPECT_EQ(Text(&Folder(), "text_supporter"), std::string(player.GetTag()));
  EXPECT_EQ(View().GetTooltip(button).title.GetString(), Localised("PV_DRAFT_SUPPORTER_PLAYER_IRO"));

  // Supported already: a click posts nothing.
  SClickAccess::Click(button);
  // Posted emptied the queue before, so an empty result now means that this second click added
  // nothing for a country that already supports the province.
  EXPECT_TRUE(Posted<CSupportGuerrillasCommand>().empty());
}

TEST_F(ProvinceViewTest, TheAdjacenciesNameEveryNeighbourWithTheIconOfItsBorder)
{
  Launch();
  Select({EASTGATE});
  const CProvinceTemplate& map = *State().GetProvince(EASTGATE)->GetTemplate();
  CGuiListbox& list = *Window().GetListbox("adj");
  ASSERT_EQ(list.GetItemCount(), map.GetAdjacencyCount());
  ASSERT_GT(list.GetItemCount(), 0);
  int32_t seas = 0;
  for (int32_t index = 0; index < list.GetItemCount(); ++index)
  {
    // Member and adjacency share their index: the list keeps the order of the template, so each
    // row can be checked against its own record.
    const auto& member = dynamic_cast<const CAdjMember&>(*list.GetItem(index));
    const CProvince& neighbour = *State().GetProvince(map.GetAdjacency(index).neighbour);
    EXPECT_EQ(member.GetNeighbour(), neighbour.GetId());
    EXPECT_EQ(Text(member.GetWindow(), "adj_text"), neighbour.GetName().GetString());
    // A plain border by the neighbour's kind, any other by its own.
    const int32_t kind = map.GetAdjacency(index).kind;
    // The border's own kind goes first: a strait, a river or an impassable border keeps its icon
    // whatever lies behind it. For the remaining kinds the neighbour decides, land being passable
    // and water ocean.
    const char* expected = kind == ADJACENCY_SEA          ? "GFX_provinceview_strait"
                           : kind == ADJACENCY_RIVER      ? "GFX_provinceview_river"
                           : kind == ADJACENCY_IMPASSABLE ? "GFX_provinceview_impassable"
                           : neighbour.GetTemplate()->IsLand() ? "GFX_provinceview_passable"
                                                               : "GFX_provinceview_ocean";
    EXPECT_EQ(member.GetIconType().GetString(), std::string(expected)) << neighbour.GetId();
    seas += neighbour.GetTemplate()->IsLand() ? 0 : 1;
  }
  EXPECT_GT(seas, 0) << "Eastgate is coastal";
  // A province with fewer neighbours leaves no member of the one before.
  int32_t fewer = 0;
  // Looks for an existing province with a shorter list than the one now shown. The loop does not
  // stop at a match, so the last one is used; 0 means that there was none.
  for (const int32_t id : {DUNMERE, 1, 2, 3, 4, 5, 7, 8})
    if (State().GetProvince(id) != nullptr && State().GetProvince(id)->GetTemplate()->GetAdjacencyCount() < list.GetItemCount())
      fewer = id;
  ASSERT_NE(fewer, 0);
  Select({fewer});
  // The list shrinks with the new province. Rows left over from Eastgate would make the count too
  // high.
  EXPECT_EQ(list.GetItemCount(), State().GetProvince(fewer)->GetTemplate()->GetAdjacencyCount());
}

// The countries that asked the player for help at the shown province, one flag each in the order they asked, named
// by its tooltip; another province with a record as long shows its own, and a withdrawn request leaves the list.
TEST_F(ProvinceViewTest, TheAlliedCooperationShowsTheFlagsOfTheCountriesThatAskedForHelpThere)
{
  Launch();
  // The records hold countries by index and not by tag, so both sides of a request are turned into
  // indices first.
  const int32_t player = Player().GetCountryTag().GetIndex();
  const int32_t askers[] = {Tag("LKL").GetIndex(), Tag("WMA").GetIndex(), Tag("DUN").GetIndex()};
  for (const int32_t asker : askers)
    State().AddAlliedObjective(EASTGATE, player, asker);
  // Asked by the player, or asked of another country: not the player's cooperation.
  State().AddAlliedObjective(DUNMERE, Tag("LKL").GetIndex(), player);
  Select({EASTGATE});
  const auto title = [this](const CGuiObject* element) { return std::string(View().GetTooltip(element).title.GetString()); };
  // Reads the row through its tooltips, which gives both the countries and their order in one list
  // that can be compared.
  const auto flags = [&] {
    std::vector<std::string> names;
    CGuiListbox& list = *Folder().GetListbox("allied_cooperation");
    for (int32_t index = 0; index < list.GetItemCount(); ++index)
      names.push_back(title(list.GetItem(index)->GetWindow()->GetIcon("flag")));
    return names;
  };
  // Builds the tooltip expected for a country from the text that the claims' flags use too, with
  // the country's name filled in.
  const auto named = [](const CCountryTag& country) {
    LocalisedText text = GetText(TEXT_TAG, CString("PV_HAS_CLAIM"));
    text.SetArgument(CString("NAME"), country.GetName());
    return std::string(text.ToString(GetDisplayGrammar()).GetString());
  };
  EXPECT_EQ(flags(), (std::vector<std::string>{named(Tag("LKL")), named(Tag("WMA")), named(Tag("DUN"))}));
  EXPECT_TRUE(Folder().GetListbox("allied_cooperation")->IsVisible());

  Select({DUNMERE});
  EXPECT_EQ(flags(), std::vector<std::string>{});
  // Three flags again, of another record: rebuilt though the count is the same.
  for (const int32_t asker : {askers[2], askers[0], askers[1]})
    State().AddAlliedObjective(DUNMERE, player, asker);
  // Both provinces now have three requests to the player, but in a different order. A list that
  // compared only its length would keep Eastgate's flags when Dunmere is shown.
  Select({EASTGATE});
  Select({DUNMERE});
  EXPECT_EQ(flags(), (std::vector<std::string>{named(Tag("DUN")), named(Tag("LKL")), named(Tag("WMA"))}));

  // The first asker is LKL, which stands in the middle of Dunmere's record. The other two must
  // close up and keep their order, after a frame and without a new selection.
  State().RemoveAlliedObjective(DUNMERE, player, askers[0]);
  Frame();
  EXPECT_EQ(flags(), (std::vector<std::string>{named(Tag("DUN")), named(Tag("WMA"))}));
}

// The radar's icon clicked through SDL's queue in a province of the player's with two of its anti-air levels
// working and one idle: the level is ordered and the panel shows the pips.
TEST_F(ProvinceViewGLTest, ABuildingIconClickedOrdersALevelAndThePanelShowsTheLevelsAsPips)
{
  CInGameScreen& screen = Launch();
  CProvince& province = *State().GetProvince(EASTGATE);
  const CBuilding* antiAir = CBuildingDataBase::GetInstance()->GetBuilding(CString("anti_air"));
  const CBuilding* radar = CBuildingDataBase::GetInstance()->GetBuilding(CString("radar_station"));
  ASSERT_NE(antiAir, nullptr);
  ASSERT_NE(radar, nullptr);
  // Three levels built and two working give the row checked at the end: two working pips, one idle
  // and seven empty.
  province.GetBuilding(antiAir)->SetLevels(CFixedPoint(3), CFixedPoint(2));
  // The radar needs its research, or the icon would be disabled and the click would order nothing.
  Player().GetTechnologyStatus().ApplyLevel(*CTechnologyDataBase::GetInstance()->GetTechnology("radar_research"),
                                            CFixedPoint(1));
  Select({EASTGATE});
  ASSERT_TRUE(View().IsVisible());
  // Adds up the levels of the player's radar constructions in this one province. Constructions of
  // other types or in other provinces do not count, so it starts at 0 and one click makes it 1.
  const auto queued = [&] {
    int32_t levels = 0;
    for (const CConstruction* construction : Player().GetConstructions())
      if (construction->IsBuilding() && construction->GetBuilding() == radar && construction->GetProvince() == &province)
        levels += construction->GetSize();
    return levels;
  };
  ASSERT_EQ(queued(), 0);
  CIcon* icon = Member(1).GetWindow()->GetIcon("building_icon");
  ASSERT_FALSE(icon->IsDisabled());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*icon)));
  // Nothing takes the command out of the session here: the passes of the main loop run it, so the
  // whole way from the click to the queued construction is covered.
  for (int pass = 0; pass < 3; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(queued(), 1) << "one level ordered and queued where the command ran";
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(PipFrames(0), (std::vector<int32_t>{1, 1, 2, 3, 3, 3, 3, 3, 3, 3}));
  ExpectGoldenImage("screens/province_buildings.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  (void)screen;
}

TEST_F(ProvinceViewTest, TheRegionPanelSumsItsProvincesAndItsFactoryRowKeepsAtLeastFivePips)
{
  Launch();
  CProvince& shown = *State().GetProvince(EASTGATE);
  ASSERT_FALSE(shown.GetRegions().empty());
  CRegion& region = *shown.GetRegions().front();
  std::vector<CProvince*> provinces;
  for (const int32_t id : region.GetProvinces())
    provinces.push_back(State().GetProvince(id));
  // Two provinces are needed, since one factory is placed in each of the first two.
  ASSERT_GE(provinces.size(), 2u);
  // Every province: 1000 people after 1200, 100 workers, a development of -0.5; the first -1.4 of income.
  for (CProvince* province : provinces)
  {
    CPopulationPyramid& population = province->GetPopulation();
    // The vector keeps the province's number of age bands but has at least one, so writing to the
    // first is valid for a province without any.
    std::vector<int32_t> bands(std::max<size_t>(population.GetBands().size(), 1), 0);
    bands[0] = 1200;
    population.SetBands(bands);
    // The total of 1200 is kept as the previous one before the bands are set again to 1000. The
    // order makes the change -200 for each province; kept any later, it would come out as no
    // change.
    population.KeepTotalAsPrevious();
    bands[0] = 1000;
    population.SetBands(bands);
    population.SetWorkers(100);
    CProvinceEconomy& economy = province->GetProvinceEconomy();
    economy.SetDVI(CFixedPoint::FromRaw(-500));
    // One province alone carries -1.4, so the region's sum is -1.4 too, and the expected text
    // below shows it as -1.
    economy.SetIncome(province == provinces.front() ? CFixedPoint::FromRaw(-1400) : CFixedPoint());
    economy.SetServices(CFixedPoint());
    economy.SetConsumption(CFixedPoint());
    // Factories standing since the launch are removed, so the two placed below are the whole
    // count.
    economy.SetEconomyBuilding(nullptr);
  }
  const int32_t count = static_cast<int32_t>(provinces.size());
  // With 100 workers in each province and 50 free ones for each, the share is 50 percent whatever
  // the number of provinces in the region.
  region.SetFreeWorkers(50 * count);
  // Two standing factories.
  CEconomyBuildingTemplate* mill = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate(CString("textile_mill"));
  ASSERT_NE(mill, nullptr);
  for (CProvince* province : {provinces[0], provinces[1]})
  {
    auto factory = std::make_unique<CEconomyBuilding>(mill);
    // Set to 1 so that the factory counts as standing; the region's text and the row of pips are
    // both expected to find two of them.
    factory->SetCurrent(CFixedPoint(1));
    factory->SetProvince(province->GetId());
    province->GetProvinceEconomy().SetEconomyBuilding(std::move(factory));
  }
  Select({EASTGATE});
  View().Show();
  Frame();

  const std::string total = FormatLargeNumber(1000 * count, 1).GetString();
  const std::string change = FormatLargeNumber(-200 * count, 1).GetString();
  // The total stays in the plain colour, and the fall stands in red within the brackets. For two
  // provinces the numbers would be 2000 and -400, put through the same formatting as in the panel.
  EXPECT_EQ(Text(&Folder(), "region_pop_val"), total + "\xA7R (" + change + "\xA7R)\xA7!") << "fell";
  EXPECT_NE(Text(&Folder(), "region_workers_val").find(" (50%)"), std::string::npos) << "half the workers free";
  // The development is -0.5 in each province, yet the region shows -50.0% and not a multiple of
  // it, so the value is an average and not a sum.
  EXPECT_EQ(Text(&Folder(), "region_di_val"), "-50.0%");
  EXPECT_EQ(Folder().GetIcon("icon_arrow")->GetFrame(), 2) << "falling";
  EXPECT_EQ(Text(&Folder(), "region_income"), "\xA7R" + std::string(FormatLargeNumber(-1, 2).GetString()));
  EXPECT_EQ(Text(&Folder(), "region_industry_text"),
            "2/" + std::to_string(GetDefine(DEFINE_ECONOMY_FACTORIES_PER_REGION).GetRaw() / 1000));
  std::string upper = region.GetName().GetString();
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(Text(&Folder(), "region_text"), upper);

  // Two factories, three empty places; a factory that changes its state keeps the row as it was built.
  CGuiListbox& pips = *Folder().GetListbox("region_factory_box");
  // Counts the rows that point to a factory; the remaining places of the box have none.
  const auto factories = [&pips] {
    int32_t standing = 0;
    for (int32_t index = 0; index < pips.GetItemCount(); ++index)
      standing += dynamic_cast<const CFactoryPluppEntry&>(*pips.GetItem(index)).GetFactory() != nullptr ? 1 : 0;
    return standing;
  };
  ASSERT_EQ(pips.GetItemCount(), CProvinceView::FACTORY_PIPS);
  EXPECT_EQ(factories(), 2);
  // The address of the first item is kept to tell later whether the row was rebuilt. A new row
  // would have new items, even if they looked the same.
  const CStandardlistboxItem* first = pips.GetItem(0);
  const CGuiObject* suspended = first->GetWindow()->GetIcon("factory_plupp_suspended");
  ASSERT_NE(suspended, nullptr);
  EXPECT_FALSE(suspended->IsVisible());
  provinces[0]->GetProvinceEconomy().GetEconomyBuilding()->SetSuspended(true);
  Frame();
  EXPECT_EQ(pips.GetItem(0), first) << "not rebuilt";
  // The mark for a suspended factory is set when the row is built, so it stays hidden, while the
  // tooltip asked below already tells the new state.
  EXPECT_FALSE(suspended->IsVisible());
  const std::string tip = View().GetTooltip(first->GetWindow()->GetIcon("factory_plupp")).title.GetString();
  EXPECT_EQ(tip, Localised("ECO_SUSPENDED_TIP")) << "the tooltip reads the factory now";
  // The fifth place is beyond the two factories, so its tooltip must say that there is none.
  const SToolTipText empty = View().GetTooltip(pips.GetItem(4)->GetWindow()->GetIcon("factory_plupp"));
  EXPECT_EQ(empty.title.GetString(), Localised("ECO_NOFACTORY_TIP"));

  // A third factory rebuilds the row.
  if (provinces.size() >= 3)
  {
    // Runs in a region of three or more provinces. The number of factories changes here, which
    // rebuilds the row, whereas a changed state did not; the box still holds five places, now
    // three of them taken.
    auto factory = std::make_unique<CEconomyBuilding>(mill);
    factory->SetCurrent(CFixedPoint(1));
    provinces[2]->GetProvinceEconomy().SetEconomyBuilding(std::move(factory));
    Frame();
    EXPECT_EQ(factories(), 3);
    EXPECT_EQ(pips.GetItemCount(), CProvinceView::FACTORY_PIPS);
  }
}

// The region's special buildings: an empty slot opens the catalogue, whose type orders one when the player can
// pay; the slot of the building under construction cancels it after confirmation.
TEST_F(ProvinceViewTest, AnEmptySlotOpensTheCatalogueWhoseTypeOrdersOneAndTheBuildingsSlotCancelsIt)
{
  Launch();
  CProvince& province = *State().GetProvince(EASTGATE);
  ASSERT_FALSE(province.GetRegions().empty());
  // The box covers the whole region, so the special buildings of all its provinces are cleared and
  // not just the shown one's. Any left would take the slot that has to be empty.
  for (const int32_t id : province.GetRegions().front()->GetProvinces())
    State().GetProvince(id)->GetProvinceEconomy().SetSpecialBuilding(nullptr);
  Select({EASTGATE});
  CGuiListbox& slots = *Window().GetListbox("region_spec_building_box");
  ASSERT_EQ(slots.GetItemCount(), 1) << "an empty slot where the player may order one";
  auto* empty = dynamic_cast<CSpecBuildingEntry*>(slots.GetItem(0));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetBuilding(), nullptr);
  CButton* slotButton = empty->GetWindow()->GetButton("spec_building_button");
  ASSERT_FALSE(slotButton->IsDisabledState());
  EXPECT_EQ(View().GetTooltip(slotButton).title.GetString(), Localised("NEW_SPEC_BUILDING"));

  // The catalogue takes the folder's place; its silo is out of reach without the money.
  CFixedWindow& catalogueWindow = *View().GetSpecialBuildingsWindow();
  SClickAccess::Click(slotButton);
  EXPECT_TRUE(catalogueWindow.IsVisible());
  EXPECT_FALSE(Folder().IsVisible());
  CGuiListbox& catalogue = *catalogueWindow.GetListbox("new_spec_buildings");
  ASSERT_EQ(catalogue.GetItemCount(), 1) << "the sample's one special type";
  auto& silo = dynamic_cast<CNewSpecBuildingEntry&>(*catalogue.GetItem(0));
  EXPECT_EQ(silo.GetTemplate().GetKey(), "silo");
  CButton* order = silo.GetWindow()->GetButton("new_spec_building_button");
  // Both the button and the picture depend on the money, and a frame is run after each change so
  // that the open catalogue follows it. Without money the order is disabled and the picture goes
  // to frame 4.
  Player().GetPool().Set(GOODS_MONEY, CFixedPoint());
  Frame();
  EXPECT_TRUE(order->IsDisabledState());
  EXPECT_EQ(silo.GetWindow()->GetIcon("new_spec_building_image")->GetFrame(), 4);
  Player().GetPool().Set(GOODS_MONEY, CFixedPoint(100000));
  Frame();
  ASSERT_FALSE(order->IsDisabledState());
  (void)Posted<CCommand>();
  SClickAccess::Click(order);
  EXPECT_FALSE(catalogueWindow.IsVisible()) << "closed after the order";
  auto orders = Posted<CConstructEconomyBuildingCommand>();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0]->GetProvince(), EASTGATE);
  // The command names the type by its index in the template database, not by its row in the
  // catalogue.
  EXPECT_EQ(orders[0]->GetTemplateIndex(), silo.GetTemplate().GetIndex());
  ASSERT_TRUE(orders[0]->IsValid());
  // Posted has taken the command from the session, so it is run by hand. The province then holds
  // the building at once, although it is still under construction.
  orders[0]->Execute();
  ASSERT_NE(province.GetProvinceEconomy().GetSpecialBuilding(), nullptr) << "under construction";
  Frame();

  // The building's slot and an empty one that waits while it is built.
  ASSERT_GE(slots.GetItemCount(), 1);
  auto* building = dynamic_cast<CSpecBuildingEntry*>(slots.GetItem(0));
  ASSERT_NE(building, nullptr);
  // The slot must point to the very object that the province holds, not to another of the same
  // type.
  ASSERT_EQ(building->GetBuilding(), province.GetProvinceEconomy().GetSpecialBuilding());
  EXPECT_TRUE(View().IsSpecialBuildingInProgress());
  // A second slot is not required. If there is one, it has to be disabled, and its tooltip has to
  // tell that the region already has a building.
  if (slots.GetItemCount() == 2)
  {
    auto& waiting = dynamic_cast<CSpecBuildingEntry&>(*slots.GetItem(1));
    CButton* button = waiting.GetWindow()->GetButton("spec_building_button");
    EXPECT_TRUE(button->IsDisabledState());
    EXPECT_NE(std::string(View().GetTooltip(button).title.GetString()).find(Localised("SPECBUILDINGALREADYHAS")),
              std::string::npos);
  }
  EXPECT_TRUE(silo.GetWindow()->GetButton("new_spec_building_button")->IsDisabledState()) << "the region has one";

  // Cancelled after confirmation: the construction goes where the command runs.
  const auto silos = [&] {
    int32_t count = 0;
    for (const CConstruction* construction : Player().GetConstructions())
      count += construction->IsEconomyBuilding() && construction->GetProvince() == &province ? 1 : 0;
    return count;
  };
  ASSERT_EQ(silos(), 1);
  SClickAccess::Click(building->GetWindow()->GetButton("spec_building_demolish_button"));
  // The click on the slot opens a dialog and cancels nothing yet. The dialog is looked up by its
  // type, and agreeing to it is what starts the cancelling.
  auto* cancel = FindOpenDialog<CCancelBuildingConfirmationDialog>(*m_Screen);
  ASSERT_NE(cancel, nullptr);
  SClickAccess::Click(cancel->GetAgreeButton());
  // This time nothing is taken out of the session, so the frames themselves carry out the
  // cancelling.
  Frame();
  Frame();
  EXPECT_EQ(silos(), 0);
}

// Through SDL's queue: the empty slot opens the catalogue, whose silo is ordered; the region's list then holds it
// under construction.
TEST_F(ProvinceViewGLTest, APlayerOrdersASpecialBuildingFromTheCatalogueTheEmptySlotOpens)
{
  Launch();
  CProvince& province = *State().GetProvince(EASTGATE);
  // Clears the whole region as in the test before, so that the one slot clicked below is an empty
  // one.
  for (const int32_t id : province.GetRegions().front()->GetProvinces())
    State().GetProvince(id)->GetProvinceEconomy().SetSpecialBuilding(nullptr);
  // The money is there before the catalogue opens, because a type that cannot be paid for has its
  // button disabled.
  Player().GetPool().Set(GOODS_MONEY, CFixedPoint(100000));
  Select({EASTGATE});
  CGuiListbox& slots = *Window().GetListbox("region_spec_building_box");
  ASSERT_EQ(slots.GetItemCount(), 1);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*slots.GetItem(0)->GetWindow()->GetButton("spec_building_button"))));
  ASSERT_TRUE(View().GetSpecialBuildingsWindow()->IsVisible());
  // Moves the pointer off the clicked slot before the image is taken.
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/province_special_catalogue.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  CGuiListbox& catalogue = *View().GetSpecialBuildingsWindow()->GetListbox("new_spec_buildings");
  ASSERT_EQ(catalogue.GetItemCount(), 1);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*catalogue.GetItem(0)->GetWindow()->GetButton("new_spec_building_button"))));
  for (int pass = 0; pass < 3; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  EXPECT_FALSE(View().GetSpecialBuildingsWindow()->IsVisible());
  const CEconomyBuilding* silo = province.GetProvinceEconomy().GetSpecialBuilding();
  ASSERT_NE(silo, nullptr) << "ordered where the command ran";
  // The order leaves a building in progress and not a finished one, and the list's first slot must
  // point to the same object.
  EXPECT_TRUE(silo->IsInProgress());
  ASSERT_GE(slots.GetItemCount(), 1);
  EXPECT_EQ(dynamic_cast<const CSpecBuildingEntry&>(*slots.GetItem(0)).GetBuilding(), silo);
}

// A silo's slot names its missile and loaded salvoes, and tells when it last launched, how long loading still takes
// and when the owner has no uranium to load with; the catalogue's silo names the missile a new one would carry.
TEST_F(ProvinceViewTest, ASilosSlotTellsItsMissileItsLaunchAndItsLoading)
{
  Launch();
  CProvince& province = *State().GetProvince(EASTGATE);
  for (const int32_t id : province.GetRegions().front()->GetProvinces())
    State().GetProvince(id)->GetProvinceEconomy().SetSpecialBuilding(nullptr);
  CEconomyBuildingTemplate* kind = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate(CString("silo"));
  ASSERT_NE(kind, nullptr);
  // The define is held in thousandths. The loading text is later expected to give this limit less
  // the days already loaded.
  const int32_t limit = GetDefine(DEFINE_MILITARY_SILO_RELOADING_TIME).GetRaw() / 1000;
  // Builds the line that both the slot and the catalogue contain, with the missile, its salvoes
  // and its range. The building's name is left empty, as the line is expected without it.
  const auto slotInfo = [](const CString& unit, int32_t salvoes, const CString& range) {
    LocalisedText text = GetText(TEXT_TAG, CString("SPEC_BUILDING_SLOTINFO"));
    text.SetArgument(CString("BUILDING"), CString());
    text.SetArgument(CString("UNIT"), unit);
    text.SetArgument(CString("SALVOES"), CString(salvoes));
    text.SetArgument(CString("RANGE"), range);
    return std::string(text.ToString(GetDisplayGrammar()).GetString());
  };
  const auto loading = [](int32_t hours) {
    LocalisedText text = GetText(TEXT_TAG, CString("SILO_LOADING"));
    text.SetArgument(CString("HOURS"), CString(hours));
    return std::string(text.ToString(GetDisplayGrammar()).GetString());
  };
  // One state of a silo and the three lines that its tooltip may have. The launch is told when a
  // salvo is missing, the loading when days have been counted, and the emptiness when there is
  // also no uranium.
  struct SCase
  {
    int32_t ammo;
    int32_t daysAgo;
    int32_t loadedDays;
    int32_t uranium;
    bool launchLine;
    bool loadingLine;
    bool emptyLine;
  };
  const SCase cases[] = {
      {5, 0, 0, 0, false, false, false},  // full: neither loading nor empty, whatever the uranium
      {2, 3, 2, 10, true, true, false},   // loading for two days
      {2, 3, 0, 0, true, false, true},    // nothing to load with
  };
  for (const SCase& test : cases)
  {
    auto building = std::make_unique<CSpecialBuilding>(kind);
    building->SetCurrent(CFixedPoint(1));
    building->SetProvince(EASTGATE);
    // Arming gives the silo its missile, which the assertion on the model checks. The ammunition
    // and launch date of the case are set afterwards, so they replace whatever arming put there.
    ASSERT_TRUE(building->ArmCompletedSilo(Player(), province));
    ASSERT_NE(building->GetModel(), nullptr);
    building->SetAmmo(test.ammo);
    CTorDate launched = State().GetCurrentDate();
    launched.AddDays(-test.daysAgo);
    building->SetLaunchDate(launched);
    // The reference is taken before the pointer is moved away. Moving passes on the ownership but
    // leaves the object in place, so it stays valid until the province drops the building at the
    // end of the pass.
    CSpecialBuilding& silo = *building;
    province.GetProvinceEconomy().SetSpecialBuilding(std::move(building));
    // Loading uses the province's owner's stock, so ten units are provided while the days are
    // counted. The case's own amount is set after the loop, which lets the third case end up with
    // none.
    Player().GetPool().Set(GOODS_URANIUM, CFixedPoint(10));
    for (int32_t day = 0; day < test.loadedDays; ++day)
      silo.ReloadSilo(province);
    // The counted days are checked before the texts, so a wrong loading line cannot come from a
    // silo that never reached the intended state.
    ASSERT_EQ(silo.GetReloadDays(), test.loadedDays);
    Player().GetPool().Set(GOODS_URANIUM, CFixedPoint(test.uranium));
    Select({EASTGATE});
    Frame();
    CGuiListbox& slots = *Window().GetListbox("region_spec_building_box");
    ASSERT_GE(slots.GetItemCount(), 1);
    auto& slot = dynamic_cast<CSpecBuildingEntry&>(*slots.GetItem(0));
    ASSERT_EQ(slot.GetBuilding(), &silo);
    const SToolTipText tip = View().GetTooltip(slot.GetWindow()->GetIcon("slot1"));
    const std::string title = tip.title.GetString();
    const std::string text = tip.text.GetString();
    const std::string info = slotInfo(silo.GetModel()->GetDisplayName(), test.ammo,
                                      CString(silo.GetSubUnit()->GetDefinition().GetRange().GetRaw() / 1000));
    EXPECT_NE(title.find("\n" + info), std::string::npos) << title;
    // Position 0 is asked for, because the launch has to be the first line of the text. The two
    // lines below may stand anywhere after it and are looked for with their line break.
    EXPECT_EQ(text.find(Localised("ICBM_LAUNCH_TIME") + "\xA7Y" + launched.ToDisplayText(false, true).GetString()) == 0,
              test.launchLine)
        << text;
    EXPECT_EQ(text.find("\n" + loading(limit - test.loadedDays)) != std::string::npos, test.loadingLine) << text;
    EXPECT_EQ(text.find("\n\xA7R" + Localised("SILO_EMPTY") + "\xA7W") != std::string::npos, test.emptyLine) << text;
    // The silo is destroyed here, and a frame lets the list let go of it before the next case sets
    // up its own.
    province.GetProvinceEconomy().SetSpecialBuilding(nullptr);
    Frame();
  }

  // The catalogue: the model and range of the missile the player would arm now, and the type's salvoes.
  View().OpenSpecialBuildings();
  auto& entry = dynamic_cast<CNewSpecBuildingEntry&>(
      *View().GetSpecialBuildingsWindow()->GetListbox("new_spec_buildings")->GetItem(0));
  // The missile in the catalogue comes from what the player could arm now, not from an existing
  // silo, and the salvoes are the type's full store.
  const SSiloMissile missile = GetBestSiloMissile(Player(), kind);
  ASSERT_NE(missile.model, nullptr);
  const std::string title = entry.GetTooltip(entry.GetWindow()).title.GetString();
  EXPECT_NE(title.find("\n" + slotInfo(missile.model->GetDisplayName(), kind->GetAmmoStore(), CString(missile.range))),
            std::string::npos)
      << title;
}

TEST_F(ProvinceViewTest, ThePanelsElementsTellWhatTheyShow)
{
  Launch();
  CProvince& province = *State().GetProvince(EASTGATE);
  // A raw 12340 is 12.34, which the tooltip is expected to write with one decimal as 12.3.
  province.GetWeather().SetWindSpeed(CFixedPoint::FromRaw(12340));
  province.GetProvinceEconomy().SetIncome(CFixedPoint::FromRaw(1500));
  province.GetProvinceEconomy().SetServices(CFixedPoint(2));
  province.GetProvinceEconomy().SetConsumption(CFixedPoint::FromRaw(-250));
  // With Dunmere among the cores the claims' list has at least one claimant, so the loop over the
  // flags below has something to check.
  if (!province.HasCore(Tag("DUN")))
    province.AddCore(Tag("DUN"), false);
  Select({EASTGATE});
  const auto named = [](const char* key, const char* argument, const CString& value) {
    LocalisedText text = GetText(TEXT_TAG, CString(key));
    text.SetArgument(CString(argument), value);
    return std::string(text.ToString(GetDisplayGrammar()).GetString());
  };
  const auto title = [this](const CGuiObject* element) { return std::string(View().GetTooltip(element).title.GetString()); };
  EXPECT_EQ(title(Window().GetIcon("wind_status")), named("WEATHER_WIND", "SPEED", CString("12.3")));
  EXPECT_EQ(title(Window().GetInstantTextBox("temperature_txt")), Localised("WEATHER_TEMPERATURE"));
  EXPECT_EQ(title(Window().GetIcon("owner_flag")), named("PV_OWNER", "NAME", province.GetOwner().GetName()));
  EXPECT_EQ(title(Window().GetCheckBox("prio_star")), Localised("PV_PRIORITY_IRO"));
  EXPECT_EQ(View().GetTooltip(Window().GetCheckBox("prio_star")).text.GetString(), Localised("PV_PRIORITY_DRO"));
  // The three amounts set above are told one by one and not as a sum, with two decimals each: 1500
  // becomes 1.50, 2 becomes 2.00 and -250 becomes -0.25. The last line has no line break after it.
  EXPECT_EQ(title(Folder().GetIcon("icon_income")),
            Localised("ECO_INCOME") + ": \xA7Y" "1.50\xA7W$\n" + Localised("SERVICE_VALUE") + ": \xA7Y" "2.00\xA7W$\n" +
                Localised("CONSUMPTION_VALUE") + ": \xA7Y-0.25\xA7W$");
  // The title explains the modifiers of the player's own province only.
  EXPECT_EQ(title(Window().GetInstantTextBox("text_title")), Localised("PROVINCE_MODIFIERS"));

  // Each claim's flag names its claimant.
  CGuiListbox& claims = *Folder().GetListbox("claims");
  int32_t index = 0;
  for (const CCountryTag& claimant : province.GetCores())
  {
    // Checked before the item is fetched, so a list shorter than the number of cores ends the test
    // instead of reading past its end. Flags and cores must stand in the same order.
    ASSERT_LT(index, claims.GetItemCount());
    EXPECT_EQ(title(claims.GetItem(index++)->GetWindow()->GetIcon("flag")), named("PV_HAS_CLAIM", "NAME", claimant.GetName()));
  }

  // The population: its lines by the template database, a band per age group, the development last.
  const std::string population = title(Folder().GetInstantTextBox("text_pop"));
  // The manpower has to open the text; a match further on does not count.
  EXPECT_EQ(population.rfind(Localised("PV_MANPOWER") + ": \xA7Y", 0), 0u) << population;
  const size_t ages = population.find(Localised("AGEDISTRIBUTION") + ": ");
  const size_t development = population.find("\n" + Localised("DI_SORT") + ": ");
  ASSERT_NE(ages, std::string::npos) << population;
  ASSERT_NE(development, std::string::npos) << population;
  EXPECT_LT(ages, development);
  // Counts the line breaks from the heading of the ages up to, but not including, the one that
  // starts the development's line. Each band stands on a line of its own, so the count equals the
  // number of bands.
  EXPECT_EQ(static_cast<size_t>(std::count(population.begin() + static_cast<std::ptrdiff_t>(ages),
                                           population.begin() + static_cast<std::ptrdiff_t>(development), '\n')),
            province.GetPopulation().GetBands().size());

  Select({DUNMERE});
  // The title is empty for a province of another country, while the owner's flag still tells whose
  // it is.
  EXPECT_EQ(title(Window().GetInstantTextBox("text_title")), "") << "another country's province";
  EXPECT_EQ(title(Window().GetIcon("owner_flag")), named("PV_OWNER", "NAME", State().GetProvince(DUNMERE)->GetOwner().GetName()));
}
