// The espionage screen on the sample world launched from the setup room: the country it opens on, the panel
// without and with surveillance, the external relations as text and as a sortable list, the tooltips, and a
// player opening it from the top bar through SDL's event queue.
#include "screens/espionage/espionageview.h"

#include "ai/scriptcalls.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/piechart.h"
#include "gui/textbox.h"
#include "map/continent.h"
#include "map/map.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "politics/politicstexts.h"
#include "province/province.h"
#include "screens/espionage/externalrelationentry.h"
#include "screens/espionage/spymissionentry.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "state/idcounters.h"
#include "state/player.h"
#include "support/goldenimage.h"
#include "support/politicsgroups.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// The helpers read the screen the way a player sees it, row by row, and change the world behind it
// directly. A test calls Launch first, since the view, the player and the country table come from
// the launched screen and its state.
class EspionageViewTest : public InGameScreenTest
{
protected:
  // The view is looked up on each call instead of being kept, so a test can go on using View()
  // after RebuildCountryScreens.
  CEspionageView& View() const
  {
    return *dynamic_cast<CEspionageView*>(m_Screen->GetCountryView(CEspionageView::LIST_INDEX));
  }
  // The existing countries but the player's, in table order.
  std::vector<CCountryTag> Foreign() const
  {
    // The country table may hold null entries and countries that do not exist at present, such as
    // the one at index 0, so both are checked before the tag is taken. The table's order is kept,
    // because several tests rely on it to settle ties.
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
  // Gives the player a timed modifier of 30 days named after the target's tag. Calls for the same
  // target add up: 2 and then 1 make a surveillance of 3, and a raw 1 followed by a raw -1 brings
  // it back to zero.
  void Survey(const CCountryTag& target, CFixedPoint value)
  {
    Player().AddTimedModifier(CString("country_surveillance_") + target.GetTag(), 30, value);
  }
  // The left list's rows, top to bottom.
  std::vector<CCountryTag> Rows() const
  {
    // Reads the countries off the list items themselves, so the result is the order on display,
    // after both the filter and the sort.
    std::vector<CCountryTag> tags;
    const CGuiListbox* list = View().GetCountryList();
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      tags.push_back(dynamic_cast<CEspionageView::CCountrylistItem*>(list->GetItem(index))->GetCountry());
    return tags;
  }
  // Finds the row by its country, not by its position, so a test keeps working when the sort
  // changes. A country without a row records a failure and returns an empty text, and the test
  // goes on.
  std::string Row(const CCountryTag& tag, const char* element) const
  {
    const CGuiListbox* list = View().GetCountryList();
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (dynamic_cast<CEspionageView::CCountrylistItem*>(list->GetItem(index))->GetCountry() == tag)
        return Text(list->GetItem(index)->GetWindow(), element);
    ADD_FAILURE() << "no row of " << tag.GetTag();
    return {};
  }
  // Presses the button object directly, without a mouse position or an event; the fixtures built
  // on SdlClickTest cover that path. Only buttons of the main window are reached, so those of the
  // info and relation windows are clicked through their own windows.
  void Press(const char* button) const { SClickAccess::Click(View().GetMainWindow()->GetButton(button)); }
  // Every existing country, A to Z (byte order), equal names in table order.
  std::vector<CCountryTag> ByName(std::vector<CCountryTag> tags, bool zToA = false) const
  {
    // Both directions use a strict comparison with a stable sort, so equal names keep their table
    // order whichever way the list runs. That differs from Reversed, which turns equal names round
    // as well.
    std::stable_sort(tags.begin(), tags.end(), [zToA](const CCountryTag& a, const CCountryTag& b) {
      const int sign = std::strcmp(a.GetName().GetCharPtr(), b.GetName().GetCharPtr());
      return zToA ? sign > 0 : sign < 0;
    });
    return tags;
  }
  // Unlike Foreign, this includes the player's country, which has a row of its own in the left
  // list.
  std::vector<CCountryTag> Existing() const
  {
    std::vector<CCountryTag> tags;
    for (const CCountry* country : State().GetCountries())
      if (country != nullptr && country->Exists())
        tags.push_back(country->GetCountryTag());
    return tags;
  }
  static std::vector<CCountryTag> Reversed(std::vector<CCountryTag> tags)
  {
    std::reverse(tags.begin(), tags.end());
    return tags;
  }

};
} // namespace

TEST_F(EspionageViewTest, TheScreenOpensOnTheMostThreateningForeignCountryTheEarlierOnTiesAndNeverOnThePlayers)
{
  Launch();
  const std::vector<CCountryTag> foreign = Foreign();
  ASSERT_GE(foreign.size(), 3u);
  // The first three foreign countries take the threats of a case. With 5, 40 and 40 the second
  // country wins, as a later equal value does not replace an earlier one; with -20, -10 and -30 it
  // wins again, so the search cannot start from a threshold of 0.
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
    // Countries past the third get -100, below the lowest value in the table, so they can never be
    // the expected answer.
    for (size_t index = 0; index < foreign.size(); ++index)
      Player().GetRelation(foreign[index]).SetThreat(CFixedPoint(index < 3 ? c.threats[index] : -100));
    // Theirs towards the player is not what counts.
    foreign[2].GetCountry()->GetRelation(m_Screen->GetPlayerTag()).SetThreat(CFixedPoint(90));
    // The country to open on is chosen while the screens are rebuilt, so the new threats count
    // only after this call.
    m_Screen->RebuildCountryScreens();
    EXPECT_EQ(View().GetSelectedCountry(), foreign[c.expected]);
  }
  // Choosing the player's own country changes nothing.
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  // The selection is still foreign[1], left over from the last case of the table; adding a case at
  // the end of the table would change what is expected here.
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
  // The amount is set before the first frame, so the hidden text is shown to cover a real value.
  // Once visible, 123456 is shortened to 123K, while 99999 further down is still written in full.
  target.GetCountry()->GetPool().Set(GOODS_MONEY, CFixedPoint(123456));
  Frame();
  const std::string none = Localised("NOT_AVAILABLE_SHORT");
  EXPECT_TRUE(View().IsIntelHidden());
  // A hidden figure keeps the colour code of its field and only the value is replaced. The code's
  // letter stands in a literal of its own where it is a hex digit, such as C, F or b; joined on,
  // it would be read as part of the escape before it.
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

  // One raw unit is a thousandth of a point. It is the smallest value above zero, so any
  // surveillance at all is enough to show the figures.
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
  // The second modifier cancels the first, which leaves a sum of exactly zero, and the figures are
  // hidden again even though both modifiers are still running.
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
  // The player's country is among the others here: the relation list has a row for each existing
  // country except the selected one.
  for (const CCountry* other : State().GetCountries())
    if (other != nullptr && other->Exists() && !(other->GetCountryTag() == selected))
      others.push_back(other->GetCountryTag());
  ASSERT_GE(others.size(), 2u);
  // The selected country's relations towards the others rise through the table, theirs towards it fall: the rows
  // show the first, the relation sort reads the second.
  for (size_t index = 0; index < others.size(); ++index)
  {
    // The two directions get opposite slopes so that mixing them up would show. The first country
    // gets -50 from the selected one and 50 towards it, the second -40 and 40, and so on.
    country.GetRelation(others[index]).SetValue(CFixedPoint(static_cast<int32_t>(index) * 10 - 50));
    others[index].GetCountry()->GetRelation(selected).SetValue(CFixedPoint(50 - static_cast<int32_t>(index) * 10));
  }

  CFixedWindow* info = View().GetInfoWindow();
  EXPECT_TRUE(View().IsExternalTextMode());
  EXPECT_TRUE(info->GetListbox("external_diplo")->IsVisible());
  ASSERT_EQ(info->GetListbox("external_diplo")->GetItemCount(), 1) << "one text row";
  EXPECT_EQ(View().GetToolTip(info->GetButton("external_switch_button")).title.GetString(),
            Localised("intel_switch_button_2"));

  // The button toggles between the two forms. Its tooltip changes with the state as well, naming
  // the second text before this press and the first one after it.
  SClickAccess::Click(info->GetButton("external_switch_button"));
  EXPECT_FALSE(View().IsExternalTextMode());
  EXPECT_FALSE(info->GetListbox("external_diplo")->IsVisible());
  EXPECT_TRUE(View().GetRelationWindow()->IsVisible());
  EXPECT_EQ(Relations(), others) << "in the country list's order";
  EXPECT_EQ(Text(dynamic_cast<CExternalRelationEntry*>(View().GetRelationWindow()->GetListbox("external_relation_list")->GetItem(0))->GetWindow(), "ext_relation"),
            "-50.0");
  EXPECT_EQ(View().GetToolTip(info->GetButton("external_switch_button")).title.GetString(),
            Localised("intel_switch_button_1"));

  // The sorts read the left list's countries (in name order; the selected one is never a row); their relations
  // towards the selected country fall through the table.
  std::vector<CCountryTag> shown;
  // The outer loop runs over the table order and the inner one only tests membership. Relations
  // towards the selected country fall by ten from one table entry to the next, so this order is
  // also the one from the highest to the lowest.
  for (const CCountryTag& tag : others)
    for (const CCountryTag& listed : View().GetShownCountries())
      if (listed == tag)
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
  // Moving the date on by one hour is what allows the rebuild. The rebuild fills the list in table
  // order again, and the sort chosen by the player is not applied a second time.
  State().SetCurrentDate(CTorDate::FromHours(State().GetCurrentDate().GetHours() + 1));
  Frame();
  EXPECT_EQ(Relations(), others) << "the next hour: rebuilt in the country list's order";

  // Surveillance rising shows the whole screen again, the relations as text; with it the list is rebuilt every
  // frame.
  Survey(selected, CFixedPoint(1));
  Frame();
  EXPECT_FALSE(View().IsIntelHidden());
  EXPECT_TRUE(View().IsExternalTextMode());
  // Rising surveillance has put the relations back to text, so the list has to be switched on
  // again before it can be sorted. The sorted order then lasts only until the next frame.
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
  // The same name may belong to an icon or to a text box. The icon is tried first and the text box
  // only when there is no icon, so one helper serves both kinds of element.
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
  // The expected sentence is put together from the figure on screen, colour code included, because
  // the tooltip repeats the displayed estimate. It replaces the plain title, and the tooltip's
  // second text becomes empty.
  LocalisedText estimate = GetText(TEXT_TAG, "ESP_ESTIMATE_RES");
  estimate.SetArgument("NUM", CString(Info("spy_number").c_str()));
  estimate.SetArgument("ITEM", CString(Localised("SPIES_IRO").c_str()));
  EXPECT_EQ(tip("icon_spy").title.GetString(), estimate.ToString(GetDisplayGrammar()).GetString());
  EXPECT_TRUE(tip("icon_spy").text.IsEmpty());
  EXPECT_EQ(tip("icon_gdp").title.GetString(), Localised("GDP_IRO")) << "not estimated";
  // The chart has no slices in this world with or without surveillance, so there is no party the
  // tooltip could name.
  EXPECT_TRUE(tip("political_popularity_chart").title.IsEmpty());
}

