// The spy card window on the sample world, opened by the menu bar's spy button and worked by clicks in SDL's
// queue: "buy" posting the recruitment and the new card's plate on the next frame, the buy rule and its tooltips,
// the plate's texts and skill points, the disband button by the mission state, and the disband confirmation.
#include "screens/spycards/spycardui.h"

#include "country/country.h"
#include "economy/goodspool.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "screens/spycards/intelactionconfirmdialog.h"
#include "screens/spycards/removespycardconfirmdialog.h"
#include "screens/spycards/spyactionentry.h"
#include "screens/spycards/spycardentry.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Resolves the key through the same text lookup and display grammar as the tooltip checks below,
// so expectations follow the loaded texts instead of fixed wording.
std::string Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()).GetString(); }

// The helpers change the player's country directly, without commands, so the window reflects such
// a change only after the next RunPass. Clicks go through the real buttons.
class SpyCardWindowTest : public SdlClickTest<InGameScreenTest>
{
protected:
  static CCountry& Player() { return *Tag("EGT").GetCountry(); }
  static void DropCards()
  {
    // Removing from the back keeps the index valid as the list shrinks: with two cards it removes
    // 1, then 0. An empty list is left alone.
    while (!Player().GetSpyCards().empty())
      Player().RemoveSpyCard(static_cast<int32_t>(Player().GetSpyCards().size()) - 1);
  }
  static void SetSpies(CFixedPoint spies) { Player().GetPool().Set(GOODS_SPIES, spies); }
  static CFixedPoint Spies() { return Player().GetPool().Get(GOODS_SPIES); }
  // Clicks the menu bar's button, so it toggles: a call while the window is open closes it. The
  // checks are EXPECT because gtest's ASSERT macros return void and cannot stand in a function
  // that returns a reference.
  CSpyCardUI& Open(CInGameScreen& screen)
  {
    CButton* spy = screen.GetMenuBar()->GetButton("menubar_spy");
    EXPECT_NE(spy, nullptr);
    if (spy != nullptr)
      ClickAt(CentreOf(*spy));
    EXPECT_TRUE(m_Application->RunPass());
    EXPECT_NE(screen.GetSpyCardWindow(), nullptr);
    return *screen.GetSpyCardWindow();
  }
  // A failed ASSERT leaves only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
  // to stop the test as well. It runs no pass of its own after the click; where a button posts a
  // command, the caller must run one before checking the result.
  void Press(CFixedWindow* window, const char* name)
  {
    ASSERT_NE(window, nullptr);
    CButton* button = window->GetButton(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->IsVisible()) << name;
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
  }
  // The index is the row in the card list, which follows the order the cards were added in. A row
  // of another type gives null through the dynamic_cast.
  static CSpyCardEntry* Plate(const CSpyCardUI& window, int32_t index)
  {
    return dynamic_cast<CSpyCardEntry*>(window.GetCardList()->GetItem(index));
  }
};
} // namespace

