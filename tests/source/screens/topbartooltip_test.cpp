// The top bar's tooltips: the money figure pointed at shows its income and taxes; the bar's other elements answer
// with their keys' texts, the pause's by whether the game is paused, the wars' with the enemies.
#include "screens/topbar.h"

#include "country/country.h"
#include "economy/countrygdp.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"

#include "nuclear/doomsdayclock.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using TopBarTooltipTest = SdlClickTest<InGameScreenTest>;

// The bar's element of the name, whatever its kind.
const CGuiObject* Element(const CFixedWindow& window, const char* name)
{
  // The first lookup that knows the name answers, so a child found by FindChild wins over an icon,
  // list or text of the same name. A name that none of the five lookups knows gives null, which a
  // caller has to check.
  if (const CGuiObject* child = window.FindChild(name))
    return child;
  if (const CGuiObject* icon = window.GetIcon(name))
    return icon;
  if (const CGuiObject* list = window.GetListbox(name))
    return list;
  if (const CGuiObject* text = window.GetInstantTextBox(name))
    return text;
  return window.GetTextBox(name);
}
} // namespace

TEST_F(TopBarTooltipTest, TheMoneyFigurePointedAtShowsTheIncomeAndTheTaxes)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CTopBar& bar = *screen.GetTopBar();
  const CInstantTextBox* money = bar.GetWindow()->GetInstantTextBox("money_number");
  ASSERT_NE(money, nullptr);
  const uint32_t at = money->GetDrawnPosition();
  // The drawn position holds both coordinates in one number, so they are unpacked before the
  // offset is added. The 12 and 6 put the pointer inside the figure instead of on its corner.
  Mouse().SetPosition({PackedX(at) + 12, PackedY(at) + 6});
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  SToolTipText pointed;
  screen.GetMouseTooltip(pointed);
  const CCountry& player = *screen.GetPlayerTag().GetCountry();
  // The title is compared with the country's own text, so a change of its wording does not break
  // the test; of the longer text only the opening is fixed. rfind(x, 0) can match at position 0
  // alone, which makes it a test for "starts with".
  EXPECT_EQ(pointed.title, player.GetIncomeTooltip(2));
  EXPECT_EQ(pointed.text.GetStdString().rfind("Production tax: \xA7Y", 0), 0u) << pointed.text.GetStdString();
  ASSERT_NE(screen.GetTooltipBox(), nullptr);
  EXPECT_TRUE(screen.GetTooltipBox()->IsVisible());
  ExpectGoldenImage("screens/topbar_money_tooltip.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

TEST_F(TopBarTooltipTest, TheBarsElementsAnswerWithTheirTextsAndTheWarsWithTheEnemies)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  const CTopBar& bar = *screen.GetTopBar();
  const CFixedWindow& window = *bar.GetWindow();
  struct SCase
  {
    const char* element;
    std::string title;
  };
  // The paused state has to be set before the loop, because the text expected of "pause_bg" is the
  // one for a paused game.
  screen.SetPaused(true);
  for (const SCase& c : {SCase{"topbar_menubutton", "Open the menu"}, SCase{"button_speedup", "Faster"},
                         SCase{"pause_bg", "Resume the game"}, SCase{"topbarbutton_statistics", "Statistics"},
                         SCase{"topbarbutton_economy", ""}})
  {
    const CGuiObject* element = Element(window, c.element);
    ASSERT_NE(element, nullptr) << c.element;
    EXPECT_EQ(bar.GetTooltip(element).title.GetStdString(), c.title) << c.element;
  }
  // No pass runs between the change and the question, so the bar has to go by the paused state at
  // the time of asking. The element needs no null check here, as the loop has just found it.
  screen.SetPaused(false);
  EXPECT_EQ(bar.GetTooltip(Element(window, "pause_bg")).title, "Pause the game");

  // The wars: peace, then the enemies in red.
  const CGuiObject* status = Element(window, "diplo_status");
  ASSERT_NE(status, nullptr);
  CCountry& player = *screen.GetPlayerTag().GetCountry();
  // Whether the player starts at war depends on the sample world, so the test works it out from
  // the countries and then expects the matching text. Empty places in the list and the player
  // itself are passed over.
  bool atWar = false;
  for (const CCountry* other : State().GetCountries())
    atWar = atWar || (other != nullptr && other != &player && player.IsAtWarWith(other->GetCountryTag()));
  if (!atWar)
    EXPECT_EQ(bar.GetTooltip(status).title, "At peace");
  else
    EXPECT_EQ(bar.GetTooltip(status).title.GetStdString().rfind("At war with \xA7R", 0), 0u);
}

