// The country AI's daily hand-out of naval targets on the sample world, for EGT, at war with DUN (the sample's
// history): its theatre's naval base is Eastgate (6); DUN's fleet lies at sea (11) and EGT's own at sea (13).
#include "ai/ai.h"

#include "ai/aiunit.h"
#include "combat/combathistory.h"
#include "combat/combatmanager.h"
#include "economy/convoy.h"
#include "state/currentgamestate.h"
#include "source/ai/egtaifixture.h"
#include "support/scriptio.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
const CUnit* FleetOf(const char* letters)
{
  for (const CUnit* unit : CCountryTag::Find(letters).GetCountry()->GetUnits())
    if (unit->IsNavy())
      return unit;
  return nullptr;
}

class AITheatreTargetsTest : public EgtAITest
{
protected:
  CAIUnit& Agent(bool withTheatre) { return TheatreAgent(nullptr, withTheatre); }
};

TEST_F(AITheatreTargetsTest, FleetsGoToTheFirstOfEquallyPlacedAgentsAndAnAgentWithoutATheatreGetsNothing)
{
  ASSERT_TRUE(Egt().IsAtWarWith(Tag("DUN")));
  const CUnit* enemy = FleetOf("DUN");
  const CUnit* own = FleetOf("EGT");
  ASSERT_NE(enemy, nullptr);
  ASSERT_NE(own, nullptr);
  CAIUnit& none = Agent(false);
  CAIUnit& first = Agent(true);
  CAIUnit& second = Agent(true);
  ASSERT_FALSE(first.GetTheatre()->GetNavalBases().IsEmpty());
  none.GetTargets().enemyFleets.push_back(enemy->GetId());
  second.GetTargets().strategicTargets.push_back(6);
  m_AI->AssignTheatreTargets();
  EXPECT_TRUE(none.GetTargets().IsEmpty()) << "emptied, and nothing given";
  EXPECT_EQ(first.GetTargets().enemyFleets, std::vector<CID>{enemy->GetId()});
  EXPECT_EQ(first.GetTargets().friendlyFleets, std::vector<CID>{own->GetId()});
  EXPECT_EQ(first.CountTargetFleetSubUnits(), static_cast<int32_t>(enemy->GetSubUnits().size()));
  EXPECT_TRUE(second.GetTargets().IsEmpty()) << "a later agent must score strictly lower";
}

// A convoy of DUN's along EGT's coast is listed by both agents; the transports it wants count only for the
// first, and in twentieths.
TEST_F(AITheatreTargetsTest, AConvoyInReachIsListedByEveryAgentAndItsTransportsCountForTheBestInTwentieths)
{
  CConvoy& convoy = Tag("DUN").GetCountry()->AddConvoy();
  std::unique_ptr<ScriptReader> reader = MakeReader("convoy = { start = 9 end = 6 path = { 9 11 13 6 } }", false,
                                                    "save.txt");
  reader->NextToken();
  reader->ReadObject(convoy);
  convoy.UpdateDesiredTransports();
  const int32_t desired = convoy.GetDesiredTransports();
  ASSERT_GT(desired, 0);
  CAIUnit& first = Agent(true);
  CAIUnit& second = Agent(true);
  m_AI->AssignTheatreTargets();
  EXPECT_EQ(first.GetTargets().convoys, std::vector<int32_t>{convoy.GetId()});
  EXPECT_EQ(second.GetTargets().convoys, std::vector<int32_t>{convoy.GetId()});
  EXPECT_EQ(first.GetTargets().convoyLoad, desired / 20);
  EXPECT_EQ(second.GetTargets().convoyLoad, 0);
}
// The hand-outs of later days see what changed since: a fleet that left its country's list (EGT's own, whose
// navies its AI keeps), came back or lost its place, and a naval base whose level fell below one.
TEST_F(AITheatreTargetsTest, AHandOutSeesTheFleetsAndBasesAsTheyAreThatDay)
{
  CUnit* enemy = const_cast<CUnit*>(FleetOf("DUN"));
  CUnit* own = const_cast<CUnit*>(FleetOf("EGT"));
  ASSERT_NE(enemy, nullptr);
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(Egt().GetAI(), m_AI);
  CAIUnit& agent = Agent(true);
  const std::vector<CID> enemies{enemy->GetId()};
  const std::vector<CID> friends{own->GetId()};
  m_AI->AssignTheatreTargets();
  ASSERT_EQ(agent.GetTargets().enemyFleets, enemies);
  ASSERT_EQ(agent.GetTargets().friendlyFleets, friends);

  ASSERT_TRUE(Egt().RemoveUnit(own));
  m_AI->AssignTheatreTargets();
  EXPECT_TRUE(agent.GetTargets().friendlyFleets.empty()) << "the fleet left EGT's list";
  Egt().AddUnit(own);
  m_AI->AssignTheatreTargets();
  EXPECT_EQ(agent.GetTargets().friendlyFleets, friends) << "back in the list";

  CProvince* at = own->GetLocation();
  own->SetLocation(nullptr);
  m_AI->AssignTheatreTargets();
  EXPECT_TRUE(agent.GetTargets().friendlyFleets.empty()) << "a fleet without a place is no target";
  own->SetLocation(at);

  CProvince& base = *Theatre().GetNavalBases().GetHeadData();
  const CFixedPoint level = base.GetNavalBaseLevel();
  ASSERT_GE(level, CFixedPoint::One());
  ASSERT_EQ(Theatre().GetNavalBases().GetSize(), 1);
  base.SetNavalBaseLevel(CFixedPoint::FromRaw(500));
  m_AI->AssignTheatreTargets();
  EXPECT_TRUE(agent.GetTargets().enemyFleets.empty()) << "half a level of bases reaches nothing";
  base.SetNavalBaseLevel(level);
  m_AI->AssignTheatreTargets();
  EXPECT_EQ(agent.GetTargets().enemyFleets, enemies);
}
// Raids of the last days, as the battle history keeps them: each sea zone where a convoy of EGT's was raided is
// listed for the theatre, once a raid, in the history's order; fleet battles, air raids and raids on an enemy's
// convoys are not.
TEST_F(AITheatreTargetsTest, SeaZonesOfRaidsOnTheSidesConvoysGoToTheTheatreOnceARaid)
{
  const struct
  {
    const char* name;
    const char* history;
    std::vector<int32_t> zones;
  } cases[] = {
      {"two raids on EGT's convoys",
       R"({ location = 13 attacker = "DUN" defender = "EGT" convoy = yes type = 2 }
          { location = 11 attacker = "DUN" defender = "EGT" convoy = yes type = 2 }
          { location = 13 attacker = "DUN" defender = "EGT" convoy = yes type = 2 })",
       {13, 11, 13}},
      {"a fleet battle", R"({ location = 13 attacker = "DUN" defender = "EGT" type = 2 })", {}},
      {"an air raid", R"({ location = 13 attacker = "DUN" defender = "EGT" convoy = yes type = 6 })", {}},
      {"a raid on the enemy's convoy", R"({ location = 11 attacker = "EGT" defender = "DUN" convoy = yes type = 2 })",
       {}},
  };
  CAIUnit& agent = Agent(true);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    CCombatHistory& history = CCurrentGameState::GetInstance()->GetCombatManager().GetHistory();
    history.Clear();
    history.ReadFile(*MakeReader(std::string("history = { ") + c.history + " }", false, "save.txt"));
    m_AI->AssignTheatreTargets();
    EXPECT_EQ(agent.GetTargets().raidedZones, c.zones);
  }
  CCurrentGameState::GetInstance()->GetCombatManager().GetHistory().Clear();
}
} // namespace

