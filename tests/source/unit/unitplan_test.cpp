// Battle plans on the sample world: their text form, the reset, what a read drops, and the force requirements
// a theatre or army works out from its situation.
#include "unit/unitplan.h"

#include "ai/aistrategy.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/planobjectives.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Starts a headless game for each test and collects the land provinces of one country. Plans are
// compared through their written text, so most checks need no access to single members.
class UnitPlanTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    Start();
    m_Country = CCountryTag::Find("LKL").GetCountry();
    ASSERT_NE(m_Country, nullptr);
    for (const int32_t id : m_Country->GetOwnedProvinces())
      if (State().GetProvince(id)->GetTemplate()->IsLand())
        m_Land.push_back(id);
    // The full plan and several tests use the first two land provinces as distinct ids.
    ASSERT_GE(m_Land.size(), 2u);
  }
  void TearDown() override
  {
    // A test that started a war leaves it running, so the wars end here, before the base class
    // takes the world down.
    EndEveryWar();
    HeadlessTest::TearDown();
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static const CSubUnitDataBase& Types() { return *GetSubUnitDataBase(); }
  static int32_t IndexOf(const char* key) { return Types().GetSubUnit(key)->GetIndex(); }

  // A unit of the country in its first land province, in the country's list, below the parent when given.
  CUnit* MakeUnit(CUnit::EKind kind, CUnit* parent = nullptr)
  {
    // The object is a CArmy for every kind; the kind passed in makes it a theatre, army or
    // division. The country's list takes the pointer below, and the tests do not delete it
    // themselves.
    auto* unit = new CArmy(m_Country->GetCountryTag(), kind);
    unit->RegisterId(NewUnitId());
    unit->SetLocation(State().GetProvince(m_Land[0]));
    m_Country->AddUnit(unit);
    if (parent != nullptr)
      unit->SetParent(parent);
    return unit;
  }

  // A plan read from the members' text.
  static CUnitPlan Read(const std::string& text, bool binary = false)
  {
    // The text holds the members without the surrounding plan block, as WriteMembers writes them.
    CUnitPlan plan;
    plan.ReadFile(*MakeReader(text, binary));
    return plan;
  }

  // Every member set to something other than its initial value.
  CUnitPlan FullPlan() const
  {
    CUnitPlan plan;
    plan.SetActive(true);
    plan.SetHQReorganisationAllowed(true);
    // The initial stances are 2, 1 and 1. Each value set here differs from them, so a member lost
    // in writing or reading cannot pass unnoticed.
    plan.SetStance(4);
    plan.SetAirStance(2);
    plan.SetNavalStance(0);
    plan.SetPath({m_Land[0], m_Land[1]});
    plan.SetPath2({m_Land[1]});
    plan.SetOurPower(CFixedPoint::FromRaw(12345));
    plan.SetTheirPower(CFixedPoint::FromRaw(678));
    plan.SetEmbark(m_Land[0]);
    plan.SetDebark(m_Land[1]);
    plan.SetOpsAreaFromIds({m_Land[1], m_Land[0]});
    plan.SetFallbackLineFromIds({m_Land[0]});
    plan.SetObjectives({CObjective(m_Land[1], 270, true, 0), CObjective(m_Land[0], 0, false, 3)});
    // One entry per unit type. The number stands in the last entry, so a table cut short in
    // writing or reading shows up.
    std::vector<int32_t> forces(static_cast<size_t>(Types().GetCount()), 0);
    forces.back() = 7;
    plan.SetForces(forces);
    return plan;
  }

  CCountry* m_Country = nullptr;
  std::vector<int32_t> m_Land;
};
} // namespace

// A new plan writes these eight members even at their initial values and leaves out path, areas,
// objectives, forces and the reorganisation flag. A full plan is written, read and written again
// in both forms.
TEST_F(UnitPlanTest, ANewPlanWritesOnlyItsFlagStancesPowersAndTransportAndAFullOneRoundTripsInBothForms)
{
  EXPECT_EQ(WrittenMembers(CUnitPlan()),
            "active=no;stance=2;air_stance=1;naval_stance=1;our_power=0.000;their_power=0.000;embark=0;debark=0;");
  const CUnitPlan full = FullPlan();
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    MemoryWriter out(binary);
    full.WriteMembers(out.Writer());
    const CUnitPlan read = Read(out.Bytes(), binary);
    EXPECT_EQ(WrittenMembers(read, binary), WrittenMembers(full, binary));
    // The objectives are compared on their own as well, by province, priority and hold flag.
    EXPECT_EQ(ObjectivesText(read), ObjectivesText(full));
  }
  EXPECT_NE(WrittenMembers(full).find("allow_hq_reorg=yes"), std::string::npos);
}

