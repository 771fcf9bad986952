/*
 * Drives the foreign minister of EGT through its ticks on a small hand-made world and reads what
 * it does from the commands in a local session. The first tick only arms the minister, so tests
 * that need the day's work tick once before WorkingTick. The test's script functions share
 * s_Script, where they note their calls and find their answers; it is reset before and after each
 * test. A derived fixture puts the program's own script table and failing Lua functions in their
 * place, and another checks the decision command's written form and its validity.
 */
#include "ai/aiforeignminister.h"

#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "ai/scriptcalls.h"
#include "commands/commandprototypes.h"
#include "config/rule.h"
#include "country/controller.h"
#include "country/country.h"
#include "diplomacy/diplomaticactioncommand.h"
#include "diplomacy/diplomaticactions.h"
#include "events/decision.h"
#include "events/decisioncommand.h"
#include "kestrellib/net/sessiontesting.h"
#include "lua/luainterface.h"
#include "lua_src/lua_ai.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "net/sessionconnection.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "support/takendecisions.h"
#include "support/aiobject.h"
#include "support/commandio.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
const CTorDate START = CTorDate::FromText("1936.1.1.0");
// EGT, index 3, works at hour 16.
constexpr int32_t EGT = 3;
constexpr int32_t EGT_HOUR = 16;

// The two decisions sit at the ends of the scale, so no test depends on the value drawn: a factor
// of 1000 is taken whatever the draw, one of 0 is not. The flag done makes always_wanted no longer
// potential and barred makes it not allowed, so a test can break either condition alone.
// never_wanted has no conditions and therefore stays open to evaluation.
const char* const DECISIONS = R"(
diplomatic_decisions = {
  always_wanted = {
    potential = { NOT = { has_country_flag = done } }
    allow = { NOT = { has_country_flag = barred } }
    effect = { set_country_flag = done }
    ai_will_do = { factor = 1000 }
  }
  never_wanted = {
    ai_will_do = { factor = 0 }
  }
}
)";

// The minister's script calls as a test's table: each call is noted in order. The tick runs the test's script
// in the real one's place; the evaluation answers the verdict set for the decision (1 when none is); every
// entry answers false, as after a script error, while failing is set.
struct SScript
{
  std::vector<std::string> calls;
  std::function<void(CAIForeignMinister&)> tick;
  std::map<std::string, int32_t> verdicts;
  bool failing = false;
  // What the war and the evaluation were handed.
  const CAIForeignMinister* minister = nullptr;
  const CWar* war = nullptr;
  // One address per evaluation, kept for comparing with each other. The scopes belong to the
  // caller, so they are not to be read once the call is over.
  std::vector<const CEventScope*> scopes;
};
// Global because the script table takes plain functions, which cannot carry a fixture pointer with
// them.
SScript s_Script;

// The failure is reported after the test's script has run, so a failing tick still leaves behind
// whatever that script proposed, like a script that breaks off at its end.
bool ScriptTick(CAIForeignMinister* minister)
{
  s_Script.calls.emplace_back("tick");
  if (s_Script.tick)
    s_Script.tick(*minister);
  return !s_Script.failing;
}

// The note keeps the order of the arguments, country before opponent, so a test can tell which
// side the minister was told about first.
bool ScriptOnWar(CAIForeignMinister* minister, const CCountryTag& country, const CCountryTag& opponent, CWar* war)
{
  s_Script.calls.push_back(std::string("war ") + country.GetTag() + " " + opponent.GetTag());
  s_Script.minister = minister;
  s_Script.war = war;
  return !s_Script.failing;
}

// The call, the minister and the scope are noted even when the function fails. A failing call
// returns before it writes the verdict, so the caller gets no answer to go by, not even the
// approving 1.
bool ScriptEvaluate(CAIForeignMinister* minister, CDecision* decision, CEventScope* scope, int32_t& verdict)
{
  const std::string key = decision->GetKey().GetString();
  s_Script.calls.push_back("evaluate " + key);
  s_Script.minister = minister;
  s_Script.scopes.push_back(scope);
  if (s_Script.failing)
    return false;
  const auto found = s_Script.verdicts.find(key);
  verdict = found != s_Script.verdicts.end() ? found->second : 1;
  return true;
}