TEST_F(EspionageViewTest, TheCountryListSortsAndEveryRunReversesTheDirectionTheNextOneUses)
{
  Launch();
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  const std::vector<CCountryTag> all = Existing();
  // A sort uses the current direction and then flips it. On opening, the first run goes Z to A and
  // sets the flag to ascending; the second goes A to Z and sets it back to descending. That is why
  // the list reads A to Z while GetSortDescending is true.
  ASSERT_GE(all.size(), 4u);
  // Opening runs the name sort twice: A to Z, the player's country among them; the direction stays as it was.
  EXPECT_EQ(Rows(), ByName(all));
  EXPECT_TRUE(View().GetSortDescending());
  Press("sortby_name_button");
  EXPECT_EQ(Rows(), ByName(all, true)) << "the second press: Z to A";
  Press("sortby_name_button");
  EXPECT_EQ(Rows(), ByName(all));

  // The relation sort reads each listed country's relation towards the player; the player's own row shows "-".
  const CCountryTag player = m_Screen->GetPlayerTag();
  // Relations rise with the table index, ten points a step, so inserting each country at the front
  // gives the order from the highest to the lowest without sorting here.
  std::vector<CCountryTag> byRelation;
  for (size_t index = 0; index < all.size(); ++index)
    if (!(all[index] == player))
    {
      all[index].GetCountry()->GetRelation(player).SetValue(CFixedPoint(static_cast<int32_t>(index) * 10));
      byRelation.insert(byRelation.begin(), all[index]);
    }
  Press("sortby_relation_button");
  std::vector<CCountryTag> rows = Rows();
  // The player has no relation towards itself, so its place in the sorted list is not checked: its
  // row is taken out and only the order of the others is compared.
  rows.erase(std::find(rows.begin(), rows.end(), player));
  EXPECT_EQ(rows, byRelation) << "the highest first";
  Press("sortby_relation_button");
  rows = Rows();
  rows.erase(std::find(rows.begin(), rows.end(), player));
  EXPECT_EQ(rows, Reversed(byRelation));

  // The spy priority sort always lists the highest first, and still turns the direction round.
  std::vector<CCountryTag> byPriority;
  // Only countries the player has a spy presence for can hold a priority. Each gets a different
  // value from 1 upwards, so there are no ties, and the last one in the table comes first.
  for (size_t index = 0; index < all.size(); ++index)
    if (CSpyPresence* presence = Player().GetSpyPresence(all[index]))
    {
      presence->SetPriority(static_cast<int32_t>(index) + 1);
      byPriority.insert(byPriority.begin(), all[index]);
    }
  ASSERT_GE(byPriority.size(), 3u);
  for (int press = 0; press < 2; ++press)
  {
    const bool before = View().GetSortDescending();
    Press("sortby_spy_priority_button");
    rows = Rows();
    // Rows beyond the countries with a priority are cut off before the comparison, as their order
    // among themselves is not what is being tested.
    rows.resize(byPriority.size());
    EXPECT_EQ(rows, byPriority) << "press " << press;
    EXPECT_NE(View().GetSortDescending(), before);
  }

  // The duration sort by the days of surveillance left.
  const CCountryTag longest = byPriority[1];
  Player().AddTimedModifier(CString("country_surveillance_") + longest.GetTag(), 40, CFixedPoint(1));
  Player().AddTimedModifier(CString("country_surveillance_") + byPriority[0].GetTag(), 10, CFixedPoint(1));
  // The duration sort follows the direction flag, so the flag must be descending for the most days
  // to come first. If it is not, one press of the name sort turns it round.
  if (!View().GetSortDescending())
    Press("sortby_name_button");
  Press("sortby_spy_duration_button");
  ASSERT_GE(Rows().size(), 2u);
  EXPECT_EQ(Rows()[0], longest);
  EXPECT_EQ(Rows()[1], byPriority[0]);
  // The press before has flipped the direction, so now the country with 40 days comes last and
  // those without surveillance come ahead of it.
  Press("sortby_spy_duration_button");
  EXPECT_EQ(Rows().back(), longest) << "the fewest days first";
}

TEST_F(EspionageViewTest, TheFiltersListExistingCountriesAndTheSortRunsOverWhatTheyAdmit)
{
  Launch();
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  const std::vector<CCountryTag> all = Existing();
  const CCountryTag player = m_Screen->GetPlayerTag();
  ASSERT_GE(all.size(), 4u);
  // Reads the direction at the moment of the call. It therefore has to be called before the button
  // is pressed, as the press itself flips the flag that the expected order depends on.
  const auto sorted = [&](std::vector<CCountryTag> tags) {
    return ByName(std::move(tags), View().GetSortDescending());
  };
  // Applies a test to the existing countries and keeps the table order. Together with sorted it
  // rebuilds what a filter button should list, independently of the view.
  const auto admitted = [&](auto&& keep) {
    std::vector<CCountryTag> tags;
    for (const CCountryTag& tag : all)
      if (keep(*tag.GetCountry()))
        tags.push_back(tag);
    return tags;
  };

  // Majors: two of them, in the direction opposite to the display before, and reversed by the next press.
  for (const CCountryTag& tag : all)
    tag.GetCountry()->SetMajor(tag == all[1] || tag == all[3]);
  // The list on display ran A to Z with the flag descending, so this filter lists the two majors Z
  // to A. Pressing the same button again filters anew and sorts the other way.
  std::vector<CCountryTag> expected = sorted({all[1], all[3]});
  Press("majors_button");
  EXPECT_EQ(Rows(), expected);
  Press("majors_button");
  EXPECT_EQ(Rows(), Reversed(expected));

  // The player's neighbours.
  std::vector<CCountryTag> neighbours;
  // The neighbour list may name tags without a country or with one that does not exist at present.
  // The filter leaves both out, so the expectation does too.
  for (const CCountryTag& tag : Player().GetNeighbours())
    if (tag.GetCountry() != nullptr && tag.GetCountry()->Exists())
      neighbours.push_back(tag);
  expected = sorted(neighbours);
  Press("neighbours_button");
  EXPECT_EQ(Rows(), expected);

  // Unaligned: the player's country among them, the selected one never.
  const CCountryTag selected = View().GetSelectedCountry();
  // Both countries are taken out of their factions so that both meet the condition. The selected
  // one is then absent from the list because it is selected, not because it is aligned.
  for (const CCountryTag& tag : {player, selected})
    tag.GetCountry()->SetFaction(nullptr);
  expected = sorted(admitted([&](const CCountry& c) { return !c.HasFaction() && !(c.GetCountryTag() == selected); }));
  Press("unaligned_button");
  EXPECT_EQ(Rows(), expected);
  const std::vector<CCountryTag> unaligned = Rows();
  EXPECT_NE(std::find(unaligned.begin(), unaligned.end(), player), unaligned.end());
  EXPECT_EQ(std::find(unaligned.begin(), unaligned.end(), selected), unaligned.end());

  // "nonaligned_button" changes nothing, not even the direction.
  const std::vector<CCountryTag> before = Rows();
  const bool direction = View().GetSortDescending();
  Press("nonaligned_button");
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(View().GetSortDescending(), direction);

  // The first faction's existing members; a country that owns no province is never listed.
  CList<CFaction*>& factions = State().GetFactions();
  ASSERT_GE(factions.GetSize(), 1);
  CFaction* first = factions.GetHead()->value;
  first->AddMember(all[0]);
  first->AddMember(all[2]);
  // The country at index 0 does not exist, so it serves as a member the faction has but the list
  // must not show.
  CCountry& gone = *State().GetCountry(0);
  ASSERT_FALSE(gone.Exists());
  first->AddMember(gone.GetCountryTag());
  std::vector<CCountryTag> members;
  for (const CCountryTag& tag : first->GetMembers())
    if (tag.GetCountry()->Exists())
      members.push_back(tag);
  expected = sorted(members);
  Press("nato_button");
  EXPECT_EQ(Rows(), expected);
  // Without a second valid faction the button leaves the list and the direction as they were.
  if (factions.GetSize() < 2 || !factions.GetHead()->next->value->IsValid())
  {
    const bool now = View().GetSortDescending();
    Press("WP_button");
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(View().GetSortDescending(), now);
  }
  // The last filter is kept: opening the screen again lists the faction once more, sorted twice on the way.
  const bool shownDirection = View().GetSortDescending();
  // ShowCountryView closes the screen when it is already open, so two calls reopen it. Of the two
  // sorts on opening, the second decides the display: a flag of true sorts descending, becomes
  // false, sorts ascending and ends as true again, hence the negated direction in the expectation.
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  ASSERT_FALSE(m_Screen->IsCountryViewOpen(CEspionageView::LIST_INDEX));
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  EXPECT_EQ(Rows(), ByName(members, !shownDirection));
  EXPECT_EQ(View().GetSortDescending(), shownDirection);

  // No continent is named as the continent buttons' literals in this world: each empties the list.
  for (const char* button : {"cont_europe", "cont_asia", "cont_africa", "cont_NA", "cont_SA", "cont_oceania"})
  {
    Press(button);
    EXPECT_TRUE(Rows().empty()) << button;
  }
  // A continent lists the countries whose capital lies on it.
  const CContinent* continent = Player().GetCapitalLocation()->GetContinent();
  ASSERT_NE(continent, nullptr);
  expected = sorted(admitted([&](const CCountry& c) {
    return c.GetCapitalLocation() != nullptr && c.GetCapitalLocation()->GetContinent() == continent;
  }));
  // The filter is called with the continent itself, because none of the buttons tried above finds
  // one by name in this world.
  View().FilterByContinent(continent);
  EXPECT_EQ(Rows(), expected);
  EXPECT_FALSE(Rows().empty());
  EXPECT_LT(Rows().size(), all.size()) << "the other continent's countries are left out";
}

