/*
 * Runs small scripts and files through sandboxed Lua states and checks statuses, globals, log
 * lines and the balance of the Lua stack. The fixture mounts a temporary folder, makes one state
 * and records the error log; most scripts do their own checking with assert, so a failed check
 * comes back as a false result plus an error line. The later tests turn to states the library
 * keeps itself, a pooled one and one per thread for the AI, whose registration and start script
 * are set through process-wide hooks. Those hooks and the AI state outlive a test unless TearDown
 * resets them. The last tests cover random draws, registered functions and the limits on
 * instructions and memory.
 */
#include "lua/luainterface.h"

#include "core/exception.h"
#include "core/log.h"
#include "core/string.h"
#include "files/virtualfilesystem.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
class LuaInterfaceTest : public TempFoldersTest
{
protected:
  // The folder is mounted first, and a failure there ends the set-up before a state is made.
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(MountRoot("lua_test_"));
    m_State = LuaInterface::CreateState();
    ASSERT_NE(m_State, nullptr);
  }

  // The thread's AI state and the two hooks live outside the fixture. Left in place, they would
  // give the next test a state already made, or a registration it did not ask for.
  void TearDown() override
  {
    lua_close(m_State);
    ReleaseLuaAIState();
    SetLuaRegistration(nullptr);
    SetLuaAIStartScript(nullptr);
    Unmount();
  }

  // Lua shows a chunk name that begins with "=" without the sign, so errors on the first line of
  // these scripts start with "test:1:".
  bool Run(const char* script) { return LuaInterface::RunText(m_State, script, "=test"); }

  // The error lines logged so far, without the line ends at their ends.
  std::vector<std::string> Errors() const { return m_Log.TrimmedTexts(); }

  lua_State* m_State = nullptr;
  RecordingLog m_Log{LOG_KERNEL_RELEASE, LOG_KESTREL_ERROR};
};

int s_Registrations = 0;

// Leaves the stack as it found it, since lua_setglobal pops the 7. The global lets a script prove
// that the registration ran before it.
void CountRegistration(lua_State* state)
{
  ++s_Registrations;
  lua_pushinteger(state, 7);
  lua_setglobal(state, "REGISTERED");
}
} // namespace

