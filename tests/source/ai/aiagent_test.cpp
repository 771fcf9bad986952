/*
 * Checks how AI agents hear about game events, count down to their ticks, form parent and child
 * trees and hold on to units. A logging agent turns each hook it overrides into a short string in
 * one log shared by the whole fixture, so every test drives the real calls and then compares the
 * exact order of strings. Taking the log empties it, so an expectation covers only what happened
 * since the previous take. Deletion is logged too, which lets the tests tell an agent that was
 * merely released from one that was destroyed.
 */
#include "ai/aiagent.h"

#include "ai/aiinvasion.h"
#include "ai/aiunit.h"
#include "core/random.h"
#include "script/id.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "types/idtypes.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// An agent that writes "name:what" into a shared log for each call it hears, and runs the test's reaction to
// the first controller change it hears.
class CLoggingAgent : public CAIAgent
{
public:
  CLoggingAgent(std::string name, std::vector<std::string>& log, CCountryTag country = CCountryTag())
      : CAIAgent(country), m_Name(std::move(name)), m_Log(log)
  {
  }
  // Runs before the base destructor, so this entry precedes whatever the base does on the way out,
  // such as deleting children. Hooks called from the base destructor can no longer reach these
  // overrides, so a deletion leaves no "stopped" or "release" entry of the dying agent.
  ~CLoggingAgent() override { m_Log.push_back(m_Name + ":deleted"); }

  void OnTick() override { Hear("tick"); }
  void OnProvinceControllerChanged(CCountry* country, CProvince* province) override
  {
    Hear("22");
    // The callable is moved into a local before it runs, so it lives in this call's frame and not
    // in the member while it changes the subscriptions being walked.
    if (std::function<void()> reaction = std::move(m_Reaction))
      reaction();
  }
  void OnArmyReady(CUnit* unit) override { HearUnit("0", unit); }
  void OnNavyReady(CUnit* unit) override { HearUnit("3", unit); }
  void OnArmyCreated(CUnit* unit) override { HearUnit("6", unit); }
  void OnNavyCreated(CUnit* unit) override { HearUnit("7", unit); }
  void OnAirCreated(CUnit* unit) override { HearUnit("8", unit); }
  void OnArmyRemoved(CUnit* unit) override { HearUnit("9", unit); }
  void OnNavyRemoved(CUnit* unit) override { HearUnit("10", unit); }
  void OnAirRemoved(CUnit* unit) override { HearUnit("11", unit); }
  bool AdoptUnit(CUnit* unit) override
  {
    HearUnit("adopt", unit);
    return true;
  }
  void ReleaseUnit(CUnit* unit) override { HearUnit("release", unit); }
  void OnStopped() override { Hear("stopped"); }

  void ReactOnce(std::function<void()> reaction) { m_Reaction = std::move(reaction); }

private:
  // The number in an entry is the value of the subscription category the hook belongs to, so
  // "list:6" means the agent named list was called through category 6.
  void Hear(const std::string& what) { m_Log.push_back(m_Name + ":" + what); }
  // Whether the unit still names an agent when the call comes.
  void HearUnit(const std::string& what, const CUnit* unit)
  {
    Hear(what + (unit->GetAIUnit() != nullptr ? "+agent" : ""));
  }

  std::string m_Name;
  // A reference to the fixture's log, which must outlive every agent because the destructor still
  // writes to it.
  std::vector<std::string>& m_Log;
  std::function<void()> m_Reaction;
};

