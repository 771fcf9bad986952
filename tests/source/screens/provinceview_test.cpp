// The province view on the sample world launched from the setup room (the player plays Eastgate): the panel a
// selection of provinces shows (name or count, flags, picture, income, temperature, wind, claims, the priority
// star), its flags' clicks, the star's command, the priority saved with the province, and a province clicked on
// the map through SDL's event queue.
#include "screens/provinceview/provinceview.h"

#include "commands/provincecommands.h"
#include "country/country.h"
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
#include "map/selectable.h"
#include "map/provincetemplate.h"
#include "map/weather.h"
#include "province/province.h"
#include "province/revoltrisktooltip.h"
#include "screens/diplomacy/diplomacyview.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"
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
