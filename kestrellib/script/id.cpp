#include "script/id.h"

namespace
{
constexpr CID NULL_ID;

const SLuaMember ID_LUA_MEMBERS[] = {
    {"CID", "()", "the null id"},
};
const SLuaClass ID_LUA_CLASS = {"CID", ID_LUA_MEMBERS, sizeof(ID_LUA_MEMBERS) / sizeof(ID_LUA_MEMBERS[0])};
} // namespace

const CID& GetNullId() { return NULL_ID; }

const SLuaClass& GetIDLuaClass() { return ID_LUA_CLASS; }