// Sets up two countries and owns the agents made through Agent(). Agents created with a plain new
// in a test belong to that test or to their parent.
class AIAgentTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"AAA", "BBB"});
    IdRegistry::SetIdBase(0, 0);
  }
  void TearDown() override
  {
    // Agents go first: their destructors write to the log, leave the subscription lists and clear
    // references held by their country's units, so lists and countries must still exist.
    m_Agents.clear();
    ClearAISubscriptions();
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    IdRegistry::Shutdown();
    VirtualFileSystem::Shutdown();
  }

  // The reference stays valid while more agents are added, since the vector moves only the owning
  // pointers. It dangles once the agent is erased or m_Agents is cleared.
  CLoggingAgent& Agent(const std::string& name, CCountryTag country = CCountryTag())
  {
    m_Agents.push_back(std::make_unique<CLoggingAgent>(name, m_Log, country));
    return *m_Agents.back();
  }
  static void RaiseControllerChange()
  {
    // Both arguments may be null here because the logging agent's handler never looks at them.
    NotifyAIAgents(AI_CONTROLLER_CHANGED, &CAISubscriber::OnProvinceControllerChanged, nullptr, nullptr);
  }
  // Returns the entries so far and leaves the log empty. Calls that ignore the result just discard
  // noise such as the ":deleted" entries.
  std::vector<std::string> TakeLog() { return std::exchange(m_Log, {}); }
  // Counts list entries, not listening agents: an entry cleared by Unsubscribe still counts until
  // a walk unlinks it.
  static int32_t Entries(int32_t category) { return GetAISubscribers(category).GetSize(); }

  // Declared before m_Agents so that it is destroyed after them.
  std::vector<std::string> m_Log;
  std::vector<std::unique_ptr<CLoggingAgent>> m_Agents;
};

TEST_F(AIAgentTest, AWalkGoesOnPastSubscriptionsChangedByItsOwnHandlers)
{
  struct SCase
  {
    const char* what;
    std::function<void(CLoggingAgent& a, CLoggingAgent& b, CLoggingAgent& c)> arrange;
    std::vector<std::string> first;
    // List length after the first walk, which shows whether a cleared entry was already unlinked.
    // When a leaves in its own handler, the walk has reached its entry already, so 3 remain; when
    // b is cleared ahead of its turn, the walk unlinks it and 2 remain.
    int32_t entriesAfter;
    std::vector<std::string> second;
  };
  const std::vector<SCase> cases = {
      {"a leaves in its handler",
       [](CLoggingAgent& a, CLoggingAgent&, CLoggingAgent&)
       { a.ReactOnce([&a] { a.Unsubscribe(AI_CONTROLLER_CHANGED); }); },
       {"a:22", "b:22", "c:22"}, 3, {"b:22", "c:22"}},
      {"a takes b out before b's turn",
       [](CLoggingAgent& a, CLoggingAgent& b, CLoggingAgent&)
       { a.ReactOnce([&b] { b.Unsubscribe(AI_CONTROLLER_CHANGED); }); },
       {"a:22", "c:22"}, 2, {"a:22", "c:22"}},
      {"a leaves and comes back at the tail",
       [](CLoggingAgent& a, CLoggingAgent&, CLoggingAgent&)
       {
         // The new entry goes to the tail, ahead of the walk, so a is called again in the same
         // walk. Four entries remain: the cleared one of a, then b, c and the new a. The second
         // walk drops the first of them.
         a.ReactOnce([&a] {
           a.Unsubscribe(AI_CONTROLLER_CHANGED);
           a.Subscribe(AI_CONTROLLER_CHANGED);
         });
       },
       {"a:22", "b:22", "c:22", "a:22"}, 4, {"b:22", "c:22", "a:22"}},
      {"c joins at the head during the walk: not reached in it",
       [](CLoggingAgent& a, CLoggingAgent&, CLoggingAgent& c)
       {
         // c leaves before the walk starts, so its only live entry is the one added at the head
         // during a's call. The walk is already past that point, and c is heard first in the next
         // one.
         c.Unsubscribe(AI_CONTROLLER_CHANGED);
         a.ReactOnce([&c] { c.Subscribe(AI_CONTROLLER_CHANGED, true); });
       },
       {"a:22", "b:22"}, 3, {"c:22", "a:22", "b:22"}},
      {"b deleted by a's handler",
       [this](CLoggingAgent& a, CLoggingAgent& b, CLoggingAgent&)
       {
         a.ReactOnce([this, &b] {
           // Destroys b in the middle of the walk, so "b:deleted" lands between a's and c's calls.
           // The walk must therefore not touch b's entry through a pointer to the dead agent.
           std::erase_if(m_Agents, [&b](const std::unique_ptr<CLoggingAgent>& agent) { return agent.get() == &b; });
         });
       },
       {"a:22", "b:deleted", "c:22"}, 2, {"a:22", "c:22"}},
  };
  for (const SCase& test : cases)
  {
    SCOPED_TRACE(test.what);
    CLoggingAgent& a = Agent("a");
    CLoggingAgent& b = Agent("b");
    CLoggingAgent& c = Agent("c");
    // Subscribing without the second argument appends, which gives the starting order a, b, c.
    for (CLoggingAgent* agent : {&a, &b, &c})
      agent->Subscribe(AI_CONTROLLER_CHANGED);
    test.arrange(a, b, c);
    RaiseControllerChange();
    EXPECT_EQ(TakeLog(), test.first);
    EXPECT_EQ(Entries(AI_CONTROLLER_CHANGED), test.entriesAfter) << "an entry cleared ahead is unlinked by the walk";
    RaiseControllerChange();
    EXPECT_EQ(TakeLog(), test.second);
    // Each case starts from an empty list, so the agents of this one must be gone before the next
    // subscribes.
    m_Agents.clear();
    TakeLog();
    EXPECT_EQ(Entries(AI_CONTROLLER_CHANGED), 0) << "a deleted agent leaves its lists";
  }
}

