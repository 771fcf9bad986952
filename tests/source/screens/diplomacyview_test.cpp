// The diplomacy screen on the sample world launched from the setup room: the country list of every country holding a
// province, the selection it keeps, follows and loses, the factions tab following the player's faction, the surrender
// bar, the rows' relation, threat, allies and goods tooltips, a flag's click, the automation box, and the screen
// opened from the top bar with a flag clicked through SDL's event queue.
#include "screens/diplomacy/diplomacyview.h"

#include "commands/setupcommands.h"
#include "config/defines.h"
#include "country/country.h"
#include "country/diplomatictexts.h"
#include "diplomacy/organisation.h"
#include "diplomacy/organisationaction.h"
#include "events/victoryconditions.h"
#include "economy/goodspool.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/overlappingelementsbox.h"
#include "gui/textbutton.h"
#include "ingame/tooltiptext.h"
#include "map/continent.h"
#include "map/map.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "screens/diplomacy/countrylistitem.h"
#include "screens/diplomacy/factioncountryitem.h"
#include "screens/diplomacy/organisationactiondialog.h"
#include "screens/diplomacy/organisationactionitem.h"
#include "screens/diplomacy/relationentry.h"
#include "events/decision.h"
#include "screens/politics/decisionentry.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "source/state/headlessfixture.h"
#include "unit/unit.h"
#include "support/goldenimage.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
class DiplomacyViewTest : public InGameScreenTest
{
protected:
  void TearDown() override
  {
    if (m_Screen != nullptr && m_Screen->GetPlayerTag().GetCountry() != nullptr)
      Player().SetFaction(nullptr);
    if (m_Organisations)
    {
      CDiplomaticOrganisationTable::Destroy();
      State().CreateDiplomaticOrganisations();
    }
    InGameScreenTest::TearDown();
  }
  CDiplomacyView& View() const
  {
    return *dynamic_cast<CDiplomacyView*>(m_Screen->GetCountryView(CDiplomacyView::LIST_INDEX));
  }
  CGuiListbox& List() const { return *View().GetList("country_listbox"); }
  CCountrylistItem* Row(int32_t index) const { return dynamic_cast<CCountrylistItem*>(List().GetItem(index)); }
  CCountrylistItem* RowOf(const char* letters) const
  {
    for (int32_t index = 0; index < List().GetItemCount(); ++index)
      if (CCountrylistItem* row = Row(index); row != nullptr && row->GetCountry() == Tag(letters))
        return row;
    return nullptr;
  }
  // The listed countries' letters in list order.
  std::vector<std::string> Listed() const
  {
    std::vector<std::string> letters;
    for (int32_t index = 0; index < List().GetItemCount(); ++index)
      letters.push_back(Row(index) != nullptr ? Row(index)->GetCountry().GetTag() : "(no row)");
    return letters;
  }
  // Every country that owns a province, by name.
  std::vector<std::string> Landed() const
  {
    std::vector<std::pair<std::string, std::string>> named;
    for (const CCountry* country : State().GetCountries())
      if (country->GetCountryTag().GetIndex() != 0 && country->GetNumberOfOwnedProvinces() > 0)
        named.emplace_back(country->GetCountryTag().GetName().GetString(), country->GetCountryTag().GetTag());
    std::sort(named.begin(), named.end());
    std::vector<std::string> letters;
    for (const auto& [name, tag] : named)
      letters.push_back(tag);
    return letters;
  }
  static std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetString(); }
  // Every province of the country passes to the player, or to the winner named.
  void Conquered(const CCountryTag& loser, const CCountryTag& winner) const
  {
    const CTorDate today = State().GetCurrentDate();
    std::vector<int32_t> owned;
    for (const int32_t id : loser.GetCountry()->GetOwnedProvinces())
      owned.push_back(id);
    for (const int32_t id : owned)
      State().GetProvince(id)->Conquer(winner, today, false, true, false);
    ASSERT_EQ(loser.GetCountry()->GetNumberOfOwnedProvinces(), 0);
  }
  void Conquered(const char* letters) const { Conquered(Tag(letters), m_Screen->GetPlayerTag()); }
  std::vector<bool> Marks() const
  {
    std::vector<bool> marks;
    for (int32_t index = 0; index < List().GetItemCount(); ++index)
      marks.push_back(Row(index)->GetMark()->IsChecked());
    return marks;
  }

  // The game's one organisation, id 1 ("northern_pact"), made from its definition; the tear-down removes it.
  CDiplomaticOrganisation& NorthernPact()
  {
    CDiplomaticOrganisationTable::Get()->AddDefinition({1, "northern_pact", "NPA", "Northern Pact"});
    State().CreateDiplomaticOrganisations();
    m_Organisations = true;
    return *State().GetDiplomaticOrganisation(1);
  }

  bool m_Organisations = false;
};
} // namespace

TEST_F(DiplomacyViewTest, TheTopBarOpensTheScreenWithEveryLandedCountryByNameAndThePlayersSelected)
{
  CInGameScreen& screen = Launch();
  SClickAccess::Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_diplo"));
  ASSERT_TRUE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX));
  EXPECT_EQ(View().GetAutomationArea(), 0);
  ASSERT_GE(Landed().size(), 3u);
  EXPECT_EQ(Listed(), Landed());
  EXPECT_EQ(View().GetSelectedCountry(), screen.GetPlayerTag());
  EXPECT_EQ(View().GetCurrentTab(), CDiplomacyView::TAB_DIPLOMACY);
  EXPECT_TRUE(View().GetTabBox(CDiplomacyView::TAB_DIPLOMACY)->IsChecked());
  EXPECT_TRUE(View().GetList("diploaction_list")->GetItemCount() == 0) << "none towards the player's own";
  for (int32_t index = 0; index < List().GetItemCount(); ++index)
    EXPECT_EQ(Text(Row(index)->GetWindow(), "name"), Row(index)->GetCountry().GetName().GetString()) << index;
  Frame();
  EXPECT_EQ(Listed(), Landed()) << "rebuilt only on a change";
}

TEST_F(DiplomacyViewTest, TheSelectionFollowsTheProvinceKeepsWithoutOneAndFallsBackToThePlayerWhenItsCountryVanishes)
{
  CInGameScreen& screen = Launch();
  // Dunmere's province is selected on the map: the screen opens on its owner.
  screen.GetSelection().Clear();
  screen.GetSelection().Add(*State().GetProvince(9));
  screen.ShowCountryView(CDiplomacyView::LIST_INDEX);
  EXPECT_EQ(View().GetSelectedCountry(), Tag("DUN"));
  EXPECT_TRUE(View().GetSelectedUnitId().IsNull()) << "no unit was ever selected";
  screen.ShowCountryView(CDiplomacyView::LIST_INDEX);
  ASSERT_FALSE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX));

  // A unit selected: the screen keeps it and the country it had.
  ASSERT_FALSE(Player().GetUnits().IsEmpty());
  CUnit* unit = Player().GetUnits().GetHeadData();
  screen.GetSelection().Clear();
  screen.GetSelection().Add(*unit);
  screen.ShowCountryView(CDiplomacyView::LIST_INDEX);
  EXPECT_EQ(View().GetSelectedCountry(), Tag("DUN"));
  EXPECT_EQ(View().GetSelectedUnitId(), unit->GetId());
  EXPECT_EQ(View().GetSelectedUnitName().GetString(), unit->GetName().GetString());
  screen.ShowCountryView(CDiplomacyView::LIST_INDEX);

  // Nothing selected: the screen opens on the country and the unit it had.
  screen.GetSelection().Clear();
  screen.ShowCountryView(CDiplomacyView::LIST_INDEX);
  EXPECT_EQ(View().GetSelectedCountry(), Tag("DUN"));
  EXPECT_EQ(View().GetSelectedUnitId(), unit->GetId());
  ASSERT_NE(RowOf("DUN"), nullptr);

  // Dunmere loses its last province: its row goes the next frame and the player's country is selected.
  Conquered("DUN");
  Frame();
  EXPECT_EQ(RowOf("DUN"), nullptr);
  EXPECT_EQ(Listed(), Landed());
  EXPECT_EQ(View().GetSelectedCountry(), screen.GetPlayerTag());

  // A listed country that is not selected goes alike, the selection staying.
  RowOf("LKL")->OnChosen();
  EXPECT_EQ(View().GetSelectedCountry(), Tag("LKL"));
  const std::vector<std::string> before = Listed();
  Conquered("WMA");
  Frame();
  EXPECT_EQ(RowOf("WMA"), nullptr);
  EXPECT_EQ(Listed().size(), before.size() - 1);
  EXPECT_EQ(View().GetSelectedCountry(), Tag("LKL"));

  // The player's own country, selected, loses its last province: its row goes once, and with nothing left to give
  // way to the list is not built again every frame (a mark set on a row survives the frames).
  RowOf(screen.GetPlayerTag().GetTag())->OnChosen();
  ASSERT_EQ(View().GetSelectedCountry(), screen.GetPlayerTag());
  Conquered(screen.GetPlayerTag(), Tag("LKL"));
  Frame();
  EXPECT_EQ(View().GetSelectedCountry(), screen.GetPlayerTag());
  EXPECT_EQ(Listed(), Landed());
  ASSERT_GE(List().GetItemCount(), 1);
  Row(0)->GetMark()->SetSilently();
  Frame();
  Frame();
  EXPECT_TRUE(Row(0)->GetMark()->IsChecked()) << "the list was built again";
  EXPECT_EQ(View().GetSelectedCountry(), screen.GetPlayerTag());
}

