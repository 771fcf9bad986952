// The drawing tool's options from "bp_settings.txt": the sample file's colours become the arrow colours, a block
// given twice adds to its list, a tool without options answers none, and without the file every list is empty.
#include "orders/battleplantools.h"

#include "gfx/color.h"
#include "ingame/ingameidler.h"
#include "orders/battleplanmanager.h"
#include "source/commands/twoplayerstest.h"

#include <gtest/gtest.h>

namespace
{
using Tools = CBattlePlanToolSettings;
using BattlePlanToolsTest = TwoPlayersTest;

// These options are read through the game's own battle plan manager, so the counts below belong to
// the sample settings and have to change together with them.
TEST_F(BattlePlanToolsTest, TheSampleSettingsOfferColoursArrowsBordersAndIconsAndTheColoursBecomeTheArrowColours)
{
  const Tools& tools = GetBattlePlanManager(m_Game->GetIdler()).GetToolSettings();
  EXPECT_EQ(tools.GetOptionCount(Tools::TOOL_COLORS), 4);
  EXPECT_EQ(tools.GetOptionCount(Tools::TOOL_ARROWS), 2);
  EXPECT_EQ(tools.GetOptionCount(Tools::TOOL_BORDERS), 1);
  EXPECT_EQ(tools.GetOptionCount(Tools::TOOL_ICONS), 2);
  // The bare number 99 stands beside three tools without options: it must get the same zero, null
  // and empty icon, so a caller can ask without checking the tool first.
  for (const int32_t tool : {int32_t{Tools::TOOL_SELECT}, int32_t{Tools::TOOL_TEXT}, int32_t{Tools::TOOL_ERASE}, 99})
  {
    EXPECT_EQ(tools.GetOptionCount(tool), 0) << tool;
    EXPECT_EQ(tools.GetOption(tool, 0), nullptr) << tool;
    EXPECT_TRUE(tools.GetToolIcon(tool).IsEmpty()) << tool;
  }
  EXPECT_EQ(tools.GetToolIcon(Tools::TOOL_ARROWS), "GFX_bp_arrows");
  const auto* defend = dynamic_cast<const CBattlePlanToolIconsOption*>(tools.GetOption(Tools::TOOL_ICONS, 1));
  ASSERT_NE(defend, nullptr);
  EXPECT_EQ(defend->GetType(), "mi_defend");
  const auto* narrow = dynamic_cast<const CBattlePlanToolArrowOption*>(tools.GetOption(Tools::TOOL_ARROWS, 1));
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(narrow->GetType(), "ba_1c");
  EXPECT_EQ(narrow->GetName(), "BP_ARROW_NARROW");
  EXPECT_EQ(narrow->GetIndex(), 1);
  // Two arrows take the indices 0 and 1, so index 2 is the first one past the end and answers
  // null.
  EXPECT_EQ(tools.GetOption(Tools::TOOL_ARROWS, 2), nullptr);
  ASSERT_EQ(ArrowColorList::GetCount(), 4);
  const ColorValues blue = ArrowColorList::Get(1).GetComponents();
  EXPECT_FLOAT_EQ(blue.red, 0.2f);
  EXPECT_FLOAT_EQ(blue.green, 0.4f);
  EXPECT_FLOAT_EQ(blue.blue, 0.95f);
  EXPECT_FLOAT_EQ(blue.alpha, 1.0f);
  // The colour list is static and outlives the test, so it is emptied here for the tests that
  // follow.
  ArrowColorList::Clear();
}

TEST_F(BattlePlanToolsTest, ABlockGivenTwiceAddsToItsListAndTheCurrentOptionFollowsTheTool)
{
  // The options of both icon blocks share one list: mi_tank gets index 0 and mi_ship index 1. The
  // extra key "note" must not make the load fail.
  Put("battleplans/more.txt", R"(tool_icons = { icon = "GFX_a" option = { type = "mi_tank" name = "T" } note = 3 }
tool_icons = { icon = "GFX_b" option = { type = "mi_ship" } }
tool_color = { option = { red = 1 green = 0.5 blue = 0.25 } })");
  Tools tools(nullptr, nullptr);
  ASSERT_TRUE(tools.Load(CString("battleplans/more.txt")));
  ASSERT_EQ(tools.GetOptionCount(Tools::TOOL_ICONS), 2);
  EXPECT_EQ(tools.GetToolIcon(Tools::TOOL_ICONS), "GFX_b") << "the second icon replaces the first";
  EXPECT_EQ(tools.GetOption(Tools::TOOL_ICONS, 1)->GetIndex(), 1);
  EXPECT_EQ(tools.GetCurrentOption(), nullptr) << "the select tool has none";
  tools.SetTool(Tools::TOOL_ICONS);
  // The selection is given for a tool, and the current option is looked up from the tool and its
  // selection together: icons with index 1 lead to mi_ship.
  tools.SetSelectedOption(Tools::TOOL_ICONS, 1);
  const auto* ship = dynamic_cast<const CBattlePlanToolIconsOption*>(tools.GetCurrentOption());
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->GetType(), "mi_ship");
  tools.RegisterColors();
  ASSERT_EQ(ArrowColorList::GetCount(), 1);
  EXPECT_FLOAT_EQ(ArrowColorList::Get(0).GetComponents().blue, 0.25f);

  Tools none(nullptr, nullptr);
  EXPECT_FALSE(none.Load(CString("battleplans/missing.txt")));
  // Registering replaces the list instead of adding to it: the one colour from above goes and
  // nothing takes its place, so the count falls from 1 to 0.
  none.RegisterColors();
  EXPECT_EQ(ArrowColorList::GetCount(), 0);
  for (const int32_t tool : {Tools::TOOL_ARROWS, Tools::TOOL_BORDERS, Tools::TOOL_ICONS, Tools::TOOL_COLORS})
    EXPECT_EQ(none.GetOptionCount(tool), 0);
}
} // namespace
