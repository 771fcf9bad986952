/*
 * Runs small Lua scripts against the game's registered bindings and checks the answers against
 * values worked out in C++ from the same live objects. Four fixtures set the scene: a bare
 * registered state, a temporary folder root for the mod queries, a five-country table with an AI
 * for EGT, and the sample game with LKL played here. Scripts and C++ share data through Lua
 * globals: the C++ side puts object pointers in, and the scripts leave results there to be cast
 * back. Orders given by scripts are read back as posted commands, which are taken from the session
 * and not run unless the case executes them itself. Objects lent to a state belong to C++, so each
 * state is closed before the AI object its globals refer to is deleted.
 */
#include "lua_ai.h"

#include "lua_ai_local.h"
#include "luaapimanifest.h"
#include "luaconstants.h"
#include "placeholders.h"

#include "ai/ai.h"
#include "ai/aiforeignminister.h"
#include "ai/aiministers.h"
#include "ai/ainuclearminister.h"
#include "ai/aiproductionminister.h"
#include "ai/aistrategy.h"
#include "ai/scriptrecords.h"
#include "application/startup.h"
#include "commands/commandprototypes.h"
#include "commands/countrycommands.h"
#include "commands/preparewarcommand.h"
#include "commands/provinceeconomycommand.h"
#include "commands/productioncommands.h"
#include "commands/researchcommands.h"
#include "commands/unitcommands.h"
#include "config/defines.h"
#include "config/directorysettings.h"
#include "core/random.h"
#include "country/controller.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/distributionsetting.h"
#include "economy/economybuildings.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "technology/technologystatus.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/law.h"
#include "diplomacy/declarewaraction.h"
#include "diplomacy/diplomacystatus.h"
#include "economy/goodspool.h"
#include "diplomacy/traderoute.h"
#include "diplomacy/diplomaticactioncommand.h"
#include "diplomacy/diplomaticactions.h"
#include "kestrellib/net/sessiontesting.h"
#include "lua/luainterface.h"
#include "map/provincetemplate.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "net/sessionconnection.h"
#include "nuclear/nuclearforces.h"
#include "province/province.h"
#include "province/surroundings.h"
#include "map/continent.h"
#include "map/region.h"
#include "script/keywords.h"
#include "source/commands/twoplayerstest.h"
#include "source/config/directorysettingsaccess.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "technology/technology.h"
#include "support/aiobject.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/ideologies.h"
#include "support/scriptio.h"
#include "support/testfolders.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/unitlist.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <luabind/class_info.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/function.hpp>
#include <luabind/object.hpp>

#include <fstream>
#include <span>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace
{
using luabind::detail::class_rep;

class LuaApiTest : public ::testing::Test
{
protected:
  // The state is made anew for each case, so globals left by one script cannot reach the next
  // case. Only the registration is set up here; no country table or session exists, and a case
  // that needs game objects makes them itself.
  void SetUp() override
  {
    m_State = LuaInterface::CreateState();
    ASSERT_NE(m_State, nullptr);
    RegisterLuaInterface(m_State);
  }
  void TearDown() override { lua_close(m_State); }

  // Hands back whether the text ran, without recording a failure of its own, so a case can also
  // expect a script to fail. Globals the script sets stay in the state and can be read afterwards;
  // its locals are gone once the text has run.
  bool Run(const std::string& script) { return LuaInterface::RunText(m_State, script.c_str(), "=test"); }

  // The names of every registered class.
  std::set<std::string> ClassNames()
  {
    std::set<std::string> names;
    // A default-built luabind iterator serves as the end mark. The cast throws when an entry is
    // not text, so an unexpected entry ends the case instead of being dropped from the set.
    for (luabind::iterator i(luabind::get_class_names(m_State)), end; i != end; ++i)
      names.insert(luabind::object_cast<std::string>(*i));
    return names;
  }

  // The class registered under the global name; null when the global is none of them.
  class_rep* ClassOf(const std::string& name)
  {
    // The check against the registered names comes first because the cast below trusts its input:
    // a global holding some other userdata would otherwise be read as a class record.
    if (ClassNames().count(name) == 0)
      return nullptr;
    lua_getglobal(m_State, name.c_str());
    // luabind keeps its class record inside the userdata itself, so the block's address is the
    // record. The pointer stays usable after the pop because the global still refers to the
    // userdata, but only as long as the state is open.
    class_rep* rep = lua_isuserdata(m_State, -1) ? static_cast<class_rep*>(lua_touserdata(m_State, -1)) : nullptr;
    lua_pop(m_State, 1);
    return rep;
  }

  lua_State* m_State = nullptr;
};

TEST(LuaApiDeclarationTest, EveryClassIsDeclaredOnceInTheManifestsOrder)
{
  // The declarations are gathered without a Lua state, so order and completeness are checked apart
  // from the registration itself.
  kestrel_lua::CLuaDeclarations declarations;
  kestrel_lua::DeclareAll(declarations);
  EXPECT_TRUE(declarations.IsComplete());
  const std::vector<ManifestRow> classes = ReadManifest("classes.tsv");
  // This has to stop the case on a mismatch: the loop below uses the manifest's row number as an
  // index into the declarations.
  ASSERT_EQ(classes.size(), kestrel_lua::LUA_CLASS_COUNT);
  for (size_t i = 0; i < classes.size(); ++i)
  {
    // A slot that nobody filled gives a null name. It is swapped for a text so that the failure
    // reports the class by its place, counted from 1, instead of comparing a null pointer with a
    // string.
    const char* name = declarations.GetName(i);
    EXPECT_EQ(name != nullptr ? name : "(none)", classes[i][0]) << "class " << i + 1;
  }
  // A base is registered before every class that derives from it.
  std::set<std::string> registered;
  for (const ManifestRow& row : classes)
  {
    // The third column names the base, with a dash for none. Luabind needs the base known when a
    // derived class is registered, which is why the row order matters and not only the set of
    // names.
    if (row[2] != "-")
    {
      EXPECT_EQ(registered.count(row[2]), 1u) << row[0] << " before its base " << row[2];
    }
    // Added after the check on its own row, so a class that named itself as its base would be
    // reported too.
    registered.insert(row[0]);
  }
}

TEST_F(LuaApiTest, AFreshStateHasTheManifestsClassesWithTheirBoundTypesAndBases)
{
  std::set<std::string> expected;
  std::vector<std::string> placeholders;
  for (const ManifestRow& row : ReadManifest("classes.tsv"))
  {
    // Four columns are required before the cells are read. This case uses the first three: the Lua
    // name, the bound C++ type and the bases.
    ASSERT_EQ(row.size(), 4u);
    expected.insert(row[0]);
    // Stops at the first class that is absent, since the following checks read through the
    // pointer.
    const class_rep* rep = ClassOf(row[0]);
    ASSERT_NE(rep, nullptr) << row[0];
    EXPECT_STREQ(rep->name(), row[0].c_str());
    // A type still to come is stood in for by a type of the binding's own, of the same name; a game class whose
    // constructor takes what scripts cannot pass is made by a maker derived from it.
    const std::string type = rep->type().name();
    // Three outcomes are told apart by the type's name. For a row whose second column is CFoo,
    // "kestrel_lua::CFoo" counts as a placeholder, "kestrel_lua::CFooMaker" is accepted as it is,
    // and anything else has to be exactly "CFoo".
    if (type == "kestrel_lua::" + row[1])
    {
      placeholders.push_back(row[0]);
    }
    else if (type != "kestrel_lua::" + row[1] + "Maker")
    {
      EXPECT_EQ(type, row[1]) << row[0];
    }
    // The bases are joined with commas and without spaces, as the manifest writes them: two bases
    // A and B give "A,B", and an empty list is compared as the dash.
    std::string bases;
    for (const class_rep* base : rep->bases())
      bases += (bases.empty() ? "" : ",") + std::string(base->name());
    EXPECT_EQ(bases.empty() ? "-" : bases, row[2]) << row[0];
  }
  // Nothing else is a class.
  const std::set<std::string> globals = ClassNames();
  // Comparing whole sets works in both directions: a class missing from the state and a class
  // missing from the manifest both show up.
  EXPECT_EQ(globals, expected);
  EXPECT_LT(placeholders.size(), expected.size());
}

TEST_F(LuaApiTest, TheConstantsAreTheManifestsWithTheGamesValues)
{
  // The key takes in class, block, name and value together. A repeated entry makes emplace return
  // false and is reported by name, where a plain insertion would quietly merge the two.
  std::set<std::tuple<std::string, std::string, std::string, int32_t>> declared;
  for (const kestrel_lua::SLuaConstantBlock& block : kestrel_lua::GetLuaConstantBlocks())
    for (const auto& [name, value] : block.values)
      EXPECT_TRUE(declared.emplace(block.luaClass, block.block, name, value).second) << name;
  std::set<std::tuple<std::string, std::string, std::string, int32_t>> manifest;
  for (const ManifestRow& row : ReadManifest("constants.tsv"))
  {
    ASSERT_EQ(row.size(), 4u);
    manifest.emplace(row[0], row[1], row[2], std::stoi(row[3]));
    // Each row is also asked through Lua, so the registered value is checked and not only the
    // table it comes from. A row for _ECONOMY_ of CAI with 6 runs as "assert(CAI._ECONOMY_ == 6)".
    EXPECT_TRUE(Run("assert(" + row[0] + "." + row[2] + " == " + row[3] + ")")) << row[0] << "." << row[2];
  }
  EXPECT_EQ(declared, manifest);
  // The fixed count guards the manifest itself. Repeated rows would merge in the set and lower it,
  // and a row dropped from both sides at once would pass the comparison above but not this one.
  EXPECT_EQ(manifest.size(), 147u);

  std::map<std::string, std::set<int32_t>> valuesOf;
  for (const auto& [luaClass, block, name, value] : manifest)
    valuesOf[luaClass].insert(value);
  // Values are gathered as sets because several names may share one number. Here 5 is absent, so
  // _ECONOMY_ being 6 is a jump in the numbering and not a miscount.
  EXPECT_EQ(valuesOf["CAI"], (std::set<int32_t>{0, 1, 2, 3, 4, 6}));
  // The numbers fit together: a run from 0 to 78 has 79 values, and without 2, 16 and 44 that
  // leaves 76. Renumbering the constants to close the gaps would break this and the loop below.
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
  // The records are left in globals because the C++ side reads them after the script has ended.
  // The first assertion also pins that a new record starts at zero, which the later check on
  // vUpkeep, a field no script line writes, relies on as well.
  ASSERT_TRUE(Run("values = CSliderValues()\n"
                  "assert(values.vInvestment == 0 and values.vMoneyPool == 0)\n"
                  "values.vResearch = 2.5\n"
                  "values.vMoneyPool = values.vResearch * 2\n"
                  "resources = CResourceValues()\n"
                  "resources.vDailyBalance = -1.5\n"
                  "goods = CGoodsValues()\n"
                  "goods.vRareMaterials = 3\n"));
  const luabind::object globals = luabind::globals(m_State);
  // The cast copies the record out of Lua. The numbers used (2.5, 5, -1.5 and 3) are exact in a
  // float, so plain equality is enough after the trip through Lua's doubles.
  const CSliderValues sliders = luabind::object_cast<CSliderValues>(globals["values"]);
  EXPECT_EQ(sliders.vResearch, 2.5f);
  EXPECT_EQ(sliders.vMoneyPool, 5.0f);
  EXPECT_EQ(sliders.vUpkeep, 0.0f);
  EXPECT_EQ(luabind::object_cast<CResourceValues>(globals["resources"]).vDailyBalance, -1.5f);
  EXPECT_EQ(luabind::object_cast<CGoodsValues>(globals["goods"]).vRareMaterials, 3.0f);
}

// Probes a test registers on the bases: a derived object passed where its base is taken.
int32_t TagIndex(const CCountryTag& tag) { return tag.GetIndex(); }
// Takes the base by reference and reads the tag through it, so a wrong pointer adjustment between
// the derived object and this base would give a wrong index or crash.
int32_t AgentCountry(const CAIAgent& agent) { return agent.GetCountryTag().GetIndex(); }
bool SubscriberTicks(CAISubscriber& subscriber) { return subscriber.WantTicks(); }
int32_t CommandType(const CCommand& command) { return command.GetType(); }

struct SProbeObjects
{
  // Both pointers are borrowed from objects living in the body of one case, and are set back to
  // null there before those objects go.
  CAISubscriber* minister = nullptr;
  CCommand* command = nullptr;
};
// Kept at file scope because the getters below are plain functions without arguments, which have
// nowhere else to find the objects of the running case.
SProbeObjects s_Probe;

kestrel_lua::CNullTag MakeNullTag() { return {}; }
// The declared return type is the base. That is the point of the probe: Lua has to find the
// object's own class from the object, not from this signature.
CAISubscriber* GetMinister() { return s_Probe.minister; }
CCommand* GetCommand() { return s_Probe.command; }

TEST_F(LuaApiTest, DerivedObjectsReachLuaWithTheirOwnClassAndAnswerWhatTheirBaseTakes)
{
  // The tag's index 7 is an arbitrary mark that the script can recognise later when it asks for
  // the agent's country through the base class.
  CTorAI ai(CCountryTag("AAA", 7));
  ASSERT_NE(ai.GetForeignMinister(), nullptr);
  CChangeLawCommand command;
  s_Probe = {ai.GetForeignMinister(), &command};
  // Registers class_info in the state, which the scripts below use to ask an object for its class
  // name. It has to come before the first script that calls it.
  luabind::bind_class_info(m_State);
  // The inner parentheses matter: luabind joins the definitions with its own comma operator into
  // one argument, while bare commas in a subscript have a different meaning in newer C++
  // standards.
  luabind::module(m_State, "probe")[(luabind::def("TagIndex", &TagIndex), luabind::def("AgentCountry", &AgentCountry),
                                     luabind::def("SubscriberTicks", &SubscriberTicks),
                                     luabind::def("CommandType", &CommandType), luabind::def("NullTag", &MakeNullTag),
                                     luabind::def("Minister", &GetMinister), luabind::def("Command", &GetCommand))];
  EXPECT_TRUE(Run("local tag = probe.NullTag()\n"
                  "assert(class_info(tag).name == 'CNullTag')\n"
                  "assert(probe.TagIndex(tag) == 0)\n"));
  // Stored in a global without "local", because the next three scripts are separate chunks and
  // would not see a local of this one.
  EXPECT_TRUE(Run("minister = probe.Minister()"));
  EXPECT_TRUE(Run("assert(class_info(minister).name == 'CAIForeignMinister')"));
  EXPECT_TRUE(Run("assert(probe.AgentCountry(minister) == 7)"));
  // The expected answer is written into the script as a Lua literal, so the line becomes a
  // comparison with true or false depending on what the object says in C++.
  EXPECT_TRUE(Run("assert(probe.SubscriberTicks(minister) == " +
                  std::string(ai.GetForeignMinister()->WantTicks() ? "true" : "false") + ")"));
  EXPECT_TRUE(Run("local command = probe.Command()\n"
                  "assert(class_info(command).name == 'CChangeLawCommand')\n"
                  "assert(probe.CommandType(command) == " +
                  std::to_string(command.GetType()) + ")\n"));
  // Unrelated classes are told apart.
  EXPECT_FALSE(Run("probe.AgentCountry(probe.NullTag())"));
  // The pointers are cleared while the AI and the command still exist, so later probes cannot
  // reach objects of a case that has ended.
  s_Probe = {};
  CCurrentGameState::DestroyInstance();
}

TEST(LuaApiStateTest, ACoroutinesStateGetsLuabindsErrorAndAStateClosesWithItsRegistration)
{
  lua_State* state = LuaInterface::CreateState();
  ASSERT_NE(state, nullptr);
  // The new thread is left on the main state's stack, which keeps the collector from taking it. It
  // belongs to that state and goes with it, so only the main state is closed.
  lua_State* thread = lua_newthread(state);
  try
  {
    // luabind reports this by throwing, not through Lua's error handling. Reaching the next line
    // means the registration went through on a coroutine, which is recorded as a failure.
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
  // The settings go before the folder root they were built over is unmounted.
  void TearDown() override
  {
    DestroyDirectorySettings();
    Unmount();
  }
};

TEST_F(LuaApiModTest, TheModQueriesAreStaticsOfTheAIClassAndNoGlobals)
{
  lua_State* state = LuaInterface::CreateState();
  // Uses the entry point that registers into an existing state for the game. The questions are
  // first asked while no directory settings exist, so they have to answer false in that condition
  // instead of failing.
  RegisterGameLua(state);
  auto run = [state](const std::string& script) { return LuaInterface::RunText(state, script.c_str(), "=test"); };
  EXPECT_TRUE(run("assert(HasUserExtension == nil and HasCommonExtension == nil)\n"
                  "assert(GetModDirectory == nil and GetCommonModDirectory == nil)\n"
                  "assert(CAI.HasUserExtension() == false and CAI.HasCommonExtension() == false)\n"));
  // A small file is enough here, since the mod's entries are handed over directly below and not
  // parsed from this text.
  Put("mod/m.mod", "x");
  CDirectorySettings* settings = CreateDirectorySettings();
  // Runs the script and reads both globals afresh at each call, so the two checks cannot see each
  // other's result. The reference to the globals table lives only inside the call and is therefore
  // released before the state is closed.
  auto directories = [&] {
    EXPECT_TRUE(run("script, common = CAI.GetModDirectory(), CAI.GetCommonModDirectory()"));
    const luabind::object globals = luabind::globals(state);
    return std::make_pair(luabind::object_cast<CString>(globals["script"]),
                          luabind::object_cast<CString>(globals["common"]));
  };
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*settings, "m", {{"extend", "script"}, {"extend", "common"}}));
  EXPECT_TRUE(run("assert(CAI.HasUserExtension() == true and CAI.HasCommonExtension() == true)"));
  EXPECT_EQ(directories(), std::make_pair(CString("mod/m/script"), CString("mod/m/common")));
  // With "replace" the two questions part: the script folder no longer counts as an extension
  // while the common folder still does. The folder names themselves stay the same in both modes.
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*settings, "m", {{"replace", "script"}, {"replace", "common"}}));
  EXPECT_TRUE(run("assert(CAI.HasUserExtension() == false and CAI.HasCommonExtension() == true)"));
  EXPECT_EQ(directories(), std::make_pair(CString("mod/m/script"), CString("mod/m/common")));
  lua_close(state);
}