TEST_F(EspionageViewTest, TheAllFilterSelectsTheOwnerOfTheProvinceSelectedOnTheMap)
{
  Launch();
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  const CCountryTag before = View().GetSelectedCountry();
  CProvince* own = State().GetProvince(Player().GetOwnedProvinces().GetHead()->value);
  CCountryTag other;
  // The loop has no break, so the last foreign country other than the selected one is taken. Any
  // would do, as long as it is neither the player's nor already selected.
  for (const CCountryTag& tag : Foreign())
    if (!(tag == before))
      other = tag;
  CProvince* foreign = State().GetProvince(other.GetCountry()->GetOwnedProvinces().GetHead()->value);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(foreign, nullptr);

  // The map's selection is what the filter reads when the button is pressed. It is cleared before
  // the second province is added, so that just one province is selected at each press.
  m_Screen->GetSelection().Add(*own);
  Press("all_button");
  EXPECT_EQ(View().GetSelectedCountry(), before) << "the player's own province changes nothing";
  m_Screen->ClearSelection();
  m_Screen->GetSelection().Add(*foreign);
  Press("all_button");
  EXPECT_EQ(View().GetSelectedCountry(), other);
  EXPECT_EQ(Rows().size(), Existing().size());
  m_Screen->ClearSelection();
}

TEST_F(EspionageViewTest, TheRowsShowSurveillanceDaysAndTheRelationInWholePointsAndLockPriorityUnderTheAI)
{
  Launch();
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  const CCountryTag player = m_Screen->GetPlayerTag();
  const std::vector<CCountryTag> foreign = Foreign();
  ASSERT_GE(foreign.size(), 3u);
  const struct
  {
    int64_t raw;
    const char* shown;
  } relations[] = {{-500, "\xA7I0"}, {-1500, "\xA7H-1"}, {123900, "\xA7I123"}};
  for (size_t index = 0; index < 3; ++index)
    Player().GetRelation(foreign[index]).SetValue(CFixedPoint::FromRaw(relations[index].raw));
  Player().AddTimedModifier(CString("country_surveillance_") + foreign[0].GetTag(), 12, CFixedPoint(1));
  Frame();
  for (size_t index = 0; index < 3; ++index)
    EXPECT_EQ(Row(foreign[index], "relation"), relations[index].shown) << relations[index].raw;
  EXPECT_EQ(Row(player, "relation"), "-");
  EXPECT_EQ(Row(foreign[0], "spy_duration"), "\xA7" "F12");
  EXPECT_EQ(Row(foreign[1], "spy_duration"), "\xA7" "F0");
  EXPECT_EQ(Row(foreign[0], "name"), foreign[0].GetName().GetString());

  // The texts follow the game every frame without a rebuild.
  Player().GetRelation(foreign[1]).SetValue(CFixedPoint(7));
  Frame();
  EXPECT_EQ(Row(foreign[1], "relation"), "\xA7I7");

  // Under the AI the rows' priority controls take no input; the main window still does.
  const auto priorities = [&](bool disabled) {
    const CGuiListbox* list = View().GetCountryList();
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      EXPECT_EQ(list->GetItem(index)->GetWindow()->GetButton("priority")->IsDisabled(), disabled) << index;
  };
  priorities(false);
  State().GetLocalPlayer().SetAutomation(CEspionageView::AUTOMATION_AREA, 1);
  View().ApplyAutomationLock();
  priorities(true);
  EXPECT_FALSE(View().GetMainWindow()->IsDisabled());
  // Sorting runs over the rows again while the AI is in charge, and the lock has to hold
  // afterwards without another call of ApplyAutomationLock.
  Press("sortby_name_button");
  priorities(true);
  State().GetLocalPlayer().SetAutomation(CEspionageView::AUTOMATION_AREA, 0);
  View().ApplyAutomationLock();
  priorities(false);
}

namespace
{
// Puts the clicking through SDL on top of the view fixture, so its tests use the same helpers but
// reach the screen with real mouse positions. A pass of the application has to run before a click,
// as positions come from what was drawn.
class EspionageViewGLTest : public SdlClickTest<EspionageViewTest>
{
};
} // namespace

TEST_F(EspionageViewGLTest, APlayerOpensTheScreenFromTheTopBarAndSwitchesTheRelationsToTheList)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  // A fatal assertion inside a helper only leaves that helper. The wrapper stops the test as well,
  // so it does not go on as if the click had arrived.
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_intelligence"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CEspionageView::LIST_INDEX));
  // The mouse is moved to the lower right of the 1024 by 768 picture and another pass is run, so
  // the button just clicked is not under the pointer when the image is taken.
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
  // Compares the width of the text kept in the box with the room it has. A name that had wrapped
  // or run over would measure more than the maximum width.
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
  {
    const CInstantTextBox* name = list->GetItem(index)->GetWindow()->GetInstantTextBox("ext_country");
    EXPECT_LE(name->GetTextWidth(name->GetText()), name->GetMaxWidth()) << name->GetText().GetString();
  }
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/espionage_relation_list.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

TEST_F(EspionageViewGLTest, APlayerReversesTheCountryListAndPicksACountryFromIt)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_intelligence"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CEspionageView::LIST_INDEX));
  const std::vector<CCountryTag> all = Existing();
  ASSERT_EQ(Rows(), ByName(all));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*View().GetMainWindow()->GetButton("sortby_name_button"))));
  ASSERT_EQ(Rows(), ByName(all, true)) << "Z to A";
  // The last row, unless it is the selected country or the player's, is picked through its button.
  CCountryTag pick;
  // The search goes from the bottom up and skips the selected country and the player's. If no row
  // qualified, the index would end at -1, which the assertion after the loop catches before the
  // index is used.
  int32_t index = View().GetCountryList()->GetItemCount() - 1;
  for (; index >= 0; --index)
  {
    const CCountryTag tag = Rows()[static_cast<size_t>(index)];
    if (!(tag == View().GetSelectedCountry()) && !(tag == screen.GetPlayerTag()))
    {
      pick = tag;
      break;
    }
  }
  ASSERT_GE(index, 0);
  // The list has just been sorted anew, so a pass is run to draw the rows at their new places; the
  // centre of the button is worked out from there.
  ASSERT_TRUE(m_Application->RunPass());
  CFixedWindow* row = View().GetCountryList()->GetItem(index)->GetWindow();
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*row->GetButton("country_button"))));
  EXPECT_EQ(View().GetSelectedCountry(), pick);
  EXPECT_EQ(Info("label_nation"), pick.GetName().GetString());
  // Every name stays on its row's line: one that would reach its box's width is cut.
  for (int32_t at = 0; at < View().GetCountryList()->GetItemCount(); ++at)
  {
    const CInstantTextBox* name = View().GetCountryList()->GetItem(at)->GetWindow()->GetInstantTextBox("name");
    EXPECT_LT(name->GetTextWidth(name->GetText()), name->GetMaxWidth()) << name->GetText().GetString();
  }
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/espionage_country_list.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

