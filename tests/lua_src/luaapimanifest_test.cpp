// The manifest of the Lua API against itself, against the registration and against the Lua faces the game's
// classes keep beside them.
#include "lua_ai.h"
#include "luaapimanifest.h"

#include "commands/countrycommands.h"
#include "config/flags.h"
#include "config/variables.h"
#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/random.h"
#include "country/country.h"
#include "diplomacy/callallyaction.h"
#include "diplomacy/declarewaraction.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/peaceaction.h"
#include "diplomacy/traderoute.h"
#include "diplomacy/war.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/distributionsetting.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "espionage/spypresence.h"
#include "events/eventscope.h"
#include "lua/luainterface.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "script/id.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "types/countrytag.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/detail/class_rep.hpp>

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace
{
const char* const GROUPS[] = {"values",   "countryai", "country",   "world",
                              "politics", "economy",   "diplomacy", "commands"};

// Every registration row of the class groups' files.
std::vector<ManifestRow> AllRegistrations()
{
  std::vector<ManifestRow> rows;
  for (const char* group : GROUPS)
    for (ManifestRow& row : ReadManifest(std::string(group) + ".tsv"))
      rows.push_back(std::move(row));
  return rows;
}

TEST(LuaApiManifestTest, TheRowsAddUpToTheTotalsAndNameTheirGroupsClasses)
{
  std::map<std::string, std::string> groupOf;
  for (const ManifestRow& row : ReadManifest("classes.tsv"))
    groupOf[row[0]] = row[3];
  std::map<std::string, int> counts;
  std::set<std::pair<std::string, std::string>> names;
  for (const char* group : GROUPS)
    for (const ManifestRow& row : ReadManifest(std::string(group) + ".tsv"))
    {
      ASSERT_EQ(row.size(), 7u) << group << ": " << row[0] << " " << row[1];
      EXPECT_EQ(groupOf[row[0]], group) << row[0] << " " << row[1];
      ++counts[row[2]];
      names.emplace(row[0], row[1]);
    }
  counts["constant"] = static_cast<int>(ReadManifest("constants.tsv").size());
  // The API's own total of member functions is two above the rows its class tables give; the rows are kept. The
  // project's class of war targets adds four members.
  int all = 0;
  for (const ManifestRow& row : ReadManifest("totals.tsv"))
  {
    EXPECT_EQ(counts[row[0]], std::stoi(row[2])) << row[0];
    counts.erase(row[0]);
    all += std::stoi(row[1]);
  }
  EXPECT_TRUE(counts.empty()) << counts.begin()->first;
  EXPECT_EQ(all, 958);

  const std::vector<ManifestRow> iterators = ReadManifest("iterators.tsv");
  EXPECT_EQ(iterators.size(), 46u);
  for (const ManifestRow& row : iterators)
    EXPECT_EQ(names.count({row[0], row[1]}), 1u) << row[0] << " " << row[1];
  for (const ManifestRow& row : ReadManifest("doubles.tsv"))
  {
    EXPECT_EQ(names.count({row[0], row[1]}), 1u) << row[1];
    EXPECT_EQ(names.count({row[0], row[2]}), 1u) << row[2];
  }
}

// (class name, function name) -> whether the registered class's table of members holds the function. Every global
// of the manifest's classes is a class (LuaApiTest checks it).
int HasMember(lua_State* state)
{
  const char* name = luaL_checkstring(state, 2);
  lua_getglobal(state, luaL_checkstring(state, 1));
  bool found = false;
  if (lua_isuserdata(state, -1))
  {
    const auto* rep = static_cast<const luabind::detail::class_rep*>(lua_touserdata(state, -1));
    rep->get_table(state);
    lua_getfield(state, -1, name);
    found = !lua_isnil(state, -1);
    lua_pop(state, 2);
  }
  lua_pop(state, 1);
  lua_pushboolean(state, found ? 1 : 0);
  return 1;
}

// The groups whose members are still to be bound: each is marked until its members are registered, and the mark
// must go once they are, so that the gap stays visible.
TEST(LuaApiManifestTest, EveryGroupsFunctionsAreRegisteredUnlessItIsMarkedIncomplete)
{
  std::set<std::string> incomplete;
  for (const ManifestRow& row : ReadManifest("incomplete.tsv"))
    incomplete.insert(row[0]);
  lua_State* state = LuaInterface::CreateState();
  RegisterLuaInterface(state);
  // A class table answers its static functions and raises an error for any other name; the member functions are
  // in the class's own table, which only its instances reach.
  lua_register(state, "HasMember", &HasMember);
  ASSERT_TRUE(LuaInterface::RunText(state,
                                    "function Has(class, name)\n"
                                    "  local ok, value = pcall(function() return _G[class][name] end)\n"
                                    "  return (ok and value ~= nil) or HasMember(class, name)\n"
                                    "end\n",
                                    "=test"));
  for (const char* group : GROUPS)
  {
    std::vector<std::string> missing;
    for (const ManifestRow& row : ReadManifest(std::string(group) + ".tsv"))
    {
      if (row[2] != "member" && row[2] != "static")
        continue;
      lua_getglobal(state, "Has");
      lua_pushstring(state, row[0].c_str());
      lua_pushstring(state, row[1].c_str());
      ASSERT_EQ(lua_pcall(state, 2, 1, 0), LUA_OK);
      if (!lua_toboolean(state, -1))
        missing.push_back(row[0] + " " + row[1]);
      lua_pop(state, 1);
    }
    if (incomplete.count(group) != 0)
      EXPECT_FALSE(missing.empty()) << group << " is complete: take it off the incomplete groups";
    else
      EXPECT_TRUE(missing.empty()) << group << ": " << missing.front() << " and " << missing.size() - 1 << " more";
  }
  lua_close(state);
}

TEST(LuaApiManifestTest, TheGamesLuaFacesNameWhatTheManifestRegisters)
{
  // A face names every function and data member of its class; its constructors and constants it may name.
  std::map<std::string, std::set<std::string>> registered;
  std::map<std::string, std::set<std::string>> required;
  for (const ManifestRow& row : AllRegistrations())
  {
    registered[row[0]].insert(row[1]);
    if (row[2] != "constructor")
      required[row[0]].insert(row[1]);
  }
  for (const ManifestRow& row : ReadManifest("constants.tsv"))
    registered[row[0]].insert(row[2]);
  const SLuaClass* faces[] = {
      &GetTorDateLuaClass(), &GetFixedPointLuaClass(), &GetSimpleRandomLuaClass(), &GetIDLuaClass(),
      &GetChangeLawCommandLuaClass(), &GetChangePolicyCommandLuaClass(), &GetFlagsLuaClass(),
      &GetVariablesLuaClass(), &GetCountryDataBaseLuaClass(), &GetCountryListLuaClass(), &GetCountryLuaClass(),
      &GetCallAllyActionLuaClass(), &GetDeclareWarActionLuaClass(), &GetDiplomacyStatusLuaClass(),
      &GetDiplomaticActionLuaClass(), &GetPeaceActionLuaClass(), &GetTradeRouteLuaClass(), &GetWarLuaClass(),
      &GetBuildingDataBaseLuaClass(), &GetBrigadeConstructionDefinitionLuaClass(), &GetConstructionLuaClass(),
      &GetMilitaryConstructionLuaClass(), &GetDistributionSettingLuaClass(), &GetEconomyBuildingLuaClass(),
      &GetEconomyBuildingDataBaseLuaClass(), &GetEconomyBuildingTemplateLuaClass(), &GetGoodsPoolLuaClass(),
      &GetPopulationPyramidLuaClass(), &GetProvinceEconomyLuaClass(), &GetSpyPresenceLuaClass(),
      &GetEventScopeLuaClass(), &GetModifierLuaClass(), &GetProvinceLuaClass(), &GetCurrentGameStateLuaClass(),
      &GetTechnologyCategoryLuaClass(), &GetTechnologyDataBaseLuaClass(), &GetTechnologyFolderLuaClass(),
      &GetTechnologyLuaClass(), &GetTechnologyStatusLuaClass(), &GetCountryTagLuaClass(), &GetNullTagLuaClass(),
      &GetSlotDataLuaClass(), &GetModelDataBaseLuaClass(), &GetSubUnitDataBaseLuaClass(),
      &GetSubUnitDefinitionLuaClass(),
  };
  std::set<std::tuple<std::string, std::string, std::string>> differences;
  for (const SLuaClass* face : faces)
  {
    ASSERT_EQ(registered.count(face->name), 1u) << face->name << " is no class of the manifest";
    std::set<std::string> names;
    for (size_t i = 0; i < face->memberCount; ++i)
    {
      names.insert(face->members[i].name);
      if (registered[face->name].count(face->members[i].name) == 0)
        differences.emplace(face->name, face->members[i].name, "not in the manifest");
    }
    for (const std::string& name : required[face->name])
      if (names.count(name) == 0)
        differences.emplace(face->name, name, "missing from the face");
  }
  // The differences known so far are listed; one that goes must leave the list too.
  std::set<std::tuple<std::string, std::string, std::string>> known;
  for (const ManifestRow& row : ReadManifest("face_differences.tsv"))
    known.emplace(row[0], row[1], row[2]);
  for (const auto& [luaClass, name, difference] : differences)
    EXPECT_EQ(known.count({luaClass, name, difference}), 1u) << luaClass << " " << name << " is " << difference;
  for (const auto& [luaClass, name, difference] : known)
    EXPECT_EQ(differences.count({luaClass, name, difference}), 1u)
        << luaClass << " " << name << " is no longer " << difference;
}
} // namespace