// What the foreign minister's script reaches through the registration: EGT's AI among the sample world's four
// countries and the rebels, all posting into one local session that takes only valid commands. Every
// placeholder kind of action is allowed.
// A script's answer, as tostring writes it, against the game's own value.
struct SAnswer
{
  // The body of a Lua function, which may hold several statements but has to return its answer. It
  // is joined in front of the closing words on the same line, so it must not end in a Lua comment.
  // As a bare pointer it also has to outlive the case table; literals do.
  const char* script;
  // An owned string, because many answers are put together at run time from the game's own values.
  std::string expected;
};
void ExpectScriptAnswers(lua_State* state, std::span<const SAnswer> cases)
{
  // The cases run in order in one state, so a case sees what earlier ones changed in globals or
  // shared objects. Some tables in the cases below depend on that order.
  for (const SAnswer& c : cases)
  {
    // The text "return 1.5" becomes "answer = tostring((function() return 1.5 end)())" and leaves
    // "1.5". Should the function return several values, as pcall does, tostring writes the first.
    const std::string script = std::string("answer = tostring((function() ") + c.script + " end)())";
    // Loading and running are joined because both leave exactly one message on the stack when they
    // do not succeed, so a single pop restores the stack in either case.
    if (luaL_loadstring(state, script.c_str()) != LUA_OK || lua_pcall(state, 0, 0, 0) != LUA_OK)
    {
      ADD_FAILURE() << c.script << ": " << lua_tostring(state, -1);
      lua_pop(state, 1);
      // The comparison is skipped after an error, since the global would still hold the answer of
      // the case before.
      continue;
    }
    EXPECT_EQ(luabind::object_cast<std::string>(luabind::globals(state)["answer"]), c.expected) << c.script;
  }
}
// A number as Lua's tostring writes it.
std::string LuaNumber(double number)
{
  // Fourteen digits, a sign, a point and an exponent fit easily into 32 characters. With this
  // format 10.0 is written "10" and 2.5 is written "2.5", so expected texts must not carry a
  // trailing ".0".
  char text[32];
  std::snprintf(text, sizeof text, "%.14g", number);
  return std::string(text);
}

class LuaApiMinisterTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    // The order fixes the indices the cases use: WMA is 1, LKL 2, EGT 3, DUN 4 and REB 5. Adding a
    // country anywhere but at the end would shift what Tag(3) and the others mean.
    MakeCountryTable({"WMA", "LKL", "EGT", "DUN", "REB"});
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1936.1.1.0"));
    // The built kinds find every country able to pay, not too neutral and without a diplomat under way.
    for (int32_t index = 1; index <= 5; ++index)
    {
      // The loop runs over the rebels as well and includes each country's relation with itself,
      // which keeps the setup free of special cases.
      CCountry& country = *Tag(index).GetCountry();
      country.SetDiploInfluence(CFixedPoint(20));
      country.SetNeutrality(CFixedPoint());
      for (int32_t other = 1; other <= 5; ++other)
        country.GetRelation(Tag(other)).SetLastSendDiplomatDate(CTorDate::FromText("1900.1.1.0"));
    }
    RegisterCommandPrototypes();
    m_Session = MakeLocalSession();
    m_Session->SetMachineId(CSession::FIRST_MACHINE_ID);
    // This answer is a global hook and not part of the fixture, so it outlasts the case unless it
    // is taken back in TearDown.
    SetDiplomaticActionAvailability([](const CDiplomaticAction&) { return 3; });
    // One controller serves the five countries. It is tied to the session by a bare pointer, so
    // the session has to live longer than the controller.
    m_Controller = std::make_unique<CController>(m_Session.get());
    for (int32_t index = 1; index <= 5; ++index)
      Tag(index).GetCountry()->SetController(m_Controller.get());
    m_AI = GiveAIObject(Tag(3));
    m_State = LuaInterface::CreateState();
    RegisterLuaInterface(m_State);
    // The scripts start from this one global and reach the country, its AI and its strategy
    // through it. Lua gets a pointer only; the minister stays with the AI object.
    luabind::globals(m_State)["minister"] = m_AI->GetForeignMinister();
  }

  void TearDown() override
  {
    // The state is closed first because its globals hold pointers to the minister and to whatever
    // a case lent it. The countries then let go of the controller, which is destroyed only later
    // together with the fixture, and the databases go last because the steps before still look
    // countries up in them.
    lua_close(m_State);
    SetDiplomaticActionAvailability(nullptr);
    DeleteAIObject(m_AI);
    ClearAISubscriptions();
    for (int32_t index = 1; index <= 5; ++index)
      Tag(index).GetCountry()->SetController(nullptr);
    ClearCommandPrototypes();
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  // Goes through the country database, so it can be used only between the making of the table and
  // the teardown that destroys it.
  static CCountryTag Tag(int32_t index) { return CCountryDataBase::GetInstance()->GetCountry(index)->GetCountryTag(); }
  // Differs from the bare fixture's runner: it records a failure with Lua's own message. A case
  // that expects a script error therefore has to catch it inside the script with pcall.
  bool Run(const std::string& script)
  {
    if (luaL_loadstring(m_State, script.c_str()) != LUA_OK || lua_pcall(m_State, 0, 0, 0) != LUA_OK)
    {
      ADD_FAILURE() << lua_tostring(m_State, -1);
      lua_pop(m_State, 1);
      return false;
    }
    return true;
  }

  void ExpectAnswers(std::span<const SAnswer> cases) { ExpectScriptAnswers(m_State, cases); }

  // What the countries posted since the last call, as the machines receive it.
  std::vector<std::unique_ptr<CCommand>> Posted()
  {
    return TakeDueCommands(*m_Session);
  }

  // Members are destroyed in reverse order, so the controller declared next goes before the
  // session whose pointer it was given. Swapping the two declarations would turn that round.
  std::unique_ptr<CSession> m_Session;
  std::unique_ptr<CController> m_Controller;
  CTorAI* m_AI = nullptr;
  lua_State* m_State = nullptr;
};

TEST_F(LuaApiMinisterTest, TagsAreEqualByIndexPrintTheirLettersAndTheNullTagNamesNoCountry)
{
  // The two predicates are independent. The rebels' tag is not real, while the null tag counts as
  // real although it is not valid. Lookup ignores case, and an unknown name gives the null tag,
  // index 0 and printed as three dashes, instead of an error.
  EXPECT_TRUE(Run("local egt, dun = CCountryDataBase.GetTag('egt'), CCountryDataBase.GetTag('DUN')\n"
                  "assert(egt == minister:GetCountryTag() and egt ~= dun)\n"
                  "assert(tostring(egt) == 'EGT' and egt:GetTag() == 'EGT' and egt:GetIndex() == 3)\n"
                  "assert(egt:IsValid() and egt:IsReal() and not CCountryDataBase.GetTag('REB'):IsReal())\n"
                  "local none = CCountryDataBase.GetTag('ZZZ')\n"
                  "assert(none:GetTag() == '---' and none:GetIndex() == 0 and not none:IsValid())\n"
                  "local null = CNullTag()\n"
                  "assert(tostring(null) == '---' and not null:IsValid() and null:IsReal())\n"
                  "assert(null ~= egt and null == none and none == CNullTag())\n"));
}

TEST_F(LuaApiMinisterTest, TheScriptWalksTheNeighboursAndReadsRelationsAndTheStrategy)
{
  CCountry& egt = *Tag(3).GetCountry();
  // The order of adding is the order the script must see: it joins the names as it walks and
  // expects "LKL DUN".
  egt.GetNeighbours().Append(Tag(2));
  egt.GetNeighbours().Append(Tag(4));
  egt.GetAIStrategy().AddBefriend(Tag(4), 30);
  egt.GetAIStrategy().AddThreat(Tag(2), 20);
  // A relation is kept per direction. Access is set on EGT's record about DUN only, so the script
  // finds it when asking for EGT and DUN and does not find it when asking the other way round.
  egt.GetRelation(Tag(4)).SetMilitaryAccess(true);
  // The second argument of the assertion on the names is only the message shown on failure. A
  // relation asked for with the null tag answers nil, and Exists is false here because EGT owns no
  // province in this setup.
  EXPECT_TRUE(Run("local country = minister:GetCountry()\n"
                  "local egt = country:GetCountryTag()\n"
                  "local names = {}\n"
                  "for tag in country:GetNeighbours() do names[#names + 1] = tostring(tag) end\n"
                  "assert(table.concat(names, ' ') == 'LKL DUN', table.concat(names, ' '))\n"
                  "local strategy = country:GetStrategy()\n"
                  "local lkl, dun = CCountryDataBase.GetTag('LKL'), CCountryDataBase.GetTag('DUN')\n"
                  "assert(strategy:GetCountryTag() == egt)\n"
                  "assert(strategy:GetFriendliness(dun) == 30 and strategy:GetFriendliness(lkl) == 0)\n"
                  "assert(strategy:GetThreat(lkl) == 20 and strategy:GetAntagonism(lkl) == 0)\n"
                  "assert(not strategy:IsPreparingWar() and not strategy:IsPreparingWarWith(lkl))\n"
                  "assert(strategy:GetWarScoreWith(lkl) == -1)\n"
                  "local ai = minister:GetOwnerAI()\n"
                  "assert(ai:GetCountry():GetCountryTag() == egt and minister:WantTicks())\n"
                  "local access = ai:GetRelation(egt, dun)\n"
                  "assert(access:HasMilitaryAccess() and not access:HasAlliance() and not access:HasWar())\n"
                  "assert(access:GetFloatValue() == 0)\n"
                  "assert(not ai:GetRelation(dun, egt):HasMilitaryAccess())\n"
                  "assert(ai:GetRelation(CNullTag(), dun) == nil)\n"
                  "assert(not country:IsAtWar() and not country:Exists())\n"));
  // What a walk hands out are copies: the list may change after it.
  egt.GetNeighbours().RemoveAll();
  // The loop body raises an error, so the script passes only when the walk yields nothing. This
  // also covers an iterator that has to end at its very first step.
  EXPECT_TRUE(Run("for tag in minister:GetCountry():GetNeighbours() do error('an empty list') end"));
}

TEST_F(LuaApiMinisterTest, TheScriptWalksTheSpyCardsTheirActionsAndAPresencesEntries)
{
  // Card 7 has two actions and card 9 has none, so walking the database gives the values 70 and 90
  // but only the times 2 and 5, both from card 7.
  CSpyCardDatabase::AccessInstance().Load(*MakeReader(
      "spy_card = { id = 7 value = 70 gender = male skillmin = 1 skillmax = 2\n"
      "  action = { desc = watch time = 2 chance = 30 } action = { desc = burn time = 5 chance = 10 } }\n"
      "spy_card = { id = 9 value = 90 gender = female skillmin = 1 skillmax = 2 }\n"));
  CCountry& egt = *Tag(3).GetCountry();
  // The ids are added against the database's order on purpose. With skill set to id + 1 the
  // country's walk must read "9/10 7/8", which shows that it follows the country's list and not
  // the database.
  for (const int32_t id : {9, 7})
  {
    auto card = std::make_unique<CSpyCard>(id);
    card->SetSkill(id + 1);
    egt.AddSpyCard(std::move(card));
  }
  CSpyPresence& presence = *egt.GetSpyPresence(Tag(2));
  // The card ids 7 and 9 are what the script reads back at positions 0 and 1 of the presence's
  // list.
  presence.AddCard(CString("watch"), 7, 1, 8, CTorDate());
  presence.AddCard(CString("burn"), 9, 2, 10, CTorDate());
  luabind::globals(m_State)["presence"] = &presence;
  // The list of a presence is handed out as a copy: writing 1 to position 0 leaves the next
  // fetched list at 7. Reading position 2 of a list of two has to raise a Lua error, which the
  // inner pcall turns into false.
  EXPECT_TRUE(Run("local seen = {}\n"
                  "for card in minister:GetCountry():GetSpyCards() do\n"
                  "  seen[#seen + 1] = card:GetID() .. '/' .. card:GetSkill()\n"
                  "end\n"
                  "assert(table.concat(seen, ' ') == '9/10 7/8', table.concat(seen, ' '))\n"
                  "local values, times = {}, {}\n"
                  "assert(CSpyCardDatabase.AccessInstance():GetCard(7):GetID() == 7, 'by id')\n"
                  "for data in CSpyCardDatabase.AccessInstance():GetSpyCards() do\n"
                  "  values[#values + 1] = data:GetValue()\n"
                  "  for action in data:GetSpyActions() do times[#times + 1] = action:GetTime() end\n"
                  "end\n"
                  "assert(table.concat(values, ' ') == '70 90' and table.concat(times, ' ') == '2 5')\n"
                  "local cards = presence:GetCards()\n"
                  "assert(cards:GetAt(0) == 7 and cards:GetAt(1) == 9)\n"
                  "cards:SetAt(0, 1)\n"
                  "assert(presence:GetCards():GetAt(0) == 7, 'a copy')\n"
                  "assert(not pcall(function() return cards:GetAt(2) end), 'past the end')\n"));
  // The database is shared by the whole program, so the two cards are dropped here and do not
  // reach other cases.
  CSpyCardDatabase::DestroyInstance();
}

TEST_F(LuaApiMinisterTest, TheScriptCountsAUnitList)
{
  // Both units are without brigades. The division therefore counts as one army but as no division,
  // and the counts of regiments, ships and planes stay at zero.
  CUnit division(CUnit::KIND_DIVISION, Tag(3));
  CUnit fleet(CUnit::KIND_NAVY, Tag(3));
  CUnitList units;
  units.Append(&division);
  units.Append(&fleet);
  luabind::globals(m_State)["units"] = &units;
  EXPECT_TRUE(Run("assert(units:GetTotalAmountOfArmies() == 1 and units:GetTotalAmountOfDivisions() == 0)\n"
                  "assert(units:GetTotalNumOfRegiments() == 0 and units:GetTotalNumOfShips() == 0)\n"
                  "assert(units:GetTotalNumOfWarShips() == 0 and units:GetTotalNumOfTransports() == 0)\n"
                  "assert(units:GetTotalNumOfPlanes() == 0 and units:GetCount(nil) == 0)\n"
                  "assert(units:GetTotalManpowerStrength() ~= nil and units:GetTotalEquipmentStrength() ~= nil)\n"));
  // The list and its units end with this body, while the state lives on until TearDown. Emptying
  // the global leaves Lua without a pointer to them.
  luabind::globals(m_State)["units"] = luabind::object();
}

