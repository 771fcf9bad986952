// The theatre agent's headquarters on the sample world: where its own headquarters would stand, how many army
// headquarters it wants, which headquarters each unit goes to, and how its objectives are shared among its armies,
// read back from the commands it posts. Eastgate (6) borders Frosthold (7), Greywall (8) and Dunmere (9); Greywall
// borders Dunmere too. Distances: 6-7 81, 6-8 80, 6-9 96, 7-8 57, 7-9 113, 8-9 57.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "commands/hqcommands.h"
#include "commands/plancommands.h"
#include "commands/structurecommands.h"
#include "map/theatre.h"
#include "source/ai/landfixture.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace landtest;

namespace
{
class AIUnitHeadquartersTest : public AIUnitLandTest
{
protected:
  // A headquarters of Eastgate's of the kind, in the province, below the parent unless none.
  CArmy* Headquarters(int32_t province, CUnit* parent, CUnit::EKind kind = CUnit::KIND_ARMY)
  {
    auto* headquarters = new CArmy(Find("EGT"), kind);
    headquarters->RegisterId(NewUnitId());
    headquarters->SetLocation(Province(province));
    CountryOf("EGT").AddUnit(headquarters);
    if (parent != nullptr)
      headquarters->SetParent(parent);
    return headquarters;
  }
  // Divisions below the headquarters, standing where it stands.
  std::vector<CUnit*> Under(CUnit* headquarters, int32_t count)
  {
    std::vector<CUnit*> made = Divisions(count, headquarters->GetLocation()->GetId());
    for (CUnit* division : made)
      division->SetParent(headquarters);
    return made;
  }
  static int32_t TheatreNumber()
  {
    return static_cast<int32_t>(
        CountryOf("EGT").GetAIStrategy().GetTheatres().GetHeadData()->GetId().GetNumber());
  }
  // The commands posted meanwhile, as "attach <unit>><parent>", "create <unit>", "objectives <unit>", "level <unit>"
  // and "move <unit>><province>".
  std::vector<std::string> Posted(std::vector<std::unique_ptr<CCommand>>* kept = nullptr)
  {
    std::vector<std::string> posted;
    for (std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
    {
      if (const auto* attach = dynamic_cast<const CAttachUnitCommand*>(command.get()))
        posted.push_back("attach " + Name(attach->GetUnitRef().GetId()) + ">" +
                         Name(attach->GetParentRef().GetId()));
      else if (const auto* create = dynamic_cast<const CCreateHigherCommand*>(command.get()))
        posted.push_back("create " + Name(create->GetUnitRef().GetId()));
      else if (const auto* objectives = dynamic_cast<const CSetPlanObjectivesCommand*>(command.get()))
        posted.push_back("objectives " + Name(objectives->GetUnitRef().GetId()));
      else if (const auto* level = dynamic_cast<const CSetCommandLevel*>(command.get()))
        posted.push_back("level " + Name(level->GetUnitRef().GetId()));
      else if (const auto* move = dynamic_cast<const CMoveCommand*>(command.get()))
        posted.push_back("move " + Name(move->GetUnitRef().GetId()) + ">" + std::to_string(move->GetProvince()));
      else
        continue;
      if (kept != nullptr)
        kept->push_back(std::move(command));
    }
    return posted;
  }
  // The test's name of a unit it made.
  std::string Name(const CID& id) const
  {
    for (const auto& [name, unit] : m_Names)
      if (unit->GetId() == id)
        return name;
    return "?";
  }
  void Call(const std::string& name, CUnit* unit) { m_Names.emplace_back(name, unit); }
  // A fresh game for the next case of a table.
  void NextCase()
  {
    Restart();
    Prepare();
    m_Names.clear();
  }
  // The same, with the army agent, its army named "army".
  CAIUnit& NextArmyCase()
  {
    NextCase();
    CAIUnit& agent = ArmyAgent();
    Call("army", m_Army);
    return agent;
  }
  // The agent of a theatre headquarters of Eastgate's at Frosthold, which takes the army's place in the fixture.
  CAIUnit& TheatreAgent()
  {
    AIOf(Find("EGT")).SetFullControl(true);
    m_Army = Headquarters(7, nullptr, CUnit::KIND_THEATRE);
    CAIUnit& agent = NewAgent(Find("EGT"));
    agent.SetUnit(m_Army);
    m_Army->SetAIUnit(&agent);
    Call("theatre", m_Army);
    return agent;
  }

  std::vector<std::pair<std::string, CUnit*>> m_Names;
};
} // namespace

// The army agent without a theatre weighs the provinces of its plan's first area against its area of operations:
// the mean distance's inverse, halved off the area's neighbours for an army headquarters (on them for any other
// kind), halved again beside a foreign province, a hundredth inside the area, and less for each division there.
TEST_F(AIUnitHeadquartersTest, TheHeadquartersGoesNearTheAreaOfOperationsOnTheSideItsKindCallsFor)
{
  const struct
  {
    const char* name;
    int32_t kind;
    std::vector<int32_t> area;
    int32_t divisionsAtGreywall;
    int32_t chosen;
  } cases[] = {
      // Eastgate 100000 / 96 / 2 = 521, Frosthold 100000 / 113 / 2 = 442, Greywall 100000 / 57 / 2 = 877.
      {"army beside Dunmere", CUnit::KIND_ARMY, {9}, 0, 8},
      // Eastgate 1042 / 4 = 260, Frosthold 885, Greywall 1754 / 4 = 439.
      {"division-level beside Dunmere", CUnit::KIND_DIVISION, {9}, 0, 7},
      // Greywall's 15 divisions take its score to 0: Eastgate wins.
      {"army with 15 divisions at Greywall", CUnit::KIND_ARMY, {9}, 15, 6},
      {"army with 5 divisions at Greywall", CUnit::KIND_ARMY, {9}, 5, 8},
      // Eastgate 100000 / 88 / 2 = 568, Frosthold 100000 / 85 / 2 less a fifteenth for the army standing there
      // = 549, Greywall inside: 1754 / 100 = 18.
      {"army with Greywall in the area", CUnit::KIND_ARMY, {8, 9}, 0, 6},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    NextCase();
    CAIUnit& agent = ArmyAgent();
    CList<CProvince*> planArea;
    planArea.Append(Province(6));
    m_Army->GetPlan().SetOpsArea(planArea);
    SetArea(agent, c.area);
    Divisions(c.divisionsAtGreywall, 8);
    const CProvince* chosen = agent.ChooseHQLocation(c.kind);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetId(), c.chosen);
  }
}