TEST_F(EspionageViewTest, TheResearchListShowsEveryFoldersLevelsWithSurveillanceAndTheNotAvailableTextWithout)
{
  Launch();
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  const CCountryTag tag = View().GetSelectedCountry();
  const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  // Any technology with a real folder will do. The folder with the key noFolder stands for none
  // and has no row, so a technology in it could not be followed on screen.
  const CTechnology* known = nullptr;
  for (const CTechnology* technology : technologies.GetTechnologies())
    if (technology->GetFolder() != nullptr && technology->GetFolder()->GetKey() != "noFolder")
    {
      known = technology;
      break;
    }
  ASSERT_NE(known, nullptr);
  // The folders in database order, the null one left out; the levels of the known technology's folder.
  std::vector<std::string> folders;
  for (int32_t index = 0; index < technologies.GetFolderCount(); ++index)
    if (technologies.GetFolderByIndex(index)->GetKey() != "noFolder")
      folders.push_back(technologies.GetFolderByIndex(index)->GetName().GetString());
  // The list shows the sum of the maximum levels of a folder's technologies, not their number: two
  // technologies with 3 and 5 levels would give 8.
  int32_t levels = 0;
  for (const CTechnology* technology : technologies.GetTechnologies())
    if (technology->GetFolder() == known->GetFolder())
      levels += technology->GetMaxLevel();
  const auto column = [this](const char* element) {
    std::vector<std::string> texts;
    const CGuiListbox* list = View().GetInfoWindow()->GetListbox("research_espionage");
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      texts.push_back(Text(list->GetItem(index)->GetWindow(), element));
    return texts;
  };
  // Folders are matched by their displayed name, as the rows hold nothing else to compare. A name
  // that is not found gives the size of the vector, which the assertion below rejects.
  const size_t row = static_cast<size_t>(
      std::find(folders.begin(), folders.end(), known->GetFolder()->GetName().GetString()) - folders.begin());
  ASSERT_LT(row, folders.size());

  EXPECT_EQ(column("tab"), folders);
  EXPECT_EQ(column("researched_number"), std::vector<std::string>(folders.size(), ""));
  EXPECT_EQ(column("all_number"), std::vector<std::string>(folders.size(), Localised("NOT_AVAILABLE_SHORT")));

  CTechnologyStatus& status = tag.GetCountry()->GetTechnologyStatus();
  // The level is set to 0 before the first reading, so that raising it to 1 later adds exactly one
  // to the folder's sum.
  status.SetLevel(known->GetIndex(), 0);
  Survey(tag, CFixedPoint(1));
  Frame();
  EXPECT_EQ(column("tab"), folders);
  EXPECT_EQ(column("all_number")[row], std::to_string(levels));
  const std::string before = column("researched_number")[row];
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.back(), '/');
  // A level gained shows at the next rebuild: the next game hour, or the general tab shown again.
  status.SetLevel(known->GetIndex(), 1);
  Press("general_button");
  // The text is a number followed by a slash, and stoi stops reading at the slash. A reading of 4/
  // must therefore become 5/ after the level gained.
  EXPECT_EQ(column("researched_number")[row], std::to_string(std::stoi(before) + 1) + "/");
}

namespace
{
// Two law groups and two idea groups after the null ones, one of the ideas the "title", in the game's files in
// place of the sample world's, as the start-up reads them.
class EspionagePoliticsTest : public EspionageViewTest
{
protected:
  // The files are written after the base has prepared the game's directory and before a test
  // launches it, since the start-up reads them then. The order of the groups matters: the laws
  // become groups 1 and 2, and so do the ideas, with group 0 being the null one.
  void SetUp() override
  {
    EspionageViewTest::SetUp();
    const std::initializer_list<SPoliticsGroupSpec> groups = {
        {POLITICS_LAWS, "press_law", {"free_press", "state_press", "censored_press"}},
        {POLITICS_LAWS, "army_law", {"volunteers", "conscripts"}},
        {POLITICS_IDEAS, "title", {"republic", "kingdom"}},
        {POLITICS_IDEAS, "culture", {"warrior", "scholar"}}};
    for (const EPoliticsKind kind : {POLITICS_LAWS, POLITICS_IDEAS})
      Put(PoliticsFileName(kind), PoliticsFileText(kind, groups));
    // Eleven policy groups after the null one: only ten are shown.
    std::string policies;
    for (int32_t group = 1; group <= 11; ++group)
    {
      const std::string number = std::to_string(group);
      policies += "policy_" + number + " = { first_" + number + " = { } second_" + number + " = { } }\n";
    }
    Put(PoliticsFileName(POLITICS_POLICIES), policies);
  }
  // The databases go last, after the base has torn down, because the countries were given choices
  // that belong to them.
  void TearDown() override
  {
    EspionageViewTest::TearDown();
    DestroyPoliticsDatabases();
  }
  // The group counts from 1, as 0 is the null group, while the index within the group counts from
  // 0: group 1 and index 1 of the laws give the second press law.
  static const CPoliticsChoice& Choice(EPoliticsKind kind, int32_t group, size_t index)
  {
    return *GetPoliticsGroup(kind, group)->GetChoices()[index];
  }
  // The screen open on a foreign country that holds the second choice of every group, the army law missing.
  CCountry& Prepare()
  {
    Launch();
    m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
    return Choose();
  }
  // Kept apart from Prepare so that a test which opens the screen with the mouse can still set up
  // the choices. Selecting the same country again at the end makes the view read them.
  CCountry& Choose()
  {
    CCountry& target = *View().GetSelectedCountry().GetCountry();
    for (const EPoliticsKind kind :
         {POLITICS_LAWS, POLITICS_IDEAS, POLITICS_POLICIES})
      for (int32_t group = 1; group < GetPoliticsGroupCount(kind); ++group)
      {
        // The target holds the second choice and the player the first one of each group. A list
        // that read the player by mistake would thus show a different name in each row.
        target.SetPoliticsChoice(kind, group, Choice(kind, group, 1));
        Player().SetPoliticsChoice(kind, group, Choice(kind, group, 0));
      }
    target.SetPoliticsChoice(POLITICS_LAWS, 2, GetNullPoliticsChoice(POLITICS_LAWS));
    View().SelectCountry(target.GetCountryTag());
    return target;
  }
  std::vector<std::string> Column(const char* list, const char* element) const
  {
    std::vector<std::string> texts;
    const CGuiListbox* box = View().GetPoliticsList(list);
    for (int32_t index = 0; index < box->GetItemCount(); ++index)
      texts.push_back(Text(box->GetItem(index)->GetWindow(), element));
    return texts;
  }
  static std::string Category(const char* group) { return "\xA7" "b" + GetPoliticsText(group).GetString() + "\xA7W"; }
};
} // namespace

TEST_F(EspionagePoliticsTest, ThePoliticsTabListsTheSelectedCountrysLawsAndIdeasAndFollowsAChange)
{
  CCountry& target = Prepare();
  const CCountryTag tag = target.GetCountryTag();
  SClickAccess::Click(View().GetMainWindow()->GetButton("politics_button"));
  ASSERT_TRUE(View().GetPoliticsList("laws_listbox")->IsVisible());

  // Group 0 is no row, a group without a current law is left out, and the ideas' "title" heads no row.
  const auto name = [&](EPoliticsKind kind, int32_t group, size_t index) {
    // A choice's name is asked for with the country's tag, so the expected names have to be built
    // for the selected country and not for the player.
    return GetChoiceName(Choice(kind, group, index), tag).GetString();
  };
  EXPECT_EQ(Column("laws_listbox", "which"), std::vector<std::string>{name(POLITICS_LAWS, 1, 1)});
  EXPECT_EQ(Column("laws_listbox", "category"), std::vector<std::string>{Category("press_law")});
  EXPECT_EQ(Column("ideas_listbox", "which"), std::vector<std::string>{name(POLITICS_IDEAS, 2, 1)});
  EXPECT_EQ(Column("ideas_listbox", "category"), std::vector<std::string>{Category("culture")});

  // A row's tooltip: the choice's effects and its description; the group's name has none.
  const CGuiListbox* laws = View().GetPoliticsList("laws_listbox");
  CFixedWindow* row = laws->GetItem(0)->GetWindow();
  const SToolTipText tip = View().GetToolTip(row->GetInstantTextBox("which"));
  EXPECT_EQ(tip.title.GetString(), Choice(POLITICS_LAWS, 1, 1).BuildFullTooltip().GetString());
  EXPECT_EQ(tip.text.GetString(), GetPoliticsText("state_press_desc").GetString());
  EXPECT_TRUE(View().GetToolTip(row->GetInstantTextBox("category")).title.IsEmpty());

  // Another law of the country shows the frame after it while the player watches it; the player's own laws never.
  // (Surveillance rising shows the screen again, on the general tab.)
  Survey(tag, CFixedPoint(1));
  Frame();
  SClickAccess::Click(View().GetMainWindow()->GetButton("politics_button"));
  // The target moves on to the third law while the player takes the second, the one the target
  // held until now. The row must therefore show the third; the second would mean that it is stale
  // or reads the player.
  target.SetPoliticsChoice(POLITICS_LAWS, 1, Choice(POLITICS_LAWS, 1, 2));
  Player().SetPoliticsChoice(POLITICS_LAWS, 1, Choice(POLITICS_LAWS, 1, 1));
  Frame();
  EXPECT_EQ(Column("laws_listbox", "which"), std::vector<std::string>{name(POLITICS_LAWS, 1, 2)});
}