TEST_F(LuaApiMinisterTest, TheScriptAsksTheRulesOfTheCountrysFaction)
{
  CFaction faction(CString("allies_faction"));
  faction.ReadFile(*MakeReader("rule = { limited_war = yes }"));
  CCountry& egt = *Tag(3).GetCountry();
  // Setting the faction alone is not relied on: the rules are worked out again by the call after
  // it, and the same pair of steps is repeated when the faction is taken away. The faction is a
  // local object, so the country has to let go of it before the end.
  egt.SetFaction(&faction);
  egt.UpdateRules();
  const char* const script = "local rules = minister:GetCountry():GetRules()\n"
                             "return rules:GetValue(CRule._RULE_LIMITED_WAR_), rules:GetValue(CRule._RULE_NONE_)\n";
  // The script text returns two values, so it is wrapped in a function and called. That keeps it
  // one expression and its locals out of the globals.
  EXPECT_TRUE(Run("local war, none = (function() " + std::string(script) + " end)()\n"
                  "assert(war == true and none == false)\n"));
  egt.SetFaction(nullptr);
  egt.UpdateRules();
  EXPECT_TRUE(Run("local war = minister:GetCountry():GetRules():GetValue(CRule._RULE_LIMITED_WAR_)\n"
                  "assert(war == false)\n"));
  // The country's modifiers by slot, and a free key it has no value for. The table of definitions holds what the
  // tests before left in it: the radar's slot when it reaches that far, else its first.
  const bool defined = CModifierDefinition::GetCount() != 0;
  if (!defined)
    CModifierDefinition::CreateAll();
  // The slot used for writing is also given to the script as a number, so both sides ask for the
  // same entry whichever was chosen. With fewer definitions than the radar's slot needs, slot 0
  // takes its place.
  const int32_t slot = CModifierDefinition::GetCount() > MODIFIER_RADAR_LEVEL ? MODIFIER_RADAR_LEVEL : 0;
  // Raw fixed-point values are thousandths, so 1500 stands for 1.5. A key without a value is
  // expected to answer zero and not an error.
  Tag(3).GetCountry()->GetGlobalModifier().AddValue({CFixedPoint::FromRaw(1500), CModifierDefinition::Get(slot)});
  luabind::globals(m_State)["slot"] = slot;
  EXPECT_TRUE(Run("local modifier = minister:GetCountry():GetGlobalModifier()\n"
                  "radar = modifier:GetValueFlexible(slot)\n"
                  "none = modifier:GetValue(CString('no_such_key'))\n"));
  EXPECT_EQ(luabind::object_cast<CFixedPoint>(luabind::globals(m_State)["radar"]), CFixedPoint::FromRaw(1500));
  EXPECT_EQ(luabind::object_cast<CFixedPoint>(luabind::globals(m_State)["none"]), CFixedPoint());
  // Emptied before the definitions may be destroyed, since the value was added together with one
  // of them.
  Tag(3).GetCountry()->GetGlobalModifier().Clear();
  if (!defined)
    CModifierDefinition::DestroyAll();
}

TEST_F(LuaApiMinisterTest, TheScriptReadsAFactionsMembersGroupAndProgressAndACountrysPartiesAndPoint)
{
  // The ideologies are replaced by a small set of this case's own, so the group's position and the
  // parties are known numbers.
  CIdeologyDataBase::DestroyInstance();
  LoadIdeologies("allies = { position = { x = -100 y = 100 } faction = { tag = allies_faction } social_democrat = { } }\n"
                 "centre = { neutral = { } }\n");
  CFaction& faction = *CIdeologyDataBase::GetInstance()->GetFactionByKey(CString("allies_faction"));
  CCountry& egt = *Tag(3).GetCountry();
  CCountry& dun = *Tag(4).GetCountry();
  // The order of joining is what the script checks when it walks the members: EGT first, then DUN.
  // With ratings 30 and 10 the faction's progress must come out as 40.
  faction.AddMember(egt.GetCountryTag());
  faction.AddMember(dun.GetCountryTag());
  egt.SetMajorRating(CFixedPoint(30));
  dun.SetMajorRating(CFixedPoint(10));
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  // The popularity is set by the ideology's index and later asked for by the ideology itself. The
  // shares 60 and 40 add up to the expected total of 100.
  egt.GetPopularity().SetValue(ideologies.GetIdeology(CString("social_democrat"))->GetIndex(), CFixedPoint(60));
  egt.GetPopularity().SetValue(ideologies.GetIdeology(CString("neutral"))->GetIndex(), CFixedPoint(40));
  // The group stands at (-100, 100), so the differences are 3 and 4. The distance asked for here
  // is the squared one, 9 + 16 = 25, without taking a root.
  egt.GetAlignment().SetPosition(CFixedPoint(-97), CFixedPoint(104));
  luabind::object globals = luabind::globals(m_State);
  globals["faction"] = &faction;
  globals["popularity"] = &egt.GetPopularity();
  globals["alignment"] = &egt.GetAlignment();
  globals["social_democrat"] = ideologies.GetIdeology(CString("social_democrat"));
  // Results meant for C++ are set as globals in the middle of the script, while helper values such
  // as the members and the group stay local.
  EXPECT_TRUE(Run("assert(faction:IsValid())\n"
                  "assert(faction:GetFactionLeader() == minister:GetCountryTag())\n"
                  "local members = {}\n"
                  "for tag in faction:GetMembers() do members[#members + 1] = tag:GetTag() end\n"
                  "assert(#members == faction:GetNumberOfMembers() and members[1] == 'EGT' and members[2] == 'DUN')\n"
                  "local group = faction:GetIdeologyGroup()\n"
                  "tag, key, owner = faction:GetTag(), group:GetKey(), group:GetFaction():GetTag()\n"
                  "party_key, party_group = social_democrat:GetKey(), social_democrat:GetGroup():GetKey()\n"
                  "progress, share = faction:GetProgress(), faction:GetNormalizedProgress()\n"
                  "party, total = popularity:GetValue(social_democrat), popularity:CalculateTotalSum()\n"
                  "distance = alignment:GetDistanceFrom(group)\n"
                  "x, y = group:GetPosition().x, group:GetPosition().y\n"));
  // The texts and fixed-point values come back to be compared here: their classes have no comparison yet.
  const auto text = [&globals](const char* name) { return luabind::object_cast<CString>(globals[name]); };
  EXPECT_EQ(text("tag"), CString("allies_faction"));
  EXPECT_EQ(text("owner"), CString("allies_faction"));
  EXPECT_EQ(text("key"), CString("allies"));
  EXPECT_EQ(text("party_key"), CString("social_democrat"));
  EXPECT_EQ(text("party_group"), CString("allies"));
  const auto fixed = [&globals](const char* name) { return luabind::object_cast<CFixedPoint>(globals[name]); };
  EXPECT_EQ(fixed("progress"), CFixedPoint(40));
  EXPECT_EQ(fixed("share"), CFixedPoint(1)) << "the members hold all the world's strength";
  EXPECT_EQ(fixed("party"), CFixedPoint(60));
  EXPECT_EQ(fixed("total"), CFixedPoint(100));
  EXPECT_EQ(fixed("distance"), CFixedPoint(25)) << "3 x 3 + 4 x 4";
  EXPECT_EQ(fixed("x"), CFixedPoint(-100));
  EXPECT_EQ(fixed("y"), CFixedPoint(100));

  // The latest drift step's weight of a group, 0 before a step and for nil.
  const int32_t group = faction.GetIdeologyGroup()->GetIndex();
  EXPECT_TRUE(Run("before = alignment:GetLastDrift(faction:GetIdeologyGroup())\n"));
  std::vector<CFixedPoint>& weights = egt.GetAlignment().GetLastDriftWeights();
  // The weights are indexed by group, so the list is made one longer than the group's index before
  // that entry is written. The script's question before this step meets whatever the list was then
  // and has to answer zero.
  weights.assign(static_cast<size_t>(group) + 1, CFixedPoint());
  weights[static_cast<size_t>(group)] = CFixedPoint::FromRaw(1250);
  EXPECT_TRUE(Run("after, none = alignment:GetLastDrift(faction:GetIdeologyGroup()), alignment:GetLastDrift(nil)\n"));
  EXPECT_EQ(fixed("before"), CFixedPoint());
  EXPECT_EQ(fixed("after"), CFixedPoint::FromRaw(1250));
  EXPECT_EQ(fixed("none"), CFixedPoint());
  // The faction lets go of its members before the database that holds it is destroyed.
  faction.Reset();
  CIdeologyDataBase::DestroyInstance();
}

TEST_F(LuaApiMinisterTest, TheMinisterKeepsAndTheAIPostsClonesOfTheScriptsActions)
{
  // EGT holds access into LKL: giving it up is allowed, asking for it again is not, so only the first of the two
  // posts goes out.
  Tag(3).GetCountry()->GetRelation(Tag(2)).SetMilitaryAccess(true);
  // The alliance is changed to false after it was proposed, and the access is changed between two
  // posts. Both show whether a clone was taken at the call. Collecting twice at the end matters as
  // well: the first pass runs the finalisers and the second frees the memory, so a minister still
  // pointing at the script's object would be caught below.
  EXPECT_TRUE(Run("local egt, lkl, dun = minister:GetCountryTag(), CCountryDataBase.GetTag('LKL'),"
                  " CCountryDataBase.GetTag('DUN')\n"
                  "local ai = minister:GetOwnerAI()\n"
                  "local alliance = CAllianceAction.Create(egt, dun)\n"
                  "assert(alliance:GetValue() and alliance:IsSelectable())\n"
                  "minister:Propose(alliance, 60)\n"
                  "alliance:SetValue(false)\n"
                  "local access = CMilitaryAccessAction.Create(egt, lkl)\n"
                  "access:SetValue(false)\n"
                  "ai:PostAction(access)\n"
                  "access:SetValue(true)\n"
                  "ai:PostAction(access)\n"
                  "ai:PostAction(CNapAction.Create(egt, lkl))\n"
                  "minister:ProposeWar(dun, 40.5)\n"
                  "assert(minister:GetProposedWarTarget() == dun)\n"
                  "minister:ClearWarProposal()\n"
                  "assert(not minister:GetProposedWarTarget():IsValid())\n"
                  "assert(minister:PercOccupied(egt) == 0)\n"
                  "alliance, access = nil, nil collectgarbage() collectgarbage()\n"));
  const CAIForeignMinister& minister = *m_AI->GetForeignMinister();
  // Stops here when nothing was kept, as the next checks read through the proposal.
  ASSERT_NE(minister.GetProposal(), nullptr);
  EXPECT_EQ(minister.GetProposal()->GetKindKeyword(), KEYWORD_ALLIANCEACTION);
  EXPECT_TRUE(minister.GetProposal()->GetValue()) << "the clone taken when proposed";
  EXPECT_EQ(minister.GetProposalScore(), 60.0f);
  const std::vector<std::unique_ptr<CCommand>> posted = Posted();
  // Three posts were made: giving up the access, asking for it again and the pact. The middle one
  // is refused, so the pact is found at position 1.
  ASSERT_EQ(posted.size(), 2u);
  const auto action = [&posted](size_t i) -> const CDiplomaticAction& {
    // The cast to a reference throws if a posted command is of another kind, so the action is not
    // read from a wrong object.
    return dynamic_cast<const CDiplomaticActionCommand&>(*posted[i]).GetAction();
  };
  EXPECT_EQ(action(0).GetKindKeyword(), KEYWORD_MILACCESS);
  EXPECT_FALSE(action(0).GetValue()) << "a cancellation, cloned before the script changed its value";
  EXPECT_EQ(action(1).GetKindKeyword(), KEYWORD_NAP);
  EXPECT_EQ(action(1).GetActor(), Tag(3));
  EXPECT_EQ(action(1).GetRecipient(), Tag(2));

  // Each factory's action is of its own class where the kind has one.
  luabind::bind_class_info(m_State);
  EXPECT_TRUE(Run("local egt, dun = minister:GetCountryTag(), CCountryDataBase.GetTag('DUN')\n"
                  "assert(class_info(CDeclareWarAction.Create(egt, dun)).name == 'CDeclareWarAction')\n"
                  "assert(class_info(CNapAction.Create(egt, dun)).name == 'CNapAction')\n"));
}

// The sample world's minister script: of three neighbours at peace the friendly one is offered an alliance scored
// by friendliness over threat, which beats the pact that the threatening one gets. A judge without an AI scores
// nothing.
TEST_F(LuaApiMinisterTest, TheSampleMinisterScriptProposesTheBestOfItsNeighbours)
{
  std::ifstream file(std::string(KESTREL_DATA_DIR) + "/script/ai_country.lua", std::ios::binary);
  const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A file that could not be opened gives an empty text, and an empty Lua text runs without error.
  // This check keeps a wrong path from looking like a script that loaded.
  ASSERT_FALSE(script.empty());
  ASSERT_TRUE(LuaInterface::RunText(m_State, script.c_str(), "=script/ai_country.lua"));
  CCountry& egt = *Tag(3).GetCountry();
  for (const int32_t neighbour : {2, 4})
    egt.GetNeighbours().Append(Tag(neighbour));
  // LKL has friendliness 80 and no threat, so its alliance scores 80, the number checked at the
  // end. DUN has only the threat of 120 and gets the lesser offer.
  egt.GetAIStrategy().AddBefriend(Tag(2), 80);
  egt.GetAIStrategy().AddThreat(Tag(4), 120);
  // It walks only countries that exist: EGT holds one province.
  egt.GetOwnedProvinceList().Append(1);
  // The other entry points are called directly with nil where they get no object, to show that the
  // script copes with that: without an AI the judge gives 0, and a decision is weighed as 1.
  EXPECT_TRUE(Run("ForeignMinister_Tick(minister)\n"
                  "assert(DiploScore_PeaceAction(nil, minister:GetCountryTag(), CNullTag(), nil) == 0)\n"
                  "assert(ForeignMinister_EvaluateDecision(minister, nil, nil) == 1)\n"
                  "ForeignMinister_OnWar(minister, CCountryDataBase.GetTag('LKL'), minister:GetCountryTag(), nil)\n"));
  const CAIForeignMinister& minister = *m_AI->GetForeignMinister();
  ASSERT_NE(minister.GetProposal(), nullptr);
  EXPECT_EQ(minister.GetProposal()->GetKindKeyword(), KEYWORD_ALLIANCEACTION);
  EXPECT_EQ(minister.GetProposal()->GetRecipient(), Tag(2));
  EXPECT_EQ(minister.GetProposalScore(), 80.0f);
}

// The strategy is every machine's: a script's preparation reaches it only as the command that all execute.
TEST_F(LuaApiMinisterTest, TheScriptsWarPreparationsArePostedAndChangeNothingBeforeTheyRun)
{
  // The cancelling call posts a command too, although nothing is being prepared yet, so four calls
  // give four commands. The last assertion runs before any of them is executed and therefore still
  // sees no preparation.
  EXPECT_TRUE(Run("local strategy = minister:GetCountry():GetStrategy()\n"
                  "local dun = CCountryDataBase.GetTag('DUN')\n"
                  "strategy:PrepareWar(dun, 30)\n"
                  "strategy:PrepareLimitedWar(dun, 20)\n"
                  "strategy:PrepareWarDecision(dun, 10, nil, true)\n"
                  "strategy:CancelPrepareWar(dun)\n"
                  "assert(not strategy:IsPreparingWarWith(dun))\n"));
  const std::vector<std::unique_ptr<CCommand>> posted = Posted();
  ASSERT_EQ(posted.size(), 4u);
  for (const std::unique_ptr<CCommand>& command : posted)
  {
    const auto* prepare = dynamic_cast<const CPrepareWarCommand*>(command.get());
    // Checked for each command, which is what allows the plain cast to the same type after the
    // loop.
    ASSERT_NE(prepare, nullptr);
    EXPECT_EQ(prepare->GetCountry(), Tag(3));
    EXPECT_EQ(prepare->GetTarget(), Tag(4));
  }
  EXPECT_EQ(static_cast<const CPrepareWarCommand&>(*posted[0]).GetValue(), 30000) << "in thousandths";
  // The commands have been taken from the session but not executed, so the strategy's own list has
  // to be as empty as before the script.
  EXPECT_TRUE(m_AI->GetCountry()->GetAIStrategy().GetWarTargets().empty());
}

