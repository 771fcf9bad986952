// The economy minister in the sample game: when it asks the scripts for the best priority, what of it reaches the
// country's sliders, and which building step the investment's focus runs.
#include "ai/aiministers.h"
#include "ai/scriptcalls.h"
#include "commands/economyautomationcommands.h"
#include "country/constructionbudget.h"
#include "economy/distributionsetting.h"
#include "kestrellib/net/sessiontesting.h"
#include "log/logcategories.h"
#include "source/ai/agentfixture.h"
#include "state/currentgamestate.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// What the scripts were asked, one letter a call: P priority, S special buildings, N nuclear buildings.
std::string s_Calls;
int32_t s_Priority = 0;
bool s_Fails = false;

bool AskPriority(CAIEconomyMinister*, float, int32_t& priority)
{
  s_Calls += "P";
  priority = s_Priority;
  return !s_Fails;
}
bool BuildSpecial(CAIEconomyMinister*, CFixedPoint)
{
  s_Calls += "S";
  return true;
}
bool BuildNuclear(CAIEconomyMinister*, CFixedPoint)
{
  s_Calls += "N";
  return true;
}

// EGT, index 3, works at hour 8.
class EconomyMinisterTest : public AgentTest
{
protected:
  void SetUp() override
  {
    AgentTest::SetUp();
    s_Calls.clear();
    s_Priority = 0;
    s_Fails = false;
    m_Calls.getBestPriority = AskPriority;
    m_Calls.specialBuildingConstruct = BuildSpecial;
    m_Calls.nuclearBuildingConstruct = BuildNuclear;
    SetScriptCallsForTest(&m_Calls);
  }
  void TearDown() override
  {
    SetScriptCallsForTest(nullptr);
    AgentTest::TearDown();
  }
  static CCountryTag Egt() { return CCountryTag::Find("EGT"); }
  static void SetDate(const char* text) { CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText(text)); }
  static void SetFocus(int32_t focus)
  {
    Egt().GetCountry()->GetProductionDistributionAt(CDistributionSetting::INVESTMENT)->SetAIFocus(focus);
  }

  SScriptCalls m_Calls;
};
} // namespace

TEST_F(EconomyMinisterTest, ThePriorityIsAskedOnTheFirstAndTheThirtyFirstAtTheCountrysHourAndIsZeroAfterAFailure)
{
  CAIEconomyMinister minister(AIOf(Egt()));
  SetFocus(1);
  struct Case
  {
    const char* date;
    int32_t answer;
    bool fails;
    const char* calls;
    int32_t priority;
  };
  const Case cases[] = {
      {"1936.1.1.7", 5, false, "", 0},     // not the country's hour
      {"1936.1.1.8", 5, false, "P", 5},    // the 1st
      {"1936.1.15.8", 7, false, "", 5},    // mid-month: the last answer stays
      {"1936.1.31.8", 7, false, "P", 7},   // the 31st
      {"1936.2.28.8", 9, false, "", 7},    // February has no 31st
      {"1936.3.1.8", 9, true, "P", 0},     // a failed script leaves 0, not the last answer
  };
  for (const Case& c : cases)
  {
    s_Calls.clear();
    s_Priority = c.answer;
    s_Fails = c.fails;
    SetDate(c.date);
    minister.OnTick();
    EXPECT_EQ(s_Calls, c.calls) << c.date;
    EXPECT_EQ(minister.GetBestPriority(), c.priority) << c.date;
    EXPECT_EQ(minister.GetTickCountdown(), 1) << c.date;
  }
  // A country a player controls builds under automation but is never asked.
  CCurrentGameState::GetInstance()->SetController(Egt(), 1);
  s_Calls.clear();
  SetDate("1936.4.1.8");
  minister.OnTick();
  EXPECT_EQ(s_Calls, "");
  CCurrentGameState::GetInstance()->SetController(Egt(), 0);
}

// Factories are the country's own choice; special and nuclear buildings are the scripts', and only with money in
// the construction budget.
TEST_F(EconomyMinisterTest, TheInvestmentsFocusPicksTheBuildingStep)
{
  const ScopedLogSettings settings("debug_log = yes");
  CAIEconomyMinister minister(AIOf(Egt()));
  struct Case
  {
    int32_t focus;
    int32_t budget;
    const char* calls;
    bool factories;
  };
  const Case cases[] = {
      {1, 100, "", false}, {2, 100, "", true}, {3, 100, "S", false},
      {3, 0, "", false},   {4, 100, "N", false}, {4, 0, "", false},
  };
  for (const Case& c : cases)
  {
    SetFocus(c.focus);
    CConstructionBudget::Add(Egt().GetIndex(), CFixedPoint(c.budget) - CConstructionBudget::Get(Egt().GetIndex()));
    s_Calls.clear();
    RecordingLog log({LOG_VAK_DEBUG});
    SetDate("1936.1.10.8");
    minister.OnTick();
    EXPECT_EQ(s_Calls, c.calls) << c.focus << " " << c.budget;
    EXPECT_EQ(CountLines(log, "CCountry::AutoConstructFactories EGT") > 0, c.factories) << c.focus;
  }
}

// The answer reaches the country's sliders by command, on every machine alike, and only when it changes them; an
// answer of no slider level asks for none.
TEST_F(EconomyMinisterTest, AChangedPriorityIsPostedToTheCountrysSliders)
{
  ASSERT_TRUE(m_Game->AdvanceDays(1));
  TakeDueCommands(m_Game->GetSession());
  CAIEconomyMinister minister(AIOf(Egt()));
  SetFocus(1);
  struct Case
  {
    int32_t answer;
    bool fails;
    int32_t request; // the country's before
    int32_t posted;  // -1 for none
  };
  const Case cases[] = {{3, false, 0, 3}, {3, false, 3, -1}, {3, true, 3, 0}, {9, false, 2, 0}, {-1, false, 0, -1}};
  for (const Case& c : cases)
  {
    s_Priority = c.answer;
    s_Fails = c.fails;
    Egt().GetCountry()->SetSliderRequest(c.request);
    SetDate("1936.2.1.8");
    minister.OnTick();
    std::vector<int32_t> posted;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (const auto* set = dynamic_cast<const CSetEconomyPriorityCommand*>(command.get()))
      {
        EXPECT_EQ(set->GetCountry(), Egt());
        EXPECT_TRUE(set->IsValid());
        posted.push_back(set->GetPriority());
      }
    EXPECT_EQ(posted, c.posted < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.posted})
        << c.answer << " " << c.request;
  }
  Egt().GetCountry()->SetSliderRequest(0);
}