TEST_F(LuaInterfaceTest, OnlyTheSafeLibrariesAreOpen)
{
  EXPECT_TRUE(Run("assert(string.format('%d', 3) == '3' and ('ab'):upper() == 'AB')"));
  EXPECT_TRUE(Run("assert(table.concat({1, 2}, ',') == '1,2' and math.floor(2.5) == 2)"));
  EXPECT_TRUE(Run("assert(type(pairs) == 'function' and type(pcall) == 'function')"));
  EXPECT_TRUE(Run("assert(os == nil and io == nil and package == nil and debug == nil and require == nil)"));
  // dofile stays open while loadfile is gone; its own version is tested further down.
  EXPECT_TRUE(Run("assert(loadfile == nil and type(dofile) == 'function')"));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(LuaInterfaceTest, ScriptsReachingForTheSystemFailWithAnErrorLine)
{
  for (const char* script :
       {"os.execute('true')", "io.open('/etc/passwd')", "require('os')", "loadfile('x.lua')"})
  {
    m_Log.Clear();
    EXPECT_FALSE(Run(script)) << script;
    ASSERT_EQ(Errors().size(), 1u) << script;
    // rfind with position 0 can match at the start alone, so this is a prefix test. It leaves open
    // whether the script failed on indexing a nil library or on calling a nil function.
    EXPECT_EQ(Errors()[0].rfind("\nLUA Error: test:1: attempt to ", 0), 0u) << Errors()[0];
  }
}

TEST_F(LuaInterfaceTest, LoadTakesTextChunksOnly)
{
  EXPECT_TRUE(Run("assert(load('return 1 + 1')() == 2)"));
  EXPECT_TRUE(Run("assert(loadstring('return 3')() == 3)"));
  // The mode asked for is overridden; the environment is kept, also when it is given as nil.
  EXPECT_TRUE(Run("assert(load('return y', 'c', 'b', {y = 5})() == 5)"));
  // Passing nil explicitly differs from leaving the argument out: the chunk then has nil as its
  // environment, and reading the global y raises an error.
  EXPECT_TRUE(Run("local f = load('return y', 'c', 't', nil); assert(not pcall(f))"));
  // The reader function is called for piece after piece until it returns nil, here on the third
  // call, which gives "return 4".
  EXPECT_TRUE(Run("local parts = {'return ', '4'}; local i = 0\n"
                  "assert(load(function() i = i + 1; return parts[i] end)() == 4)"));
  EXPECT_TRUE(Run("local f, message = load(string.dump(function() return 1 end))\n"
                  "assert(f == nil and message:find('binary'))"));
  EXPECT_TRUE(Run("local f = loadstring(string.dump(function() return 1 end)); assert(f == nil)"));
  // Asking for mode 'b' must not open the door to precompiled chunks that the plain call refuses.
  EXPECT_TRUE(Run("local f = load(string.dump(function() return 1 end), 'c', 'b'); assert(f == nil)"));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(LuaInterfaceTest, RunFileAnswersLuasStatusAndThrowsAMissingFileToTheCaller)
{
  Put("good.lua", "value = 6 * 7\n");
  EXPECT_EQ(LuaInterface::RunFile(m_State, "good.lua"), LUA_OK);
  EXPECT_TRUE(Run("assert(value == 42)"));
  Put("empty.lua", "");
  EXPECT_EQ(LuaInterface::RunFile(m_State, "empty.lua"), LUA_OK);
  EXPECT_TRUE(Errors().empty());

  // A syntax error runs nothing of the file; the chunk is named by the path exactly.
  Put("script/bad.lua", "x = 1\ny = = 2\n");
  EXPECT_EQ(LuaInterface::RunFile(m_State, "script/bad.lua"), LUA_ERRSYNTAX);
  EXPECT_TRUE(Run("assert(x == nil)"));
  ASSERT_EQ(Errors().size(), 1u);
  // The path is passed without a leading "=" or "@", so Lua wraps it as [string "..."]. The line
  // number is that of the second "=" sign.
  EXPECT_EQ(Errors()[0].rfind("\nLUA Error: [string \"script/bad.lua\"]:2:", 0), 0u) << Errors()[0];

  // A run-time error keeps what ran before it.
  m_Log.Clear();
  Put("half.lua", "before = 1\nerror('stop')\nafter = 1\n");
  EXPECT_EQ(LuaInterface::RunFile(m_State, "half.lua"), LUA_ERRRUN);
  EXPECT_TRUE(Run("assert(before == 1 and after == nil)"));
  EXPECT_EQ(Errors().size(), 1u);

  m_Log.Clear();
  // A missing file is an exception and not a status, and the stack must be empty even after it was
  // thrown.
  EXPECT_THROW(LuaInterface::RunFile(m_State, "missing.lua"), CException);
  EXPECT_EQ(lua_gettop(m_State), 0);
}

// The return value of RunFile speaks for the file and not for the function run after it, so the
// failure of Bad shows in the log while the status stays LUA_OK. CallFunction does report the
// failure of its function as a status.
TEST_F(LuaInterfaceTest, TheWrapperRunsAFileAndThenItsFunctionWhoseFailureIsLoggedOnly)
{
  LuaInterface lua;
  ASSERT_NE(lua.GetState(), nullptr);
  Put("script/f.lua", "function Good() called = (called or 0) + 1 end\nfunction Bad() error('bad') end\n");
  EXPECT_EQ(lua.RunFile("script/f.lua", "Good"), LUA_OK);
  EXPECT_EQ(lua.RunFile("script/f.lua", "Bad"), LUA_OK);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("bad"), std::string::npos);
  EXPECT_EQ(lua.CallFunction("Good"), LUA_OK);
  // The global is nil, so the call itself fails at run time and adds the second error line.
  EXPECT_EQ(lua.CallFunction("Missing"), LUA_ERRRUN);
  EXPECT_EQ(Errors().size(), 2u);

  lua.GetGlobal("called");
  // Good ran twice: once after the first RunFile and once through CallFunction. The second RunFile
  // defined it again without calling it, and the counter in the state lived on.
  EXPECT_EQ(lua_tointeger(lua.GetState(), -1), 2);
  lua_pushinteger(lua.GetState(), 5);
  lua.SetGlobal("called");
  // SetGlobal has consumed the 5; this removes the old value 2 that GetGlobal left behind.
  lua_pop(lua.GetState(), 1);
  lua.RunString("assert(called == 5) seen = true");
  lua.GetGlobal("seen");
  EXPECT_TRUE(lua_toboolean(lua.GetState(), -1));
  lua_pop(lua.GetState(), 1);
  m_Log.Clear();
  lua.RunString("this is no chunk");
  EXPECT_EQ(Errors().size(), 1u);
  lua_pushliteral(lua.GetState(), "script/x.lua:1: given up");
  // The status goes in and comes back unchanged, and the message pushed above is consumed, as the
  // empty stack below shows.
  EXPECT_EQ(lua.ReportError(-1), -1);
  EXPECT_EQ(Errors().size(), 2u);
  EXPECT_EQ(lua_gettop(lua.GetState()), 0);

  // Reset starts a new sandboxed state.
  lua.Reset();
  // The state pointer has to be fetched again after a reset. The global set to 5 before is nil in
  // the new state.
  ASSERT_NE(lua.GetState(), nullptr);
  lua.GetGlobal("called");
  EXPECT_TRUE(lua_isnil(lua.GetState(), -1));
  lua_pop(lua.GetState(), 1);
  lua.GetGlobal("os");
  EXPECT_TRUE(lua_isnil(lua.GetState(), -1));
  lua.Close();
  EXPECT_EQ(lua.GetState(), nullptr);
}

// The message decides the suffix; a value that is no text is named by its type and taken off the stack.
TEST_F(LuaInterfaceTest, PrintErrorWritesOneEntryAndMarksMessagesThatNameNoScript)
{
  struct SCase
  {
    const char* chunk;
    const char* entry;
  };
  // The cases fit this rule: the suffix is left out when the message has "script/" with ".lua"
  // somewhere after it. The third case holds both parts in the wrong order and the fourth has no
  // ".lua", so both are marked.
  const SCase cases[] = {
      {"script/ai_country.lua", "\nLUA Error: [string \"script/ai_country.lua\"]:1: boom\n\n"},
      {"common/defines.lua", "\nLUA Error: [string \"common/defines.lua\"]:1: boom - no script source to reload\n\n"},
      {"x.lua then script/", "\nLUA Error: [string \"x.lua then script/\"]:1: boom - no script source to reload\n\n"},
      {"script/a.txt", "\nLUA Error: [string \"script/a.txt\"]:1: boom - no script source to reload\n\n"},
  };
  for (const SCase& c : cases)
  {
    m_Log.Clear();
    EXPECT_FALSE(LuaInterface::RunText(m_State, "error('boom')", c.chunk));
    ASSERT_EQ(m_Log.Lines().size(), 1u) << c.chunk;
    EXPECT_EQ(m_Log.Lines()[0].category, static_cast<uint32_t>(LOG_KERNEL_RELEASE));
    // After the protected call returned no level runs: the entry ends after the message and its line break.
    EXPECT_EQ(m_Log.Lines()[0].text, c.entry);
  }

  m_Log.Clear();
  // A value below the errors shows that reporting takes off its own message and nothing more: the
  // count is 1 again after both failures.
  lua_pushinteger(m_State, 1);
  EXPECT_FALSE(Run("error({})"));
  EXPECT_FALSE(Run("error(nil)"));
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "\nLUA Error: (error object is a table value) - no script source to reload",
                          "\nLUA Error: (error object is a nil value) - no script source to reload"}));
  EXPECT_EQ(lua_gettop(m_State), 1);
  m_Log.Clear();
  // A number counts as text here and is printed as its digits, unlike the table and the nil above.
  lua_pushnumber(m_State, 12.5);
  LuaInterface::PrintError(m_State);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"\nLUA Error: 12.5 - no script source to reload"}));
  EXPECT_EQ(lua_gettop(m_State), 1);
}

