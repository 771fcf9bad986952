// The Lua-visible API of the game: the classes, their bases and their named constants, registered on an AI
// Lua state. No luabind header here, so the game can install it.
#pragma once

struct lua_State;

// Opens luabind on the state, which must be the main thread of a fresh state (a coroutine's state gives
// luabind's runtime error), and registers every class into the globals.
void RegisterLuaInterface(lua_State* state);