// A script makes its own estimate and asks the espionage minister; the estimate draws on the AI's generator only.
TEST_F(LuaApiMinisterTest, AScriptEstimatesAnotherCountrysStrengthAndAsksAboutFactions)
{
  ASSERT_NE(m_AI->GetEspionageMinister(), nullptr);
  luabind::globals(m_State)["espionage"] = m_AI->GetEspionageMinister();
  // Both counts are taken before the script runs. Afterwards the AI generator must have moved by
  // exactly one draw and the other count by none; a draw from the other generator for an AI's
  // guess would be a change outside the AI's own business.
  const int32_t synchronised = GetRandomCount();
  const uint32_t draws = CCurrentGameState::GetInstance()->GetAIRandomGenerator().GetDrawCount();
  // The uncertainty is compared with a small tolerance because 0.2 has no exact form as a float or
  // a double. The factor 1 and the zero strengths are exact and can be compared directly.
  EXPECT_TRUE(Run("local intel = CAIIntel(espionage:GetCountryTag(), CCountryDataBase.GetTag('DUN'))\n"
                  "assert(intel:GetFactor() == 1 and math.abs(intel:GetUncertaintyFactor() - 0.2) < 1e-6)\n"
                  "assert(intel:CalculateTheirPercievedMilitaryStrengh() == 0)\n"
                  "assert(intel:CalculateOurMilitaryStrength() == 0 and intel:HasNoIntel())\n"
                  "assert(not espionage:IsAligningToFaction())\n"
                  "assert(espionage:GetOwnerAI():GetCountry():GetCountryTag() == espionage:GetCountryTag())\n"));
  EXPECT_EQ(CCurrentGameState::GetInstance()->GetAIRandomGenerator().GetDrawCount(), draws + 1) << "the blur";
  EXPECT_EQ(GetRandomCount(), synchronised);
}

// What a script would still have to cut of its metal after giving up what its routes bring: each route bringing
// less than is left comes off; one bringing more leaves nothing to cut. No route changes.
TEST_F(LuaApiMinisterTest, CancellingTradesTakesOffWhatTheRoutesBringUntilOneBringsMore)
{
  struct Case
  {
    float amount;
    std::vector<int32_t> brought;
    float left;
  };
  // Traced for 50 to cut: routes of 30 and 40 leave 20 after the first, and 40 exceeds that, so 0
  // is left. With 30 and 20 the second route brings exactly the 20 still open and the result is 0
  // too. With 30 and 10 there remain 10. An amount of 0 or -5 comes back unchanged, as does 50
  // without routes.
  const Case cases[] = {
      {50.0f, {30, 40}, 0.0f}, {50.0f, {30, 20}, 0.0f}, {50.0f, {30, 10}, 10.0f},
      {0.0f, {30}, 0.0f},      {-5.0f, {30}, -5.0f},    {50.0f, {}, 50.0f},
  };
  CCountry& egt = *Tag(3).GetCountry();
  luabind::globals(m_State)["ai"] = m_AI;
  luabind::globals(m_State)["metal"] = static_cast<int32_t>(GOODS_METAL);
  for (const Case& c : cases)
  {
    // Each route from another country, the first from LKL, the next from DUN; EGT's own side brings nothing back.
    std::vector<std::unique_ptr<CTradeRoute>> routes;
    // The position in the list chooses the partner, so a case can hold at most one route with each
    // of the two countries, and the order of the numbers is LKL, then DUN.
    for (size_t i = 0; i < c.brought.size(); ++i)
    {
      const CCountryTag from = Tag(i == 0 ? 2 : 4);
      routes.push_back(std::make_unique<CTradeRoute>(from, Tag(3)));
      routes.back()->SetTrade(GOODS_METAL, CFixedPoint(c.brought[i]), from, false);
      // The relation gets a bare pointer while the vector keeps ownership, so the routes have to
      // be taken out again before the vector ends.
      egt.GetRelation(from).AddTradeRoute(routes.back().get());
    }
    luabind::globals(m_State)["amount"] = c.amount;
    EXPECT_TRUE(Run("left = ai:EvaluateCancelTrades(amount, metal)"));
    EXPECT_FLOAT_EQ(luabind::object_cast<float>(luabind::globals(m_State)["left"]), c.left) << c.amount;
    for (size_t i = 0; i < routes.size(); ++i)
    {
      // The question must only calculate: the traded amounts have to be the same after it. The
      // route is removed from the relation in the same loop, so that the next case starts with
      // none.
      EXPECT_EQ(routes[i]->GetTradedFromOf(GOODS_METAL), CFixedPoint(c.brought[i])) << "unchanged";
      egt.GetRelation(routes[i]->GetFrom()).RemoveTradeRoute(routes[i].get());
    }
  }
}

// One call of each value type's functions, its answer against the game's own: arrays and the request list with their
// bounds, a resource record, fixed-point series, dates, tags, variables, flags, enemies and a script's generator.
TEST_F(LuaApiMinisterTest, TheValueTypesAnswerAsTheGamesOwnObjects)
{
  CCountry& egt = *Tag(3).GetCountry();
  // Raw 2500 is 2.5, the figure the resource record must show as the daily home production.
  egt.GetHomeProduced().Set(GOODS_METAL, CFixedPoint::FromRaw(2500));
  egt.GetVariables().SetVariable(CString("tension"), CFixedPoint::FromRaw(1250));
  egt.GetFlags().SetFlag(CString("mobilised"));
  StartWar(Tag(3), Tag(2));
  CList<CSubUnitConstructionEntry> requests;
  // The two entries are used up step by step by the cases below: a size of 2, then 1 after
  // removing the head, then empty after removing the tail, and false for one more removal. Those
  // cases cannot be reordered or run alone.
  requests.Append({nullptr, 1, 1});
  requests.Append({nullptr, 2, 2});
  CCountryList enemies;
  enemies.Append(Tag(2));
  luabind::object globals = luabind::globals(m_State);
  // The globals point at local objects and at parts of the country. That holds because the scripts
  // using them run inside this body.
  globals["egt"] = &egt;
  globals["requests"] = &requests;
  globals["enemies"] = &enemies;
  globals["variables"] = &egt.GetVariables();
  globals["flags"] = &egt.GetFlags();
  globals["date"] = CTorDate::FromText("1936.1.31.0");
  globals["metal"] = static_cast<int32_t>(GOODS_METAL);
  CSimpleRandom random;
  random.Seed(7);
  // The three draws stand in separate statements to fix their order: integer, fixed-point, number.
  // The script draws in the same order from the same seed, and a different order would give
  // different values.
  const int32_t first = random.GetInteger();
  const CFixedPoint second = random.GetFixedPoint();
  const float third = random.GetNumber();
  // A second date is moved on by one day here, to compare with the script's own. The script
  // changes its global date in place, so the case that reads year, month and day has to come
  // before it.
  CTorDate later = CTorDate::FromText("1936.1.31.0");
  later.AddDays(1);
  const auto lua = &LuaNumber;
  // Month and day are counted from 0, so the 31st of January 1936 reads "1936.0.30". The record
  // keeps its daily expense of 7, since filling in the resource values leaves that field alone. In
  // the enemies' cases the list holds LKL, which is at war with EGT and not with DUN.
  const SAnswer cases[] = {
      {"local a = CArrayFix(3) a:SetAt(2, CFixedPoint(1.5)) return a:GetAt(2):Get()", "1.5"},
      {"local a = CArrayFix64(2) a:SetAt(1, CFixedPoint64(2.75)) return a:GetAt(1):GetTruncated()", "2"},
      {"return pcall(function() return CArrayFix(3):GetAt(3) end)", "false"},
      {"return CFixedPoint64(2.75):GetRounded()", std::to_string(CFixedPoint64(2.75).GetRounded())},
      {"return requests:GetSize() .. ' ' .. tostring(requests:IsEmpty())", "2 false"},
      {"return tostring(requests:RemoveHead()) .. ' ' .. requests:GetSize()", "true 1"},
      {"return tostring(requests:RemoveTail()) .. ' ' .. tostring(requests:IsEmpty())", "true true"},
      {"return tostring(requests:RemoveHead()) .. ' ' .. tostring(pcall(function() return requests:GetHeadData() end))",
       "false false"},
      {"local v = CResourceValues() v.vDailyExpense = 7 v:GetResourceValues(egt, metal)"
       " return v.vDailyHome .. ' ' .. v.vDailyExpense",
       "2.5 7"},
      {"return CFixedPoint(1):Exp():Get()", lua(CFixedPoint(1).Exp().Get())},
      {"return CFixedPoint(2):Log():Get()", lua(CFixedPoint(2).Log().Get())},
      {"return date:GetYear() .. '.' .. date:GetMonthOfYear() .. '.' .. date:GetDayOfMonth()", "1936.0.30"},
      {"date:AddDays(1) return date:GetTotalDays()", std::to_string(later.GetTotalDays())},
      {"return minister:GetCountryTag():GetCountry():GetCountryTag():GetTag()", "EGT"},
      {"local none = CNullTag():GetCountry() return none and none:GetCountryTag():GetTag() or 'nil'",
       CCountryTag().GetCountry() != nullptr ? CCountryTag().GetCountry()->GetCountryTag().GetTag() : "nil"},
      {"return variables:GetVariable(CString('tension')):Get()", "1.25"},
      {"return tostring(flags:IsFlagSet('mobilised')) .. ' ' .. tostring(flags:IsFlagSet('demobilised'))",
       "true false"},
      {"return tostring(enemies:IsEnemy(minister:GetCountryTag())) .. ' ' .."
       " tostring(enemies:IsEnemy(CCountryDataBase.GetTag('DUN')))",
       "true false"},
      {"local r = CSimpleRandom() r:Seed(7) return r:GetInteger() .. ' ' .. r:GetFixedPoint():Get() .. ' ' .. r:GetNumber()",
       std::to_string(first) + " " + lua(second.Get()) + " " + lua(third)},
  };
  ExpectAnswers(cases);
  EndEveryWar();
  egt.GetHomeProduced().Set(GOODS_METAL, CFixedPoint());
  egt.GetVariables().Clear();
  egt.GetFlags().Clear();
}

// The AI object's questions through "CAI": alignment distances, a faction's joining distance and its friends, a
// declaration of war that is only asked about, the request queue in priority order, and the strategy's getters.
TEST_F(LuaApiMinisterTest, TheAIObjectAnswersOnAlignmentsFactionsWarAndItsRequests)
{
  CIdeologyDataBase::DestroyInstance();
  LoadIdeologies("allies = { position = { x = 10 y = 20 } faction = { tag = allies_faction } social_democrat = { } }\n");
  CFaction& faction = *CIdeologyDataBase::GetInstance()->GetFactionByKey(CString("allies_faction"));
  CCountry& egt = *Tag(3).GetCountry();
  CCountry& lkl = *Tag(2).GetCountry();
  // The distance is read from the defines instead of being written as a number, so the case holds
  // when the define changes. It has to be above zero for the division into a normalised distance
  // to mean anything.
  const CFixedPoint join = GetDefine(DEFINE_ALIGNMENT_FACTION_JOIN_DIST);
  ASSERT_GT(join, CFixedPoint());
  // EGT at the origin and LKL at (3, 4) are 5 apart, the root of 9 + 16.
  egt.GetAlignment().SetPosition(CFixedPoint(), CFixedPoint());
  lkl.GetAlignment().SetPosition(CFixedPoint(3), CFixedPoint(4));
  // DUN stands the joining distance to the right of the group.
  Tag(4).GetCountry()->GetAlignment().SetPosition(CFixedPoint(10) + join, CFixedPoint(20));
  egt.GetAIStrategy().SetPersonality(AI_DIPLOMAT);
  luabind::object globals = luabind::globals(m_State);
  globals["ai"] = m_AI;
  globals["egt"] = &egt;
  globals["lkl"] = &lkl;
  globals["dun"] = Tag(4).GetCountry();
  globals["faction"] = &faction;
  // A null pointer of the right type arrives in Lua as nil, which the request calls accept here,
  // because the queue's order does not depend on the kind of unit.
  globals["infantry"] = static_cast<const CSubUnitDefinition*>(nullptr);
  // Each expression is turned into text and compared as such. Without a faction the answer is
  // -0.001 held as a float, which Lua's fourteen digits write as -0.0010000000474975.
  const auto ask = [this](const std::string& expression)
  {
    EXPECT_TRUE(Run("answer = tostring(" + expression + ")")) << expression;
    return luabind::object_cast<std::string>(luabind::globals(m_State)["answer"]);
  };
  EXPECT_EQ(ask("ai:GetCountryAlignmentDistance(egt, lkl):Get()"), "5");
  EXPECT_EQ(ask("ai:GetCountryAlignmentDistance(lkl, lkl):Get()"), "0");
  EXPECT_EQ(ask("ai:GetNormalizedAlignmentDistance(dun, faction):Get()"), "1");
  EXPECT_EQ(ask("ai:GetNormalizedAlignmentDistance(egt, nil):Get()"), "-0.0010000000474975");
  EXPECT_EQ(ask("ai:CalculateFriendOfFaction(egt, faction)"), "true") << "the only real faction";
  EXPECT_EQ(ask("ai:GetNumberOfOwnedProvinces(minister:GetCountryTag())"),
            std::to_string(egt.GetNumberOfOwnedProvinces()));
  EXPECT_EQ(ask("ai:GetCurrentDate():GetYear()"), "1936");
  CDeclareWarAction war(Tag(3), Tag(2));
  // Asking is compared with the action's own verdict, where 2 and above count as allowed. The
  // relation is then checked to be still at peace, as the question must not carry out the
  // declaration.
  EXPECT_EQ(ask("ai:CanDeclareWar(egt:GetCountryTag(), lkl:GetCountryTag())"),
            war.IsAllowed(nullptr) >= 2 ? "true" : "false");
  EXPECT_FALSE(egt.GetRelation(Tag(2)).HasWar()) << "only asked";

  // Priorities 5, 9, 5 and 1 in this order: 9, the first 5, the second 5, 1.
  EXPECT_TRUE(Run("for i, p in ipairs({5, 9, 5, 1}) do ai:RequestSubUnit(infantry, p, i) end"));
  std::vector<std::pair<int32_t, int32_t>> queue;
  for (const CSubUnitConstructionEntry& entry : m_AI->GetRequestQueue())
    queue.emplace_back(entry.nPrio, entry.nSequence);
  EXPECT_EQ(queue, (std::vector<std::pair<int32_t, int32_t>>{{9, 2}, {5, 1}, {5, 3}, {1, 4}}));
  EXPECT_EQ(ask("ai:GetReqProdQueue():GetSize()"), "4");
  // The queue is emptied by hand because the requests were made without a unit type and are of no
  // use to anything after this.
  m_AI->GetRequestQueue().RemoveAll();

  const CAIStrategy& strategy = egt.GetAIStrategy();
  EXPECT_EQ(ask("egt:GetStrategy():GetPersonality()"), std::to_string(AI_DIPLOMAT));
  EXPECT_EQ(ask("egt:GetStrategy():IsDiplomat() and not egt:GetStrategy():IsMilitarist()"), "true");
  EXPECT_EQ(ask("egt:GetStrategy():GetCountry():GetCountryTag():GetTag()"), "EGT");
  EXPECT_EQ(ask("egt:GetStrategy():GetAccessScore(lkl:GetCountryTag())"),
            std::to_string(strategy.GetAccessScore(Tag(2))));
  EXPECT_EQ(ask("CAI.GetDoomsDayClockMinutes() ~= nil"), "true");
  for (int32_t index = 2; index <= 4; ++index)
    Tag(index).GetCountry()->GetAlignment().Reset();
  egt.GetAlignment().Reset();
  faction.Reset();
  CIdeologyDataBase::DestroyInstance();
}

