/*
 * Plays scripted military effects into a small world and checks the text DescribeEffectBlock
 * returns as well as the state RunEffectBlock leaves behind. A fixture builds the unit types, two
 * leaders and one led army; the tests add armies, leaders or borders of their own. ScopeOf picks
 * the country and, where given, the province an effect acts on. Leaders are owned by the tests and
 * known to the countries by plain pointer, so they have to be taken out of the countries before
 * they are destroyed.
 */
#include "effect/militaryeffects.h"

#include "modifier/modifierdefinition.h"
#include "source/trigger/conditionworld_local.h"
#include "state/idcounters.h"
#include "support/recordingeffect.h"
#include "support/unittypes.h"
#include "unit/leader.h"
#include "unit/subunitdatabase.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include "core/random.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// AAA's leader 7 ("Arden") commands an army in province 1; BBB's leader 8 ("Bryce") commands none. The sub-unit
// types destroyer, rifle and hq_brigade.
class MilitaryEffectTest : public ForcesWorldTest
{
protected:
  // The numbers carry into the expectations: a rifle raised at half of max_strength 4 has manpower
  // 2, and four rifles with 10 officers apiece account for the 40 officers that change hands in
  // the split.
  std::string UnitTypes() const override
  {
    return "destroyer = { type = naval max_strength = 10 }\n"
           "rifle = { type = land max_strength = 4 default_organisation = 30 officers = 10 }\n"
           "hq_brigade = { type = land max_strength = 2 default_organisation = 30 }\n";
  }
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    for (const auto& [leader, number, name, country] :
         {std::tuple{m_Arden.get(), 7u, "Arden", "AAA"}, std::tuple{m_Bryce.get(), 8u, "Bryce", "BBB"}})
    {
      // Scripts name a leader by this registered number, so kill_leader = 7 means Arden.
      leader->RegisterId(CID(CLeader::ID_TYPE, number));
      leader->SetName(CString(name));
      Country(country).AddActiveLeader(leader);
    }
    m_Army = new CArmy(Tag("AAA"));
    m_Army->RegisterId(NewUnitId());
    m_Army->SetLocation(&Province(1));
    Country("AAA").AddUnit(m_Army);
    m_Army->SetLeader(m_Arden.get());
  }
  void TearDown() override
  {
    // Both leaders are taken out of both countries, whichever they served and whether or not a
    // test has killed them already. This comes before reset() so that no list is left pointing at
    // a destroyed leader.
    for (std::unique_ptr<CLeader>* leader : {&m_Arden, &m_Bryce})
    {
      Country("AAA").RemoveLeader(leader->get());
      Country("BBB").RemoveLeader(leader->get());
      leader->reset();
    }
    ConditionWorldTest::TearDown();
  }

  std::unique_ptr<CLeader> m_Arden = std::make_unique<CLeader>(7, 2, CFixedPoint());
  std::unique_ptr<CLeader> m_Bryce = std::make_unique<CLeader>(8, 2, CFixedPoint());
  CUnit* m_Army = nullptr;
  ScopedTexts m_Texts{"KILL_LEADER_EFFECT;$NAME$ dies;\nADD_SUB_UNIT_EFFECT;$UNIT$ in $WHERE$;\n"
                      "KILL_RANDOM_LEADERS;$VALUE$ leaders die;\nCREATE_REVOLT;$SIZE$ rise in $WHERE$;\n"
                      "SPLIT_TROOPS_EFF;$NAME$ gives $VALUE$%;\n"};
};

TEST_F(MilitaryEffectTest, AKilledLeaderLeavesHisArmyAndHisCountryButNoOtherCountrysLeaderDies)
{
  EXPECT_EQ(DescribeEffectBlock("kill_leader = 8", ScopeOf("AAA")), "") << "BBB's leader";
  RunEffectBlock("kill_leader = 8", ScopeOf("AAA"));
  EXPECT_TRUE(Country("BBB").GetActiveLeaders().Contains(m_Bryce.get()));
  EXPECT_EQ(DescribeEffectBlock("kill_leader = 7", ScopeOf("AAA")), "   \xA7YArden\xA7W dies");
  RunEffectBlock("kill_leader = 7", ScopeOf("AAA"));
  EXPECT_FALSE(Country("AAA").GetActiveLeaders().Contains(m_Arden.get()));
  EXPECT_FALSE(m_Army->HasLeader());
  EXPECT_EQ(DescribeEffectBlock("kill_leader = 99", ScopeOf("AAA")), "");
}