// Reads two number lists. The older form of the objectives is a flat list taken three at a time as
// province, priority and hold; min fills the force table and is limited to the number of unit
// types.
TEST_F(UnitPlanTest, TheOlderObjectivesFormReadsWholeThreesAndMinIsCutToTheUnitTypes)
{
  // Ids of the sample world's table; the threes of one outside it are left out.
  const std::string a = std::to_string(m_Land[0]);
  const std::string b = std::to_string(m_Land[1]);
  const struct
  {
    std::string text;
    std::string objectives;
  } cases[] = {
      {"objectives = { " + a + " 100 1 " + b + " 50 0 }", a + "/100/hold/0 " + b + "/50/free/0 "},
      {"objectives = { " + a + " 100 1 " + b + " }", a + "/100/hold/0 "},
      {"objectives = { 999999 100 1 " + b + " 50 2 }", b + "/50/free/0 "},
      {"objectives = { }", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ObjectivesText(Read(c.text)), c.objectives) << c.text;

  // Three numbers more than there are types. With 5 types the list would run from 0 to 7, the
  // first 5 would be kept and the last of them would be 4, the count less one.
  std::string min = "min = {";
  for (int32_t k = 0; k < Types().GetCount() + 3; ++k)
    min += " " + std::to_string(k);
  const CUnitPlan cut = Read(min + " }");
  ASSERT_EQ(cut.GetForces().size(), static_cast<size_t>(Types().GetCount()));
  EXPECT_EQ(cut.GetForces().back(), Types().GetCount() - 1);
}

// SetActive does more than set a flag: false resets the whole plan, so anything to be kept in an
// inactive plan must be set after the call. True leaves the contents alone.
TEST_F(UnitPlanTest, SettingItInactiveEmptiesThePlanAndSetsTheStancesBack)
{
  CUnitPlan plan = FullPlan();
  plan.SetActive(false);
  EXPECT_EQ(WrittenMembers(plan), WrittenMembers(CUnitPlan()));
  EXPECT_TRUE(plan.GetFallbackLine().IsEmpty());
  EXPECT_FALSE(plan.IsHQReorganisationAllowed());

  CUnitPlan kept = FullPlan();
  kept.SetActive(true);
  EXPECT_EQ(WrittenMembers(kept), WrittenMembers(FullPlan())) << "making it active keeps what it holds";
}

// Covers lookups and the ratio at their edges: two objectives for one province, a province without
// an objective, an opposing power of zero or less, and stances outside the tables.
TEST_F(UnitPlanTest, PrioritiesPowerRatiosAndStanceTextsAnswerForEveryCase)
{
  CUnitPlan plan;
  plan.SetObjectives({CObjective(5, 100, true, 0), CObjective(5, 300, false, 0)});
  EXPECT_EQ(plan.GetObjectivePriority(5), 100) << "the first of two";
  EXPECT_EQ(plan.GetObjectivePriority(6), 0);

  const struct
  {
    // Normally ours divided by theirs, 3.000 / 2.000 = 1.500. When theirs is zero or negative
    // there is no division and our own power is the answer. The last row gives 0.001 / 3.000, too
    // small for three decimals, hence 0.
    int32_t ours, theirs, ratio;
  } ratios[] = {{3000, 2000, 1500}, {3000, 0, 3000}, {3000, -500, 3000}, {0, 0, 0}, {1, 3000, 0}};
  for (const auto& r : ratios)
  {
    plan.SetOurPower(CFixedPoint::FromRaw(r.ours));
    plan.SetTheirPower(CFixedPoint::FromRaw(r.theirs));
    EXPECT_EQ(plan.GetPowerRatio().GetRaw(), r.ratio) << r.ours << " against " << r.theirs;
  }

  // The sample world has no texts for the keys: a known stance shows its key, one outside the table nothing.
  EXPECT_FALSE(GetPlanStanceName(4).IsEmpty());
  EXPECT_FALSE(GetAirStanceDescription(2).IsEmpty());
  // The plan stance table runs from 0 to 4, the air and naval ones from 0 to 2. An index on either
  // side gives an empty text.
  for (const int32_t outside : {-1, 5, 9})
    EXPECT_TRUE(GetPlanStanceName(outside).IsEmpty()) << outside;
  for (const int32_t outside : {-1, 3})
  {
    EXPECT_TRUE(GetAirStanceName(outside).IsEmpty()) << outside;
    EXPECT_TRUE(GetNavalStanceDescription(outside).IsEmpty()) << outside;
  }
  // The setter does not limit the stance to the table, and neither do writing and reading.
  plan.SetStance(9);
  MemoryWriter out(false);
  plan.WriteMembers(out.Writer());
  EXPECT_EQ(Read(out.Bytes()).GetStance(), 9) << "stored all the same";
}

// A plan loses just the bad ids and keeps the good ones beside them, unlike a unit's movement
// path, which is dropped as a whole.
TEST_F(UnitPlanTest, ProvinceIdsOutsideTheTableAreDroppedOnReadingEachWithOneLineNamingTheUnit)
{
  const std::string land = std::to_string(m_Land[0]);
  RecordingLog log({LOG_ERROR});
  CArmy army(m_Country->GetCountryTag(), CUnit::KIND_ARMY);
  // The name stands before the plan, so it is already known when the lines about the plan are
  // written. The four bad ids are 999999 in the area, 0 in the path, 999999 in the objective and
  // -4 in the fallback line, which makes the four lines counted below.
  army.ReadFile(*MakeReader("name = \"Ninth\" plan = { active = yes ops_area = { " + land + " 999999 } path = { 0 " +
                            land + " } objective = { province = 999999 priority = 5 } fallback_line = { -4 } }"));
  const CUnitPlan& plan = army.GetPlan();
  EXPECT_TRUE(plan.IsActive());
  ASSERT_EQ(plan.GetOpsArea().GetSize(), 1);
  EXPECT_EQ(plan.GetOpsArea().GetHeadData()->GetId(), m_Land[0]);
  EXPECT_EQ(plan.GetPath(), std::vector<int32_t>{m_Land[0]});
  EXPECT_TRUE(plan.GetObjectives().empty());
  EXPECT_TRUE(plan.GetFallbackLine().IsEmpty());
  EXPECT_EQ(log.Lines().size(), 4u);
  EXPECT_TRUE(log.Contains("Plan of Ninth names no province 999999\n"));
}

// Whether a unit writes its plan depends on its kind and on the plan's contents. The division's
// full plan is not written, and the theatre's is left out once it equals a new one.
TEST_F(UnitPlanTest, ATheatreOrArmyWritesEveryPlanButANewOnesAndReadsItBack)
{
  CUnit* theatre = MakeUnit(CUnit::KIND_THEATRE);
  CUnit* division = MakeUnit(CUnit::KIND_DIVISION, MakeUnit(CUnit::KIND_ARMY, theatre));
  for (CUnit* unit : {theatre, division})
    unit->GetPlan() = FullPlan();
  EXPECT_NE(WrittenMembers(*theatre).find("plan=;{"), std::string::npos);
  EXPECT_EQ(WrittenMembers(*division).find("plan=;{"), std::string::npos);
  // The reset brings the plan back to its initial values, not just to inactive.
  theatre->GetPlan().SetActive(false);
  EXPECT_EQ(WrittenMembers(*theatre).find("plan=;{"), std::string::npos) << "a plan as new";
  // What an inactive plan holds is game state too: its stance, or the force table the daily refresh works out.
  theatre->GetPlan().SetStance(3);
  EXPECT_NE(WrittenMembers(*theatre).find("plan=;{"), std::string::npos) << "an inactive plan with a stance";

  // The plan is written as a named block here, so that the army reads it the way it would from its
  // own members.
  MemoryWriter out(false);
  out.Writer().WriteMember(KEYWORD_PLAN, FullPlan());
  CArmy read(m_Country->GetCountryTag(), CUnit::KIND_ARMY);
  read.ReadFile(*MakeReader(out.Bytes()));
  EXPECT_EQ(WrittenMembers(read.GetPlan()), WrittenMembers(FullPlan()));
}

// An army counts 27 and a division 3. A theatre counts its armies, 2 × 27 = 54, and without an
// army it has 9, whether or not a division stands directly below it.
TEST_F(UnitPlanTest, ThePlanSizeCountsDivisionsByKind)
{
  CUnit* bare = MakeUnit(CUnit::KIND_THEATRE);
  CUnit* withDivision = MakeUnit(CUnit::KIND_THEATRE);
  MakeUnit(CUnit::KIND_DIVISION, withDivision);
  CUnit* withArmies = MakeUnit(CUnit::KIND_THEATRE);
  MakeUnit(CUnit::KIND_ARMY, withArmies);
  MakeUnit(CUnit::KIND_ARMY, withArmies);
  CNavy fleet(m_Country->GetCountryTag());
  const struct
  {
    const char* what;
    const CUnit* unit;
    int32_t size;
  } cases[] = {{"a theatre without children", bare, 9},
               {"a theatre of one division", withDivision, 9},
               {"a theatre of two armies", withArmies, 54},
               {"an army", withArmies->GetChildren().GetHeadData(), 27},
               {"a division", withDivision->GetChildren().GetHeadData(), 3},
               {"a fleet", &fleet, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(GetPlanSize(*c.unit), c.size) << c.what;
}

// In peace the larger of the two first entries counts, at 0.005 a point, held between 0.100 and
// 1.000. So 400 would give 2.000 and is cut, 10 would give 0.050 and is raised, and 150 against
// 100 gives 0.750. With no entry at all the answer is 0.200.
TEST_F(UnitPlanTest, ReadinessInPeaceFollowsTheFirstThreatAndAntagonizeEntries)
{
  const CCountryTag other = CCountryTag::Find("WMA");
  const struct
  {
    const char* what;
    int32_t threat, antagonize;
    int32_t readiness;
  } cases[] = {{"no lists", 0, 0, 200},
               {"a threat of 400, cut", 400, 0, 1000},
               {"a threat of 10, raised", 10, 0, 100},
               {"a threat of 100", 100, 0, 500},
               {"antagonism above the threat", 100, 150, 750},
               {"antagonism below the threat", 100, 50, 500},
               {"antagonism alone", 0, 60, 300}};
  for (const auto& c : cases)
  {
    CAIStrategy& strategy = m_Country->GetAIStrategy();
    // Cleared for each case, because the entry of an earlier case would otherwise remain the first
    // one.
    strategy.Clear(false);
    if (c.threat != 0)
      strategy.AddThreat(other, c.threat);
    if (c.antagonize != 0)
      strategy.AddAntagonize(other, c.antagonize);
    EXPECT_EQ(GetPlanReadiness(*m_Country).GetRaw(), c.readiness) << c.what;
  }
  StartWar(m_Country->GetCountryTag(), other);
  // The last case left antagonism of 60, worth 0.300 in peace; at war it no longer matters.
  EXPECT_EQ(GetPlanReadiness(*m_Country), CFixedPoint::One()) << "at war";
}

// The plan is inactive, so the refresh works out the forces itself and puts them into the plan.
// The expected table is built from the same availability the country has, which keeps the test
// valid for other starting technology.
TEST_F(UnitPlanTest, ATheatreAtWarWithNothingAroundItAsksForTheWorkedForceTable)
{
  StartWar(m_Country->GetCountryTag(), CCountryTag::Find("WMA"));
  CUnit* theatre = MakeUnit(CUnit::KIND_THEATRE);
  theatre->RefreshForceTables();
  const std::vector<int32_t>& forces = theatre->GetPlan().GetForces();
  ASSERT_EQ(forces.size(), static_cast<size_t>(Types().GetCount()));
  // The fast and mountain types are the first available of their chains, else infantry.
  const auto first = [this](std::initializer_list<const char*> keys)
  {
    for (const char* key : keys)
      if (const CSubUnitDefinition* type = Types().GetSubUnit(key))
        if (m_Country->GetTechnologyStatus().IsUnitAvailable(*type))
          return type->GetIndex();
    return IndexOf("infantry_brigade");
  };
  std::vector<int32_t> expected(forces.size(), 0);
  // The counts are added, not assigned, since several chains can end at infantry. With no fast and
  // no mountain type available, infantry comes to 1 + 1 + 2 = 4.
  expected[static_cast<size_t>(first({"heavy_mechanized_brigade", "light_mechanized_brigade", "cavalry_brigade"}))] += 1;
  expected[static_cast<size_t>(first({"bergsjaeger_brigade"}))] += 1;
  expected[static_cast<size_t>(IndexOf("infantry_brigade"))] += 2;
  // A world without an air type asks for none of it.
  for (const auto& [name, count] : {std::pair{NAMED_FIGHTER, 1}, std::pair{NAMED_BOMBER_STRIKE, 3}})
    if (Types().GetNamedSubUnit(name)->IsValid())
      expected[static_cast<size_t>(Types().GetNamedSubUnit(name)->GetIndex())] += count;
  EXPECT_EQ(forces, expected) << "armour 0 whether available or not";
  // Nothing is held, so every wanted sub-unit is missing.
  EXPECT_EQ(theatre->GetForceTables().deficit, forces);
  // The country has units of its own, but the theatre commands none, so the plan's power is 0.
  EXPECT_EQ(theatre->GetPlan().GetOurPower(), CFixedPoint());
}

// An active plan turns the refresh round: the forces in it are taken as given, and what the
// theatre holds is subtracted from them.
TEST_F(UnitPlanTest, UnderAnActiveTheatrePlanTheForcesCommandedStandAndTheDeficitsFollowThem)
{
  CUnit* theatre = MakeUnit(CUnit::KIND_THEATRE);
  theatre->GetPlan().SetActive(true);
  std::vector<int32_t> forces(static_cast<size_t>(Types().GetCount()), 0);
  const size_t infantry = static_cast<size_t>(IndexOf("infantry_brigade"));
  forces[infantry] = 4;
  theatre->GetPlan().SetForces(forces);
  CUnit* division = MakeUnit(CUnit::KIND_DIVISION, theatre);
  std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*Types().GetSubUnit("infantry_brigade"));
  brigade->RegisterId(NewUnitId());
  division->AddSubUnit(std::move(brigade));
  theatre->RefreshForceTables();
  EXPECT_EQ(theatre->GetPlan().GetForces(), forces) << "kept";
  const SForceTables& tables = theatre->GetForceTables();
  // Four are wanted and the one brigade in the division below is held, which leaves 3.
  EXPECT_EQ(tables.deficit[infantry], 3);
  // The group table is indexed by the representative type of the group. The forces ask for nothing
  // but infantry, so the group's shortfall is the same 3.
  const size_t group = static_cast<size_t>(Types().GetRepresentativeTypeIndex(static_cast<int32_t>(infantry)));
  EXPECT_EQ(tables.groupDeficit[group], 3);
  EXPECT_EQ(tables.allottedNeed[infantry], 3);

  // An army without an agent keeps no tables.
  CUnit* army = MakeUnit(CUnit::KIND_ARMY, theatre);
  army->RefreshForceTables();
  EXPECT_TRUE(army->GetForceTables().deficit.empty());
}

// The counts of a theatre's tree are kept from one refresh to the next while the country's units stay as they were:
// every change of a sub-unit or a unit in the tree shows in the next refresh.
TEST_F(UnitPlanTest, TheDeficitsFollowEveryChangeOfTheTreeFromOneRefreshToTheNext)
{
  CUnit* theatre = MakeUnit(CUnit::KIND_THEATRE);
  theatre->GetPlan().SetActive(true);
  const size_t infantry = static_cast<size_t>(IndexOf("infantry_brigade"));
  std::vector<int32_t> forces(static_cast<size_t>(Types().GetCount()), 0);
  // Each deficit below is 6 less the infantry brigades in the theatre's tree.
  forces[infantry] = 6;
  theatre->GetPlan().SetForces(forces);
  const auto addBrigade = [this](CUnit& unit)
  {
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*Types().GetSubUnit("infantry_brigade"));
    brigade->RegisterId(NewUnitId());
    unit.AddSubUnit(std::move(brigade));
  };
  // Theatre, army, two divisions: the brigades sit two levels below the theatre, so the count has
  // to cover the whole tree and not just direct children.
  CUnit* army = MakeUnit(CUnit::KIND_ARMY, theatre);
  CUnit* first = MakeUnit(CUnit::KIND_DIVISION, army);
  CUnit* second = MakeUnit(CUnit::KIND_DIVISION, army);
  addBrigade(*first);
  addBrigade(*second);
  // The steps build on each other and must stay in this order. Brigades in the tree go 2, 2, 3, 2,
  // 3, 2, 2, 1, 1, 2, which gives the deficits listed.
  const struct
  {
    const char* what;
    std::function<void()> change;
    int32_t deficit;
  } steps[] = {
      {"two brigades", [] {}, 4},
      {"unchanged", [] {}, 4},
      {"a brigade more", [&] { addBrigade(*first); }, 3},
      {"a division detached", [&] { second->SetParent(nullptr); }, 4},
      {"attached again", [&] { second->SetParent(first); }, 3},
      {"a brigade gone", [&] { first->RemoveSubUnit(first->GetSubUnits().front().get()); }, 4},
      {"a division out of the country's list", [&] { m_Country->RemoveUnit(second); }, 4},
      {"its brigade gone there", [&] { second->RemoveSubUnit(second->GetSubUnits().front().get()); }, 5},
      {"back in the list", [&] { m_Country->AddUnit(second); }, 5},
      {"a new division", [&] { addBrigade(*MakeUnit(CUnit::KIND_DIVISION, army)); }, 4},
  };
  for (const auto& step : steps)
  {
    SCOPED_TRACE(step.what);
    step.change();
    // One refresh after each change, so a change that fails to renew the kept counts is caught at
    // its own step.
    theatre->RefreshForceTables();
    EXPECT_EQ(theatre->GetForceTables().deficit[infantry], step.deficit);
  }
}