// One call of each diplomacy function against the game's own answer: a status's agreements and war, the war's
// sides, score and age, an action's type and tests, each kind's factory, the call's third country and the peace's
// terms.
TEST_F(LuaApiMinisterTest, TheDiplomacyFunctionsAnswerAsTheGamesOwnObjects)
{
  CCountry& egt = *Tag(3).GetCountry();
  CWar* war = StartWar(Tag(3), Tag(2));
  // Needed for the cases that compare class names. It may be done at this point because those
  // scripts run later.
  luabind::bind_class_info(m_State);
  luabind::object globals = luabind::globals(m_State);
  globals["ai"] = m_AI;
  const CDiplomacyStatus& status = egt.GetRelation(Tag(2));
  const auto yes = [](bool value) { return std::string(value ? "true" : "false"); };
  // Answers of several yes-or-no questions are written one after another without a gap, as in
  // "truefalse", on both sides. The threat is compared through its truncated value, which matches
  // as long as it is a whole number. In the war's case attackers are written plain and each
  // defender after a slash, giving "EGT/LKL".
  const SAnswer cases[] = {
      {"local s = ai:GetRelation(minister:GetCountryTag(), CCountryDataBase.GetTag('LKL'))"
       " return tostring(s:HasNap()) .. tostring(s:HasEmbargo()) .. tostring(s:IsGuaranting()) .."
       " tostring(s:IsGuaranteed()) .. tostring(s:IsBeingInfluenced()) .. tostring(s:HasTruce())",
       yes(status.HasNap()) + yes(status.HasEmbargo()) + yes(status.IsGuaranting()) + yes(status.IsGuaranteed()) +
           yes(status.IsBeingInfluenced()) + yes(status.HasTruce())},
      {"local s = ai:GetRelation(minister:GetCountryTag(), CCountryDataBase.GetTag('LKL'))"
       " return tostring(s:HasAnyAgreement()) .. tostring(s:HasFriendlyAgreement()) .."
       " tostring(s:HasHostileAgreement()) .. tostring(s:AllowDebts()) .. tostring(s:IsFightingWarTogether())",
       yes(status.HasAnyAgreement()) + yes(status.HasFriendlyAgreement()) + yes(status.HasHostileAgreement()) +
           yes(status.AllowDebts()) + yes(status.IsFightingWarTogether())},
      {"local s = ai:GetRelation(minister:GetCountryTag(), CCountryDataBase.GetTag('LKL'))"
       " return s:GetTarget():GetTag() .. ' ' .. s:GetThreat():Get()",
       std::string(status.GetTarget().GetTag()) + " " + std::to_string(status.GetThreat().GetTruncated())},
      {"local w = ai:GetRelation(minister:GetCountryTag(), CCountryDataBase.GetTag('LKL')):GetWar()"
       " local sides = '' for t in w:GetAttackers() do sides = sides .. t:GetTag() end"
       " for t in w:GetDefenders() do sides = sides .. '/' .. t:GetTag() end"
       " return sides .. ' ' .. tostring(w:IsLimited()) .. ' ' .. tostring(w:IsPartOfWar(CCountryDataBase.GetTag('DUN')))",
       "EGT/LKL false false"},
      {"local w = ai:GetRelation(minister:GetCountryTag(), CCountryDataBase.GetTag('LKL')):GetWar()"
       " return w:GetWarScore(minister:GetCountryTag(), CCountryDataBase.GetTag('LKL')) .. ' ' .."
       " w:GetCurrentRunningTimeInMonths() .. ' ' .. w:GetStartDate():GetYear()",
       std::to_string(war->GetWarScore(Tag(3), Tag(2))) + " " + std::to_string(war->GetCurrentRunningTimeInMonths()) +
           " " + std::to_string(war->GetStartDate().GetYear())},
      {"local a = CAllianceAction.Create(minister:GetCountryTag(), CCountryDataBase.GetTag('DUN'))"
       " return a:GetType() .. ' ' .. tostring(a:IsValid()) .. ' ' .. a:GetAIAcceptance()",
       "0 true 0"},
      {"local names = '' local egt, dun = minister:GetCountryTag(), CCountryDataBase.GetTag('DUN')"
       " for _, a in ipairs({CGuaranteeAction.Create(egt, dun), CInfluenceNation.Create(egt, dun),"
       " COfferMilitaryAccessAction.Create(egt, dun), CInfluenceAllianceLeader.Create(egt, dun),"
       " CEmbargoAction.Create(egt, dun), CFactionAction.Create(egt, dun)}) do names = names .. class_info(a).name .. ' ' end"
       " return names",
       "CGuaranteeAction CInfluenceNation COfferMilitaryAccessAction CInfluenceAllianceLeader CEmbargoAction "
       "CFactionAction "},
      {"local c = CCallAllyAction.Create(minister:GetCountryTag(), CCountryDataBase.GetTag('DUN'), CCountryDataBase.GetTag('LKL'))"
       " local before = c:GetVersus():GetTag() c:SetVersus(CCountryDataBase.GetTag('WMA'))"
       " return before .. ' ' .. c:GetVersus():GetTag()",
       "LKL WMA"},
      {"local d = CDeclareWarAction.Create(minister:GetCountryTag(), CCountryDataBase.GetTag('DUN'))"
       " d:SetLimitedDefensive(true) d:GenerateLimitedDefendedList() return class_info(d).name",
       "CDeclareWarAction"},
      {"local p = CPeaceAction(minister:GetCountryTag(), CCountryDataBase.GetTag('LKL'))"
       " p:SetMode(CPeaceAction._PEACEMODE_DEMAND_) p:SetGoal(CPeaceAction._GOAL_PUPPET_, true) p:SetWarscore(12)"
       " local n = 0 for _ in p:GetDemandedProvinces() do n = n + 1 end for _ in p:GetReleasedNations() do n = n + 1 end"
       " for _ in p:GetAbolishedProvinces() do n = n + 1 end for _ in p:GetLiberatedNations() do n = n + 1 end"
       " for _ in p:GetRegions() do n = n + 1 end"
       " return p:GetMode() .. ' ' .. tostring(p:GetGoal(CPeaceAction._GOAL_PUPPET_)) .. ' ' .."
       " tostring(p:GetGoal(CPeaceAction._GOAL_ANNEX_)) .. ' ' .. n",
       "1 true false 0"},
  };
  ExpectAnswers(cases);
  EndEveryWar();
}

// A goods pool's stock by category, as a fixed-point value and as a number; a category outside the goods is the
// script's error.
TEST_F(LuaApiMinisterTest, AGoodsPoolAnswersItsStockByCategory)
{
  CCountry& egt = *Tag(3).GetCountry();
  // Raw 12500 is 12.5, which a float holds exactly, so both ways of asking can be compared with
  // plain equality.
  egt.GetPool().Set(GOODS_METAL, CFixedPoint::FromRaw(12500));
  luabind::globals(m_State)["pool"] = &egt.GetPool();
  luabind::globals(m_State)["metal"] = static_cast<int32_t>(GOODS_METAL);
  EXPECT_TRUE(Run("a, b = pool:Get(metal):Get(), pool:GetFloat(metal)"));
  EXPECT_EQ(luabind::object_cast<float>(luabind::globals(m_State)["a"]), 12.5f);
  EXPECT_EQ(luabind::object_cast<float>(luabind::globals(m_State)["b"]), 12.5f);
  // The result is true as soon as one of the two calls goes through, so false means that both were
  // refused. The categories tried are 11, which is the number of goods and so one past the last,
  // and -1.
  EXPECT_TRUE(Run("ok = pcall(function() return pool:Get(11) end) or pcall(function() return pool:GetFloat(-1) end)"));
  EXPECT_FALSE(luabind::object_cast<bool>(luabind::globals(m_State)["ok"]));
  egt.GetPool().Set(GOODS_METAL, CFixedPoint());
}

// The country's members against the country's own records: the pairs of names for one function, the rebel tag's
// enmity, ids (not provinces) from the province lists, goods categories checked, the null overlord and minister.
TEST_F(LuaApiMinisterTest, TheCountryAnswersFromItsOwnRecords)
{
  CCountry& egt = *Tag(3).GetCountry();
  CCountry& dun = *Tag(4).GetCountry();
  // The war with LKL is what makes IsEnemy true for it. The rebels count as an enemy in both
  // directions without a war, while EGT itself and DUN do not.
  StartWar(Tag(3), Tag(2));
  egt.SetPuppet(true);
  egt.SetOverlord(Tag(1));
  egt.SetDefconLevel(2);
  egt.SetLastElection(CTorDate::FromText("1935.11.3.0"));
  egt.SetAlignmentCord({CFixedPoint(10), CFixedPoint(-20)});
  // Two owned provinces make EGT exist while DUN, which owns none, does not. The core list holds
  // only 7, so the two walks can be told apart in the answer "number5 number7 7".
  egt.GetOwnedProvinceList().Append(5);
  egt.GetOwnedProvinceList().Append(7);
  egt.GetCoreProvinces().Append(7);
  egt.GetAllies().Append(Tag(4));
  egt.GetPool().Set(GOODS_METAL, CFixedPoint(3));
  luabind::object globals = luabind::globals(m_State);
  globals["egt"] = &egt;
  globals["dun"] = &dun;
  globals["metal"] = static_cast<int32_t>(GOODS_METAL);
  // The number of goods is handed over as a category on purpose: it is one past the last valid one
  // and has to be refused.
  globals["goods"] = static_cast<int32_t>(GOODS_COUNT);
  const auto yes = [](bool value) { return std::string(value ? "true" : "false"); };
  // The first entries are plain expectations from the setup above. The later ones take their
  // expected text from the country, so they check that the script reaches the same record and not
  // what that record should hold.
  const SAnswer cases[] = {
      {"return tostring(egt:IsSubject()) .. ' ' .. tostring(egt:IsPuppet()) .. ' ' .. tostring(dun:IsSubject())",
       "true true false"},
      {"return egt:GetOverlord():GetTag() .. ' ' .. tostring(dun:GetOverlord():IsValid())", "WMA false"},
      {"local reb = CCountryDataBase.GetTag('REB')\n"
       "return tostring(egt:IsEnemy(reb)) .. ' ' .. tostring(reb:GetCountry():IsEnemy(dun:GetCountryTag())) .. ' ' ..\n"
       "  tostring(egt:IsEnemy(egt:GetCountryTag())) .. ' ' .. tostring(egt:IsEnemy(CCountryDataBase.GetTag('LKL')))"
       " .. ' ' .. tostring(egt:IsEnemy(dun:GetCountryTag()))",
       "true true false true false"},
      {"local s = '' for id in egt:GetOwnedProvinces() do s = s .. type(id) .. id .. ' ' end\n"
       "for id in egt:GetCoreProvinces() do s = s .. id .. ' ' end\n"
       "return s .. tostring(egt:Exists()) .. ' ' .. tostring(dun:Exists()) .. ' ' .. egt:GetNumberOfOwnedProvinces()",
       "number5 number7 7 true false 2"},
      {"local s = '' for tag in egt:GetAllies() do s = s .. tag:GetTag() end\n"
       "for tag in egt:GetCurrentAtWarWith() do s = s .. ' ' .. tag:GetTag() end return s",
       "DUN LKL"},
      {"return egt:GetRelation(CCountryDataBase.GetTag('LKL')):HasWar()", "true"},
      {"local n = 0 for status in egt:GetDiplomacy() do n = n + 1 end return n",
       std::to_string(egt.GetDiplomacyList().size())},
      {"return egt:GetDiplomaticInfluence():Get() .. ' ' .. egt:GetDefconLevel() .. ' ' ..\n"
       "  egt:GetLastElectionDate():GetYear()",
       LuaNumber(egt.GetDiploInfluence().Get()) + " 2 1935"},
      {"local p = egt:GetAlignmentCord() return p.x:Get() .. ' ' .. p.y:Get()", "10 -20"},
      {"return egt:GetPool():Get(metal):Get() .. ' ' .. egt:GetDailyBalance(metal):Get() .. ' ' ..\n"
       "  egt:GetDailyIncome(metal):Get() .. ' ' .. egt:GetMinStockpile(metal):Get()",
       "3 " + LuaNumber(egt.GetDailyBalance(GOODS_METAL).Get()) + " " +
           LuaNumber(egt.GetDailyIncome(GOODS_METAL).Get()) + " " + LuaNumber(egt.GetMinStockpile(GOODS_METAL).Get())},
      {"return tostring(pcall(function() return egt:GetDailyNeed(goods) end)) .. ' ' ..\n"
       "  tostring(pcall(function() return egt:GetMaxStockpile(-1) end))",
       "false false"},
      {"return egt:GetMaxNeutralityForWarWith(dun:GetCountryTag()):Get()",
       LuaNumber(egt.GetMaxNeutralityForWarWith(4).Get())},
      {"return tostring(egt:GetMinister(nil):IsValid()) .. ' ' .. tostring(egt:GetTechnologyStatus() ~= nil) .. ' ' ..\n"
       "  egt:GetRulingIdeology():GetKey():GetString()",
       "false true " + egt.GetRulingIdeology().GetKey().GetString()},
      {"return tostring(egt:GetAreActingCapitalsOnSameContinent(dun)) .. ' ' .. tostring(egt:IsNeighbour(dun:GetCountryTag()))",
       yes(egt.GetAreActingCapitalsOnSameContinent(&dun)) + " " + yes(egt.IsNeighbour(Tag(4)))},
      {"return egt:AccessIdeologyPopularity():CalculateTotalSum():Get()",
       LuaNumber(egt.GetPopularity().CalculateTotalSum().Get())},
  };
  ExpectAnswers(cases);
  EndEveryWar();
  // The values set by hand are taken back, since they were written directly into the country's
  // records and not through the game's own steps.
  egt.SetPuppet(false);
  egt.SetOverlord(CCountryTag());
  egt.GetOwnedProvinceList().RemoveAll();
  egt.GetCoreProvinces().RemoveAll();
  egt.GetAllies().RemoveAll();
  egt.GetPool().Set(GOODS_METAL, CFixedPoint());
}

// The wars a strategy prepares, as the scripts read them: one target by its tag, nil for a tag without one, and
// the list in the order of preparation.
TEST_F(LuaApiMinisterTest, TheStrategyAnswersItsWarTargets)
{
  CAIStrategy& strategy = Tag(3).GetCountry()->GetAIStrategy();
  // The strategy takes over each target. Both carry a null decision, which the script has to see
  // as nil.
  strategy.AddWarTarget(std::make_unique<CCountryWarTargetValue>(Tag(2), 7.5f, true, nullptr));
  strategy.AddWarTarget(std::make_unique<CCountryWarTargetValue>(Tag(4), 2.0f, false, nullptr));
  luabind::globals(m_State)["strategy"] = &strategy;
  // WMA is asked for although nothing is prepared against it, to pin nil for a tag without a
  // target. In the list 2.0 is written as "2", because Lua's number format drops the empty
  // fraction.
  const SAnswer cases[] = {
      {"local t = strategy:GetWarTarget(CCountryDataBase.GetTag('LKL'))\n"
       "return t:GetCountryTag():GetTag() .. ' ' .. t:GetValue() .. ' ' .. tostring(t:IsLimited()) .. ' ' ..\n"
       "  tostring(t:GetDecision()) .. ' ' .. tostring(strategy:GetWarTarget(CCountryDataBase.GetTag('WMA')))",
       "LKL 7.5 true nil nil"},
      {"local s = '' for t in strategy:GetWarTargets() do s = s .. t:GetCountryTag():GetTag() .. t:GetValue() .. ' ' end\n"
       "return s",
       "LKL7.5 DUN2 "},
  };
  ExpectAnswers(cases);
}

