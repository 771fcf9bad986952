// The triggered modifiers view on the sample world: opened from the menu bar through SDL's queue, the rows of the
// modifiers that may apply to the player's country with their met conditions and whether they are in force, and
// the three sorts with their directions.
#include "screens/victory/triggeredmodifiersview.h"

#include "country/country.h"
#include "country/triggeredmodifier.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "screens/victory/victoryview.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TriggeredModifiersViewTest : public SdlClickTest<InGameScreenTest>
{
protected:
  CTriggeredModifiersView* View() const { return m_Screen->GetVictoryConditionsView()->GetTriggeredModifiersView(); }
  std::vector<std::string> RowKeys() const
  {
    std::vector<std::string> keys;
    for (const CTriggeredModifierItem* row : View()->GetRows())
      keys.push_back(row->GetModifier() != nullptr ? row->GetModifier()->GetKey().GetString() : "(none)");
    return keys;
  }
  static std::string Shown(const CFixedWindow* window, const char* name) { return Text(window, name); }
};
} // namespace

TEST_F(TriggeredModifiersViewTest, TheMenuBarButtonShowsThePlayersModifiersAndTheSortsTurnTheirDirection)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NE(View(), nullptr);
  EXPECT_FALSE(View()->IsVisible());
  screen.GetVictoryConditionsView()->Show();
  CButton* button = screen.GetMenuBar()->GetButton("menubar_modifiers_button");
  ASSERT_NE(button, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
  ASSERT_TRUE(View()->IsVisible());
  EXPECT_FALSE(screen.GetVictoryConditionsView()->IsVisible()) << "showing the modifiers hides the victory view";
  EXPECT_EQ(button->GetFrame(), 2);

  // The player is not Westmarch: its home front is no potential of the player's; the start date misses the
  // strain's one condition; the great power's empty trigger holds.
  ASSERT_NE(Player().GetCountryTag().GetTag(), std::string("WMA"));
  EXPECT_EQ(RowKeys(), (std::vector<std::string>{"great_power", "call_up_strain"})) << "icon order, then the table's";
  const struct
  {
    const char* key;
    const char* status;
    int32_t bar;
    bool active;
  } rows[] = {{"great_power", "\xA7Y" "0/0", 0, true}, {"call_up_strain", "\xA7Y" "0/1", 0, false}};
  for (const auto& r : rows)
  {
    const CTriggeredModifierItem* row = nullptr;
    for (const CTriggeredModifierItem* candidate : View()->GetRows())
      if (candidate->GetModifier()->GetKey().GetString() == r.key)
        row = candidate;
    ASSERT_NE(row, nullptr) << r.key;
    const CFixedWindow* window = row->GetWindow();
    EXPECT_EQ(Shown(window, "modifier_status"), r.status) << r.key;
    EXPECT_EQ(window->GetIcon("modifier_progress")->GetFrame(), r.bar) << r.key;
    EXPECT_EQ(Shown(window, "modifier_name"), row->GetModifier()->GetName().GetString());
    bool inForce = false;
    for (const CTriggeredModifier* source : Player().GetGlobalModifierSources())
      inForce = inForce || source == row->GetModifier();
    EXPECT_EQ(inForce, r.active) << r.key;
    EXPECT_EQ(window->GetIcon("pic_overlay_2")->IsVisible(), r.active) << r.key;
    EXPECT_EQ(window->GetIcon("pic_overlay_1")->IsVisible(), !r.active) << r.key;
    // The info icon and the status tell the conditions; the name does not.
    SToolTipText tip;
    EXPECT_TRUE(View()->GetTooltip(window->GetIcon("modifier_info"), tip)) << r.key;
    SToolTipText none;
    EXPECT_FALSE(View()->GetTooltip(window->GetInstantTextBox("modifier_name"), none)) << r.key;
  }

  // Name: A to Z, then Z to A; the share met: the highest first.
  std::vector<std::string> names;
  for (const CTriggeredModifierItem* row : View()->GetRows())
    names.push_back(row->GetModifier()->GetName().GetString());
  std::sort(names.begin(), names.end());
  const auto shownNames = [this]
  {
    std::vector<std::string> shown;
    for (const CTriggeredModifierItem* row : View()->GetRows())
      shown.push_back(row->GetModifier()->GetName().GetString());
    return shown;
  };
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*View()->GetWindow()->GetButton("sort_btn_name"))));
  EXPECT_EQ(shownNames(), names);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*View()->GetWindow()->GetButton("sort_btn_name"))));
  EXPECT_EQ(shownNames(), std::vector<std::string>(names.rbegin(), names.rend()));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*View()->GetWindow()->GetButton("sort_btn_goals_left"))));
  EXPECT_EQ(RowKeys(), (std::vector<std::string>{"call_up_strain", "great_power"})) << "most missing first";
  EXPECT_EQ(View()->GetSortColumn(), CTriggeredModifiersView::SORT_GOALS_LEFT);
  EXPECT_TRUE(View()->GetSortFlag());

  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/triggered_modifiers.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
  EXPECT_FALSE(View()->IsVisible());
  EXPECT_EQ(button->GetFrame(), 1);
}
