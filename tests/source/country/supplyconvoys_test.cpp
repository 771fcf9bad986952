/*
 * Runs a country's supply convoy management on a small map and checks which convoys it makes and
 * which it dissolves. The first fixture gives the western ports distinct demands and sets the need
 * at the area's supply node; a test then calls ManageSupplyConvoys and reads the country's convoy
 * list. The second fixture starts from three convoys and moves the date on, since age decides
 * together with the surplus whether a convoy goes. The case tables share one world, so each case
 * resets the country, sets its capital again and updates the convoy areas before the call.
 */
#include "country/country.h"

#include "map/convoyshipcount.h"
#include "source/country/convoyworld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Every port throughput is the default 4.000.
constexpr CFixedPoint THROUGHPUT = CFixedPoint(4);

class SupplyConvoysTest : public ConvoyWorldTest
{
protected:
  void SetUp() override
  {
    // Demands of 3, 2, 1 and 0 make 2, 4, 3, 1 the order in which the ports get convoys. Being
    // distinct, they leave no tie that could reorder the expected ends.
    ConvoyWorldTest::SetUp();
    // The west's ports by their supply demands: Highmoor, Fenwick, Amberton, then Westmark.
    for (const auto& [id, count] : {std::pair{1, 0}, {2, 3}, {3, 1}, {4, 2}})
      Province(id).SetSupplyDemandCount(count);
    // The node stays the best port of the areas as they were built, but brings what every other port does: a
    // port passes 4.000 a day per naval base level.
    Province(NODE).SetNavalBaseLevel(CFixedPoint(1));
  }

  // The need goes in the second place; the first stays zero throughout these tests.
  void SetNeed(CFixedPoint need) { West().GetSupplyNode().needs = {CFixedPoint(), need}; }
  void ConvoyTo(int32_t end) { Us().CreateConvoy(0, Province(CAPITAL), Province(end), true); }
};

TEST_F(SupplyConvoysTest, TheWestsNodeIsItsBestPort)
{
  EXPECT_EQ(West().GetSupplyNode().portId, NODE);
  EXPECT_TRUE(West().GetSupplyNode().harbour);
  EXPECT_EQ(AreaOf(CAPITAL).GetSourcePort(1, m_Us), CAPITAL);
  // 0 stands for no port, here and for the blockaded capital below.
  EXPECT_EQ(AreaOf(CAPITAL).GetSourcePort(0, m_Us), 0);
  Province(CAPITAL).SetBlockaded(true);
  EXPECT_EQ(AreaOf(CAPITAL).GetSourcePort(1, m_Us), 0) << "a blockaded port is no source";
}

TEST_F(SupplyConvoysTest, ACountryOfOneAreaWithoutConvoysDoesNothing)
{
  Give(m_Us, {6});
  Give(m_Other, {CAPITAL, 1, 2, 3, 4, 5});
  // Areas depend on who holds the provinces, so they are built again after both calls to Give.
  COwnerArea::BuildAllAreas();
  // The former capital now belongs to the other country, so the one province left has to act as
  // capital.
  Us().SetActingCapitalId(6);
  ASSERT_EQ(Us().GetOwnerAreas().GetSize(), 1);
  Us().ManageSupplyConvoys();
  EXPECT_TRUE(Us().GetConvoyList().empty());
}

TEST_F(SupplyConvoysTest, NewConvoysFollowTheNeedAndWhetherTheNodeIsServed)
{
  struct SCase
  {
    const char* name;
    CFixedPoint need;
    bool nodeServed;
    std::vector<int32_t> blockaded;
    // Ends of the convoys the call adds, in the order it adds them.
    std::vector<int32_t> newEnds;
  };
  // A convoy to the node brings 4.000 and each new one another 4.000 until the need is met: a need
  // of 12.000 leaves 8.000, which ports 2 and 4 cover. An unserved node changes the outcome: it
  // gets a convoy first and the other open ports follow, though the need is zero.
  const SCase cases[] = {
      {"covered", THROUGHPUT, true, {}, {}},
      {"twice covered", THROUGHPUT * 2, true, {}, {2}},
      {"three ports more than the node brings", THROUGHPUT * 4, true, {}, {2, 4, 3}},
      {"a need of three throughputs", THROUGHPUT * 3, true, {}, {2, 4}},
      {"more than the ports give", THROUGHPUT * 100, true, {}, {2, 4, 3, 1}},
      {"no need, node unserved", CFixedPoint(), false, {}, {NODE, 2, 4, 3, 1}},
      {"blockaded ports are passed over", CFixedPoint(), false, {NODE, 4}, {2, 3, 1}},
  };
  for (const SCase& test : cases)
  {
    Us().Reset();
    Us().SetActingCapitalId(CAPITAL);
    for (const int32_t id : {1, 2, 3, 4, 5})
      Province(id).SetBlockaded(false);
    for (const int32_t id : test.blockaded)
      Province(id).SetBlockaded(true);
    State().UpdateConvoyAreas();
    SetNeed(test.need);
    if (test.nodeServed)
      ConvoyTo(NODE);
    // Where the node is served its convoy is already in the list, so the old length marks where
    // the new ones begin.
    const size_t before = Us().GetConvoyList().size();
    Us().ManageSupplyConvoys();
    EXPECT_EQ(Ends(before), test.newEnds) << test.name;
    for (size_t index = before; index < Us().GetConvoyList().size(); ++index)
    {
      EXPECT_EQ(Us().GetConvoyList()[index]->GetStartProvince(), CAPITAL) << test.name;
      EXPECT_TRUE(Us().GetConvoyList()[index]->IsSupplyConvoy()) << test.name;
    }
  }
}

