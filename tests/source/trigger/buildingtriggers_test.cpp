/*
 * Checks the script conditions about buildings in a province: whether one is present, how many
 * levels it has, and which economy or special building stands there. The fixture loads its own
 * building types and templates, then gives provinces 1 and 2 contents chosen to sit at the edges
 * of those conditions. The tests cover evaluation, reading of an unknown name, the wishes a
 * computer player derives from a condition, and the descriptions.
 */
#include "trigger/buildingtriggers.h"

#include "ai/aistrategy.h"
#include "economy/building.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "source/trigger/conditionworld_local.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The building types factory and fort, the templates mill (an economy building), forge (another) and silo
// (special). Province 1 has 2.999 levels of factory, a mill at level 1 and a silo; 2 has 3 levels of factory, a
// forge at level 0 and 0.001 of fort.
class BuildingTriggerTest : public ConditionWorldTest
{
protected:
  void LoadDefinitions() override
  {
    CModifierDefinition::CreateAll();
    CBuildingDataBase::GetInstance()->Load(*MakeReader("factory = { }\nfort = { }\n"));
    CEconomyBuildingTemplateDataBase::GetInstance()->Load(
        MakeReader("mill = { type = economy_building max_level = 5 }\nforge = { type = economy_building }\n"
                   "silo = { type = special_building }\n",
                   false, "economy_buildings.txt"));
  }
  void DestroyDefinitions() override
  {
    CEconomyBuildingTemplateDataBase::DestroyInstance();
    CBuildingDataBase::GetInstance()->Clear();
    CModifierDefinition::DestroyAll();
  }
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    // The reset comes before the levels and buildings are written, so the cases start from
    // provinces holding nothing but what is set up below.
    for (int32_t id = 0; id <= 6; ++id)
      Province(id).Reset();
    // Raw values count thousandths, so this is 2.999 levels, one step short of 3, and shows that a
    // partial level is not rounded up. The 0.001 of fort below is the opposite edge, the smallest
    // amount that can be present.
    Province(1).GetBuilding(Type("factory"))->SetLevels(CFixedPoint::FromRaw(2999), CFixedPoint::FromRaw(2999));
    Province(2).GetBuilding(Type("factory"))->SetLevels(CFixedPoint(3), CFixedPoint(3));
    Province(2).GetBuilding(Type("fort"))->SetLevels(CFixedPoint::FromRaw(1), CFixedPoint::FromRaw(1));
    CProvinceEconomy& first = Province(1).GetProvinceEconomy();
    // Constructing puts the template in place at level 0; the level set on the next line is what
    // makes the mill count as built. The forge in province 2 never gets that step.
    first.ConstructBuilding(Template("mill"));
    first.SetBuildingLevel(CFixedPoint(1));
    first.ConstructSpecialBuilding(Template("silo"));
    first.GetSpecialBuilding()->SetCapacity(CFixedPoint(1));
    Province(2).GetProvinceEconomy().ConstructBuilding(Template("forge"));
  }
  static CBuilding* Type(const char* key) { return CBuildingDataBase::GetInstance()->GetBuilding(CString(key)); }
  static CEconomyBuildingTemplate* Template(const char* key)
  {
    return CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate(CString(key));
  }

  // Gives a text to the positive sentence alone, so a description that uses another key shows the
  // bare key.
  ScopedTexts m_Texts{"HAVE_A_X_INY;a $X$ in $Y$;\n"};
};

