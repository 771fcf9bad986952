// The espionage screen on the sample world launched from the setup room: the country it opens on, the panel
// without and with surveillance, the external relations as text and as a sortable list, the tooltips, and a
// player opening it from the top bar through SDL's event queue.
#include "screens/espionage/espionageview.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "screens/espionage/externalrelationentry.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class EspionageViewTest : public InGameScreenTest
{
protected:
  CInGameScreen& Launch()
  {
    CInGameScreen& screen = LaunchFromTheSetupRoom();
    m_Screen = &screen;
    return screen;
  }
  CCountry& Player() const { return *m_Screen->GetPlayerTag().GetCountry(); }
  CEspionageView& View() const
  {
    return *dynamic_cast<CEspionageView*>(m_Screen->GetCountryView(CEspionageView::LIST_INDEX));
  }
  // The existing countries but the player's, in table order.
  std::vector<CCountryTag> Foreign() const
  {
    std::vector<CCountryTag> tags;
    for (const CCountry* country : State().GetCountries())
      if (country != nullptr && country->Exists() && !(country->GetCountryTag() == m_Screen->GetPlayerTag()))
        tags.push_back(country->GetCountryTag());
    return tags;
  }
  static std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetString(); }
  std::string Info(const char* name) const { return Text(View().GetInfoWindow(), name); }
  // The relation rows' countries, top to bottom.
  std::vector<CCountryTag> Relations() const
  {
    std::vector<CCountryTag> tags;
    const CGuiListbox* list = View().GetRelationWindow()->GetListbox("external_relation_list");
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      tags.push_back(dynamic_cast<CExternalRelationEntry*>(list->GetItem(index))->GetCountry());
    return tags;
  }
  void Survey(const CCountryTag& target, CFixedPoint value)
  {
    Player().AddTimedModifier(CString("country_surveillance_") + target.GetTag(), 30, value);
  }

  CInGameScreen* m_Screen = nullptr;
};
} // namespace

TEST_F(EspionageViewTest, TheScreenOpensOnTheMostThreateningForeignCountryTheEarlierOnTiesAndNeverOnThePlayers)
{
  Launch();
  const std::vector<CCountryTag> foreign = Foreign();
  ASSERT_GE(foreign.size(), 3u);
  const struct
  {
    const char* what;
    int32_t threats[3];
    size_t expected;
  } cases[] = {
      {"no threat: the first", {0, 0, 0}, 0},
      {"the highest", {5, 40, 10}, 1},
      {"a tie: the earlier", {5, 40, 40}, 1},
      {"every threat below 0", {-20, -10, -30}, 1},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    for (size_t index = 0; index < foreign.size(); ++index)
      Player().GetRelation(foreign[index]).SetThreat(CFixedPoint(index < 3 ? c.threats[index] : -100));
    // Theirs towards the player is not what counts.
    foreign[2].GetCountry()->GetRelation(m_Screen->GetPlayerTag()).SetThreat(CFixedPoint(90));
    m_Screen->RebuildCountryScreens();
    EXPECT_EQ(View().GetSelectedCountry(), foreign[c.expected]);
  }
  // Choosing the player's own country changes nothing.
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  View().SelectCountry(m_Screen->GetPlayerTag());
  EXPECT_EQ(View().GetSelectedCountry(), foreign[1]);
  View().SelectCountry(foreign[2]);
  EXPECT_EQ(View().GetSelectedCountry(), foreign[2]);
  EXPECT_EQ(Info("label_nation"), foreign[2].GetName().GetString());
}

