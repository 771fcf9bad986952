/*
 * Builds a map of two continents and one region around a handful of provinces and checks the
 * conditions that ask where a province lies and what state it is in. The modifier definitions are
 * loaded and destroyed through overridden hooks, while the map is made after the base world and
 * released after it. The tests read condition text and test it against scopes of a country, a
 * second country for "from" and a province, then compare the tooltip lines for province 2.
 */
#include "trigger/geographytriggers.h"

#include "log/logcategories.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/region.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "source/map/maptestaccess.h"
#include "source/trigger/conditionworld_local.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The continents "west" (1 to 3) and "east" (4 and 5), the region "coast" (2 and 3); AAA (capital 1) holds 1 to 3,
// BBB (capital 4) holds 4; 5 and 6 have no owner. 2 has a port and is blockaded; 1 neighbours 2 and 3, 3 also
// neighbours 5. Province 2 carries the flag "landed" and the modifier "riots".
class GeographyTriggerTest : public ConditionWorldTest
{
protected:
  void LoadDefinitions() override
  {
    // The definitions are created before the text is read, because its entries name effects such
    // as ic and fort_level. DestroyDefinitions undoes the two steps in reverse.
    CModifierDefinition::CreateAll();
    // "riots" is put on province 2 in SetUp, while "calm" is defined but never applied, so a known
    // modifier that is absent can be told from an unknown one.
    ReadStaticModifiers(*GetStaticModifiers(), *MakeReader("riots = { ic = -1 }\ncalm = { fort_level = 1 }\n"));
  }
  void DestroyDefinitions() override
  {
    DestroyStaticModifiers();
    CModifierDefinition::DestroyAll();
  }
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    // The base SetUp has to come first, since the steps below work on its provinces and countries.
    m_Map = std::make_unique<CMap>();
    MapTestAccess::Define(*m_Map, 7, {});
    m_Map->ReadContinents(*MakeReader("west = { 1 2 3 } east = { 4 5 }"));
    m_Map->ReadRegions(*MakeReader("coast = { 2 3 }\n", false, "region.txt"));
    // The index relies on the list keeping the order of the text: province 3 gets entry 0, "west",
    // and province 4 entry 1, "east". Province 6 is left out on purpose and has no continent. The
    // province receives a bare pointer; the map keeps the continent.
    for (int32_t id = 1; id <= 5; ++id)
      Province(id).SetContinent(m_Map->GetContinentList()[id <= 3 ? 0 : 1].get());
    for (int32_t id : {2, 3})
      Province(id).AddRegion(m_Map->GetRegion(CString("coast")));
    for (int32_t id : {1, 2, 3})
      Hold(id, "AAA");
    Hold(4, "BBB");
    // The capitals decide what "this" and "from" mean for a continent: AAA stands for "west"
    // through province 1, BBB for "east" through province 4.
    Country("AAA").SetCapital(1, false);
    Country("BBB").SetCapital(4, false);
    Link(1, 2);
    Link(1, 3);
    // The only link to a province without an owner. It makes has_empty_adjacent_province hold for
    // 3, while 1, which touches only 2 and 3, has no empty neighbour.
    Link(3, 5);
    Province(2).CreatePort(6);
    Province(2).SetBlockaded(true);
    Province(2).GetFlags().SetFlag(CString("landed"));
    Province(2).AddTimedModifier(CString("riots"), 30);
  }
  void TearDown() override
  {
    // The base goes first, so that the continents and regions handed to the provinces still exist
    // while the world is taken down.
    ConditionWorldTest::TearDown();
    m_Map.reset();
  }

  std::unique_ptr<CMap> m_Map;
};