TEST_F(MilitaryEffectTest, RunsOfSubUnitsAreOneLineAndTheRebelEffectsNameTheirProvince)
{
  const std::string one = Province(1).GetName().GetCharPtr();
  const std::string two = Province(2).GetName().GetCharPtr();
  const std::string ship = GetSubUnitDataBase()->GetSubUnit(CString("destroyer"))->GetName().GetCharPtr();
  // Two equal entries in a row become one line, with the ship named once and the province listed
  // per entry. Here "current" resolves to the scope's province 1; below, an explicit 2 wins over
  // the same scope.
  EXPECT_EQ(DescribeEffectBlock("destroyer = current destroyer = current", ScopeOf("AAA", "---", 1)),
            "   \xA7Y" + ship + "\xA7W in \xA7Y" + one + "\xA7W,\xA7Y " + one + "\xA7W\n");
  EXPECT_EQ(DescribeEffectBlock("destroyer = 2", ScopeOf("AAA", "---", 1)),
            "   \xA7Y" + ship + "\xA7W in \xA7Y" + two + "\xA7W\n");
  EXPECT_EQ(DescribeEffectBlock("kill_random_leaders = 3", ScopeOf("AAA")), "   3 leaders die");
  EXPECT_EQ(DescribeEffectBlock("create_revolt = 4", ScopeOf("AAA", "---", 2)),
            "   \xA7R" "4\xA7W rise in \xA7Y" + two + "\xA7W");
  RunEffectBlock("create_revolt = 4", ScopeOf("AAA"));
  EXPECT_EQ(Province(0).GetController(), CCountryTag()) << "no province in the scope: nothing rises";
}

// An army of the country in the province with the sub-units of the type.
CUnit* RaiseArmy(CCountry& country, CProvince& province, int32_t regiments, const char* type = "rifle")
{
  // The sub-units are moved into the army, the army is given to the country, and the caller gets a
  // plain pointer that these tests never delete.
  auto* army = new CArmy(country.GetCountryTag());
  army->RegisterId(NewUnitId());
  for (int32_t i = 0; i < regiments; ++i)
  {
    std::unique_ptr<CSubUnit> regiment = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(CString(type)));
    regiment->RegisterId(NewUnitId());
    army->AddSubUnit(std::move(regiment));
  }
  army->SetLocation(&province);
  country.AddUnit(army);
  return army;
}

std::vector<size_t> SubUnitCounts(const CProvince& province)
{
  // Counts come in the order the province lists its units, so an expected {3, 3, 1} also tells
  // which army grew. A new unit shows up at the end.
  std::vector<size_t> counts;
  for (const CUnit* unit : province.GetUnits())
    counts.push_back(unit->GetSubUnits().size());
  return counts;
}
} // namespace

TEST_F(MilitaryEffectTest, ARaisedSubUnitJoinsTheOwnUnitWithTheMostRoomAtHalfStrength)
{
  // The army of two is to grow to three. BBB's army of one is smaller still, but belongs to
  // another country and stays at one.
  CUnit* two = RaiseArmy(Country("AAA"), Province(2), 2);
  RaiseArmy(Country("AAA"), Province(2), 3);
  RaiseArmy(Country("BBB"), Province(2), 1);
  RunEffectBlock("rifle = 2", ScopeOf("AAA"));
  EXPECT_EQ(SubUnitCounts(Province(2)), (std::vector<size_t>{3, 3, 1})) << "the army of two";
  const CSubUnit& raised = *two->GetSubUnits().back();
  EXPECT_EQ(raised.GetManpowerStrength(), CFixedPoint(2));
  // Twice the raw organisation is compared with the raw maximum, which avoids a division that
  // could round.
  EXPECT_EQ(raised.GetOrganisation().GetRaw() * 2, raised.GetMaxOrganisation().GetRaw());
  EXPECT_EQ(raised.GetHomeProvince(), &Province(2));

  // Of equals the first; a full army and a headquarters never take one; a headquarters stands alone.
  RunEffectBlock("rifle = 2", ScopeOf("AAA"));
  // The run before turned {3, 3, 1} into {4, 3, 1}. The first rifle here fills the second army to
  // {4, 4, 1}; the second finds no army of its country with room and starts a new unit at the end.
  RunEffectBlock("rifle = 2 rifle = 2", ScopeOf("AAA"));
  EXPECT_EQ(SubUnitCounts(Province(2)), (std::vector<size_t>{4, 4, 1, 1}));
  RunEffectBlock("hq_brigade = 2", ScopeOf("AAA"));
  EXPECT_EQ(SubUnitCounts(Province(2)), (std::vector<size_t>{4, 4, 1, 1, 1}));
  // With "current" the controller of the scope's province owns it.
  Hold(3, "BBB");
  RunEffectBlock("destroyer = current", ScopeOf("AAA", "---", 3));
  ASSERT_EQ(Province(3).GetUnits().GetSize(), 1);
  EXPECT_EQ(Province(3).GetUnits().GetHeadData()->GetOwner(), Province(3).GetController());
}