TEST_F(DiplomacyViewTest, TheFactionsTabFollowsThePlayersFactionAndGoesBackToDiplomacyInTheFrameItIsLeft)
{
  Launch();
  m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
  CCheckBox& factions = *View().GetTabBox(CDiplomacyView::TAB_FACTIONS);
  EXPECT_FALSE(View().AreFactionsAvailable());
  EXPECT_TRUE(factions.IsDisabled()) << "no faction";

  // A faction named as an organisation enables the tab.
  const CDiplomaticOrganisation* organisation = &NorthernPact();
  ASSERT_NE(organisation, nullptr);
  CFaction faction{organisation->GetTag()};
  Player().SetFaction(&faction);
  Frame();
  EXPECT_TRUE(View().AreFactionsAvailable());
  EXPECT_FALSE(factions.IsDisabled());
  factions.Check();
  EXPECT_EQ(View().GetCurrentTab(), CDiplomacyView::TAB_FACTIONS);
  EXPECT_EQ(View().GetSelectedOrganisation(), 1);
  ASSERT_GE(List().GetItemCount(), 1);
  EXPECT_TRUE(Row(0)->IsSpecial()) << "the faction's row heads the list";
  EXPECT_EQ(Text(Row(0)->GetWindow(), "name"), faction.GetName().GetString());
  EXPECT_FALSE(View().GetMainWindow()->GetButton("sortby_organisations_button")->IsVisible());
  EXPECT_TRUE(View().GetMainWindow()->GetButton("sortby_bias_button")->IsVisible());

  // The faction is left while its tab is shown: back on the diplomacy tab within that frame's refresh.
  Player().SetFaction(nullptr);
  View().Update();
  EXPECT_EQ(View().GetCurrentTab(), CDiplomacyView::TAB_DIPLOMACY);
  EXPECT_TRUE(View().GetTabBox(CDiplomacyView::TAB_DIPLOMACY)->IsChecked());
  EXPECT_FALSE(factions.IsChecked());
  EXPECT_TRUE(factions.IsDisabled());
  EXPECT_EQ(View().GetSelectedOrganisation(), 0);
  EXPECT_EQ(Listed(), Landed());
  EXPECT_TRUE(View().GetMainWindow()->GetButton("sortby_organisations_button")->IsVisible());
  EXPECT_FALSE(View().GetMainWindow()->GetButton("sortby_bias_button")->IsVisible());

  // The organisation tab needs no faction: it shows the first organisation.
  View().GetTabBox(CDiplomacyView::TAB_ORGANISATION)->Check();
  EXPECT_EQ(View().GetCurrentTab(), CDiplomacyView::TAB_ORGANISATION);
  EXPECT_EQ(View().GetSelectedOrganisation(), 1);
  ASSERT_GE(List().GetItemCount(), 1);
  EXPECT_EQ(Text(Row(0)->GetWindow(), "name"), organisation->GetLocalisedName().GetString());
}

// The organisation tab on an organisation of the player and three landed countries: the two the player's country
// likes lean towards it, so its row counts 2 and the others none; a cast vote shows its own icon, a veto its own.
TEST_F(DiplomacyViewTest, OrganisationRowsShowTheirLeaningsAndVotesAndCountTheCountriesLeaningTowardsEach)
{
  Launch();
  m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
  CDiplomaticOrganisation& organisation = NorthernPact();
  std::vector<CCountry*> others;
  for (CCountry* country : State().GetCountries())
    if (country != nullptr && country != &Player() && country->GetCountryTag().GetIndex() != 0 &&
        country->GetNumberOfOwnedProvinces() > 0 && others.size() < 3)
      others.push_back(country);
  ASSERT_EQ(others.size(), 3u);
  organisation.AddMember(Player().GetCountryTag());
  for (CCountry* country : others)
  {
    organisation.AddMember(country->GetCountryTag());
    for (CCountry* other : others)
      if (other != country)
        other->GetRelation(country->GetCountryTag()).SetValue(CFixedPoint());
    country->GetRelation(Player().GetCountryTag()).SetValue(CFixedPoint());
  }
  // The member's relation towards the voter pulls it: the player's country pulls the first two.
  Player().GetRelation(others[0]->GetCountryTag()).SetValue(CFixedPoint(150));
  Player().GetRelation(others[1]->GetCountryTag()).SetValue(CFixedPoint(120));
  Player().GetRelation(others[2]->GetCountryTag()).SetValue(CFixedPoint(-50));

  View().GetTabBox(CDiplomacyView::TAB_ORGANISATION)->Check();
  Frame();
  const auto row = [this](const CCountry& country) -> CFactionCountryItem*
  {
    for (int32_t index = 0; index < List().GetItemCount(); ++index)
      if (auto* item = dynamic_cast<CFactionCountryItem*>(List().GetItem(index)); item != nullptr &&
                                                                               item->GetCountry() == country.GetCountryTag())
        return item;
    return nullptr;
  };
  const auto shown = [](const CFactionCountryItem* item, const char* name)
  {
    const CIcon* icon = item != nullptr ? item->GetWindow()->GetIcon(name) : nullptr;
    return icon != nullptr && icon->IsVisible();
  };
  ASSERT_NE(row(Player()), nullptr);
  EXPECT_EQ(Text(row(Player())->GetWindow(), "biases"), "2");
  for (const CCountry* country : others)
    EXPECT_EQ(Text(row(*country)->GetWindow(), "biases"), "") << country->GetCountryTag().GetTag();
  for (size_t index = 0; index < 2; ++index)
  {
    EXPECT_TRUE(shown(row(*others[index]), "bias_icon")) << index;
    EXPECT_EQ(row(*others[index])->GetWindow()->GetIcon("bias_icon")->GetFrame(), Player().GetCountryTag().GetIndex());
  }
  EXPECT_FALSE(shown(row(*others[2]), "bias_icon")) << "a leaning to no one";
  EXPECT_FALSE(shown(row(Player()), "thumb_up"));

  // A voting about a country outside: each cast vote shows its own icon, the veto not as a no.
  const CCountry* outsider = nullptr;
  for (const CCountry* country : State().GetCountries())
    if (country != nullptr && country->GetCountryTag().GetIndex() != 0 &&
        !organisation.IsMember(country->GetCountryTag().GetIndex()))
      outsider = country;
  ASSERT_NE(outsider, nullptr);
  organisation.StartVoting(outsider->GetCountryTag());
  organisation.SetVote(CDiplomaticOrganisation::VOTE_VETO, others[0]->GetCountryTag().GetIndex(), -1);
  organisation.SetVote(CDiplomaticOrganisation::VOTE_YES, others[1]->GetCountryTag().GetIndex(),
                       Player().GetCountryTag().GetIndex());
  Frame();
  const struct
  {
    const CCountry* country;
    const char* icon;
    bool bias;
  } cases[] = {
      {others[0], "thumb_veto", false},
      {others[1], "thumb_up", true},
  };
  for (const auto& c : cases)
  {
    for (const char* icon : {"thumb_up", "thumb_down", "thumb_veto", "thumb_question", "thumb_threaten"})
      EXPECT_EQ(shown(row(*c.country), icon), std::string(icon) == c.icon) << c.icon << " " << icon;
    EXPECT_EQ(shown(row(*c.country), "bias_icon"), c.bias) << c.icon;
  }
  EXPECT_EQ(Text(row(Player())->GetWindow(), "biases"), "1") << "the veto follows no one";

  // A diplomat's threat shows on a country that has not voted, with its weight in the tooltip; never once it voted.
  for (CCountry* country : {others[0], others[2]})
    country->GetGlobalModifier().AddValue({CFixedPoint::FromRaw(250), CModifierDefinition::Get(MODIFIER_THREATEN_DIPLOMAT)});
  for (CCountry* country : {others[0], others[2]})
    row(*country)->RefreshVoteIcons();
  EXPECT_FALSE(shown(row(*others[0]), "thumb_threaten")) << "it voted";
  ASSERT_TRUE(shown(row(*others[2]), "thumb_threaten"));
  LocalisedText threat = GetText(TEXT_TAG, CString("threaten_chance"));
  threat.SetArgument("PCT", CString("0.25"));
  EXPECT_EQ(row(*others[2])->GetToolTip(row(*others[2])->GetWindow()->GetIcon("thumb_threaten")).title.GetString(),
            threat.ToString(GetDisplayGrammar()).GetString());
}