TEST_F(EspionagePoliticsTest, ThePoliticsTabListsTheFirstTenPoliciesOddGroupsLeftEvenGroupsRight)
{
  CCountry& target = Prepare();
  SClickAccess::Click(View().GetMainWindow()->GetButton("politics_button"));
  std::vector<std::string> odd;
  std::vector<std::string> even;
  std::vector<std::string> oddGroups;
  for (int32_t group = 1; group <= 10; ++group)
  {
    (group % 2 == 1 ? odd : even)
        .push_back(GetChoiceName(Choice(POLITICS_POLICIES, group, 1), target.GetCountryTag()).GetString());
    // ToUpper changes the string in place, hence the local copy. The left list's categories are
    // compared in capitals, unlike those of the laws and ideas, which keep their case and carry
    // colour codes.
    if (group % 2 == 1)
    {
      CString category = GetPoliticsText(CString(("policy_" + std::to_string(group)).c_str()));
      category.ToUpper();
      oddGroups.push_back(category.GetString());
    }
  }
  EXPECT_EQ(Column("policies_list1", "which"), odd);
  EXPECT_EQ(Column("policies_list2", "which"), even) << "the eleventh group left out";
  EXPECT_EQ(Column("policies_list1", "category"), oddGroups);

  // The first row on the right belongs to group 2. The policy's name and the button beside it have
  // different tooltips: the name gives the effects, the button the description and the hint about
  // the encyclopedia.
  CFixedWindow* row = View().GetPoliticsList("policies_list2")->GetItem(0)->GetWindow();
  EXPECT_EQ(View().GetToolTip(row->GetInstantTextBox("which")).title.GetString(),
            Choice(POLITICS_POLICIES, 2, 1).BuildFullTooltip().GetString());
  const SToolTipText info = View().GetToolTip(row->GetButton("info_policy_button"));
  EXPECT_EQ(info.title.GetString(), GetPoliticsText("second_2_desc").GetString());
  EXPECT_EQ(info.text.GetString(), Localised("PRESS_TO_WIKI"));
}

TEST_F(EspionagePoliticsTest, ThePoliticsTabShowsTheHeadsOfStateAndGovernmentAndAnEmptyOfficeAsARegency)
{
  CCountry& target = Prepare();
  const CCountryTag tag = target.GetCountryTag();
  // Looks up a post's index by its key, as the order in the file is not fixed here. It returns -1
  // for an unknown key, and the assertions below also refuse 0.
  const auto position = [](const char* key) {
    for (const auto& group : CGovernmentPositionDataBase::GetInstance()->GetGovernmentPositionList())
      if (group->GetKey() == key)
        return group->GetIndex();
    return -1;
  };
  const int32_t state = position("head_of_state");
  const int32_t government = position("head_of_government");
  ASSERT_GT(state, 0);
  ASSERT_GT(government, 0);
  const CIdeology& party = *CIdeologyDataBase::GetInstance()->GetIdeologyByIndex(1);
  CMinister ada(9400u);
  ada.SetName(CString("Ada Bright"));
  ada.SetIdeology(&party);
  // The office gets a minister without a personality but with the moral leader mark. The mark is
  // what the tooltip over the rest of the row then reports.
  ada.SetPersonality(state, nullptr);
  ada.SetMoralLeader(true);
  target.SetMinister(state, ada);
  target.SetMinister(government, CMinister::GetNull());
  // With surveillance the tab reads the country every frame (rising surveillance shows the general tab again).
  Survey(tag, CFixedPoint(1));
  Frame();
  SClickAccess::Click(View().GetMainWindow()->GetButton("politics_button"));

  EXPECT_EQ(Column("minister_list1", "title"), std::vector<std::string>{"head_of_state"});
  EXPECT_EQ(Column("minister_list2", "title"), std::vector<std::string>{"head_of_government"});
  // Both row windows are kept over the frames that follow. The updates change the texts in place,
  // so the same pointers show the new holders further down.
  CFixedWindow* head = View().GetPoliticsList("minister_list1")->GetItem(0)->GetWindow();
  CFixedWindow* office = View().GetPoliticsList("minister_list2")->GetItem(0)->GetWindow();
  EXPECT_EQ(Text(head, "name"), "\xA7" "CADA BRIGHT");
  EXPECT_TRUE(head->GetIcon("legend_color")->IsVisible());
  EXPECT_EQ(Text(office, "name"), Localised("REGENCY_COUNCIL"));
  EXPECT_EQ(Text(office, "personality"), "");
  EXPECT_EQ(Text(office, "ability"), "");
  EXPECT_FALSE(office->GetIcon("legend_color")->IsVisible());

  // The holder's party over the colour, the office over the name, and a moral leader over the rest.
  EXPECT_EQ(View().GetToolTip(head->GetIcon("legend_color")).title, party.GetPartyNameWithIdeology(tag));
  const SToolTipText over = View().GetToolTip(head->GetInstantTextBox("name"));
  EXPECT_EQ(over.title.GetString(), "head_of_state");
  EXPECT_EQ(over.text, GetPoliticsText("head_of_state_desc"));
  EXPECT_EQ(View().GetToolTip(head->GetInstantTextBox("personality")).title.GetString(), Localised("MORAL_LEADER"));
  EXPECT_TRUE(View().GetToolTip(office->GetIcon("legend_color")).title.IsEmpty());

  // A new holder shows the frame after taking office; the player's own ministers never.
  target.SetMinister(government, ada);
  // The player's post is emptied while the target's is filled. If the tab read the player, the row
  // would go on showing the regency.
  Player().SetMinister(government, CMinister::GetNull());
  Frame();
  EXPECT_EQ(Text(office, "name"), "\xA7" "CADA BRIGHT");
  target.SetMinister(state, CMinister::GetNull());
  target.SetMinister(government, CMinister::GetNull());
  Frame();
  EXPECT_EQ(Text(head, "name"), Localised("REGENCY_COUNCIL"));
}

TEST_F(EspionageViewTest, TheGeneralTabsLegendNamesTheSelectedCountrysPartyOfEveryIdeologyAndFollowsTheSelection)
{
  Launch();
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  ASSERT_GT(ideologies.GetIdeologyCount(), 2);
  // Starts at 1 because ideology 0 is the null one. The party's name depends on the country as
  // well as on the ideology, so the whole list has to be built again for each selection.
  const auto expected = [&](const CCountryTag& tag) {
    std::vector<std::string> names;
    for (int32_t index = 1; index < ideologies.GetIdeologyCount(); ++index)
      names.push_back(ideologies.GetIdeologyByIndex(index)->GetPartyName(tag).GetString());
    return names;
  };
  const auto legend = [this] {
    std::vector<std::string> names;
    const CGuiListbox* list = View().GetInfoWindow()->GetListbox("political_legend");
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      names.push_back(Text(list->GetItem(index)->GetWindow(), "title"));
    return names;
  };
  EXPECT_TRUE(View().GetInfoWindow()->GetListbox("political_legend")->IsVisible());
  EXPECT_EQ(legend(), expected(View().GetSelectedCountry())) << "the null ideology has no row";
  const std::vector<CCountryTag> foreign = Foreign();
  ASSERT_GE(foreign.size(), 2u);
  // Takes the first foreign country unless it is the one already selected, so the selection is
  // sure to change.
  const CCountryTag other = foreign[0] == View().GetSelectedCountry() ? foreign[1] : foreign[0];
  View().SelectCountry(other);
  EXPECT_EQ(legend(), expected(other));
}

namespace
{
class EspionagePoliticsGLTest : public SdlClickTest<EspionagePoliticsTest>
{
};
} // namespace

