/*
 * Checks that Lua tables can be read from C++ by exact type, without running script code and
 * without leaving values on the Lua stack. The fixture builds a state and runs a short script that
 * sets the globals. The tests then fetch a global as a LuaTable, read its fields and expect
 * lua_gettop to be 0 at the end.
 */
#include "lua/luatable.h"

#include "lua/luainterface.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace
{
class LuaTableTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_State = LuaInterface::CreateState();
    ASSERT_NE(m_State, nullptr);
    ASSERT_TRUE(LuaInterface::RunText(m_State,
                                      "t = {text = 'abc', number = 2.5, whole = 7, numeric = '12', inner = {n = 3}}\n"
                                      "plain = 5\n"
                                      "guarded = setmetatable({}, {__index = function() error('no') end})",
                                      "=setup"));
  }

  void TearDown() override { lua_close(m_State); }

  lua_State* m_State = nullptr;
};
} // namespace

TEST_F(LuaTableTest, FieldsAreReadByTheirOwnType)
{
  {
    const LuaTable table = LuaTable::GetGlobal(m_State, "t");
    ASSERT_TRUE(table.IsTable());
    CString text;
    double number = 0.0;
    int64_t whole = 0;
    EXPECT_TRUE(table.GetString("text", text));
    EXPECT_EQ(text, "abc");
    EXPECT_TRUE(table.GetNumber("number", number));
    EXPECT_EQ(number, 2.5);
    EXPECT_TRUE(table.GetInteger("whole", whole));
    EXPECT_EQ(whole, 7);

    // The wrong type or no field: false, the output as it was.
    EXPECT_FALSE(table.GetNumber("numeric", number));
    EXPECT_FALSE(table.GetInteger("text", whole));
    // Lua's own conversions would turn 2.5 into "2.5" and '12' into 12; these getters refuse both.
    EXPECT_FALSE(table.GetString("number", text));
    EXPECT_FALSE(table.GetString("missing", text));
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(number, 2.5);
    EXPECT_EQ(whole, 7);

    const LuaTable inner = table.GetTable("inner");
    EXPECT_TRUE(inner.IsTable());
    EXPECT_TRUE(inner.GetInteger("n", whole));
    EXPECT_EQ(whole, 3);
    EXPECT_FALSE(table.GetTable("text").IsTable());
  }
  EXPECT_EQ(lua_gettop(m_State), 0);
}

TEST_F(LuaTableTest, NoTableAnswersNothing)
{
  // The first name holds the number 5 and the second is nil; both must give an object that answers
  // false.
  for (const char* name : {"plain", "missing"})
  {
    const LuaTable table = LuaTable::GetGlobal(m_State, name);
    EXPECT_FALSE(table.IsTable()) << name;
    // The preset 1.0 shows whether a failed read writes to its output.
    double number = 1.0;
    EXPECT_FALSE(table.GetNumber("x", number));
    EXPECT_EQ(number, 1.0);
    EXPECT_FALSE(table.GetTable("x").IsTable());
  }
  EXPECT_FALSE(LuaTable::GetGlobal(nullptr, "t").IsTable());
  EXPECT_EQ(lua_gettop(m_State), 0);
}

TEST_F(LuaTableTest, MetamethodsDoNotRun)
{
  // A script's __index would raise a Lua error outside any protected call.
  const LuaTable table = LuaTable::GetGlobal(m_State, "guarded");
  ASSERT_TRUE(table.IsTable());
  CString text;
  EXPECT_FALSE(table.GetString("anything", text));
  // The table object is still alive here, so the empty stack also shows that it occupies no stack
  // slot.
  EXPECT_EQ(lua_gettop(m_State), 0);
}
