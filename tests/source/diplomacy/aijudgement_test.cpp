/*
 * Checks the number that comes back when a country's AI is asked for a score through a Lua
 * function, which AI object the function gets as its judge, and when yes-men answer in its place.
 * The first test runs real Lua from SCRIPT in the AI state. The other two put Watch into a copy of
 * the script call table, so that the arguments land in s_Seen and the score is a known 7. Hook,
 * recorded arguments and yes-men switch outlive a single test, so TearDown has to put them back.
 */
#include "diplomacy/aijudgement.h"

#include "ai/aistrategy.h"
#include "ai/consoleswitches.h"
#include "ai/scriptcalls.h"
#include "core/log.h"
#include "diplomacy/diplomaticactions.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "lua_src/lua_ai.h"
#include "script/keywords.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/aiobject.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Deep adds 1 after its call returns, so this is no tail call and the Lua stack grows until it
// overflows; a bare return Deep() would loop without end. Kinds packs its type checks into decimal
// digits: 1000 for ai, 100 for first, 10 for third, 1 for action, so 1100 means that ai and first
// were userdata and the other two were not.
const char* const SCRIPT = R"(
function Fifty_Five() return 55 end
function Words() return "yes" end
function Nothing() end
function NotANumber() return 0 / 0 end
function Endless() return 1 / 0 end
function Raises() error("refused") end
function Huge() return 1e12 end
function Tiny() return -1e12 end
function Fraction() return -2.9 end
function Deep() return 1 + Deep() end
function Kinds(ai, first, second, third, action)
  return (type(ai) == "userdata" and 1000 or 0) + (type(first) == "userdata" and 100 or 0)
         + (type(third) == "userdata" and 10 or 0) + (type(action) == "userdata" and 1 or 0)
end
)";

// The last arguments a test hook saw, and the number of calls; it answers 7.
struct SSeen
{
  const CTorAI* ai = nullptr;
  const CCountryTag* first = nullptr;
  const CCountryTag* second = nullptr;
  const CCountryTag* third = nullptr;
  const CDiplomaticAction* action = nullptr;
  int32_t calls = 0;
};
SSeen s_Seen;
bool Watch(const char*, CTorAI* ai, const CCountryTag* first, const CCountryTag* second, const CCountryTag* third,
           const CDiplomaticAction* action, int32_t& score)
{
  // The braced values are worked out before the assignment, so calls + 1 still reads the old
  // count: after a reset the first call leaves 1.
  s_Seen = {ai, first, second, third, action, s_Seen.calls + 1};
  score = 7;
  return true;
}

class AIJudgementTest : public DiplomacyWorldTest
{
protected:
  // The AI state with the program's classes, as the game makes it.
  void SetUp() override
  {
    SetLuaRegistration(RegisterLuaInterface);
    ASSERT_NO_FATAL_FAILURE(DiplomacyWorldTest::SetUp());
  }

  void TearDown() override
  {
    SetLuaRegistration(nullptr);
    // The installed table is m_Calls, a member of this fixture; left in place, the pointer would
    // dangle once the test object is destroyed.
    SetScriptCallsForTest(nullptr);
    SetYesMen(false);
    s_Seen = {};
    DiplomacyWorldTest::TearDown();
  }

  static int32_t Call(const char* function)
  {
    const CCountryTag first = Tag("AAA");
    const CCountryTag second = Tag("BBB");
    return CallCountryAI(Tag("BBB"), function, &first, &second, &second);
  }

  void WatchTheScores()
  {
    m_Calls = GetScriptCalls();
    m_Calls.scoreDiplomaticAction = Watch;
    SetScriptCallsForTest(&m_Calls);
  }

  SScriptCalls m_Calls;

  static int32_t ErrorPrints(const RecordingLog& log)
  {
    int32_t prints = 0;
    for (const std::string& line : log.TrimmedTexts())
      prints += line.find("LUA Error") != std::string::npos ? 1 : 0;
    return prints;
  }
};

