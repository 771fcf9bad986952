/*
 * Drives the province editing modes with key codes and clicks on provinces, and reads the commands
 * they return as script text. The fixture fills the sample world with two countries and gives
 * province 3 a population between two sizes of edit, so that one edit is allowed and the next
 * larger one is refused. The long test walks a single editor object through its modes, so its
 * steps depend on their order: mode, population step, held country and chosen goods carry over
 * from one key to the next. The short test covers the environment variable behind the switch.
 */
#include "screens/editing/provinceediting.h"

#include "commands/provincecommands.h"
#include "economy/population.h"
#include "source/map/sampleworld.h"
#include "support/commandio.h"
#include "support/scriptio.h"
#include "system/windowmessages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{
// The sample world's map with the west owning 1 to 5 and the east 6 to 9.
class ProvinceEditingTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(SampleWorldTest::SetUp());
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    // The game state takes its countries from the database, so both tags are added before this
    // line, and provinces are handed out after it.
    CCurrentGameState::GetInstance()->SetCountries(*CCountryDataBase::GetInstance());
    Give(m_West, {1, 2, 3, 4, 5});
    Give(m_East, {6, 7, 8, 9});
    std::ifstream in(std::string(KESTREL_DATA_DIR) + "/common/population_templates.txt", std::ios::binary);
    CPopulationTemplateDataBase::GetInstance()->Load(
        *MakeReader(std::string(std::istreambuf_iterator<char>(in), {}), false, "population_templates.txt"));
    Province(3).GetPopulation().Reset(1);
    Province(3).GetPopulation().SetPopulation(50000);
    ASSERT_GE(Province(3).GetPopulation().GetTotalPopulation(), 10000);
    // The two bounds put the population in 10,000 to 99,999: taking away 10,000 is possible,
    // taking away 100,000 is not.
    ASSERT_LT(Province(3).GetPopulation().GetTotalPopulation(), 100000);
  }
  void TearDown() override
  {
    // The template database is a singleton filled in SetUp, so it is dropped here and the next
    // test loads it afresh.
    CPopulationTemplateDataBase::DestroyInstance();
    SampleWorldTest::TearDown();
  }
  // The command's text; empty for none.
  static std::string Text(const std::unique_ptr<CEditProvinceCommand>& edit)
  {
    return edit != nullptr ? TextOf(*edit) : "";
  }

  CCountryTag m_West;
  CCountryTag m_East;
};
} // namespace

TEST_F(ProvinceEditingTest, TheModesTakeKeysOnlyWhenSwitchedOnAndAClickMakesTheModesEdit)
{
  CProvinceEditing off(false, m_West);
  EXPECT_FALSE(off.OnKey(VK_F9, 3));
  EXPECT_EQ(off.OnClick(Province(3), false, false), nullptr);
  EXPECT_EQ(off.MakeNationalWatersEdit(), nullptr);

  CProvinceEditing editing(true, m_West);
  EXPECT_EQ(editing.OnClick(Province(3), false, false), nullptr) << "no mode yet";
  EXPECT_FALSE(editing.OnKey(VK_F12, 3));
  ASSERT_TRUE(editing.OnKey(VK_F9, 3));
  ASSERT_EQ(editing.GetMode(), CProvinceEditing::MODE_POPULATION);
  EXPECT_NE(Text(editing.OnClick(Province(3), false, false)).find("value=10000"), std::string::npos);
  // The second argument turns the edit into a removal, which carries the same step with a minus
  // sign.
  EXPECT_NE(Text(editing.OnClick(Province(3), true, false)).find("value=-10000"), std::string::npos);
  ASSERT_TRUE(editing.OnKey(VK_F10, 3));
  EXPECT_EQ(editing.GetPopulationStep(), 100000);
  EXPECT_EQ(editing.OnClick(Province(3), true, false), nullptr) << "50,000 people cannot lose 100,000";

  // The controller mode edits with the country it holds; Ctrl copies the clicked province's controller instead.
  ASSERT_TRUE(editing.OnKey(VK_F9, 3));
  ASSERT_EQ(editing.GetMode(), CProvinceEditing::MODE_CONTROLLER);
  EXPECT_EQ(editing.OnClick(Province(7), false, true), nullptr);
  // The click with the third argument set returned no command; it replaced the held WES by the
  // controller of province 7.
  EXPECT_EQ(editing.GetCountry(), m_East);
  const std::string controller = Text(editing.OnClick(Province(3), false, false));
  EXPECT_NE(controller.find("option=1\nprovince=3"), std::string::npos) << controller;
  EXPECT_NE(controller.find("country=\"EAS\""), std::string::npos) << controller;
  ASSERT_TRUE(editing.OnKey(VK_F9, 3));
  EXPECT_NE(Text(editing.OnClick(Province(3), false, false)).find("option=2"), std::string::npos) << "core";
  ASSERT_TRUE(editing.OnKey(VK_F9, 3));
  EXPECT_NE(Text(editing.OnClick(Province(3), false, false)).find("option=3"), std::string::npos) << "owner";

  // Goods: F10 cycles the types past the null one at index 0.
  ASSERT_TRUE(editing.OnKey(VK_F9, 3));
  ASSERT_EQ(editing.GetMode(), CProvinceEditing::MODE_GOODS);
  EXPECT_EQ(editing.GetGoodsIndex(), 1);
  ASSERT_TRUE(editing.OnKey(VK_F10, 3));
  EXPECT_EQ(editing.GetGoodsIndex(), 2);
  ASSERT_TRUE(editing.OnKey(VK_F10, 3));
  // Going 1, 2, 1 shows that the cycle wraps to the first real type and skips index 0.
  EXPECT_EQ(editing.GetGoodsIndex(), 1);
  const std::string goods = Text(editing.OnClick(Province(3), false, false));
  EXPECT_NE(goods.find("option=4\nprovince=3\nvalue=1"), std::string::npos) << goods;
  EXPECT_NE(goods.find("amount=1.000"), std::string::npos) << goods;

  ASSERT_TRUE(editing.OnKey(VK_F9, 3));
  EXPECT_EQ(editing.GetMode(), CProvinceEditing::MODE_OFF);
  // The mode is off again here, yet the edit is made: it needs the switch, not a mode, and names
  // province 0.
  EXPECT_NE(Text(editing.MakeNationalWatersEdit()).find("option=6\nprovince=0"), std::string::npos);
}

TEST_F(ProvinceEditingTest, TheSwitchIsOnOnlyWhenSetToOne)
{
  for (const auto& [value, on] : {std::pair{"1", true}, std::pair{"0", false}, std::pair{"yes", false}})
  {
    setenv(CProvinceEditing::SWITCH_VARIABLE, value, 1);
    EXPECT_EQ(CProvinceEditing::IsSwitchedOn(), on) << value;
  }
  // The environment belongs to the whole process, so the variable is removed again; an unset
  // variable counts as off.
  unsetenv(CProvinceEditing::SWITCH_VARIABLE);
  EXPECT_FALSE(CProvinceEditing::IsSwitchedOn());
}