// The organisation tab's row of a member leaning towards the player's country: the bias icon's tooltip tells the
// member's own weight, its leaning towards the major shown, the major's diplomat threat, its leaning towards the
// player's country and every country it was bribed towards; a vote changes its first line. The faction emblem's
// tooltip names the faction of the emblem's icon with its victory conditions met.
TEST_F(DiplomacyViewTest, TheBiasIconTellsWhyTheMemberLeansAndTheFactionEmblemTellsItsFaction)
{
  Launch();
  m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
  CDiplomaticOrganisation& organisation = NorthernPact();
  std::vector<CCountry*> others;
  for (CCountry* country : State().GetCountries())
    if (country != nullptr && country != &Player() && country->GetCountryTag().GetIndex() != 0 &&
        country->GetNumberOfOwnedProvinces() > 0 && others.size() < 2)
      others.push_back(country);
  ASSERT_EQ(others.size(), 2u);
  organisation.AddMember(Player().GetCountryTag());
  for (CCountry* country : others)
    organisation.AddMember(country->GetCountryTag());
  others[1]->GetRelation(others[0]->GetCountryTag()).SetValue(CFixedPoint());
  Player().GetRelation(others[0]->GetCountryTag()).SetValue(CFixedPoint(150));
  CCountry& member = *others[0];
  const auto bribe = [&member](const CCountryTag& towards, CFixedPoint points)
  {
    member.GetGlobalModifier().GetFlexibleModifier().AddValue(CString("country_bias_towards_") + towards.GetTag(), points);
  };
  bribe(Player().GetCountryTag(), CFixedPoint(4));
  bribe(others[1]->GetCountryTag(), CFixedPoint::FromRaw(2500));
  // Below a thousandth: no line.
  bribe(member.GetCountryTag(), CFixedPoint::FromRaw(0));
  Player().GetGlobalModifier().AddValue({CFixedPoint::FromRaw(250), CModifierDefinition::Get(MODIFIER_THREATEN_DIPLOMAT)});

  View().GetTabBox(CDiplomacyView::TAB_ORGANISATION)->Check();
  Frame();
  CFactionCountryItem* row = nullptr;
  for (int32_t index = 0; index < List().GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CFactionCountryItem*>(List().GetItem(index)); item != nullptr &&
                                                                             item->GetCountry() == member.GetCountryTag())
      row = item;
  ASSERT_NE(row, nullptr);
  const CIcon* bias = row->GetWindow()->GetIcon("bias_icon");
  ASSERT_TRUE(bias->IsVisible());
  ASSERT_EQ(bias->GetFrame(), Player().GetCountryTag().GetIndex());
  const std::string Y = "\xA7Y", W = "\xA7W", G = "\xA7G", R = "\xA7R";
  const auto line = [&](const CCountryTag& tag, const char* points)
  { return "\n" + Localised("BIAS_BIAS_VALUE") + Y + tag.GetName().GetString() + W + ": " + G + points + W; };
  const auto first = [&](const char* key, const char* vote)
  {
    LocalisedText text = GetText(TEXT_TAG, key);
    text.SetArgument("NAME", member.GetCountryTag().GetName());
    text.SetArgument("MAJOR", Player().GetCountryTag().GetName());
    text.SetArgument("VOTE", vote);
    return text.ToString(GetDisplayGrammar()).GetString() + line(member.GetCountryTag(), "0") + "\n\n" +
           line(Player().GetCountryTag(), "4") + "\n\n" + "\n" + Localised("MODIFIER_THREATEN_DIPLOMAT") + ": " + R +
           "25%" + W;
  };
  SToolTipText tip = row->GetToolTip(bias);
  EXPECT_EQ(tip.title.GetString(), first("BIAS_DESC2", "-")) << "no voting: no vote";
  LocalisedText us = GetText(TEXT_TAG, "BIAS_US");
  us.SetArgument("POINT", "4");
  std::string second = us.ToString(GetDisplayGrammar()).GetString() + "\n\n";
  // A line per country bribed towards, in the country table's order.
  for (const CCountry* country : State().GetCountries())
  {
    const CCountryTag tag = country != nullptr ? country->GetCountryTag() : NULL_COUNTRY_TAG;
    const char* points = tag == Player().GetCountryTag() ? "4" : tag == others[1]->GetCountryTag() ? "2.5" : nullptr;
    if (points == nullptr)
      continue;
    LocalisedText bribed = GetText(TEXT_TAG, "country_bias_towards");
    bribed.SetArgument("CTRY", tag.GetName());
    bribed.SetArgument("POINTS", points);
    second += "\n" + bribed.ToString(GetDisplayGrammar()).GetString();
  }
  EXPECT_EQ(tip.text.GetString(), second);

  // A voting the member has voted in: the major's vote.
  const CCountry* outsider = nullptr;
  for (const CCountry* country : State().GetCountries())
    if (country != nullptr && country->GetCountryTag().GetIndex() != 0 &&
        !organisation.IsMember(country->GetCountryTag().GetIndex()))
      outsider = country;
  ASSERT_NE(outsider, nullptr);
  organisation.StartVoting(outsider->GetCountryTag());
  organisation.SetVote(CDiplomaticOrganisation::VOTE_NO, Player().GetCountryTag().GetIndex(), -1);
  organisation.SetVote(CDiplomaticOrganisation::VOTE_YES, member.GetCountryTag().GetIndex(),
                       Player().GetCountryTag().GetIndex());
  Frame();
  EXPECT_EQ(row->GetToolTip(bias).title.GetString(), first("BIAS_DESC", Localised("VT_NO").c_str()));

  // The sample's row has no faction emblem: one of its icons stands in for a layout's.
  CIcon* emblem = row->GetWindow()->GetIcon("thumb_question");
  ASSERT_NE(emblem, nullptr);
  emblem->SetName("faction_button");
  const CFaction* shown = nullptr;
  for (const CFaction* faction : State().GetFactions())
    if (faction != nullptr && faction->GetIcon() > 0)
      shown = faction;
  ASSERT_NE(shown, nullptr);
  emblem->SetFrame(shown->GetIcon());
  tip = row->GetToolTip(emblem);
  EXPECT_EQ(tip.title.GetString(), shown->GetName().GetString());
  const std::string counts = "\n" + std::to_string(State().GetVictoryConditions().GetFulfilledCount(shown)) + "/" +
                             std::to_string(State().GetVictoryConditions().GetConditionCount());
  ASSERT_GE(tip.text.GetString().size(), counts.size());
  EXPECT_EQ(tip.text.GetString().substr(tip.text.GetString().size() - counts.size()), counts) << tip.text.GetString();
  emblem->SetFrame(99);
  EXPECT_TRUE(row->GetToolTip(emblem).title.IsEmpty()) << "no faction of that icon";

  // On the faction tab the faction's own row tells the leanings as the country voted about sees them.
  CCountry& concerned = *outsider->GetCountryTag().GetCountry();
  concerned.GetGlobalModifier().GetFlexibleModifier().AddValue(CString("country_bias_towards_") + Player().GetCountryTag().GetTag(),
                                                              CFixedPoint(3));
  CFaction faction{organisation.GetTag()};
  Player().SetFaction(&faction);
  Frame();
  View().GetTabBox(CDiplomacyView::TAB_FACTIONS)->Check();
  Frame();
  ASSERT_EQ(View().GetCurrentTab(), CDiplomacyView::TAB_FACTIONS);
  CCountrylistItem* special = Row(0);
  ASSERT_TRUE(special != nullptr && special->IsSpecial());
  CIcon* leaning = special->GetWindow()->GetIcon("country_icon");
  ASSERT_NE(leaning, nullptr);
  leaning->SetName("bias_icon");
  leaning->SetFrame(Player().GetCountryTag().GetIndex());
  tip = special->GetToolTip(leaning);
  LocalisedText desc = GetText(TEXT_TAG, "BIAS_DESC2");
  desc.SetArgument("NAME", special->GetCountry().GetName());
  desc.SetArgument("MAJOR", Player().GetCountryTag().GetName());
  EXPECT_EQ(tip.title.GetString(),
            desc.ToString(GetDisplayGrammar()).GetString() + line(special->GetCountry(), "0") + line(Player().GetCountryTag(), "3") + "\n\n");
  us.SetArgument("POINT", "3");
  EXPECT_EQ(tip.text.GetString(), us.ToString(GetDisplayGrammar()).GetString() + "\n\n");
  organisation.StartVoting(NULL_COUNTRY_TAG);
  EXPECT_TRUE(special->GetToolTip(leaning).title.IsEmpty()) << "no voting";
  Player().SetFaction(nullptr);
}

TEST_F(DiplomacyViewTest, TheAlignmentGaugesTooltipGivesTheClosenessToEachFactionAndMovesNothing)
{
  Launch();
  m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
  CDiplomaticOrganisation& organisation = NorthernPact();
  CCountry* member = nullptr;
  for (CCountry* country : State().GetCountries())
    if (country != nullptr && country != &Player() && country->GetCountryTag().GetIndex() != 0 &&
        country->GetNumberOfOwnedProvinces() > 0)
      member = country;
  ASSERT_NE(member, nullptr);
  organisation.AddMember(Player().GetCountryTag());
  organisation.AddMember(member->GetCountryTag());
  View().GetTabBox(CDiplomacyView::TAB_ORGANISATION)->Check();
  Frame();
  CFactionCountryItem* row = nullptr;
  for (int32_t index = 0; index < List().GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CFactionCountryItem*>(List().GetItem(index)); item != nullptr &&
                                                                             item->GetCountry() == member->GetCountryTag())
      row = item;
  ASSERT_NE(row, nullptr);
  CIcon* gauge = row->GetWindow()->GetIcon("faction_progress");
  ASSERT_NE(gauge, nullptr);
  const CIdeologyGroup& axis = *CIdeologyDataBase::GetInstance()->GetIdeologyGroup(CString("axis"));
  member->GetAlignment().SetPosition(axis.GetPosition().x, axis.GetPosition().y);

  // No faction has a member, so nothing pulls: the tooltip gives the closeness to each faction.
  const SToolTipText tip = row->GetToolTip(gauge);
  std::string closeness;
  for (const CFaction* faction : State().GetFactions())
    closeness += faction->GetName().GetString() + ": " +
                 (faction->GetIdeologyGroup() == &axis ? "\xA7G" "100.0" : "\xA7R" "0.0") + "%\xA7!\n";
  EXPECT_EQ(tip.title.GetString(), closeness);
  EXPECT_TRUE(tip.text.IsEmpty());
  EXPECT_EQ(member->GetAlignment().GetX(), axis.GetPosition().x) << "explaining moves nothing";
}

TEST(DiplomacyViewBarTest, TheSurrenderBarTruncatesThePercentAndItsTextRoundsIt)
{
  const struct
  {
    int32_t level;
    int32_t frame;
    const char* text;
  } cases[] = {
      {0, 0, "0%"}, {250, 25, "25%"}, {245, 24, "25%"}, {244, 24, "24%"}, {999, 99, "100%"}, {1000, 100, "100%"},
  };
  for (const auto& c : cases)
  {
    const CDiplomacyView::SSurrenderBar bar = CDiplomacyView::GetSurrenderBar(CFixedPoint::FromRaw(c.level));
    EXPECT_EQ(bar.frame, c.frame) << c.level;
    EXPECT_EQ(std::string(bar.text.GetCharPtr()), c.text) << c.level;
  }
}

TEST_F(DiplomacyViewTest, ARowShowsTheRelationThreatAndAlliesAndItsGoodsIconsTellTheDailySurplusOrDeficit)
{
  Launch();
  CDiplomacyStatus& status = Player().GetRelation(Tag("LKL"));
  status.SetValue(CFixedPoint::FromRaw(12350));
  status.SetThreat(CFixedPoint::FromRaw(-3250));
  Tag("LKL").GetCountry()->GetAllies().RemoveAll();
  Tag("LKL").GetCountry()->GetAllies().Append(Tag("WMA"));
  Tag("WMA").GetCountry()->GetAllies().RemoveAll();
  m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);

  CCountrylistItem& lakeland = *RowOf("LKL");
  EXPECT_EQ(Text(lakeland.GetWindow(), "threat"), "\xA7I" "12.4") << "one decimal, half away from zero";
  EXPECT_EQ(Text(lakeland.GetWindow(), "threat_belligerence"), "\xA7I" "-3.3");
  EXPECT_EQ(lakeland.GetWindow()->GetOverlappingElementsBox("members_box")->GetItemCount(), 1);
  EXPECT_EQ(RowOf("WMA")->GetWindow()->GetOverlappingElementsBox("members_box")->GetItemCount(), 0) << "no allies";

  const SToolTipText threat = lakeland.GetToolTip(lakeland.GetWindow()->GetInstantTextBox("threat_belligerence"));
  EXPECT_NE(threat.title.GetString().find("-3.3"), std::string::npos) << threat.title.GetString();
  EXPECT_EQ(threat.text.GetString(), Localised("DIP_THREAT_US_TOOLTIP_DELAYED"));

  CCountry& country = *Tag("LKL").GetCountry();
  const std::string name = Tag("LKL").GetName().GetString();
  const struct
  {
    const char* icon;
    EGoods goods;
    int32_t balance; // thousandths
    std::string tip;
  } cases[] = {
      {"icon_metal", GOODS_METAL, 0, name + " has a daily surplus of 0.00 Metal."},
      {"icon_oil", GOODS_CRUDE_OIL, -1234, name + " has a daily deficit of 1.23 Crude oil."},
      {"icon_money", GOODS_MONEY, 2500, name + " has a daily surplus of 2.50 Money."},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.icon);
    for (const ECountryPool pool : {POOL_HOME, POOL_FROM_PUPPETS, POOL_TRADED_FOR, POOL_CONVERTED_IN,
                                    POOL_DEBT_INCREASE, POOL_FROM_EXILES, POOL_BOUGHT, POOL_BACK, POOL_CONVOYED_IN})
      country.GetPool(pool).Set(c.goods, CFixedPoint());
    country.GetPool(POOL_HOME).Set(c.goods, CFixedPoint::FromRaw(c.balance) + country.GetDailyExpense(c.goods));
    ASSERT_EQ(country.GetDailyBalance(c.goods).GetRaw(), c.balance);
    EXPECT_EQ(lakeland.GetToolTip(lakeland.GetWindow()->GetIcon(c.icon)).title.GetString(), c.tip);
  }
  EXPECT_TRUE(lakeland.GetToolTip(lakeland.GetWindow()->GetInstantTextBox("name")).title.IsEmpty())
      << "an element of no tooltip";
}

