#include "ai/aiforeignminister.h"

#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "commands/commandprototypes.h"
#include "config/rule.h"
#include "country/controller.h"
#include "country/country.h"
#include "diplomacy/diplomaticactioncommand.h"
#include "diplomacy/diplomaticactions.h"
#include "events/decision.h"
#include "events/decisioncommand.h"
#include "kestrellib/net/sessiontesting.h"
#include "net/sessionconnection.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "support/aiobject.h"
#include "support/commandio.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/golden.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
const CTorDate START = CTorDate::FromText("1936.1.1.0");
// EGT, index 3, works at hour 16.
constexpr int32_t EGT = 3;
constexpr int32_t EGT_HOUR = 16;

const char* const DECISIONS = R"(
always_wanted = {
  potential = { NOT = { has_country_flag = done } }
  allow = { NOT = { has_country_flag = barred } }
  effect = { set_country_flag = done }
  ai_will_do = { factor = 1000 }
}
never_wanted = {
  ai_will_do = { factor = 0 }
}
)";

// The sample world's four countries, WMA owning provinces 1 to 3, the others one each; every country posts
// into one local session, which takes only valid commands and whose due commands the tests read. Every
// placeholder kind of action is allowed. The AI object of EGT.
class ForeignMinisterTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"WMA", "LKL", "EGT", "DUN"});
    for (int32_t id = 0; id < 7; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    HandProvincesToGameState(m_Provinces);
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
    SetDiplomaticActionAvailability([](const CDiplomaticAction&) { return 3; });
    m_Controller = std::make_unique<CController>(m_Session.get());
    for (int32_t index = 1; index <= 4; ++index)
      Tag(index).GetCountry()->SetController(m_Controller.get());
    CDecisionTable::Get().Read(*MakeReader(DECISIONS));
    CExecuteDecisionCommand::ResetExecutedCounts();
    SetHour(0);
    m_AI = GiveAIObject(Tag(EGT));
  }

  void TearDown() override
  {
    SetDiplomaticActionAvailability(nullptr);
    DeleteAIObject(m_AI);
    ClearAISubscriptions();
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
    date.SetHours(START.GetHours() + hour);
    CCurrentGameState::GetInstance()->SetCurrentDate(date);
  }

  // What the countries posted since the last call, read back as the machines receive it.
  std::vector<std::unique_ptr<CCommand>> Posted()
  {
    CSessionConnection& connection = *m_Session->GetConnection();
    connection.Poll(0);
    std::vector<std::unique_ptr<CCommand>> commands;
    for (std::unique_ptr<CCommand>& command : connection.GetDueCommands())
      commands.push_back(std::move(command));
    connection.ClearDueCommands();
    return commands;
  }

  // A tick past the first at the minister's hour.
  void WorkingTick()
  {
    SetHour(EGT_HOUR);
    Minister().OnTick();
  }

  // An alliance proposal from EGT to DUN whose allowed level the availability gives.
  static std::unique_ptr<CDiplomaticAction> Alliance()
  {
    std::unique_ptr<CDiplomaticAction> action(CreateDiplomaticAction(KEYWORD_ALLIANCEACTION));
    action->SetActor(Tag(EGT));
    action->SetRecipient(Tag(4));
    return action;
  }

  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  std::unique_ptr<CSession> m_Session;
  std::unique_ptr<CController> m_Controller;
  CTorAI* m_AI = nullptr;
};

TEST_F(ForeignMinisterTest, TheFirstTickOnlyArmsAndTheWorkFallsOnTheCountrysHour)
{
  Minister().Propose(*Alliance(), 60.0f);
  SetHour(EGT_HOUR);
  Minister().OnTick();
  EXPECT_EQ(Minister().GetTickCountdown(), 1);
  EXPECT_TRUE(Posted().empty()) << "the first tick does nothing, at the right hour too";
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
  SetDiplomaticActionAvailability([&level](const CDiplomaticAction&) { return level; });
  CAIForeignMinister& minister = Minister();
  minister.OnTick();
  minister.Propose(*Alliance(), 99.0f);
  EXPECT_EQ(minister.GetProposal(), nullptr) << "a level below 2 is never stored";
  level = 2;
  minister.Propose(*Alliance(), 0.0f);
  EXPECT_EQ(minister.GetProposal(), nullptr) << "0.0 does not beat a fresh minister's 0.0";
  minister.Propose(*Alliance(), 50.0f);
  ASSERT_NE(minister.GetProposal(), nullptr);
  minister.Propose(*Alliance(), 49.0f);
  EXPECT_EQ(minister.GetProposalScore(), 50.0f);

  WorkingTick();
  EXPECT_TRUE(Posted().empty()) << "exactly 50.0 stays for the next day";
  EXPECT_NE(minister.GetProposal(), nullptr);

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

  minister.Propose(*Alliance(), -0.5f);
  EXPECT_NE(minister.GetProposal(), nullptr) << "after a send anything above -1.0 is kept";
}