namespace
{
// A program function that finds a script's request bad and reports it while the script still runs.
int ReportFromC(lua_State* state)
{
  // The text names a script path, so the entry gets no suffix. PrintError pops it before the depth
  // is pushed.
  lua_pushliteral(state, "script/levels.lua: the request is refused");
  LuaInterface::PrintError(state);
  lua_pushinteger(state, LuaInterface::GetStackDepth(state));
  return 1;
}
} // namespace

// The call stack can be read only while the script still runs, which is why the report comes from
// a C function called by the innermost Lua function. Once the protected call has returned, its
// levels are gone.
TEST_F(LuaInterfaceTest, AnErrorRaisedThroughAProgramFunctionCarriesTheCallStack)
{
  lua_register(m_State, "Refuse", ReportFromC);
  Put("script/levels.lua", "function Third()\n  depth = Refuse()\nend\n"
                           "function Second()\n  Third()\nend\n"
                           "local function First()\n  Second()\nend\n"
                           "First()\n");
  ASSERT_EQ(LuaInterface::RunFile(m_State, "script/levels.lua"), LUA_OK);
  ASSERT_EQ(m_Log.Lines().size(), 1u);
  ExpectGolden("lua/callstack.txt", m_Log.Lines()[0].text);
  // The five levels are Refuse itself, Third, Second, First and the main chunk. None of the calls
  // is a tail call, which would have dropped a level.
  EXPECT_TRUE(Run("assert(depth == 5)"));
  // With no call running the depth is 0, the call stack is empty, and PrintLocals answers false
  // for a level that does not exist.
  EXPECT_EQ(LuaInterface::GetStackDepth(m_State), 0);
  EXPECT_EQ(LuaInterface::GetCallStack(m_State), "");
  EXPECT_FALSE(LuaInterface::PrintLocals(m_State, 0));
}

