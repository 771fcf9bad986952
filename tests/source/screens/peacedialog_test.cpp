// The peace offer on the sample world: the dialog the diplomacy screen opens for a peace with Dunmere, its modes and
// term kinds, the terms picked on the map and ticked in the list kept in step with the proposal, its values and the
// map, the rows' figures and sorters, and Agree and Decline giving the map back. The player's hand (the screen, the
// action row, the map's provinces, Agree) travels through SDL's event queue.
#include "screens/diplomacy/peacedialog.h"

#include "ai/consoleswitches.h"
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/peaceaction.h"
#include "diplomacy/war.h"
#include "graphics/maptools.h"
#include "graphics/torgraphicalmap.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "province/province.h"
#include "province/surroundings.h"
#include "screens/diplomacy/countrylistitem.h"
#include "screens/diplomacy/diplomacyview.h"
#include "screens/diplomacy/diplomaticactionitem.h"
#include "screens/diplomacy/peaceofferitem.h"
#include "screens/topbar.h"
#include "script/keywords.h"
#include "source/screens/screenfixture.h"
#include "source/state/headlessfixture.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetString(); }

constexpr int32_t HIGHMOOR = 2;
constexpr int32_t AMBERTON = 3;
constexpr int32_t FENWICK = 4;
constexpr int32_t MILLFORD = 5;
constexpr int32_t DUNMERE = 9;

// The player's country at war with Dunmere, which also holds Lakeland's three provinces (Lakeland's cores) for the
// cases that need more of its land.
class PeaceDialogTest : public InGameScreenTest
{
protected:
  void TearDown() override
  {
    SetAcceptAction(false);
    InGameScreenTest::TearDown();
  }
  CInGameScreen& Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    StartWar(Player().GetCountryTag(), Tag("DUN"));
    // Whatever the start sent Dunmere has arrived.
    Player().GetRelation(Tag("DUN")).SetLastSendDiplomatDate(CTorDate());
    return *m_Screen;
  }
  CCountry& Player() const { return *m_Screen->GetPlayerTag().GetCountry(); }
  CCountry& Dunmere() const { return *Tag("DUN").GetCountry(); }
  CWar& War() const { return *Player().GetRelation(Tag("DUN")).GetWar(); }
  CDiplomacyView& View() const
  {
    return *dynamic_cast<CDiplomacyView*>(m_Screen->GetCountryView(CDiplomacyView::LIST_INDEX));
  }
  CMapTools& Tools() const { return m_Screen->GetGraphicalMap()->GetTools(); }
  static void GiveToDunmere(std::initializer_list<int32_t> ids)
  {
    const CTorDate today = State().GetCurrentDate();
    for (const int32_t id : ids)
    {
      State().GetProvince(id)->ChangeController(Tag("DUN"), today, true, false, false);
      State().GetProvince(id)->ChangeOwner(Tag("DUN"), today, true, false);
    }
  }
  // The diplomacy screen open on Dunmere, the peace dispatched from it.
  CPeaceOfferDiplomacyDialogue& Open()
  {
    m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
    Frame();
    View().SelectCountry(Tag("DUN"));
    View().OpenRequestDialog(CPeaceAction(Player().GetCountryTag(), Tag("DUN")));
    auto* dialog = FindOpenDialog<CPeaceOfferDiplomacyDialogue>(*m_Screen);
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  static std::vector<CPeaceOfferItem*> Entries(const CPeaceOfferDiplomacyDialogue& dialog)
  {
    return dialog.GetEntries();
  }
  static CPeaceOfferItem* Entry(const CPeaceOfferDiplomacyDialogue& dialog, int32_t province)
  {
    for (CPeaceOfferItem* entry : dialog.GetEntries())
      if (entry->GetProvince() == province)
        return entry;
    return nullptr;
  }
  static std::string Field(const CPeaceOfferItem& entry, const char* name) { return Text(entry.GetWindow(), name); }
  static bool IsDisabled(const CPeaceOfferDiplomacyDialogue& dialog, const char* button)
  {
    return dialog.GetWindow()->GetButton(button)->IsDisabled();
  }
  std::string Tooltip(CPeaceOfferDiplomacyDialogue& dialog, CGuiObject* element) const
  {
    SToolTipText tip;
    dialog.GetTooltip(tip, element);
    return tip.title.GetString() + (tip.text.IsEmpty() ? "" : " / " + tip.text.GetString());
  }
  float Values() const { return Player().GetPeaceTermTotalValue(); }

  CInGameScreen* m_Screen = nullptr;
};