TEST_F(DiplomacyViewTest, ChoosingARowByItsFlagLeavesItsMarkAloneCheckedAndSelectsItsCountry)
{
  Launch();
  m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
  ASSERT_GE(List().GetItemCount(), 3);
  Row(0)->GetMark()->Check();
  EXPECT_EQ(View().GetSelectedCountry(), Row(0)->GetCountry()) << "the mark chooses too";
  for (const int32_t chosen : {2, 1, 1})
  {
    SCOPED_TRACE(chosen);
    SClickAccess::Click(Row(chosen)->GetWindow()->GetIcon("country_icon"));
    std::vector<bool> expected(static_cast<size_t>(List().GetItemCount()), false);
    expected[static_cast<size_t>(chosen)] = true;
    EXPECT_EQ(Marks(), expected);
    EXPECT_EQ(View().GetSelectedCountry(), Row(chosen)->GetCountry());
  }
}

TEST_F(DiplomacyViewTest, TheAutomationBoxPostsOneCommandAndOpeningTheScreenPostsNone)
{
  Launch();
  m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
  Frame();
  CPlayer* player = &State().GetLocalPlayer();
  EXPECT_EQ(player->GetAutomation(CDiplomacyView::AUTOMATION_AREA), 0);
  View().GetAutomateBox()->Check();
  EXPECT_EQ(player->GetAutomation(CDiplomacyView::AUTOMATION_AREA), 0) << "set where the command runs";
  Frame();
  EXPECT_EQ(player->GetAutomation(CDiplomacyView::AUTOMATION_AREA), 1);
  View().ApplyAutomationLock();
  EXPECT_FALSE(View().GetMainWindow()->IsDisabled());
  EXPECT_TRUE(View().GetList("diploaction_list")->IsDisabled());
  EXPECT_TRUE(View().GetList("decisions_listbox")->IsDisabled());
  EXPECT_FALSE(List().IsDisabled());

  // Shown again with the flag set: the box is checked and nothing is posted.
  m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
  EXPECT_TRUE(View().GetAutomateBox()->IsChecked());
  View().GetAutomateBox()->Uncheck();
  Frame();
  EXPECT_EQ(player->GetAutomation(CDiplomacyView::AUTOMATION_AREA), 0);
}

// The screen writes nothing into a save: a game saved while it is open, with a country of its own choosing
// selected, is the game saved before it opened; loaded on the player's road (the front end first, then the game
// screen built over the loaded game), it comes back with every country screen closed and the player's own country
// selected.
TEST_F(DiplomacyViewTest, AGameSavedWithTheScreenOpenLoadsWithItClosed)
{
  CInGameScreen& screen = Launch();
  MemoryWriter before(false);
  before.Writer().WriteGameState(State());
  screen.ShowCountryView(CDiplomacyView::LIST_INDEX);
  View().SelectCountry(Tag("LKL"));
  View().Update();
  ASSERT_TRUE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX));
  MemoryWriter open(false);
  open.Writer().WriteGameState(State());
  EXPECT_EQ(FirstDifference(before.Bytes(), open.Bytes()), "");

  m_Screen = nullptr;
  m_Application->SetIdler(new CFrontEnd(GetTorGraphics(), m_Application->GetGui(), m_Application.get(), {}));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(LoadTheGameAsSaved());
  m_Screen = &StartBuilt(Build());
  EXPECT_FALSE(m_Screen->IsAnyCountryViewOpen());
  EXPECT_EQ(View().GetSelectedCountry(), m_Screen->GetPlayerTag());
}

namespace
{
class DiplomacyViewGLTest : public SdlClickTest<DiplomacyViewTest>
{
};
} // namespace

