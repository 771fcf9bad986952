// The nuclear minister in the sample game: when it hands the nuclear script the country, and what it tells it.
#include "ai/ainuclearminister.h"
#include "ai/scriptcalls.h"
#include "log/logcategories.h"
#include "nuclear/nuclearforces.h"
#include "source/ai/agentfixture.h"
#include "state/currentgamestate.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{
// The script's calls, one "tag flag" text each.
std::vector<std::string> s_Calls;

bool RecordCall(CAINuclearMinister* minister, bool computer)
{
  s_Calls.push_back(std::string(minister->GetCountryTag().GetTag()) + (computer ? " 1" : " 0"));
  return true;
}

bool FailCall(CAINuclearMinister* minister, bool computer)
{
  RecordCall(minister, computer);
  return false;
}

class NuclearMinisterTest : public AgentTest
{
protected:
  void SetUp() override
  {
    AgentTest::SetUp();
    s_Calls.clear();
    m_Calls.nuclearMinisterTick = RecordCall;
    SetScriptCallsForTest(&m_Calls);
    SetDate("1936.3.10.7");
  }
  void TearDown() override
  {
    SetScriptCallsForTest(nullptr);
    AgentTest::TearDown();
  }

  static void SetDate(const char* text) { CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText(text)); }
  static CNuclearForces& Forces(const char* letters)
  {
    return CCountryTag::Find(letters).GetCountry()->GetNuclearForces();
  }

  SScriptCalls m_Calls;
};
} // namespace

// Both a launch platform and a warhead, of any kind, are needed; a day without them still counts as done.
TEST_F(NuclearMinisterTest, TheScriptRunsOnTheFirstPassOfADayOnWhichTheCountryHasPlatformsAndWarheads)
{
  struct Case
  {
    int32_t silos, boomers, bombers, icbms, slbms, nukes;
    bool called;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, false}, {2, 0, 0, 0, 0, 0, false}, {0, 0, 0, 0, 3, 0, false},
      {1, 0, 0, 1, 0, 0, true},  {0, 1, 0, 0, 0, 2, true},  {0, 0, 1, 0, 1, 0, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
  {
    const Case& c = cases[i];
    SetDate("1936.3.10.7");
    const char* tag = "EGT";
    CNuclearForces& forces = Forces(tag);
    forces.AddSilos(c.silos - forces.GetSilos());
    forces.AddBoomers(c.boomers - forces.GetBoomers());
    forces.AddBombers(c.bombers - forces.GetBombers());
    forces.AddICBMs(c.icbms - forces.GetICBMs());
    forces.AddSLBMs(c.slbms - forces.GetSLBMs());
    forces.AddNukes(c.nukes - forces.GetNukes());
    CAINuclearMinister minister(AIOf(CCountryTag::Find(tag)));
    s_Calls.clear();
    minister.OnTick();
    EXPECT_EQ(s_Calls.size(), c.called ? 1u : 0u) << "case " << i;
    EXPECT_EQ(minister.GetTickCountdown(), 1) << "due again at the next pass";
    // Weapons that arrive later the same day wait for the next.
    forces.AddSilos(1);
    forces.AddICBMs(1);
    SetDate("1936.3.10.8");
    minister.OnTick();
    EXPECT_EQ(s_Calls.size(), c.called ? 1u : 0u) << "case " << i << ", the same day";
    SetDate("1936.3.11.0");
    minister.OnTick();
    EXPECT_EQ(s_Calls.size(), c.called ? 2u : 1u) << "case " << i << ", the next day";
  }
}

// The flag is whether the computer runs the country; a player's country under nuclear automation is told false.
// A failed script is not run again that day.
TEST_F(NuclearMinisterTest, TheScriptIsToldWhetherTheComputerRunsTheCountryAndTheDebugLogSaysSo)
{
  const ScopedLogSettings settings("debug_log = yes");
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (const char* tag : {"EGT", "DUN"})
  {
    Forces(tag).AddSilos(1);
    Forces(tag).AddICBMs(1);
  }
  state.SetController(CCountryTag::Find("EGT"), 0);
  state.SetController(CCountryTag::Find("DUN"), 1);
  m_Calls.nuclearMinisterTick = FailCall;
  RecordingLog log({LOG_VAK_DEBUG});
  CAINuclearMinister computer(AIOf(CCountryTag::Find("EGT")));
  CAINuclearMinister player(AIOf(CCountryTag::Find("DUN")));
  for (int32_t pass = 0; pass < 2; ++pass)
  {
    computer.OnTick();
    player.OnTick();
  }
  EXPECT_EQ(s_Calls, (std::vector<std::string>{"EGT 1", "DUN 0"}));
  std::vector<std::string> lines;
  for (const SLoggedLine& line : log.Lines())
    if (line.file == "ai_nuclearminister")
      lines.push_back(line.text + " @" + std::to_string(line.line));
  EXPECT_EQ(lines, (std::vector<std::string>{"nuclear minister EGT 1\n @81", "nuclear minister DUN 0\n @81"}));
}