// The sample world's four countries, WMA owning provinces 1 to 3, the others one each; every country posts
// into one local session, which takes only valid commands and whose due commands the tests read. Every
// placeholder kind of action is allowed. The AI object of EGT.
class ForeignMinisterTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    // The order of the tags gives the indices the tests use: WMA 1, LKL 2, EGT 3, DUN 4.
    MakeCountryTable({"WMA", "LKL", "EGT", "DUN"});
    for (int32_t id = 0; id < 7; ++id)
    {
      // Each province is made with a raw pointer to its template, so the templates must live
      // longer; TearDown clears the provinces first for the same reason.
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    HandProvincesToGameState(m_Provinces);
    // Indexed by province id; entry 0 is a filler, since the loop starts at 1. Provinces 1 to 3 go
    // to country 1 and provinces 4, 5 and 6 to countries 2, 3 and 4. Owner and controller are set
    // alike, so nothing counts as occupied at the start.
    const int32_t owners[] = {0, 1, 1, 1, 2, 3, 4};
    for (int32_t id = 1; id < 7; ++id)
    {
      m_Provinces[static_cast<size_t>(id)]->SetOwner(Tag(owners[id]));
      m_Provinces[static_cast<size_t>(id)]->SetController(Tag(owners[id]));
    }
    RegisterCommandPrototypes();
    m_Session = MakeLocalSession();
    // The host's: it sends for the computer's countries, and the session posts only what is valid.
    m_Session->SetMachineId(CSession::FIRST_MACHINE_ID);
    // Level 3 is above the 2 a proposal needs to be stored, so availability stands in no test's
    // way unless the test sets its own function.
    SetDiplomaticActionAvailability([](const CDiplomaticAction&) { return 3; });
    m_Controller = std::make_unique<CController>(m_Session.get());
    // All four countries share one controller and so post into the same session, where Posted
    // finds everything together.
    for (int32_t index = 1; index <= 4; ++index)
      Tag(index).GetCountry()->SetController(m_Controller.get());
    CDecisionTable::Get().Read(*MakeReader(DECISIONS));
    SetHour(0);
    // Cleared before the table is set, so calls noted by an earlier test cannot show up in this
    // one.
    s_Script = {};
    m_Calls.foreignMinisterTick = ScriptTick;
    m_Calls.foreignMinisterOnWar = ScriptOnWar;
    m_Calls.foreignMinisterEvaluateDecision = ScriptEvaluate;
    SetScriptCallsForTest(&m_Calls);
    // Made last, when the session, the decisions, the date and the script table are already in
    // place for the minister.
    m_AI = GiveAIObject(Tag(EGT));
  }

  void TearDown() override
  {
    // Goes first because a test may have set a function that refers to its own local variables,
    // which are gone by now.
    SetDiplomaticActionAvailability(nullptr);
    SetScriptCallsForTest(nullptr);
    // Also drops the test's tick script, which may hold references to locals of the finished test
    // body.
    s_Script = {};
    DeleteAIObject(m_AI);
    EndEveryWar();
    COwnerArea::ClearAllAreas();
    ClearAISubscriptions();
    // The countries hold a bare pointer to the fixture's controller, so it is taken from them
    // before the fixture is destroyed.
    for (int32_t index = 1; index <= 4; ++index)
      Tag(index).GetCountry()->SetController(nullptr);
    ClearCommandPrototypes();
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CDecisionTable::Get().Clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  static CCountryTag Tag(int32_t index) { return CCountryDataBase::GetInstance()->GetCountry(index)->GetCountryTag(); }
  static CCountry& Country(int32_t index) { return *Tag(index).GetCountry(); }
  CAIForeignMinister& Minister() { return *m_AI->GetForeignMinister(); }

  static void SetHour(int32_t hour)
  {
    CTorDate date = START;
    // Hours beyond 23 run on into the following days: 16 is 16:00 on 1 January and 40 is 16:00 on
    // 2 January.
    date.SetHours(START.GetHours() + hour);
    CCurrentGameState::GetInstance()->SetCurrentDate(date);
  }

  // What the countries posted since the last call, read back as the machines receive it.
  std::vector<std::unique_ptr<CCommand>> Posted()
  {
    return TakeDueCommands(*m_Session);
  }

  // A tick past the first at the minister's hour.
  void WorkingTick()
  {
    // Sets the same date on each call, so calling it again repeats the day's work of 1 January.
    // The minister goes by the hour and does not hold back for a day it has already worked, and
    // tests with several cases rely on that.
    SetHour(EGT_HOUR);
    Minister().OnTick();
  }

  // A proposal from EGT to DUN whose allowed level the availability gives: of a kind not built yet, which
  // takes it from there.
  static std::unique_ptr<CDiplomaticAction> Alliance()
  {
    std::unique_ptr<CDiplomaticAction> action = std::make_unique<CPlaceholderDiplomaticAction>(KEYWORD_NEGOTIATIONS);
    action->SetActor(Tag(EGT));
    action->SetRecipient(Tag(4));
    return action;
  }

  // A war target of EGT, with the decision of the key when one is named.
  static void AddTarget(int32_t index, bool limited = false, const char* decision = nullptr)
  {
    // Every target gets the same 10.0, so the order of adding is what tells targets apart. A null
    // decision leads to a declaration of war, a named one to that decision's command.
    Country(EGT).GetAIStrategy().AddWarTarget(std::make_unique<CCountryWarTargetValue>(
        Tag(index), 10.0f, limited, decision != nullptr ? CDecisionTable::Get().FindDecision(decision) : nullptr));
  }

  // EGT's neighbours: LKL without a common border, so always ready; DUN across one that EGT leaves
  // unguarded, so never ready.
  void MakeNeighbours()
  {
    CProvinceTemplate* egt = m_Templates[5].get();
    CProvinceTemplate* dun = m_Templates[6].get();
    // The border between provinces 5 and 6 is entered from both sides, and before the areas are
    // built. LKL gets no adjacency at all and is a neighbour only through SetNeighbour, which is
    // what leaves it without a common border.
    egt->AddAdjacency({ADJACENCY_PLAIN, 6, 0, 0, 0});
    dun->AddAdjacency({ADJACENCY_PLAIN, 5, 0, 0, 0});
    COwnerArea::BuildAllAreas();
    Country(EGT).SetNeighbour(Tag(2), true);
    Country(EGT).SetNeighbour(Tag(4), true);
  }

  // What was posted, each as its kind and recipient ("milaccess WMA false", "war LKL", "limited LKL",
  // "decision always_wanted").
  std::vector<std::string> PostedNames()
  {
    // The names keep the order of posting, so comparing the lists also checks which command came
    // first.
    std::vector<std::string> names;
    for (const std::unique_ptr<CCommand>& command : Posted())
    {
      if (const auto* decision = dynamic_cast<const CExecuteDecisionCommand*>(command.get()))
      {
        names.push_back("decision " + decision->GetDecision().GetString());
        continue;
      }
      const auto* carried = dynamic_cast<const CDiplomaticActionCommand*>(command.get());
      if (carried == nullptr)
      {
        // A command of another kind still gets an entry, so an unexpected one breaks the
        // comparison instead of going unnoticed.
        names.emplace_back("other");
        continue;
      }
      const CDiplomaticAction& action = carried->GetAction();
      const std::string recipient = action.GetRecipient().GetTag();
      // The value means something different for each kind: for military access false is a
      // cancellation, for a declaration of war false is a limited war.
      if (action.GetKindKeyword() == KEYWORD_MILACCESS)
        names.push_back("milaccess " + recipient + (action.GetValue() ? " true" : " false"));
      else if (action.GetKindKeyword() == KEYWORD_DECLAREWAR)
        names.push_back((action.GetValue() ? "war " : "limited ") + recipient);
      else
        names.push_back("action " + recipient);
    }
    return names;
  }

  // The script table is handed over by address, so it has to be a member and is taken back in
  // TearDown before the fixture goes.
  SScriptCalls m_Calls;
  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  std::unique_ptr<CSession> m_Session;
  // Declared after the session it points to, so it is destroyed before it.
  std::unique_ptr<CController> m_Controller;
  CTorAI* m_AI = nullptr;
};