namespace
{
int LocalsOfCaller(lua_State* state)
{
  // Level 0 is this C function, level 1 the Lua function f and level 2 the chunk. Level 3 does not
  // exist, so the second call must fail.
  lua_pushboolean(state, LuaInterface::PrintLocals(state, 1) && !LuaInterface::PrintLocals(state, 3));
  return 1;
}
} // namespace

TEST_F(LuaInterfaceTest, PrintLocalsNamesTheLocalsAndUpvaluesOfALevel)
{
  // The locals go to the debug category, which the fixture's recorder does not ask for.
  RecordingLog debug{LOG_KERNEL_DEBUG};
  lua_register(m_State, "Locals", LocalsOfCaller);
  // The result goes through r because "return Locals()" would be a tail call and remove f from the
  // stack. r is not listed, since a Lua local begins to exist after its own declaration. f
  // captures _ENV because it reads the global Locals.
  EXPECT_TRUE(Run("local kept = 1\nlocal function f(a) local b = a + kept; local r = Locals(); return r end\nassert(f(2))"));
  EXPECT_EQ(debug.TrimmedTexts(), (std::vector<std::string>{"local 1 a", "local 2 b", "upvalue 1 kept", "upvalue 2 _ENV"}));
  EXPECT_EQ(lua_gettop(m_State), 0);
}

