/*
 * Calls named Lua functions from C++ and checks what comes back: how a result is converted, how
 * arguments reach the script, what is logged, and when the collector is stepped. The fixture gives
 * each test a state with a few bound classes and a recording log. A failed call is expected to
 * return false, keep the caller's default and log one error. The last two tests go through the
 * installed table instead, whose functions run in the AI's state or the slider state rather than
 * in the fixture's.
 */
#include "scriptcalls_call.h"

#include "ai/scriptcalls.h"
#include "core/log.h"
#include "lua/luainterface.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>
#include <luabind/class.hpp>
#include <luabind/function.hpp>
#include <luabind/open.hpp>

#include <climits>
#include <string>
#include <vector>

namespace
{
// A game object that scripts change through its methods.
struct SProbe
{
  int32_t value = 0;
  void Set(int32_t v) { value = v; }
  int32_t Get() const { return value; }
};

// A value record, handed as a copy.
struct SRecord
{
  float amount = 0.0f;
};

// A class the binding does not know.
struct SUnknown
{
};

// An object of two bases, the second of which lies inside it at an offset of its own.
struct SLeft
{
  // The virtual destructors make both bases polymorphic, which C++ needs to find the type and
  // address of the whole object at run time from a base pointer.
  virtual ~SLeft() = default;
  int32_t left = 4;
};
struct SRight
{
  virtual ~SRight() = default;
  int32_t Right() const { return right; }
  int32_t right = 5;
};
struct SBoth : SLeft, SRight
{
  // Each field fills a decimal digit of its own: 6 + 4 * 10 + 5 * 100 = 546. A method reached at a
  // wrong address would show up as a wrong digit.
  int32_t Both() const { return both + left * 10 + right * 100; }
  int32_t both = 6;
};

// Global because AskInner is bound as a free function and has no fixture to ask. SetUp fills it
// and TearDown clears it.
lua_State* s_State = nullptr;

// A bound function that calls back into the scripts, as a minister's method asks a script for a verdict.
int32_t AskInner(const char* name)
{
  // A script does not get this -1 when the inner call fails: the nested failure test checks that
  // the outer script stops at AskInner.
  int32_t verdict = -1;
  kestrel_lua::CallScriptFor(s_State, name, verdict);
  return verdict;
}

class ScriptCallsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    s_State = LuaInterface::CreateState();
    ASSERT_NE(s_State, nullptr);
    luabind::open(s_State);
    // The two bases are registered ahead of SBoth, whose registration refers to them. SUnknown is
    // left out, which the test of an object that cannot be handed over relies on.
    luabind::module(s_State)[luabind::class_<SProbe>("Probe").def("Set", &SProbe::Set).def("Get", &SProbe::Get),
                             luabind::class_<SRecord>("Record").def_readwrite("amount", &SRecord::amount),
                             luabind::class_<SLeft>("Left"), luabind::class_<SRight>("Right").def("Right", &SRight::Right),
                             luabind::class_<SBoth, luabind::bases<SLeft, SRight>>("Both").def("Both", &SBoth::Both),
                             luabind::def("AskInner", &AskInner)];
  }

  void TearDown() override
  {
    lua_close(s_State);
    s_State = nullptr;
    ReleaseLuaAIState();
  }

  static bool Run(const std::string& script) { return LuaInterface::RunText(s_State, script.c_str(), "=test"); }

  // The "LUA Error" lines logged so far.
  std::vector<std::string> Errors() const
  {
    std::vector<std::string> errors;
    // Only a line that begins with the prefix counts; the same words further inside a message do
    // not.
    for (const SLoggedLine& line : m_Log.Lines())
      if (line.text.rfind("\nLUA Error: ", 0) == 0)
        errors.push_back(line.text);
    return errors;
  }

  // Garbage of a thousand tables with the collector stopped in generational mode, where one step collects
  // all of it: whether a call stepped the collector shows in the memory in use.
  static void MakeGarbage()
  {
    // The full collection comes before the loop, so that older garbage is gone and a later drop
    // can only come from the new tables. A failed assertion here leaves this helper alone; the
    // test itself goes on.
    ASSERT_TRUE(Run("collectgarbage('generational') collectgarbage('stop') collectgarbage('collect')\n"
                    "collectgarbage('stop') for i = 1, 1000 do local t = { i } end"));
  }
  // Lua reports whole kilobytes here and drops the remainder.
  static int KilobytesInUse() { return lua_gc(s_State, LUA_GCCOUNT, 0); }

  // Lives as long as the fixture, so errors add up over a test; a test that counts them per case
  // clears it first.
  RecordingLog m_Log{LOG_KERNEL_RELEASE};
};
} // namespace