TEST_F(SupplyConvoysTest, TheNewConvoysTakeTheGamesConvoyIds)
{
  SetConvoyIdCounter(40);
  // No convoy serves the node here, so the call makes five: the node's and one for each of the
  // four other ports.
  SetNeed(THROUGHPUT * 2);
  Us().ManageSupplyConvoys();
  std::vector<int32_t> ids;
  for (const std::unique_ptr<CConvoy>& convoy : Us().GetConvoyList())
    ids.push_back(convoy->GetId());
  EXPECT_EQ(ids, (std::vector<int32_t>{40, 41, 42, 43, 44}));
  EXPECT_EQ(GetConvoyIdCounter(), 45);
}

TEST_F(SupplyConvoysTest, NoConvoyWhereLandSupplyReachesTheGameModeForbidsOrNoSourceIs)
{
  struct SCase
  {
    const char* name;
    bool access;
    int32_t supplyLevel;
    int32_t otherCapital;
    bool created;
  };
  // Land supply takes the place of convoys when three things hold together: military access, a
  // supplied province 9 and the other country's acting capital there. Each later row breaks one of
  // them.
  const SCase cases[] = {
      {"a supplied capital next door", true, 1, 9, false},
      {"no access", false, 1, 9, true},
      {"the capital unsupplied", true, 0, 9, true},
      {"the capital elsewhere", true, 1, 6, true},
  };
  for (const SCase& test : cases)
  {
    Us().Reset();
    Us().SetActingCapitalId(CAPITAL);
    State().UpdateConvoyAreas();
    Us().GetRelation(m_Other).SetMilitaryAccess(test.access);
    Province(9).SetSupplyLevel(test.supplyLevel);
    m_Other.GetCountry()->SetActingCapitalId(test.otherCapital);
    Us().ManageSupplyConvoys();
    EXPECT_EQ(!Us().GetConvoyList().empty(), test.created) << test.name;
  }

  // The last row left the other capital at 6, so land supply cannot be what stops the two calls
  // below.
  Us().Reset();
  Us().SetActingCapitalId(CAPITAL);
  State().UpdateConvoyAreas();
  State().GetGamePlaySettings().SetValues({2, 1});
  Us().ManageSupplyConvoys();
  EXPECT_TRUE(Us().GetConvoyList().empty()) << "the game mode that counts usage";
  // Put back so that the next refusal comes from the missing port and not from the mode.
  State().GetGamePlaySettings().SetValues({2, 0});

  Province(CAPITAL).SetNavalBaseLevel(CFixedPoint());
  Us().ManageSupplyConvoys();
  EXPECT_TRUE(Us().GetConvoyList().empty()) << "no usable port at home";
}

// Convoys to the node and to Westmark and Highmoor, made today; the west needs one throughput, so it has a
// surplus of twice a port's throughput.
class DissolveSupplyConvoysTest : public SupplyConvoysTest
{
protected:
  void SetUp() override
  {
    SupplyConvoysTest::SetUp();
    State().SetActiveFlag(true);
    SetNeed(THROUGHPUT);
    // The tests rely on this order: index 0 is the node's convoy, 1 Westmark's and 2 Highmoor's.
    for (const int32_t end : {NODE, 1, 2})
      ConvoyTo(end);
  }
  void PassDays(int32_t days)
  {
    CTorDate date = State().GetCurrentDate();
    date.AddDays(days);
    State().SetCurrentDate(date);
  }
};