TEST_F(ForeignMinisterTest, AWarTargetMustBeatTheStoredScoreByForty)
{
  CAIForeignMinister& minister = Minister();
  EXPECT_FALSE(minister.GetProposedWarTarget().IsValid());
  minister.ProposeWar(Tag(4), 39.9f);
  EXPECT_TRUE(minister.GetProposedWarTarget().IsNull());
  minister.ProposeWar(Tag(4), 40.1f);
  EXPECT_EQ(minister.GetProposedWarTarget(), Tag(4));
  minister.ProposeWar(Tag(1), 80.0f);
  EXPECT_EQ(minister.GetProposedWarTarget(), Tag(4)) << "80.0 is not above 40.1 + 40.0";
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
  m_Provinces[1]->SetController(Tag(2));
  EXPECT_EQ(minister.PercOccupied(Tag(1)), 33);
  m_Provinces[2]->SetController(Tag(4));
  EXPECT_EQ(minister.PercOccupied(Tag(1)), 67);
  for (const int32_t id : {4, 5, 6})
    m_Provinces[static_cast<size_t>(id)]->SetOwner(Tag(1));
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
  const uint32_t aiDraws = CCurrentGameState::GetInstance()->GetAIRandomGenerator().GetDrawCount();
  WorkingTick();
  EXPECT_EQ(CCurrentGameState::GetInstance()->GetAIRandomGenerator().GetDrawCount(), aiDraws + 1) << "the seed";
  std::vector<std::unique_ptr<CCommand>> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  const auto* command = dynamic_cast<const CExecuteDecisionCommand*>(posted[0].get());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->GetDecision(), CString("always_wanted"));
  EXPECT_EQ(command->GetScope().GetCountry(), Tag(EGT));

  Country(EGT).GetFlags().SetFlag(CString("barred"));
  WorkingTick();
  EXPECT_TRUE(Posted().empty()) << "not allowed";
}

TEST_F(ForeignMinisterTest, DecisionsAreTakenAgainstOneDrawPerCall)
{
  const CSimpleRandom& generator = CCurrentGameState::GetInstance()->GetAIRandomGenerator();
  const uint32_t draws = generator.GetDrawCount();
  Minister().ExecuteDiploDecisions();
  EXPECT_EQ(generator.GetDrawCount(), draws + 1);
  std::vector<std::unique_ptr<CCommand>> posted = Posted();
  ASSERT_EQ(posted.size(), 1u) << "a will of 0 is never taken, one of 1000 always";
  const auto* command = dynamic_cast<const CExecuteDecisionCommand*>(posted[0].get());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->GetDecision(), CString("always_wanted"));

  Country(EGT).GetFlags().SetFlag(CString("done"));
  Minister().ExecuteDiploDecisions();
  EXPECT_TRUE(Posted().empty()) << "no longer potential";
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
    CExecuteDecisionCommand::ResetExecutedCounts();
    Country(EGT).GetFlags().ClearFlag(CString("done"));
    Country(EGT).GetFlags().ClearFlag(CString("barred"));
    if (c.flag != nullptr)
      Country(EGT).GetFlags().SetFlag(CString(c.flag));
    std::unique_ptr<CCommand> read =
        FromBytes(WriteCommandBytes(CExecuteDecisionCommand(CString(c.decision), Scope(c.country, 7))));
    ASSERT_NE(read, nullptr) << c.what;
    read->SetSenderMachineId(c.sender);
    EXPECT_EQ(read->IsValid(), c.valid) << c.what;
    if (read->IsValid())
      read->Execute();
    EXPECT_EQ(CExecuteDecisionCommand::GetExecutedCount(CString("always_wanted")), c.valid ? 1 : 0) << c.what;
  }
}
} // namespace
