/*
 * Checks when a country at peace or at war may move between the Mediterranean and Black Sea side
 * and the waters outside. The fixture sets up provinces, regions and four countries; the test
 * gives the two blocker provinces to different owners, varies the wars with them and asks
 * MayPassStrait for each combination.
 */
#include "country/straitpassage.h"

#include "config/defines.h"
#include "country/country.h"
#include "lua/luainterface.h"
#include "map/region.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The sample world's defines put the Gibraltar blocker on province 3 and the Suez blocker on province 0.
// Provinces 1 and 2 lie in the Mediterranean and the Black Sea, 4 and 5 outside; AAA passes, BBB and CCC may
// own the blockers, DDD is an enemy elsewhere.
class StraitPassageTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    // The test hands out provinces 3 and 0 as the blockers by number, so SetUp stops if the
    // defines place them elsewhere.
    ASSERT_EQ(GetDefines()->GetMapProvince(DEFINE_MAP_GIBRALTAR_BLOCKER), 3);
    ASSERT_EQ(GetDefines()->GetMapProvince(DEFINE_MAP_SUEZ_BLOCKER), 0);
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD"});
    for (int32_t id = 0; id <= 5; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    m_Provinces[1]->AddRegion(&m_Mediterranean);
    m_Provinces[2]->AddRegion(&m_BlackSea);
    m_Provinces[4]->AddRegion(&m_Atlantic);
  }

  void TearDown() override
  {
    // Wars are ended while the countries they refer to still exist.
    EndEveryWar();
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    ReleaseLuaAIState();
    VirtualFileSystem::Shutdown();
  }

  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); }

  CRegion m_Mediterranean{CString("mediterranean_region")};
  CRegion m_BlackSea{CString("black_sea_region")};
  CRegion m_Atlantic{CString("atlantic_region")};
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(StraitPassageTest, AtWarAPassageOutOfTheMediterraneanIsRefusedOnlyWhenEnemiesOwnBothBlockers)
{
  const CProvince& inside = *m_Provinces[1];
  const CProvince& blackSea = *m_Provinces[2];
  const CProvince& outside = *m_Provinces[4];
  const CProvince& noRegion = *m_Provinces[5];
  CCountry& country = Country("AAA");
  m_Provinces[3]->SetOwner(Tag("BBB"));
  m_Provinces[0]->SetOwner(Tag("CCC"));
  // Refreshes the country's war state, which has to be done again after the wars change.
  country.UpdateAtWar(false);
  EXPECT_TRUE(MayPassStrait(country, inside, outside)) << "at peace";

  struct SCase
  {
    bool warWithGibraltar;
    bool warWithSuez;
    bool passes;
  } cases[] = {{false, false, true}, {true, false, true}, {false, true, true}, {true, true, false}};
  for (const SCase& c : cases)
  {
    EndEveryWar();
    // Keeps AAA at war in the case where neither blocker's owner is an enemy, so that passing
    // there is not owed to peace.
    StartWar(Tag("AAA"), Tag("DDD"));
    SetWarBetween(Tag("AAA"), Tag("BBB"), c.warWithGibraltar);
    SetWarBetween(Tag("AAA"), Tag("CCC"), c.warWithSuez);
    country.UpdateAtWar(false);
    ASSERT_TRUE(country.IsAtWar());
    EXPECT_EQ(MayPassStrait(country, inside, outside), c.passes) << c.warWithGibraltar << c.warWithSuez;
    // The same rule in the other direction; a province without a region counts as outside.
    EXPECT_EQ(MayPassStrait(country, noRegion, blackSea), c.passes) << c.warWithGibraltar << c.warWithSuez;
    EXPECT_TRUE(MayPassStrait(country, inside, blackSea)) << "both inside";
    EXPECT_TRUE(MayPassStrait(country, outside, noRegion)) << "both outside";
  }
}
} // namespace