TEST_F(ForeignMinisterTest, TheFirstTickOnlyArmsAndTheWorkFallsOnTheCountrysHour)
{
  // At 60.0 the proposal is already good enough to send, so only the arming and the hour can hold
  // it back.
  Minister().Propose(*Alliance(), 60.0f);
  SetHour(EGT_HOUR);
  Minister().OnTick();
  EXPECT_EQ(Minister().GetTickCountdown(), 1);
  EXPECT_TRUE(Posted().empty()) << "the first tick does nothing, at the right hour too";
  // Midnight, the hours on either side of the right one, and 39, which is 15:00 on the next day: a
  // day's passing alone does not start the work.
  for (const int32_t hour : {0, EGT_HOUR - 1, EGT_HOUR + 1, EGT_HOUR + 24 - 1})
  {
    SetHour(hour);
    Minister().OnTick();
    EXPECT_TRUE(Posted().empty()) << hour;
  }
  SetHour(EGT_HOUR + 24);
  Minister().OnTick();
  EXPECT_EQ(Posted().size(), 1u) << "the next day's hour sends the proposal";
}

TEST_F(ForeignMinisterTest, AProposalIsKeptAboveTheStoredScoreAndSentAboveFifty)
{
  int32_t level = 1;
  // The function reads the local by reference, so changing level below changes the answer for the
  // next proposal without setting a new function.
  SetDiplomaticActionAvailability([&level](const CDiplomaticAction&) { return level; });
  CAIForeignMinister& minister = Minister();
  minister.OnTick();
  minister.Propose(*Alliance(), 99.0f);
  EXPECT_EQ(minister.GetProposal(), nullptr) << "a level below 2 is never stored";
  level = 2;
  minister.Propose(*Alliance(), 0.0f);
  EXPECT_EQ(minister.GetProposal(), nullptr) << "0.0 does not beat a fresh minister's 0.0";
  // 50.0 beats the stored 0.0, and the 49.0 after it does not beat 50.0. The stored score is
  // checked because both proposals look alike.
  minister.Propose(*Alliance(), 50.0f);
  ASSERT_NE(minister.GetProposal(), nullptr);
  minister.Propose(*Alliance(), 49.0f);
  EXPECT_EQ(minister.GetProposalScore(), 50.0f);

  WorkingTick();
  EXPECT_TRUE(Posted().empty()) << "exactly 50.0 stays for the next day";
  EXPECT_NE(minister.GetProposal(), nullptr);

  // Only just above the stored 50.0, which is enough both to replace it and to pass the limit for
  // sending.
  minister.Propose(*Alliance(), 50.1f);
  WorkingTick();
  std::vector<std::unique_ptr<CCommand>> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  const auto* command = dynamic_cast<const CDiplomaticActionCommand*>(posted[0].get());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(minister.GetProposal(), nullptr);
  EXPECT_EQ(minister.GetProposalScore(), CAIForeignMinister::SENT_SCORE);
  WorkingTick();
  EXPECT_TRUE(Posted().empty()) << "sent once";

  // A send leaves the score at -1.0, below a fresh minister's 0.0, so -0.5 is kept here although
  // 0.0 was refused at the start.
  minister.Propose(*Alliance(), -0.5f);
  EXPECT_NE(minister.GetProposal(), nullptr) << "after a send anything above -1.0 is kept";
}

