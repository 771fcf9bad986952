/*
 * Sets two countries of the sample world at war and checks the attrition tooltip in enemy land, at
 * home and on the front. The fixture loads modifiers, defines and unit types before it hands out
 * provinces, and takes them down again after the units are gone. Infrastructure is the one
 * modifier left on the provinces tested, so its line can be compared to the exact figure. The same
 * regiment serves all three places, as the province is passed separately.
 */
#include "province/provincetooltip.h"

#include "config/defines.h"
#include "country/country.h"
#include "lua/luainterface.h"
#include "map/areas.h"
#include "map/weather.h"
#include "map/weathersettings.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "support/scopedtexts.h"
#include "support/unittypes.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Raw values are thousandths: Raw(500) is 0.50.
CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }

// The west (1 to 5) at war with the east (6 to 9); Amberton (3) faces the east's Dunmere across the narrows.
class AttritionTooltipTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    CModifierDefinition::CreateAll();
    CBuildingDataBase::GetInstance()->AddBaseBuildings();
    SampleWorldTest::SetUp();
    ASSERT_TRUE(LoadDefines());
    // The weather settings are filled from the defines, so these must be loaded first.
    GetWeatherSettings().CopyFrom(*GetDefines());
    LoadUnitTypes({"foot_brigade = { type = land max_strength = 3 }", "gunboat = { type = naval max_strength = 10 }"});
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    Give(m_West, {1, 2, 3, 4, 5});
    Give(m_East, {6, 7, 8, 9});
    StartWar(m_West, m_East);
    COwnerArea::BuildAllAreas();
  }
  void TearDown() override
  {
    GetWeatherSettings().Clear();
    // The units go before the sub-unit types their regiments were created from.
    m_Units.clear();
    EndEveryWar();
    DestroySubUnitDataBase();
    SampleWorldTest::TearDown();
    DestroyDefines();
    ReleaseLuaAIState();
    CModifierDefinition::DestroyAll();
  }
  const CSubUnit& Regiment(CUnit::EKind kind, const char* type, int32_t at)
  {
    m_Units.push_back(std::make_unique<CUnit>(kind, m_West));
    CUnit& unit = *m_Units.back();
    unit.AddSubUnit(CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type)));
    unit.RecalculateStats(false);
    // A ship is left unplaced and its province number goes unused.
    if (kind != CUnit::KIND_NAVY)
      unit.MoveTo(&Province(at));
    return *unit.GetSubUnits().front();
  }
  // Mild weather, no modifier but the infrastructure given.
  void Plain(CProvince& province, int32_t infrastructure)
  {
    province.GetWeather().SetTemperature(CFixedPoint(10));
    // Clearing first makes the infrastructure below replace what the province had instead of
    // adding to it.
    province.GetProvinceModifier().Clear();
    province.GetProvinceModifier().AddValue({Raw(infrastructure), CModifierDefinition::Get(MODIFIER_INFRASTRUCTURE)});
  }

  CCountryTag m_West;
  CCountryTag m_East;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};

TEST_F(AttritionTooltipTest, TheTerritoryDecidesTheHeaderAndAFrontShowsATenthOfEachLine)
{
  const ScopedTexts texts("IN_FRIENDLY_FOR_ATT;No attrition at home;\nIN_FRONT_PROV_ONLY_10;At the front.;\n"
                          "IN_HOSTILE_FOR_ATT;In hostile land.;\nATTR_INFRA;Infrastructure;\n");
  Plain(Province(6), 0);
  Plain(Province(1), 0);
  Plain(Province(3), 500);
  const CSubUnit& ship = Regiment(CUnit::KIND_NAVY, "gunboat", 6);
  EXPECT_TRUE(GetAttritionTooltip(Province(6), ship).IsEmpty()) << "a ship";

  // The line shows what is missing from full infrastructure: 1 - 0.010 gives 0.99 here, and 1 -
  // 0.50 gives 0.50 in province 3, before the front's tenth.
  const CSubUnit& regiment = Regiment(CUnit::KIND_DIVISION, "foot_brigade", 6);
  const std::string hostile = GetAttritionTooltip(Province(6), regiment).GetString();
  EXPECT_EQ(hostile.rfind("In hostile land.", 0), 0u) << hostile;
  // No infrastructure counts as 0.010 of it.
  EXPECT_NE(hostile.find("Infrastructure: \xA7Y+0.99\xA7W\n"), std::string::npos) << hostile;

  // Province 1 has no infrastructure either, yet the whole text must equal the header, so no
  // source line may follow.
  EXPECT_EQ(GetAttritionTooltip(Province(1), regiment).GetString(), "No attrition at home")
      << "friendly land off the front: the one text, whatever its sources";

  const std::string front = GetAttritionTooltip(Province(3), regiment).GetString();
  EXPECT_EQ(front.rfind("At the front.", 0), 0u) << front;
  EXPECT_NE(front.find("Infrastructure: \xA7Y+0.05\xA7W\n"), std::string::npos) << "a tenth of 0.50: " << front;
}
} // namespace
