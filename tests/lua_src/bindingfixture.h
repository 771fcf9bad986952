// A fresh Lua state with luabind opened, for tests that bind wrappers through registrations of their own and
// run scripts against them. Scripts check their results with assert; Run answers whether one ran clean.
#pragma once

#include "lua/luainterface.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/open.hpp>

#include <string>

class BindingTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_State = LuaInterface::CreateState();
    ASSERT_NE(m_State, nullptr);
    luabind::open(m_State);
  }

  void TearDown() override
  {
    if (m_State != nullptr)
      lua_close(m_State);
    m_State = nullptr;
  }

  bool Run(const std::string& script) { return LuaInterface::RunText(m_State, script.c_str(), "=test"); }

  // Whether the call of the chunk fails with a message that holds the text: "Fails('GetAt', 'a:GetAt(9)')".
  bool Fails(const std::string& text, const std::string& call)
  {
    return Run("local ok, message = pcall(function() " + call + " end)\n"
               "assert(not ok, 'no error')\n"
               "assert(string.find(tostring(message), '" + text + "', 1, true), tostring(message))");
  }

  lua_State* m_State = nullptr;
};
