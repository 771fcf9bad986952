#include "lua_ai.h"

#include "lua_ai_local.h"
#include "luaapimanifest.h"
#include "luaconstants.h"
#include "placeholders.h"

#include "ai/ai.h"
#include "ai/aiforeignminister.h"
#include "ai/aiministers.h"
#include "ai/scriptrecords.h"
#include "application/startup.h"
#include "commands/countrycommands.h"
#include "config/directorysettings.h"
#include "lua/luainterface.h"
#include "source/config/directorysettingsaccess.h"
#include "state/currentgamestate.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>
#include <luabind/class_info.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/function.hpp>
#include <luabind/object.hpp>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

namespace
{
using luabind::detail::class_rep;

class LuaApiTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_State = LuaInterface::CreateState();
    ASSERT_NE(m_State, nullptr);
    RegisterLuaInterface(m_State);
  }
  void TearDown() override { lua_close(m_State); }

  bool Run(const std::string& script) { return LuaInterface::RunText(m_State, script.c_str(), "=test"); }

  // The names of every registered class.
  std::set<std::string> ClassNames()
  {
    std::set<std::string> names;
    for (luabind::iterator i(luabind::get_class_names(m_State)), end; i != end; ++i)
      names.insert(luabind::object_cast<std::string>(*i));
    return names;
  }

  // The class registered under the global name; null when the global is none of them.
  class_rep* ClassOf(const std::string& name)
  {
    if (ClassNames().count(name) == 0)
      return nullptr;
    lua_getglobal(m_State, name.c_str());
    class_rep* rep = lua_isuserdata(m_State, -1) ? static_cast<class_rep*>(lua_touserdata(m_State, -1)) : nullptr;
    lua_pop(m_State, 1);
    return rep;
  }

  lua_State* m_State = nullptr;
};

TEST(LuaApiDeclarationTest, EveryClassIsDeclaredOnceInTheManifestsOrder)
{
  kestrel_lua::CLuaDeclarations declarations;
  kestrel_lua::DeclareAll(declarations);
  EXPECT_TRUE(declarations.IsComplete());
  const std::vector<ManifestRow> classes = ReadManifest("classes.tsv");
  ASSERT_EQ(classes.size(), kestrel_lua::LUA_CLASS_COUNT);
  for (size_t i = 0; i < classes.size(); ++i)
  {
    const char* name = declarations.GetName(i);
    EXPECT_EQ(name != nullptr ? name : "(none)", classes[i][0]) << "class " << i + 1;
  }
  // A base is registered before every class that derives from it.
  std::set<std::string> registered;
  for (const ManifestRow& row : classes)
  {
    if (row[2] != "-")
    {
      EXPECT_EQ(registered.count(row[2]), 1u) << row[0] << " before its base " << row[2];
    }
    registered.insert(row[0]);
  }
}

TEST_F(LuaApiTest, AFreshStateHasTheManifestsClassesWithTheirBoundTypesAndBases)
{
  std::set<std::string> expected;
  std::vector<std::string> placeholders;
  for (const ManifestRow& row : ReadManifest("classes.tsv"))
  {
    ASSERT_EQ(row.size(), 4u);
    expected.insert(row[0]);
    const class_rep* rep = ClassOf(row[0]);
    ASSERT_NE(rep, nullptr) << row[0];
    EXPECT_STREQ(rep->name(), row[0].c_str());
    // A type still to come is stood in for by a type of the binding's own, of the same name.
    const std::string type = rep->type().name();
    if (type == "kestrel_lua::" + row[1])
      placeholders.push_back(row[0]);
    else
      EXPECT_EQ(type, row[1]) << row[0];
    std::string bases;
    for (const class_rep* base : rep->bases())
      bases += (bases.empty() ? "" : ",") + std::string(base->name());
    EXPECT_EQ(bases.empty() ? "-" : bases, row[2]) << row[0];
  }
  // Nothing else is a class.
  const std::set<std::string> globals = ClassNames();
  EXPECT_EQ(globals, expected);
  EXPECT_LT(placeholders.size(), expected.size());
}

