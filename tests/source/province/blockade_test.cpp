#include "province/province.h"

#include "country/country.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "province/blockadeshares.h"
#include "source/map/sampleworld.h"
#include "support/values.h"
#include "unit/unit.h"
#include "support/inbattle.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
// Amberton (3) is the west's port on sea zone 11, its acting capital, with a naval base; the east is at war
// with the west, the north at peace with everyone.
class BlockadeTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    m_North = AddCountry("NOR");
    m_Rebels = AddCountry("REB");
    Give(m_West, {1, 2, 3});
    Province(3).CreatePort(11);
    m_Sea = Province(3).GetPortSeaZone();
    ASSERT_NE(m_Sea, 0);
    m_West.GetCountry()->SetActingCapitalId(3);
    StartWar(m_West, m_East);
    COwnerArea::BuildAllAreas();
  }

  void TearDown() override
  {
    m_Units.clear();
    SampleWorldTest::TearDown();
  }

  // A second land province on the sea zone, the west's, with a port there; 0 when the zone has no other coast.
  int32_t SecondPort()
  {
    for (const CAdjacency& adjacency : Province(m_Sea).GetTemplate()->GetAdjacencies())
    {
      const CProvince& neighbour = Province(adjacency.neighbour);
      if (!neighbour.GetTemplate()->IsLand() || neighbour.HasPort())
        continue;
      Give(m_West, {adjacency.neighbour});
      Province(adjacency.neighbour).CreatePort(m_Sea);
      return adjacency.neighbour;
    }
    return 0;
  }

  CUnit& Fleet(const CCountryTag& owner, int32_t ships, int32_t at)
  {
    m_Units.push_back(std::make_unique<CUnit>(CUnit::KIND_NAVY, owner));
    m_Units.back()->SetSubUnitCount(ships);
    m_Units.back()->MoveTo(&Province(at));
    return *m_Units.back();
  }

  CCountryTag m_West;
  CCountryTag m_East;
  CCountryTag m_North;
  CCountryTag m_Rebels;
  int32_t m_Sea = 0;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};

TEST_F(BlockadeTest, EnemyShipsInThePortsSeaZoneBlockadeItEachCountryListedOnce)
{
  struct SCase
  {
    const char* name;
    std::function<void()> setUp;
    bool blockaded;
    std::vector<CCountryTag> blockaders;
  };
  const SCase cases[] = {
      {"an empty sea", [] {}, false, {}},
      {"own ships", [&] { Fleet(m_West, 3, m_Sea); }, false, {}},
      {"ships of a country at peace", [&] { Fleet(m_North, 3, m_Sea); }, false, {}},
      {"enemy ships", [&] { Fleet(m_East, 1, m_Sea); }, true, {m_East}},
      {"rebel ships", [&] { Fleet(m_Rebels, 1, m_Sea); }, true, {m_Rebels}},
      {"two enemy fleets and a neutral one",
       [&]
       {
         Fleet(m_East, 1, m_Sea);
         Fleet(m_North, 1, m_Sea);
         Fleet(m_East, 2, m_Sea);
         Fleet(m_Rebels, 1, m_Sea);
       },
       true, {m_East, m_Rebels}},
      {"an enemy fleet in combat", [&] { SetFighting(Fleet(m_East, 4, m_Sea), true); }, false, {}},
      {"an enemy fleet without ships", [&] { Fleet(m_East, 0, m_Sea); }, false, {}},
      {"enemy ships in another sea", [&] { Fleet(m_East, 4, 12); }, false, {}},
      {"no naval base",
       [&]
       {
         Province(3).SetNavalBaseLevel(CFixedPoint());
         Fleet(m_East, 4, m_Sea);
       },
       false, {}},
  };
  for (const SCase& c : cases)
  {
    m_Units.clear();
    Province(3).SetNavalBaseLevel(CFixedPoint(1));
    c.setUp();
    Province(3).UpdateBlockade();
    EXPECT_EQ(Province(3).IsBlockaded(), c.blockaded) << c.name;
    EXPECT_EQ(Values(Province(3).GetBlockaders()), c.blockaders) << c.name;
    EXPECT_EQ(m_West.GetCountry()->GetBlockadedPortShare(), c.blockaded ? CFixedPoint(1) : CFixedPoint()) << c.name;
  }

  // A province without a port is never blockaded.
  Fleet(m_East, 4, m_Sea);
  Province(2).UpdateBlockade();
  EXPECT_FALSE(Province(2).IsBlockaded());
}

