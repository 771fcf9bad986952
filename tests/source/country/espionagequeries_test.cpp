/*
 * Checks the espionage queries and the cancelling of missions against countries and provinces
 * built by hand. Surveillance is read from timed modifiers whose name ends in the target's tag,
 * giving both a strength and the days left. Regions are gathered by walking a country's owned
 * provinces in order. Cancelling a mission leaves a key and a date on the country, which
 * UpdateMission later consults when it chooses. Many results depend on the current date, so the
 * tests move the game state's clock and ask again.
 */
#include "country/espionagequeries.h"

#include "country/country.h"
#include "events/activemission.h"
#include "events/mission.h"
#include "lua/luainterface.h"
#include "map/region.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/givenmission.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Three countries, four provinces owned by AAA in the order 3, 1, 2, 4; the sample world's defines current.
class EspionageQueriesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    MakeCountryTable({"AAA", "BBB", "CCC"});
    // Province 0 is made as well, so that a province's id is also its position in the vector.
    for (int32_t id = 0; id <= 4; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    State().SetCurrentDate(Today());
    // The ids are deliberately out of numerical order, so a result in owned order can be told from
    // one sorted by id.
    for (const int32_t id : {3, 1, 2, 4})
      Country("AAA").GetOwnedProvinceList().Append(id);
  }

  void TearDown() override
  {
    CMissionTable::Release();
    // The game state was handed the provinces and goes before the fixture frees them.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    DestroyStaticModifiers();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    ReleaseLuaAIState();
    VirtualFileSystem::Shutdown();
  }

  static CTorDate Today() { return CTorDate::FromText("1940.6.1.12"); }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(EspionageQueriesTest, SurveillanceIsTheModifiersValueAndItsDaysTheLongestTimedModifierLeft)
{
  CCountry& country = Country("AAA");
  // A surveillance of the null tag's letters never counts.
  country.AddTimedModifier(CString("country_surveillance_---"), 40, CFixedPoint(3));
  EXPECT_EQ(GetSurveillance(country, NULL_COUNTRY_TAG), CFixedPoint());
  EXPECT_EQ(GetSurveillanceDaysLeft(country, NULL_COUNTRY_TAG), 0);
  EXPECT_EQ(GetSurveillance(country, Tag("BBB")), CFixedPoint());
  EXPECT_EQ(GetSurveillanceDaysLeft(country, Tag("BBB")), 0);

  country.AddTimedModifier(CString("country_surveillance_BBB"), 10, CFixedPoint::FromRaw(1500));
  country.AddTimedModifier(CString("country_surveillance_BBB"), 25, CFixedPoint::FromRaw(500));
  // A negative one and a never-ending one (dated year 1) add nothing to the days.
  country.AddTimedModifier(CString("country_surveillance_BBB"), 90, CFixedPoint::FromRaw(-100));
  country.AddTimedModifier(CString("country_surveillance_CCC"), -1, CFixedPoint(1));
  // The strength is the sum of the three modifiers: 1.5 + 0.5 - 0.1 = 1.9. The negative one lowers
  // the strength, yet its 90 days do not replace the 25 of the longest positive one.
  EXPECT_EQ(GetSurveillance(country, Tag("BBB")), CFixedPoint::FromRaw(1900));
  EXPECT_EQ(GetSurveillanceDaysLeft(country, Tag("BBB")), 25);
  EXPECT_EQ(GetSurveillance(country, Tag("CCC")), CFixedPoint(1));
  EXPECT_EQ(GetSurveillanceDaysLeft(country, Tag("CCC")), 0);

  // Whole days: half a day more or less does not count, and an ended modifier never beats 0.
  struct SCase
  {
    const char* today;
    int32_t left;
  } cases[] = {{"1940.6.1.23", 25}, {"1940.6.2.0", 24}, {"1940.6.20.12", 6}, {"1940.6.26.12", 0}, {"1940.8.1.0", 0}};
  // Twenty-five days from 1940.6.1.12 lead to 1940.6.26.12. At hour 23 of the first day the answer
  // is still 25, an hour later, on 6.2, it is 24, and on 6.20 it is 6. After the end it stays at 0
  // and does not turn negative.
  for (const SCase& c : cases)
  {
    State().SetCurrentDate(CTorDate::FromText(c.today));
    EXPECT_EQ(GetSurveillanceDaysLeft(country, Tag("BBB")), c.left) << c.today;
  }
}