TEST_F(ScriptCallsTest, AnIntegerResultIsTruncatedAndClampedAndAnythingElseKeepsTheDefault)
{
  ASSERT_TRUE(Run("function Answer() return ANSWER end\n"
                  "function Broken() error('broken inside') end"));
  struct SCase
  {
    // A Lua expression, pasted into the script as text.
    const char* answer;
    bool taken;
    // Counts only where taken is true; otherwise the default is expected.
    int32_t result;
  };
  // Fractions are cut towards zero, so -2.7 gives -2, and 1e12 is clamped to the largest int32_t.
  // NaN and the infinities are refused, not clamped. The string '12' is refused too, although Lua
  // itself would convert it in arithmetic.
  const SCase cases[] = {
      {"2.7", true, 2},         {"-2.7", true, -2},       {"0", true, 0},           {"1e12", true, INT32_MAX},
      {"-1e12", true, INT32_MIN}, {"0/0", false, 0},      {"1/0", false, 0},        {"-1/0", false, 0},
      {"'12'", false, 0},       {"nil", false, 0},        {"{}", false, 0},
  };
  for (const SCase& c : cases)
  {
    m_Log.Clear();
    ASSERT_TRUE(Run(std::string("ANSWER = ") + c.answer));
    // No case yields 77, so a default that was overwritten cannot pass unnoticed.
    int32_t result = 77;
    EXPECT_EQ(kestrel_lua::CallScriptFor(s_State, "Answer", result), c.taken) << c.answer;
    EXPECT_EQ(result, c.taken ? c.result : 77) << c.answer;
    // Success and failure alike must leave the Lua stack balanced.
    EXPECT_EQ(lua_gettop(s_State), 0) << c.answer;
    const std::vector<std::string> errors = Errors();
    // Has to stop the test on a mismatch, because errors[0] is read next.
    ASSERT_EQ(errors.size(), c.taken ? 0u : 1u) << c.answer;
    if (!c.taken)
      EXPECT_NE(errors[0].find("Answer: the result is"), std::string::npos) << errors[0];
  }

  m_Log.Clear();
  int32_t result = 77;
  // Here the function itself raises, so the log must carry the script's own message instead of one
  // about the result.
  EXPECT_FALSE(kestrel_lua::CallScriptFor(s_State, "Broken", result));
  EXPECT_EQ(result, 77);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("broken inside"), std::string::npos) << Errors()[0];
  EXPECT_EQ(lua_gettop(s_State), 0);
}

TEST_F(ScriptCallsTest, AnUndefinedFunctionIsLoggedWithoutACollectorStepAndACallThatRanStepsIt)
{
  ASSERT_TRUE(Run("function Defined() return 1 end"));
  MakeGarbage();
  const int before = KilobytesInUse();
  int32_t result = 5;
  EXPECT_FALSE(kestrel_lua::CallScriptFor(s_State, "Undefined", result, 3));
  EXPECT_EQ(result, 5);
  ASSERT_EQ(Errors().size(), 1u);
  const std::string error = Errors()[0];
  EXPECT_NE(error.find("attempt to call a nil value"), std::string::npos) << error;
  EXPECT_NE(error.find(" - no script source to reload\n"), std::string::npos) << error;
  // The failed call may allocate, for instance for its message, so the memory may grow; a drop
  // would mean that the collector was stepped.
  EXPECT_GE(KilobytesInUse(), before);

  EXPECT_TRUE(kestrel_lua::CallScriptFor(s_State, "Defined", result));
  EXPECT_EQ(result, 1);
  // The margin of 20 KB lies well below the garbage: at 50 bytes a table, a thousand tables take
  // about 49 KB.
  EXPECT_LT(KilobytesInUse(), before - 20) << "the thousand tables were collected";
}