TEST_F(GeographyTriggerTest, EachConditionReadsWhereAndHowTheProvinceStands)
{
  // The columns are the country, the country of "from", the province, the condition and the
  // result. Province 5 is on the continent of "from" because BBB's capital 4 is in the east too.
  // Province 0 stands for no province: there "port", "is_blockaded" and
  // "has_empty_adjacent_province" fail even when asked for "no", and "empty" fails for both
  // answers. Thus "no" is not simply the opposite of "yes". A count of at least 0 holds even
  // without a country.
  ExpectHolds({
      {"AAA", "---", 2, "province_id = 2", true},
      {"AAA", "---", 2, "province_id = 3", false},
      {"AAA", "---", 0, "province_id = 0", true},
      {"AAA", "---", 2, "continent = west", true},
      {"AAA", "---", 4, "continent = west", false},
      {"AAA", "---", 4, "continent = West", false},
      // An unknown name holds only where there is no continent.
      {"AAA", "---", 6, "continent = nowhere", true},
      {"AAA", "---", 3, "continent = this", true},
      {"AAA", "BBB", 5, "continent = from", true},
      {"AAA", "---", 3, "region = coast", true},
      {"AAA", "---", 1, "region = coast", false},
      {"AAA", "---", 6, "region = nowhere", false},
      {"AAA", "---", 2, "port = yes", true},
      {"AAA", "---", 1, "port = no", true},
      {"AAA", "---", 0, "port = no", false},
      {"AAA", "---", 2, "is_blockaded = yes", true},
      {"AAA", "---", 3, "is_blockaded = no", true},
      {"AAA", "---", 0, "is_blockaded = no", false},
      {"AAA", "---", 5, "empty = yes", true},
      {"AAA", "---", 2, "empty = no", true},
      {"AAA", "---", 0, "empty = no", false},
      {"AAA", "---", 0, "empty = yes", false},
      {"AAA", "---", 3, "has_empty_adjacent_province = yes", true},
      {"AAA", "---", 1, "has_empty_adjacent_province = no", true},
      {"AAA", "---", 0, "has_empty_adjacent_province = no", false},
      {"AAA", "---", 2, "has_province_flag = landed", true},
      {"AAA", "---", 3, "has_province_flag = landed", false},
      {"AAA", "---", 2, "has_province_modifier = riots", true},
      {"AAA", "---", 2, "has_province_modifier = calm", false},
      {"---", "---", 0, "num_of_ports = 0", true},
      {"AAA", "---", 0, "num_of_ports = 1", false},
      {"AAA", "---", 0, "total_num_of_ports = 0", true},
      {"AAA", "---", 0, "total_num_of_ports = 1", false},
      {"AAA", "---", 0, "blockade = 0", true},
      {"AAA", "---", 0, "blockade = 0.5", false},
  });
}

TEST_F(GeographyTriggerTest, TheContinentOfThisIsTheRootCountrysCapitalsInsideAScopeSwitch)
{
  // The switch moves to province 2 in the west, and "this" is read from AAA's capital 1, also in
  // the west. The starting province 4 is in the east and would give the opposite answer.
  EXPECT_TRUE(HoldsOn("2 = { continent = this }", ScopeOf("AAA", "---", 4)));
  // Here the starting province is itself in the west, but BBB's capital 4 is in the east, so the
  // condition fails.
  EXPECT_FALSE(HoldsOn("2 = { continent = this }", ScopeOf("BBB", "---", 2)));
}

TEST_F(GeographyTriggerTest, AFlagHoldsWhileSetAndAnUnknownModifierIsReported)
{
  Province(3).GetFlags().SetFlag(CString("raided"));
  EXPECT_TRUE(HoldsOn("has_province_flag = raided", ScopeOf("AAA", "---", 3)));
  Province(3).GetFlags().ClearFlag(CString("raided"));
  EXPECT_FALSE(HoldsOn("has_province_flag = raided", ScopeOf("AAA", "---", 3)));
  // Opened only now, so the expected list covers the unknown modifier alone. One reading and one
  // test together must give exactly one message.
  RecordingLog log({LOG_ERROR});
  EXPECT_FALSE(HoldsOn("has_province_modifier = plague", ScopeOf("AAA", "---", 2)));
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{"Unknown modifier 'plague' referred to in has_province_modifier trigger."}));
}