// Under a theatre, a theatre headquarters takes the theatre's own choice, any other the best of its provinces;
// without a plan area the army agent's headquarters goes where its divisions are.
TEST_F(AIUnitHeadquartersTest, ATheatreAnswersForItsOwnHeadquartersAndOffersItsProvincesToTheOthers)
{
  CAIUnit& agent = ArmyAgent();
  SetArea(agent, {9});
  Divisions(2, 6);
  const CProvince* nearDivisions = agent.ChooseHQLocation(CUnit::KIND_ARMY);
  ASSERT_NE(nearDivisions, nullptr);
  EXPECT_EQ(nearDivisions, agent.ChooseSubHQLocation(*m_Army));
  agent.SetTheatre(TheatreNumber());
  const CTheatre* theatre = agent.GetTheatre();
  ASSERT_NE(theatre, nullptr);
  EXPECT_EQ(agent.ChooseHQLocation(CUnit::KIND_THEATRE), theatre->FindHQProvince());
  ASSERT_TRUE(theatre->GetAllProvinces().Contains(Province(8)));
  const CProvince* chosen = agent.ChooseHQLocation(CUnit::KIND_ARMY);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->GetId(), 8);
}

// One army headquarters for each four divisions and one more. An empty headquarters another agent leaves idle is
// taken over first; the rest are made above divisions.
TEST_F(AIUnitHeadquartersTest, TheAgentWantsAnArmyHeadquartersForEachFourDivisionsAndOneMore)
{
  const struct
  {
    int32_t divisions;
    bool idleElsewhere;
    int32_t made;
    int32_t taken;
  } cases[] = {{3, false, 1, 0}, {4, false, 2, 0}, {8, false, 3, 0}, {9, false, 3, 0}, {9, true, 2, 1}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.divisions) + (c.idleElsewhere ? " with an idle headquarters" : ""));
    NextCase();
    CAIUnit& agent = TheatreAgent();
    Divisions(c.divisions, 7);
    CAIUnit* other = nullptr;
    if (c.idleElsewhere)
    {
      CArmy* theatre = Headquarters(8, nullptr, CUnit::KIND_THEATRE);
      other = &NewAgent(Find("EGT"));
      other->SetUnit(theatre);
      theatre->SetAIUnit(other);
      Call("idle", Headquarters(8, theatre));
      other->SortUnits();
    }
    // The country AI lists the other agent while the test holds it.
    CList<CAIUnit*>& listed = AIOf(Find("EGT")).GetUnitAIs();
    if (other != nullptr)
      listed.Append(other);
    agent.SortUnits();
    TakeDueCommands(m_Game->GetSession());
    const bool made = agent.EnsureArmyHQs();
    if (other != nullptr)
      listed.Remove(other);
    const std::vector<std::string> posted = Posted();
    EXPECT_EQ(made, c.made > 0);
    int32_t created = 0;
    int32_t taken = 0;
    for (const std::string& command : posted)
    {
      created += command.rfind("create ", 0) == 0 ? 1 : 0;
      taken += command == "attach idle>theatre" ? 1 : 0;
    }
    EXPECT_EQ(created, c.made);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(static_cast<int32_t>(posted.size()), c.made + c.taken);
  }
}