TEST(PeaceDescriptionTest, TheWarScoreFindsItsBandAndBeyondTenItsVictoryOrDefeat)
{
  const std::pair<int32_t, const char*> bands[] = {
      {-10, "PEACEDESC_UNDECIDED"}, {0, "PEACEDESC_UNDECIDED"},  {10, "PEACEDESC_UNDECIDED"},
      {25, "PEACEDESC_UNDECIDED"},  {-25, "PEACEDESC_UNDECIDED"}, {50, "PEACEDESC_UNDECIDED"},
      {-50, "PEACEDESC_UNDECIDED"}, {11, "PEACEDESC_MARGINAL"},   {24, "PEACEDESC_MARGINAL"},
      {-11, "PEACEDESC_MARGINAL"},  {26, "PEACEDESC_CLEAR"},      {-49, "PEACEDESC_CLEAR"},
      {51, "PEACEDESC_OVERWHELMING"}, {-100, "PEACEDESC_OVERWHELMING"}};
  for (const auto& [score, key] : bands)
    EXPECT_STREQ(CPeaceOfferDiplomacyDialogue::GetDescriptionKey(score), key) << score;
  const std::pair<int32_t, const char*> scores[] = {
      {11, "PEACEDESC_VICTORY"}, {10, nullptr}, {-10, nullptr}, {-11, "PEACEDESC_DEFEAT"}};
  const auto named = [](const char* key) { return std::string(key == nullptr ? "none" : key); };
  for (const auto& [score, key] : scores)
    EXPECT_EQ(named(CPeaceOfferDiplomacyDialogue::GetScoreKey(score)), named(key)) << score;
}

TEST_F(PeaceDialogTest, TheDispatchOpensTheOfferAtTheBottomLeftOverTheMapInPickingMode)
{
  CInGameScreen& screen = Launch();
  Frame();
  CPeaceOfferDiplomacyDialogue& dialog = Open();
  EXPECT_FALSE(screen.IsAnyCountryViewOpen()) << "the player picks on the map";
  EXPECT_EQ(dialog.GetPosition().x, 0);
  EXPECT_EQ(dialog.GetPosition().y + dialog.GetWindow()->GetSize().y, screen.GetScreenSize().y);
  EXPECT_EQ(dialog.GetMode(), CPeaceAction::PEACEMODE_OFFER);
  EXPECT_EQ(dialog.GetTermKind(), CPeaceAction::TERMS_PROVINCES);
  EXPECT_EQ(dialog.GetListedCountry(), Player().GetCountryTag());
  EXPECT_EQ(dialog.GetLeftShield(), Player().GetCountryTag());
  EXPECT_EQ(dialog.GetRightShield(), Tag("DUN"));
  const int32_t score = War().GetWarScore(Player().GetCountryTag(), Tag("DUN"));
  EXPECT_EQ(Text(dialog.GetWindow(), "warscore"), std::to_string(score) + "%");
  EXPECT_EQ(dialog.GetAgreeButton()->GetText().GetString(), Localised("ACCEPT"));
  EXPECT_TRUE(IsDisabled(dialog, "AbolishCores")) << "demands only";
  EXPECT_TRUE(IsDisabled(dialog, "OverallGoals"));
  EXPECT_TRUE(Tools().IsActive());
  EXPECT_EQ(Tools().GetClickMode(), CMapTools::CLICK_HIGHLIGHT);
  EXPECT_EQ(screen.GetMapMode(), 21);
  EXPECT_TRUE(dialog.IsValid());

  ASSERT_NO_FATAL_FAILURE(Frame());
  dialog.OnDecline();
  Frame();
  EXPECT_TRUE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX)) << "the screen before comes back";
  EXPECT_EQ(FindOpenDialog<CPeaceOfferDiplomacyDialogue>(screen), nullptr);
}