TEST_F(EspionagePoliticsGLTest, APlayerOpensThePoliticsTabOfTheSelectedCountry)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_intelligence"))));
  // The choices are set once the click has opened the screen, since the helper works on the
  // country the view has selected.
  Choose();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*View().GetMainWindow()->GetButton("politics_button"))));
  EXPECT_TRUE(View().GetPoliticsList("laws_listbox")->IsVisible());
  EXPECT_FALSE(View().GetInfoWindow()->IsVisible());
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/espionage_politics_tab.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

TEST_F(EspionageViewTest, TheColumnsRankTheSelectedCountryAmongTheCountriesWithLandAndOnlyThePublicOnesShowWithout)
{
  Launch();
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  const CCountryTag selected = View().GetSelectedCountry();
  CCountry& country = *selected.GetCountry();
  // All countries start from the same rating, so the ranks depend only on the two changed below.
  // With 70 for one country and 40.4 for the selected one, exactly one is ahead: rank 2. The raw
  // 40400 is shown as 40, without its fraction.
  for (CCountry* each : State().GetCountries())
    if (each != nullptr)
      each->SetEconomyRating(CFixedPoint(10));
  const std::vector<CCountryTag> foreign = Foreign();
  ASSERT_GE(foreign.size(), 3u);
  const CCountryTag higher = foreign[0] == selected ? foreign[1] : foreign[0];
  higher.GetCountry()->SetEconomyRating(CFixedPoint(70));
  country.SetEconomyRating(CFixedPoint::FromRaw(40400));
  Press("general_button");
  const std::string none = Localised("NOT_AVAILABLE_SHORT");
  EXPECT_EQ(Info("intel_money_value"), "40");
  EXPECT_EQ(Info("intel_money_rank"), "#2");
  // Searching backwards from position 0 can only match at the very start, so the result is 0
  // exactly when the text begins with the sign of a rank. The rank itself is left open.
  EXPECT_EQ(Info("counter_intel_rank").rfind('#', 0), 0u) << Info("counter_intel_rank");
  EXPECT_EQ(Info("intel_donno_value"), none);
  EXPECT_EQ(Info("intel_folder_rank"), none);
  EXPECT_FALSE(Info("gdp_number").empty());

  Survey(selected, CFixedPoint(1));
  Frame();
  EXPECT_EQ(Info("intel_donno_value"), std::to_string(country.GetNumberOfOwnedProvinces()));
  EXPECT_EQ(Info("intel_pop_value"), FormatThousands(country.GetTotalPopulation()).GetString());
  EXPECT_EQ(Info("intel_money_rank"), "#2") << "the public columns stay";
  // Ahead of every other country: first, whatever the others' figures.
  country.SetEconomyRating(CFixedPoint(100));
  // With 100 against 70 nobody is ahead any more. With surveillance a frame is enough to show it,
  // so no button has to be pressed.
  Frame();
  EXPECT_EQ(Info("intel_money_value"), "100");
  EXPECT_EQ(Info("intel_money_rank"), "#1");
}

TEST_F(EspionageViewTest, ThePopularityChartIsExactWithoutAShortfallOfIntelligenceAndBlurredForAMonthWithOne)
{
  Launch();
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  const CCountryTag selected = View().GetSelectedCountry();
  CIdeologyData& popularity = selected.GetCountry()->GetPopularity();
  const int32_t ideologies = CIdeologyDataBase::GetInstance()->GetIdeologyCount();
  ASSERT_GE(ideologies, 3);
  const auto slices = [this] {
    std::vector<float> values;
    for (const CPieChart::SSlice& slice :
         View().GetInfoWindow()->GetIcon("political_popularity_chart")->GetPieChart()->GetSlices())
      values.push_back(slice.value);
    return values;
  };
  const auto refresh = [this] { Press("general_button"); };
  // The values are cleared first so that the total is known: 30 and 10 make 40, which gives 75 and
  // 25 per cent. Both are exact as floats, so the slices can be compared for equality.
  for (int32_t index = 0; index < ideologies; ++index)
    popularity.SetValue(index, CFixedPoint());
  popularity.SetValue(1, CFixedPoint(30));
  popularity.SetValue(2, CFixedPoint(10));
  refresh();
  // There is one slice fewer than there are ideologies, and the slice at index 0 belongs to
  // ideology 1, as the null one is left out. Parties without support keep a slice of 0.
  std::vector<float> exact(static_cast<size_t>(ideologies - 1), 0.0f);
  exact[0] = 75.0f;
  exact[1] = 25.0f;
  EXPECT_EQ(slices(), exact) << "no shortfall: the shares as they are, the null ideology left out";

  // A shortfall of political intelligence moves every share, the same way for the whole month.
  const auto intel = [this](int32_t points)
  {
    CModifier& modifier = Player().GetGlobalModifier();
    const CFixedPoint now = modifier.GetValueFlexible(MODIFIER_OFFMAP_POLITICAL_INTEL);
    modifier.AddValue({CFixedPoint(points) - now, CModifierDefinition::Get(MODIFIER_OFFMAP_POLITICAL_INTEL)});
  };
  intel(-1);
  refresh();
  const std::vector<float> blurred = slices();
  ASSERT_EQ(blurred.size(), exact.size());
  EXPECT_NE(blurred, exact);
  float sum = 0.0f;
  for (float value : blurred)
    sum += value;
  // Blurring moves the shares but they still make up the whole chart. The sum is compared with a
  // tolerance because adding floats rounds.
  EXPECT_NEAR(sum, 100.0f, 0.01f);
  // The date has not moved, so a second refresh falls in the same month and has to give the very
  // same shares. A blur drawn anew at each refresh would make the chart jump.
  refresh();
  EXPECT_EQ(slices(), blurred);

  // Barely anyone for any party: no chart.
  for (int32_t index = 0; index < ideologies; ++index)
    popularity.SetValue(index, CFixedPoint());
  // A total of 0.6 points is too little for a chart. The shortfall is taken away at the same time,
  // so the empty result comes from the small total and not from the blur.
  popularity.SetValue(1, CFixedPoint::FromRaw(600));
  intel(1);
  refresh();
  EXPECT_TRUE(slices().empty());
}

namespace
{
// The script's spread for the units list, and the surveillance levels it was asked for.
struct SIntelScript
{
  // The values are static because the table of script calls takes the address of a function, which
  // has no object to carry them. They live on from test to test, so the fixture's SetUp sets them
  // back.
  static inline int32_t spread = 0;
  static inline bool fails = false;
  static inline std::vector<int32_t> levels;
  // Stands in for the script's call. The level is recorded before the failure is decided, so
  // failed calls are counted too; on failure the result stays untouched and the caller has to do
  // without it.
  static bool Call(int32_t level, int32_t, int32_t& result)
  {
    levels.push_back(level);
    if (fails)
      return false;
    result = spread;
    return true;
  }
};

class EspionageUnitsTest : public EspionageViewTest
{
protected:
  void SetUp() override
  {
    EspionageViewTest::SetUp();
    SIntelScript::spread = 0;
    SIntelScript::fails = false;
    SIntelScript::levels.clear();
    // The present table is copied and one entry replaced, so the other script calls work as
    // before. Only the address of the copy is handed over, which is why it is a member and why
    // TearDown takes it back before the fixture goes.
    m_Calls = GetScriptCalls();
    m_Calls.intelInfoRandomize = &SIntelScript::Call;
    SetScriptCallsForTest(&m_Calls);
  }
  void TearDown() override
  {
    SetScriptCallsForTest(nullptr);
    EspionageViewTest::TearDown();
  }
  // A land type that none of the country's units is counted under.
  static const CSubUnitDefinition* UnusedType(const CCountry& country)
  {
    // A unit counts under the type of its first sub-unit, so only that one is looked at; units
    // without sub-units are passed over. Null is returned when each land type is in use, which the
    // caller asserts against.
    for (const CSubUnitDefinition* type : GetSubUnitDataBase()->GetSubUnitList())
    {
      if (type == nullptr || !type->IsLand())
        continue;
      bool used = false;
      for (const CUnit* unit : country.GetUnits())
        used = used || (!unit->GetSubUnits().empty() && unit->GetSubUnits().front()->GetDefinition().GetKey() == type->GetKey());
      if (!used)
        return type;
    }
    return nullptr;
  }
  // Makes separate units of one regiment each, so the count given is the number by which the
  // type's figure rises. Unit and regiment each need an id of their own, and the finished unit is
  // handed to the country, which holds it from then on.
  static void AddUnits(CCountry& country, const CSubUnitDefinition& type, int32_t count, bool reserve)
  {
    for (int32_t made = 0; made < count; ++made)
    {
      auto* unit = new CArmy(country.GetCountryTag());
      unit->RegisterId(NewUnitId());
      std::unique_ptr<CSubUnit> regiment = CreateSubUnit(type);
      regiment->RegisterId(NewUnitId());
      unit->AddSubUnit(std::move(regiment));
      unit->SetLocation(country.GetCapitalLocation());
      unit->SetStrategicReserve(reserve);
      country.AddUnit(unit);
    }
  }
  struct SRow
  {
    std::string mobilized, reserve, total, tip;
  };
  // The row whose tooltip names the type, as the screen spells it.
  SRow RowOf(const std::string& typeName) const
  {
    // The rows show no type name as text, so the tooltip identifies them. The words before the
    // name and the colon after it make the match exact: a search for Infantry does not find Light
    // infantry. Without a match all the texts are empty.
    const CGuiListbox* list = View().GetInfoWindow()->GetListbox("units_list");
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
    {
      CFixedWindow* window = list->GetItem(index)->GetWindow();
      const std::string tip = View().GetToolTip(window->GetInstantTextBox("mobilized")).title.GetString();
      if (tip.find(" units of " + typeName + ":") != std::string::npos)
        return {Text(window, "mobilized"), Text(window, "reserve"), Text(window, "total"), tip};
    }
    return {};
  }
  // The numbers of every row's column, summed.
  int32_t Sum(const char* column) const
  {
    // Each figure begins with a colour code of two bytes, which stoi could not read, so the number
    // starts at the third byte.
    const CGuiListbox* list = View().GetInfoWindow()->GetListbox("units_list");
    int32_t sum = 0;
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      sum += std::stoi(Text(list->GetItem(index)->GetWindow(), column).substr(2));
    return sum;
  }
  // Turns a key into the spelling on screen: light_infantry becomes Light infantry. The cast to
  // unsigned char is needed because toupper is undefined for negative values, which a plain char
  // may hold.
  static std::string Spelt(const CString& key)
  {
    std::string name = key.GetString();
    std::replace(name.begin(), name.end(), '_', ' ');
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
  }