TEST_F(AIJudgementTest, TheScriptsNumberIsTheScoreAndEveryFailureScoresZeroWithOnePrint)
{
  ASSERT_TRUE(LuaInterface::RunText(GetLuaAIState()->GetState(), SCRIPT, "=diploscores"));
  struct SCase
  {
    const char* function;
    int32_t score;
    // What the one error print says; null for none.
    const char* printed;
  };
  // 1e12 lies beyond the int32_t range and is clamped to its end, while 0/0 and 1/0 are refused
  // with a print and score 0. A fraction loses its part after the point: -2.9 gives -2, where
  // rounding down would give -3.
  const SCase cases[] = {
      {"Fifty_Five", 55, nullptr},
      {"Words", 0, "Words: the result is string, not a number"},
      {"Nothing", 0, "Nothing: the result is nil, not a number"},
      {"NotANumber", 0, "NotANumber: the result is not a finite number"},
      {"Endless", 0, "Endless: the result is not a finite number"},
      {"Raises", 0, "refused"},
      {"Missing", 0, "attempt to call a nil value"},
      {"Huge", INT32_MAX, nullptr},
      {"Tiny", INT32_MIN, nullptr},
      {"Fraction", -2, nullptr},
      {"Deep", 0, "stack overflow"},
      // The state stays usable after the overflow.
      {"Fifty_Five", 55, nullptr},
  };
  for (const SCase& c : cases)
  {
    RecordingLog log({LOG_KERNEL_RELEASE});
    EXPECT_EQ(Call(c.function), c.score) << c.function;
    EXPECT_EQ(ErrorPrints(log), c.printed != nullptr ? 1 : 0) << c.function;
    if (c.printed != nullptr && !log.TrimmedTexts().empty())
      EXPECT_NE(log.TrimmedTexts()[0].find(c.printed), std::string::npos) << log.TrimmedTexts()[0];
  }

  // The judge and the three tags arrive as userdata, and so does the action.
  GiveAIObject(Tag("BBB"));
  const CCountryTag first = Tag("AAA");
  const std::unique_ptr<CDiplomaticAction> action(DiplomaticActionFactory(KEYWORD_ALLIANCEACTION));
  EXPECT_EQ(CallCountryAIWithAction(Tag("BBB"), "Kinds", &first, &first, &first, action.get()), 1111);
  // A null third tag and a null action do not arrive as userdata, which takes away the digits 10
  // and 1.
  EXPECT_EQ(CallCountryAIWithAction(Tag("BBB"), "Kinds", &first, &first, nullptr, nullptr), 1100);
}

TEST_F(AIJudgementTest, TheJudgeIsTheOwnersAIElseTheFirstTagsElseTheSecondsElseNil)
{
  WatchTheScores();
  const CCountryTag aaa = Tag("AAA");
  const CCountryTag bbb = Tag("BBB");
  const CCountryTag ccc = Tag("CCC");
  const auto giveAI = [](const char* letters) { GiveAIObject(Tag(letters)); };
  struct SCase
  {
    const char* withAI;
    const char* judge;
  };
  // The owner is CCC, the first tag BBB, the second AAA.
  const SCase cases[] = {{nullptr, nullptr}, {"AAA", "AAA"}, {"BBB", "BBB"}, {"CCC", "CCC"}};
  // The AI objects pile up, as nothing takes them away between cases: in the BBB case AAA still
  // has one, and in the CCC case all three do. That is what shows the precedence, so the order of
  // the cases matters.
  for (const SCase& c : cases)
  {
    if (c.withAI != nullptr)
      giveAI(c.withAI);
    ASSERT_EQ(CallCountryAI(ccc, "DiploScore_Test", &bbb, &aaa, &ccc), 7) << c.judge;
    const CTorAI* judge = c.judge != nullptr ? Tag(c.judge).GetCountry()->GetAI() : nullptr;
    EXPECT_EQ(s_Seen.ai, judge) << c.judge;
    EXPECT_EQ(s_Seen.first, &bbb);
    EXPECT_EQ(s_Seen.second, &aaa);
    EXPECT_EQ(s_Seen.third, &ccc);
  }
  const std::unique_ptr<CDiplomaticAction> action(DiplomaticActionFactory(KEYWORD_ALLIANCEACTION));
  ASSERT_EQ(CallCountryAIWithAction(ccc, "DiploScore_Test", &bbb, &aaa, &ccc, action.get()), 7);
  EXPECT_EQ(s_Seen.action, action.get());
  ASSERT_EQ(CallCountryAIWithAction(ccc, "DiploScore_Test", &bbb, &aaa, &ccc, nullptr), 7);
  EXPECT_EQ(s_Seen.action, nullptr) << "no action";
}

TEST_F(AIJudgementTest, YesMenScoreThePlayersProposalsFullWithoutAskingTheScript)
{
  WatchTheScores();
  State().SetLocalCountry(Tag("AAA"));
  const CCountryTag aaa = Tag("AAA");
  const CCountryTag bbb = Tag("BBB");
  struct SCase
  {
    bool yesMen;
    const CCountryTag* first;
    bool withAction;
    int32_t score;
  };
  // Full marks need three things at once: the switch on, the local country AAA as first tag, and
  // the call through CallCountryAIWithAction, even with a null action. The other rows drop one of
  // them and get Watch's 7.
  const SCase cases[] = {
      {true, &aaa, true, 100},  {true, &bbb, true, 7},  {false, &aaa, true, 7},
      {true, &aaa, false, 7},
  };
  for (const SCase& c : cases)
  {
    SetYesMen(c.yesMen);
    s_Seen = {};
    RecordingLog log({LOG_AI});
    const int32_t score = c.withAction ? CallCountryAIWithAction(bbb, "DiploScore_Alliance", c.first, &bbb, &bbb, nullptr)
                                       : CallCountryAI(bbb, "DiploScore_Alliance", c.first, &bbb, &bbb);
    EXPECT_EQ(score, c.score);
    EXPECT_EQ(s_Seen.calls == 0, c.score == 100) << "the script is not asked when yes-men answer";
    const std::string line = std::string("CallCountryAI BBB ") + c.first->GetTag() + " DiploScore_Alliance";
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{line}) << "written whoever answers";
  }
}
} // namespace