// Demanding Dunmere's own province and two of the three it took from Lakeland: the highlighted provinces become
// entries applied at once, shown positive and stored negative, their cost in the actor's values; switching the mode
// drops them all.
TEST_F(PeaceDialogTest, HighlightedProvincesAreAppliedTermsUntilTheModeSwitchDropsThem)
{
  Launch();
  GiveToDunmere({AMBERTON, FENWICK, MILLFORD});
  Frame();
  CPeaceOfferDiplomacyDialogue& dialog = Open();
  dialog.SetDemandMode();
  EXPECT_EQ(dialog.GetListedCountry(), Tag("DUN"));
  ASSERT_TRUE(Tools().PickAt(DUNMERE));
  ASSERT_TRUE(Tools().PickAt(FENWICK));
  Frame();
  ASSERT_EQ(Entries(dialog).size(), 2u);
  const float dunmere = static_cast<float>(CalcWarValue(*State().GetProvince(DUNMERE)));
  const float fenwick = static_cast<float>(CalcWarValue(*State().GetProvince(FENWICK)));
  CPeaceOfferItem& entry = *Entry(dialog, DUNMERE);
  EXPECT_TRUE(entry.IsApplied());
  EXPECT_EQ(entry.GetCost(), -dunmere);
  EXPECT_EQ(Field(entry, "field_cost"), CString(dunmere, 1).GetString()) << "shown without its sign";
  EXPECT_EQ(Field(entry, "field_name"), "\xA7r" + State().GetProvince(DUNMERE)->GetName().GetString() + "\xA7w")
      << "a core of the listed country";
  EXPECT_EQ(Field(*Entry(dialog, FENWICK), "field_name"), State().GetProvince(FENWICK)->GetName().GetString());
  EXPECT_EQ(dialog.GetProposal().GetProvinceTerms().GetSize(), 2);
  EXPECT_EQ(Player().GetPeaceTermValue(CPeaceAction::TERMS_PROVINCES), -(dunmere + fenwick));
  EXPECT_EQ(dialog.GetProposal().GetInfamy(), CFixedPoint(5)) << "Fenwick is a core of the player's country";

  // The second click on a picked province releases it: its entry goes at the next frame.
  ASSERT_TRUE(Tools().PickAt(FENWICK));
  Entry(dialog, FENWICK)->OnUnchecked();
  Frame();
  ASSERT_EQ(Entries(dialog).size(), 1u);
  EXPECT_EQ(Values(), -dunmere);

  dialog.SetOfferMode();
  EXPECT_TRUE(dialog.GetProposal().GetProvinceTerms().IsEmpty());
  EXPECT_EQ(Values(), 0.0f);
  EXPECT_EQ(dialog.GetProposal().GetPrestige(), CFixedPoint());
  EXPECT_EQ(dialog.GetProposal().GetInfamy(), CFixedPoint());
  EXPECT_TRUE(Tools().GetHighlightList().empty());
  dialog.OnDecline();
}

// Lakeland's region, picked whole on the map, becomes an applied region entry; a province in it picked on its own
// adds no province entry. The region's tooltip lists its three provinces.
TEST_F(PeaceDialogTest, APickedRegionIsItsEntryAndItsProvincesAddNoneOfTheirOwn)
{
  Launch();
  GiveToDunmere({AMBERTON, FENWICK, MILLFORD});
  Frame();
  CPeaceOfferDiplomacyDialogue& dialog = Open();
  dialog.SetDemandMode();
  dialog.ShowRegionTerms();
  ASSERT_EQ(Tools().GetGranularity(), CMapTools::GRANULARITY_REGION);
  ASSERT_TRUE(Tools().PickAt(MILLFORD));
  Frame();
  CRegion* lakeland = State().GetProvince(MILLFORD)->GetRegion();
  CPeaceOfferItem* region = nullptr;
  for (CPeaceOfferItem* entry : Entries(dialog))
    if (entry->GetRegion() == lakeland)
      region = entry;
  ASSERT_NE(region, nullptr);
  EXPECT_TRUE(region->IsApplied()) << "picked on the map";
  EXPECT_TRUE(dialog.GetProposal().GetRegionTerms().Contains(lakeland));
  const std::string tip = region->GetTooltip().title.GetString();
  EXPECT_EQ(std::count(tip.begin(), tip.end(), '\n'), 4) << tip;
  for (const int32_t id : {AMBERTON, FENWICK, MILLFORD})
    EXPECT_NE(tip.find(State().GetProvince(id)->GetName().GetString() + "\xA7Y"), std::string::npos) << id;
  EXPECT_EQ(Values(), static_cast<float>(-GetRegionTermCost(*lakeland)));

  dialog.ShowProvinceTerms();
  ASSERT_TRUE(Tools().PickAt(DUNMERE));
  Frame();
  std::vector<int32_t> provinces;
  for (CPeaceOfferItem* entry : Entries(dialog))
    provinces.push_back(entry->GetProvince());
  EXPECT_EQ(provinces, std::vector<int32_t>{DUNMERE}) << "the region's provinces are highlighted, not listed";
  dialog.OnDecline();
}

