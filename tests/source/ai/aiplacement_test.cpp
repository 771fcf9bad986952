// The country AI's placement, leader and landing queries on the sample world, for LKL's AI object: where a unit
// goes below a headquarters, how a leader rates for a unit, the enemy's strength in a province, where to land,
// and in which areas the country can operate.
#include "ai/ai.h"

#include "country/country.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "support/aiobject.h"
#include "support/wars.h"
#include "unit/leader.h"
#include "unit/subunitdatabase.h"
#include "unit/traits.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Each test gets a fresh AI object for LKL and one province LKL owns, where its own units are
// placed. LKL is the country that asks, and EGT serves as the foreign country where a test needs a
// fixed one.
class AIPlacementTest : public TwoPlayersTest
{
protected:
  // The base class goes first because the tag and province lookups need the world it sets up.
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    m_AI = GiveAIObject(CCountryTag::Find("LKL"));
    m_Home = FirstOwnedLand(Lkl());
    // A fatal failure here skips the test body, so no test runs with province 0 as its home;
    // TearDown still runs.
    ASSERT_NE(m_Home, 0);
  }
  void TearDown() override
  {
    // Reverse order of SetUp: the AI object goes while the world it belongs to still stands.
    DeleteAIObject(m_AI);
    TwoPlayersTest::TearDown();
  }
  static CCountry& Lkl() { return *CCountryTag::Find("LKL").GetCountry(); }
  static CCountry& Egt() { return *CCountryTag::Find("EGT").GetCountry(); }
  // The unit belongs to LKL and stands in the home province; without a parent it is left as a root
  // of its own.
  CUnit* Make(CUnit::EKind kind, const std::vector<const char*>& types, CUnit* parent = nullptr) const
  {
    CUnit* unit = MakeUnit(Lkl(), kind, types, m_Home);
    if (parent != nullptr)
      unit->SetParent(parent);
    return unit;
  }
  // The plan of the unit wants this many of the type, none of the others.
  static void Want(CUnit& unit, const char* type, int32_t count)
  {
    // One slot for each sub-unit type, found by the type's database index, so the list has to be
    // as long as the database's count.
    std::vector<int32_t> forces(static_cast<size_t>(GetSubUnitDataBase()->GetCount()), 0);
    forces[static_cast<size_t>(GetSubUnitDataBase()->GetSubUnit(type)->GetIndex())] = count;
    unit.GetPlan().SetForces(forces);
  }

  CTorAI* m_AI = nullptr;
  int32_t m_Home = 0;
};

TEST_F(AIPlacementTest, AUnitGoesBelowTheHeadquartersWithRoomOrTheOneLackingItsSubUnits)
{
  // A theatre over an army of two divisions and an empty army.
  CUnit* theatre = Make(CUnit::KIND_THEATRE, {});
  CUnit* full = Make(CUnit::KIND_ARMY, {}, theatre);
  Make(CUnit::KIND_DIVISION, {"infantry_brigade"}, full);
  Make(CUnit::KIND_DIVISION, {"infantry_brigade"}, full);
  CUnit* empty = Make(CUnit::KIND_ARMY, {}, theatre);
  CUnit* division = Make(CUnit::KIND_DIVISION, {"infantry_brigade"});
  CUnit* fleet = Make(CUnit::KIND_NAVY, {});

  // The theatre's 3 beats the full army's 3 - 2 and is not beaten by the empty army's equal 3.
  EXPECT_EQ(m_AI->FindBestParentUnit(theatre, division), theatre);
  // The full army has two of the three brigades it now wants, so it rates 1 + 1 = 2, still below
  // the theatre's 3.
  Want(*full, "infantry_brigade", 3);
  EXPECT_EQ(m_AI->FindBestParentUnit(theatre, division), theatre) << "1 + the one brigade it lacks";
  // With one brigade wanted and none present, the empty army rises from 3 to 4 and passes the
  // theatre.
  Want(*empty, "infantry_brigade", 1);
  EXPECT_EQ(m_AI->FindBestParentUnit(theatre, division), empty) << "3 + the one brigade it lacks";
  EXPECT_EQ(m_AI->FindBestParentUnit(full, fleet), full) << "a fleet stays at the root";

  // A one-brigade division: 4 - 1 - 0 for the theatre, first of the equals; nothing of another branch.
  full->GetPlan().SetForces({});
  // The wants set above would otherwise still count and break the tie that the next check relies
  // on.
  empty->GetPlan().SetForces({});
  EXPECT_EQ(m_AI->FindBestParentForSingleSubUnit(theatre, division), theatre);
  Want(*empty, "infantry_brigade", 1);
  EXPECT_EQ(m_AI->FindBestParentForSingleSubUnit(theatre, division), empty);
  EXPECT_EQ(m_AI->FindBestParentForSingleSubUnit(theatre, fleet), nullptr);
  EXPECT_EQ(m_AI->FindBestParentForSingleSubUnit(fleet, division), nullptr);
}