TEST_F(SpyCardWindowTest, BuyRecruitsACardWhosePlateShowsOnTheNextFrameAndDisbandingAsksFirst)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  DropCards();
  const CFixedPoint cost = CSpyCardUI::GetNextCardCost(0);
  // Paying the first card's price leaves exactly 3 spies, a remainder used twice below: to check
  // the amount charged and to show that the second card is out of reach.
  SetSpies(cost + CFixedPoint(3));
  CSpyCardUI& window = Open(screen);
  ASSERT_TRUE(window.IsVisible());
  EXPECT_EQ(window.GetCardList()->GetItemCount(), 0);
  // The button's frame mirrors the window's state: 2 while it is open, 1 once it is closed, as
  // checked at the end.
  EXPECT_EQ(screen.GetMenuBar()->GetButton("menubar_spy")->GetFrame(), 2);
  CButton* buy = window.GetWindow()->GetButton("buy");
  EXPECT_FALSE(buy->IsDisabledState());
  LocalisedText allowed = GetText(TEXT_TAG, CString("buy_allowed"));
  allowed.SetArgument(CString("COST"), CString(cost, 0));
  EXPECT_EQ(window.GetTooltip(buy).title, allowed.ToString(GetDisplayGrammar()));

  // The recruitment goes by command; its plate comes with the next frame.
  ASSERT_NO_FATAL_FAILURE(Press(window.GetWindow(), "buy"));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(Player().GetSpyCards().size(), 1u);
  EXPECT_EQ(Spies(), CFixedPoint(3));
  ASSERT_EQ(window.GetCardList()->GetItemCount(), 1);
  const CSpyCard& card = *Player().GetSpyCards().front();
  CSpyCardEntry& plate = *Plate(window, 0);
  CString upper = card.GetName();
  upper.ToUpper();
  // A super spy's name is wrapped in the markers \xA7R and \xA7W. Neither R nor W is a hex digit,
  // so each escape ends after A7 and the letter stays a character of its own.
  const bool super = CSpyCardDatabase::AccessInstance().GetCard(card.GetID())->IsSuperSpy();
  EXPECT_EQ(Text(plate.GetWindow(), "spyname"),
            super ? "\xA7R" + upper.GetString() + "\xA7W" : upper.GetString());
  EXPECT_EQ(Text(plate.GetWindow(), "spysignature"), card.GetName().GetString());
  EXPECT_EQ(Text(plate.GetWindow(), "spyrank"), std::to_string(card.GetSkill()));
  EXPECT_EQ(Text(plate.GetWindow(), "spy_codenumber"),
            "\"" + card.GetCodeName().GetString() + " " + card.GetSkillName().GetString() + "\"");
  // The box holds one item per skill point; the max keeps a negative skill from asking for a
  // negative count.
  EXPECT_EQ(plate.GetWindow()->GetListbox("skill_box")->GetItemCount(), std::max(card.GetSkill(), 0));
  EXPECT_EQ(plate.GetWindow()->GetIcon("icon_rank")->GetFrame(), card.GetSkill());
  EXPECT_FALSE(plate.GetWindow()->GetIcon("country_target_flag")->IsVisible());
  EXPECT_EQ(window.GetTooltip(plate.GetWindow()->GetButton("disband_button")).title.GetString(),
            Localised("spycard_disband"));
  EXPECT_TRUE(buy->IsDisabledState()) << "3 spies do not pay the second card";
  ExpectGoldenImage("screens/spycard_window.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // On a mission the card cannot be disbanded and shows its target's flag; back home, the next frame frees it.
  CSpyCard& owned = *Player().GetSpyCards().front();
  // The mission is set on the card itself, with no command. The plate reference taken earlier is
  // read again after the pass, so the test relies on the frame updating that plate in place
  // instead of rebuilding the list.
  owned.SetTarget(Tag("WMA"));
  owned.SetOnMission(true);
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(plate.GetWindow()->GetButton("disband_button")->IsDisabledState());
  EXPECT_TRUE(plate.GetWindow()->GetIcon("country_target_flag")->IsVisible());
  // Only the mission flag is cleared and the target stays set, so the disband button must follow
  // the flag, not the target.
  owned.SetOnMission(false);
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_FALSE(plate.GetWindow()->GetButton("disband_button")->IsDisabledState());

  // Disbanding asks first; agreeing removes the card by command and its plate with the next frame.
  ASSERT_NO_FATAL_FAILURE(Press(plate.GetWindow(), "disband_button"));
  auto* dialog = FindOpenDialog<CRemoveSpyCardConfirmDialog>(screen);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Player().GetSpyCards().size(), 1u) << "nothing before the answer";
  ASSERT_NO_FATAL_FAILURE(Press(dialog->GetWindow(), "AgreeButton"));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(Player().GetSpyCards().empty());
  EXPECT_EQ(window.GetCardList()->GetItemCount(), 0);

  // "cancel" and the spy button again close the window.
  ASSERT_NO_FATAL_FAILURE(Press(window.GetWindow(), "cancel"));
  EXPECT_FALSE(window.IsVisible());
  // The first call shows the window again and the second hides it. The old reference is used
  // throughout, so closing must hide the window and not destroy it.
  Open(screen);
  EXPECT_TRUE(window.IsVisible());
  Open(screen);
  EXPECT_FALSE(window.IsVisible());
  EXPECT_EQ(screen.GetMenuBar()->GetButton("menubar_spy")->GetFrame(), 1);
}