// Lakeland may be set free from Dunmere's land: its entry, ticked, stays checked when the list comes back after
// another kind, and the proposal holds it once.
TEST_F(PeaceDialogTest, ATickedNationStaysCheckedAcrossKindsAndIsHeldOnce)
{
  Launch();
  GiveToDunmere({AMBERTON, FENWICK, MILLFORD});
  Frame();
  CPeaceOfferDiplomacyDialogue& dialog = Open();
  dialog.SetDemandMode();
  dialog.ShowLiberateTerms();
  std::vector<CPeaceOfferItem*> nations = Entries(dialog);
  ASSERT_FALSE(nations.empty()) << "Lakeland holds cores on Dunmere's land";
  CPeaceOfferItem* nation = nations.front();
  const CCountryTag freed = nation->GetCountry();
  nation->OnChecked();
  const float cost = nation->GetCost();
  dialog.ShowGoalTerms();
  dialog.ShowLiberateTerms();
  nation = Entries(dialog).front();
  EXPECT_EQ(nation->GetCountry(), freed);
  EXPECT_TRUE(nation->IsApplied());
  EXPECT_TRUE(nation->GetCheckBox()->IsChecked());
  nation->Apply();
  EXPECT_EQ(dialog.GetProposal().GetLiberateCountryTerms().GetSize(), 1);
  EXPECT_EQ(Player().GetPeaceTermValue(CPeaceAction::TERMS_LIBERATE), cost);
  EXPECT_EQ(Field(*nation, "field_infamy"), "1.0");
  EXPECT_EQ(Field(*nation, "field_prestige"), "-1.0");
  dialog.OnDecline();
}

// The goals need their war score (here none is reached: the war has just begun) unless the console's switch lets the
// AI accept everything; the puppet state's infamy is a quarter of each land province's.
TEST_F(PeaceDialogTest, TheGoalsWaitForTheirWarScoreAndThePuppetStateCostsAQuarter)
{
  Launch();
  // Westmarch's two provinces, cores of its own and of Lakeland's.
  GiveToDunmere({1, 2});
  Frame();
  CPeaceOfferDiplomacyDialogue& dialog = Open();
  dialog.SetDemandMode();
  dialog.ShowGoalTerms();
  std::vector<CPeaceOfferItem*> goals = Entries(dialog);
  ASSERT_EQ(goals.size(), 5u);
  for (CPeaceOfferItem* goal : goals)
  {
    SCOPED_TRACE(goal->GetGoal());
    const bool reached = dialog.GetWarScore() >= CPeaceAction::GetGoalCost(goal->GetGoal());
    EXPECT_EQ(goal->IsSelectable(), reached);
    if (!reached)
    {
      LocalisedText why = GetText(TEXT_TAG, "PEACEITEM_DISABLED");
      why.SetArgument(CString("WARSCORE"), CString(dialog.GetWarScore()));
      why.SetArgument(CString("TOTAL"), CString(CPeaceAction::GetGoalCost(goal->GetGoal())));
      EXPECT_EQ(goal->GetTooltip().title.GetString(), why.ToString(GetDisplayGrammar()).GetString());
    }
    EXPECT_EQ(goal->GetCost(), -static_cast<float>(CPeaceAction::GetGoalCost(goal->GetGoal())));
    EXPECT_EQ(Field(*goal, "field_cost"), std::to_string(CPeaceAction::GetGoalCost(goal->GetGoal())));
  }
  // Dunmere controls three land provinces, none a core of the player's country: 5.000 infamy each.
  EXPECT_EQ(goals[CPeaceAction::GOAL_ANNEX]->GetInfamy(), CFixedPoint(15));
  EXPECT_EQ(goals[CPeaceAction::GOAL_PUPPET]->GetInfamy(), CFixedPoint::FromRaw(3 * 1250));
  EXPECT_EQ(goals[CPeaceAction::GOAL_HUMILIATE]->GetInfamy(), CFixedPoint(1));

  SetAcceptAction(true);
  dialog.ShowGoalTerms();
  for (CPeaceOfferItem* goal : Entries(dialog))
    EXPECT_TRUE(goal->IsSelectable()) << goal->GetGoal();
  dialog.OnDecline();
}