// The scripts' trade questions, asked through the "CAI" of EGT about routes between EGT, LKL and DUN: what two
// countries exchange either way, a route repeating or undoing another, goods given away that the country runs short
// of, a route gone stale, and how lately a human player was sent a diplomat. Nothing changes by asking.
TEST_F(LuaApiMinisterTest, TheTradeQueriesAnswerFromTheRoutesTheDatesAndThePools)
{
  CCountry& egt = *Tag(3).GetCountry();
  CCountry& lkl = *Tag(2).GetCountry();
  luabind::globals(m_State)["ai"] = m_AI;
  // In this case the names stand for tags and not for countries, unlike in the cases around it,
  // since the trade questions take tags.
  luabind::globals(m_State)["egt"] = Tag(3);
  luabind::globals(m_State)["lkl"] = Tag(2);
  luabind::globals(m_State)["dun"] = Tag(4);
  luabind::globals(m_State)["energy"] = static_cast<int32_t>(GOODS_ENERGY);
  luabind::globals(m_State)["metal"] = static_cast<int32_t>(GOODS_METAL);
  const auto ask = [this](const std::string& expression)
  {
    EXPECT_TRUE(Run("answer = tostring(" + expression + ")")) << expression;
    return luabind::object_cast<std::string>(luabind::globals(m_State)["answer"]);
  };
  // Every route is listed by both countries.
  std::vector<std::unique_ptr<CTradeRoute>> routes;
  // Makes a route and enters it with both countries. The amount is raw, so 5000 means 5. A goods
  // index below 0 would leave the route without goods. The returned pointer stays good while more
  // routes are added, because the vector moves only its owning pointers and not the routes.
  const auto route = [&](int32_t from, int32_t to, int32_t goods, int32_t raw)
  {
    routes.push_back(std::make_unique<CTradeRoute>(Tag(from), Tag(to)));
    if (goods >= 0)
      routes.back()->SetTrade(goods, CFixedPoint::FromRaw(raw), Tag(from), false);
    Tag(from).GetCountry()->GetRelation(Tag(to)).AddTradeRoute(routes.back().get());
    Tag(to).GetCountry()->GetRelation(Tag(from)).AddTradeRoute(routes.back().get());
    return routes.back().get();
  };
  // The relations hold bare pointers, so each route is taken out of both before the vector frees
  // it. Lua globals set to a route are stale after this and have to be set again before use.
  const auto clear = [&]
  {
    for (const std::unique_ptr<CTradeRoute>& held : routes)
    {
      held->GetFrom().GetCountry()->GetRelation(held->GetTo()).RemoveTradeRoute(held.get());
      held->GetTo().GetCountry()->GetRelation(held->GetFrom()).RemoveTradeRoute(held.get());
    }
    routes.clear();
  };

  EXPECT_EQ(ask("ai:GetAmountTradedFrom(energy, egt, lkl):Get()"), "0");
  route(3, 2, GOODS_ENERGY, 5000);
  route(2, 3, GOODS_ENERGY, 2000);
  // The amounts of both directions are added, 5 + 2 = 7, so swapping the two countries changes
  // nothing.
  EXPECT_EQ(ask("ai:GetAmountTradedFrom(energy, egt, lkl):Get()"), "7");
  EXPECT_EQ(ask("ai:GetAmountTradedFrom(energy, lkl, egt):Get()"), "7");
  EXPECT_EQ(ask("ai:GetAmountTradedFrom(metal, egt, lkl):Get()"), "0");
  int32_t listed = 0;
  // Both routes are listed in the relation, but only one runs from EGT to LKL, so the count must
  // be 1.
  EXPECT_TRUE(Run("listed = 0 for r in ai:GetRelation(egt, lkl):GetTradeRoutes() do\n"
                  "  if r:GetFrom() == egt and r:GetTo() == lkl then listed = listed + 1 end end"));
  listed = luabind::object_cast<int32_t>(luabind::globals(m_State)["listed"]);
  EXPECT_EQ(listed, 1);
  clear();

  // EGT sends metal to LKL; whether it gets metal by trade elsewhere decides. A route of money alone never repeats.
  luabind::globals(m_State)["sale"] = route(3, 2, GOODS_METAL, 3000);
  luabind::globals(m_State)["money"] = route(3, 2, GOODS_MONEY, 3000);
  luabind::globals(m_State)["purchase"] = route(2, 3, GOODS_METAL, 3000);
  EXPECT_EQ(ask("ai:AlreadyTradingResourceOtherWay(sale)"), "false");
  // The answer depends on the country's pools of traded goods and not on the other routes made
  // here. Setting the pool by hand therefore switches the result for the sale, while the purchase
  // needs the pool of goods traded away.
  egt.GetPool(POOL_TRADED_FOR).Set(GOODS_METAL, CFixedPoint(1));
  EXPECT_EQ(ask("ai:AlreadyTradingResourceOtherWay(sale)"), "true");
  EXPECT_EQ(ask("ai:AlreadyTradingResourceOtherWay(money)"), "false");
  EXPECT_EQ(ask("ai:AlreadyTradingResourceOtherWay(purchase)"), "false") << "it sends none away";
  egt.GetPool(POOL_TRADED_AWAY).Set(GOODS_METAL, CFixedPoint(1));
  EXPECT_EQ(ask("ai:AlreadyTradingResourceOtherWay(purchase)"), "true");
  egt.GetPool(POOL_TRADED_FOR).Set(GOODS_METAL, CFixedPoint());
  egt.GetPool(POOL_TRADED_AWAY).Set(GOODS_METAL, CFixedPoint());
  clear();

  // A suspended route of more than a thousandth of the same goods the same way.
  struct SDisabled
  {
    int32_t raw;
    bool inactive;
    const char* answer;
  };
  // Raw 1 is 0.001, which is not above the limit, and raw 2 is 0.002, which is. The third row
  // shows that the amount alone is not enough: the same route answers false while it is active.
  for (const SDisabled& c : {SDisabled{1, true, "false"}, SDisabled{2, true, "true"}, SDisabled{2, false, "false"}})
  {
    // The offer is itself an active route and is listed with the others, so it must not be taken
    // for the suspended one it is compared with.
    luabind::globals(m_State)["offer"] = route(3, 2, GOODS_METAL, 2);
    route(3, 2, GOODS_METAL, c.raw)->SetInactive(c.inactive);
    EXPECT_EQ(ask("ai:AlreadyTradingDisabledResource(offer)"), c.answer) << c.raw << (c.inactive ? " suspended" : "");
    clear();
  }

  // EGT sells metal for LKL's money: it gives metal away, which it runs short of only below a thousandth a day.
  CTradeRoute* sold = route(3, 2, GOODS_METAL, 3000);
  // Puts a second trade into the same route, with the money coming from the other side. That makes
  // it a sale and not a gift.
  sold->SetTrade(GOODS_MONEY, CFixedPoint(2), Tag(2), false);
  luabind::globals(m_State)["sold"] = sold;
  // The usage pool alone moves the daily balance here: raw 1 keeps it at the thousandth that is
  // still tolerated, raw 2 goes past it.
  for (const auto& [usage, answer] : {std::pair{1, "false"}, std::pair{2, "true"}})
  {
    egt.GetPool(POOL_USAGE).Set(GOODS_METAL, CFixedPoint::FromRaw(usage));
    EXPECT_EQ(ask("ai:IsTradeingAwayNeededResource(sold)"), answer) << usage;
  }
  // Bought by EGT, the metal is LKL's to give.
  luabind::globals(m_State)["bought"] = route(2, 3, GOODS_METAL, 3000);
  routes.back()->SetTrade(GOODS_MONEY, CFixedPoint(2), Tag(3), false);
  EXPECT_EQ(ask("ai:IsTradeingAwayNeededResource(bought)"), "false");
  egt.GetPool(POOL_USAGE).Set(GOODS_METAL, CFixedPoint());

  EXPECT_EQ(ask("ai:HasTradeGoneStale(sold)"), "false") << "active";
  clear();

  // Suspended today, 14 days ago and 15 days ago: a route made then keeps that day as its last suspension.
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate today = state.GetCurrentDate();
  for (const auto& [days, answer] : {std::pair{0, "false"}, std::pair{14, "false"}, std::pair{15, "true"}})
  {
    // The date is set back before the route is suspended, because the suspension notes the current
    // day, and then restored before asking. Counted in hours, 14 days are 336. Fourteen days are
    // still fresh and fifteen are stale.
    state.SetCurrentDate(CTorDate::FromHours(today.GetHours() - days * 24));
    luabind::globals(m_State)["stopped"] = route(3, 2, GOODS_METAL, 3000);
    routes.back()->SetInactive(true);
    state.SetCurrentDate(today);
    EXPECT_EQ(ask("ai:HasTradeGoneStale(stopped)"), answer) << days;
    clear();
  }

  // A diplomat sent 10 and 24 days ago to LKL, played on another machine, and to DUN, the computer's.
  state.SetController(Tag(2), 2);
  for (const auto& [days, answer] : {std::pair{10, "140"}, std::pair{24, "0"}})
  {
    for (const int32_t to : {2, 4})
      egt.GetRelation(Tag(to)).SetLastSendDiplomatDate(CTorDate::FromHours(today.GetHours() - days * 24));
    EXPECT_EQ(ask("ai:GetSpamPenalty(lkl)"), answer) << days;
    EXPECT_EQ(ask("ai:GetSpamPenalty(dun)"), "0") << days;
  }
  // The control of LKL is handed back in the game state before the last questions are asked.
  state.SetController(Tag(2), 0);

  EXPECT_EQ(ask("ai:CanTradeFreeResources(egt, lkl)"), "false");
  EXPECT_EQ(ask("ai:IsInfluencing(egt, lkl)"), "false") << "no faction";
  // A last look at the relation from LKL's side, to show that the questions left no route behind.
  EXPECT_TRUE(lkl.GetRelation(Tag(3)).GetTradeRoutes().IsEmpty());
}

// The sample nuclear script never strikes first: only the country that struck last, while at war with it, is
// answered, on its military targets. EGT has no weapon in place, so no strike goes out.
TEST_F(LuaApiMinisterTest, TheSampleNuclearScriptAnswersOnlyTheLastAttackerWhileAtWarWithIt)
{
  std::ifstream file(std::string(KESTREL_DATA_DIR) + "/script/ai_country.lua", std::ios::binary);
  const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(LuaInterface::RunText(m_State, script.c_str(), "=script/ai_country.lua"));
  ASSERT_NE(m_AI->GetNuclearMinister(), nullptr);
  luabind::globals(m_State)["nuclear"] = m_AI->GetNuclearMinister();
  CCountry& egt = *Tag(3).GetCountry();
  CNuclearForces& forces = egt.GetNuclearForces();
  // The two counts differ so that the script's checks can tell platforms, 2, from missiles, 3.
  forces.AddSilos(2);
  forces.AddICBMs(3);
  EXPECT_TRUE(Run("local forces = nuclear:GetCountry():GetNuclearForces()\n"
                  "assert(forces:GetTotalPlatforms() == 2 and forces:GetNumberOfICBMs() == 3)\n"
                  "assert(nuclear:GetOwnerAI():GetCountry():GetCountryTag() == nuclear:GetCountryTag())\n"
                  "assert(CNuclearForces.NUCLEAR_STRIKE_MILITARY == 0)\n"));
  // The attacker is given as tag letters, where three dashes give the null tag, that is, no strike
  // so far. The enemies are country indices.
  struct Case
  {
    const char* attacker;
    std::vector<int32_t> enemies;
    NuclearTargetType selection;
  };
  // Only the last row meets both conditions. In the first EGT is at war with DUN but nobody
  // struck, in the second DUN struck but there is no war, and in the third the war is with LKL
  // alone.
  const Case cases[] = {
      {"---", {4}, NUCLEAR_STRIKE_ALL},
      {"DUN", {}, NUCLEAR_STRIKE_ALL},
      {"DUN", {2}, NUCLEAR_STRIKE_ALL},
      {"DUN", {2, 4}, NUCLEAR_STRIKE_MILITARY},
  };
  for (const Case& c : cases)
  {
    // Set back before each case, so a military selection can only come from the tick that follows
    // and not from an earlier row.
    forces.SetTargetSelection(NUCLEAR_STRIKE_ALL);
    forces.SetLastNuclearAttacker(CCountryTag::Find(c.attacker));
    // The list of enemies is written directly, without starting wars, because the script's
    // decision needs no more than this list.
    egt.GetCurrentAtWarWith().RemoveAll();
    for (const int32_t enemy : c.enemies)
      egt.GetCurrentAtWarWith().Append(Tag(enemy));
    EXPECT_TRUE(Run("NuclearMinister_Tick(nuclear, true)"));
    EXPECT_EQ(forces.GetTargetSelection(), c.selection) << c.attacker << " " << c.enemies.size();
    EXPECT_TRUE(Posted().empty());
  }
  egt.GetCurrentAtWarWith().RemoveAll();
}
} // namespace

namespace
{
// LKL of the sample world played on this machine, with an AI object and a division of one brigade in its capital; a
// Lua state with the game's registration, the AI and the division as globals.
class LuaApiUnitMoveTest : public TwoPlayersTest
{
protected:
  // The base fixture builds the game first, because the country, its capital and the session are
  // taken from it. Checks that stop here may leave the Lua state unmade, which TearDown allows
  // for.
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    const CCountryTag lkl = CCountryTag::Find("LKL");
    m_AI = GiveAIObject(lkl);
    CProvince* capital = lkl.GetCountry()->GetActingCapitalLocation();
    ASSERT_NE(capital, nullptr);
    for (const CProvince* province : CCurrentGameState::GetInstance()->GetProvinces())
    {
      // Province 0 is left out, which also lets 0 serve as the mark for "not found yet" in the two
      // members.
      if (province == nullptr || province == capital || province->GetId() == 0 || province->GetTemplate() == nullptr ||
          !province->GetTemplate()->IsLand())
        continue;
      // The reference picks which of the two members this province could fill, so one pass finds
      // the first land province next to the capital and the first one that is not adjacent.
      int32_t& slot = capital->GetTemplate()->IsAdjacentTo(province->GetId()) ? m_Neighbour : m_Far;
      if (slot == 0)
        slot = province->GetId();
    }
    ASSERT_NE(m_Neighbour, 0);
    ASSERT_NE(m_Far, 0);
    // The unit and its brigade each get an id of their own before they are joined.
    auto made = std::make_unique<CArmy>(lkl);
    made->RegisterId(NewUnitId());
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    brigade->RegisterId(NewUnitId());
    made->AddSubUnit(std::move(brigade));
    // From here on the fixture keeps only a plain pointer. The unit is entered with the country
    // and is not deleted by this fixture.
    m_Division = made.release();
    m_Division->SetLocation(capital);
    lkl.GetCountry()->AddUnit(m_Division);
    // Takes away whatever was posted while the game was being set up, so that the cases count only
    // the commands of their own scripts.
    TakeDueCommands(m_Game->GetSession());
    m_State = LuaInterface::CreateState();
    ASSERT_NE(m_State, nullptr);
    RegisterLuaInterface(m_State);
    luabind::globals(m_State)["ai"] = m_AI;
    luabind::globals(m_State)["division"] = m_Division;
  }
  void TearDown() override
  {
    // The state may still be null when the setup stopped early. It is closed before the AI object
    // that its globals point to.
    if (m_State != nullptr)
      lua_close(m_State);
    DeleteAIObject(m_AI);
    TwoPlayersTest::TearDown();
  }
  // Records Lua's message as a failure, so a script error that is expected has to be caught inside
  // the script.
  bool Run(const std::string& script)
  {
    if (luaL_loadstring(m_State, script.c_str()) != LUA_OK || lua_pcall(m_State, 0, 0, 0) != LUA_OK)
    {
      ADD_FAILURE() << lua_tostring(m_State, -1);
      lua_pop(m_State, 1);
      return false;
    }
    return true;
  }

  CTorAI* m_AI = nullptr;
  CUnit* m_Division = nullptr;
  int32_t m_Neighbour = 0;
  int32_t m_Far = 0;
  lua_State* m_State = nullptr;
};
} // namespace