  SScriptCalls m_Calls;
};
} // namespace

TEST_F(EspionageUnitsTest, TheUnitsListCountsByTypeShowsEstimatesThatHoldUntilTheCountOrTheSurveillanceChanges)
{
  Launch();
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  const CCountryTag selected = View().GetSelectedCountry();
  CCountry& country = *selected.GetCountry();
  // With a type the country does not use yet, the counts are exactly those added here: 10
  // mobilized and 2 in reserve, whatever the sample world contains.
  const CSubUnitDefinition* type = UnusedType(country);
  ASSERT_NE(type, nullptr);
  const std::string name = Spelt(type->GetKey());
  AddUnits(country, *type, 10, false);
  AddUnits(country, *type, 2, true);
  // A unit without sub-units has no type: it is counted nowhere.
  auto* empty = new CArmy(selected);
  empty->RegisterId(NewUnitId());
  empty->SetLocation(country.GetCapitalLocation());
  country.AddUnit(empty);
  Survey(selected, CFixedPoint(2));
  Frame();
  const std::string F = "\xA7" "F";
  SRow row = RowOf(name);
  EXPECT_EQ(row.mobilized, F + "10") << "a spread of 0 shows the count";
  EXPECT_EQ(row.reserve, F + "2");
  EXPECT_EQ(row.total, F + "12");
  LocalisedText tip = GetText(TEXT_TAG, "INTEL_UNITS_INFO");
  tip.SetArgument("COUNTRY", selected.GetName());
  tip.SetArgument("TOTAL", "12");
  tip.SetArgument("TYPE", CString(name.c_str()));
  tip.SetArgument("MOBILIZED", "10");
  tip.SetArgument("RESERVE", "2");
  EXPECT_EQ(row.tip, tip.ToString(GetDisplayGrammar()).GetString());
  ASSERT_FALSE(SIntelScript::levels.empty());
  EXPECT_EQ(SIntelScript::levels.back(), 2) << "the whole surveillance";
  const std::string b = "\xA7" "b";
  // The totals are the sums of the figures shown in the rows. They are worked out from the display
  // and not from the country's units, so they have to agree with the estimates on screen.
  EXPECT_EQ(Info("total_units_mobilized"), b + std::to_string(Sum("mobilized")));
  EXPECT_EQ(Info("total_units_reserved"), b + std::to_string(Sum("reserve")));
  EXPECT_EQ(Info("total_units"), b + std::to_string(Sum("mobilized") + Sum("reserve")));

  // A new level draws again; the estimate then holds over every rebuild until something changes.
  SIntelScript::spread = 3;
  // The surveillance goes from 2 to 3, and the changed level is what causes a new draw. With a
  // count of 10 and a spread of 3 the estimate lies from 7 to 12: the lower end is included, the
  // upper end of 13 is not.
  Survey(selected, CFixedPoint(1));
  Press("general_button");
  const std::string drawn = RowOf(name).mobilized;
  const int32_t estimate = std::stoi(drawn.substr(2));
  EXPECT_GE(estimate, 7);
  EXPECT_LE(estimate, 12);
  EXPECT_EQ(SIntelScript::levels.back(), 3);
  // The number of calls so far is the proof that nothing is drawn again. An equal figure alone
  // could also come from a new draw that happened to give the same result.
  const size_t asked = SIntelScript::levels.size();
  for (int32_t again = 0; again < 5; ++again)
  {
    Press("general_button");
    EXPECT_EQ(RowOf(name).mobilized, drawn);
  }
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  ASSERT_FALSE(m_Screen->IsCountryViewOpen(CEspionageView::LIST_INDEX));
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  Frame();
  EXPECT_EQ(RowOf(name).mobilized, drawn) << "reopened";
  EXPECT_EQ(SIntelScript::levels.size(), asked) << "no estimate drawn again";
  EXPECT_NE(RowOf(name).tip.find("10 mobilized"), std::string::npos) << "the true counts: " << RowOf(name).tip;

  // One unit more: the type's estimate is drawn again around the new count.
  AddUnits(country, *type, 1, false);
  Press("general_button");
  EXPECT_GT(SIntelScript::levels.size(), asked);
  const int32_t next = std::stoi(RowOf(name).mobilized.substr(2));
  EXPECT_GE(next, 8);
  EXPECT_LE(next, 13);
  EXPECT_NE(RowOf(name).tip.find("11 mobilized"), std::string::npos) << RowOf(name).tip;

  // A script that fails shows the true count.
  SIntelScript::fails = true;
  // Surveillance has to change once more, as the estimate held from before would otherwise be
  // shown and the failing script would not be asked at all.
  Survey(selected, CFixedPoint(1));
  Press("general_button");
  EXPECT_EQ(RowOf(name).mobilized, F + "11");
}

namespace
{
class EspionageUnitsGLTest : public SdlClickTest<EspionageViewTest>
{
};
} // namespace