TEST_F(EspionageViewTest, WithoutSurveillanceTheNotAvailableTextsShowAndTheValuesTheUpdateAfterItRises)
{
  Launch();
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  const CCountryTag target = View().GetSelectedCountry();
  target.GetCountry()->GetPool().Set(GOODS_MONEY, CFixedPoint(123456));
  Frame();
  const std::string none = Localised("NOT_AVAILABLE_SHORT");
  EXPECT_TRUE(View().IsIntelHidden());
  const struct
  {
    const char* name;
    const char* colour;
  } hidden[] = {{"allies_val", "\xA7" "C"}, {"nuke_val", "\xA7R"}, {"money_number", "\xA7" "F"},
                {"intel_pop_value", ""}, {"intel_folder_rank", ""}, {"total_units", "\xA7" "b"}};
  for (const auto& h : hidden)
    EXPECT_EQ(Info(h.name), h.colour + none) << h.name;
  // The public figures still show.
  EXPECT_FALSE(Info("population_number").empty());
  EXPECT_EQ(Info("population_number").find(none), std::string::npos) << Info("population_number");

  Survey(target, CFixedPoint::FromRaw(1));
  Frame();
  EXPECT_FALSE(View().IsIntelHidden());
  EXPECT_EQ(Info("money_number"), "\xA7" "F123K");
  EXPECT_EQ(Info("allies_val"), "\xA7" "C0.00");
  EXPECT_EQ(Info("folder_number"), "\xA7" "FNDEF");

  // A stock of 99,999 in full; and back to the not-available texts once the surveillance is gone.
  target.GetCountry()->GetPool().Set(GOODS_MONEY, CFixedPoint(99999));
  Frame();
  EXPECT_EQ(Info("money_number"), "\xA7" "F99999");
  Survey(target, CFixedPoint::FromRaw(-1));
  Frame();
  EXPECT_TRUE(View().IsIntelHidden());
  EXPECT_EQ(Info("money_number"), "\xA7" "F" + none);
}

TEST_F(EspionageViewTest, TheExternalRelationsSwitchFromTextToAListThatSortsBothWaysUntilItsNextRebuild)
{
  Launch();
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  const CCountryTag selected = View().GetSelectedCountry();
  CCountry& country = *selected.GetCountry();
  std::vector<CCountryTag> others;
  for (const CCountry* other : State().GetCountries())
    if (other != nullptr && other->Exists() && !(other->GetCountryTag() == selected))
      others.push_back(other->GetCountryTag());
  ASSERT_GE(others.size(), 2u);
  // The selected country's relations towards the others rise through the table, theirs towards it fall: the rows
  // show the first, the relation sort reads the second.
  for (size_t index = 0; index < others.size(); ++index)
  {
    country.GetRelation(others[index]).SetValue(CFixedPoint(static_cast<int32_t>(index) * 10 - 50));
    others[index].GetCountry()->GetRelation(selected).SetValue(CFixedPoint(50 - static_cast<int32_t>(index) * 10));
  }

  CFixedWindow* info = View().GetInfoWindow();
  EXPECT_TRUE(View().IsExternalTextMode());
  EXPECT_TRUE(info->GetListbox("external_diplo")->IsVisible());
  ASSERT_EQ(info->GetListbox("external_diplo")->GetItemCount(), 1) << "one text row";
  EXPECT_EQ(View().GetToolTip(info->GetButton("external_switch_button")).title.GetString(),
            Localised("intel_switch_button_2"));

  SClickAccess::Click(info->GetButton("external_switch_button"));
  EXPECT_FALSE(View().IsExternalTextMode());
  EXPECT_FALSE(info->GetListbox("external_diplo")->IsVisible());
  EXPECT_TRUE(View().GetRelationWindow()->IsVisible());
  EXPECT_EQ(Relations(), others) << "in the country list's order";
  EXPECT_EQ(Text(dynamic_cast<CExternalRelationEntry*>(View().GetRelationWindow()->GetListbox("external_relation_list")->GetItem(0))->GetWindow(), "ext_relation"),
            "-50.0");
  EXPECT_EQ(View().GetToolTip(info->GetButton("external_switch_button")).title.GetString(),
            Localised("intel_switch_button_1"));

  // The sorts read the left list's countries, which leave out the player's.
  std::vector<CCountryTag> shown;
  for (const CCountryTag& tag : View().GetShownCountries())
    if (!(tag == selected))
      shown.push_back(tag);
  std::vector<CCountryTag> reversed(shown.rbegin(), shown.rend());
  CButton* byRelation = View().GetRelationWindow()->GetButton("ext_sortby_relation_button");
  ASSERT_GE(shown.size(), 2u);
  SClickAccess::Click(byRelation);
  EXPECT_EQ(Relations(), shown) << "first the highest";
  SClickAccess::Click(byRelation);
  EXPECT_EQ(Relations(), reversed) << "then the lowest";
  SClickAccess::Click(byRelation);
  EXPECT_EQ(Relations(), shown);
  SClickAccess::Click(byRelation);
  EXPECT_EQ(Relations(), reversed);
  // Without surveillance the list is rebuilt at the next game hour only (the game stands paused).
  Frame();
  EXPECT_EQ(Relations(), reversed) << "the same hour";
  State().SetCurrentDate(CTorDate::FromHours(State().GetCurrentDate().GetHours() + 1));
  Frame();
  EXPECT_EQ(Relations(), others) << "the next hour: rebuilt in the country list's order";

  // Surveillance rising shows the whole screen again, the relations as text; with it the list is rebuilt every
  // frame.
  Survey(selected, CFixedPoint(1));
  Frame();
  EXPECT_FALSE(View().IsIntelHidden());
  EXPECT_TRUE(View().IsExternalTextMode());
  SClickAccess::Click(info->GetButton("external_switch_button"));
  SClickAccess::Click(byRelation);
  EXPECT_EQ(Relations(), shown);
  Frame();
  EXPECT_EQ(Relations(), others) << "with surveillance: the next frame";

  // A new selection starts in text mode.
  for (const CCountryTag& tag : Foreign())
    if (!(tag == selected))
    {
      View().SelectCountry(tag);
      break;
    }
  EXPECT_TRUE(View().IsExternalTextMode());
  EXPECT_FALSE(View().GetRelationWindow()->IsVisible());
}