// A script's move takes the AI's own road with the parameters in the table's order: a record-only call notes the AI
// destination and posts nothing; a plain one posts the move order to the province and notes it.
TEST_F(LuaApiUnitMoveTest, TheScriptReadsTheCountrysBuildCostsBuildingChecksAndSliders)
{
  CCountry& lkl = *CCountryTag::Find("LKL").GetCountry();
  const CSubUnitDefinition* infantry = GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
  CBuilding* industry = CBuildingDataBase::GetInstance()->GetBuilding(CString("industry"));
  ASSERT_NE(industry, nullptr);
  CProvince* capital = lkl.GetActingCapitalLocation();
  const CProvince* foreign = nullptr;
  // Looks for the first province that somebody other than LKL controls. Provinces without a valid
  // controller are passed over, so the refusal below is due to the owner of control and not to an
  // empty tag.
  for (const CProvince* province : CCurrentGameState::GetInstance()->GetProvinces())
    if (province != nullptr && province->GetId() > 0 && province->GetController().IsValid() &&
        !(province->GetController() == lkl.GetCountryTag()))
    {
      foreign = province;
      break;
    }
  ASSERT_NE(foreign, nullptr);
  // The answers the script must give, each worked out here; the checks of both kinds come out different.
  ASSERT_TRUE(lkl.IsBuildingAllowed(industry, capital));
  ASSERT_FALSE(lkl.IsBuildingAllowed(industry, foreign));
  luabind::object globals = luabind::globals(m_State);
  globals["country"] = &lkl;
  globals["infantry"] = infantry;
  globals["industry"] = industry;
  globals["capital"] = capital;
  globals["foreign"] = foreign;
  // The expected numbers are put into globals so that the script can compare them itself. Only
  // fixed-point values are brought back to C++.
  globals["days"] = lkl.GetBuildTime(infantry, 0);
  globals["slower_days"] = lkl.GetBuildTime(infantry, 30);
  globals["eco"] = lkl.GetNumOfEcoBuildings(0);
  globals["eco_queued"] = lkl.GetNumOfEcoBuildingsUnderConstruction(0);
  globals["industry_index"] = industry->GetIndex();
  // Guards the choice of arguments: if 0 and 30 gave the same time, the script's two checks could
  // not show that the second argument is passed on.
  EXPECT_GT(lkl.GetBuildTime(infantry, 30), lkl.GetBuildTime(infantry, 0));
  // Numbers outside the range are answered and not refused here: setting 7 gives nil, and a
  // building index of 100000 gives zero levels.
  EXPECT_TRUE(Run("assert(country:GetBuildTime(infantry, 0) == days and country:GetBuildTime(infantry, 30) == slower_days)\n"
                  "assert(country:IsBuildingAllowed(industry, capital))\n"
                  "assert(not country:IsBuildingAllowed(industry, foreign))\n"
                  "assert(country:GetNumOfEcoBuildings(0) == eco)\n"
                  "assert(country:GetNumOfEcoBuildingsUnderConstruction(0) == eco_queued)\n"
                  "assert(country:GetProductionDistributionAt(CDistributionSetting._PRODUCTION_PRODUCTION_) ~= nil)\n"
                  "assert(country:GetProductionDistributionAt(7) == nil)\n"
                  "cost, reserve_cost = country:GetBuildCostMP(infantry, false), country:GetBuildCostMP(infantry, true)\n"
                  "core_levels = country:GetTotalCoreBuildingLevels(industry_index)\n"
                  "no_levels = country:GetTotalCoreBuildingLevels(100000)\n"));
  // The fixed-point values come back to be compared here: their class has no comparison of its own yet.
  const auto fixed = [&globals](const char* name) { return luabind::object_cast<CFixedPoint>(globals[name]); };
  EXPECT_EQ(fixed("cost"), lkl.GetBuildCostMP(infantry, false));
  EXPECT_GT(fixed("cost"), CFixedPoint());
  EXPECT_EQ(fixed("reserve_cost"), lkl.GetBuildCostMP(infantry, true));
  EXPECT_EQ(fixed("core_levels"), lkl.GetTotalCoreBuildingLevels(industry->GetIndex()));
  EXPECT_EQ(fixed("no_levels"), CFixedPoint());
}

// The world around a country of the sample game through the game state's statics, its capital, a neighbour and
// their region and continent, and a unit there, against the game's own objects; a global flag set for the
// test is seen, one not set is not.
TEST_F(LuaApiUnitMoveTest, TheWorldAnswersAsTheGamesOwnObjects)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CCountryTag lkl = CCountryTag::Find("LKL");
  CProvince& capital = *lkl.GetCountry()->GetActingCapitalLocation();
  CProvince& neighbour = *state.GetProvince(m_Neighbour);
  // The flag belongs to the whole world, so it has a name of its own and is cleared again at the
  // end.
  state.GetGlobalFlags().SetFlag(CString("lua_probe"));
  luabind::object globals = luabind::globals(m_State);
  globals["capital"] = &capital;
  globals["neighbour"] = &neighbour;
  globals["far_id"] = m_Far;
  globals["lkl"] = lkl;
  const auto yes = [](bool value) { return std::string(value ? "true" : "false"); };
  const auto fixed = [](CFixedPoint value) { return LuaNumber(value.Get()); };
  const CRegion* region = capital.GetRegion();
  ASSERT_NE(region, nullptr);
  ASSERT_NE(capital.GetContinent(), nullptr);
  // Built in exactly the form the script uses, name, space and moving or not, with nothing between
  // units, so both texts agree for whatever number of units stands in the capital.
  std::string units;
  for (const CUnit* unit : capital.GetUnits())
    units += unit->GetName().GetString() + " " + (unit->IsMoving() ? "true" : "false");
  // Some province questions, such as the war value or whether it is a front, are free functions on
  // the game's side, so the expected text calls those. The distance weight of the capital to
  // itself must be 1. Province 0 is refused with an error, which pcall turns into false.
  const SAnswer cases[] = {
      {"local n = 0 for c in CCurrentGameState.GetCountries() do n = n + 1 end\n"
       "return tostring(CCurrentGameState.GetInstance() ~= nil) .. ' ' .. n",
       "true " + std::to_string(state.GetCountries().size())},
      {"return CCurrentGameState.GetCountry(lkl):GetCountryTag():GetTag() .. ' ' .. CCurrentGameState.GetPlayer():GetTag()",
       std::string("LKL ") + state.GetLocalCountry().GetTag()},
      {"return tostring(CCurrentGameState.IsGlobalFlagSet(CString('lua_probe'))) .. ' ' ..\n"
       "  tostring(CCurrentGameState.IsGlobalFlagSet(CString('lua_unset')))",
       "true false"},
      {"local n, f = 0, 0 for t in CCurrentGameState.GetNuclearPowers() do n = n + 1 end\n"
       "for x in CCurrentGameState.GetFactions() do f = f + 1 end return n .. ' ' .. f .. ' ' ..\n"
       "  type(CCurrentGameState.GetAIRand())",
       std::to_string(state.GetNuclearList().GetSize()) + " " + std::to_string(state.GetFactions().GetSize()) +
           " number"},
      {"return CCurrentGameState.GetProvince(capital:GetProvinceID()):GetProvinceID() .. ' ' ..\n"
       "  capital:GetOwner():GetTag() .. ' ' .. capital:GetController():GetTag()",
       std::to_string(capital.GetProvinceID()) + " LKL LKL"},
      {"local s = '' for unit in capital:GetUnits() do s = s .. unit:GetName():GetString() .. ' ' ..\n"
       "  tostring(unit:IsMoving()) end\n"
       "local children = 0 for child in division:GetChildren() do children = children + 1 end\n"
       "return capital:GetNumberOfUnits() .. ' ' .. s .. ' ' .. children",
       std::to_string(capital.GetNumberOfUnits()) + " " + units + " " + std::to_string(m_Division->GetChildren().GetSize())},
      {"return capital:GetContinent():GetTag():GetString() .. ' ' ..\n"
       "  tostring(capital:GetContinent() == neighbour:GetContinent())",
       capital.GetContinent()->GetTag().GetString() + " " + yes(capital.GetContinent() == neighbour.GetContinent())},
      {"return capital:GetInfrastructure():Get() .. ' ' .. capital:GetMaxInfrastructure():Get()",
       fixed(capital.GetEffectiveInfrastructure()) + " " + fixed(capital.GetMaxInfrastructure())},
      {"return capital:GetDistance(far_id) .. ' ' .. capital:GetDistanceWeight(capital:GetProvinceID()):Get() .. ' ' ..\n"
       "  capital:GetDistanceWeight(far_id):Get()",
       std::to_string(capital.GetDistance(m_Far)) + " 1 " + fixed(capital.GetDistanceWeight(m_Far))},
      {"return tostring(capital:IsCoastal()) .. ' ' .. tostring(capital:IsIsland()) .. ' ' .. capital:GetWarValue()"
       " .. ' ' .. capital:GetFortLevel() .. ' ' .. capital:GetCoastalFortLevel() .. ' ' .. capital:GetIntelLevel(lkl)",
       yes(capital.IsCoastal()) + " " + yes(capital.IsIsland()) + " " + std::to_string(CalcWarValue(capital)) + " " +
           std::to_string(capital.GetFortLevel()) + " " + std::to_string(capital.GetCoastalFortLevel()) + " " +
           std::to_string(capital.GetIntelLevel(lkl))},
      {"return tostring(capital:IsFrontProvince(false)) .. ' ' .. tostring(capital:HasAdjacentEnemyOrCB(lkl)) .. ' ' ..\n"
       "  tostring(capital:IsHQPresent()) .. ' ' .. tostring(capital:HasSpecialBuilding()) .. ' ' ..\n"
       "  tostring(capital:GetProvinceEconomy() ~= nil)",
       yes(IsFrontProvince(capital, false)) + " " + yes(HasAdjacentEnemyOrCB(capital, lkl)) + " " +
           yes(capital.IsHQPresent()) + " " + yes(capital.HasSpecialBuilding()) + " true"},
      {"local r = capital:GetRegion() return r:GetName():GetString() .. ' ' .. r:GetID() .. ' ' .. r:GetNumOfFactories()"
       " .. ' ' .. r:GetRegionGDP():Get() .. ' ' .. r:GetEconomyRank() .. ' ' .. r:GetNumOfSpecBuildings(lkl) .. ' ' ..\n"
       "  r:GetNumOfEcoBuildings(0, lkl)",
       region->GetName().GetString() + " " + std::to_string(region->GetID()) + " " +
           std::to_string(region->GetNumOfFactories()) + " " + fixed(region->GetRegionGDP()) + " " +
           std::to_string(region->GetEconomyRank()) + " " + std::to_string(region->GetNumOfSpecBuildings(lkl)) + " " +
           std::to_string(region->GetNumOfEcoBuildings(0, lkl))},
      {"return tostring(pcall(function() return CCurrentGameState.GetProvince(0) end))", "false"},
  };
  ExpectScriptAnswers(m_State, cases);
  state.GetGlobalFlags().ClearFlag(CString("lua_probe"));
}

// The economy side of the sample game against the game's own objects: buildings and templates by key and
// index, the capital's economy and population, the research state and a technology's folder and units, the price
// of a trade. The changes of a province's economy go out as commands and change nothing while the script runs.
TEST_F(LuaApiUnitMoveTest, TheEconomyAnswersAsTheGamesOwnObjectsAndItsChangesGoByCommand)
{
  CCountry& lkl = *CCountryTag::Find("LKL").GetCountry();
  CProvince& capital = *lkl.GetActingCapitalLocation();
  const CTechnologyStatus& status = lkl.GetTechnologyStatus();
  const CTechnology* technology = nullptr;
  // Takes the first valid technology that enables a unit, because the script later reads the first
  // entry of that list and needs one to be there.
  for (const CTechnology* candidate : CTechnologyDataBase::GetInstance()->GetTechnologies())
    if (candidate->IsValid() && !candidate->GetEnabledUnitTypes().empty())
    {
      technology = candidate;
      break;
    }
  ASSERT_NE(technology, nullptr);
  const CBuilding* industry = CBuildingDataBase::GetInstance()->GetBuilding(CString("industry"));
  const CEconomyBuildingTemplate* refinery =
      CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate(CString("refinery"));
  ASSERT_NE(refinery, nullptr);
  const CSubUnitDefinition* infantry = GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
  const CDistributionSetting* production = lkl.GetProductionDistributionAt(CDistributionSetting::PRODUCTION);
  luabind::object globals = luabind::globals(m_State);
  globals["lkl"] = &lkl;
  globals["capital"] = &capital;
  globals["technology"] = technology;
  globals["infantry"] = infantry;
  globals["metal"] = static_cast<int32_t>(GOODS_METAL);
  const auto yes = [](bool value) { return std::string(value ? "true" : "false"); };
  const auto fixed = [](CFixedPoint value) { return LuaNumber(value.Get()); };
  const CPopulationPyramid& pyramid = capital.GetPopulation();
  std::string bands;
  for (const int32_t band : pyramid.GetBands())
    bands += std::to_string(band) + " ";
  const CCountryTag wma = CCountryTag::Find("WMA");
  // Unknown building keys answer nil, and asking about no building or no technology answers false
  // instead of raising an error. Goods category 11 is out of range and does raise one. The enabled
  // units come as a Lua table counted from 1, unlike the lists that are walked with a loop.
  const SAnswer cases[] = {
      {"local b = CBuildingDataBase.GetBuilding('industry')\n"
       "return b:GetName():GetString() .. ' ' .. CBuildingDataBase.GetBuildingFromIndex(b:GetIndex()):GetIndex() .. ' ' ..\n"
       "  tostring(CBuildingDataBase.GetBuilding('no_such_building'))",
       industry->GetName().GetString() + " " + std::to_string(industry->GetIndex()) + " nil"},
      {"local t = CEconomyBuildingDataBase.GetBuilding('refinery')\n"
       "return t:GetTag():GetString() .. ' ' .. t:GetIndex() .. ' ' .. t:GetInitialMoneyCost():Get() .. ' ' ..\n"
       "  tostring(CEconomyBuildingDataBase.GetBuilding('no_such_building')) .. ' ' ..\n"
       "  tostring(CEconomyBuildingDataBase.CanAfford(nil, lkl:GetCountryTag(), 1000000))",
       "refinery " + std::to_string(refinery->GetIndex()) + " " + fixed(refinery->GetInitialMoneyCost()) + " nil false"},
      {"local p = capital:GetProvinceEconomy() return p:GetDVI():Get()",
       fixed(capital.GetProvinceEconomy().GetDVI())},
      {"local s = lkl:GetTechnologyStatus()\n"
       "return s:GetLevel(technology) .. ' ' .. tostring(s:CanResearch(technology)) .. ' ' ..\n"
       "  s:GetCost(technology, 3):Get() .. ' ' .. tostring(s:IsUnitAvailable(infantry)) .. ' ' ..\n"
       "  tostring(s:IsSubUnitAvailable(infantry:GetIndex())) .. ' ' ..\n"
       "  tostring(s:IsBuildingAvailable(CBuildingDataBase.GetBuilding('industry'))) .. ' ' ..\n"
       "  tostring(s:IsEconomyBuildingAvailable(CEconomyBuildingDataBase.GetBuilding('refinery'))) .. ' ' ..\n"
       "  tostring(s:CanResearch(nil))",
       std::to_string(status.GetLevel(technology->GetIndex())) + " " + yes(status.CanResearch(*technology)) + " " +
           fixed(status.GetNextCostBasis(*technology)) + " " + yes(status.IsUnitAvailable(*infantry)) + " " +
           yes(status.IsSubUnitAvailable(infantry->GetIndex())) + " " + yes(status.IsBuildingAvailable(*industry)) +
           " " + yes(status.IsEconomyBuildingAvailable(*refinery)) + " false"},
      {"local units = technology:GetEnableUnit()\n"
       "return tostring(technology:IsOneLevelOnly()) .. ' ' .. technology:GetFolder():GetKey():GetString() .. ' ' ..\n"
       "  #units .. ' ' .. units[1]:GetKey():GetString()",
       yes(!technology->IsMultilevel()) + " " + technology->GetFolder()->GetKey().GetString() + " " +
           std::to_string(technology->GetEnabledUnitTypes().size()) + " " +
           technology->GetEnabledUnitTypes().front()->GetKey().GetString()},
      {"local n = 0 for c in CTechnologyDataBase.GetCategories() do n = n + 1 end return n",
       std::to_string(CTechnologyDataBase::GetInstance()->GetCategories().size())},
      {"return CTradeRoute.GetCost(metal, CFixedPoint(10), lkl:GetCountryTag(), CCountryDataBase.GetTag('WMA')):Get()"
       " .. ' ' .. tostring(pcall(function() return CTradeRoute.GetCost(11, CFixedPoint(1), lkl:GetCountryTag(),"
       " lkl:GetCountryTag()) end))",
       fixed(CTradeRoute::GetCost(GOODS_METAL, CFixedPoint(10), lkl.GetCountryTag(), wma)) + " false"},
      {"local d = lkl:GetProductionDistributionAt(CDistributionSetting._PRODUCTION_PRODUCTION_)\n"
       "return d:GetPercentage():Get() .. ' ' .. d:GetNeeded():Get() .. ' ' .. d:GetAIFocus()",
       LuaNumber(production->GetPercentage().Get()) + " " + LuaNumber(production->GetNeeded().Get()) + " " +
           std::to_string(production->GetAIFocus())},
  };
  ExpectScriptAnswers(m_State, cases);

  // The pyramid of the capital, reached as the game hands it to a script.
  globals["pyramid"] = &capital.GetPopulation();
  // The script cannot ask the age data for its length here, so the number of bands is handed over.
  // Positions run from 0 to one less than that.
  globals["band_count"] = static_cast<int32_t>(pyramid.GetBands().size());
  const SAnswer population[] = {
      {"local a, s = pyramid:GetAgeData(), '' for i = 0, band_count - 1 do s = s .. a:GetAt(i) .. ' ' end\n"
       "return s .. pyramid:GetTemplate() .. ' ' .. pyramid:GetWorkers() .. ' ' .. pyramid:GetTotalPopulation() .. ' ' ..\n"
       "  pyramid:GetEpidemic():Get()",
       bands + std::to_string(pyramid.GetTemplate()) + " " + std::to_string(pyramid.GetWorkers()) + " " +
           std::to_string(pyramid.GetTotalPopulation()) + " " + fixed(pyramid.GetEpidemic())},
  };
  ExpectScriptAnswers(m_State, population);

  CProvinceEconomy& economy = capital.GetProvinceEconomy();
  // The present values are kept before the script runs. They are compared while the commands are
  // still waiting, which shows that the calls did not touch the province directly.
  const CFixedPoint dvi = economy.GetDVI();
  const bool hadSpecial = economy.GetSpecialBuilding() != nullptr;
  // The refused call with nil stands inside pcall and must not post anything, so exactly two
  // commands are expected from the three calls.
  ASSERT_TRUE(Run("local e = capital:GetProvinceEconomy()\n"
                  "e:SetDVI(CFixedPoint(0.25))\n"
                  "e:ConstructSpecialBuilding(CEconomyBuildingDataBase.GetBuilding('silo'))\n"
                  "ok = pcall(function() e:ConstructBuilding(nil) end)\n"));
  EXPECT_FALSE(luabind::object_cast<bool>(globals["ok"]));
  EXPECT_EQ(economy.GetDVI(), dvi);
  EXPECT_EQ(economy.GetSpecialBuilding() != nullptr, hadSpecial);
  const std::vector<std::unique_ptr<CCommand>> posted = TakeDueCommands(m_Game->GetSession());
  ASSERT_EQ(posted.size(), 2u);
  for (const std::unique_ptr<CCommand>& command : posted)
    ASSERT_NE(dynamic_cast<const CProvinceEconomyCommand*>(command.get()), nullptr) << TextOf(*command);
  const auto& setting = static_cast<const CProvinceEconomyCommand&>(*posted[0]);
  const auto& special = static_cast<const CProvinceEconomyCommand&>(*posted[1]);
  EXPECT_EQ(setting.GetCountry(), lkl.GetCountryTag());
  EXPECT_EQ(setting.GetProvince(), capital.GetProvinceID());
  EXPECT_EQ(setting.GetOperation(), CProvinceEconomyCommand::SET_DVI);
  // The script's 0.25 arrives as raw 250, in thousandths.
  EXPECT_EQ(setting.GetAmount(), CFixedPoint::FromRaw(250));
  EXPECT_EQ(special.GetOperation(), CProvinceEconomyCommand::CONSTRUCT_SPECIAL_BUILDING);
  EXPECT_EQ(special.GetBuilding().GetString(), "silo");
}