// The rows' figures as the player reads them, made directly with the costs the dialog would give.
TEST_F(PeaceDialogTest, ARowShowsItsCostAndWhatTheTakingCountryGetsForIt)
{
  Launch();
  Frame();
  CPeaceOfferDiplomacyDialogue& dialog = Open();
  dialog.SetDemandMode();
  CInGameIdler* idler = m_Screen;
  // Eastgate is a core of the player's country, the taker in a demand; Dunmere is its country's capital, Highmoor
  // nobody's capital and no core of the player's country.
  const int32_t eastgate = 6;
  ASSERT_TRUE(State().GetProvince(eastgate)->IsCoreOf(Player().GetCountryTag()));
  ASSERT_EQ(Dunmere().GetCapitalId(), DUNMERE);
  ASSERT_FALSE(State().GetProvince(HIGHMOOR)->IsCoreOf(Player().GetCountryTag()));
  struct SCase
  {
    const char* name;
    std::unique_ptr<CPeaceOfferItem> row;
    const char* cost;
    const char* infamy;
    const char* prestige;
  };
  SCase cases[] = {
      {"a demanded province of war value 7",
       std::make_unique<CPeaceOfferItem>(idler, &dialog, CPeaceAction::TERMS_PROVINCES, HIGHMOOR, -7.0f), "7.0",
       "5.0", "-5.0"},
      {"a demanded capital",
       std::make_unique<CPeaceOfferItem>(idler, &dialog, CPeaceAction::TERMS_PROVINCES, DUNMERE, -4.0f), "4.0",
       "5.0", "-6.0"},
      {"a province where the taker holds a core",
       std::make_unique<CPeaceOfferItem>(idler, &dialog, CPeaceAction::TERMS_PROVINCES, eastgate, -2.0f), "2.0",
       "0.0", "0.0"},
      {"a vassal released for 3", std::make_unique<CPeaceOfferItem>(idler, &dialog, CPeaceAction::TERMS_RELEASE,
                                                                   Tag("LKL"), -3.0f),
       "-3.0", "1.0", "-1.0"},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Field(*c.row, "field_cost"), c.cost);
    EXPECT_EQ(Field(*c.row, "field_infamy"), c.infamy);
    EXPECT_EQ(Field(*c.row, "field_prestige"), c.prestige);
    EXPECT_FALSE(c.row->IsApplied());
  }
  EXPECT_EQ(cases[0].row->GetCost(), -7.0f);
  dialog.OnDecline();
}

// Rows of empty names keep their arrival order; the cost and infamy sorters, flag off, end ascending with equal keys
// in arrival order.
TEST_F(PeaceDialogTest, TheSortersPutTheRowsInAscendingOrderAndEqualKeysInArrivalOrder)
{
  Launch();
  Frame();
  CPeaceOfferDiplomacyDialogue& dialog = Open();
  CInGameIdler* idler = m_Screen;
  std::vector<std::unique_ptr<CPeaceOfferItem>> rows;
  for (const float cost : {3.0f, 1.0f, 3.0f, 2.0f})
    rows.push_back(std::make_unique<CPeaceOfferItem>(idler, &dialog, CPeaceAction::TERMS_PROVINCES, DUNMERE, cost));
  const auto order = [&](const CPeaceDialogComparator& sorter)
  {
    std::list<CPeaceOfferItem*> sorted;
    for (const auto& row : rows)
      InsertSorted(sorted, row.get(), sorter);
    std::vector<size_t> arrival;
    for (CPeaceOfferItem* row : sorted)
      for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].get() == row)
          arrival.push_back(i);
    return arrival;
  };
  EXPECT_EQ(order(CPeaceDialogNameComparator(false)), (std::vector<size_t>{0, 1, 2, 3}));
  EXPECT_EQ(order(CPeaceDialogCostComparator(false)), (std::vector<size_t>{1, 3, 0, 2}));
  EXPECT_EQ(order(CPeaceDialogCostComparator(true)), (std::vector<size_t>{0, 2, 3, 1}));
  EXPECT_EQ(order(CPeaceDialogInfamyComparator(false)), (std::vector<size_t>{0, 1, 2, 3})) << "all 5.000";
  rows.clear();
  dialog.OnDecline();
}