TEST_F(BuildingTriggerTest, EachConditionReadsTheBuildingsOfTheProvince)
{
  struct Case
  {
    int32_t province;
    const char* condition;
    bool holds;
  };
  // has_building accepts any amount above zero, so 0.001 of fort is enough, while a building's own
  // name as the key asks for at least that many levels: 2.999 meets 2 but not 3, and 0 is met by a
  // province with none. Economy and special buildings are kept apart, so mill is not found as a
  // special building nor silo as a factory.
  const Case cases[] = {
      {1, "has_building = factory", true},
      {2, "has_building = fort", true},
      {1, "has_building = fort", false},
      {3, "factory = 0", true},
      {1, "factory = 3", false},
      {2, "factory = 3", true},
      {1, "factory = 2", true},
      {1, "has_factory = mill", true},
      // Another template, and the right one not built yet.
      {2, "has_factory = mill", false},
      {2, "has_factory = forge", false},
      {1, "has_factory = nothing", false},
      {1, "has_special_building = silo", true},
      {1, "has_special_building = mill", false},
      {1, "has_factory = silo", false},
      {0, "has_special_building = silo", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HoldsOn(c.condition, ScopeOf("AAA", "---", c.province)), c.holds) << c.province << ": " << c.condition;
}

TEST_F(BuildingTriggerTest, AnUnknownBuildingIsReportedAtReadingAndDropped)
{
  RecordingLog log({LOG_ERROR});
  // The faulty condition is left out while the rest of the block survives: the one child that
  // remains comes from the always line. The error names the condition, not the unknown building
  // castle.
  const std::unique_ptr<CAndTrigger> block = Read("has_building = castle\nalways = yes\n");
  EXPECT_EQ(block->GetChildren().size(), 1u);
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), (std::vector<std::string>{"Unknown trigger-type has_building in test.txt Line: 1"}));
}

TEST_F(BuildingTriggerTest, AComputerPlayerWantsAMissingBuildingWhereverTheScopeIs)
{
  struct Case
  {
    int32_t province;
    const char* condition;
    bool negated;
    int32_t wishes;
  };
  // Province 3 has no fort, so the plain condition yields one wish, for that province and with the
  // passed 40 as its value. Negated, the condition is already met and nothing is wished for; in
  // province 2 the 0.001 of fort is enough to prevent a wish. The strategy belongs to BBB although
  // the scope's country is AAA.
  for (const Case& c : {Case{3, "has_building = fort", false, 1}, Case{3, "has_building = fort", true, 0},
                        Case{2, "has_building = fort", false, 0}})
  {
    CAIStrategy strategy(Tag("BBB"));
    Read(c.condition)->UpdateAIStrategy(strategy, ScopeOf("AAA", "---", c.province), c.negated, 40);
    ASSERT_EQ(static_cast<int32_t>(strategy.GetBuildingWishes().size()), c.wishes) << c.province;
    if (c.wishes > 0)
    {
      EXPECT_EQ(std::string(strategy.GetBuildingWishes()[0]->GetKey().GetCharPtr()), "fort");
      EXPECT_EQ(strategy.GetBuildingWishes()[0]->GetProvinceId(), c.province);
      EXPECT_EQ(strategy.GetBuildingWishes()[0]->GetValue(), 40);
    }
  }
}

TEST_F(BuildingTriggerTest, DescriptionsNameTheBuildingAndTheProvince)
{
  // Province 1 holds 2.999 levels of factory, so "factory = 3" fails as it stands and holds when
  // negated. Names are taken from the loaded objects instead of being written out, whereas the
  // unknown template nothing has no object and is shown by its key.
  m_Scope = ScopeOf("AAA", "---", 1);
  const std::string one = Province(1).GetName().GetCharPtr();
  const std::string factory = Type("factory")->GetName().GetCharPtr();
  const std::string mill = Template("mill")->GetName().GetCharPtr();
  ExpectDescriptions({
      {"has_building = factory", false, HOLDS + "a \xA7Y" + factory + "\xA7W in \xA7Y" + one + "\xA7W\n"},
      {"has_building = factory", true, FAILS + "DONT_HAVE_A_X_INY\n"},
      {"has_factory = mill", false, HOLDS + "a \xA7Y" + mill + "\xA7W in \xA7Y" + one + "\xA7W\n"},
      {"has_special_building = nothing", false, FAILS + "a \xA7Ynothing\xA7W in \xA7Y" + one + "\xA7W\n"},
      {"factory = 3", false, FAILS + "\xA7Y" + factory + "\xA7WBUILDING_AT_LEAST\xA7Y" "3\xA7W\n"},
      {"factory = 3", true, HOLDS + "\xA7Y" + factory + "\xA7WBUILDING_LOWER_THAN\xA7Y" "3\xA7W\n"},
  });
}
} // namespace