TEST_F(EspionageViewTest, TooltipsNameTheFiguresEstimateTheSecretOnesAndAreEmptyOverAChartWithoutSlices)
{
  Launch();
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  Frame();
  CFixedWindow* info = View().GetInfoWindow();
  const auto tip = [&](const char* name) {
    CGuiObject* element = info->GetIcon(name);
    if (element == nullptr)
      element = info->GetInstantTextBox(name);
    EXPECT_NE(element, nullptr) << name;
    return View().GetToolTip(element);
  };
  EXPECT_EQ(tip("icon_spy").title.GetString(), Localised("SPIES_IRO")) << "no surveillance: the plain text";
  EXPECT_EQ(tip("spy_number").text.GetString(), Localised("SPIES_DRO"));
  EXPECT_EQ(tip("intel_money_rank").title.GetString(), Localised("VC_ECONOMY_POINTS"));
  EXPECT_TRUE(tip("political_popularity_chart").title.IsEmpty());

  Survey(View().GetSelectedCountry(), CFixedPoint(2));
  Frame();
  LocalisedText estimate = GetText(TEXT_TAG, "ESP_ESTIMATE_RES");
  estimate.SetArgument("NUM", CString(Info("spy_number").c_str()));
  estimate.SetArgument("ITEM", CString(Localised("SPIES_IRO").c_str()));
  EXPECT_EQ(tip("icon_spy").title.GetString(), estimate.ToString(GetDisplayGrammar()).GetString());
  EXPECT_TRUE(tip("icon_spy").text.IsEmpty());
  EXPECT_EQ(tip("icon_gdp").title.GetString(), Localised("GDP_IRO")) << "not estimated";
  EXPECT_TRUE(tip("political_popularity_chart").title.IsEmpty());
}

namespace
{
class EspionageViewGLTest : public SdlClickTest<EspionageViewTest>
{
};
} // namespace

TEST_F(EspionageViewGLTest, APlayerOpensTheScreenFromTheTopBarAndSwitchesTheRelationsToTheList)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_intelligence"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CEspionageView::LIST_INDEX));
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/espionage_open.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*View().GetInfoWindow()->GetButton("external_switch_button"))));
  EXPECT_FALSE(View().IsExternalTextMode());
  EXPECT_TRUE(View().GetRelationWindow()->IsVisible());
  EXPECT_EQ(View().GetRelationWindow()->GetListbox("external_relation_list")->GetItemCount(),
            static_cast<int32_t>(Foreign().size())) << "every other country: the player's and the rest";
  // Each row shows its own country's name and relation on one line: a name wider than its box is cut, not wrapped
  // over the next row.
  const CGuiListbox* list = View().GetRelationWindow()->GetListbox("external_relation_list");
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
  {
    const CInstantTextBox* name = list->GetItem(index)->GetWindow()->GetInstantTextBox("ext_country");
    EXPECT_LE(name->GetTextWidth(name->GetText()), name->GetMaxWidth()) << name->GetText().GetString();
  }
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/espionage_relation_list.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}