// Every province of the recipient highlighted disables Agree ("PO_DEMAND_ALL"); a recipient without land is
// disabled as soon as one province is highlighted. In a defender-limited war the map's kinds are closed.
TEST_F(PeaceDialogTest, AgreeWaitsForAPeaceThatLeavesTheRecipientLandAndLimitedWarsPickNothing)
{
  Launch();
  Frame();
  {
    CPeaceOfferDiplomacyDialogue& dialog = Open();
    dialog.SetDemandMode();
    ASSERT_TRUE(Tools().PickAt(DUNMERE));
    Frame();
    EXPECT_TRUE(dialog.GetAgreeButton()->IsDisabled()) << "Dunmere holds that one province alone";
    EXPECT_EQ(Tooltip(dialog, dialog.GetAgreeButton()), Localised("PO_DEMAND_ALL"));
    dialog.OnDecline();
    Frame();
  }
  {
    CPeaceOfferDiplomacyDialogue& dialog = Open();
    EXPECT_EQ(Tooltip(dialog, dialog.GetAgreeButton()), "") << "enabled";
    // Offer mode: the player's own land is listed; Dunmere owning none leaves nothing to make peace with.
    const CTorDate today = State().GetCurrentDate();
    State().GetProvince(DUNMERE)->ChangeOwner(Player().GetCountryTag(), today, true, false);
    ASSERT_TRUE(Tools().PickAt(6));
    Frame();
    EXPECT_TRUE(dialog.GetAgreeButton()->IsDisabled());
    State().GetProvince(DUNMERE)->ChangeOwner(Tag("DUN"), today, true, false);
    dialog.OnDecline();
    Frame();
  }
  War().SetDefensiveLimited(true);
  CPeaceOfferDiplomacyDialogue& dialog = Open();
  EXPECT_TRUE(IsDisabled(dialog, "DemandProvinces"));
  EXPECT_TRUE(IsDisabled(dialog, "DemandRegions"));
  EXPECT_FALSE(Tools().IsActive()) << "nothing is picked on the map";
  EXPECT_EQ(Tooltip(dialog, dialog.GetWindow()->GetButton("DemandProvinces")), Localised("NOTAVAIL_LIMITEDWAR"));
  dialog.ShowReleaseTerms();
  EXPECT_FALSE(IsDisabled(dialog, "ReleaseNation"));
  War().SetDefensiveLimited(false);
  dialog.OnDecline();
}

TEST_F(PeaceDialogTest, TheButtonsExplainThemselvesByModeAndTheSortHeadersByKey)
{
  Launch();
  Frame();
  CPeaceOfferDiplomacyDialogue& dialog = Open();
  CFixedWindow& window = *dialog.GetWindow();
  LocalisedText offer = GetText(TEXT_TAG, "MAKE_OFFER");
  offer.SetArgument(CString("COUNTRY"), Tag("DUN").GetName());
  struct SCase
  {
    const char* element;
    std::string offer;
    std::string demand;
  };
  const SCase cases[] = {
      {"OfferPeace", offer.ToString(GetDisplayGrammar()).GetString(), offer.ToString(GetDisplayGrammar()).GetString()},
      {"DemandPeace", Localised("MAKE_DEMAND"), Localised("MAKE_DEMAND")},
      {"DemandProvinces", Localised("BTN_OFFERPROV") + " / " + Localised("BTN_OFFERPROV_B"),
       Localised("BTN_DEMANDPROV") + " / " + Localised("BTN_DEMANDPROV_B")},
      {"DemandRegions", Localised("BTN_OFFERREG"), Localised("BTN_DEMANDREG")},
      {"AbolishCores", Localised("NOTAVAIL_OFFER"), Localised("BTN_ABOLISHCORE")},
      {"OverallGoals", Localised("NOTAVAIL_OFFER"), Localised("BTN_OVERALLGOAL")},
      {"ReleaseNation", Localised("BTN_RELEASENATION"), Localised("BTN_RELEASENATION")},
      {"sortby_cost", Localised("COST_SORT"), Localised("COST_SORT")},
      {"sortby_infamy", Localised("INFAMY_SORT"), Localised("INFAMY_SORT")},
  };
  for (const bool demand : {false, true})
  {
    if (demand)
      dialog.SetDemandMode();
    for (const SCase& c : cases)
      EXPECT_EQ(Tooltip(dialog, window.GetButton(c.element)), demand ? c.demand : c.offer) << c.element << demand;
  }
  EXPECT_EQ(Tooltip(dialog, window.GetInstantTextBox("DemandPeace_label")), Localised("MAKE_DEMAND"));
  EXPECT_EQ(window.GetButton("DemandProvinces")->GetText().GetString(), Localised("BTN_DEMANDPROV"));
  dialog.OnDecline();
}