TEST_F(DiplomacyViewGLTest, APlayerOpensTheScreenFromTheTopBarAndChoosesACountryByItsFlag)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_diplo"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX));
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/diplomacy_open.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  CCountrylistItem* lakeland = RowOf("LKL");
  ASSERT_NE(lakeland, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*lakeland->GetWindow()->GetIcon("country_icon"))));
  EXPECT_EQ(View().GetSelectedCountry(), Tag("LKL"));
  EXPECT_TRUE(lakeland->GetMark()->IsChecked());
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/diplomacy_country_chosen.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// The player opens the organisation tab by its box and points at the flag a member leans towards: the tooltip says
// why it leans there.
TEST_F(DiplomacyViewGLTest, APlayerPointsAtTheFlagAMemberLeansTowardsAndReadsWhy)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  CDiplomaticOrganisation& organisation = NorthernPact();
  CCountry* member = Tag("LKL").GetCountry();
  ASSERT_NE(member, nullptr);
  organisation.AddMember(Player().GetCountryTag());
  organisation.AddMember(member->GetCountryTag());
  Player().GetRelation(member->GetCountryTag()).SetValue(CFixedPoint(150));
  member->GetGlobalModifier().GetFlexibleModifier().AddValue(CString("country_bias_towards_") + Player().GetCountryTag().GetTag(),
                                                             CFixedPoint(4));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_diplo"))));
  const uint32_t box = View().GetTabBox(CDiplomacyView::TAB_ORGANISATION)->GetDrawnPosition();
  ASSERT_NO_FATAL_FAILURE(ClickAt({static_cast<int16_t>(box & 0xFFFF) + 6, static_cast<int16_t>(box >> 16) + 6}));
  ASSERT_EQ(View().GetCurrentTab(), CDiplomacyView::TAB_ORGANISATION);
  const CFactionCountryItem* row = nullptr;
  for (int32_t index = 0; index < List().GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CFactionCountryItem*>(List().GetItem(index)); item != nullptr && item->GetCountry() == Tag("LKL"))
      row = item;
  ASSERT_NE(row, nullptr);
  const CIcon* bias = row->GetWindow()->GetIcon("bias_icon");
  ASSERT_TRUE(bias->IsVisible());
  Mouse().SetPosition(CentreOf(*bias));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  SToolTipText pointed;
  screen.GetMouseTooltip(pointed);
  EXPECT_EQ(pointed.title, row->GetToolTip(bias).title);
  ASSERT_NE(screen.GetTooltipBox(), nullptr);
  EXPECT_TRUE(screen.GetTooltipBox()->IsVisible());
  ExpectGoldenImage("screens/diplomacy_bias_tooltip.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// The screen's own elements explain themselves: the tabs, the selected country's threat and neutrality labels (the
// sample layout has none: its headline stands in under each name) and the vote buttons with their cost, green while
// the player's influence pays it.
TEST_F(DiplomacyViewTest, TheScreensOwnElementsExplainThemselves)
{
  Launch();
  m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
  Frame();
  CCountry& lakeland = *Tag("LKL").GetCountry();
  View().SelectCountry(Tag("LKL"));
  lakeland.SetHighestThreat(Player().GetCountryTag());
  CGuiObject* headline = View().GetMainWindow()->GetInstantTextBox("headline");
  if (headline == nullptr)
    headline = View().GetMainWindow()->GetTextBox("headline");
  ASSERT_NE(headline, nullptr);
  auto tipOf = [&](const char* name)
  {
    headline->SetName(name);
    const SToolTipText tip = View().GetToolTip(headline);
    headline->SetName("headline");
    return tip;
  };
  const struct
  {
    int32_t threat;
    const char* value;
  } threats[] = {{99, nullptr}, {100, "0.1"}, {1234, "1.2"}};
  for (const auto& c : threats)
  {
    lakeland.GetRelation(Player().GetCountryTag()).SetThreat(CFixedPoint::FromRaw(c.threat));
    for (const char* name : {"highest_threat_flag", "label_highest_threat_value"})
    {
      const SToolTipText tip = tipOf(name);
      if (c.value == nullptr)
        EXPECT_TRUE(tip.title.IsEmpty()) << name << " below 0.1";
      else
      {
        EXPECT_NE(tip.title.Find(Player().GetCountryTag().GetName()), -1) << tip.title.GetString();
        EXPECT_NE(tip.title.Find(c.value), -1) << tip.title.GetString();
      }
    }
  }
  // Towards another country the player reads what allows or forbids a war with it, then the player's own
  // neutrality change; towards the player's own country only that change.
  CModifier law;
  law.AddValue({CFixedPoint(-2), CModifierDefinition::Get(MODIFIER_NEUTRALITY_CHANGE)});
  Player().GetGlobalModifier().Add(law);
  const CString change = Player().GetGlobalModifier().GetValueBreakdownText(MODIFIER_NEUTRALITY_CHANGE,
                                                                             CFixedPoint::One());
  EXPECT_FALSE(change.IsEmpty());
  const SToolTipText ours = tipOf("label_our_neutrality_value");
  EXPECT_EQ(ours.title, GetWarEntryText(Player(), Tag("LKL")));
  EXPECT_EQ(ours.text, change);
  EXPECT_NE(tipOf("label_neutrality_value").title, change) << "Lakeland's own change";
  View().SelectCountry(Player().GetCountryTag());
  EXPECT_EQ(tipOf("label_neutrality_value").title, change);
  EXPECT_EQ(tipOf("label_our_neutrality_value").title, change);
  EXPECT_TRUE(tipOf("label_our_neutrality_value").text.IsEmpty());
  View().SelectCountry(Tag("LKL"));
  Player().GetGlobalModifier().Subtract(law);

  // The tabs: the factions tab is shut without a faction, and the second text names each faction's leader.
  CFaction* allies = nullptr;
  for (CFaction* faction : State().GetFactions())
    allies = allies == nullptr ? faction : allies;
  ASSERT_NE(allies, nullptr);
  allies->AddMember(Tag("LKL"), true);
  const SToolTipText factions = View().GetToolTip(View().GetTabBox(CDiplomacyView::TAB_FACTIONS));
  EXPECT_EQ(factions.title.GetString(),
            Localised("INTERFACE_DIPLO_FACTIONS") + "\n" + Localised("INTERFACE_DIPLO_FACTIONS_DISABLED"));
  EXPECT_NE(factions.text.Find(allies->GetName() + ": \xA7Y" + lakeland.GetCountryTag().GetName() + "\xA7W\n"), -1)
      << factions.text.GetString();
  allies->RemoveMember(Tag("LKL"));
  EXPECT_EQ(View().GetToolTip(View().GetTabBox(CDiplomacyView::TAB_DIPLOMACY)).title.GetString(),
            Localised("INTERFACE_DIPLO_DIPLOMACY"));
  EXPECT_EQ(View().GetToolTip(View().GetTabBox(CDiplomacyView::TAB_ORGANISATION)).title.GetString(),
            Localised("INTERFACE_DIPLO_UN"));

  // The vote buttons' costs: green while the influence pays them, red a thousandth short; about the player's own
  // country the voting is not the player's to cast.
  CFixedWindow* voting = View().GetMainWindow()->GetWindow("voting_window");
  ASSERT_NE(voting, nullptr);
  const CFixedPoint cost = GetDefines()->GetDiplomacy(DEFINE_DIPLOMACY_VOTE_YES_NO_COST);
  const std::string line = "\n" + Localised("DIPLO_COST");
  const std::string shown = CString(cost).GetString() + "\xA7W";
  Player().SetDiploInfluence(cost);
  EXPECT_EQ(View().GetToolTip(voting->GetButton("voting_yes")).title.GetString(), line + "\xA7G" + shown);
  Player().SetDiploInfluence(cost - CFixedPoint::FromRaw(1));
  EXPECT_EQ(View().GetToolTip(voting->GetButton("voting_no")).title.GetString(), line + "\xA7R" + shown);
  NorthernPact().StartVoting(Player().GetCountryTag());
  View().SelectOrganisation(1);
  const SToolTipText veto = View().GetToolTip(voting->GetButton("voting_veto"));
  EXPECT_EQ(veto.title.Find(Localised("VOTE_RECIPIENT").c_str()), 0) << veto.title.GetString();
  EXPECT_NE(veto.title.Find(CString(GetDefines()->GetDiplomacy(DEFINE_DIPLOMACY_VOTE_VETO_COST))), -1);
}

// The player points at the tabs and at the surrender bar of the selected country: each tells what it is, the shut
// factions tab why it is shut.
TEST_F(DiplomacyViewGLTest, APlayerPointsAtTheTabsAndTheSurrenderBarAndReadsWhatEachIs)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_diplo"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX));
  auto pointAt = [&](CPoint<int32_t> point)
  {
    Mouse().SetPosition(point);
    EXPECT_TRUE(m_Application->RunPass());
    EXPECT_TRUE(m_Application->RunPass());
    SToolTipText pointed;
    screen.GetMouseTooltip(pointed);
    return pointed;
  };
  const std::pair<int32_t, const char*> tabs[] = {{CDiplomacyView::TAB_DIPLOMACY, "INTERFACE_DIPLO_DIPLOMACY"},
                                                  {CDiplomacyView::TAB_ORGANISATION, "INTERFACE_DIPLO_UN"}};
  // Inside a tab's box, as a player aims at it.
  auto box = [&](int32_t tab)
  {
    const uint32_t at = View().GetTabBox(tab)->GetDrawnPosition();
    return CPoint<int32_t>(static_cast<int16_t>(at & 0xFFFF) + 6, static_cast<int16_t>(at >> 16) + 6);
  };
  for (const auto& [tab, key] : tabs)
    EXPECT_EQ(pointAt(box(tab)).title.GetString(), Localised(key));
  CIcon* bar = View().GetCountryInfo()->GetIcon("surrender_progress");
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsVisible());
  const SToolTipText surrender = pointAt(CentreOf(*bar));
  EXPECT_EQ(surrender.title, Player().GetSurrenderTitle());
  EXPECT_EQ(surrender.text, Player().GetExileText());

  const SToolTipText shut = pointAt(box(CDiplomacyView::TAB_FACTIONS));
  EXPECT_EQ(shut.title.GetString(),
            Localised("INTERFACE_DIPLO_FACTIONS") + "\n" + Localised("INTERFACE_DIPLO_FACTIONS_DISABLED"));
  ASSERT_NE(screen.GetTooltipBox(), nullptr);
  EXPECT_TRUE(screen.GetTooltipBox()->IsVisible());
  ExpectGoldenImage("screens/diplomacy_factions_tab_tooltip.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// The alignment gauge's frame is the member's closeness to the allies' group in whole percent, truncated: full at
// the group's point, empty at another group's, and between them the whole part of what its tooltip tells.
TEST_F(DiplomacyViewTest, TheAlignmentGaugeShowsTheWholePercentOfTheClosenessToTheAllies)
{
  Launch();
  m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
  CDiplomaticOrganisation& organisation = NorthernPact();
  CCountry& member = *Tag("LKL").GetCountry();
  organisation.AddMember(Player().GetCountryTag());
  organisation.AddMember(member.GetCountryTag());
  View().GetTabBox(CDiplomacyView::TAB_ORGANISATION)->Check();
  Frame();
  CFactionCountryItem* row = nullptr;
  for (int32_t index = 0; index < List().GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CFactionCountryItem*>(List().GetItem(index));
        item != nullptr && item->GetCountry() == member.GetCountryTag())
      row = item;
  ASSERT_NE(row, nullptr);
  CIcon* gauge = row->GetWindow()->GetIcon("faction_progress");
  ASSERT_NE(gauge, nullptr);
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  const CPoint<CFixedPoint> allies = ideologies.GetIdeologyGroup(CString("allies"))->GetPosition();
  const CPoint<CFixedPoint> axis = ideologies.GetIdeologyGroup(CString("axis"))->GetPosition();
  const CFaction* alliesFaction = nullptr;
  for (const CFaction* faction : State().GetFactions())
    if (faction->GetIdeologyGroup() == ideologies.GetIdeologyGroup(CString("allies")))
      alliesFaction = faction;
  ASSERT_NE(alliesFaction, nullptr);
  // The closeness to the allies the gauge's tooltip tells, in tenths of a percent.
  auto told = [&]
  {
    const std::string tip = row->GetToolTip(gauge).title.GetString();
    const std::string line = alliesFaction->GetName().GetString() + ": ";
    const size_t at = tip.find(line);
    EXPECT_NE(at, std::string::npos) << tip;
    const std::string value = tip.substr(at + line.size() + 2, tip.find('%', at) - at - line.size() - 2);
    return static_cast<int32_t>(std::lround(std::stod(value) * 10.0));
  };
  const struct
  {
    CFixedPoint x, y;
  } points[] = {
      {allies.x, allies.y},
      {axis.x, axis.y},
      {CFixedPoint::FromRaw((allies.x.GetRaw() * 3 + axis.x.GetRaw()) / 4),
       CFixedPoint::FromRaw((allies.y.GetRaw() * 3 + axis.y.GetRaw()) / 4)},
  };
  for (const auto& point : points)
  {
    member.GetAlignment().SetPosition(point.x, point.y);
    Frame();
    const int32_t tenths = told();
    EXPECT_EQ(gauge->GetFrame(), tenths / 10) << "closeness " << tenths / 10.0;
  }
  member.GetAlignment().SetPosition(allies.x, allies.y);
  Frame();
  EXPECT_EQ(gauge->GetFrame(), 100);
  member.GetAlignment().SetPosition(axis.x, axis.y);
  Frame();
  EXPECT_EQ(gauge->GetFrame(), 0);
}

namespace
{
// The letters of the countries the test takes, in index order, by name (equal names in index order).
std::vector<std::string> ByName(const std::vector<const CCountry*>& countries)
{
  std::vector<std::pair<std::string, int32_t>> named;
  for (const CCountry* country : countries)
    named.emplace_back(country->GetCountryTag().GetName().GetString(), country->GetCountryTag().GetIndex());
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> letters;
  for (const auto& [name, index] : named)
    letters.emplace_back(CCountryDataBase::GetInstance()->GetCountry(index)->GetCountryTag().GetTag());
  return letters;
}
} // namespace

// The filters take their countries that own a province and sort them by name; a sort button's second press
// reverses its order, and the next button's sorter gets the flag the last sort left.
TEST_F(DiplomacyViewTest, TheFiltersTakeTheirCountriesByNameAndEachSortPressReversesTheLast)
{
  CInGameScreen& screen = Launch();
  SClickAccess::Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_diplo"));
  CFixedWindow& window = *View().GetMainWindow();
  CFixedWindow& alignment = *window.GetWindow("alignment");
  EXPECT_TRUE(View().GetSortFlag()) << "the opening's name sort";
  std::vector<std::string> names = Landed();
  EXPECT_EQ(Listed(), names);

  SClickAccess::Click(window.GetButton("sortby_name_button"));
  EXPECT_FALSE(View().GetSortFlag());
  EXPECT_EQ(Listed(), std::vector<std::string>(names.rbegin(), names.rend())) << "the flag set: the last name first";
  SClickAccess::Click(window.GetButton("sortby_name_button"));
  EXPECT_EQ(Listed(), names);

  // By relation towards the player: the flag is set now, so the highest value first.
  ASSERT_NE(Player().GetCountryTag(), Tag("LKL"));
  ASSERT_NE(Player().GetCountryTag(), Tag("WMA"));
  Player().GetRelation(Tag("LKL")).SetValue(CFixedPoint(150));
  Tag("LKL").GetCountry()->GetRelation(Player().GetCountryTag()).SetValue(CFixedPoint(150));
  Tag("WMA").GetCountry()->GetRelation(Player().GetCountryTag()).SetValue(CFixedPoint(-150));
  SClickAccess::Click(window.GetButton("sortby_relations_button"));
  ASSERT_FALSE(Listed().empty());
  EXPECT_EQ(Listed().front(), "LKL");
  EXPECT_EQ(Listed().back(), "WMA");

  struct SFilter
  {
    const char* button;
    std::vector<const CCountry*> countries;
  };
  std::vector<const CCountry*> landed, majors, neighbours, unaligned, side;
  CList<CCountryTag> ownSide;
  Player().GetAlliesAndCobelligerents(ownSide);
  for (const CCountry* country : State().GetCountries())
    if (country->GetCountryTag().GetIndex() != 0 && country->Exists())
    {
      landed.push_back(country);
      if (country->IsMajor())
        majors.push_back(country);
      if (country->GetFaction() == CNullFaction::GetInstance())
        unaligned.push_back(country);
      if (Player().GetNeighbours().Contains(country->GetCountryTag()))
        neighbours.push_back(country);
      if (ownSide.Contains(country->GetCountryTag()))
        side.push_back(country);
    }
  ASSERT_FALSE(neighbours.empty());
  const SFilter filters[] = {{"majors_button", majors},
                             {"neighbours_button", neighbours},
                             {"unaligned_button", unaligned},
                             {"self_button", side},
                             {"all_button", landed}};
  for (const SFilter& filter : filters)
  {
    SClickAccess::Click(alignment.GetButton(filter.button));
    EXPECT_EQ(Listed(), ByName(filter.countries)) << filter.button;
    EXPECT_TRUE(View().GetSortFlag()) << filter.button;
    for (CButton* button : View().GetFilterButtons())
      EXPECT_EQ(dynamic_cast<CTextButton*>(button)->GetFrame(), button == alignment.GetButton(filter.button) ? 2 : 1)
          << filter.button;
  }
}

// One button per continent but the lake, after the alignment filters; each takes the countries whose capital
// lies there and lights alone.
TEST_F(DiplomacyViewTest, EachContinentButtonTakesTheCountriesWhoseCapitalLiesThereAndLightsAlone)
{
  CInGameScreen& screen = Launch();
  SClickAccess::Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_diplo"));
  const std::vector<std::unique_ptr<CContinent>>& continents = GetMap()->GetContinentList();
  ASSERT_EQ(continents.size(), 3u);
  ASSERT_FALSE(continents[2]->IsNotLake());
  ASSERT_EQ(View().GetFilterButtons().size(), 5u + 2u);
  for (size_t index = 0; index < 2; ++index)
  {
    auto* button = dynamic_cast<CTextButton*>(View().GetFilterButtons()[5 + index]);
    ASSERT_NE(button, nullptr) << index;
    EXPECT_EQ(button->GetText(), continents[index]->GetName());
    std::vector<const CCountry*> there;
    for (const CCountry* country : State().GetCountries())
      if (country->GetCountryTag().GetIndex() != 0 && country->Exists() && country->GetCapitalLocation() != nullptr &&
          country->GetCapitalLocation()->GetContinent() == continents[index].get())
        there.push_back(country);
    SClickAccess::Click(button);
    EXPECT_EQ(Listed(), ByName(there)) << index;
    EXPECT_FALSE(Listed().empty()) << index;
    for (CButton* filter : View().GetFilterButtons())
      EXPECT_EQ(dynamic_cast<CTextButton*>(filter)->GetFrame(), filter == button ? 2 : 1) << index;
  }
}

// The status panel's toggle shows the relation list by value, highest first; each header reverses its own order.
TEST_F(DiplomacyViewTest, TheRelationListComesByValueAndEachHeaderReversesItsOwnOrder)
{
  CInGameScreen& screen = Launch();
  SClickAccess::Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_diplo"));
  CFixedWindow& info = *View().GetCountryInfo();
  CFixedWindow& relations = *info.GetWindow("relation_list_window");
  CGuiListbox& list = *relations.GetListbox("domestictext_relationlist");
  ASSERT_NE(Player().GetCountryTag(), Tag("LKL"));
  ASSERT_NE(Player().GetCountryTag(), Tag("WMA"));
  // The order goes by each listed country's relation towards the panel's, the entry shows the other way.
  for (const auto& [letters, value] : {std::pair{"LKL", -50}, std::pair{"WMA", 40}})
  {
    Player().GetRelation(Tag(letters)).SetValue(CFixedPoint(value));
    Tag(letters).GetCountry()->GetRelation(Player().GetCountryTag()).SetValue(CFixedPoint(value));
  }
  const auto entry = [&list](int32_t index) {
    auto* row = dynamic_cast<CStandardlistboxItem*>(list.GetItem(index));
    return row != nullptr ? row->GetWindow() : nullptr;
  };
  const auto shown = [&list, &entry]() {
    std::vector<std::string> names;
    for (int32_t index = 0; index < list.GetItemCount(); ++index)
      names.emplace_back(Text(entry(index), "name"));
    return names;
  };
  std::vector<std::string> others;
  for (const std::string& tag : Landed())
    if (tag != Player().GetCountryTag().GetTag())
      others.emplace_back(Tag(tag.c_str()).GetName().GetString());
  ASSERT_GE(others.size(), 2u);

  SClickAccess::Click(info.GetButton("toggle_diploview_button"));
  EXPECT_TRUE(relations.IsVisible());
  EXPECT_FALSE(info.GetListbox("diplostatus_list")->IsVisible());
  ASSERT_EQ(list.GetItemCount(), static_cast<int32_t>(others.size()));
  EXPECT_EQ(shown().front(), Tag("WMA").GetName().GetString());
  EXPECT_EQ(shown().back(), Tag("LKL").GetName().GetString());
  EXPECT_EQ(Text(entry(0), "value"), "40.0");
  EXPECT_EQ(Text(entry(list.GetItemCount() - 1), "value"), "-50.0");

  SClickAccess::Click(relations.GetButton("sortby_relation_button"));
  EXPECT_EQ(shown().front(), Tag("LKL").GetName().GetString()) << "reversed";
  // The name order starts clear: its first press sets it, the last name first.
  SClickAccess::Click(relations.GetButton("sortby_nation_button"));
  std::sort(others.begin(), others.end());
  EXPECT_EQ(shown(), std::vector<std::string>(others.rbegin(), others.rend()));
  SClickAccess::Click(relations.GetButton("sortby_nation_button"));
  EXPECT_EQ(shown(), others);

  SClickAccess::Click(info.GetButton("toggle_diploview_button"));
  EXPECT_FALSE(relations.IsVisible());
  EXPECT_TRUE(info.GetListbox("diplostatus_list")->IsVisible());
}

// Through SDL's queue: the name sort's button pressed once shows the list from the last name, and a continent's
// button lights and lists its countries.
TEST_F(DiplomacyViewGLTest, APlayerReversesTheListByTheNameHeaderAndFiltersItByAContinent)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_diplo"))));
  CFixedWindow& window = *View().GetMainWindow();
  const std::vector<std::string> names = Landed();
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*window.GetButton("sortby_name_button"))));
  EXPECT_EQ(Listed(), std::vector<std::string>(names.rbegin(), names.rend()));
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/diplomacy_sorted_by_name.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_EQ(View().GetFilterButtons().size(), 7u);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*View().GetFilterButtons()[6])));
  EXPECT_LT(Listed().size(), names.size());
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/diplomacy_continent_filter.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// The lower panel: on the diplomacy tab the player's decisions but the national ones under "INTERDECISION"; on the
// organisation tab the selected organisation's voting, its buttons open to a member that has not voted on an
// action aimed elsewhere while its influence pays, the veto only with the right to it.
TEST_F(DiplomacyViewTest, TheLowerPanelListsTheDecisionsOnTheDiplomacyTabAndTheVotingOnTheOthers)
{
  CInGameScreen& screen = Launch();
  CDecisionTable::Get().Clear();
  CDecisionTable::Get().Read(*MakeReader(R"(
diplomatic_decisions = {
a_first = { }
b_blocked = { allow = { has_country_flag = unlocked } }
c_hidden = { potential = { has_country_flag = revealed } }
d_home = { category = national }
e_abroad = { category = international }
}
)"));
  SClickAccess::Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_diplo"));
  CFixedWindow& window = *View().GetMainWindow();
  CFixedWindow& voting = *window.GetWindow("voting_window");
  Frame();
  EXPECT_EQ(Text(&window, "dipwindow_label"), Localised("INTERDECISION"));
  EXPECT_FALSE(voting.IsVisible());
  CGuiListbox& decisions = *View().GetList("decisions_listbox");
  std::vector<std::string> keys;
  for (int32_t index = 0; index < decisions.GetItemCount(); ++index)
    keys.emplace_back(dynamic_cast<CDecisionEntry*>(decisions.GetItem(index))->GetDecision().GetKey().GetString());
  // The allowed ones the later first, then the merely potential; never a national one.
  EXPECT_EQ(keys, (std::vector<std::string>{"e_abroad", "a_first", "b_blocked"}));

  CDiplomaticOrganisation& pact = NorthernPact();
  for (const CCountryTag& member : {Player().GetCountryTag(), Tag("WMA"), Tag("LKL")})
    pact.AddMember(member);
  View().GetTabBox(CDiplomacyView::TAB_ORGANISATION)->Check();
  View().SelectOrganisation(1);
  Frame();
  EXPECT_EQ(Text(&window, "dipwindow_label"), Localised("VT_VOTING_LABEL"));
  ASSERT_TRUE(voting.IsVisible());
  const char* buttons[] = {"voting_yes", "voting_no", "voting_abstain", "voting_veto"};
  const auto open = [&voting, &buttons]() {
    std::vector<bool> states;
    for (const char* name : buttons)
      states.push_back(!voting.GetButton(name)->IsDisabledState());
    return states;
  };
  EXPECT_EQ(open(), std::vector<bool>(4, false)) << "no voting";

  ASSERT_NE(Player().GetCountryTag(), Tag("LKL"));
  const CDiplomaticOrganisationActionDefinition* aid = COrganisationActionDefinitionTable::Get()->GetDefinition(0);
  ASSERT_NE(aid, nullptr);
  pact.StartVoting(std::make_unique<CDiplomaticOrganisationAction>(Tag("WMA"), Tag("LKL"), aid, 1), Tag("WMA"));
  Player().SetDiploInfluence(CFixedPoint(100));
  Player().SetMajor(false);
  Frame();
  EXPECT_EQ(open(), (std::vector<bool>{true, true, true, false})) << "no veto right";
  EXPECT_TRUE(voting.GetIcon("target_left")->IsVisible());
  EXPECT_EQ(voting.GetIcon("target_left")->GetFrame(), Tag("WMA").GetIndex());
  EXPECT_EQ(voting.GetIcon("target_right")->GetFrame(), Tag("LKL").GetIndex());
  EXPECT_GT(voting.GetListbox("voting_description")->GetItemCount(), 0);
  Player().SetDiploInfluence(CFixedPoint());
  Frame();
  const CFixedPoint cost = GetDefines()->GetDiplomacy(DEFINE_DIPLOMACY_VOTE_YES_NO_COST);
  if (cost > CFixedPoint())
    EXPECT_FALSE(open()[0]) << "the influence does not pay for a yes";
}

namespace
{
// Two actions of the northern pact: one guarded on both sides, one open to every member about any country.
constexpr const char* GUARDED_ACTIONS = R"(
guarded = { id = 1 organisation = 1 name = "ORGACTION_AID" description = "ORGACTION_AID_DESC" cost = 1
	allow = { has_country_flag = trusted } trigger = { has_country_flag = needy } effect = { dissent = 1 } }
open = { id = 2 organisation = 1 name = "ORGACTION_LEVY" description = "ORGACTION_LEVY_DESC" cost = 0.5
	effect = { dissent = 1 } }
)";

class DiplomacyActionTooltipTest : public DiplomacyViewTest
{
protected:
  void TearDown() override
  {
    DiplomacyViewTest::TearDown();
    // The next launch reads the sample's definitions again.
    COrganisationActionDefinitionTable::Destroy();
  }
  // The screen on the organisation tab with the pact of the player's country, Lakeland and Westmarch selected.
  CDiplomaticOrganisation& OpenPact()
  {
    Launch();
    COrganisationActionDefinitionTable::Destroy();
    COrganisationActionDefinitionTable::Get()->Load(*MakeReader(GUARDED_ACTIONS));
    CDiplomaticOrganisation& pact = NorthernPact();
    for (const CCountryTag& member : {Player().GetCountryTag(), Tag("WMA"), Tag("LKL")})
      pact.AddMember(member);
    m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
    View().GetTabBox(CDiplomacyView::TAB_ORGANISATION)->Check();
    Frame();
    View().SelectOrganisation(1);
    return pact;
  }
  // The action row of the definition's name key, refreshed.
  const COrganisationActionItem* Action(const char* key) const
  {
    CGuiListbox& list = *View().GetList("diploaction_list");
    for (int32_t index = 0; index < list.GetItemCount(); ++index)
      if (auto* row = dynamic_cast<COrganisationActionItem*>(list.GetItem(index));
          row != nullptr && row->GetDefinition().GetName() == key)
      {
        row->Refresh();
        return row;
      }
    return nullptr;
  }
  SToolTipText TipOf(const char* key) const
  {
    const COrganisationActionItem* row = Action(key);
    return row != nullptr ? View().GetToolTip(row->GetButton()) : SToolTipText();
  }
};
} // namespace