TEST_F(ForeignMinisterTest, AWarTargetMustBeatTheStoredScoreByForty)
{
  CAIForeignMinister& minister = Minister();
  EXPECT_FALSE(minister.GetProposedWarTarget().IsValid());
  // A fresh score is 0.0, so the bar is 40.0: 39.9 falls short and 40.1 passes. The bar then moves
  // to 80.1, which 80.0 misses.
  minister.ProposeWar(Tag(4), 39.9f);
  EXPECT_TRUE(minister.GetProposedWarTarget().IsNull());
  minister.ProposeWar(Tag(4), 40.1f);
  EXPECT_EQ(minister.GetProposedWarTarget(), Tag(4));
  minister.ProposeWar(Tag(1), 80.0f);
  EXPECT_EQ(minister.GetProposedWarTarget(), Tag(4)) << "80.0 is not above 40.1 + 40.0";
  // Clearing resets the score as well as the target; with the old 40.1 left in place, the 40.5
  // below would be refused.
  minister.ClearWarProposal();
  EXPECT_TRUE(minister.GetProposedWarTarget().IsNull());
  EXPECT_EQ(minister.GetWarProposalScore(), 0.0f);
  minister.ProposeWar(Tag(1), 40.0f);
  EXPECT_TRUE(minister.GetProposedWarTarget().IsNull()) << "again above 40.0 only";
  minister.ProposeWar(Tag(1), 40.5f);
  EXPECT_EQ(minister.GetProposedWarTarget(), Tag(1));
}

TEST_F(ForeignMinisterTest, PercOccupiedRoundsTheOccupiedShare)
{
  CAIForeignMinister& minister = Minister();
  EXPECT_EQ(minister.PercOccupied(Tag(1)), 0);
  // One of WMA's three provinces is 33.3 percent and gives 33. With the second one it is 66.7,
  // which gives 67 where cutting off the fraction would give 66.
  m_Provinces[1]->SetController(Tag(2));
  EXPECT_EQ(minister.PercOccupied(Tag(1)), 33);
  m_Provinces[2]->SetController(Tag(4));
  EXPECT_EQ(minister.PercOccupied(Tag(1)), 67);
  for (const int32_t id : {4, 5, 6})
    m_Provinces[static_cast<size_t>(id)]->SetOwner(Tag(1));
  // With its one province given away LKL has nothing to divide by, and the answer is 0. The null
  // tag gives 0 too.
  EXPECT_EQ(minister.PercOccupied(Tag(2)), 0) << "no province left";
  EXPECT_EQ(minister.PercOccupied(CCountryTag()), 0);
}

TEST_F(ForeignMinisterTest, AMilitaryAccessWithATargetIsCancelledAndEndsTheDay)
{
  CAIStrategy& strategy = Country(EGT).GetAIStrategy();
  strategy.AddWarTarget(std::make_unique<CCountryWarTargetValue>(Tag(4), 10.0f, false,
                                                                  CDecisionTable::Get().FindDecision("always_wanted")));
  strategy.AddWarTarget(std::make_unique<CCountryWarTargetValue>(Tag(1), 10.0f, false,
                                                                  CDecisionTable::Get().FindDecision("always_wanted")));
  // The access is with the second target, so the minister has to look past DUN for it before
  // acting on any target.
  Country(EGT).GetRelation(Tag(1)).SetMilitaryAccess(true);
  Minister().OnTick();
  WorkingTick();
  std::vector<std::unique_ptr<CCommand>> posted = Posted();
  ASSERT_EQ(posted.size(), 1u) << "the ready target before it gets nothing that day";
  const auto* command = dynamic_cast<const CDiplomaticActionCommand*>(posted[0].get());
  ASSERT_NE(command, nullptr);
  
  EXPECT_EQ(command->GetAction().GetKindKeyword(), KEYWORD_MILACCESS);
  EXPECT_EQ(command->GetAction().GetRecipient(), Tag(1));
  EXPECT_FALSE(command->GetAction().GetValue()) << "a cancellation";
}

