#include "technology/technologystatus.h"

#include "technologyworld_local.h"

#include <gtest/gtest.h>

namespace
{
class TechnologyStatusTest : public TechnologyWorldTest
{
protected:
  void SetUp() override
  {
    TechnologyWorldTest::SetUp();
    Load({"armour = { max_level = 2 activate_unit = { armor_brigade } activate_building = industry "
          "build_cost_mp_modifier = { 0 0 -0.1 } radar_efficiency = 0.1 shock = 0.05 prestige_gain = 2 "
          "allow_escorts = yes level_effect = { 1 = { radar_efficiency = 0.3 } } }\n"
          "mills = { activate_building = steel_mill prestige_gain = 0 }"});
  }

  static int32_t Index(const char* key) { return Technology(key).GetIndex(); }
};

TEST_F(TechnologyStatusTest, AFreshStateHasTheActiveTypesAndAfterARecalculationTheTemplatesNoTechnologyEnables)
{
  CTechnologyStatus status(NULL_COUNTRY_TAG);
  const CSubUnitDataBase& types = *GetSubUnitDataBase();
  EXPECT_TRUE(status.IsUnitAvailable(*types.GetSubUnit("infantry_brigade")));
  EXPECT_FALSE(status.IsUnitAvailable(*types.GetSubUnit("armor_brigade")));
  const CEconomyBuildingTemplateDataBase& templates = *CEconomyBuildingTemplateDataBase::GetInstance();
  const CEconomyBuildingTemplate& textile = *templates.FindTemplate("textile_mill");
  const CEconomyBuildingTemplate& steel = *templates.FindTemplate("steel_mill");
  EXPECT_FALSE(status.IsEconomyBuildingAvailable(textile));
  EXPECT_FALSE(status.IsBuildingAvailable(*CBuildingDataBase::GetInstance()->GetBuilding("industry")));
  status.RecalculateAll();
  EXPECT_TRUE(status.IsEconomyBuildingAvailable(textile));
  EXPECT_FALSE(status.IsEconomyBuildingAvailable(steel));
  EXPECT_FALSE(status.IsEconomyBuildingAvailable(*templates.GetTemplate(0)));
}

TEST_F(TechnologyStatusTest, RecalculationAddsEachLevelTimesItsRecordOnce)
{
  CTechnologyStatus status(NULL_COUNTRY_TAG);
  status.SetLevel(Index("armour"), 2);
  status.RecalculateAll();
  EXPECT_TRUE(status.IsSubUnitAvailable(GetSubUnitDataBase()->GetSubUnit("armor_brigade")->GetIndex()));
  EXPECT_TRUE(status.IsBuildingAvailable(*CBuildingDataBase::GetInstance()->GetBuilding("industry")));
  EXPECT_EQ(status.GetBuildCostModifierSum(2), CFixedPoint(-0.2));
  // Level 2 has no statistics of its own: the technology's own, twice.
  EXPECT_EQ(status.GetValue(KEYWORD_RADAR_EFFICIENCY), CFixedPoint(0.2));
  EXPECT_EQ(status.GetCombatEventValue(*CCombatEventTable::Get().GetByName("shock")), CFixedPoint(0.1));
  EXPECT_EQ(status.GetPrestigeGain(), CFixedPoint(2));
  EXPECT_TRUE(status.IsAllowEscorts());
  status.SetLevel(Index("armour"), 1);
  status.SetLevel(Index("mills"), 1);
  status.RecalculateAll();
  EXPECT_EQ(status.GetValue(KEYWORD_RADAR_EFFICIENCY), CFixedPoint(0.3));
  // The last record added sets the prestige gain, even to 0.
  EXPECT_EQ(status.GetPrestigeGain(), CFixedPoint());
  EXPECT_EQ(status.GetKnownCount(), 2);
  status.ClearAll();
  status.RecalculateAll();
  EXPECT_EQ(status.GetValue(KEYWORD_RADAR_EFFICIENCY), CFixedPoint());
  EXPECT_FALSE(status.IsAllowEscorts());
  EXPECT_EQ(status.GetKnownCount(), 0);
}

TEST_F(TechnologyStatusTest, AZeroFactorSetsNoFlag)
{
  CTechnologyStatus status(NULL_COUNTRY_TAG);
  status.AddStatistics(Technology("armour"), CFixedPoint());
  EXPECT_FALSE(status.IsAllowEscorts());
  EXPECT_EQ(status.GetPrestigeGain(), CFixedPoint(2));
}
} // namespace