// An organisation action's tooltip: its cost green while the influence pays it, the conditions on the proposer and
// on the selected country under their headings, the description with the effect on that country (a hint to select
// one while the player's own is selected), and why its button is disabled.
TEST_F(DiplomacyActionTooltipTest, AnOrganisationActionTellsItsCostConditionsEffectAndWhyItIsShut)
{
  CDiplomaticOrganisation& pact = OpenPact();
  ASSERT_NE(Player().GetCountryTag(), Tag("LKL"));
  View().SelectCountry(Tag("LKL"));
  const std::string cost = "\n" + Localised("DIPLO_COST");
  const std::string shortage = "\n\xA7R" + Localised("ORGACTION_DIPLO_NOT_ENOUGH") + "\xA7W";
  const std::string busy = "\n\xA7R" + Localised("ORG_VOTING_ACTIVE") + "\xA7W";
  const std::string hint = "\n\xA7Y" + Localised("ORGACTION_SELECT_COUNTRY") + "\xA7W\n";
  const std::string effect = "\n\n" + Localised("ORGACTION_EFFECT") + "\n";
  const std::string allow = "\n\n" + Localised("ORGACTION_ALLOW") + "\n";
  const std::string condition = "\n\n" + Localised("ORGACTION_CONDITION") + "\n";
  const struct
  {
    const char* what;
    const char* key;
    int32_t influence; // thousandths
    bool trusted;      // the player's country meets "allow", Lakeland "trigger"
    bool voting;
    bool own;          // the player's own country selected
    bool enabled;
    std::string title;
    std::string text;
  } cases[] = {
      {"paid exactly, every condition met", "ORGACTION_AID", 1000, true, false, false, true,
       Localised("ORGACTION_AID") + cost + "\xA7G" + "1\xA7W", Localised("ORGACTION_AID_DESC") + effect},
      {"a thousandth short", "ORGACTION_AID", 999, true, false, false, false,
       Localised("ORGACTION_AID") + cost + "\xA7R" + "1\xA7W", Localised("ORGACTION_AID_DESC") + effect},
      {"conditions unmet", "ORGACTION_AID", 1000, false, false, false, false,
       Localised("ORGACTION_AID") + cost + "\xA7G" + "1\xA7W", Localised("ORGACTION_AID_DESC") + effect},
      {"a voting runs", "ORGACTION_LEVY", 1000, true, true, false, false,
       Localised("ORGACTION_LEVY") + cost + "\xA7G" + "0.5\xA7W", Localised("ORGACTION_LEVY_DESC") + effect},
      {"the player's own country", "ORGACTION_LEVY", 0, true, false, true, false,
       Localised("ORGACTION_LEVY") + cost + "\xA7R" + "0.5\xA7W", Localised("ORGACTION_LEVY_DESC") + hint + shortage},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    Player().SetDiploInfluence(CFixedPoint::FromRaw(c.influence));
    for (CCountry* country : {&Player(), Tag("LKL").GetCountry()})
      if (c.trusted)
        country->GetFlags().SetFlag(CString(country == &Player() ? "trusted" : "needy"));
      else
        country->GetFlags().ClearFlag(CString(country == &Player() ? "trusted" : "needy"));
    if (c.voting)
      pact.StartVoting(Tag("WMA"));
    View().SelectCountry(c.own ? Player().GetCountryTag() : Tag("LKL"));
    // Selecting its own country takes the player's rows away; made again, they point it to another.
    if (c.own)
      View().AddOrganisationActions(false);
    ASSERT_NE(Action(c.key), nullptr);
    EXPECT_EQ(!Action(c.key)->GetButton()->IsDisabled(), c.enabled);
    const SToolTipText tip = TipOf(c.key);
    const std::string title = tip.title.GetString();
    const std::string text = tip.text.GetString();
    const bool guarded = std::string(c.key) == "ORGACTION_AID";
    // The conditions are described as they stand; only their headings and order are the tooltip's own.
    EXPECT_EQ(title.rfind(c.title, 0), 0u) << title;
    EXPECT_EQ(title.find(allow) != std::string::npos, guarded) << title;
    EXPECT_EQ(title.find(condition) != std::string::npos, guarded) << title;
    if (guarded)
      EXPECT_LT(title.find(allow), title.find(condition)) << title;
    EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
    if (!c.own)
      EXPECT_GT(text.size(), c.text.size()) << "the effect's lines";
    EXPECT_EQ(text.find(busy) != std::string::npos, c.voting) << text;
    EXPECT_EQ(text.find(shortage) != std::string::npos, c.influence < (guarded ? 1000 : 500)) << text;
    if (c.voting)
      pact.StartVoting(CCountryTag());
  }
}