TEST_F(ScriptCallsTest, ObjectsArriveLiveNullAsNilRecordsAsCopiesAndValuesAsLuaValues)
{
  ASSERT_TRUE(Run("function Look(probe, none, record, number, flag, text)\n"
                  "  probe:Set(probe:Get() + 1)\n"
                  "  seen = record.amount\n"
                  "  record.amount = 99\n"
                  "  assert(none == nil and number == 2.5 and flag == true and text == 'WMA')\n"
                  "  return probe:Get()\n"
                  "end"));
  SProbe probe{41};
  SRecord record{1.5f};
  int32_t result = 0;
  // The null is typed, so it is passed as a pointer to SProbe. 2.5 and 1.5 are exact in binary,
  // which lets the script compare them with ==.
  EXPECT_TRUE(kestrel_lua::CallScriptFor(s_State, "Look", result, &probe, static_cast<SProbe*>(nullptr), record,
                                         2.5f, true, CString("WMA")));
  EXPECT_EQ(probe.value, 42) << "the script changed the live object";
  EXPECT_EQ(result, 42);
  EXPECT_EQ(record.amount, 1.5f) << "the script changed its copy only";
  EXPECT_TRUE(Run("assert(seen == 1.5)"));
  EXPECT_TRUE(Errors().empty()) << Errors()[0];

  // The copy stays Lua's after the call.
  ASSERT_TRUE(Run("function Keep(record) kept = record end\nfunction Kept() return kept.amount end"));
  {
    // Destroyed at the end of this block, before Kept reads the amount: a script holding a mere
    // reference would be left with a dangling one.
    const SRecord passing{3.0f};
    EXPECT_TRUE(kestrel_lua::CallScript(s_State, "Keep", passing));
  }
  EXPECT_TRUE(kestrel_lua::CallScriptFor(s_State, "Kept", result));
  EXPECT_EQ(result, 3);

  // An object the binding cannot hand over is reported like a script error, before anything runs.
  ASSERT_TRUE(Run("function Unknown() ran = true end"));
  SUnknown unknown;
  EXPECT_FALSE(kestrel_lua::CallScript(s_State, "Unknown", &unknown));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("Unknown: an argument could not be handed to the script"), std::string::npos)
      << Errors()[0];
  // The global is still unset, so the function body was not entered.
  EXPECT_TRUE(Run("assert(ran == nil)"));
  EXPECT_EQ(lua_gettop(s_State), 0);
}

