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
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "graphics/torgraphicalmap.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "kestrellib/net/sessiontesting.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/selectable.h"
#include "map/provincetemplate.h"
#include "map/weather.h"
#include "province/province.h"
#include "province/revoltrisktooltip.h"
#include "screens/diplomacy/diplomacyview.h"
#include "screens/provinceview/adjmember.h"
#include "screens/provinceview/buildingmember.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int32_t EASTGATE = 6;
constexpr int32_t DUNMERE = 9;

class ProvinceViewTest : public InGameScreenTest
{
protected:
  CInGameScreen& Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    Frame();
    return *m_Screen;
  }
  // The selection holds these provinces, and a frame shows them.
  void Select(std::initializer_list<int32_t> ids)
  {
    m_Screen->GetSelection().Clear();
    for (const int32_t id : ids)
      m_Screen->GetSelection().Add(*State().GetProvince(id));
    Frame();
  }
  CProvinceView& View() const { return *m_Screen->GetProvinceView(); }
  CFixedWindow& Window() const { return *View().GetWindow(); }
  CFixedWindow& Folder() const { return *View().GetFolder(); }
  static bool IsShown(const CGuiObject* element) { return element != nullptr && element->IsVisible(); }
  bool IsShownIcon(const char* name) const { return IsShown(Window().GetIcon(name)); }
  static std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetString(); }
  CCountry& Player() const { return *m_Screen->GetPlayerTag().GetCountry(); }
  CBuildingMember& Member(int32_t index) const
  {
    return dynamic_cast<CBuildingMember&>(*Folder().GetListbox("building_list")->GetItem(index));
  }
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
    for (const int32_t id : Player().GetOwnedProvinces())
      for (const CAdjacency& adjacency : State().GetProvince(id)->GetTemplate()->GetAdjacencies())
        if (const CProvince* other = State().GetProvince(adjacency.neighbour);
            other != nullptr && other->GetTemplate()->IsLand() && !other->GetOwner().IsNull() &&
            other->GetOwner().GetIndex() != Player().GetCountryTag().GetIndex())
          return other->GetId();
    return 0;
  }
  template <class Command> std::vector<std::unique_ptr<Command>> Posted() const
  {
    std::vector<std::unique_ptr<Command>> posted;
    for (std::unique_ptr<CCommand>& command : TakeDueCommands(*m_Screen->GetSession()))
      if (auto* wanted = dynamic_cast<Command*>(command.get()))
      {
        command.release();
        posted.emplace_back(wanted);
      }
    return posted;
  }

  CInGameScreen* m_Screen = nullptr;
};
} // namespace

TEST_F(ProvinceViewTest, OneProvinceShowsItsNameAndFlagsAnOccupiedOneBothFlagsAndSeveralTheirCount)
{
  CInGameScreen& screen = Launch();
  ASSERT_NE(screen.GetProvinceView(), nullptr);
  EXPECT_FALSE(View().IsVisible()) << "hidden until a province is selected";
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
  int32_t cores = 0;
  for (const CCountryTag& core : province.GetCores())
    cores += core.IsValid() ? 1 : 0;
  ASSERT_EQ(cores, 2);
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
  std::filesystem::create_directories((m_Root / "data" / picture).parent_path());
  std::filesystem::copy_file(std::filesystem::path(KESTREL_DATA_DIR) / "gfx" / "loadingscreens" / "loading_1.dds",
                             m_Root / "data" / picture);
  Launch();
  Select({DUNMERE});
  EXPECT_EQ(View().GetPictureFile().GetString(), picture);
  EXPECT_TRUE(IsShownIcon("terrain"));

  Select({EASTGATE});
  EXPECT_TRUE(View().GetPictureFile().IsEmpty());
  EXPECT_TRUE(IsShownIcon("terrain")) << "the terrain's sprite";

  CProvinceTemplate* map = State().GetProvince(EASTGATE)->GetTemplate();
  CTerrain* ground = map->GetTerrain();
  map->SetTerrain(nullptr);
  m_Log.Clear();
  Select({DUNMERE});
  Select({EASTGATE});
  map->SetTerrain(ground);
  EXPECT_TRUE(View().GetPictureFile().IsEmpty());
  EXPECT_FALSE(IsShownIcon("terrain"));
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
  ASSERT_NE(capital, DUNMERE);

  Select({DUNMERE});
  SClickAccess::Click(Window().GetIcon("owner_flag"));
  EXPECT_TRUE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX));
  ASSERT_EQ(screen.GetSelection().GetCount(), 1);
  EXPECT_EQ(screen.GetSelectedProvince(), State().GetProvince(DUNMERE)) << "the owner's flag leaves the selection";
  screen.ShowCountryView(CDiplomacyView::LIST_INDEX);
  ASSERT_FALSE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX));

  SClickAccess::Click(Window().GetIcon("occupier_flag"));
  EXPECT_TRUE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX));
  ASSERT_EQ(screen.GetSelection().GetCount(), 1);
  EXPECT_EQ(screen.GetSelectedProvince(), State().GetProvince(capital));
}