TEST_F(DissolveSupplyConvoysTest, OldConvoysGoWhenTheSurplusIsTwiceTheirPortsThroughput)
{
  struct SCase
  {
    const char* name;
    int32_t days;
    CFixedPoint need;
    CFixedPoint westmarkThroughput;
    bool active;
    // The other's supplied capital next door, open to us: the west is supplied over land.
    bool landSupplied;
    std::vector<int32_t> kept;
  };
  // Three convoys bring 12.000 and the need takes 4.000. The 8.000 left is twice 4.000, so both
  // port convoys go in one call: the first to go does not shrink the surplus the second is
  // measured by. With Westmark at 5.000 the surplus is 9.000, short of its 10.000 but enough for
  // Highmoor's 8.000. The node's convoy stays in each row.
  const SCase cases[] = {
      {"three days old", 3, THROUGHPUT, THROUGHPUT, true, false, {NODE, 1, 2}},
      {"four days old", 4, THROUGHPUT, THROUGHPUT, true, false, {NODE}},
      {"a surplus just short", 4, THROUGHPUT + CFixedPoint::FromRaw(1), THROUGHPUT, true, false, {NODE, 1, 2}},
      {"a port of more throughput", 4, THROUGHPUT, CFixedPoint(5), true, false, {NODE, 1}},
      {"the game state not active", 4, THROUGHPUT, THROUGHPUT, false, false, {NODE, 1, 2}},
      {"no need at the node", 4, CFixedPoint(), THROUGHPUT, true, false, {NODE, 1, 2}},
      {"supplied over land", 4, THROUGHPUT, THROUGHPUT, true, true, {NODE, 1, 2}},
  };
  const CTorDate made = State().GetCurrentDate();
  for (const SCase& test : cases)
  {
    Us().Reset();
    Us().SetActingCapitalId(CAPITAL);
    // The clock goes back before the convoys are made, so the days passed below are their age.
    State().SetCurrentDate(made);
    State().UpdateConvoyAreas();
    for (const int32_t end : {NODE, 1, 2})
      ConvoyTo(end);
    SetNeed(test.need);
    // 4.000 a day per naval base level.
    Province(1).SetNavalBaseLevel(test.westmarkThroughput / 4);
    State().SetActiveFlag(test.active);
    Us().GetRelation(m_Other).SetMilitaryAccess(test.landSupplied);
    Province(9).SetSupplyLevel(test.landSupplied ? 1 : 0);
    m_Other.GetCountry()->SetActingCapitalId(9);
    PassDays(test.days);
    Us().ManageSupplyConvoys();
    EXPECT_EQ(Ends(), test.kept) << test.name;
  }
}

TEST_F(DissolveSupplyConvoysTest, ADissolvedConvoyGivesBackItsShipsAndLeavesEveryList)
{
  // A borrowed pointer: the list owns the convoy, so it must not be used once ManageSupplyConvoys
  // has dissolved it.
  CConvoy* westmark = Us().GetConvoyList()[1].get();
  westmark->SetTransports(3);
  westmark->SetEscorts(2);
  Us().SetConvoys(10);
  Us().SetEscorts(1);
  // Taken after the country's stocks are set, so that the later difference comes from the
  // dissolving alone: the 3 transports count, the 2 escorts do not.
  const int32_t ships = CConvoyShipCount::GetInstance()->GetCount();
  PassDays(4);
  Us().ManageSupplyConvoys();
  ASSERT_EQ(Ends(), (std::vector<int32_t>{NODE}));
  EXPECT_EQ(Us().GetConvoys(), 13);
  EXPECT_EQ(Us().GetEscorts(), 3);
  EXPECT_EQ(CConvoyShipCount::GetInstance()->GetCount(), ships + 3);
  const CConvoy* node = Us().GetConvoyList()[0].get();
  // The cast only matches the element type of the list; the comparison is by address.
  EXPECT_EQ(West().GetIncomingConvoys(), std::vector<CConvoy*>{const_cast<CConvoy*>(node)});
  EXPECT_EQ(AreaOf(CAPITAL).GetConvoys(), std::vector<CConvoy*>{const_cast<CConvoy*>(node)});
  for (const int32_t id : {CAPITAL, 1, 2})
    for (const CConvoy* convoy : Province(id).GetConvoys())
      EXPECT_EQ(convoy, node) << id;
}
} // namespace