TEST_F(EspionageQueriesTest, RegionsAreTheFirstRegionOfEachOwnedProvinceOnceInTheOwnedOrder)
{
  CRegion north(CString("north_region"));
  CRegion south(CString("south_region"));
  CRegion coast(CString("coast_region"));
  m_Provinces[1]->AddRegion(&north);
  m_Provinces[2]->AddRegion(&south);
  m_Provinces[2]->AddRegion(&north);
  m_Provinces[3]->AddRegion(&coast);
  m_Provinces[3]->AddRegion(&south);
  // Province 4 lies in no region.
  std::vector<CRegion*> regions;
  for (CRegion* region : GetRegions(Country("AAA")))
    regions.push_back(region);
  // Owned order is 3, 1, 2, 4. Province 3 gives coast, 1 gives north, 2 gives south and 4 gives
  // nothing. If second regions counted as well, south would come in with province 3, ahead of
  // north.
  EXPECT_EQ(regions, (std::vector<CRegion*>{&coast, &north, &south}));
  EXPECT_TRUE(GetRegions(Country("BBB")).IsEmpty());
}

TEST_F(EspionageQueriesTest, ACancelledMissionIsKeptOutOfTheChoiceForFiveYears)
{
  // Weighing nothing, the first allowed is taken without a draw.
  CMissionTable::Get().Read(*MakeReader("alpha = { chance = { days = 0 } }\nbeta = { chance = { days = 0 } }\n"));
  CCountry& country = Country("BBB");
  country.GetOwnedProvinceList().Append(1);
  // The mission starts months before it is cancelled, so the date stored by the cancelling can be
  // told from the start date.
  GiveMission(country, "alpha", Tag("BBB"), CTorDate::FromText("1940.1.1.0"));
  CancelMission(country);
  EXPECT_FALSE(country.GetActiveMission().IsActive());
  EXPECT_EQ(country.GetLastMission(), "alpha");
  EXPECT_EQ(country.GetMissionText(), "alpha");
  EXPECT_EQ(country.GetLastMissionCancel(), Today());

  struct SCase
  {
    const char* today;
    const char* chosen;
  } cases[] = {{"1940.6.1.12", "beta"}, {"1945.6.1.11", "beta"}, {"1945.6.1.12", "alpha"}};
  // The cancelling took place on 1940.6.1 at hour 12. One hour short of five years alpha is still
  // passed over for beta; at the full five years it is first in the table again and is chosen.
  for (const SCase& c : cases)
  {
    State().SetCurrentDate(CTorDate::FromText(c.today));
    // An empty mission is put in place each round so that UpdateMission has to choose anew.
    country.GetActiveMission() = CActiveMission();
    country.UpdateMission();
    EXPECT_EQ(country.GetActiveMission().GetKey(), c.chosen) << c.today;
  }

  // Without a mission the null mission's key is stored, and nothing is kept out.
  State().SetCurrentDate(Today());
  country.GetActiveMission() = CActiveMission();
  // This overwrites alpha as the last mission. Alpha can therefore be chosen at once, on the very
  // date on which the first case above had to take beta.
  CancelMission(country);
  EXPECT_EQ(country.GetLastMission(), CActiveMission::NULL_MISSION);
  EXPECT_EQ(country.GetMissionText(), CActiveMission::NULL_MISSION);
  country.UpdateMission();
  EXPECT_EQ(country.GetActiveMission().GetKey(), "alpha");
}
} // namespace
