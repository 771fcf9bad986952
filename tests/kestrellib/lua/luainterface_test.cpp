#include "lua/luainterface.h"

#include "core/log.h"
#include "core/string.h"
#include "files/virtualfilesystem.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class RecordingWriter : public LogWriter
{
public:
  explicit RecordingWriter(std::vector<std::string>* lines) : m_Lines(lines) {}
  void Write(uint32_t category, const std::string&, int, const std::string& text) override
  {
    if (category == LOG_KESTREL_ERROR)
      m_Lines->push_back(text.substr(0, text.find_last_not_of('\n') + 1));
  }

private:
  std::vector<std::string>* m_Lines;
};

class LuaInterfaceTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Root = fs::path(testing::TempDir()) / ("lua_test_" + std::to_string(getpid()));
    fs::remove_all(m_Root);
    fs::create_directories(m_Root);
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString data(m_Root.string());
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    SetLogWriter(new RecordingWriter(&m_Errors));
    m_State = LuaInterface::CreateState();
    ASSERT_NE(m_State, nullptr);
  }

  void TearDown() override
  {
    lua_close(m_State);
    CloseLuaAIState();
    SetLuaRegistration(nullptr);
    SetLogWriter(new NullLogWriter);
    VirtualFileSystem::Shutdown();
    fs::remove_all(m_Root);
  }

  void WriteFile(const std::string& path, const std::string& bytes)
  {
    std::ofstream(m_Root / path, std::ios::binary) << bytes;
  }

  bool Run(const char* script) { return LuaInterface::RunText(m_State, script, "=test"); }

  fs::path m_Root;
  lua_State* m_State = nullptr;
  std::vector<std::string> m_Errors;
};

int s_Registrations = 0;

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
  EXPECT_TRUE(Run("assert(dofile == nil and loadfile == nil)"));
  EXPECT_TRUE(m_Errors.empty());
}

TEST_F(LuaInterfaceTest, ScriptsReachingForTheSystemFailWithAnErrorLine)
{
  for (const char* script :
       {"os.execute('true')", "io.open('/etc/passwd')", "dofile('x.lua')", "require('os')", "loadfile('x.lua')"})
  {
    m_Errors.clear();
    EXPECT_FALSE(Run(script)) << script;
    ASSERT_EQ(m_Errors.size(), 1u) << script;
    EXPECT_EQ(m_Errors[0].rfind("Lua error: test:1: attempt to ", 0), 0u) << m_Errors[0];
  }
}

TEST_F(LuaInterfaceTest, LoadTakesTextChunksOnly)
{
  EXPECT_TRUE(Run("assert(load('return 1 + 1')() == 2)"));
  EXPECT_TRUE(Run("assert(loadstring('return 3')() == 3)"));
  // The mode asked for is overridden; the environment is kept, also when it is given as nil.
  EXPECT_TRUE(Run("assert(load('return y', 'c', 'b', {y = 5})() == 5)"));
  EXPECT_TRUE(Run("local f = load('return y', 'c', 't', nil); assert(not pcall(f))"));
  EXPECT_TRUE(Run("local parts = {'return ', '4'}; local i = 0\n"
                  "assert(load(function() i = i + 1; return parts[i] end)() == 4)"));
  EXPECT_TRUE(Run("local f, message = load(string.dump(function() return 1 end))\n"
                  "assert(f == nil and message:find('binary'))"));
  EXPECT_TRUE(Run("local f = loadstring(string.dump(function() return 1 end)); assert(f == nil)"));
  EXPECT_TRUE(Run("local f = load(string.dump(function() return 1 end), 'c', 'b'); assert(f == nil)"));
  EXPECT_TRUE(m_Errors.empty());
}

TEST_F(LuaInterfaceTest, RunFileReadsThroughTheVirtualFileSystem)
{
  WriteFile("good.lua", "value = 6 * 7\n");
  EXPECT_TRUE(LuaInterface::RunFile(m_State, "good.lua"));
  EXPECT_TRUE(Run("assert(value == 42)"));
  EXPECT_TRUE(m_Errors.empty());

  WriteFile("bad.lua", "x = 1\ny = = 2\n");
  EXPECT_FALSE(LuaInterface::RunFile(m_State, "bad.lua"));
  ASSERT_FALSE(m_Errors.empty());
  EXPECT_EQ(m_Errors.back().rfind("Lua error: bad.lua:2:", 0), 0u) << m_Errors.back();

  m_Errors.clear();
  WriteFile("thrown.lua", "error({})\n");
  EXPECT_FALSE(LuaInterface::RunFile(m_State, "thrown.lua"));
  ASSERT_EQ(m_Errors.size(), 1u);
  EXPECT_EQ(m_Errors[0], "Lua error: (error object is not a string)");

  m_Errors.clear();
  EXPECT_FALSE(LuaInterface::RunFile(m_State, "missing.lua"));
  ASSERT_FALSE(m_Errors.empty());
  EXPECT_NE(m_Errors.back().find("missing.lua"), std::string::npos);
  EXPECT_EQ(lua_gettop(m_State), 0);
}

TEST_F(LuaInterfaceTest, BinaryChunkFilesAreRefused)
{
  lua_State* other = luaL_newstate();
  ASSERT_EQ(luaL_loadstring(other, "compiled = true"), LUA_OK);
  std::string bytes;
  lua_dump(
      other,
      [](lua_State*, const void* data, size_t size, void* out)
      {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
        return 0;
      },
      &bytes);
  lua_close(other);
  WriteFile("compiled.lua", bytes);
  EXPECT_FALSE(LuaInterface::RunFile(m_State, "compiled.lua"));
  EXPECT_TRUE(Run("assert(compiled == nil)"));
  ASSERT_EQ(m_Errors.size(), 1u);
  EXPECT_NE(m_Errors[0].find("binary"), std::string::npos) << m_Errors[0];
}

TEST_F(LuaInterfaceTest, TheAIStateIsMadeOnceWithTheRegistration)
{
  s_Registrations = 0;
  SetLuaRegistration(CountRegistration);
  lua_State* state = GetLuaAIState();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(GetLuaAIState(), state);
  EXPECT_EQ(s_Registrations, 1);
  EXPECT_TRUE(LuaInterface::RunText(state, "assert(REGISTERED == 7 and os == nil)", "=ai"));
  CloseLuaAIState();
  EXPECT_NE(GetLuaAIState(), nullptr);
  EXPECT_EQ(s_Registrations, 2);
}