TEST_F(AIPlacementTest, ALeaderRatesByItsSkillAndEachTraitEffectAndNotAtAllWhereItMayNotCommand)
{
  CUnit* army = Make(CUnit::KIND_ARMY, {"infantry_brigade"});
  CLeader leader(900001, 2, CFixedPoint());
  leader.SetType(CLeader::TYPE_LAND);
  leader.SetRank(3);
  leader.SetMaxSkill(3);
  // A leader who may not command rates 0, so this has to hold before the ratings below say
  // anything about skill or traits.
  ASSERT_TRUE(army->CanBeCommandedBy(leader, false));
  EXPECT_NEAR(m_AI->RateLeaderForUnit(&leader, army), 300.0f, 0.01f);
  CTrait offensive(CString("test_offensive"), 900);
  offensive.AddEffect(TRAIT_DEFENCE_MODIFIER, CFixedPoint(0.1), CString());
  offensive.AddEffect(TRAIT_OFFENCE_MODIFIER, CFixedPoint(0.1), CString());
  leader.AddTrait(&offensive);
  // 432 is 300 x 1.44, as a weight of 1.2 for each of the two effects gives; the trait's effects
  // multiply the rating rather than add to it.
  EXPECT_NEAR(m_AI->RateLeaderForUnit(&leader, army), 432.0f, 0.01f);
  CTrait other(CString("test_other"), 901);
  other.AddEffect(TRAIT_XP_GAIN, CFixedPoint(0.1), CString());
  leader.AddTrait(&other);
  // 432 x 1.1 = 475.2: the second trait multiplies what the first one left.
  EXPECT_NEAR(m_AI->RateLeaderForUnit(&leader, army), 475.2f, 0.01f) << "any other kind weighs 1.1";

  // Skill and traits stay as they were, so the drop to 0 comes from the rank alone.
  leader.SetRank(1);
  EXPECT_EQ(m_AI->RateLeaderForUnit(&leader, army), 0.0f) << "an army needs rank 3";
  EXPECT_EQ(m_AI->RateLeaderForUnit(nullptr, army), 0.0f);
  // The traits are locals declared after the leader and are destroyed before it, so they are taken
  // off while they still exist.
  leader.RemoveTrait(&other);
  leader.RemoveTrait(&offensive);
}