TEST_F(AIAgentTest, ASubscriptionTwiceIsCalledTwiceAndOneUnsubscribeTakesOnlyTheFirst)
{
  CLoggingAgent& a = Agent("a");
  CLoggingAgent& b = Agent("b");
  a.Subscribe(AI_CONTROLLER_CHANGED);
  b.Subscribe(AI_CONTROLLER_CHANGED);
  a.Subscribe(AI_CONTROLLER_CHANGED);
  RaiseControllerChange();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:22", "b:22", "a:22"}));
  // Clears the earlier of a's two entries, turning a, b, a into b, a. Removing the later one would
  // have given a, b.
  a.Unsubscribe(AI_CONTROLLER_CHANGED);
  RaiseControllerChange();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"b:22", "a:22"}));
  EXPECT_EQ(Entries(AI_CONTROLLER_CHANGED), 2);
  NotifyAIAgents(AI_WAR_STARTED, &CAISubscriber::OnWarStarted, nullptr, nullptr);
  NotifyAIAgents(AI_CATEGORY_COUNT, &CAISubscriber::OnWarStarted, nullptr, nullptr);
  EXPECT_TRUE(TakeLog().empty()) << "another category's list, and none out of range";
}

TEST_F(AIAgentTest, AUnitsNoticesReachItsOwnAgentFirstAndInTheirOrder)
{
  struct SCase
  {
    CUnit::EKind kind;
    bool ownAgent;
    bool listed;
    std::vector<std::string> created;
    std::vector<std::string> removed;
  };
  // An own agent is asked to adopt the unit first, then each notice goes to it before the list. A
  // division raises the same two notices as an army, 6 and then 0, while an air unit raises only
  // 8. On removal the own agent hears "release" in place of the removed notice, which goes to the
  // list alone.
  const std::vector<SCase> cases = {
      {CUnit::KIND_ARMY, false, true, {"list:6", "list:0"}, {"list:9"}},
      {CUnit::KIND_DIVISION, true, true,
       {"own:adopt+agent", "own:6+agent", "list:6+agent", "own:0+agent", "list:0+agent"},
       {"own:release", "list:9"}},
      {CUnit::KIND_NAVY, true, false, {"own:adopt+agent", "own:7+agent", "own:3+agent"}, {"own:release"}},
      {CUnit::KIND_AIR, false, true, {"list:8"}, {"list:11"}},
      {CUnit::KIND_AIR, true, false, {"own:adopt+agent", "own:8+agent"}, {"own:release"}},
  };
  for (const SCase& test : cases)
  {
    SCOPED_TRACE(testing::Message() << "kind " << test.kind << (test.ownAgent ? ", own agent" : ""));
    CLoggingAgent& own = Agent("own");
    CLoggingAgent& list = Agent("list");
    if (test.listed)
      for (const int32_t category : {0, 3, 6, 7, 8, 9, 10, 11})
        list.Subscribe(category);
    // On the heap because the unit is handed to DeleteUnit below.
    auto* unit = new CUnit(test.kind, CCountryTag::Find("AAA"));
    if (test.ownAgent)
      unit->SetAIUnit(&own);
    NotifyUnitCreated(unit);
    EXPECT_EQ(TakeLog(), test.created);
    CCurrentGameState::GetInstance()->DeleteUnit(unit, false, 0);
    EXPECT_EQ(TakeLog(), test.removed) << "the reference is null before the agent and the list hear";
    m_Agents.clear();
    TakeLog();
  }
}

