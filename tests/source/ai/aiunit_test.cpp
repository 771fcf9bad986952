// The theatre AI agent on the sample world: the hours of its phases, which phases a pass runs by hour, day, war and
// the agent's flags (the phases are still empty and tell the step trace that they ran), its unit and theatre, the
// units it asked for, its end when its theatre goes, and its making again after a load.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "commands/plancommands.h"
#include "commands/structurecommands.h"
#include "country/country.h"
#include "kestrellib/net/sessiontesting.h"
#include "map/theatre.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/aiobject.h"
#include "support/wars.h"
#include "types/idtypes.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

// An army of the country that is no headquarters, and its theatre headquarters; null for none.
CUnit* FirstUnit(const char* letters, bool headquarters)
{
  for (CUnit* unit : Find(letters).GetCountry()->GetUnits())
    if (unit->IsArmy() && (unit->GetUnitKind() == CUnit::KIND_THEATRE) == headquarters)
      return unit;
  return nullptr;
}

class AIUnitTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    Start();
  }
  void TearDown() override
  {
    CCurrentGameState::GetInstance()->SetUpdateTrace(nullptr);
    HeadlessTest::TearDown();
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  // The game's date at the hour of the day of the year (1936, days from 0).
  static void SetDate(int32_t dayOfYear, int32_t hour)
  {
    CTorDate date = CTorDate::FromText("1936.1.1.0");
    date.SetHours(date.GetHours() + dayOfYear * 24 + hour);
    State().SetCurrentDate(date);
  }
  // The phases one pass ran, without the class.
  static std::vector<std::string> Pass(CAIUnit& agent)
  {
    std::vector<std::string> phases;
    State().SetUpdateTrace([&phases](const char* step, int32_t)
    {
      const std::string name(step);
      if (name.starts_with("CAIUnit::"))
        phases.push_back(name.substr(9));
    });
    agent.Update();
    State().SetUpdateTrace(nullptr);
    return phases;
  }
  static bool Ran(const std::vector<std::string>& phases, const std::string& phase)
  {
    return std::find(phases.begin(), phases.end(), phase) != phases.end();
  }
  // The hours of a day at which the phase ran, the agent's flags put back before each pass as given.
  static std::vector<int32_t> HoursOf(CAIUnit& agent, const std::string& phase, int32_t dayOfYear, bool settled)
  {
    std::vector<int32_t> hours;
    for (int32_t hour = 0; hour < 24; ++hour)
    {
      SetDate(dayOfYear, hour);
      if (settled)
        Settle(agent);
      if (Ran(Pass(agent), phase))
        hours.push_back(hour);
    }
    return hours;
  }
  // As the later phases will leave an agent once they have run: nothing pending.
  static void Settle(CAIUnit& agent)
  {
    agent.SetFullPass(false);
    agent.SetResortUnits(false);
    agent.SetAirBasesValid(true);
    agent.SetTargetsValid(true);
    agent.SetAxisPlanned(true);
    agent.SetNavalPending(false);
    agent.SetTheatreChanged(false);
  }
  std::vector<std::unique_ptr<CCommand>> Posted() { return TakeDueCommands(m_Game->GetSession()); }
};
} // namespace

TEST(AIHomeHoursTest, TheHomeHourIsTheCountryIndexAndTheOthersFollowItByThreeSixAndNineHours)
{
  const struct
  {
    int32_t index;
    SAIHomeHours hours;
  } cases[] = {{5, {5, 8, 11, 14}}, {23, {23, 2, 5, 8}}, {0, {0, 3, 6, 9}}, {40, {16, 19, 22, 1}}};
  for (const auto& c : cases)
  {
    const SAIHomeHours hours = GetAIHomeHours(c.index);
    EXPECT_EQ((std::vector<int32_t>{hours.h0, hours.h3, hours.h6, hours.h9}),
              (std::vector<int32_t>{c.hours.h0, c.hours.h3, c.hours.h6, c.hours.h9}))
        << c.index;
  }
}