TEST_F(LuaInterfaceTest, BinaryChunkFilesAreRefused)
{
  // A plain state compiles the chunk, so the bytes are a valid precompiled chunk for the same
  // library and are refused for their kind, not for damage.
  lua_State* other = luaL_newstate();
  ASSERT_EQ(luaL_loadstring(other, "compiled = true"), LUA_OK);
  std::string bytes;
  // lua_dump hands the chunk over in pieces; returning 0 tells it to go on. The bytes are copied,
  // so the state can be closed before they are used.
  lua_dump(
      other,
      [](lua_State*, const void* data, size_t size, void* out)
      {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
        return 0;
      },
      &bytes);
  lua_close(other);
  Put("compiled.lua", bytes);
  // A refused binary file gives the same status as a syntax error, and nothing of it runs.
  EXPECT_EQ(LuaInterface::RunFile(m_State, "compiled.lua"), LUA_ERRSYNTAX);
  EXPECT_TRUE(Run("assert(compiled == nil)"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("binary"), std::string::npos) << Errors()[0];
  EXPECT_TRUE(Run("local ok, message = pcall(dofile, 'compiled.lua')\n"
                  "assert(not ok and message:find('binary') and compiled == nil)"));
}

TEST_F(LuaInterfaceTest, DofileRunsDataFilesInTheCallersCallAndRefusesPathsOutOfTheDataDirectory)
{
  Put("script/part.lua", "loaded = (loaded or 0) + 1\nreturn 'a', 2\n");
  Put("script/broken.lua", "error('inside')\n");
  // All values the file returns are passed on to the caller.
  EXPECT_TRUE(Run("local a, b = dofile('script/part.lua'); assert(a == 'a' and b == 2 and loaded == 1)"));
  // After both rounds of escaping the path is script\part.lua, so a backslash is accepted as a
  // separator. The counter going from 1 to 2 shows that the file runs anew at each call.
  EXPECT_TRUE(Run("dofile('script\\\\part.lua'); assert(loaded == 2)"));
  // Its errors are the caller's.
  EXPECT_TRUE(Run("local ok, message = pcall(dofile, 'script/broken.lua')\n"
                  "assert(not ok and message:find('script/broken.lua\"]:1: inside', 1, true))"));
  // The list holds climbs out of the folder at the start and in the middle, an absolute path, an
  // empty path component, an empty path and a well-formed path with no file behind it.
  for (const char* path : {"../x.lua", "/etc/passwd", "script/../../x.lua", "script//part.lua", "", "missing.lua"})
  {
    // The wrapping function makes the error point at its own line of the script. The final true
    // turns pattern matching off, so the dots and brackets of a message need no escaping, and the
    // result 1 demands that the message begins with that text.
    const std::string script = std::string("local ok, message = pcall(function() dofile('") + path +
                               "') end)\nassert(not ok and message:find('test:1: dofile: ', 1, true) == 1, message)";
    EXPECT_TRUE(Run(script.c_str())) << path;
  }
  // Had "script//part.lua" been run, the counter would stand at 3.
  EXPECT_TRUE(Run("assert(loaded == 2)"));
  // Only the file layer's line of the missing file.
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Could not open file: missing.lua"}));
}

// Valid indexes run from 0 to the count less one, so 0 is the only one. An index on either side
// answers null and logs a line instead of throwing.
TEST_F(LuaInterfaceTest, ThePoolHoldsOneSandboxedStateMadeOnFirstRequest)
{
  EXPECT_EQ(GetLuaStateCount(), 1);
  LuaInterface* first = GetLuaState(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLuaState(0), first);
  EXPECT_TRUE(LuaInterface::RunText(first->GetState(), "assert(os == nil and REGISTERED == nil)", "=pool"));
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(GetLuaState(1), nullptr);
  EXPECT_EQ(GetLuaState(-1), nullptr);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Lua: there is no pooled state 1.", "Lua: there is no pooled state -1."}));
}

namespace
{
CString StartScriptPath() { return "start.lua"; }
CString MissingScriptPath() { return "absent.lua"; }

// Gives its chunks the name "ai", which tells their errors from those of the fixture's own state.
bool RunIn(LuaInterface* lua, const char* script) { return LuaInterface::RunText(lua->GetState(), script, "=ai"); }
} // namespace

TEST_F(LuaInterfaceTest, AThreadKeepsOneAIStateWhoseRegistrationAndStartScriptRanOnceBeforeItIsReleased)
{
  // The counter is static and keeps its value between tests, so tests that use it start from 0.
  s_Registrations = 0;
  SetLuaRegistration(CountRegistration);
  SetLuaAIStartScript(StartScriptPath);
  // The script sees the registration, and an error in it leaves what ran before it.
  Put("start.lua", "runs = (runs or 0) + 1\nseen = REGISTERED\nhalf = 1\nerror('stops here')\nrest = 1\n");
  // The first request makes the state, runs the registration and then the start script. The value
  // 7 in "seen" proves that order, and the nil "rest" that the script stopped at its error. The
  // state is still handed out.
  LuaInterface* lua = GetLuaAIState();
  ASSERT_NE(lua, nullptr);
  EXPECT_EQ(GetLuaAIState(), lua);
  EXPECT_EQ(s_Registrations, 1);
  EXPECT_TRUE(RunIn(lua, "assert(runs == 1 and seen == 7 and half == 1 and rest == nil and os == nil)"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("stops here"), std::string::npos) << Errors()[0];

  ReleaseLuaAIState();
  // A second release with no state left must do nothing.
  ReleaseLuaAIState();
  lua = GetLuaAIState();
  EXPECT_EQ(s_Registrations, 2);
  // A count of 1 and not 2 shows that the globals of the released state are gone.
  EXPECT_TRUE(RunIn(lua, "assert(runs == 1 and seen == 7)")) << "a fresh state, whose script ran again";
}

TEST_F(LuaInterfaceTest, EveryThreadGetsAnAIStateOfItsOwnWithItsOwnRunOfTheStartScript)
{
  s_Registrations = 0;
  SetLuaRegistration(CountRegistration);
  SetLuaAIStartScript(StartScriptPath);
  Put("start.lua", "runs = (runs or 0) + 1\n");
  LuaInterface* main = GetLuaAIState();
  ASSERT_TRUE(RunIn(main, "mine = 'main'"));
  LuaInterface* other = nullptr;
  bool ran = false;
  // The checks inside the thread are gathered in two variables and judged after the join, which
  // also ends all access to them by the thread. The thread releases its state itself, since the
  // call acts on the state of the calling thread.
  std::thread thread(
      [&]
      {
        other = GetLuaAIState();
        ran = GetLuaAIState() == other && RunIn(other, "assert(runs == 1 and mine == nil)\nmine = 'other'");
        ReleaseLuaAIState();
      });
  thread.join();
  EXPECT_TRUE(ran);
  // The other state has been released by now, so its pointer is compared and never followed. The
  // main state was alive the whole time, so the two addresses must differ.
  EXPECT_NE(other, main);
  EXPECT_EQ(s_Registrations, 2);
  // The release in the other thread has left this thread's state and its global "mine" alone.
  EXPECT_EQ(GetLuaAIState(), main);
  EXPECT_TRUE(RunIn(main, "assert(runs == 1 and mine == 'main')"));
}

TEST_F(LuaInterfaceTest, AMissingStartScriptThrowsOnceAndTheStateKeepsItsRegistration)
{
  s_Registrations = 0;
  SetLuaRegistration(CountRegistration);
  SetLuaAIStartScript(MissingScriptPath);
  // The state is kept although the call that made it threw: the next call returns it without
  // trying the script again.
  EXPECT_THROW(GetLuaAIState(), CException);
  LuaInterface* lua = nullptr;
  EXPECT_NO_THROW(lua = GetLuaAIState());
  ASSERT_NE(lua, nullptr);
  EXPECT_EQ(GetLuaAIState(), lua);
  // Put there now, the script is still not tried: the state is made once.
  Put("absent.lua", "runs = 1\n");
  EXPECT_TRUE(RunIn(GetLuaAIState(), "assert(runs == nil and REGISTERED == 7)"));
  // The registration is not repeated after the exception either.
  EXPECT_EQ(s_Registrations, 1);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Could not open file: absent.lua"}));
}

namespace
{
// Draws of math.random(1000) in the state.
std::vector<double> Draws(lua_State* state, int count)
{
  std::vector<double> draws;
  for (int i = 0; i < count; ++i)
  {
    lua_getglobal(state, "math");
    lua_getfield(state, -1, "random");
    lua_pushinteger(state, 1000);
    // Takes the function and its argument and leaves the result above the "math" table, so two
    // values are popped at the end of each round. The call is unprotected, so the arguments must
    // be ones that random accepts.
    lua_call(state, 1, 1);
    draws.push_back(lua_tonumber(state, -1));
    lua_pop(state, 2);
  }
  return draws;
}
} // namespace

// Every state has a generator of its own: what other states, their seeds and the C library's generator do
// never changes its draws, and a new state always starts the same sequence.
TEST_F(LuaInterfaceTest, EveryStateDrawsFromItsOwnGenerator)
{
  // Six draws in one go from the fixture's state are the measure for another state that draws
  // three, is interrupted, and draws three more.
  const std::vector<double> alone = Draws(m_State, 6);
  lua_State* other = LuaInterface::CreateState();
  ASSERT_NE(other, nullptr);
  std::vector<double> interleaved = Draws(other, 3);
  std::srand(12345);
  for (int i = 0; i < 10; ++i)
    static_cast<void>(std::rand());
  lua_State* third = LuaInterface::CreateState();
  ASSERT_NE(third, nullptr);
  // The third state is seeded and used between the two halves; with a shared generator the last
  // three draws of the other state would change.
  EXPECT_TRUE(LuaInterface::RunText(third, "math.randomseed(99) for i = 1, 5 do math.random() end", "=third"));
  const std::vector<double> rest = Draws(other, 3);
  interleaved.insert(interleaved.end(), rest.begin(), rest.end());
  EXPECT_EQ(interleaved, alone);

  // A seed changes the state's own sequence, and the same seed repeats it.
  EXPECT_TRUE(Run("math.randomseed(99) a = {} for i = 1, 5 do a[i] = math.random(1000) end"));
  // This state has drawn five numbers since its first seeding, so equal tables show that seeding
  // starts the sequence afresh.
  EXPECT_TRUE(LuaInterface::RunText(third, "math.randomseed(99) b = {} for i = 1, 5 do b[i] = math.random(1000) end",
                                    "=third"));
  // Both tables stay at the top of their stacks during the loop; popping the element after each
  // comparison keeps index -1 on the table.
  lua_getglobal(m_State, "a");
  lua_getglobal(third, "b");
  for (int i = 1; i <= 5; ++i)
  {
    lua_rawgeti(m_State, -1, i);
    lua_rawgeti(third, -1, i);
    EXPECT_EQ(lua_tonumber(m_State, -1), lua_tonumber(third, -1)) << i;
    lua_pop(m_State, 1);
    lua_pop(third, 1);
  }
  lua_close(other);
  lua_close(third);

  // The library's ranges and errors.
  EXPECT_TRUE(Run("for i = 1, 200 do local x = math.random() assert(x >= 0 and x < 1) end"));
  EXPECT_TRUE(Run("for i = 1, 200 do local x = math.random(3) assert(x >= 1 and x <= 3 and x == math.floor(x)) end"));
  EXPECT_TRUE(Run("for i = 1, 200 do local x = math.random(-2, 2)\n"
                  "assert(x >= -2 and x <= 2 and x == math.floor(x)) end"));
  EXPECT_TRUE(Run("local seen = {} for i = 1, 200 do seen[math.random(2, 4)] = true end\n"
                  "assert(seen[2] and seen[3] and seen[4])"));
  EXPECT_FALSE(Run("math.random(0)"));
  EXPECT_FALSE(Run("math.random(3, 2)"));
  EXPECT_FALSE(Run("math.random(1, 2, 3)"));
  // Zero as the upper bound, a range turned round and a third argument each fail with one line.
  // The recorder has seen no other errors, since the scripts before succeeded.
  EXPECT_EQ(Errors().size(), 3u);
}

namespace
{
// The functions are registered as plain function pointers without state of their own, so the
// values a test changes are statics.
bool s_Flag = false;
bool Flag() { return s_Flag; }
CString s_Text;
CString Text() { return s_Text; }
} // namespace

TEST_F(LuaInterfaceTest, RegisteredFunctionsAnswerAtTheTimeOfTheCall)
{
  LuaInterface::RegisterFunction(m_State, "Flag", Flag);
  LuaInterface::RegisterFunction(m_State, "Text", Text);
  s_Flag = false;
  s_Text = "";
  EXPECT_TRUE(Run("assert(Flag() == false and Text() == '')"));
  s_Flag = true;
  s_Text = "mod/m";
  // No second registration is needed for the new answers, and surplus arguments from the script
  // are ignored.
  EXPECT_TRUE(Run("assert(Flag(1, 'ignored') == true and Text() == 'mod/m' and type(Text()) == 'string')"));
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(lua_gettop(m_State), 0);
}

namespace
{
// A fresh state with the limits given, running the script as one call; the script counts its steps in "steps".
struct SLimitedRun
{
  bool ran = false;
  double steps = 0;
  std::vector<std::string> errors;
};

// Each run gets a new state, so no memory or count from an earlier run can shift the step where
// the limit strikes. The limits are set before the script starts.
SLimitedRun RunLimited(const char* script, uint64_t instructions, size_t bytes)
{
  SLimitedRun run;
  // While this recorder stands, the expected errors go to it and not to the fixture's recorder,
  // which the test requires to be empty at its end.
  RecordingLog log{LOG_KERNEL_RELEASE};
  lua_State* state = LuaInterface::CreateState();
  LuaInterface::SetLimits(state, instructions, bytes);
  run.ran = LuaInterface::RunText(state, script, "=limited");
  lua_getglobal(state, "steps");
  run.steps = lua_tonumber(state, -1);
  lua_pop(state, 1);
  // The state is left able to run a call of its own.
  EXPECT_TRUE(LuaInterface::RunText(state, "local after = {} for i = 1, 100 do after[i] = i end", "=after"));
  // Taken after the second script, so an error line from that one would also show up in the
  // comparison.
  run.errors = log.TrimmedTexts();
  LuaInterface::CloseState(state);
  return run;
}
} // namespace

// A script that loops or grows for ever fails with an error that names the limit, a pcall of its own cannot hold
// the failure off, the state serves the next call, and two states stop at the very same step: every machine
// agrees on where a script ends.
TEST_F(LuaInterfaceTest, AScriptBeyondItsInstructionsOrItsMemoryFailsAtTheSameStepEverywhere)
{
  struct SCase
  {
    const char* what;
    const char* script;
    const char* error;
  };
  // In the second case the script's pcall would catch an ordinary error and loop on for ever. In
  // the last, pcall does answer false and the script then raises "given up", yet the ceiling is
  // still what gets reported. The memory message has no position in the script.
  const SCase cases[] = {
      {"a loop", "steps = 0 while true do steps = steps + 1 end",
       "\nLUA Error: limited:1: the script ran more than 200000 instructions in one call - no script source to reload"},
      {"a loop in pcalls", "steps = 0 while true do pcall(function() while true do steps = steps + 1 end end) end",
       "\nLUA Error: limited:1: the script ran more than 200000 instructions in one call - no script source to reload"},
      {"a growing table", "steps = 0 local t = {} while true do steps = steps + 1 t[steps] = 'entry ' .. steps end",
       "\nLUA Error: the script's state went over its memory ceiling of 512 KiB - no script source to reload"},
      {"a caught memory error",
       "steps = 0 local t = {} while pcall(function() steps = steps + 1 t[steps] = {} end) do end error('given up')",
       "\nLUA Error: the script's state went over its memory ceiling of 512 KiB - no script source to reload"},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    const SLimitedRun first = RunLimited(c.script, 200000, 512 * 1024);
    EXPECT_FALSE(first.ran);
    EXPECT_EQ(first.errors, std::vector<std::string>{c.error});
    EXPECT_GT(first.steps, 0.0);
    // A whole second run in another state must stop after the same number of steps, for the memory
    // ceiling as well as for the instructions.
    EXPECT_EQ(RunLimited(c.script, 200000, 512 * 1024).steps, first.steps);
  }
  // Within its limits a script runs whole; each call has an allowance of its own.
  lua_State* state = LuaInterface::CreateState();
  LuaInterface::SetLimits(state, 200000, 512 * 1024);
  // A pass through the loop costs about four instructions, so one call needs some 80000 and three
  // need 240000. With one allowance of 200000 for all of them, the third call would fail.
  for (int call = 0; call < 3; ++call)
    EXPECT_TRUE(LuaInterface::RunText(state, "steps = 0 for i = 1, 20000 do steps = steps + 1 end", "=within")) << call;
  LuaInterface::CloseState(state);
  EXPECT_TRUE(Errors().empty());
}