// The two routes are independent and nothing filters duplicates: one call comes through the unit's
// reference and one through the subscription. The first notice shows that the reference alone is
// enough.
TEST_F(AIAgentTest, TheOwnAgentStandingInTheListHearsTwiceAndAnEmptyListOnlyTheOwnAgent)
{
  CLoggingAgent& own = Agent("own");
  CUnit unit(CUnit::KIND_ARMY, CCountryTag::Find("AAA"));
  unit.SetAIUnit(&own);
  NotifyAIAgentsOfUnit(AI_ARMY_READY, &CAISubscriber::OnArmyReady, &unit);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"own:0+agent"});
  own.Subscribe(AI_ARMY_READY);
  NotifyAIAgentsOfUnit(AI_ARMY_READY, &CAISubscriber::OnArmyReady, &unit);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"own:0+agent", "own:0+agent"}));
  unit.SetAIUnit(nullptr);
}

TEST_F(AIAgentTest, TheCountdownFiresAtExactlyZeroAndOnlyWhileTheAgentIsActive)
{
  CLoggingAgent& agent = Agent("a");
  // With 2, the first active tick lowers the countdown to 1 in silence and the second reaches 0
  // and calls the hook.
  agent.SetTickCountdown(2);
  agent.Tick();
  EXPECT_EQ(agent.GetTickCountdown(), 2) << "not started: the countdown rests";
  agent.Start();
  agent.Tick();
  EXPECT_TRUE(TakeLog().empty());
  agent.Tick();
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"a:tick"});
  EXPECT_EQ(agent.GetTickCountdown(), 0);
  agent.Tick();
  agent.Tick();
  EXPECT_EQ(agent.GetTickCountdown(), -2) << "below zero it goes on down, silent";
  // The countdown is lowered before it is compared with zero, so starting from 0 gives -1 and the
  // hook stays silent. RequestTick is what makes the very next tick fire.
  agent.SetTickCountdown(0);
  agent.Tick();
  EXPECT_EQ(agent.GetTickCountdown(), -1);
  agent.RequestTick();
  agent.Tick();
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"a:tick"});
  // Lowering the smallest value would overflow a signed integer, so the countdown has to stay
  // there.
  agent.SetTickCountdown(INT32_MIN);
  agent.Tick();
  EXPECT_EQ(agent.GetTickCountdown(), INT32_MIN) << "never past the lowest";

  // The first tick in r mod N + 1 ticks, r drawn from the AI's generator alone.
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const int32_t gameDraws = GetRandomCount();
  for (const int32_t seed : {1, 7, 12345})
  {
    state.GetAIRandomGenerator().Seed(seed);
    // A second generator with the same seed predicts the draw. A draw of 13, for example, gives 13
    // % 5 + 1 = 4, so the hook runs on the fourth tick. The added 1 matters because a countdown of
    // 0 would never fire.
    CSimpleRandom copy;
    copy.Seed(seed);
    agent.ArmStartCountdown(5);
    EXPECT_EQ(agent.GetTickCountdown(), copy.GetInteger() % 5 + 1) << seed;
  }
  EXPECT_EQ(GetRandomCount(), gameDraws) << "the game's generator is not drawn";
}