TEST_F(TopBarTooltipTest, TheFiguresTellWhatTheyAreMadeOf)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  const CTopBar& bar = *screen.GetTopBar();
  const CFixedWindow& window = *bar.GetWindow();
  CCountry& player = *screen.GetPlayerTag().GetCountry();
  const auto tip = [&](const char* name)
  {
    const CGuiObject* element = Element(window, name);
    // ASSERT_NE leaves with a plain return and cannot stand in a lambda that returns a value. A
    // missing element is therefore recorded as a failure and answered with an empty tooltip, and
    // the test goes on without reading through null.
    EXPECT_NE(element, nullptr) << name;
    return element != nullptr ? bar.GetTooltip(element) : SToolTipText();
  };
  // The hex escape ends before G, R and W because none of them is a hex digit; a letter from A to
  // F would be read as part of the number.
  const std::string G = "\xA7G", R = "\xA7R", W = "\xA7W";

  // The gross product's sectors; a negative factory part in red without a sign, a zero one with "+".
  CCountryGDP& gdp = player.GetGDP();
  struct SGdp
  {
    int32_t factory;
    std::string text;
  };
  // Raw values count thousandths, so 300 is shown as 0.30 and 500 as 0.50. Both stay for all four
  // cases, and the total is the factory part plus 800: -100 gives 700, a green +0.70 beside a red
  // factory figure, while -900 gives -100, red in both.
  gdp.SetBase(CCountryGDP::SERVICES, CFixedPoint::FromRaw(300));
  gdp.SetBase(CCountryGDP::CONSUMPTION, CFixedPoint::FromRaw(500));
  for (const SGdp& c : {SGdp{1200, "Factories: " + G + "+1.20" + W + "\nServices: " + G + "0.30" + W + "\nConsumption: " + G +
                                       "0.50" + W + "\nGross product: " + G + "+2.00" + W + "\n"},
                        SGdp{-100, "Factories: " + R + "-0.10" + W + "\nServices: " + G + "0.30" + W + "\nConsumption: " + G +
                                       "0.50" + W + "\nGross product: " + G + "+0.70" + W + "\n"},
                        SGdp{-900, "Factories: " + R + "-0.90" + W + "\nServices: " + G + "0.30" + W + "\nConsumption: " + G +
                                       "0.50" + W + "\nGross product: " + R + "-0.10" + W + "\n"},
                        SGdp{0, "Factories: " + G + "+0.00" + W + "\nServices: " + G + "0.30" + W + "\nConsumption: " + G +
                                    "0.50" + W + "\nGross product: " + G + "+0.80" + W + "\n"}})
  {
    gdp.SetBase(CCountryGDP::PRODUCTION, CFixedPoint::FromRaw(c.factory));
    EXPECT_EQ(tip("gdp_number").title.GetStdString(), c.text) << c.factory;
  }

  // The flag, the prestige and its background tell the same rating; "is" or "is not" whatever the language.
  player.SetEconomyRating(CFixedPoint::FromRaw(1500));
  const SToolTipText rating = tip("player_flag");
  EXPECT_NE(rating.title.GetStdString().find("economy 1.5, military "), std::string::npos) << rating.title.GetStdString();
  EXPECT_NE(rating.title.GetStdString().find(", diplomacy " + CString(player.GetDiplomacyRating(), 1).GetStdString() + " of 10"),
            std::string::npos)
      << rating.title.GetStdString();
  EXPECT_EQ(rating.title.GetStdString().find('$'), std::string::npos) << "every argument filled";
  EXPECT_EQ(tip("prestige").title, rating.title);
  const std::string major = player.IsMajor() ? " is a major power" : " is not a major power";
  EXPECT_NE(rating.title.GetStdString().find(major), std::string::npos) << rating.title.GetStdString();
  EXPECT_EQ(rating.text.GetStdString().rfind("Prestige: ", 0), 0u) << rating.text.GetStdString();

  player.SetNoElection(true);
  EXPECT_EQ(tip("pol_election_year").title, "Elections are suspended");
  player.SetNoElection(false);
  EXPECT_EQ(tip("pol_election_year").title, "The next election");

  // Fuel's market line: nothing on offer is shown in red; the local factor after it.
  const std::string fuel = tip("fuel_number").text.GetStdString();
  // The pattern stops at the colour sign and leaves the colour letter open, because this test does
  // not set the amount on offer.
  EXPECT_EQ(fuel.rfind("On the market: \xA7", 0), 0u) << fuel;
  EXPECT_NE(fuel.find("\nLocal price factor: " + G), std::string::npos) << fuel;
  const std::string manpower = tip("manpower_number").title.GetStdString();
  EXPECT_NE(manpower.find(" to draft, "), std::string::npos) << manpower;
  EXPECT_EQ(manpower.find('$'), std::string::npos) << "every argument filled: " << manpower;
  EXPECT_EQ(tip("population_number").title.GetStdString().rfind("Population change \xA7", 0), 0u);
  EXPECT_NE(tip("prestige_number").title.GetStdString().find(" influence a month"), std::string::npos);

  // The clock's text ends with what the clock does to every country: more the further it has run down. The
  // sample bar has no overlay over its clock: the clock's icon stands in under the overlay's name.
  auto* clock = const_cast<CGuiObject*>(Element(window, "doomsday_clock"));
  ASSERT_NE(clock, nullptr);
  // The bar goes by the element's name, so renaming the icon is enough to get the overlay's text.
  // The name is put back below, or a later search for "doomsday_clock" would miss it.
  clock->SetName(CString("doomsday_clock_overlay"));
  const std::string danger = "The world's nuclear danger\n\n";
  std::vector<std::string> clockTexts;
  for (const int32_t minutes : {17, 7})
  {
    CDoomsdayClock::Set(minutes);
    clockTexts.push_back(bar.GetTooltip(clock).text.GetStdString());
    EXPECT_EQ(clockTexts.back().rfind(danger, 0), 0u) << clockTexts.back();
  }
  // The clock is set through static calls and belongs to no screen, so the 7 minutes could outlast
  // this test. Resetting it before the comparisons does no harm to them, because the texts were
  // already copied into strings.
  CDoomsdayClock::Reset();
  clock->SetName(CString("doomsday_clock"));
  EXPECT_EQ(clockTexts[0], danger) << "at 17 minutes nothing";
  EXPECT_GT(clockTexts[1].size(), danger.size()) << clockTexts[1];
  EXPECT_NE(clockTexts[1].find("+100.0%"), std::string::npos) << "0.1 a minute of ten minutes: " << clockTexts[1];
}