TEST_F(ForeignMinisterTest, AReadyTargetWithADecisionPostsItsExecutionWhenItsConditionsHold)
{
  CAIStrategy& strategy = Country(EGT).GetAIStrategy();
  strategy.AddWarTarget(std::make_unique<CCountryWarTargetValue>(Tag(4), 10.0f, false,
                                                                  CDecisionTable::Get().FindDecision("always_wanted")));
  Minister().OnTick();
  // The expected number of draws is counted from here, after the arming tick, so that only the
  // working tick is measured.
  const uint32_t aiDraws = CCurrentGameState::GetInstance()->GetAIRandomGenerator().GetDrawCount();
  WorkingTick();
  EXPECT_EQ(CCurrentGameState::GetInstance()->GetAIRandomGenerator().GetDrawCount(), aiDraws + 1) << "the seed";
  std::vector<std::unique_ptr<CCommand>> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  const auto* command = dynamic_cast<const CExecuteDecisionCommand*>(posted[0].get());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->GetDecision(), CString("always_wanted"));
  EXPECT_EQ(command->GetScope().GetCountry(), Tag(EGT));

  for (const char* flag : {"barred", "done"})
  {
    // Clearing barred first leaves one broken condition per round: in the first only barred is
    // set, in the second only done.
    Country(EGT).GetFlags().ClearFlag(CString("barred"));
    Country(EGT).GetFlags().SetFlag(CString(flag));
    WorkingTick();
    EXPECT_TRUE(Posted().empty()) << flag << ": not allowed, or not potential";
  }
  // Three working ticks, one before the loop and two in it, give three script ticks; the arming
  // tick gives none. An evaluation would show up as a further entry.
  EXPECT_TRUE(s_Script.calls == std::vector<std::string>(3, "tick")) << "the war's decision asks no script";
}

TEST_F(ForeignMinisterTest, DecisionsAreTakenAgainstOneDrawPerCall)
{
  const CSimpleRandom& generator = CCurrentGameState::GetInstance()->GetAIRandomGenerator();
  const uint32_t draws = generator.GetDrawCount();
  Minister().ExecuteDiploDecisions();
  // One draw serves both decisions, so the count goes up by 1 and not by 2.
  EXPECT_EQ(generator.GetDrawCount(), draws + 1);
  EXPECT_EQ(s_Script.calls, (std::vector<std::string>{"evaluate always_wanted", "evaluate never_wanted"}));
  ASSERT_EQ(s_Script.scopes.size(), 2u);
  EXPECT_EQ(s_Script.scopes[0], s_Script.scopes[1]) << "one scope for the call";
  EXPECT_EQ(s_Script.minister, &Minister());
  std::vector<std::unique_ptr<CCommand>> posted = Posted();
  ASSERT_EQ(posted.size(), 1u) << "a will of 0 is never taken, one of 1000 always";
  const auto* command = dynamic_cast<const CExecuteDecisionCommand*>(posted[0].get());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->GetDecision(), CString("always_wanted"));
  EXPECT_EQ(command->GetScope().GetCountry(), Tag(EGT));

  // With done set, always_wanted drops out before the script is asked, which leaves the evaluation
  // of never_wanted alone.
  Country(EGT).GetFlags().SetFlag(CString("done"));
  s_Script.calls.clear();
  Minister().ExecuteDiploDecisions();
  EXPECT_TRUE(Posted().empty()) << "no longer potential";
  EXPECT_EQ(s_Script.calls, std::vector<std::string>{"evaluate never_wanted"}) << "asked only what may be taken";
}

TEST_F(ForeignMinisterTest, OnlyAVerdictAboveZeroPutsADecisionToItsWill)
{
  struct SCase
  {
    const char* what;
    int32_t verdict;
    bool failing;
    bool taken;
  };
  // always_wanted is certain to be taken once approved, so the verdict alone decides each row. In
  // the last row the 1 is never handed over, because the failing function returns before writing
  // it.
  const SCase cases[] = {
      {"approved", 1, false, true},   {"approved highly", 500, false, true}, {"zero", 0, false, false},
      {"against", -3, false, false},  {"no verdict", 1, true, false},
  };
  const CSimpleRandom& generator = CCurrentGameState::GetInstance()->GetAIRandomGenerator();
  for (const SCase& c : cases)
  {
    s_Script.verdicts["always_wanted"] = c.verdict;
    s_Script.failing = c.failing;
    const uint32_t draws = generator.GetDrawCount();
    Minister().ExecuteDiploDecisions();
    // The draw is made whatever the script answers, so a refusal or a failure leaves the generator
    // where an approval would.
    EXPECT_EQ(generator.GetDrawCount(), draws + 1) << c.what;
    EXPECT_EQ(Posted().size(), c.taken ? 1u : 0u) << c.what;
  }
}