// The sample script counts exactly from surveillance 5 on.
TEST_F(EspionageUnitsGLTest, APlayerWithSurveillancePointsAtAUnitRowAndReadsTheTrueCounts)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_intelligence"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CEspionageView::LIST_INDEX));
  Survey(View().GetSelectedCountry(), CFixedPoint(5));
  ASSERT_TRUE(m_Application->RunPass());
  const CGuiListbox* list = View().GetInfoWindow()->GetListbox("units_list");
  ASSERT_GT(list->GetItemCount(), 0);
  const CInstantTextBox* first = list->GetItem(0)->GetWindow()->GetInstantTextBox("mobilized");
  // The position holds x in the lower 16 bits and y in the upper ones: 0x00C80064 is x 100 and y
  // 200. The casts to 16 bits keep the sign of a negative coordinate. A few pixels are added so
  // that the pointer is inside the text and not on its edge.
  const uint32_t at = first->GetDrawnPosition();
  Mouse().SetPosition({static_cast<int16_t>(at & 0xFFFF) + 8, static_cast<int16_t>(at >> 16) + 6});
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  const CTextBox* box = screen.GetTooltipBox();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsVisible());
  std::string shown = box->GetText().GetString();
  // The box breaks the text into lines at its own width, so the breaks are turned back into blanks
  // before it is compared with the tooltip.
  std::replace(shown.begin(), shown.end(), '\n', ' ');
  EXPECT_EQ(shown, View().GetToolTip(const_cast<CInstantTextBox*>(first)).title.GetString()) << "the row's own counts";
  ExpectGoldenImage("screens/espionage_units_tooltip.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

namespace
{
// Spies at work on the sample world: a card of the sample's card file is sent by its owner to the target, working
// on a province there since today.
class EspionageSpiesTest : public EspionageViewTest
{
protected:
  void Deploy(const CCountryTag& owner, int32_t id, const CCountryTag& target, int32_t province, const char* name,
              const char* action)
  {
    // A mission has two sides that must agree: the card with its target and action, and the
    // owner's presence in the target country, which lists the same card id. A card the country
    // already has is used again instead of being added twice.
    CCountry& country = *owner.GetCountry();
    CSpyCard* card = country.FindSpyCard(id);
    if (card == nullptr)
    {
      country.AddSpyCard(std::make_unique<CSpyCard>(id));
      card = country.FindSpyCard(id);
    }
    card->SetName(name);
    card->SetTarget(target);
    card->SetAction(action);
    card->SetOnMission(true);
    country.GetSpyPresence(target)->AddCard(action, id, province, 3, State().GetCurrentDate());
  }
  CGuiListbox& Spies() const { return *View().GetMainWindow()->GetListbox("spy_activity_list"); }
  // Finds the row by the country that sent the spy, which is enough here because no owner has more
  // than one spy listed. Null means there is no row, and for the third country that is the
  // expected answer.
  CSpyMissionEntry* SpyRow(const CCountryTag& owner) const
  {
    for (int32_t index = 0; index < Spies().GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CSpyMissionEntry*>(Spies().GetItem(index)); row != nullptr && row->GetOwner() == owner)
        return row;
    return nullptr;
  }
  // The player's spy visibility as it would stand after its modifiers.
  void Visibility(int32_t points)
  {
    // Adds only what is lacking to reach the given points, so the calls can follow in any order
    // and go down as well as up, as they do from 8 back to 1.
    CModifier& modifier = Player().GetGlobalModifier();
    const CFixedPoint now = modifier.GetValueFlexible(MODIFIER_SPY_VISIBILITY);
    modifier.AddValue({CFixedPoint(points) - now, CModifierDefinition::Get(MODIFIER_SPY_VISIBILITY)});
  }
  // Gives -1 for a country without a province. The callers refuse anything not above 0 before a
  // spy is sent there.
  static int32_t FirstProvinceOf(const CCountryTag& tag)
  {
    const auto& owned = tag.GetCountry()->GetOwnedProvinces();
    return owned.IsEmpty() ? -1 : owned.GetHeadData();
  }
};
} // namespace

TEST_F(EspionageSpiesTest, TheActivityListsThePlayersSpiesAndThoseAgainstItShowingWhatTheRevealLevelAllows)
{
  Launch();
  const CCountryTag player = m_Screen->GetPlayerTag();
  const std::vector<CCountryTag> foreign = Foreign();
  ASSERT_GE(foreign.size(), 2u);
  const CCountryTag enemy = foreign[0];
  const CCountryTag third = foreign[1];
  const int32_t theirs = FirstProvinceOf(enemy);
  const int32_t ours = FirstProvinceOf(player);
  ASSERT_GT(theirs, 0);
  ASSERT_GT(ours, 0);
  Deploy(player, 1, enemy, theirs, "Jan Sand/Heron", "sabotage_industry");
  Deploy(enemy, 2, player, ours, "Ada Grey/Kestrel", "rally_the_nation");
  // A third country's spy against another: not the player's concern.
  Deploy(third, 1, enemy, theirs, "Ole Moss/Wren", "sabotage_industry");
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  Frame();
  ASSERT_EQ(Spies().GetItemCount(), 2);
  // Rows follow the senders' places in the country table, so which of the two comes first depends
  // on their indices and not on who was deployed first.
  EXPECT_EQ(dynamic_cast<CSpyMissionEntry*>(Spies().GetItem(0))->GetOwner().GetIndex(),
            std::min(player.GetIndex(), enemy.GetIndex())) << "in the country table's order";
  EXPECT_EQ(SpyRow(third), nullptr);

  const CSpyMissionEntry* own = SpyRow(player);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetRevealLevel(), 5) << "the player's own";
  // The name is kept as one text with a slash in it; the row shows the part after the slash in
  // brackets.
  EXPECT_EQ(Text(own->GetWindow(), "spy_name"), "\xA7" "FJan Sand (Heron)");
  const CSpyAction* sabotage = CSpyCardDatabase::AccessInstance().FindSpyAction("sabotage_industry", 1);
  ASSERT_NE(sabotage, nullptr);
  EXPECT_EQ(Text(own->GetWindow(), "spy_mission"), sabotage->GetLocalisedTitle().GetString());
  EXPECT_EQ(Text(own->GetWindow(), "spy_target"), State().GetProvince(theirs)->GetName().GetString());
  EXPECT_TRUE(own->GetWindow()->GetIcon("country_icon")->IsVisible());

  const CSpyAction* rally = CSpyCardDatabase::AccessInstance().FindSpyAction("rally_the_nation", 2);
  ASSERT_NE(rally, nullptr);
  const std::string H = "\xA7H";
  const std::string none = Localised("NOT_AVAILABLE");
  // The level does not rise with each point: past 2 it takes two points a step in these cases, so
  // a visibility of 4 gives level 3, 6 gives 4 and 8 gives 5.
  const struct
  {
    int32_t visibility;
    int32_t level;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {6, 4}, {8, 5}};
  // Each level adds to what is shown: the name from 2, the mission and its target from 3, the end
  // date from 4 and the sender from 5. The row and its tooltip have to follow the same steps.
  for (const auto& c : cases)
  {
    Visibility(c.visibility);
    Press("general_button");
    const CSpyMissionEntry* row = SpyRow(enemy);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetRevealLevel(), c.level) << c.visibility;
    EXPECT_EQ(Text(row->GetWindow(), "spy_name"), c.level < 2 ? H + none : "\xA7" "FAda Grey (Kestrel)") << c.level;
    EXPECT_EQ(Text(row->GetWindow(), "spy_mission"), c.level < 3 ? H + none : rally->GetLocalisedTitle().GetString())
        << c.level;
    EXPECT_EQ(Text(row->GetWindow(), "spy_target"),
              c.level < 3 ? H + Localised("NOT_AVAILABLE_SHORT") : State().GetProvince(ours)->GetName().GetString())
        << c.level;
    EXPECT_EQ(row->GetWindow()->GetIcon("country_icon")->IsVisible(), c.level == 5) << c.level;
    const std::string tip = row->GetTooltip().title.GetString();
    if (c.level <= 1)
    {
      EXPECT_EQ(tip, Localised("spy_foreign_list_hidden")) << c.level;
      continue;
    }
    LocalisedText text = GetText(TEXT_TAG, "outliner_spy");
    text.SetArgument("NAME", "Ada Grey");
    text.SetArgument("SIGN", enemy.GetCountry()->FindSpyCard(2)->GetSkillName());
    text.SetArgument("MISSION", c.level >= 3 ? rally->GetLocalisedTitle() : CString(none.c_str()));
    text.SetArgument("TARGET", c.level >= 3 ? State().GetProvince(ours)->GetName() : CString(none.c_str()));
    // The mission began at the present date, so its end is that date plus the duration in days,
    // counted in hours: 3 days would be 72 hours later. The duration depends on the sending
    // country.
    const int32_t days = rally->GetDuration(*enemy.GetCountry());
    text.SetArgument("DATE", c.level >= 4 ? CTorDate::FromHours(State().GetCurrentDate().GetHours() + days * 24).ToDisplayText(false, false)
                                          : CString(none.c_str()));
    text.SetArgument("SENDER", c.level == 5 ? enemy.GetName() : CString(none.c_str()));
    EXPECT_EQ(tip, Localised("spy_foreign_list_revealed") + "\n" + text.ToString(GetDisplayGrammar()).GetString()) << c.level;
    EXPECT_EQ(View().GetToolTip(row->GetWindow()->GetInstantTextBox("spy_name")).title.GetString(), tip)
        << "the screen hands the row's elements to it";
  }

  // A press on a spy the player barely knows does nothing; on its own spy the map goes to the target.
  Visibility(1);
  Press("general_button");
  // Closes the screen and opens it again. Showing a window can make its children visible too, so
  // the hidden country icon is checked afterwards.
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  m_Screen->ShowCountryView(CEspionageView::LIST_INDEX);
  ASSERT_TRUE(View().IsShown());
  EXPECT_FALSE(SpyRow(enemy)->GetWindow()->GetIcon("country_icon")->IsVisible()) << "the sender stays unknown when shown again";
  SClickAccess::Click(SpyRow(enemy)->GetWindow()->GetButton("bg_spylist"));
  EXPECT_TRUE(View().IsShown());
  // The view is left when the map goes to the target, which is how the test sees that the press
  // was taken.
  SClickAccess::Click(SpyRow(player)->GetWindow()->GetButton("bg_spylist"));
  EXPECT_FALSE(View().IsShown());
}

namespace
{
class EspionageSpiesGLTest : public SdlClickTest<EspionageSpiesTest>
{
};
} // namespace

// The player's own spy and one sent against the player, barely known; the press on the own spy's row takes the
// map to its target.
TEST_F(EspionageSpiesGLTest, APlayerSeesTheSpiesAtWorkAndGoesToWhereItsOwnWorks)
{
  CInGameScreen& screen = Launch();
  const CCountryTag player = screen.GetPlayerTag();
  const CCountryTag enemy = Foreign()[0];
  // Both spies are at work before the first pass, so the list is complete when the screen opens
  // and no refresh is needed. At a visibility of 2 the foreign spy's row shows the name but
  // neither the mission nor the target.
  Deploy(player, 1, enemy, FirstProvinceOf(enemy), "Jan Sand/Heron", "sabotage_industry");
  Deploy(enemy, 2, player, FirstProvinceOf(player), "Ada Grey/Kestrel", "rally_the_nation");
  Visibility(2);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_intelligence"))));
  ASSERT_TRUE(View().IsShown());
  ASSERT_EQ(Spies().GetItemCount(), 2);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/espionage_spy_activity.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*SpyRow(player)->GetWindow()->GetButton("bg_spylist"))));
  EXPECT_FALSE(View().IsShown());
}