TEST_F(MilitaryEffectTest, RandomLeadersAreDistinctAndDrawnFromTheGamesGenerator)
{
  std::vector<std::unique_ptr<CLeader>> more;
  for (uint32_t number = 20; number < 23; ++number)
  {
    more.push_back(std::make_unique<CLeader>(number, 2, CFixedPoint()));
    more.back()->RegisterId(CID(CLeader::ID_TYPE, number));
    Country("AAA").AddActiveLeader(more.back().get());
  }
  // A fixed seed makes the draws repeatable. The counter is only bounded from below, which leaves
  // room for extra draws.
  SetRandomSeed(5);
  SeedRandom();
  const int32_t draws = GetRandomCount();
  // Four leaders serve AAA: Arden and the three added. Exactly two left after killing two shows
  // that no leader was picked twice.
  RunEffectBlock("kill_random_leaders = 2", ScopeOf("AAA"));
  EXPECT_EQ(Country("AAA").GetActiveLeaders().GetSize(), 2);
  EXPECT_GE(GetRandomCount() - draws, 2);
  RunEffectBlock("kill_random_leaders = 5", ScopeOf("AAA"));
  EXPECT_EQ(Country("AAA").GetActiveLeaders().GetSize(), 0) << "more than there are: all";
  EXPECT_FALSE(m_Army->HasLeader()) << "Arden's army lost him";
  RunEffectBlock("kill_random_leaders = 1", ScopeOf("AAA"));
  // The vector is local and its leaders are destroyed before TearDown, so the country must have
  // let go of them by the end of the test body.
  for (const std::unique_ptr<CLeader>& leader : more)
    Country("AAA").RemoveLeader(leader.get());
}

TEST_F(MilitaryEffectTest, SplitTroopsHandTheShareOfUnitsOfficersAndManpowerOverAndDescribeInPercent)
{
  Hold(1, "AAA");
  Hold(2, "BBB");
  // The link gives the armies that change sides a neighbouring BBB province to step into.
  Link(1, 2);
  RaiseArmy(Country("AAA"), Province(1), 2);
  RaiseArmy(Country("AAA"), Province(1), 2);
  Country("AAA").SetManpower(CFixedPoint(100));
  Country("AAA").SetOfficers(CFixedPoint(50));
  Country("AAA").SetOfficerRatio(CFixedPoint(1));
  // The switch to BBB keeps AAA as the root, the giver.
  EXPECT_EQ(DescribeEffectBlock("BBB = { split_troops = 0.255 }", ScopeOf("AAA")),
            "   (BBB):\n      " + Name("AAA") + " gives 25.5%");
  RunEffectBlock("BBB = { split_troops = 1 }", ScopeOf("AAA"));
  // Arden's army had no sub-units: nothing to count, so it went too. The budgets of four each ran out with the
  // two armies of two.
  EXPECT_EQ(Country("BBB").GetUnits().GetSize(), 3);
  EXPECT_EQ(Country("BBB").GetManpower(), CFixedPoint(100));
  EXPECT_EQ(Country("AAA").GetManpower(), CFixedPoint());
  // Four rifles at 10 officers and a ratio of 1 move 40 of the 50 officers and leave 10. Manpower
  // moves by the plain share, so a share of 1 takes all 100.
  EXPECT_EQ(Country("BBB").GetOfficers(), CFixedPoint(40));
  EXPECT_EQ(Country("AAA").GetOfficers(), CFixedPoint(10));
  for (const CUnit* unit : Country("BBB").GetUnits())
    EXPECT_EQ(unit->GetLocation(), &Province(2)) << "stepped aside into BBB's province";
  EXPECT_FALSE(m_Army->HasLeader());
}