TEST_F(ForeignMinisterTest, TheDaysScriptRunsAfterTheAnswersAndBeforeTheSendWhicheverWayItEnds)
{
  Minister().OnTick();
  for (const bool failing : {false, true})
  {
    // A stored proposal too low to send, and one received that needs an answer.
    Minister().Propose(*Alliance(), 40.0f);
    // The draw spent on answering this proposal is what shows the script that the answers came
    // first.
    auto received = std::make_unique<CSendExpeditionaryForceAction>();
    received->SetActor(Tag(4));
    received->SetRecipient(Tag(EGT));
    received->SetValue(true);
    received->SetType(CDiplomaticAction::PROPOSE);
    Country(EGT).AddPendingAction(std::move(received));
    const CSimpleRandom& generator = CCurrentGameState::GetInstance()->GetAIRandomGenerator();
    const uint32_t draws = generator.GetDrawCount();
    bool answered = false;
    float storedScore = 0.0f;
    s_Script.failing = failing;
    // Runs in the middle of the minister's tick and records what is already done by then: the
    // pending action is gone and one draw is spent. Its own 60.0 then beats the waiting 40.0 and
    // passes 50.0, so it goes out in the same tick. It refers to locals of this round, so each
    // round sets a new one before ticking.
    s_Script.tick = [&](CAIForeignMinister& minister) {
      answered = Country(EGT).GetPendingActions().IsEmpty() && generator.GetDrawCount() == draws + 1;
      storedScore = minister.GetProposalScore();
      minister.Propose(*Alliance(), 60.0f);
    };
    WorkingTick();
    EXPECT_EQ(s_Script.calls, std::vector<std::string>{"tick"}) << failing;
    EXPECT_TRUE(answered) << failing;
    EXPECT_EQ(storedScore, 40.0f) << failing << ": the proposal of the day before still waits";
    EXPECT_EQ(PostedNames(), std::vector<std::string>{"action DUN"}) << failing << ": the script's proposal went out";
    // The -1.0 left by the send is also what lets the second round store its 40.0 again.
    EXPECT_EQ(Minister().GetProposalScore(), CAIForeignMinister::SENT_SCORE) << failing;
    s_Script.calls.clear();
  }
}

TEST_F(ForeignMinisterTest, EveryNewWarInTheWorldReachesTheScriptWithItsWarUntilTheShutdown)
{
  // EGT takes no part in this war, yet its minister is told. No other country has an AI object
  // here, so one war gives one call.
  CWar* war = StartWar(Tag(1), Tag(2));
  EXPECT_EQ(s_Script.calls, std::vector<std::string>{"war LKL WMA"}) << "the joining defender against the attacker";
  EXPECT_EQ(s_Script.war, war);
  EXPECT_EQ(s_Script.minister, &Minister());

  Minister().Stop();
  s_Script.calls.clear();
  // After Stop, both a new war and the end of the old one must pass without a call.
  StartWar(Tag(1), Tag(4));
  EndWar(Tag(1), Tag(2));
  EXPECT_TRUE(s_Script.calls.empty()) << "unsubscribed";
}

TEST_F(ForeignMinisterTest, TheFirstPassCancelsAccessOrStopsAtANeighbourNotReadyAndTheSecondDeclaresOnTheReady)
{
  MakeNeighbours();
  ASSERT_TRUE(Country(EGT).IsNeighbour(Tag(4)));
  // The cases rest on these two answers, so they are checked first: a change in how borders are
  // judged then fails here and not in a puzzling row below.
  ASSERT_FALSE(Country(EGT).GetAIStrategy().IsStrongerAtBorderWith(Tag(4)));
  ASSERT_TRUE(Country(EGT).GetAIStrategy().IsStrongerAtBorderWith(Tag(2)));
  Country(EGT).SetDiploInfluence(CFixedPoint(20));
  Country(EGT).SetNeutrality(CFixedPoint());
  // WMA and LKL are ready, DUN is not; WMA is no neighbour.
  struct SCase
  {
    const char* what;
    std::vector<int32_t> targets;
    int32_t access;
    std::vector<std::string> posted;
  };
  // Targets are country indices in list order, and access is the country with military access, 0
  // for none. In {4, 1} DUN is a neighbour not ready and no ready neighbour follows, so WMA gets
  // no war either. In {4, 2, 1} the ready neighbour LKL ends the first pass in spite of DUN before
  // it, and the second pass declares on LKL and WMA, skipping DUN.
  const std::vector<SCase> cases = {
      {"every ready target", {1, 2}, 0, {"war WMA", "war LKL"}},
      {"access ends the day", {1, 2}, 2, {"milaccess LKL false"}},
      {"access after a ready neighbour is not reached", {2, 1}, 1, {"war LKL"}},
      {"a neighbour not ready blocks all", {4, 1}, 0, {}},
      {"also the ready one before it that is no neighbour", {1, 4}, 0, {}},
      {"a ready neighbour before it ends the first pass", {2, 4, 1}, 0, {"war LKL", "war WMA"}},
      {"and so does one after it", {4, 2, 1}, 0, {"war LKL", "war WMA"}},
  };
  Minister().OnTick();
  for (const SCase& c : cases)
  {
    // Each row starts without the targets of the one before, and the access flags are set for all
    // three countries, so the rows do not depend on their order.
    Country(EGT).GetAIStrategy().Clear(true);
    for (const int32_t target : c.targets)
      AddTarget(target);
    for (const int32_t other : {1, 2, 4})
      Country(EGT).GetRelation(Tag(other)).SetMilitaryAccess(other == c.access);
    WorkingTick();
    EXPECT_EQ(PostedNames(), c.posted) << c.what;
  }
}