// The theatre's naval bases side by side, and the hand-out that reads them, between the changes of the list: each
// change moves the list's version, and a base's level moves the list only through a rebuild.
TEST_F(AITheatreTargetsTest, TheHandOutReadsTheNavalBasesAsTheTheatreListsThemAfterEveryChange)
{
  CTheatre& theatre = Theatre();
  CProvince& eastgate = *theatre.GetNavalBases().GetHeadData();
  ASSERT_EQ(theatre.GetNavalBases().GetSize(), 1);
  // Another province of the theatre that can hold a naval base.
  CProvince* other = nullptr;
  CFixedPoint otherLevel;
  for (CProvince* province : theatre.GetAllProvinces())
    if (province != &eastgate && other == nullptr && province->GetOwnerArea() != nullptr &&
        province->GetOwnerArea()->IsValid())
    {
      otherLevel = province->GetNavalBaseLevel();
      province->SetNavalBaseLevel(CFixedPoint(3));
      if (province->GetNavalBaseLevel() == CFixedPoint(3))
        other = province;
    }
  ASSERT_NE(other, nullptr);
  const CUnit* enemy = FleetOf("DUN");
  ASSERT_NE(enemy, nullptr);
  CAIUnit& agent = Agent(true);
  const CFixedPoint level = eastgate.GetNavalBaseLevel();
  const auto ids = [](const auto& provinces)
  {
    std::vector<int32_t> listed;
    for (const CProvince* province : provinces)
      listed.push_back(province->GetId());
    return listed;
  };
  const struct
  {
    const char* name;
    std::function<void()> change;
    std::vector<int32_t> bases;
    bool targets;
  } steps[] = {
      {"a base built, the list as it was", [] {}, {eastgate.GetId()}, true},
      {"the list rebuilt with it", [&] { theatre.RebuildProvinces(); }, {other->GetId(), eastgate.GetId()}, true},
      {"both below a level", [&] {
         other->SetNavalBaseLevel(CFixedPoint::FromRaw(500));
         eastgate.SetNavalBaseLevel(CFixedPoint::FromRaw(400));
       }, {other->GetId(), eastgate.GetId()}, false},
      {"the list rebuilt without them", [&] { theatre.RebuildProvinces(); }, {}, false},
      {"the first base back and the list rebuilt", [&] {
         eastgate.SetNavalBaseLevel(level);
         theatre.RebuildProvinces();
       }, {eastgate.GetId()}, true},
  };
  m_AI->AssignTheatreTargets();
  for (const auto& step : steps)
  {
    SCOPED_TRACE(step.name);
    const uint64_t before = theatre.GetNavalBasesVersion();
    const std::vector<int32_t> listed = ids(theatre.GetNavalBases());
    step.change();
    EXPECT_EQ(ids(theatre.GetNavalBases()), step.bases);
    EXPECT_EQ(ids(theatre.GetNavalBasesInOrder()), step.bases);
    EXPECT_TRUE(theatre.GetNavalBasesVersion() != before || step.bases == listed);
    m_AI->AssignTheatreTargets();
    EXPECT_EQ(agent.GetTargets().enemyFleets, step.targets ? std::vector<CID>{enemy->GetId()} : std::vector<CID>{});
  }
  other->SetNavalBaseLevel(otherLevel);
  theatre.RebuildProvinces();
}
