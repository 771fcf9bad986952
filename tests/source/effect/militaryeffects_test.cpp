#include "effect/militaryeffects.h"

#include "modifier/modifierdefinition.h"
#include "source/trigger/conditionworld_local.h"
#include "state/idcounters.h"
#include "support/recordingeffect.h"
#include "support/unittypes.h"
#include "unit/leader.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// AAA's leader 7 ("Arden") commands an army; BBB's leader 8 ("Bryce") commands none. The sub-unit type destroyer.
class MilitaryEffectTest : public ForcesWorldTest
{
protected:
  std::string UnitTypes() const override
  {
    return "destroyer = { type = naval max_strength = 10 }\n";
  }
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    for (const auto& [leader, number, name, country] :
         {std::tuple{m_Arden.get(), 7u, "Arden", "AAA"}, std::tuple{m_Bryce.get(), 8u, "Bryce", "BBB"}})
    {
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
                      "KILL_RANDOM_LEADERS;$VALUE$ leaders die;\nCREATE_REVOLT;$SIZE$ rise in $WHERE$;\n"};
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
} // namespace