TEST_F(ForeignMinisterTest, ADeclarationIsLimitedByTheTargetOrTheRuleAndPostedWhenItMayBeSent)
{
  Country(EGT).SetNeutrality(CFixedPoint());
  CRule rules;
  // The country keeps a pointer to this local object, so it is reset to null before the test
  // returns.
  Country(EGT).SetRules(&rules);
  struct SCase
  {
    const char* what;
    bool limitedTarget;
    bool rule;
    int32_t influence;
    std::vector<std::string> posted;
  };
  // The rule decides alone for an ordinary target: off gives a full war, on a limited one. A
  // target marked as limited needs the rule as well and gets no declaration without it, not a full
  // war in its place.
  const SCase cases[] = {
      {"an ordinary war", false, false, 20, {"war LKL"}},
      {"the target's flag", true, true, 20, {"limited LKL"}},
      {"the rule", false, true, 20, {"limited LKL"}},
      {"a limited war the rules do not allow", true, false, 20, {}},
      {"too little influence: level 1", false, false, 0, {}},
  };
  Minister().OnTick();
  for (const SCase& c : cases)
  {
    Country(EGT).GetAIStrategy().Clear(true);
    AddTarget(2, c.limitedTarget);
    rules.SetValue(RULE_LIMITED_WAR, c.rule);
    Country(EGT).SetDiploInfluence(CFixedPoint(c.influence));
    WorkingTick();
    EXPECT_EQ(PostedNames(), c.posted) << c.what;
  }
  Country(EGT).SetRules(nullptr);
}

// Every function of the minister's script fails, saying what it was handed.
const char* const FAILING_SCRIPT = R"lua(
function ForeignMinister_Tick(minister)
  error("FAILED(tick " .. type(minister) .. ")")
end
function ForeignMinister_OnWar(minister, country, opponent, war)
  error("FAILED(war " .. type(minister) .. " " .. type(country) .. " " .. type(opponent) .. " " .. type(war) .. ")")
end
function ForeignMinister_EvaluateDecision(minister, decision, scope)
  error("FAILED(evaluation " .. type(decision) .. " " .. type(scope) .. ")")
end
)lua";

// The minister's calls go through the program's table into the AI's Lua state, made with the program's
// classes as the game makes it.
class ForeignMinisterScriptTest : public ForeignMinisterTest
{
protected:
  void SetUp() override
  {
    // The state an earlier test made without the classes goes.
    ReleaseLuaAIState();
    // Set before the AI's Lua state is made again, because the classes are registered as the state
    // is made.
    SetLuaRegistration(RegisterLuaInterface);
    // A fatal failure in the base SetUp only returns from that function; this check stops here
    // too, so the script is not run in a half-built world.
    ASSERT_NO_FATAL_FAILURE(ForeignMinisterTest::SetUp());
    // The base SetUp has just put the test's table in place; null takes it out again, so the calls
    // go to the program's own.
    SetScriptCallsForTest(nullptr);
    ASSERT_TRUE(LuaInterface::RunText(GetLuaAIState()->GetState(), FAILING_SCRIPT, "=failing"));
  }

  void TearDown() override
  {
    // The state goes first, so that no later test gets one that still holds the failing functions.
    ReleaseLuaAIState();
    SetLuaRegistration(nullptr);
    ForeignMinisterTest::TearDown();
  }

  // What each logged script error said it was handed.
  static std::vector<std::string> Failures(const RecordingLog& log)
  {
    std::vector<std::string> failures;
    for (const std::string& text : log.TrimmedTexts())
    {
      if (text.find("LUA Error") == std::string::npos)
        continue;
      const size_t begin = text.find("FAILED(");
      // FAILED( is 7 characters long, and the text from there to the next closing bracket is the
      // result: FAILED(tick userdata) gives "tick userdata". An error without this mark is
      // returned whole, so a failure of another kind shows up in the comparison.
      const size_t end = begin == std::string::npos ? begin : text.find(')', begin);
      failures.push_back(end == std::string::npos ? text : text.substr(begin + 7, end - begin - 7));
    }
    return failures;
  }
};

TEST_F(ForeignMinisterScriptTest, AScriptFailingEverywhereIsLoggedOncePerCallAndTheHourGoesOnWithoutAPost)
{
  RecordingLog log({LOG_KERNEL_RELEASE});
  // A ready target whose decision is not allowed: the day's last step draws its scope's seed and posts nothing.
  AddTarget(4, false, "always_wanted");
  Country(EGT).GetFlags().SetFlag(CString("barred"));
  const CSimpleRandom& generator = CCurrentGameState::GetInstance()->GetAIRandomGenerator();
  Minister().OnTick();
  for (const int32_t day : {0, 1})
  {
    log.Clear();
    const uint32_t draws = generator.GetDrawCount();
    // Hours 16 and 40, the same hour on two days, show that a failure on the first day does not
    // stop the second.
    SetHour(EGT_HOUR + 24 * day);
    Minister().OnTick();
    EXPECT_EQ(Failures(log), std::vector<std::string>{"tick userdata"}) << day;
    // The one draw belongs to the last step of the day, so it proves that the tick went on past
    // the failed script.
    EXPECT_EQ(generator.GetDrawCount(), draws + 1) << day << ": the war targets came after the failure";
    EXPECT_EQ(Minister().GetTickCountdown(), 1) << day;
  }

  log.Clear();
  StartWar(Tag(1), Tag(2));
  EXPECT_EQ(Failures(log), std::vector<std::string>{"war userdata userdata userdata userdata"});

  log.Clear();
  // With barred still set, always_wanted would not be put to the script and one failure would be
  // logged in place of two.
  Country(EGT).GetFlags().ClearFlag(CString("barred"));
  Minister().ExecuteDiploDecisions();
  EXPECT_EQ(Failures(log), std::vector<std::string>(2, "evaluation userdata userdata")) << "one per decision";
  EXPECT_TRUE(Posted().empty()) << "a failed evaluation takes nothing";
}