TEST_F(SpyCardWindowTest, BuyIsDisabledBelowThePriceOrAtTheMostCardsAndItsTooltipSaysWhy)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  DropCards();
  const int32_t most = CSpyCardUI::GetMaximumCards();
  // The one-card case must stay under the limit; with a limit of 1 it would be refused for the
  // number of cards instead of the price.
  ASSERT_GE(most, 2);
  // Every card in the cases shares one definition, 0 if the database has it and 1 otherwise.
  // Duplicates are fine here because only the number of cards matters.
  const int32_t definition = CSpyCardDatabase::AccessInstance().GetCard(0) != nullptr ? 0 : 1;
  struct SCase
  {
    const char* what;
    int32_t cards;
    int32_t spiesBelowPrice;  // in thousandths; negative: above the price
    bool enabled;
    const char* title;
    std::string second;
  };
  // Each row isolates one rule: stock exactly at the price is enough, a shortfall alone blocks,
  // and the limit blocks even with 5 spies above the price.
  const SCase cases[] = {
      {"no card, the stock at the price", 0, 0, true, "buy_allowed", ""},
      {"one card, 2.5 short", 1, 2500, false, "buy_not_allowed_cost", "2.50"},
      {"the most cards, a stock that would pay", most, -5000, false, "buy_not_allowed_max", ""},
  };
  CSpyCardUI& window = Open(screen);
  for (const SCase& c : cases)
  {
    DropCards();
    for (int32_t card = 0; card < c.cards; ++card)
      Player().AddSpyCard(std::make_unique<CSpyCard>(definition));
    // The price is that of the next card for the number already held. Raw 2500 is 2.5, so the
    // second case holds the price less 2.5 and the tooltip asks for 2.50; raw -5000 is subtracted,
    // giving the price plus 5.
    SetSpies(CSpyCardUI::GetNextCardCost(c.cards) - CFixedPoint::FromRaw(c.spiesBelowPrice));
    ASSERT_TRUE(m_Application->RunPass());
    ASSERT_EQ(window.GetCardList()->GetItemCount(), c.cards) << c.what;
    const CButton* buy = window.GetWindow()->GetButton("buy");
    EXPECT_EQ(!buy->IsDisabledState(), c.enabled) << c.what;
    const SToolTipText tip = window.GetTooltip(buy);
    // rfind from position 0 is a starts-with test. Only the first six bytes are compared, because
    // the shown title may have arguments filled in further on that the plain text lacks.
    EXPECT_EQ(tip.title.GetString().rfind(Localised(c.title).substr(0, 6), 0), 0u) << c.what << ": " << tip.title.GetString();
    if (!c.second.empty())
    {
      LocalisedText required = GetText(TEXT_TAG, CString("SPY_REQUIRED_COST"));
      required.SetArgument(CString("SPY"), CString(c.second.c_str()));
      EXPECT_EQ(tip.text, required.ToString(GetDisplayGrammar())) << c.what;
    }
  }
  // A click at the most cards posts nothing.
  window.OnBuy();
  // The last case left the most cards and a stock above the price, so only the limit can refuse.
  // The pass gives a wrongly posted command the chance to run before the cards are counted.
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(static_cast<int32_t>(Player().GetSpyCards().size()), most);
  DropCards();
}