TEST_F(AIAgentTest, TicksRunDownTheTreeAndStoppingAParentEndsItsChildren)
{
  CLoggingAgent& parent = Agent("parent");
  auto* active = new CLoggingAgent("active", m_Log);
  auto* resting = new CLoggingAgent("resting", m_Log);
  active->SetParent(&parent);
  resting->SetParent(&parent);
  ASSERT_EQ(parent.GetChildren().GetSize(), 2);
  // All three are due on their next tick, so a missing entry below can only come from the agent
  // not being started.
  for (CLoggingAgent* agent : {&parent, active, resting})
    agent->RequestTick();
  parent.Start();
  active->Start();
  parent.Tick();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"parent:tick", "active:tick"})) << "its own first, then each child's";

  parent.Stop();
  // Children are told before their parent. The resting child hears the stop hook as well, although
  // its own state does not become stopped.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"active:stopped", "resting:stopped", "parent:stopped"}));
  EXPECT_TRUE(parent.GetChildren().IsEmpty()) << "released, not deleted";
  EXPECT_TRUE(active->IsStopped());
  EXPECT_FALSE(resting->IsStopped()) << "an inactive child is released, not stopped";
  EXPECT_FALSE(parent.IsActive());
  EXPECT_EQ(parent.GetName(), CString("Agent"));

  // A stopped agent leaves the unit's reference alone, but the former agent has already let the unit go.
  CUnit unit(CUnit::KIND_ARMY, CCountryTag::Find("AAA"));
  // Assigning to a stopped agent has no effect on a unit without an agent: no hook runs and the
  // reference stays null.
  active->AssignUnit(&unit);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(unit.GetAIUnit(), nullptr);
  unit.SetAIUnit(resting);
  active->AssignUnit(&unit);
  // The suffix shows that the unit still names its former agent during this release, unlike on
  // deletion of a unit, where the reference is cleared first.
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"resting:release+agent"});
  EXPECT_EQ(unit.GetAIUnit(), resting);
  parent.AssignUnit(&unit);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"resting:release+agent"});
  EXPECT_EQ(unit.GetAIUnit(), resting) << "stopped too";
  CLoggingAgent& fresh = Agent("fresh");
  fresh.AssignUnit(&unit);
  EXPECT_EQ(unit.GetAIUnit(), &fresh);
  unit.SetAIUnit(nullptr);
  // Stopping the parent released both children, so nobody else owns them now.
  delete active;
  delete resting;
  TakeLog();

  // Completing tells the parent, which releases the child; a move to another parent tells the former one.
  CLoggingAgent& first = Agent("first");
  CLoggingAgent& second = Agent("second");
  auto* child = new CLoggingAgent("child", m_Log);
  child->SetParent(&first);
  child->SetParent(&second);
  EXPECT_TRUE(first.GetChildren().IsEmpty());
  EXPECT_EQ(second.GetChildren().GetSize(), 1);
  EXPECT_TRUE(TakeLog().empty()) << "the former parent is no longer its parent: no stop hook";
  child->Start();
  child->Complete();
  EXPECT_TRUE(child->IsCompleted());
  EXPECT_TRUE(second.GetChildren().IsEmpty());
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"child:stopped"});
  delete child;
}