// Agree posts the proposal and Decline nothing; both leave the map with nothing highlighted or picked, picking off,
// no province selected, and the actor's values as every machine holds them.
TEST_F(PeaceDialogTest, AgreeAndDeclineGiveTheMapBackAndOnlyAgreeSendsThePeace)
{
  CInGameScreen& screen = Launch();
  GiveToDunmere({AMBERTON, FENWICK, MILLFORD});
  screen.SelectMapMode(1);
  Frame();
  for (const bool agree : {false, true})
  {
    SCOPED_TRACE(agree ? "agree" : "decline");
    CPeaceOfferDiplomacyDialogue& dialog = Open();
    dialog.SetDemandMode();
    dialog.ShowRegionTerms();
    ASSERT_TRUE(Tools().PickAt(DUNMERE));
    screen.GetSelection().Add(*State().GetProvince(6));
    Frame();
    ASSERT_FALSE(Tools().GetPickedRegions().empty());
    ASSERT_NE(Values(), 0.0f);
    if (agree)
      dialog.OnAgree();
    else
      dialog.OnDecline();
    EXPECT_TRUE(Tools().GetHighlightList().empty());
    EXPECT_TRUE(Tools().GetPickedRegions().empty());
    EXPECT_FALSE(Tools().IsActive());
    EXPECT_EQ(Tools().GetGranularity(), CMapTools::GRANULARITY_PROVINCE);
    EXPECT_EQ(screen.GetSelectedProvince(), nullptr);
    EXPECT_EQ(Values(), 0.0f) << "given back before the command runs";
    EXPECT_EQ(screen.GetMapMode(), 1) << "the map mode before";
    Frame();
    EXPECT_EQ(Player().HasDiplomatEnroute(Tag("DUN")), agree) << "the proposal ran only when agreed";
  }
}

// The war ends while the player writes the terms: the dialog closes unsent and gives the map back.
TEST_F(PeaceDialogTest, APeaceWithoutAWarLeftClosesUnsent)
{
  CInGameScreen& screen = Launch();
  Frame();
  CPeaceOfferDiplomacyDialogue& dialog = Open();
  dialog.SetDemandMode();
  ASSERT_TRUE(Tools().PickAt(DUNMERE));
  Frame();
  ASSERT_NE(FindOpenDialog<CPeaceOfferDiplomacyDialogue>(screen), nullptr);
  EndWar(Player().GetCountryTag(), Tag("DUN"));
  Frame();
  EXPECT_EQ(FindOpenDialog<CPeaceOfferDiplomacyDialogue>(screen), nullptr);
  EXPECT_TRUE(Tools().GetHighlightList().empty());
  EXPECT_FALSE(Tools().IsActive());
  EXPECT_FALSE(Player().HasDiplomatEnroute(Tag("DUN"))) << "nothing sent";
}

// The save holds nothing of an open dialog (its terms, the actor's values); dropped unanswered, as the game screen's
// end drops it before a load, it leaves the map without picks.
TEST_F(PeaceDialogTest, AnOpenDialogIsNotSavedAndItsEndLeavesTheMapClear)
{
  Launch();
  GiveToDunmere({AMBERTON, FENWICK, MILLFORD});
  Frame();
  MemoryWriter before(false);
  before.Writer().WriteGameState(State());
  {
    const CPeaceAction peace(Player().GetCountryTag(), Tag("DUN"));
    auto dialog = std::make_unique<CPeaceOfferDiplomacyDialogue>(m_Screen, peace);
    dialog->SetDemandMode();
    dialog->ShowRegionTerms();
    ASSERT_TRUE(Tools().PickAt(DUNMERE));
    ASSERT_TRUE(dialog->Update());
    ASSERT_NE(Values(), 0.0f);
    MemoryWriter open(false);
    open.Writer().WriteGameState(State());
    EXPECT_EQ(FirstDifference(before.Bytes(), open.Bytes()), "");
  }
  EXPECT_TRUE(Tools().GetHighlightList().empty());
  EXPECT_TRUE(Tools().GetPickedRegions().empty());
  EXPECT_FALSE(Tools().IsActive());
  EXPECT_EQ(Values(), 0.0f);
}

// A game saved while the player picks terms loads with the map given back: the player's road to the load (the front
// end first) ends the screen and its dialog, and the screen built over the loaded game finds nothing highlighted or
// picked and no dialog.
TEST_F(PeaceDialogTest, AGameSavedWhileTermsArePickedLoadsWithTheMapClear)
{
  Launch();
  GiveToDunmere({AMBERTON, FENWICK, MILLFORD});
  Frame();
  CPeaceOfferDiplomacyDialogue& dialog = Open();
  dialog.SetDemandMode();
  ASSERT_TRUE(Tools().PickAt(DUNMERE));
  dialog.ShowRegionTerms();
  ASSERT_TRUE(Tools().PickAt(MILLFORD));
  ASSERT_TRUE(dialog.Update());
  ASSERT_FALSE(Tools().GetHighlightList().empty());
  ASSERT_FALSE(Tools().GetPickedRegions().empty());

  m_Screen = nullptr;
  m_Application->SetIdler(new CFrontEnd(GetTorGraphics(), m_Application->GetGui(), m_Application.get(), {}));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(LoadTheGameAsSaved());
  m_Screen = &StartBuilt(Build());
  EXPECT_TRUE(Tools().GetHighlightList().empty());
  EXPECT_TRUE(Tools().GetPickedRegions().empty());
  EXPECT_FALSE(Tools().IsActive());
  EXPECT_EQ(FindOpenDialog<CPeaceOfferDiplomacyDialogue>(*m_Screen), nullptr);
  EXPECT_EQ(Values(), 0.0f) << "the actor's values are the dialog's machine's own and are not saved";
}