// The other entries explain themselves through the screen: a relation entry by the yearly change of the panel
// country's relation and its reasons, a decision by its own tooltip, the voting's two shields by its initiator and
// the country it concerns (or every member of the organisation).
TEST_F(DiplomacyActionTooltipTest, RelationEntriesDecisionsAndTheVotingsPartiesExplainThemselves)
{
  CDiplomaticOrganisation& pact = OpenPact();
  View().GetTabBox(CDiplomacyView::TAB_DIPLOMACY)->Check();
  Frame();
  View().SelectCountry(Tag("LKL"));
  CFixedWindow& info = *View().GetCountryInfo();
  SClickAccess::Click(info.GetButton("toggle_diploview_button"));
  CGuiListbox& relations = *info.GetWindow("relation_list_window")->GetListbox("domestictext_relationlist");
  const auto entry = [&relations](const CCountryTag& listed) -> CRelationEntry*
  {
    for (int32_t index = 0; index < relations.GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CRelationEntry*>(relations.GetItem(index)); row != nullptr && row->GetListed() == listed)
        return row;
    return nullptr;
  };
  CRelationEntry* westmarch = entry(Tag("WMA"));
  ASSERT_NE(westmarch, nullptr);
  EXPECT_EQ(westmarch->GetShown(), Tag("LKL"));
  const std::string change = Localised("RELATION_CHANGE_VALUE") + " ";
  // Westmarch's core on a Lakeland province: a quarter down a month, three a year.
  const int32_t province = Tag("LKL").GetCountry()->GetOwnedProvinces().GetHeadData();
  State().GetProvince(province)->AddCore(Tag("WMA"), false);
  ASSERT_EQ(Tag("LKL").GetCountry()->CalcRelationDrift(Tag("WMA")), CFixedPoint::FromRaw(-250));
  SToolTipText tip = View().GetToolTip(westmarch->GetWindow()->GetInstantTextBox("value"));
  EXPECT_EQ(tip.title.GetString(), change + "\xA7R-3.00\xA7W");
  EXPECT_EQ(tip.text, Tag("LKL").GetCountry()->GetRelationChangeText(Tag("WMA")));
  State().GetProvince(province)->RemoveCore(Tag("WMA"), false);
  ASSERT_GE(Tag("LKL").GetCountry()->CalcRelationDrift(Tag("WMA")), CFixedPoint());
  tip = View().GetToolTip(westmarch->GetWindow()->GetInstantTextBox("name"));
  EXPECT_EQ(tip.title.Find(CString(change.c_str()) + "\xA7G"), 0) << tip.title.GetString();

  CDecisionTable::Get().Clear();
  CDecisionTable::Get().Read(*MakeReader("diplomatic_decisions = { fortify_the_border = { } }"));
  View().BuildDecisionList();
  CGuiListbox& decisions = *View().GetList("decisions_listbox");
  ASSERT_EQ(decisions.GetItemCount(), 1);
  auto* decision = dynamic_cast<CDecisionEntry*>(decisions.GetItem(0));
  ASSERT_NE(decision, nullptr);
  CGuiObject* name = decision->GetWindow()->GetInstantTextBox("name");
  ASSERT_NE(name, nullptr);
  EXPECT_FALSE(decision->GetToolTip(name).title.IsEmpty());
  EXPECT_EQ(View().GetToolTip(name).title, decision->GetToolTip(name).title);

  View().GetTabBox(CDiplomacyView::TAB_ORGANISATION)->Check();
  Frame();
  View().SelectOrganisation(1);
  CFixedWindow& voting = *View().GetMainWindow()->GetWindow("voting_window");
  CGuiObject* left = voting.GetIcon("target_left");
  CGuiObject* right = voting.GetIcon("target_right");
  EXPECT_TRUE(View().GetToolTip(left).title.IsEmpty()) << "no voting";
  const auto with = [](const char* key, const char* argument, const CString& value)
  {
    LocalisedText text = GetText(TEXT_TAG, CString(key));
    text.SetArgument(CString(argument), value);
    return text.ToString(GetDisplayGrammar());
  };
  const CDiplomaticOrganisationActionDefinition* aid = COrganisationActionDefinitionTable::Get()->GetDefinition(1);
  pact.StartVoting(std::make_unique<CDiplomaticOrganisationAction>(Tag("WMA"), Tag("LKL"), aid, 1), Tag("WMA"));
  EXPECT_EQ(View().GetToolTip(left).title, with("VOTING_INITIATOR_TOOLTIP", "COUNTRY", Tag("WMA").GetName()));
  EXPECT_EQ(View().GetToolTip(right).title, with("VOTING_TARGET_TOOLTIP", "COUNTRY", Tag("LKL").GetName()));
  pact.StartVoting(CCountryTag());
  pact.StartVoting(std::make_unique<CDiplomaticOrganisationAction>(Tag("WMA"), CCountryTag(), aid, 1), Tag("WMA"));
  EXPECT_EQ(View().GetToolTip(right).title, with("VOTING_TARGET_ALL_TOOLTIP", "ORG", pact.GetLocalisedName()));
}