TEST_F(AIAgentTest, DeletingAgentsInAnyOrderLeavesNoReferenceBehind)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  CCountry& country = *aaa.GetCountry();
  auto* unit = new CUnit(CUnit::KIND_ARMY, aaa);
  // Deleting an agent finds the units that name it through its country, so the unit has to be in
  // the country's list and the agents must carry the same tag.
  country.AddUnit(unit);
  for (const bool childFirst : {false, true})
  {
    SCOPED_TRACE(childFirst ? "the child first" : "the parent first");
    auto* parent = new CLoggingAgent("parent", m_Log, aaa);
    auto* child = new CLoggingAgent("child", m_Log, aaa);
    child->SetParent(parent);
    child->Subscribe(AI_CONTROLLER_CHANGED);
    parent->Subscribe(AI_CONTROLLER_CHANGED);
    child->AssignUnit(unit);
    ASSERT_EQ(unit->GetAIUnit(), child);
    if (childFirst)
    {
      // The child is detached first so that the parent does not keep a pointer to it. Detaching
      // neither deletes the child nor calls its stop hook, as the expected log shows.
      parent->RemoveChild(child);
      delete child;
      EXPECT_EQ(unit->GetAIUnit(), nullptr);
      RaiseControllerChange();
      delete parent;
    }
    else
      delete parent;
    EXPECT_EQ(unit->GetAIUnit(), nullptr) << "the country's units forget it";
    RaiseControllerChange();
    EXPECT_EQ(TakeLog(), childFirst ? (std::vector<std::string>{"child:deleted", "parent:22", "parent:deleted"})
                                     : (std::vector<std::string>{"parent:deleted", "child:deleted"}));
    EXPECT_EQ(Entries(AI_CONTROLLER_CHANGED), 0);
  }
  CCurrentGameState::GetInstance()->DeleteUnit(unit, false, 0);
}

TEST_F(AIAgentTest, AgentsTakeIdsOfTheirOwnAndNeverARunTimeNumber)
{
  const int32_t counter = IdRegistry::GetCounter();
  CLoggingAgent& parent = Agent("parent");
  CAIUnit unitAI(CCountryTag::Find("AAA"));
  CAIInvasion invasion(CCountryTag::Find("BBB"));
  // A copy, because attaching to a parent gives the agent a new id and the old value is needed to
  // show that it is no longer registered.
  const CID before = unitAI.GetId();
  EXPECT_EQ(before.GetType(), AI_AGENT_ID_TYPE);
  EXPECT_EQ(IdRegistry::Find(before), &unitAI);
  unitAI.AttachToParent(&parent);
  EXPECT_EQ(unitAI.GetParent(), &parent);
  EXPECT_TRUE(parent.GetChildren().IsEmpty()) << "attached, not adopted";
  EXPECT_EQ(unitAI.GetId().GetType(), AI_AGENT_ID_TYPE);
  EXPECT_FALSE(unitAI.GetId() == before);
  EXPECT_EQ(IdRegistry::Find(before), nullptr);
  // Neither creating the agents nor renewing an id has advanced the shared counter, so the
  // presence of AI agents does not shift the numbers other objects receive.
  EXPECT_EQ(IdRegistry::GetCounter(), counter);

  // What the country AI asks of the kinds of agent.
  EXPECT_TRUE(unitAI.IsUnitAI());
  EXPECT_FALSE(unitAI.IsInvasion());
  EXPECT_EQ(AsUnitAI(&unitAI), &unitAI);
  // Asking for the wrong kind yields null, so callers can test and convert in one step.
  EXPECT_EQ(AsUnitAI(&invasion), nullptr);
  EXPECT_TRUE(invasion.IsInvasion());
  ASSERT_NE(invasion.GetFleetList(), nullptr);
  EXPECT_NE(invasion.GetArmyList(), invasion.GetFleetList());
  // A plain agent answers null for the fleet list, so the result must be checked before use.
  EXPECT_EQ(parent.GetFleetList(), nullptr);
  EXPECT_EQ(invasion.GetCountryTag().GetTag(), std::string("BBB"));
  EXPECT_EQ(invasion.GetCountry(), CCountryTag::Find("BBB").GetCountry());
}
} // namespace