TEST_F(GeographyTriggerTest, DescriptionsNameTheProvinceAndWhatItIsAskedFor)
{
  // Every row below describes province 2, which has the port, the blockade, the flag and the
  // modifier.
  m_Scope = ScopeOf("AAA", "---", 2);
  // The names are taken from the objects themselves, so the rows hold whatever text the names
  // resolve to.
  const std::string two = Province(2).GetName().GetCharPtr();
  const std::string west = m_Map->GetContinentList()[0]->GetName().GetCharPtr();
  const std::string coast = m_Map->GetRegion(CString("coast"))->GetName().GetCharPtr();
  const std::string riots = FindStaticModifier(*GetStaticModifiers(), CString("riots"))->GetName().GetCharPtr();
  // The wording follows the asked value and the negation together: "port = no" uses the negative
  // text, and "has_empty_adjacent_province = no" under negation comes back to the positive one.
  // The status is worked out separately, so that last row fails, as province 2 has no empty
  // neighbour. An unknown province, continent or region is printed as it was written, such as 99
  // or nowhere.
  ExpectDescriptions({
      {"province_id = 2", false, HOLDS + "PROVINCE_IS\xA7Y" + two + "\xA7W\n"},
      {"province_id = 99", true, HOLDS + "PROVINCE_IS_NOT\xA7Y" "99\xA7W\n"},
      {"continent = west", false, HOLDS + "\xA7Y" + two + "\xA7WIS_ON_THE_CONTINET\xA7Y" + west + "\xA7W\n"},
      {"continent = nowhere", true, HOLDS + "\xA7Y" + two + "\xA7WIS_NOT_ON_THE_CONTINET\xA7Ynowhere\xA7W\n"},
      {"region = coast", false, HOLDS + "\xA7Y" + two + "\xA7WIS_IN_REGION\xA7Y" + coast + "\xA7W\n"},
      {"region = nowhere", true, HOLDS + "\xA7Y" + two + "\xA7WIS_NOT_IN_THE_REGION\xA7Ynowhere\xA7W\n"},
      {"port = yes", false, HOLDS + "HAVE_A_PORT_IN\xA7Y" + two + "\xA7W\n"},
      {"port = no", false, FAILS + "HAVE_NOT_A_IN\xA7Y" + two + "\xA7W\n"},
      {"is_blockaded = yes", false, HOLDS + "\xA7Y" + two + "\xA7W HAVE_BLOCKADE_IN\n"},
      {"is_blockaded = yes", true, FAILS + "\xA7Y" + two + "\xA7W HAVE_NO_BLOCKADED\n"},
      {"empty = yes", false, FAILS + "\xA7Y" + two + "\xA7WIS_EMPTY\xA7W\n"},
      {"empty = no", false, HOLDS + "\xA7Y" + two + "\xA7WIS_NOT_EMPTY\n"},
      {"has_empty_adjacent_province = yes", false, FAILS + "HAVE_EMPTY_ADJACENT_PROVINCE\n"},
      {"has_empty_adjacent_province = no", true, FAILS + "HAVE_EMPTY_ADJACENT_PROVINCE\n"},
      {"has_province_flag = landed", true, FAILS + "HAVE_NOT_PROVINCE_FLAG'\xA7Ylanded\xA7W'\n"},
      {"has_province_modifier = riots", false, HOLDS + "HAVE_THE_PROVINCE_MODIFIER\xA7Y" + riots + "\xA7W\n"},
      {"num_of_ports = 2", false, FAILS + "HAVE_MORE_PORTS_THAN\xA7Y" "2\xA7W\n"},
      {"total_num_of_ports = 2", true, HOLDS + "HAVE_LESS_TOTAL_PORTS_THAN\xA7Y" "2\xA7W\n"},
      // One decimal, halves away from zero.
      {"blockade = 0.25", false, FAILS + "BLOCKADE_PENALTY_MORE_THAN\xA7Y" "0.3\xA7!\n"},
  });
}
} // namespace