// A new agent's first pass is full whatever the hour; one without a unit stops after the command level.
TEST_F(AIUnitTest, ANewAgentRunsTheWholePassAtAnyHourAndOneWithoutAUnitOnlyTheFirstSteps)
{
  CUnit* unit = FirstUnit("WMA", false);
  ASSERT_NE(unit, nullptr);
  const SAIHomeHours home = GetAIHomeHours(Find("WMA").GetIndex());
  const int32_t quiet = (home.h0 + 1) % 24 == home.h3 ? (home.h0 + 2) % 24 : (home.h0 + 1) % 24;
  SetDate(2, quiet);
  {
    CAIUnit agent(Find("WMA"));
    ASSERT_TRUE(agent.AssignUnit(unit));
    const std::vector<std::string> phases = Pass(agent);
    for (const char* phase : {"SortUnits", "RecalcAirBases", "UpdateTargets", "ProcessLandMovement",
                              "WithdrawFromLostBattles", "ProcessMovementCorrection", "ProcessSubHQMovement",
                              "ProcessExpeditionaryForces", "MoveHQ", "PlanAttacks"})
      EXPECT_TRUE(Ran(phases, phase)) << phase;
    EXPECT_FALSE(Ran(phases, "RecalcForceNeeds")) << "no theatre agent";
    EXPECT_FALSE(Ran(phases, "ProcessAirborneMovement")) << "no air transport";
  }
  CAIUnit bare(Find("WMA"));
  EXPECT_EQ(Pass(bare), (std::vector<std::string>{"UpdatePlanAxis", "UpdateCommandLevel"}));
  SetDate(2, home.h3);
  bare.SetTheatreChanged(true);
  EXPECT_EQ(Pass(bare),
            (std::vector<std::string>{"UpdateUnitOpsArea", "UpdatePlanAxis", "UpdateCommandLevel", "OrganiseUnits"}));
}

// At peace the land block and the attacks run once a day, at the third of the home hours; at war every third hour
// as well. The area of operations is recomputed at hour 1 of every seventh day of the year.
TEST_F(AIUnitTest, ThePhasesRunAtTheirHoursByWarAndPeaceAndTheDaysOfTheYear)
{
  struct SCase
  {
    const char* country;
    const char* phase;
    int32_t day;
    bool atWar;
  };
  const SCase cases[] = {{"WMA", "ProcessLandMovement", 3, false}, {"WMA", "PlanAttacks", 3, false},
                         {"EGT", "ProcessLandMovement", 3, true},  {"EGT", "PlanAttacks", 3, true}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.country) + " " + c.phase);
    ASSERT_EQ(Find(c.country).GetCountry()->IsAtWar(), c.atWar);
    CAIUnit agent(Find(c.country));
    ASSERT_TRUE(agent.AssignUnit(FirstUnit(c.country, false)));
    const int32_t h6 = GetAIHomeHours(Find(c.country).GetIndex()).h6;
    std::set<int32_t> expected{h6};
    for (int32_t hour = 0; c.atWar && hour < 24; hour += 3)
      expected.insert(hour);
    const std::vector<int32_t> hours = HoursOf(agent, c.phase, c.day, true);
    EXPECT_EQ(std::set<int32_t>(hours.begin(), hours.end()), expected);
  }
  CAIUnit agent(Find("WMA"));
  for (const int32_t day : {0, 7, 14, 1, 8})
  {
    const std::vector<int32_t> hours = HoursOf(agent, "UpdateUnitOpsArea", day, true);
    EXPECT_EQ(hours, day % 7 == 0 ? std::vector<int32_t>{1} : std::vector<int32_t>{}) << "day " << day;
  }
}

TEST_F(AIUnitTest, TheAirBaseClaimsAreEmptiedOnEverySeventhDayOfTheMonth)
{
  CAIUnit agent(Find("WMA"));
  ASSERT_TRUE(agent.AssignUnit(FirstUnit("WMA", false)));
  for (const int32_t day : {0, 7, 14, 21, 28, 1, 13, 29})
  {
    agent.GetAirBaseClaims()[3] = CID();
    SetDate(31 + day, 4);
    Settle(agent);
    Pass(agent);
    EXPECT_EQ(agent.GetAirBaseClaims().empty(), day % 7 == 0) << "February, day " << day;
  }
}