// Handed by the pointer of either base, the script holds the whole object: the methods of the object's own class
// and of both bases reach it at its own address.
TEST_F(ScriptCallsTest, AnObjectHandedByABasePointerIsTheWholeObjectToTheScript)
{
  // Combines both methods in one number: 546 * 1000 + 5 = 546005.
  ASSERT_TRUE(Run("function Ask(object) return object:Both() * 1000 + object:Right() end"));
  SBoth both;
  for (const bool right : {false, true})
  {
    int32_t result = 0;
    // The cast moves the pointer to the SRight part inside the object. Taking that address for the
    // start of an SBoth would read the wrong fields.
    EXPECT_TRUE(right ? kestrel_lua::CallScriptFor(s_State, "Ask", result, static_cast<SRight*>(&both))
                      : kestrel_lua::CallScriptFor(s_State, "Ask", result, static_cast<SLeft*>(&both)));
    EXPECT_EQ(result, 546005) << (right ? "by the second base" : "by the first base");
    const SRight* constant = &both;
    EXPECT_TRUE(kestrel_lua::CallScriptFor(s_State, "Ask", result, constant));
    EXPECT_EQ(result, 546005) << "by a pointer to const";
  }
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(ScriptCallsTest, AStateWithoutTheBindingTakesNoObjectButPlainValues)
{
  // Only created, without luabind::open, so no class is known in it.
  lua_State* bare = LuaInterface::CreateState();
  ASSERT_TRUE(LuaInterface::RunText(bare, "function Take(x) taken = true return 1 end", "=bare"));
  SProbe probe;
  int32_t result = 0;
  EXPECT_FALSE(kestrel_lua::CallScriptFor(bare, "Take", result, &probe));
  EXPECT_FALSE(kestrel_lua::CallScriptFor(bare, "Take", result, SRecord{}));
  EXPECT_EQ(Errors().size(), 2u);
  EXPECT_TRUE(LuaInterface::RunText(bare, "assert(taken == nil)", "=bare"));
  // A null pointer needs no class, as it arrives as nil. Take has one parameter, so Lua drops the
  // 2.
  EXPECT_TRUE(kestrel_lua::CallScriptFor(bare, "Take", result, static_cast<SProbe*>(nullptr), 2));
  EXPECT_EQ(result, 1);
  lua_close(bare);
}

TEST_F(ScriptCallsTest, AFailureInsideACallThatAScriptMadeIsReportedOnceAsTheOuterScriptsError)
{
  ASSERT_TRUE(Run("function Inner() return 7 end\n"
                  "function Failing() error('deep trouble') end\n"
                  "function Wrong() return 'seven' end\n"
                  "function Outer(name) local verdict = AskInner(name) reached = true return verdict end"));
  int32_t result = 0;
  EXPECT_TRUE(kestrel_lua::CallScriptFor(s_State, "Outer", result, "Inner"));
  EXPECT_EQ(result, 7);
  EXPECT_TRUE(Errors().empty());

  // Three ways to fail: the inner function raises, returns a string where a number is needed, or
  // does not exist.
  for (const char* inner : {"Failing", "Wrong", "Missing"})
  {
    m_Log.Clear();
    ASSERT_TRUE(Run("reached = nil"));
    result = 3;
    EXPECT_FALSE(kestrel_lua::CallScriptFor(s_State, "Outer", result, inner)) << inner;
    EXPECT_EQ(result, 3) << inner;
    // Two calls fail, the inner and the outer, yet only one line may be logged.
    ASSERT_EQ(Errors().size(), 1u) << inner;
    EXPECT_TRUE(Run("assert(reached == nil)")) << inner << ": the outer script stopped at the inner failure";
    EXPECT_EQ(lua_gettop(s_State), 0) << inner;
  }
  // The log was cleared at the start of each round, so this is the error of the last one,
  // "Missing".
  EXPECT_NE(Errors()[0].find("attempt to call a nil value"), std::string::npos) << Errors()[0];
}

TEST_F(ScriptCallsTest, RunningChangedTextReplacesAFunctionByTheNextCall)
{
  ASSERT_TRUE(Run("function Score() return 1 end"));
  int32_t result = 0;
  EXPECT_TRUE(kestrel_lua::CallScriptFor(s_State, "Score", result));
  EXPECT_EQ(result, 1);
  // Replaces the global function; a call that kept hold of the earlier function would still return
  // 1.
  ASSERT_TRUE(Run("function Score() return 2 end"));
  EXPECT_TRUE(kestrel_lua::CallScriptFor(s_State, "Score", result));
  EXPECT_EQ(result, 2);
}

TEST_F(ScriptCallsTest, TheInstalledTableCallsTheFunctionsOfTheCallingThreadsAIState)
{
  lua_State* ai = GetLuaAIState()->GetState();
  // gsub returns the text and the number of replacements; the parentheses keep only the text. The
  // second function returns a string so that its conversion to a number fails.
  ASSERT_TRUE(LuaInterface::RunText(ai,
                                    "function HTML_ToText(html) return (html:gsub('<[^>]*>', '')) end\n"
                                    "function IntelInfoRandomize(a, b) return 'many' end",
                                    "=ai"));
  const SScriptCalls& calls = GetScriptCalls();
  CString text;
  EXPECT_TRUE(calls.htmlToText("<b>bold</b> move", text));
  EXPECT_EQ(text, CString("bold move"));
  int32_t figure = 4;
  EXPECT_FALSE(calls.intelInfoRandomize(1, 2, figure));
  EXPECT_EQ(figure, 4);
  EXPECT_EQ(Errors().size(), 1u);
}

// The economy asks the factory functions on every machine: the AI's state, which one machine runs and whose
// ministers may redefine them, is never asked, but the slider state that every machine has alike.
TEST_F(ScriptCallsTest, TheFactoryFunctionsRunInTheSliderStateAndNeverInTheAIs)
{
  // The factors tell the states apart: for 3 the AI's function would give 30, the slider state's
  // gives 21.
  ASSERT_TRUE(LuaInterface::RunText(GetLuaAIState()->GetState(),
                                    "function GetFactoryCapacity(n) return 10 * n end\n"
                                    "function GetFactoryPrice(n) return 10 * n end",
                                    "=ai"));
  ASSERT_TRUE(LuaInterface::RunText(GetSliderScriptState(), "function GetFactoryCapacity(n) return 7 * n end", "=slider"));
  const SScriptCalls& calls = GetScriptCalls();
  int32_t capacity = 0;
  EXPECT_TRUE(calls.getFactoryCapacity(3, capacity));
  EXPECT_EQ(capacity, 21);
  int32_t price = 9;
  // The AI's state does define this function, so falling back to it would return true and 30.
  EXPECT_FALSE(calls.getFactoryPrice(3, price)) << "the slider state defines none";
  EXPECT_EQ(price, 9);
  EXPECT_EQ(Errors().size(), 1u);
  // TearDown does not close this state, so the function defined in it is removed here.
  CloseSliderScriptState();
}