TEST_F(LuaApiTest, TheConstantsAreTheManifestsWithTheGamesValues)
{
  std::set<std::tuple<std::string, std::string, std::string, int32_t>> declared;
  for (const kestrel_lua::SLuaConstantBlock& block : kestrel_lua::GetLuaConstantBlocks())
    for (const auto& [name, value] : block.values)
      EXPECT_TRUE(declared.emplace(block.luaClass, block.block, name, value).second) << name;
  std::set<std::tuple<std::string, std::string, std::string, int32_t>> manifest;
  for (const ManifestRow& row : ReadManifest("constants.tsv"))
  {
    ASSERT_EQ(row.size(), 4u);
    manifest.emplace(row[0], row[1], row[2], std::stoi(row[3]));
    EXPECT_TRUE(Run("assert(" + row[0] + "." + row[2] + " == " + row[3] + ")")) << row[0] << "." << row[2];
  }
  EXPECT_EQ(declared, manifest);
  EXPECT_EQ(manifest.size(), 147u);

  std::map<std::string, std::set<int32_t>> valuesOf;
  for (const auto& [luaClass, block, name, value] : manifest)
    valuesOf[luaClass].insert(value);
  EXPECT_EQ(valuesOf["CAI"], (std::set<int32_t>{0, 1, 2, 3, 4, 6}));
  EXPECT_EQ(valuesOf["CModifier"].size(), 76u);
  for (const int32_t missing : {2, 16, 44})
    EXPECT_EQ(valuesOf["CModifier"].count(missing), 0u) << missing;
  EXPECT_TRUE(Run("assert(CAI._ECONOMY_ == 6 and CAI._INTELLIGENCE_ == 4)\n"
                  "assert(SpyMission.SPYMISSION_MAX == 15 and SpyMission.SPYMISSION_RAISE_NATIONAL_UNITY == 13)\n"
                  "assert(CDistributionSetting.AIF_investment_special_build == 3)\n"
                  "assert(CDistributionSetting.AIF_investment_nuclear_build == 4)\n"
                  "assert(CDistributionSetting.AIF_prod_unit == 1)\n"
                  "assert(CDistributionSetting.AIF_investment_upgrade == 1)\n"
                  "assert(CModifier._MODIFIER_OFFICER_RECRUITMENT_ == 78 and CModifier._MODIFIER_RADAR_LEVEL_ == 43)\n"
                  "assert(CModifier._MODIFIER_SUSEPTIBILITY_ and CModifier._MODIFIER_PARTISAN_EFFICENCY_)\n"
                  "assert(CGoodsPool._GC_NUMOF_ == 11 and CGoodsPool._INCOME_ == 10)\n"));
}

TEST_F(LuaApiTest, TheRecordsAreMadeAndFilledByScripts)
{
  ASSERT_TRUE(Run("values = CSliderValues()\n"
                  "assert(values.vInvestment == 0 and values.vMoneyPool == 0)\n"
                  "values.vResearch = 2.5\n"
                  "values.vMoneyPool = values.vResearch * 2\n"
                  "resources = CResourceValues()\n"
                  "resources.vDailyBalance = -1.5\n"
                  "goods = CGoodsValues()\n"
                  "goods.vRareMaterials = 3\n"));
  const luabind::object globals = luabind::globals(m_State);
  const CSliderValues sliders = luabind::object_cast<CSliderValues>(globals["values"]);
  EXPECT_EQ(sliders.vResearch, 2.5f);
  EXPECT_EQ(sliders.vMoneyPool, 5.0f);
  EXPECT_EQ(sliders.vUpkeep, 0.0f);
  EXPECT_EQ(luabind::object_cast<CResourceValues>(globals["resources"]).vDailyBalance, -1.5f);
  EXPECT_EQ(luabind::object_cast<CGoodsValues>(globals["goods"]).vRareMaterials, 3.0f);
}

// Probes a test registers on the bases: a derived object passed where its base is taken.
int32_t TagIndex(const CCountryTag& tag) { return tag.GetIndex(); }
int32_t AgentCountry(const CAIAgent& agent) { return agent.GetCountryTag().GetIndex(); }
bool SubscriberTicks(CAISubscriber& subscriber) { return subscriber.WantTicks(); }
int32_t CommandType(const CCommand& command) { return command.GetType(); }

struct SProbeObjects
{
  CAISubscriber* minister = nullptr;
  CCommand* command = nullptr;
};
SProbeObjects s_Probe;

kestrel_lua::CNullTag MakeNullTag() { return {}; }
CAISubscriber* GetMinister() { return s_Probe.minister; }
CCommand* GetCommand() { return s_Probe.command; }