// The headquarters still wanted are made above the divisions nearest the top of the chain first, those of one
// length in the country's order: twelve divisions want four, one army stands, so three are made, two above the
// divisions straight under the theatre and the third above the first division of the army.
TEST_F(AIUnitHeadquartersTest, HeadquartersAreMadeAboveTheDivisionsNearestTheTopFirst)
{
  NextCase();
  CAIUnit& agent = TheatreAgent();
  CArmy* army = Headquarters(7, m_Army);
  Call("army", army);
  Call("first", Under(army, 1).front());
  Call("second", Divisions(1, 7).front());
  Call("third", Under(army, 1).front());
  Call("fourth", Divisions(1, 7).front());
  Under(army, 8);
  agent.SortUnits();
  TakeDueCommands(m_Game->GetSession());
  EXPECT_TRUE(agent.EnsureArmyHQs());
  EXPECT_EQ(Posted(), (std::vector<std::string>{"create second", "create fourth", "create first"}));
}

// The headquarters wanted follow the units' kinds at the call, not as the sort found them: eight divisions want
// three; after the sort a division made an army headquarters leaves seven, which want two with one standing, and
// one made a theatre headquarters leaves seven wanting two.
TEST_F(AIUnitHeadquartersTest, TheHeadquartersWantedFollowChangesAfterTheSort)
{
  const struct
  {
    const char* name;
    std::function<void(CUnit&)> change;
    int32_t made;
  } cases[] = {
      {"nothing changed", [](CUnit&) {}, 3},
      {"a division made an army headquarters", [](CUnit& division) { division.SetUnitKind(CUnit::KIND_ARMY); }, 1},
      {"a division made a theatre headquarters", [](CUnit& division) { division.SetUnitKind(CUnit::KIND_THEATRE); }, 2},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    NextCase();
    CAIUnit& agent = TheatreAgent();
    const std::vector<CUnit*> divisions = Divisions(8, 7);
    agent.SortUnits();
    TakeDueCommands(m_Game->GetSession());
    c.change(*divisions.back());
    EXPECT_EQ(agent.EnsureArmyHQs(), c.made > 0);
    int32_t created = 0;
    for (const std::string& command : Posted())
      created += command.rfind("create ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(created, c.made);
  }
}

// Each unit under a headquarters that reaches it and has room stays; out of reach, or under one with too many,
// it goes to the nearest candidate with fewer than four units (or four, when it leaves a headquarters out of reach
// and keeps no garrison). Eastgate's headquarters reaches Greywall with a command range of 50 (twice that for an
// army headquarters), not with 0.
TEST_F(AIUnitHeadquartersTest, AUnitGoesToTheNearestHeadquartersWithRoomWhenItsOwnFailsIt)
{
  const struct
  {
    const char* name;
    bool ownInReach;
    int32_t ownUnits;
    int32_t otherUnits;
    bool garrison;
    const char* posted;
  } cases[] = {
      {"in reach of its own", true, 1, 0, false, ""},
      {"out of reach", false, 1, 0, false, "attach unit>greywall"},
      {"out of reach, four at Greywall", false, 1, 4, false, "attach unit>greywall"},
      {"out of reach, four at Greywall, a garrison", false, 1, 4, true, ""},
      {"out of reach, five at Greywall", false, 1, 5, false, ""},
      {"own has five, four at Greywall", true, 5, 4, false, ""},
      {"own has five, three at Greywall", true, 5, 3, false, "attach unit>greywall"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    NextCase();
    CAIUnit& agent = ArmyAgent();
    CArmy* own = Headquarters(6, nullptr);
    own->SetCommandRange(CFixedPoint(c.ownInReach ? 50 : 0));
    CArmy* other = Headquarters(8, nullptr);
    Call("greywall", other);
    Under(own, c.ownUnits - 1);
    Under(other, c.otherUnits);
    CUnit* unit = Division(8);
    unit->SetParent(own);
    Call("unit", unit);
    if (c.garrison)
      AIOf(Find("EGT")).GetUnitRecord(*unit).garrison = true;
    CList<CArmy*> units;
    units.Append(unit->AsArmy());
    CList<CArmy*> candidates;
    candidates.Append(own);
    candidates.Append(other);
    TakeDueCommands(m_Game->GetSession());
    EXPECT_EQ(agent.AttachToNearestHQ(units, candidates), *c.posted != '\0');
    const std::vector<std::string> posted = Posted();
    EXPECT_EQ(posted, *c.posted == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.posted});
  }
}

// Attachments under way count: of two units leaving an unreachable headquarters, the first fills Greywall's to
// four, and the second, a garrison, no longer fits; a unit bound for a transport stays where it is.
TEST_F(AIUnitHeadquartersTest, AttachmentsUnderWayFillAHeadquartersAndTransportedUnitsStay)
{
  CAIUnit& agent = ArmyAgent();
  CArmy* own = Headquarters(6, nullptr);
  CArmy* other = Headquarters(8, nullptr);
  Call("greywall", other);
  Under(other, 3);
  CList<CArmy*> units;
  const std::vector<CUnit*> leaving = Divisions(3, 8);
  const char* names[] = {"first", "garrison", "shipped"};
  for (size_t index = 0; index < leaving.size(); ++index)
  {
    leaving[index]->SetParent(own);
    Call(names[index], leaving[index]);
    units.Append(leaving[index]->AsArmy());
  }
  AIOf(Find("EGT")).GetUnitRecord(*leaving[1]).garrison = true;
  leaving[2]->AsArmy()->SetTargetProvince(9);
  // The shipped one first: it would have fitted.
  units.Remove(leaving[2]->AsArmy());
  units.AddHead(leaving[2]->AsArmy());
  CList<CArmy*> candidates;
  candidates.Append(own);
  candidates.Append(other);
  TakeDueCommands(m_Game->GetSession());
  EXPECT_TRUE(agent.AttachToNearestHQ(units, candidates));
  EXPECT_EQ(Posted(), std::vector<std::string>{"attach first>greywall"});
  EXPECT_EQ(AIOf(Find("EGT")).GetUnitRecord(*other).pendingAttachments, 1);
  EXPECT_EQ(AIOf(Find("EGT")).GetUnitRecord(*own).pendingAttachments, -1);
}

// The organisation under a theatre: when the AI plays the country alone, a fleet below a lower headquarters goes
// under the agent's unit and a division out of its headquarters' reach to the nearest one; when it only assists
// the player and the plan forbids reorganising, nothing moves.
TEST_F(AIUnitHeadquartersTest, TheAgentOrganisesItsUnitsOnlyWhereItMay)
{
  for (const bool pure : {true, false})
  {
    SCOPED_TRACE(pure ? "pure AI" : "assisting");
    NextCase();
    CAIUnit& agent = TheatreAgent();
    agent.SetTheatre(TheatreNumber());
    AIOf(Find("EGT")).SetFullControl(pure);
    CArmy* far = Headquarters(6, m_Army);
    CArmy* near = Headquarters(8, m_Army);
    Call("greywall", near);
    Under(near, 1);
    CUnit* unit = Division(8);
    unit->SetParent(far);
    Call("unit", unit);
    CUnit* fleet = nullptr;
    for (CUnit* candidate : CountryOf("EGT").GetUnits())
      if (candidate->IsNavy())
        fleet = candidate;
    ASSERT_NE(fleet, nullptr);
    fleet->SetParent(far);
    Call("fleet", fleet);
    agent.SortUnits();
    TakeDueCommands(m_Game->GetSession());
    EXPECT_EQ(agent.OrganiseUnits(), pure);
    const std::vector<std::string> expected =
        pure ? std::vector<std::string>{"attach fleet>theatre", "attach unit>greywall"} : std::vector<std::string>{};
    EXPECT_EQ(Posted(), expected);
  }
}

// Objectives go to the army with the fewest so far, nearest first (20 per objective held against the distance);
// invasion objectives stay with the agent, and an army whose plan already names its share is not told again.
TEST_F(AIUnitHeadquartersTest, ObjectivesAreSharedAmongTheArmiesByCountAndDistance)
{
  CAIUnit& agent = ArmyAgent();
  CArmy* east = Headquarters(6, m_Army);
  CArmy* grey = Headquarters(8, m_Army);
  Call("east", east);
  Call("grey", grey);
  Under(east, 1);
  Under(grey, 1);
  // An army without units gets nothing.
  Headquarters(7, m_Army);
  m_Army->GetPlan().SetObjectives({CObjective(9, 100, false, 0), CObjective(6, 100, false, 0),
                                   CObjective(8, 100, false, 0), CObjective(3, 100, false, 1)});
  TakeDueCommands(m_Game->GetSession());
  std::vector<std::unique_ptr<CCommand>> commands;
  EXPECT_TRUE(agent.DistributeObjectives());
  EXPECT_EQ(Posted(&commands), (std::vector<std::string>{"objectives east", "objectives grey"}));
  for (const std::unique_ptr<CCommand>& command : commands)
    command->Execute();
  const auto provinces = [](const CUnit& army)
  {
    std::vector<int32_t> ids;
    for (const CObjective& objective : army.GetPlan().GetObjectives())
      ids.push_back(objective.GetProvince());
    return ids;
  };
  // Dunmere is nearer Greywall (57 against 96); Eastgate is Eastgate's; Greywall's own 20 beats Eastgate's 100.
  EXPECT_EQ(provinces(*east), std::vector<int32_t>{6});
  EXPECT_EQ(provinces(*grey), (std::vector<int32_t>{9, 8}));
  EXPECT_FALSE(agent.DistributeObjectives());
  EXPECT_TRUE(Posted().empty());
}

// What the agent leads sets its command level: 30 provinces or more in its plan's area make a theatre's command,
// which a root agent's army takes up by command when the AI plays the country alone; with the plan inactive the
// theatre's provinces count, fewer than 30 in the sample. The headquarters' place is worked out either way.
TEST_F(AIUnitHeadquartersTest, ThirtyProvincesMakeATheatreCommandThatAPureAIsRootArmyTakesUp)
{
  const struct
  {
    const char* name;
    int32_t provinces;
    bool active;
    bool pure;
    int32_t level;
    bool posted;
  } cases[] = {
      {"30 provinces", 30, true, true, 0, true},
      {"29 provinces", 29, true, true, 1, false},
      {"30 provinces, assisting the player", 30, true, false, 0, false},
      {"an inactive plan: the theatre's", 30, false, true, 1, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    CAIUnit& agent = NextArmyCase();
    agent.SetTheatre(TheatreNumber());
    AIOf(Find("EGT")).SetFullControl(c.pure);
    Divisions(1, 7);
    // The area's size is what counts: the sample has fewer provinces, so they come again.
    CList<CProvince*> area;
    for (int32_t index = 0; index < c.provinces; ++index)
      area.Append(Province(6 + index % 3));
    m_Army->GetPlan().SetOpsArea(area);
    m_Army->GetPlan().SetActive(c.active);
    TakeDueCommands(m_Game->GetSession());
    EXPECT_EQ(agent.GetCommandLevel(), c.level);
    EXPECT_EQ(agent.UpdateCommandLevel(false), c.posted);
    EXPECT_EQ(Posted(), c.posted ? std::vector<std::string>{"level army"} : std::vector<std::string>{});
    EXPECT_NE(agent.GetHQTarget(), nullptr);
  }
}

// The agent's headquarters goes to its place (Greywall, beside Dunmere, for the army) when it holds a headquarters
// brigade and is not on its way there already.
TEST_F(AIUnitHeadquartersTest, TheHeadquartersMovesToItsPlaceWhenItIsAHeadquartersAndNotOnItsWay)
{
  const struct
  {
    const char* name;
    bool brigade;
    int32_t heading;
    const char* posted;
  } cases[] = {
      {"a headquarters", true, 0, "move army>8"},
      {"no headquarters brigade", false, 0, ""},
      {"on its way", true, 8, ""},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    CAIUnit& agent = NextArmyCase();
    if (c.brigade)
    {
      std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("hq_brigade"));
      brigade->RegisterId(NewUnitId());
      m_Army->AddSubUnit(std::move(brigade));
    }
    CList<CProvince*> planArea;
    planArea.Append(Province(6));
    m_Army->GetPlan().SetOpsArea(planArea);
    SetArea(agent, {9});
    Divisions(2, 8);
    if (c.heading != 0)
      AIOf(Find("EGT")).SetAIDestination(*m_Army, c.heading);
    agent.UpdateCommandLevel(true);
    ASSERT_NE(agent.GetHQTarget(), nullptr);
    EXPECT_EQ(agent.GetHQTarget()->GetId(), 8);
    TakeDueCommands(m_Game->GetSession());
    EXPECT_EQ(agent.MoveHQ(), *c.posted != '\0');
    EXPECT_EQ(Posted(), *c.posted == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.posted});
  }
}
