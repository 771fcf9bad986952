/*
 * Checks the record a province keeps for one building type: the bounds on its built level, the
 * infrastructure it passes to its province, and its tooltip. The fixture divides the land between
 * two countries and leaves a third without any, then builds the owner areas. Infrastructure tests
 * set levels on the record, call UpdateInfrastructure and read back two effects, the province's
 * value and the area-changed flags of the countries. Those flags stay up until cleared, so each
 * check clears them first.
 */
#include "economy/building.h"

#include "config/defines.h"
#include "country/country.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/state/statefixtures.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// The sample map with AAA holding provinces 1 and 2 and BBB the other land; CCC holds nothing. The types:
// infrastructure (0.1 a level) and a naval base.
class ProvinceBuildingTest : public StateTest
{
protected:
  void SetUp() override
  {
    StateTest::SetUp();
    ASSERT_TRUE(LoadDefines());
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    CBuildingDataBase::GetInstance()->Load(
        *MakeReader("infrastructure = { max_level = 10 infrastructure = 0.1 }\n"
                    "naval_base = { max_level = 2 naval_capacity = 1 }\n"));
    for (const char* tag : {"AAA", "BBB", "CCC"})
      CCountryDataBase::GetInstance()->AddCountry(tag);
    State().SetCountries(*CCountryDataBase::GetInstance());
    State().SetProvinces(*LoadSampleMap());
    for (int32_t id = 1; id <= 9; ++id)
    {
      const CCountryTag tag = Tag(id <= 2 ? "AAA" : "BBB");
      State().GetProvince(id)->SetOwner(tag);
      State().GetProvince(id)->SetController(tag);
    }
    // The areas come last because they depend on the owners just set; the neighbour search in the
    // supply test reads them through GetOwnerArea.
    COwnerArea::BuildAllAreas();
  }

  void TearDown() override
  {
    DestroyDefines();
    StateTest::TearDown();
  }

  static CCountryTag Tag(const char* tag) { return CCountryDataBase::GetInstance()->GetCountryByTag(tag); }
  static CProvinceBuilding& Record(int32_t province, const char* type)
  {
    // Both look-ups are dereferenced at once, so the type must be one loaded in SetUp.
    return *State().GetProvince(province)->GetBuilding(CBuildingDataBase::GetInstance()->GetBuilding(type));
  }
  // CCC is asked as well although it owns no land, so a crossing that told every country would
  // show up as a wrong set.
  static std::set<std::string> Changed()
  {
    std::set<std::string> tags;
    for (const char* tag : {"AAA", "BBB", "CCC"})
      if (Tag(tag).GetCountry()->IsAreaChanged())
        tags.insert(tag);
    return tags;
  }
  static void ClearChanged()
  {
    for (const char* tag : {"AAA", "BBB", "CCC"})
      Tag(tag).GetCountry()->SetAreaChanged(false);
  }
};

TEST_F(ProvinceBuildingTest, AddLevelKeepsTheBuiltLevelWithinZeroAndTheMaxLevelAndLeavesTheCurrentOne)
{
  CProvinceBuilding& naval = Record(2, "naval_base");
  // The first argument is the built level and the second the current one. The built level goes
  // 1.000 + 0.700 = 1.700, then 6.700 cut to the maximum of 2.000, then -7.000 raised to 0, while
  // the current level stays at 0.500 throughout, even above the built one.
  naval.SetLevels(CFixedPoint(1), CFixedPoint::FromRaw(500));
  naval.AddLevel(CFixedPoint::FromRaw(700), false);
  EXPECT_EQ(naval.GetMax(), CFixedPoint::FromRaw(1700));
  naval.AddLevel(CFixedPoint(5), true);
  EXPECT_EQ(naval.GetMax(), CFixedPoint(2));
  naval.AddLevel(CFixedPoint(-9), false);
  EXPECT_EQ(naval.GetMax(), CFixedPoint());
  EXPECT_EQ(naval.GetCurrent(), CFixedPoint::FromRaw(500));
  EXPECT_EQ(naval.GetSelectionKind(), SELECTION_BUILDING);
  EXPECT_EQ(naval.GetShortName(), CString("naval_base_short")) << "a key no table holds shows as itself";
}