TEST_F(LuaApiTest, DerivedObjectsReachLuaWithTheirOwnClassAndAnswerWhatTheirBaseTakes)
{
  CTorAI ai(CCountryTag("AAA", 7));
  ASSERT_NE(ai.GetForeignMinister(), nullptr);
  CChangeLawCommand command;
  s_Probe = {ai.GetForeignMinister(), &command};
  luabind::bind_class_info(m_State);
  luabind::module(m_State, "probe")[(luabind::def("TagIndex", &TagIndex), luabind::def("AgentCountry", &AgentCountry),
                                     luabind::def("SubscriberTicks", &SubscriberTicks),
                                     luabind::def("CommandType", &CommandType), luabind::def("NullTag", &MakeNullTag),
                                     luabind::def("Minister", &GetMinister), luabind::def("Command", &GetCommand))];
  EXPECT_TRUE(Run("local tag = probe.NullTag()\n"
                  "assert(class_info(tag).name == 'CNullTag')\n"
                  "assert(probe.TagIndex(tag) == 0)\n"));
  EXPECT_TRUE(Run("minister = probe.Minister()"));
  EXPECT_TRUE(Run("assert(class_info(minister).name == 'CAIForeignMinister')"));
  EXPECT_TRUE(Run("assert(probe.AgentCountry(minister) == 7)"));
  EXPECT_TRUE(Run("assert(probe.SubscriberTicks(minister) == " +
                  std::string(ai.GetForeignMinister()->WantTicks() ? "true" : "false") + ")"));
  EXPECT_TRUE(Run("local command = probe.Command()\n"
                  "assert(class_info(command).name == 'CChangeLawCommand')\n"
                  "assert(probe.CommandType(command) == " +
                  std::to_string(command.GetType()) + ")\n"));
  // Unrelated classes are told apart.
  EXPECT_FALSE(Run("probe.AgentCountry(probe.NullTag())"));
  s_Probe = {};
  CCurrentGameState::DestroyInstance();
}

TEST(LuaApiStateTest, ACoroutinesStateGetsLuabindsErrorAndAStateClosesWithItsRegistration)
{
  lua_State* state = LuaInterface::CreateState();
  ASSERT_NE(state, nullptr);
  lua_State* thread = lua_newthread(state);
  try
  {
    RegisterLuaInterface(thread);
    ADD_FAILURE() << "a coroutine's state took the registration";
  }
  catch (const std::runtime_error& error)
  {
    EXPECT_STREQ(error.what(), "luabind::open() must be called with the main thread lua_State*");
  }
  lua_close(state);
  // Registered states are closed whole (the sanitizer's leak check sees what is left).
  for (int i = 0; i < 2; ++i)
  {
    lua_State* registered = LuaInterface::CreateState();
    RegisterLuaInterface(registered);
    EXPECT_TRUE(LuaInterface::RunText(registered, "local values = CSliderValues() values.vUpkeep = 1", "=test"));
    lua_close(registered);
  }
}

class LuaApiModTest : public TempFoldersTest
{
protected:
  void SetUp() override { MountRoot("luaapi_test_"); }
  void TearDown() override
  {
    DestroyDirectorySettings();
    Unmount();
  }
};

TEST_F(LuaApiModTest, TheModQueriesAreStaticsOfTheAIClassAndNoGlobals)
{
  lua_State* state = LuaInterface::CreateState();
  RegisterGameLua(state);
  auto run = [state](const std::string& script) { return LuaInterface::RunText(state, script.c_str(), "=test"); };
  EXPECT_TRUE(run("assert(HasUserExtension == nil and HasCommonExtension == nil)\n"
                  "assert(GetModDirectory == nil and GetCommonModDirectory == nil)\n"
                  "assert(CAI.HasUserExtension() == false and CAI.HasCommonExtension() == false)\n"));
  Put("mod/m.mod", "x");
  CDirectorySettings* settings = CreateDirectorySettings();
  auto directories = [&] {
    EXPECT_TRUE(run("script, common = CAI.GetModDirectory(), CAI.GetCommonModDirectory()"));
    const luabind::object globals = luabind::globals(state);
    return std::make_pair(luabind::object_cast<CString>(globals["script"]),
                          luabind::object_cast<CString>(globals["common"]));
  };
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*settings, "m", {{"extend", "script"}, {"extend", "common"}}));
  EXPECT_TRUE(run("assert(CAI.HasUserExtension() == true and CAI.HasCommonExtension() == true)"));
  EXPECT_EQ(directories(), std::make_pair(CString("mod/m/script"), CString("mod/m/common")));
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*settings, "m", {{"replace", "script"}, {"replace", "common"}}));
  EXPECT_TRUE(run("assert(CAI.HasUserExtension() == false and CAI.HasCommonExtension() == true)"));
  EXPECT_EQ(directories(), std::make_pair(CString("mod/m/script"), CString("mod/m/common")));
  lua_close(state);
}
} // namespace