class DecisionCommandTest : public ForeignMinisterTest
{
protected:
  static CEventScope Scope(int32_t country, int32_t seed)
  {
    CEventScope scope(seed);
    scope.country = Tag(country);
    return scope;
  }
};

TEST_F(DecisionCommandTest, ItWritesItsGoldenBytesAndReadsBackEqual)
{
  const CExecuteDecisionCommand command(CString("always_wanted"), Scope(EGT, 4711));
  const std::string text = TextOf(command);
  EXPECT_EQ(text.find("execute_decision_command"), 0u) << text;
  std::vector<std::unique_ptr<CCommand>> reads;
  // Both ways of reading are compared with the same original, so the text form and the byte form
  // must carry the same content.
  reads.push_back(FromText(text));
  reads.push_back(FromBytes(WriteCommandBytes(command)));
  for (const std::unique_ptr<CCommand>& read : reads)
  {
    const auto* back = dynamic_cast<const CExecuteDecisionCommand*>(read.get());
    ASSERT_NE(back, nullptr) << text;
    EXPECT_EQ(back->GetDecision(), command.GetDecision());
    EXPECT_EQ(back->GetScope().GetCountry(), Tag(EGT));
    EXPECT_EQ(back->GetScope().seed, 4711);
    EXPECT_EQ(TextOf(*back), text);
  }
  // Reading back alone would not notice a change made to writer and reader together; the stored
  // files do, for the text and for the bytes.
  ExpectGolden("commands/executedecision.txt", text);
  ExpectGolden("commands/executedecision.bin", AsString(WriteCommandBytes(command)));
}

TEST_F(DecisionCommandTest, OnlyAKnownDecisionWhoseConditionsHoldRunsForTheSendersCountry)
{
  // Every country is the host's here: the computer's countries are sent by the host.
  struct SCase
  {
    const char* what;
    const char* decision;
    int32_t country;
    const char* flag;
    int32_t sender;
    bool valid;
  };
  // Each row after the first breaks one condition of the valid one, so a refusal can be traced to
  // that condition.
  const SCase cases[] = {
      {"taken", "always_wanted", EGT, nullptr, CSession::FIRST_MACHINE_ID, true},
      {"unknown", "never_made", EGT, nullptr, CSession::FIRST_MACHINE_ID, false},
      {"no country", "always_wanted", 0, nullptr, CSession::FIRST_MACHINE_ID, false},
      {"not potential", "always_wanted", EGT, "done", CSession::FIRST_MACHINE_ID, false},
      {"not allowed", "always_wanted", EGT, "barred", CSession::FIRST_MACHINE_ID, false},
      {"another machine", "always_wanted", EGT, nullptr, CSession::FIRST_MACHINE_ID + 1, false},
  };
  for (const SCase& c : cases)
  {
    const int32_t taken = CountTakenDecisions(Country(EGT), "always_wanted");
    // The effect of the valid row sets done, which would make the later rows invalid for the wrong
    // reason; both flags are therefore cleared each time.
    Country(EGT).GetFlags().ClearFlag(CString("done"));
    Country(EGT).GetFlags().ClearFlag(CString("barred"));
    if (c.flag != nullptr)
      Country(EGT).GetFlags().SetFlag(CString(c.flag));
    std::unique_ptr<CCommand> read =
        FromBytes(WriteCommandBytes(CExecuteDecisionCommand(CString(c.decision), Scope(c.country, 7))));
    ASSERT_NE(read, nullptr) << c.what;
    // Set on the command that was read back, since that is the one checked and run.
    read->SetSenderMachineId(c.sender);
    EXPECT_EQ(read->IsValid(), c.valid) << c.what;
    if (read->IsValid())
      read->Execute();
    // The count is compared with the one taken at the start of the round, so the valid row must
    // add exactly 1 and the others nothing.
    EXPECT_EQ(CountTakenDecisions(Country(EGT), "always_wanted"), taken + (c.valid ? 1 : 0)) << c.what;
    if (c.valid)
    {
      EXPECT_TRUE(Country(EGT).GetFlags().IsFlagSet(CString("done"))) << c.what << ": the effect ran";
    }
  }
}
} // namespace