// On the organisation tab the player picks Lakeland by its flag and points at the pact's action: the tooltip gives
// the cost, green while the influence pays it, the action's description and what it does to Lakeland.
TEST_F(DiplomacyViewGLTest, APlayerPointsAtAnOrganisationActionAndReadsItsCostAndEffect)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  CDiplomaticOrganisation& pact = NorthernPact();
  for (const CCountryTag& member : {Player().GetCountryTag(), Tag("WMA"), Tag("LKL")})
    pact.AddMember(member);
  Player().SetDiploInfluence(CFixedPoint(5));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_diplo"))));
  const uint32_t box = View().GetTabBox(CDiplomacyView::TAB_ORGANISATION)->GetDrawnPosition();
  ASSERT_NO_FATAL_FAILURE(ClickAt({static_cast<int16_t>(box & 0xFFFF) + 6, static_cast<int16_t>(box >> 16) + 6}));
  ASSERT_EQ(View().GetCurrentTab(), CDiplomacyView::TAB_ORGANISATION);
  const CFactionCountryItem* lakeland = nullptr;
  for (int32_t index = 0; index < List().GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CFactionCountryItem*>(List().GetItem(index)); item != nullptr && item->GetCountry() == Tag("LKL"))
      lakeland = item;
  ASSERT_NE(lakeland, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*lakeland->GetWindow()->GetIcon("country_icon"))));
  ASSERT_EQ(View().GetSelectedCountry(), Tag("LKL"));
  CGuiListbox& actions = *View().GetList("diploaction_list");
  ASSERT_GT(actions.GetItemCount(), 0);
  const auto* action = dynamic_cast<const COrganisationActionItem*>(actions.GetItem(0));
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->GetButton()->IsVisible());
  Mouse().SetPosition(CentreOf(*action->GetButton()));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  SToolTipText pointed;
  screen.GetMouseTooltip(pointed);
  EXPECT_EQ(pointed.title, action->GetTooltip().title);
  EXPECT_EQ(pointed.title.Find(action->GetDefinition().GetLocalisedName() + "\n" + Localised("DIPLO_COST").c_str() + "\xA7G"), 0)
      << pointed.title.GetString();
  EXPECT_NE(pointed.text.Find(Localised("ORGACTION_EFFECT").c_str()), -1) << pointed.text.GetString();
  ASSERT_NE(screen.GetTooltipBox(), nullptr);
  EXPECT_TRUE(screen.GetTooltipBox()->IsVisible());
  ExpectGoldenImage("screens/diplomacy_organisation_action_tooltip.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// An action that goes to a vote is confirmed in its dialog first: the player's shield and the chosen country's (the
// pact's emblem when it concerns no single one), the action's name and description, no chance. Decline sends
// nothing; Agree announces the voting in an information dialog and sends the proposal, which waits for the pact's
// voting and costs the player's influence. An action without a vote goes at once.
TEST_F(DiplomacyViewTest, AnOrganisationActionPutToAVoteIsConfirmedInItsDialogAndOneWithoutGoesAtOnce)
{
  Launch();
  CDiplomaticOrganisation& pact = NorthernPact();
  for (const CCountryTag& member : {Player().GetCountryTag(), Tag("WMA"), Tag("LKL")})
    pact.AddMember(member);
  Player().SetDiploInfluence(CFixedPoint(5));
  m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
  View().GetTabBox(CDiplomacyView::TAB_ORGANISATION)->Check();
  Frame();
  View().SelectOrganisation(1);
  View().SelectCountry(Tag("LKL"));
  const COrganisationActionDefinitionTable& table = *COrganisationActionDefinitionTable::Get();
  const CDiplomaticOrganisationActionDefinition& invite = *table.GetDefinition(1);
  ASSERT_TRUE(invite.RequiresVote());
  ASSERT_FALSE(invite.IsAll());
  const auto infoDialogs = [this]
  {
    std::vector<std::string> titles;
    for (const auto& updateable : m_Screen->GetUpdateables())
      if (auto* dialog = dynamic_cast<const CTorDialog*>(updateable.get());
          dialog != nullptr && dialog->IsOpen() && dialog->GetWindowTemplate() == "DefaultInfoDialog")
        titles.emplace_back(dialog->GetTitle().GetString());
    return titles;
  };
  const size_t infosBefore = infoDialogs().size();

  const struct
  {
    const char* what;
    CCountryTag target;
    bool agree;
  } cases[] = {{"declined", Tag("LKL"), false}, {"about no single country", CCountryTag(), false},
               {"agreed", Tag("LKL"), true}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    View().SelectCountry(c.target.GetIndex() != 0 ? c.target : Tag("LKL"));
    if (c.target.GetIndex() == 0)
      View().SelectCountry(CCountryTag());
    View().RequestOrganisationAction(invite.GetId());
    auto* dialog = FindOpenDialog<CStandardOrganisationActionDialog>(*m_Screen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTarget(), c.target);
    EXPECT_EQ(dialog->GetLeftShield(), Player().GetCountryTag());
    EXPECT_EQ(dialog->GetRightShield(), c.target) << "the null tag while the emblem shows";
    EXPECT_EQ(dialog->GetTitle(), invite.GetLocalisedName());
    EXPECT_EQ(dialog->GetDescription(), invite.GetLocalisedDescription());
    EXPECT_FALSE(dialog->GetWindow()->GetInstantTextBox("chance_string")->IsVisible());
    EXPECT_FALSE(dialog->GetWindow()->GetButton("diplo_popup_chance_bg")->IsVisible());
    EXPECT_FALSE(dialog->GetWindow()->IsMoveable());
    EXPECT_EQ(dialog->GetAgreeButton()->GetText().GetString(), Localised("ACCEPT"));
    EXPECT_EQ(dialog->GetDeclineButton()->GetText().GetString(), Localised("DECLINE"));
    SClickAccess::Click(c.agree ? dialog->GetAgreeButton() : dialog->GetDeclineButton());
    EXPECT_FALSE(dialog->IsOpen());
    Frame();
    if (!c.agree)
    {
      EXPECT_TRUE(pact.GetPendingActions().empty());
      EXPECT_EQ(Player().GetDiploInfluence(), CFixedPoint(5));
      EXPECT_EQ(infoDialogs().size(), infosBefore);
    }
  }
  ASSERT_EQ(pact.GetPendingActions().size(), 1u) << "the proposal waits for the pact's voting";
  EXPECT_EQ(pact.GetPendingActions().front()->GetActor(), Tag("LKL"));
  EXPECT_EQ(Player().GetDiploInfluence(), CFixedPoint(5) - invite.GetCost());
  LocalisedText title = GetText(TEXT_TAG, "VOTING_STARTED_TITLE");
  title.SetArgument(CString("NAME"), pact.GetLocalisedName());
  const std::vector<std::string> infos = infoDialogs();
  EXPECT_NE(std::find(infos.begin(), infos.end(), title.ToString(GetDisplayGrammar()).GetString()), infos.end());

  // The levy concerns every member and needs no vote: sent at once, no dialog.
  const CDiplomaticOrganisationActionDefinition& levy = *table.GetDefinition(2);
  ASSERT_FALSE(levy.RequiresVote());
  const CFixedPoint influence = Player().GetDiploInfluence();
  View().RequestOrganisationAction(levy.GetId());
  EXPECT_EQ(FindOpenDialog<CStandardOrganisationActionDialog>(*m_Screen), nullptr);
  Frame();
  EXPECT_EQ(Player().GetDiploInfluence(), influence - levy.GetCost());
}

// Through SDL's queue: on the organisation tab the player picks Lakeland, presses the pact's action that goes to a
// vote and reads its dialog; Agree sends the proposal.
TEST_F(DiplomacyViewGLTest, APlayerProposesThePactsActionInItsDialogAndAgrees)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  CDiplomaticOrganisation& pact = NorthernPact();
  for (const CCountryTag& member : {Player().GetCountryTag(), Tag("WMA"), Tag("LKL")})
    pact.AddMember(member);
  Player().SetDiploInfluence(CFixedPoint(5));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_diplo"))));
  const uint32_t box = View().GetTabBox(CDiplomacyView::TAB_ORGANISATION)->GetDrawnPosition();
  ASSERT_NO_FATAL_FAILURE(ClickAt({static_cast<int16_t>(box & 0xFFFF) + 6, static_cast<int16_t>(box >> 16) + 6}));
  const CFactionCountryItem* lakeland = nullptr;
  for (int32_t index = 0; index < List().GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CFactionCountryItem*>(List().GetItem(index)); item != nullptr && item->GetCountry() == Tag("LKL"))
      lakeland = item;
  ASSERT_NE(lakeland, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*lakeland->GetWindow()->GetIcon("country_icon"))));
  const auto* action = dynamic_cast<const COrganisationActionItem*>(View().GetList("diploaction_list")->GetItem(0));
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->GetDefinition().RequiresVote());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*action->GetButton())));
  CStandardOrganisationActionDialog* dialog = FindOpenDialog<CStandardOrganisationActionDialog>(screen);
  ASSERT_NE(dialog, nullptr);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/diplomacy_organisation_action_dialog.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetAgreeButton())));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(pact.GetPendingActions().size(), 1u);
  EXPECT_EQ(pact.GetPendingActions().front()->GetRequester(), Player().GetCountryTag());
  EXPECT_EQ(pact.GetPendingActions().front()->GetActor(), Tag("LKL"));
}