TEST_F(ProvinceViewTest, TheStarPostsOneCommandThatSetsTheFlagWhichTheProvinceSaves)
{
  CInGameScreen& screen = Launch();
  CProvince& province = *State().GetProvince(EASTGATE);
  ASSERT_FALSE(province.IsPriority());
  Select({EASTGATE});
  auto* star = dynamic_cast<CCheckBox*>(Window().GetCheckBox("prio_star"));
  ASSERT_NE(star, nullptr);
  star->Check();
  EXPECT_FALSE(province.IsPriority()) << "set where the command runs";
  std::vector<std::unique_ptr<CCommand>> posted;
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
  reader->NextToken();
  reader->ReadObject(province);
  EXPECT_TRUE(province.IsPriority());

  // A country that does not control the province may not set it.
  CSetProvincePriorityCommand foreign(Tag("DUN"), EASTGATE, false);
  EXPECT_FALSE(foreign.IsValid());
}

namespace
{
class ProvinceViewGLTest : public SdlClickTest<ProvinceViewTest>
{
};
} // namespace

TEST_F(ProvinceViewGLTest, AProvinceClickedOnTheMapShowsItsPanelAndItsOwnersFlagOpensDiplomacy)
{
  CInGameScreen& screen = Launch();
  const CPoint<int32_t> at = State().GetProvince(EASTGATE)->GetTemplate()->GetUnitPosition();
  screen.GetMapCamera()->SetHeight(60.0f);
  screen.GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  Mouse().SetPosition({900, 300});
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  // A point of the province away from its units' counters and the panels.
  CPoint<int32_t> land{-1, -1};
  for (int32_t y = 120; y < 400 && land.x < 0; y += 8)
    for (int32_t x = 340; x < 904 && land.x < 0; x += 8)
    {
      CSelection none;
      bool hit = false;
      int32_t picked = 0;
      const CSelectable* object =
          GetTorGraphicalMap()->PickUnit(static_cast<float>(x), static_cast<float>(y), none, hit, picked);
      if (object == State().GetProvince(EASTGATE) && picked == EASTGATE)
        land = {x, y};
    }
  ASSERT_NE(land.x, -1);
  ASSERT_NO_FATAL_FAILURE(ClickAt(land));
  ASSERT_EQ(screen.GetSelectedProvince(), State().GetProvince(EASTGATE));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(View().IsVisible());
  EXPECT_EQ(Text(&Window(), "text_title"), State().GetProvince(EASTGATE)->GetName().GetString());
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
  province.SetRevoltRisk(CFixedPoint(4), false);
  Select({EASTGATE});
  ASSERT_TRUE(View().IsVisible());
  CIcon* icon = Folder().GetIcon("icon_revolt_risk");
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(icon->IsVisible());
  const std::string expected = GetRevoltRiskTooltip(province).GetString();
  ASSERT_NE(expected.find("+4.00"), std::string::npos) << expected;
  Mouse().SetPosition(CentreOf(*icon));
  for (int pass = 0; pass < 3; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(std::string(screen.GetLastTooltipText().GetString()), expected);
  ExpectGoldenImage("screens/revolt_risk_tooltip.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  Mouse().SetPosition({1000, 740});
  for (int pass = 0; pass < 3; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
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
    EXPECT_EQ(Member(index).GetDisplayName().GetString(),
              name.substr(0, at) + "\xA7Y" + names[index].shortcut + "\xA7W" + name.substr(at + 1));
  }
  Select({DUNMERE});
  EXPECT_EQ(list.GetItemCount(), 5) << "made once, reused for every province";

  // Built 3, working 1.5 of ten levels: one working pip, two idle, seven empty; the infrastructure shows none.
  CProvince& province = *State().GetProvince(EASTGATE);
  const CBuilding* antiAir = Member(0).GetBuildingType();
  ASSERT_NE(province.GetBuilding(antiAir), nullptr);
  province.GetBuilding(antiAir)->SetLevels(CFixedPoint(3), CFixedPoint::FromRaw(1500));
  Select({EASTGATE});
  EXPECT_EQ(PipFrames(0), (std::vector<int32_t>{1, 2, 2, 3, 3, 3, 3, 3, 3, 3}));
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
  for (const SFog& fog : {SFog{5, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false}, SFog{6, {1, 1, 3, 3, 3, 3, 3, 3, 3, 3}, true}})
  {
    State().GetProvince(DUNMERE)->SetIntelLevel(player, fog.level);
    Select({DUNMERE});
    EXPECT_EQ(PipFrames(0), fog.frames) << fog.level;
    const SToolTipText tip = Member(0).GetTooltip(Member(0).GetWindow()->GetIcon("plupp_1"));
    EXPECT_EQ(tip.title.GetString() == State().GetProvince(DUNMERE)->GetBuilding(antiAir)->GetName().GetString(),
              !fog.full)
        << fog.level << tip.title.GetString();
  }
}

TEST_F(ProvinceViewTest, ABuildingIconOrdersALevelInEverySelectedProvinceThePlayerMayBuildInAndTellsWhyNot)
{
  Launch();
  const CCountryTag player = m_Screen->GetPlayerTag();
  std::vector<int32_t> own;
  for (const int32_t id : Player().GetOwnedProvinces())
    if (State().GetProvince(id)->GetController().GetIndex() == player.GetIndex() && own.size() < 3)
      own.push_back(id);
  ASSERT_EQ(own.size(), 3u);
  const int32_t foreign = ForeignNeighbour();
  ASSERT_NE(foreign, 0);
  State().GetProvince(foreign)->SetIntelLevel(player, 10);
  constexpr int32_t RADAR = 1;

  // Before the research that allows radar stations: disabled, and the tooltip names the technology.
  Select({own[0]});
  CIcon* icon = Member(RADAR).GetWindow()->GetIcon("building_icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->IsDisabled());
  EXPECT_EQ(std::string(View().GetTooltip(icon).text.GetString()).rfind(Localised("PV_NB_TECH"), 0), 0u)
      << View().GetTooltip(icon).text.GetString();
  const CTechnology* research = CTechnologyDataBase::GetInstance()->GetTechnology("radar_research");
  ASSERT_NE(research, nullptr);
  Player().GetTechnologyStatus().ApplyLevel(*research, CFixedPoint(1));
  Frame();
  EXPECT_FALSE(icon->IsDisabled());
  EXPECT_EQ(View().GetTooltip(icon).text.GetString(), std::string()) << "nothing stands in the way";

  // A foreign province: disabled, the other country's territory.
  Select({foreign});
  EXPECT_TRUE(icon->IsDisabled());
  EXPECT_EQ(View().GetTooltip(icon).text.GetString(), Localised("PV_NB_HOSTILE_TERR"));
  (void)Posted<CCommand>();

  // Three of the player's provinces and the foreign one selected: one order in each of the player's.
  m_Screen->GetSelection().Clear();
  for (const int32_t id : own)
    m_Screen->GetSelection().Add(*State().GetProvince(id));
  m_Screen->GetSelection().Add(*State().GetProvince(foreign));
  Frame();
  SClickAccess::Click(icon);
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
  pool.Set(GOODS_SUPPLIES, CFixedPoint(100000));
  pool.Set(GOODS_MONEY, CFixedPoint(100000));
  Player().SetManpower(CFixedPoint(1000));
  CButton* button = Folder().GetButton("draft_militia");
  ASSERT_NE(button, nullptr);

  // The player's own province: never.
  Select({EASTGATE});
  EXPECT_TRUE(button->IsDisabledState());
  const SToolTipText own = View().GetTooltip(button);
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
  EXPECT_GE(View().GetMilitiaSupplyCost(), GetDefine(DEFINE_MILITARY_MILITIA_DRAFT_SUPPLY_COST) * -1)
      << "at least one unit's";

  // Enough of everything: one command, and the province has the player as its supporter once it has run.
  pool.Set(GOODS_MONEY, CFixedPoint(100000));
  Frame();
  ASSERT_FALSE(button->IsDisabledState());
  EXPECT_EQ(View().GetTooltip(button).title.GetString(), Localised("PV_DRAFT_MILITIA_IRO"));
  (void)Posted<CCommand>();
  SClickAccess::Click(button);
  auto support = Posted<CSupportGuerrillasCommand>();
  ASSERT_EQ(support.size(), 1u);
  EXPECT_EQ(support[0]->GetProvince(), foreign);
  EXPECT_EQ(support[0]->GetCountry(), player);
  support[0]->Execute();
  EXPECT_EQ(province.GetGuerrillasSender(), player);
  Frame();
  EXPECT_EQ(Text(&Folder(), "text_supporter"), std::string(player.GetTag()));
  EXPECT_EQ(View().GetTooltip(button).title.GetString(), Localised("PV_DRAFT_SUPPORTER_PLAYER_IRO"));

  // Supported already: a click posts nothing.
  SClickAccess::Click(button);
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
    const auto& member = dynamic_cast<const CAdjMember&>(*list.GetItem(index));
    const CProvince& neighbour = *State().GetProvince(map.GetAdjacency(index).neighbour);
    EXPECT_EQ(member.GetNeighbour(), neighbour.GetId());
    EXPECT_EQ(Text(member.GetWindow(), "adj_text"), neighbour.GetName().GetString());
    // A plain border by the neighbour's kind, any other by its own.
    const int32_t kind = map.GetAdjacency(index).kind;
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
  for (const int32_t id : {DUNMERE, 1, 2, 3, 4, 5, 7, 8})
    if (State().GetProvince(id) != nullptr && State().GetProvince(id)->GetTemplate()->GetAdjacencyCount() < list.GetItemCount())
      fewer = id;
  ASSERT_NE(fewer, 0);
  Select({fewer});
  EXPECT_EQ(list.GetItemCount(), State().GetProvince(fewer)->GetTemplate()->GetAdjacencyCount());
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
  province.GetBuilding(antiAir)->SetLevels(CFixedPoint(3), CFixedPoint(2));
  Player().GetTechnologyStatus().ApplyLevel(*CTechnologyDataBase::GetInstance()->GetTechnology("radar_research"),
                                            CFixedPoint(1));
  Select({EASTGATE});
  ASSERT_TRUE(View().IsVisible());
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
  for (int pass = 0; pass < 3; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(queued(), 1) << "one level ordered and queued where the command ran";
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(PipFrames(0), (std::vector<int32_t>{1, 1, 2, 3, 3, 3, 3, 3, 3, 3}));
  ExpectGoldenImage("screens/province_buildings.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  (void)screen;
}