TEST_F(BlockadeTest, AProvinceThatLosesItsOwnerKeepsItsLastBlockaders)
{
  Province(3).SetNavalBaseLevel(CFixedPoint(1));
  Fleet(m_East, 2, m_Sea);
  CProvince::UpdateBlockadesOf(m_West);
  ASSERT_TRUE(Province(3).IsBlockaded());

  Province(3).SetOwner(NULL_COUNTRY_TAG);
  Province(3).UpdateBlockade();
  EXPECT_FALSE(Province(3).IsBlockaded());
  EXPECT_EQ(Values(Province(3).GetBlockaders()), std::vector<CCountryTag>{m_East});

  // Once owned again and the enemy gone, the list empties.
  Province(3).SetOwner(m_West);
  m_Units.clear();
  Province(3).UpdateBlockade();
  EXPECT_FALSE(Province(3).IsBlockaded());
  EXPECT_TRUE(Province(3).GetBlockaders().IsEmpty());
}

TEST_F(BlockadeTest, ALostPortCountsInTheShareLikeABlockadedOne)
{
  Province(3).SetNavalBaseLevel(CFixedPoint(1));
  Province(3).SetController(m_East);
  EXPECT_EQ(m_West.GetCountry()->UpdateBlockadedPortShare(), CFixedPoint(1));
  Province(3).SetController(m_West);
  EXPECT_EQ(m_West.GetCountry()->UpdateBlockadedPortShare(), CFixedPoint());
  m_West.GetCountry()->SetActingCapitalId(0);
  Province(3).SetController(m_East);
  EXPECT_EQ(m_West.GetCountry()->UpdateBlockadedPortShare(), CFixedPoint()) << "no acting capital";
}
} // namespace

TEST_F(BlockadeTest, ASeaZonesShipsReachAPortMadeAfterTheirFirstHour)
{
  Province(3).SetNavalBaseLevel(CFixedPoint(1));
  Fleet(m_East, 2, m_Sea);
  Province(m_Sea).HourlyFollowUp();
  ASSERT_TRUE(Province(3).IsBlockaded());

  const int32_t other = SecondPort();
  ASSERT_NE(other, 0) << "the sea zone has a second coast";
  Province(other).SetNavalBaseLevel(CFixedPoint(1));
  Province(m_Sea).HourlyFollowUp();
  EXPECT_TRUE(Province(other).IsBlockaded());
  EXPECT_TRUE(Province(3).IsBlockaded());
}

// The sea zone updates its ports' blockades only while it holds units: once the last enemy fleet has gone, the
// port's own hour frees it, as a game loaded then works it out; while the enemy stays it stays blockaded.
TEST_F(BlockadeTest, APortWhoseBlockadersLeftItsSeaZoneIsFreeAfterTheNextHour)
{
  for (const bool leaves : {true, false})
  {
    SCOPED_TRACE(leaves ? "the fleet leaves" : "the fleet stays");
    Province(3).SetNavalBaseLevel(CFixedPoint(1));
    Fleet(m_East, 2, m_Sea);
    Province(m_Sea).HourlyFollowUp();
    ASSERT_TRUE(Province(3).IsBlockaded());
    if (leaves)
      m_Units.clear();
    Province(m_Sea).HourlyFollowUp();
    Province(3).HourlyFollowUp();
    EXPECT_EQ(Province(3).IsBlockaded(), !leaves);
    EXPECT_EQ(m_West.GetCountry()->GetBlockadedPortShare() > CFixedPoint(), !leaves);
    m_Units.clear();
    Province(3).UpdateBlockade();
  }
}

// The hour's follow-up counts each owner's share once, after every sea zone has updated its ports: the share
// then is what the ports' updates one by one leave, for an owner with two blockaded ports as for one whose
// blockade ended. A scope opened inside another leaves the count to the outer one.
TEST_F(BlockadeTest, OwnersSharesCountedOnceAfterTheirPortsUpdatesEndAsEachUpdateWouldLeaveThem)
{
  const int32_t other = SecondPort();
  ASSERT_NE(other, 0) << "the sea zone has a second coast";
  for (const int32_t port : {3, other})
    Province(port).SetNavalBaseLevel(CFixedPoint(1));
  CCountry& west = *m_West.GetCountry();
  for (const bool nested : {false, true})
  {
    SCOPED_TRACE(nested ? "inside another scope" : "one scope");
    for (const bool fleet : {true, false})
    {
      m_Units.clear();
      if (fleet)
        Fleet(m_East, 2, m_Sea);
      const CFixedPoint before = west.GetBlockadedPortShare();
      const auto followUp = [&]
      {
        Province(m_Sea).HourlyFollowUp();
        for (const int32_t port : {3, other})
          Province(port).HourlyFollowUp();
      };
      {
        const CBlockadeShareScope outer;
        if (nested)
        {
          {
            const CBlockadeShareScope inner;
            followUp();
          }
          EXPECT_EQ(west.GetBlockadedPortShare(), before) << "counted at the inner scope's end";
        }
        else
          followUp();
      }
      EXPECT_EQ(Province(other).IsBlockaded(), fleet);
      const CFixedPoint counted = west.GetBlockadedPortShare();
      EXPECT_EQ(counted, fleet ? CFixedPoint(1) : CFixedPoint());
      EXPECT_EQ(counted, west.UpdateBlockadedPortShare());
    }
  }
  m_Units.clear();
}
