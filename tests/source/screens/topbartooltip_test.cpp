// The top bar's tooltips: the money figure pointed at shows its income and taxes; the bar's other elements answer
// with their keys' texts, the pause's by whether the game is paused, the wars' with the enemies.
#include "screens/topbar.h"

#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using TopBarTooltipTest = SdlClickTest<InGameScreenTest>;

// The bar's element of the name, whatever its kind.
const CGuiObject* Element(const CFixedWindow& window, const char* name)
{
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
  Mouse().SetPosition({PackedX(at) + 12, PackedY(at) + 6});
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  SToolTipText pointed;
  screen.GetMouseTooltip(pointed);
  const CCountry& player = *screen.GetPlayerTag().GetCountry();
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
  screen.SetPaused(true);
  for (const SCase& c : {SCase{"topbar_menubutton", "Open the menu"}, SCase{"button_speedup", "Faster"},
                         SCase{"pause_bg", "Resume the game"}, SCase{"topbarbutton_statistics", "Statistics"},
                         SCase{"topbarbutton_economy", ""}})
  {
    const CGuiObject* element = Element(window, c.element);
    ASSERT_NE(element, nullptr) << c.element;
    EXPECT_EQ(bar.GetTooltip(element).title.GetStdString(), c.title) << c.element;
  }
  screen.SetPaused(false);
  EXPECT_EQ(bar.GetTooltip(Element(window, "pause_bg")).title, "Pause the game");

  // The wars: peace, then the enemies in red.
  const CGuiObject* status = Element(window, "diplo_status");
  ASSERT_NE(status, nullptr);
  CCountry& player = *screen.GetPlayerTag().GetCountry();
  bool atWar = false;
  for (const CCountry* other : State().GetCountries())
    atWar = atWar || (other != nullptr && other != &player && player.IsAtWarWith(other->GetCountryTag()));
  if (!atWar)
    EXPECT_EQ(bar.GetTooltip(status).title, "At peace");
  else
    EXPECT_EQ(bar.GetTooltip(status).title.GetStdString().rfind("At war with \xA7R", 0), 0u);
}