// The unit is its agent's alone: a second one is refused without a command, another unit's release changes
// nothing, and only units it asked for are attached to it.
TEST_F(AIUnitTest, AnAgentTakesOneUnitReleasesOnlyItsOwnAndAttachesOnlyTheUnitsItAskedFor)
{
  CTorAI* ai = GiveAIObject(Find("EGT"));
  // The highest of the country's land units, and a division to attach to it.
  CUnit* commanded = nullptr;
  CUnit* other = nullptr;
  for (CUnit* unit : Find("EGT").GetCountry()->GetUnits())
    if (unit->IsArmy() && (commanded == nullptr || unit->GetUnitKind() < commanded->GetUnitKind()))
      commanded = unit;
  for (CUnit* unit : Find("EGT").GetCountry()->GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_DIVISION && unit != commanded)
      other = unit;
  ASSERT_NE(other, nullptr);
  ASSERT_LT(commanded->GetUnitKind(), other->GetUnitKind());
  Posted();
  CAIUnit* agent = ai->CreateUnitAI(commanded);
  ASSERT_NE(agent, nullptr);
  // The theatre headquarters' area of operations first, then its plan made active, then the strength of its
  // divisions as the plan's power.
  std::vector<std::unique_ptr<CCommand>> posted = Posted();
  ASSERT_EQ(posted.size(), 3u);
  EXPECT_NE(dynamic_cast<const CSetPlanOpsAreaCommand*>(posted[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<const CActivateUnitPlanCommand*>(posted[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<const CSetPlanAttributesCommand*>(posted[2].get()), nullptr);
  EXPECT_EQ(commanded->GetAIUnit(), agent);

  EXPECT_FALSE(agent->AssignUnit(other));
  agent->ReleaseUnit(other);
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(agent->GetUnit(), commanded);

  agent->Run();
  // What the pass itself ordered.
  Posted();
  agent->NoteUnitRequested(other->GetId());
  NotifyArmyCreated(commanded);
  EXPECT_TRUE(Posted().empty()) << "a unit it did not ask for";
  NotifyArmyCreated(other);
  posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_NE(dynamic_cast<const CAttachUnitCommand*>(posted.front().get()), nullptr);
  EXPECT_TRUE(agent->GetRequestedUnits().IsEmpty());

  agent->ReleaseUnit(commanded);
  EXPECT_EQ(agent->GetUnit(), nullptr);
  posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_NE(dynamic_cast<const CActivateUnitPlanCommand*>(posted.front().get()), nullptr);
  DeleteAIObject(ai);
}

// The commanded army's objectives reach the country AI's record at every pass, however often that record or
// another was taken out between passes, or the agent changed its army.
TEST_F(AIUnitTest, EveryPassWritesTheArmysObjectivesToItsRecordThoughRecordsWereTakenOutBetween)
{
  CTorAI* ai = GiveAIObject(Find("EGT"));
  std::vector<CUnit*> armies;
  for (CUnit* unit : Find("EGT").GetCountry()->GetUnits())
    if (unit->IsArmy() && unit->GetAIUnit() == nullptr)
      armies.push_back(unit);
  ASSERT_GE(armies.size(), 2u);
  CUnit* army = armies[0];
  CAIUnit* agent = ai->CreateUnitAI(army);
  ASSERT_NE(agent, nullptr);
  const auto objectives = [&ai](const CUnit& unit)
  {
    const SUnitAIRecord* record = ai->FindUnitRecord(unit);
    return record != nullptr ? static_cast<int32_t>(record->objectives.size()) : -1;
  };
  const auto pass = [&agent, &army](int32_t count)
  {
    std::vector<CObjective> wanted;
    for (int32_t n = 0; n < count; ++n)
      wanted.emplace_back(n + 1, n, false, 0);
    army->GetPlan().SetObjectives(wanted);
    agent->Update();
  };
  pass(1);
  EXPECT_EQ(objectives(*army), 1);
  pass(2);
  EXPECT_EQ(objectives(*army), 2);
  // Its own record taken out: the next pass makes it again.
  ai->ForgetUnitRecord(*army);
  EXPECT_EQ(objectives(*army), -1);
  pass(3);
  EXPECT_EQ(objectives(*army), 3);
  // Another unit's record made and taken out.
  ai->GetUnitRecord(*armies[1]).attackScore = 1.0f;
  ai->ForgetUnitRecord(*armies[1]);
  pass(1);
  EXPECT_EQ(objectives(*army), 1);
  EXPECT_EQ(objectives(*armies[1]), -1);
  // The agent commands another army.
  agent->ReleaseUnit(army);
  ASSERT_TRUE(agent->AssignUnit(armies[1]));
  army = armies[1];
  pass(2);
  EXPECT_EQ(objectives(*armies[1]), 2);
  EXPECT_EQ(objectives(*armies[0]), -1);
  DeleteAIObject(ai);
}

TEST_F(AIUnitTest, ASubAgentAnswersItsRootsTheatre)
{
  const CTheatre* theatre = Find("EGT").GetCountry()->GetAIStrategy().GetTheatres().GetHeadData();
  ASSERT_NE(theatre, nullptr);
  CAIUnit root(Find("EGT"));
  root.SetTheatre(static_cast<int32_t>(theatre->GetId().GetNumber()));
  auto* sub = new CAIUnit(Find("EGT"));
  sub->SetParent(&root);
  EXPECT_EQ(sub->GetTheatre(), theatre);
  EXPECT_EQ(root.GetTheatre(), theatre);
  root.SetTheatre(0);
  EXPECT_EQ(sub->GetTheatre(), nullptr);
}

// The theatre an agent answers follows its id: gone with the theatre, found again in a new one under the id.
TEST_F(AIUnitTest, AnAgentsTheatreGoesWithItAndComesBackWithANewOneUnderItsId)
{
  constexpr uint32_t NUMBER = 9000;
  auto theatre = std::make_unique<CTheatre>(Find("EGT"));
  theatre->RegisterId(CID(THEATRE_ID_TYPE, NUMBER));
  CAIUnit root(Find("EGT"));
  root.SetTheatre(static_cast<int32_t>(NUMBER));
  auto* sub = new CAIUnit(Find("EGT"));
  sub->SetParent(&root);
  EXPECT_EQ(sub->GetTheatre(), theatre.get());
  EXPECT_EQ(root.GetTheatre(), theatre.get());
  theatre.reset();
  EXPECT_EQ(root.GetTheatre(), nullptr);
  EXPECT_EQ(sub->GetTheatre(), nullptr);
  theatre = std::make_unique<CTheatre>(Find("EGT"));
  theatre->RegisterId(CID(THEATRE_ID_TYPE, NUMBER));
  EXPECT_EQ(sub->GetTheatre(), theatre.get());
  EXPECT_EQ(root.GetTheatre(), theatre.get());
}

// The computer countries' agents: one per theatre once the AI runs, none in a freshly loaded game until its AI's
// first pass, and an agent whose theatre was deleted is stopped and removed at its next tick, its unit released.
TEST_F(AIUnitTest, AgentsAreMadeForEveryTheatreAgainAfterALoadAndGoWithADeletedTheatre)
{
  // Each computer country's theatres and agents, each agent's theatre its own.
  const auto agentsPerTheatre = []
  {
    std::string text;
    for (const char* computer : {"EGT", "DUN"})
    {
      const CCountry& country = *Find(computer).GetCountry();
      std::set<int32_t> theatres;
      for (const CTheatre* theatre : country.GetAIStrategy().GetTheatres())
        theatres.insert(static_cast<int32_t>(theatre->GetId().GetNumber()));
      std::set<int32_t> served;
      if (CTorAI* ai = country.GetAI())
        for (const CAIUnit* unitAI : ai->GetUnitAIs())
          served.insert(unitAI->GetTheatreId());
      text += std::string(computer) + (theatres.empty() ? " none" : theatres == served ? " served" : " amiss") + " ";
    }
    return text;
  };
  const auto headquartersActive = []
  {
    std::string text;
    for (const char* computer : {"EGT", "DUN"})
      for (const CTheatre* theatre : Find(computer).GetCountry()->GetAIStrategy().GetTheatres())
        if (const CUnit* headquarters = theatre->GetUnit())
          text += std::string(computer) + (headquarters->GetPlan().IsActive() ? " active " : " inactive ");
    return text;
  };
  ASSERT_TRUE(m_Game->AdvanceHours(3));
  // The agents' commands posted meanwhile run before the save.
  m_Game->RunFrame(0.0f);
  EXPECT_EQ(agentsPerTheatre(), "EGT served DUN served ");
  ASSERT_EQ(headquartersActive(), "EGT active DUN active ");
  const std::string saved = SaveBody(false);

  // Loaded over the running game, whose agents end with it and leave the headquarters' plans as saved.
  ASSERT_TRUE(LoadBody(saved, false));
  m_Game->RunFrame(0.0f);
  EXPECT_EQ(headquartersActive(), "EGT active DUN active ");
  for (CTorAI* ai : State().GetAIs())
    EXPECT_TRUE(ai->GetUnitAIs().IsEmpty());
  Start();
  ASSERT_TRUE(LoadBody(saved, false));
  ASSERT_TRUE(m_Game->AdvanceHours(2));
  EXPECT_EQ(agentsPerTheatre(), "EGT served DUN served ");

  CTorAI& ai = *Find("EGT").GetCountry()->GetAI();
  CUnit* division = FirstUnit("EGT", false);
  CAIUnit* agent = ai.CreateUnitAI(division);
  CTheatre* gone = new CTheatre(Find("EGT"));
  gone->RegisterId(NewTheatreId());
  agent->SetTheatre(static_cast<int32_t>(gone->GetId().GetNumber()));
  delete gone;
  ASSERT_TRUE(m_Game->AdvanceHours(2));
  EXPECT_EQ(division->GetAIUnit(), nullptr);
  for (const CAIUnit* unitAI : ai.GetUnitAIs())
    EXPECT_NE(unitAI->GetUnit(), division);
  EXPECT_FALSE(division->GetPlan().IsActive()) << "released by command";
}

namespace
{
using AIUnitTwoMachineTest = TwoMachineTest;

// Each computer country's first theatre headquarters as the save text writes its plan: "active=yes" or "=no".
std::string SavedPlans(const std::string& text)
{
  std::string plans;
  for (const char* computer : {"EGT", "DUN"})
  {
    const CTheatre* theatre = Find(computer).GetCountry()->GetAIStrategy().GetTheatres().GetHeadData();
    const CUnit* headquarters = theatre != nullptr ? theatre->GetUnit() : nullptr;
    if (headquarters == nullptr)
      continue;
    // The unit's own id block, "id=N" followed by its type, then its plan's first member.
    const std::string idLine = "id=" + std::to_string(headquarters->GetId().GetNumber()) + "\n";
    size_t at = text.find(idLine);
    while (at != std::string::npos && text.compare(text.find_first_not_of("\t", at + idLine.size()), 7, "type=41") != 0)
      at = text.find(idLine, at + 1);
    const size_t plan = at == std::string::npos ? at : text.find("plan=", at);
    const size_t active = plan == std::string::npos ? plan : text.find("active=", plan);
    plans += std::string(computer) + " " +
             (active == std::string::npos ? "none" : text.substr(active, text.find('\n', active) - active)) + " ";
  }
  return plans;
}
} // namespace

// The computer countries at war for 30 days against the two players': the host holds their agents, the client
// (whose AI object serves its own player's country) none; each theatre's headquarters has its plan made active by
// the agent's command on both machines in the same hour, and the days stay equal (the checksums leave out what each
// machine keeps for itself: the local player, the AI generator's position and the AI's progress marks). A client
// that only watches would leave three computer countries, but the host does not wait for it before its first hours.
TEST_F(AIUnitTwoMachineTest, TheHostsAgentsActivateEveryHeadquartersPlanOnBothMachinesAndTheClientHoldsNone)
{
  constexpr int32_t DAYS = 30;
  const auto play = [](CHeadlessGame& game, SMachineReport& report)
  {
    for (const char* player : {"WMA", "LKL"})
      for (const char* computer : {"EGT", "DUN"})
        StartWar(Find(player), Find(computer));
    game.SetHourEndHandler([&game, &report]
    {
      const int32_t hours = HoursSinceStart(game);
      if (hours % 24 == 0 && hours / 24 >= 1 && hours / 24 <= DAYS)
        report.days[hours / 24] = ComputeObjectChecksums(game.GetGameState(), MachineLocalMembers());
      int32_t agents = 0;
      for (CTorAI* ai : game.GetGameState().GetAIs())
        agents += ai->GetUnitAIs().GetSize();
      report.notes["agents"] = std::to_string(std::max(agents, std::stoi("0" + report.notes["agents"])));
      // The day's save names each computer headquarters' plan as the game holds it.
      if (hours == DAYS * 24)
        report.notes["saved"] = SavedPlans(SaveBody(false));
      for (const char* computer : {"EGT", "DUN"})
        for (const CTheatre* theatre : Find(computer).GetCountry()->GetAIStrategy().GetTheatres())
          if (const CUnit* headquarters = theatre->GetUnit(); headquarters != nullptr && headquarters->GetPlan().IsActive())
          {
            const std::string key = std::string("active ") + computer + " " +
                                    std::to_string(headquarters->GetId().GetNumber());
            if (report.notes.count(key) == 0)
              report.notes[key] = std::to_string(hours);
          }
    });
    if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
      report.Fail("stopped at " + DateText(game));
    game.SetHourEndHandler(nullptr);
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_GE(std::stoi(Note(run.host, "agents")), 2) << "one per theatre of each computer country";
  EXPECT_EQ(Note(run.client, "agents"), "0");
  std::vector<std::string> activated;
  for (const auto& [key, hour] : run.host.notes)
    if (key.starts_with("active "))
    {
      activated.push_back(key.substr(7, 3));
      EXPECT_EQ(Note(run.client, key), hour) << key;
    }
  for (const char* computer : {"EGT", "DUN"})
    EXPECT_NE(std::find(activated.begin(), activated.end(), computer), activated.end()) << computer;
  EXPECT_EQ(Note(run.host, "saved"), "EGT active=yes DUN active=yes ");
  EXPECT_EQ(Note(run.client, "saved"), Note(run.host, "saved"));
}