TEST_F(AIPlacementTest, TheHostileStrengthCountsTheEnemysLandSubUnitsAndAHeadquartersBrigadeAThird)
{
  const int32_t there = FirstOwnedLand(Egt());
  ASSERT_NE(there, 0);
  CProvince* province = CCurrentGameState::GetInstance()->GetProvince(there);
  // The expected numbers are for a province without a coastal fort.
  ASSERT_EQ(province->GetCoastalFortLevel(), 0);
  const char* hq = GetSubUnitDataBase()->GetNamedSubUnit(NAMED_HQ_BRIGADE)->GetKey().GetCharPtr();
  StartWar(Lkl().GetCountryTag(), Egt().GetCountryTag());
  // Measured once the war is on, so that EGT units already standing there drop out of the
  // difference below.
  const float before = m_AI->GetHostileLandStrength(province);
  MakeUnit(Egt(), CUnit::KIND_DIVISION, {"infantry_brigade", hq}, there);
  const float with = m_AI->GetHostileLandStrength(province);
  EXPECT_NEAR(with - before, 1.0f + 1.0f / 3.0f, 0.001f) << "a full brigade and a headquarters brigade";
  MakeUnit(Egt(), CUnit::KIND_NAVY, {}, there);
  MakeUnit(Lkl(), CUnit::KIND_DIVISION, {"infantry_brigade"}, there);
  EXPECT_FLOAT_EQ(m_AI->GetHostileLandStrength(province), with) << "neither a fleet nor an own division counts";
  // The units stay in the province; only the war ends, which shows that hostility depends on it.
  EndWar(Lkl().GetCountryTag(), Egt().GetCountryTag());
  EXPECT_EQ(m_AI->GetHostileLandStrength(province), 0.0f) << "at peace nobody is hostile";
}

TEST_F(AIPlacementTest, ALandingIsOnAnEnemysCoastNextToTheAreaAndOperationsNeedOwnLandOrTransports)
{
  CProvince* home = CCurrentGameState::GetInstance()->GetProvince(m_Home);
  EXPECT_EQ(m_AI->FindLandingProvince(home), nullptr) << "at peace there is no enemy coast";
  bool enemyNext = false;
  // Looks at the first province of each neighbouring area and declares war on the first foreign
  // owner found. One enemy is enough, and which country it is depends on the sample map.
  for (const COwnerArea::SNeighbour* neighbour : home->GetOwnerArea()->GetNeighbours())
    if (const CProvince* first = neighbour->area->GetFirstProvince(); first != nullptr && first->GetOwner().IsValid() &&
                                                                      !(first->GetOwner() == Lkl().GetCountryTag()))
    {
      StartWar(Lkl().GetCountryTag(), first->GetOwner());
      enemyNext = true;
      break;
    }
  ASSERT_TRUE(enemyNext) << "the sample's LKL has a neighbour";
  const CProvince* landing = m_AI->FindLandingProvince(home);
  // Having an enemy next door does not guarantee a coast to land on, so no landing is a valid
  // answer; one that is found must be enemy-owned and coastal.
  if (landing != nullptr)
  {
    EXPECT_TRUE(Lkl().GetRelation(landing->GetOwner()).HasWar());
    EXPECT_GE(landing->GetTemplate()->GetLinkedProvinceId(), 1) << "on the coast";
  }
  EXPECT_EQ(m_AI->FindLandingProvince(nullptr), nullptr);

  EXPECT_TRUE(m_AI->CanOperateInArea(home->GetOwnerArea()));
  const COwnerArea empty;
  EXPECT_FALSE(m_AI->CanOperateInArea(&empty)) << "an area without provinces";
  EXPECT_FALSE(m_AI->CanOperateInArea(nullptr));

  EXPECT_FALSE(m_AI->IsAlliedObjectiveArea(home->GetOwnerArea()));
  // The home province lies in the area, so this single entry turns the answer from false to true.
  m_AI->GetAlliedObjectives().Append(m_Home);
  EXPECT_TRUE(m_AI->IsAlliedObjectiveArea(home->GetOwnerArea()));
  EXPECT_FALSE(m_AI->IsAlliedObjectiveArea(&empty));

  COwnerArea* area = home->GetOwnerArea();
  m_AI->AddFailedInvasionArea(area);
  // The repeated call is deliberate: an area already excluded must not be listed twice.
  m_AI->AddFailedInvasionArea(area);
  EXPECT_EQ(m_AI->GetInvasionExclusions().GetSize(), 1) << "once";
  m_AI->GetInvasionExclusions().RemoveAll();
  // The enemy was picked while the test ran, so all wars are ended instead of one between named
  // countries.
  EndEveryWar();
}
} // namespace