TEST_F(ProvinceBuildingTest, CrossingTheSupplyThresholdFromBelowTellsTheControllerAndTheNeighbouringOwners)
{
  ASSERT_EQ(GetDefine(DEFINE_MILITARY_SUPPLYTRANSPORT_MININFRA), CFixedPoint::FromRaw(200));
  // Whether a province of AAA borders BBB decides who hears of the crossing.
  std::set<std::string> neighbours{"AAA"};
  // The expected set is worked out from the map, not written down, so it follows the sample's
  // adjacencies; neighbours without a valid area or a country are left out.
  for (const CAdjacency& adjacency : State().GetProvince(2)->GetTemplate()->GetAdjacencies())
    if (const CProvince* neighbour = State().GetProvince(adjacency.neighbour))
      if (neighbour->GetOwnerArea()->IsValid() && neighbour->GetOwner().GetCountry() != nullptr)
        neighbours.insert(neighbour->GetOwner().GetTag());
  struct SCase
  {
    int32_t before;
    int32_t after;
    bool crossed;
  };
  // The built levels give a tenth of themselves.
  const SCase cases[] = {{100, 2000, false}, {100, 3000, true}, {300, 5000, false}, {200, 3000, false}};
  // Only a value strictly below 0.200 before and strictly above it after counts as a crossing. A
  // built level of 3.000 gives 0.300, so 0.100 to 0.300 crosses; 0.100 to 0.200 only lands on the
  // threshold, 0.200 to 0.300 starts on it, and 0.300 to 0.500 was above already.
  for (const SCase& c : cases)
  {
    CProvince& province = *State().GetProvince(2);
    province.SetInfrastructure(CFixedPoint::FromRaw(c.before));
    Record(2, "infrastructure").SetLevels(CFixedPoint::FromRaw(c.after), CFixedPoint::FromRaw(c.after));
    ClearChanged();
    Record(2, "infrastructure").UpdateInfrastructure();
    EXPECT_EQ(province.GetInfrastructure(), CFixedPoint::FromRaw(c.after / 10)) << c.before << " " << c.after;
    EXPECT_EQ(Changed(), c.crossed ? neighbours : std::set<std::string>()) << c.before << " " << c.after;
  }

  // Another type's record leaves the province alone.
  State().GetProvince(2)->SetInfrastructure(CFixedPoint::FromRaw(100));
  Record(2, "naval_base").SetLevels(CFixedPoint(2), CFixedPoint(2));
  ClearChanged();
  Record(2, "naval_base").UpdateInfrastructure();
  EXPECT_EQ(State().GetProvince(2)->GetInfrastructure(), CFixedPoint::FromRaw(100));
  EXPECT_TRUE(Changed().empty());
}

TEST_F(ProvinceBuildingTest, TheTooltipTitlesTheShortNameAndShowsTheEffectOnlyToThoseWhoSee)
{
  CProvinceBuilding& infrastructure = Record(2, "infrastructure");
  infrastructure.SetLevels(CFixedPoint(3), CFixedPoint(3));
  // The same record is asked twice with only the fog changed, so the empty text of the second call
  // can come from nothing else.
  State().SetFogOfWar(false);
  const SToolTipText open = infrastructure.GetToolTipText();
  EXPECT_EQ(open.title, CString("infrastructure_short"));
  EXPECT_FALSE(open.text.IsEmpty());
  EXPECT_EQ(infrastructure.GetTooltip(), open.text);
  EXPECT_EQ(open.third, CString());
  EXPECT_EQ(open.number, 0);
  EXPECT_EQ(open.flag, 1);
  State().SetFogOfWar(true);
  EXPECT_TRUE(infrastructure.GetToolTipText().text.IsEmpty()) << "no intelligence on the province";
}
} // namespace