// The player's hand: the diplomacy screen from the top bar, Dunmere by its flag, the peace from the action list,
// the demand, two provinces clicked on the map (the picture), Agree.
class PeaceDialogGLTest : public SdlClickTest<PeaceDialogTest>
{
protected:
  // A point of the province away from the screen's edges and off its units' counters; (-1, -1) for none.
  CPoint<int32_t> LandOf(int32_t province) const
  {
    for (int32_t y = 120; y < 600; y += 6)
      for (int32_t x = 460; x < 1000; x += 6)
      {
        CSelection none;
        bool hit = false;
        int32_t picked = 0;
        const CSelectable* object =
            GetTorGraphicalMap()->PickUnit(static_cast<float>(x), static_cast<float>(y), none, hit, picked);
        if (object == State().GetProvince(province) && picked == province)
          return {x, y};
      }
    return {-1, -1};
  }
};

TEST_F(PeaceDialogGLTest, APlayerDemandsTwoProvincesPickedOnTheMapAndAgrees)
{
  CInGameScreen& screen = Launch();
  GiveToDunmere({AMBERTON, FENWICK, MILLFORD});
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_diplo"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX));
  CCountryListItemBase* dunmere = nullptr;
  CGuiListbox& list = *View().GetList("country_listbox");
  for (int32_t index = 0; index < list.GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CCountryListItemBase*>(list.GetItem(index));
        item != nullptr && item->GetCountry() == Tag("DUN"))
      dunmere = item;
  ASSERT_NE(dunmere, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dunmere->GetWindow()->GetIcon("country_icon"))));
  CDiplomaticActionItem* peace = nullptr;
  CGuiListbox& actions = *View().GetList("diploaction_list");
  for (int32_t index = 0; index < actions.GetItemCount(); ++index)
    if (auto* row = dynamic_cast<CDiplomaticActionItem*>(actions.GetItem(index));
        row != nullptr && row->GetAction().GetKindKeyword() == KEYWORD_PEACE_ACTION)
      peace = row;
  ASSERT_NE(peace, nullptr);
  ASSERT_FALSE(peace->GetButton()->IsDisabled());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*peace->GetButton())));
  auto* dialog = FindOpenDialog<CPeaceOfferDiplomacyDialogue>(screen);
  ASSERT_NE(dialog, nullptr);
  ASSERT_FALSE(screen.IsAnyCountryViewOpen());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetWindow()->GetButton("DemandPeace"))));
  ASSERT_EQ(dialog->GetMode(), CPeaceAction::PEACEMODE_DEMAND);

  // The provinces in sight of the camera.
  const CPoint<int32_t> at = State().GetProvince(FENWICK)->GetTemplate()->GetUnitPosition();
  screen.GetMapCamera()->SetHeight(80.0f);
  screen.GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  ASSERT_TRUE(m_Application->RunPass());
  for (const int32_t province : {FENWICK, MILLFORD})
  {
    const CPoint<int32_t> land = LandOf(province);
    ASSERT_NE(land.x, -1) << province;
    ASSERT_NO_FATAL_FAILURE(ClickAt(land));
  }
  EXPECT_EQ(Tools().GetHighlightList(), (std::vector<int32_t>{FENWICK, MILLFORD}));
  Mouse().SetPosition({1000, 20});
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(dialog->GetEntries().size(), 2u) << "the list follows the map at the next frame";
  EXPECT_EQ(dialog->GetProposal().GetProvinceTerms().GetSize(), 2);
  ExpectGoldenImage("screens/peace_offer_demand.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The pointer resting on the provinces' button: its tooltip comes from the dialog.
  Mouse().SetPosition(CentreOf(*dialog->GetWindow()->GetButton("DemandProvinces")));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(screen.GetLastTooltipText().GetString().rfind(Localised("BTN_DEMANDPROV"), 0), 0u)
      << screen.GetLastTooltipText().GetString();

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetAgreeButton())));
  EXPECT_EQ(FindOpenDialog<CPeaceOfferDiplomacyDialogue>(screen), nullptr);
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(Player().HasDiplomatEnroute(Tag("DUN"))) << "the proposal ran";
  EXPECT_TRUE(Tools().GetHighlightList().empty());
  EXPECT_TRUE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX));
}
} // namespace