TEST_F(SpyCardWindowTest, ActionsAreOrderedThroughTheConfirmationAtOnceOrAfterATargetPaintedOnTheMap)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  DropCards();
  // The master spy's action needs no target, the saboteur's aims at a country, the satellite's at a region.
  auto master = std::make_unique<CSpyCard>(2);
  master->SetSkill(8);
  Player().AddSpyCard(std::move(master));
  auto saboteur = std::make_unique<CSpyCard>(1);
  saboteur->SetSkill(2);
  Player().AddSpyCard(std::move(saboteur));
  // The stock is traced through the test: 5 spies, 3 after the master spy's action, 2 after the
  // saboteur's, 1 after the satellite's. Satellites go from 2 to 1.
  SetSpies(CFixedPoint(5));
  Player().GetPool().Set(GOODS_SATELLITES, CFixedPoint(2));
  CSpyCardUI& window = Open(screen);
  ASSERT_EQ(window.GetCardList()->GetItemCount(), 2);
  // Finds the plate's first action anew on each call, so no row pointer is kept across frames or
  // reopenings. A missing or empty list gives null.
  const auto action = [&](int32_t plate) -> CStandardlistboxItem*
  {
    CGuiListbox* list = Plate(window, plate)->GetWindow()->GetListbox("spyaction_list");
    return list != nullptr && list->GetItemCount() > 0 ? list->GetItem(0) : nullptr;
  };
  ASSERT_NE(action(0), nullptr);
  EXPECT_EQ(Text(action(1)->GetWindow(), "chance"), "40%");
  EXPECT_EQ(Text(action(1)->GetWindow(), "cost"), "1");
  EXPECT_FALSE(action(0)->GetWindow()->GetButton("select_action")->IsDisabledState());

  // No target: the confirmation at once; agreeing sends the spy and pays for it by command.
  ASSERT_NO_FATAL_FAILURE(Press(action(0)->GetWindow(), "select_action"));
  // Choosing an action hides the window, which is why each later step can call Open and have it
  // show instead of toggling it shut.
  EXPECT_FALSE(window.IsVisible());
  auto* dialog = FindOpenDialog<CIntelActionConfirmDialog>(screen);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(Press(dialog->GetWindow(), "AgreeButton"));
  ASSERT_TRUE(m_Application->RunPass());
  // FindSpyCard takes the card's definition id, here 2, and not its row, which is 0.
  EXPECT_TRUE(Player().FindSpyCard(2)->IsOnMission());
  EXPECT_EQ(Spies(), CFixedPoint(3));

  // A country target: the map paints, the player clicks an enemy's province, the confirmation names the
  // capital's country, and the spy goes there.
  Open(screen);
  ASSERT_TRUE(window.IsVisible());
  ASSERT_TRUE(action(0)->GetWindow()->GetButton("select_action")->IsDisabledState()) << "the master spy is away";
  ASSERT_NO_FATAL_FAILURE(Press(action(1)->GetWindow(), "select_action"));
  EXPECT_TRUE(window.m_SelectingTarget);
  EXPECT_TRUE(screen.GetGraphicalMap()->GetTools().IsActive());
  // 0 means none found yet, and the loop keeps the first match. LandOf must give a point with x of
  // at least 0, since the province has to be clicked on the screen.
  int32_t enemy = 0;
  for (const int32_t id : Tag("WMA").GetCountry()->GetOwnedProvinces())
    if (enemy == 0 && State().GetProvince(id)->GetTemplate()->IsLand() && LandOf(id).x >= 0)
      enemy = id;
  ASSERT_NE(enemy, 0) << "a Westmarch province on the screen";
  ASSERT_NO_FATAL_FAILURE(ClickAt(LandOf(enemy)));
  ASSERT_TRUE(m_Application->RunPass());
  dialog = FindOpenDialog<CIntelActionConfirmDialog>(screen);
  ASSERT_NE(dialog, nullptr);
  const CProvince* capital = Tag("WMA").GetCountry()->GetCapitalLocation();
  ASSERT_NE(capital, nullptr);
  // The clicked province only picks the country; the target becomes that country's capital. The
  // target country is the capital's controller, which need not be its owner.
  EXPECT_EQ(window.m_TargetProvince, capital->GetId());
  EXPECT_EQ(window.m_TargetCountry, capital->GetController());
  // Picking the target ends the painting, so later clicks on the map no longer choose one.
  EXPECT_FALSE(screen.GetGraphicalMap()->GetTools().IsActive());
  ASSERT_NO_FATAL_FAILURE(Press(dialog->GetWindow(), "AgreeButton"));
  ASSERT_TRUE(m_Application->RunPass());
  const CSpyCard* sent = Player().FindSpyCard(1);
  EXPECT_TRUE(sent->IsOnMission());
  EXPECT_EQ(sent->GetTarget(), capital->GetController());
  EXPECT_EQ(Spies(), CFixedPoint(2));

  // The satellite: a region painted; the confirmation takes a satellite (and, as ordered, a spy).
  Open(screen);
  CGuiListbox* satellites = window.GetSatelliteList();
  ASSERT_NE(satellites, nullptr);
  // There is a single row although the stock is 2, so the list does not hold one row per
  // satellite.
  ASSERT_EQ(satellites->GetItemCount(), 1);
  ASSERT_NO_FATAL_FAILURE(Press(satellites->GetItem(0)->GetWindow(), "sat_select_action"));
  ASSERT_NO_FATAL_FAILURE(ClickAt(LandOf(enemy)));
  ASSERT_TRUE(m_Application->RunPass());
  dialog = FindOpenDialog<CIntelActionConfirmDialog>(screen);
  ASSERT_NE(dialog, nullptr);
  // Here the clicked province counts directly: its own region is the target, with no detour
  // through the capital.
  EXPECT_EQ(window.m_TargetRegion, State().GetProvince(enemy)->GetRegion());
  ASSERT_NO_FATAL_FAILURE(Press(dialog->GetWindow(), "AgreeButton"));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(Player().GetPool().Get(GOODS_SATELLITES), CFixedPoint(1));
  EXPECT_EQ(Spies(), CFixedPoint(1));
  DropCards();
}

// Needs no screen or fixture, as BirthText is static and works from the card alone.
TEST(SpyCardTexts, TheBirthDateShowsTheMonthAndDayIndexes)
{
  CSpyCard card(0);
  CTorDate born;
  born.ParseText("1950.4.15");
  card.SetBirthDate(born);
  // Month and day are shown counted from zero while the year is unchanged: 1950.4.15 gives month 3
  // and day 14.
  EXPECT_EQ(CSpyCardEntry::BirthText(card), CString("1950.3.14"));
}