TEST_F(LuaApiUnitMoveTest, AScriptsMoveIsTheAIsPostedOrderAndARecordOnlyMovePostsNothing)
{
  // The far province is used for the recorded move and the neighbour for the posted one, so the
  // destination read back shows which of the two calls set it.
  EXPECT_TRUE(Run("ai:MoveUnit(division, " + std::to_string(m_Far) + ", 1, false, false, nil)"));
  EXPECT_TRUE(TakeDueCommands(m_Game->GetSession()).empty()) << "recorded only";
  EXPECT_EQ(m_AI->GetAIDestination(*m_Division), m_Far);
  // With 0 in the same place the call posts. The destination is then noted at once, before the
  // order has been executed.
  EXPECT_TRUE(Run("ai:MoveUnit(division, " + std::to_string(m_Neighbour) + ", 0, false, false, nil)"));
  const std::vector<std::unique_ptr<CCommand>> posted = TakeDueCommands(m_Game->GetSession());
  ASSERT_EQ(posted.size(), 1u);
  const auto* move = dynamic_cast<const CMoveCommand*>(posted[0].get());
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->GetProvince(), m_Neighbour);
  EXPECT_EQ(m_AI->GetAIDestination(*m_Division), m_Neighbour);
}

// The sample politics script: at war LKL's press goes under the state by a posted command, which its machine may
// send and which then holds; at peace nothing is asked. A script's command is its own: a copy goes out.
TEST_F(LuaApiUnitMoveTest, TheSamplePoliticsScriptChangesAPressLawAtWarByCommand)
{
  std::ifstream file(std::string(KESTREL_DATA_DIR) + "/script/ai_country.lua", std::ios::binary);
  const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(LuaInterface::RunText(m_State, script.c_str(), "=script/ai_country.lua"));
  // The minister is made here over the fixture's AI and lent to Lua, so it has to outlive the
  // ticks that use it.
  CAIPoliticsMinister politics(*m_AI);
  luabind::globals(m_State)["politics"] = &politics;
  CCountry& lkl = *CCountryTag::Find("LKL").GetCountry();
  const CLaw* statePress = nullptr;
  for (const CLaw* law : CLawDataBase::GetInstance()->GetLawList())
    if (law->GetKey() == CString("state_press"))
      statePress = law;
  ASSERT_NE(statePress, nullptr);
  // The peaceful tick comes first to show that the later command is due to the war flag alone.
  EXPECT_TRUE(Run("PoliticsMinister_Tick(politics)"));
  EXPECT_TRUE(TakeDueCommands(m_Game->GetSession()).empty()) << "at peace";
  lkl.SetAtWar(true);
  EXPECT_TRUE(Run("PoliticsMinister_Tick(politics)"));
  std::vector<std::unique_ptr<CCommand>> posted = TakeDueCommands(m_Game->GetSession());
  ASSERT_EQ(posted.size(), 1u);
  const auto* change = dynamic_cast<const CChangeLawCommand*>(posted[0].get());
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->GetCountry(), lkl.GetCountryTag());
  EXPECT_EQ(change->GetChoice(), statePress);
  ASSERT_TRUE(change->IsValid());
  // The test executes the posted copy itself, as nothing else would do so here. The tick after it
  // has to find the new law in place and ask for nothing.
  posted[0]->Execute();
  EXPECT_EQ(&lkl.GetLaw(statePress->GetGroup()), statePress);
  EXPECT_TRUE(Run("PoliticsMinister_Tick(politics)"));
  EXPECT_TRUE(TakeDueCommands(m_Game->GetSession()).empty()) << "the press is the state's already";
  lkl.SetAtWar(false);
}

// Each command a script can make: made with its constructor, asked whether it is valid, posted by the AI as a copy
// of its own (the script keeps what it made), and cloned into a copy the script owns.
TEST_F(LuaApiUnitMoveTest, AScriptMakesChecksClonesAndPostsEachKindOfCommand)
{
  const CCountryTag lkl = CCountryTag::Find("LKL");
  luabind::globals(m_State)["industry"] = CBuildingDataBase::GetInstance()->GetBuilding(CString("industry"));
  luabind::globals(m_State)["infantry"] = GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
  luabind::globals(m_State)["destroyer"] = GetSubUnitDataBase()->GetSubUnit("destroyer");
  luabind::globals(m_State)["capital"] = lkl.GetCountry()->GetCapitalId();
  // No screen shows a console here: the line goes nowhere.
  EXPECT_TRUE(Run("ai:PrintConsole('no console')\n"
                  "local lkl = CCountryDataBase.GetTag('LKL')\n"
                  "made = {\n"
                  "  CChangeStockCommand(lkl, 0.5, 0.5),\n"
                  "  CChangeInvestmentCommand(lkl, 0.1, 0.2, 0.1, 0.1, 0.1, 0.3, 0.1),\n"
                  "  CConstructConvoyCommand(lkl, false, 1),\n"
                  "  CConstructBuildingCommand(lkl, industry, capital, 1),\n"
                  "  CSetFlagCommand(lkl, CString('scripted'), true),\n"
                  "  CCancelUnitConstructionCommand(lkl, CID()),\n"
                  "  CChangePriorityCommand(lkl, CID(), 1),\n"
                  "  CUpgradeRegimentCommand(nil, 1),\n"
                  "}\n"
                  "valid = ''\n"
                  "for _, command in ipairs(made) do\n"
                  "  valid = valid .. (command:IsValid() and '1' or '0')\n"
                  "  ai:Post(command)\n"
                  "end\n"
                  "local copy = made[5]:Clone(CString('script'))\n"
                  "assert(not copy:IsValid())\n"
                  "local list = SubUnitList()\n"
                  "SubUnitList.Append(list, infantry)\n"
                  "assert(list:GetSize() == 1 and not list:IsEmpty())\n"
                  "ai:Post(CConstructUnitCommand(lkl, list, capital, 2, false, CNullTag(), CID()))\n"
                  "ai:Post(CConstructShipCommand(lkl, destroyer, capital, 1, CID()))\n"
                  "SubUnitList.RemoveAll(list)\n"
                  "assert(list:IsEmpty())\n"));
  const std::vector<std::unique_ptr<CCommand>> posted = TakeDueCommands(m_Game->GetSession());
  // Before it is posted a command names no sender, so the script finds none valid; the session stamps the copies
  // it sends, and lets out those of the played country with real values, not those naming no item or sub-unit.
  const std::string valid = luabind::object_cast<std::string>(luabind::globals(m_State)["valid"]);
  // One digit per command in the table, eight in all.
  EXPECT_EQ(valid, "00000000");
  // Of the eight commands in the table the first five go out. Cancelling and changing priority
  // name no item and the upgrade names no sub-unit, so these three are held back. With the two
  // unit orders that makes seven, and the unit orders stand at positions 5 and 6.
  const int32_t kinds[] = {KEYWORD_CHANGE_STOCK,      KEYWORD_CHANGE_INVESTMENT, KEYWORD_CONSTRUCT_CONVOY,
                           KEYWORD_CONSTRUCTBUILDING, KEYWORD_SET_COUNTRY_FLAG,  KEYWORD_BUILDUNIT,
                           KEYWORD_CONSTRUCT_SINGLE_UNIT};
  ASSERT_EQ(posted.size(), std::size(kinds));
  for (size_t i = 0; i < posted.size(); ++i)
  {
    EXPECT_EQ(posted[i]->GetType(), kinds[i]) << i;
    EXPECT_TRUE(posted[i]->IsValid()) << i;
  }
  // The unit orders carry the script's types at the country's current levels, and what the script asked.
  const auto& division = dynamic_cast<const CConstructUnitCommand&>(*posted[5]);
  // The list was emptied by the script after posting, so finding one brigade here shows that the
  // order carries its own.
  ASSERT_EQ(division.GetBrigades().size(), 1u);
  EXPECT_EQ(division.GetBrigades()[0]->GetType(), GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
  EXPECT_EQ(division.GetAmount(), 2);
  const auto& ship = dynamic_cast<const CConstructShipCommand&>(*posted[6]);
  ASSERT_EQ(ship.GetBrigades().size(), 1u);
  EXPECT_EQ(ship.GetBrigades()[0]->GetType(), GetSubUnitDataBase()->GetSubUnit("destroyer"));
}

// The sample research script starts the technology of the highest weight the country may research, the first one
// when no weight is above 0, and nothing without money; the production script orders transports while the
// convoys lack them, else at war one brigade of the first land type while the money covers a day of it.
TEST_F(LuaApiUnitMoveTest, TheSampleResearchAndProductionScriptsOrderByCommand)
{
  std::ifstream file(std::string(KESTREL_DATA_DIR) + "/script/ai_country.lua", std::ios::binary);
  const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(LuaInterface::RunText(m_State, script.c_str(), "=script/ai_country.lua"));
  CAITechMinister research(*m_AI);
  CAIProductionMinister production(*m_AI);
  luabind::globals(m_State)["research"] = &research;
  luabind::globals(m_State)["production"] = &production;
  CCountry& lkl = *CCountryTag::Find("LKL").GetCountry();
  // Takes whatever is due and keeps only the research orders, so each call also clears the session
  // for the next tick.
  const auto started = [this]() -> std::vector<const CTechnology*>
  {
    std::vector<const CTechnology*> technologies;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (const auto* start = dynamic_cast<const CStartResearchCommand*>(command.get()))
        technologies.push_back(start->GetTechnology());
    return technologies;
  };
  // The candidates are gathered in the database's order with the minister's own test, the same
  // order in which the script's fallback must find the first one.
  std::vector<const CTechnology*> open;
  for (const CTechnology* technology : CTechnologyDataBase::GetInstance()->GetTechnologies())
    if (research.CanResearch(technology))
      open.push_back(technology);
  // With a single open technology, first and last would be the same and the weighted choice could
  // not be told from the fallback.
  ASSERT_GE(open.size(), 2u) << "the sample country may research two technologies";
  const CTechnology* first = open.front();
  const CTechnology* other = open.back();
  research.RebuildTechWeights();
  CArray<float>& weights = research.GetTechWeights();
  // The weights are rebuilt and then set to zero, so the first ticks meet the situation in which
  // no technology stands out.
  std::fill(weights.begin(), weights.end(), 0.0f);
  EXPECT_TRUE(Run("TechMinister_Tick(research, true, true, 0, false, true)"));
  EXPECT_TRUE(started().empty()) << "no money";
  EXPECT_TRUE(Run("TechMinister_Tick(research, true, true, 5, false, true)"));
  EXPECT_EQ(started(), std::vector<const CTechnology*>{first});
  // One weight above zero has to win over the order. The research ordered in the tick before was
  // never executed, so the first technology is still open and would be chosen if the weight were
  // ignored.
  weights[static_cast<size_t>(other->GetIndex())] = 0.5f;
  EXPECT_TRUE(Run("TechMinister_Tick(research, true, true, 5, false, true)"));
  EXPECT_EQ(started(), std::vector<const CTechnology*>{other});

  // Returns the kinds of the commands in the order they were posted, so an extra order next to the
  // expected one shows up as well.
  const auto ordered = [this]()
  {
    std::vector<int32_t> kinds;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      kinds.push_back(command->GetType());
    return kinds;
  };
  // A negative number of convoys means that transports are lacking, and that comes before any
  // unit, even at peace.
  lkl.SetConvoys(-1);
  EXPECT_TRUE(Run("ProductionMinister_Tick(production, 1000)"));
  EXPECT_EQ(ordered(), std::vector<int32_t>{KEYWORD_CONSTRUCT_CONVOY}) << "lent out more transports than it has";
  lkl.SetConvoys(0);
  EXPECT_TRUE(Run("ProductionMinister_Tick(production, 1000)"));
  EXPECT_TRUE(ordered().empty()) << "at peace with no theatre asking";
  lkl.SetAtWar(true);
  // The money is tried on both sides of the cost of one day's building: 0.001 is too little for a
  // brigade and 1000 is enough. The war flag is the same in both runs, so only the money decides.
  EXPECT_TRUE(Run("ProductionMinister_Tick(production, 0.001)"));
  EXPECT_TRUE(ordered().empty()) << "too little money";
  EXPECT_TRUE(Run("ProductionMinister_Tick(production, 1000)"));
  EXPECT_EQ(ordered(), std::vector<int32_t>{KEYWORD_BUILDUNIT});
  lkl.SetAtWar(false);
}
