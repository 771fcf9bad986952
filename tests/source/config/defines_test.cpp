/*
 * Checks how define values travel from a script into CDefines, and how the shared set behind
 * GetDefines is loaded, replaced and dropped. Some cases run Lua text in the fixture's own state
 * and read the table from there; others write scripts to a temporary folder, mount it and go
 * through LoadDefines or CDefinesReloader. The keyword cases pass text or binary lists to ReadFile
 * and use no Lua. Numbers are mostly compared in raw thousandths, so 2.5 is 2500. The defines,
 * directory settings, AI state and file system outlive a test object, so the fixture clears them
 * after each case.
 */
#include "config/defines.h"

#include "ai/scriptcalls.h"
#include "config/directorysettings.h"
#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "script/keywords.h"
#include "source/config/directorysettingsaccess.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A script setting every key of every section to a value of its own: section × 1000 + slot + 0.25, and
// section × 100 + slot in the "map" section.
std::string ScriptWithEveryKey()
{
  // Slots without a key are left out of the script. Economy slot 11 becomes 1011.25, so a number
  // that ends up in a wrong slot or section cannot match what is expected there.
  std::string script = "defines = {\n";
  for (int32_t section = 0; section < DEFINES_SECTION_COUNT; ++section)
  {
    script += std::string("  ") + GetDefinesSectionName(section) + " = {\n";
    for (int32_t slot = 0; slot < GetDefinesSlotCount(section); ++slot)
    {
      if (const char* key = GetDefinesKey(section, slot))
      {
        // Map slots hold whole province ids, so they get no fraction: slot 3 of section 5 is 503.
        const std::string value = section == DEFINES_MAP ? std::to_string(section * 100 + slot)
                                                         : std::to_string(section * 1000 + slot) + ".25";
        script += std::string("    ") + key + " = " + value + ",\n";
      }
    }
    script += "  },\n";
  }
  return script + "}\n";
}

// The dates and texts a complete read asks for. The closing comma lets sections follow directly,
// and Lua accepts it before a closing brace as well.
const char* const TEXTS = "start_date = '1936.1.1.1', end_date = '1953.1.1', land_combat = 'L', naval_combat = 'N',"
                          " air_combat = 'A', bombing = 'B', base_militia = 'M',";

// Names all eight sections, because a section that is absent makes the read incomplete and logs a
// line; an empty one is enough. The arguments are Lua entries placed inside country and map.
std::string Sections(const std::string& country = "", const std::string& map = "")
{
  return "country = {" + country + "}, economy = {}, military = {}, diplomacy = {}, alignment = {}, map = {" + map +
         "}, weather = {}, goods_cost = {},";
}

class DefinesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The process id keeps test processes that run at the same time out of each other's folders;
    // remove_all clears what an earlier process with the same id may have left.
    m_Root = fs::path(testing::TempDir()) / ("defines_test_" + std::to_string(getpid()));
    fs::remove_all(m_Root);
    fs::create_directories(m_Root);
    m_State = LuaInterface::CreateState();
  }

  void TearDown() override
  {
    // The state is the fixture's own; the rest is shared by the whole process. A start script or
    // mount left behind would change what the next case loads.
    lua_close(m_State);
    DestroyDefines();
    DestroyDirectorySettings();
    ReleaseLuaAIState();
    SetLuaAIStartScript(nullptr);
    VirtualFileSystem::Shutdown();
    fs::remove_all(m_Root);
  }

  // Makes the given folder the whole search path. A test that mounts more than once shuts the file
  // system down in between. A failed assertion here leaves only this helper, not the test.
  void MountFolder(const fs::path& folder)
  {
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString data(folder.string());
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
  }

  void WriteFile(const std::string& path, const std::string& bytes)
  {
    const fs::path full = m_Root / path;
    fs::create_directories(full.parent_path());
    // Writing to an existing path replaces its content. The temporary stream closes at the end of
    // the statement, so the bytes are in the file before a load or reload opens it.
    std::ofstream(full, std::ios::binary) << bytes;
  }

  // Runs the script in the test's state and reads the defines from it.
  bool Read(CDefines& defines, const std::string& script)
  {
    // Globals stay in m_State between calls, so a script that sets no defines table would see the
    // one of an earlier call in the same test.
    EXPECT_TRUE(LuaInterface::RunText(m_State, script.c_str(), "=defines"));
    const bool complete = defines.ReadFromLua(m_State);
    // ReadFromLua has to leave the stack as it found it, whether or not the read was complete.
    EXPECT_EQ(lua_gettop(m_State), 0);
    return complete;
  }

  fs::path m_Root;
  lua_State* m_State = nullptr;
  // The error lines logged so far, script errors among them, without the line ends at their ends.
  std::vector<std::string> Errors() const
  {
    std::vector<std::string> errors;
    // The kernel category also carries lines that are no errors, so from it only those that begin
    // with the Lua error prefix count; rfind with position 0 is a test for the beginning.
    for (const SLoggedLine& line : m_Log.TrimmedLines())
      if (line.category != LOG_KERNEL_RELEASE || line.text.rfind("\nLUA Error: ", 0) == 0)
        errors.push_back(line.text);
    return errors;
  }

  // A member, so it records from before SetUp until after TearDown.
  RecordingLog m_Log{LOG_ERROR, LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
};
} // namespace

TEST_F(DefinesTest, SectionsHoldTheirKeysInSlotOrder)
{
  // Slot counts, not key counts: a section may contain slots that have no key, such as 76 and 77
  // of diplomacy.
  const int32_t slots[DEFINES_SECTION_COUNT] = {50, 60, 185, 85, 11, 10, 55, 11};
  const char* const names[DEFINES_SECTION_COUNT] = {"country",   "economy", "military", "diplomacy",
                                                    "alignment", "map",     "weather",  "goods_cost"};
  for (int32_t section = 0; section < DEFINES_SECTION_COUNT; ++section)
  {
    EXPECT_STREQ(GetDefinesSectionName(section), names[section]);
    EXPECT_EQ(GetDefinesSlotCount(section), slots[section]);
    std::set<std::string> keys;
    for (int32_t slot = 0; slot < slots[section]; ++slot)
    {
      const char* key = GetDefinesKey(section, slot);
      // insert reports false for a key already in the set, so a key used twice within a section
      // fails here. A slot without a key passes.
      EXPECT_TRUE(key == nullptr || keys.insert(key).second) << key;
    }
    // Numbers just outside the range, on either side, give null.
    EXPECT_EQ(GetDefinesKey(section, -1), nullptr);
    EXPECT_EQ(GetDefinesKey(section, slots[section]), nullptr);
  }
  EXPECT_EQ(DEFINE_MILITARY_COUNT, 185);
  EXPECT_STREQ(GetDefinesKey(DEFINES_COUNTRY, DEFINE_COUNTRY_CORE_LOSE), "CORE_LOSE");
  EXPECT_STREQ(GetDefinesKey(DEFINES_COUNTRY, DEFINE_COUNTRY_MAXLEVEL_TECHNOLOGY), "MAXLEVEL_TECHNOLOGY");
  EXPECT_EQ(DEFINE_ECONOMY_GLOBAL_TRANSPORT_CAPACITY, 11);
  EXPECT_STREQ(GetDefinesKey(DEFINES_MILITARY, 184), "NAVAL_BASE_LOG_FACTOR");
  EXPECT_STREQ(GetDefinesKey(DEFINES_DIPLOMACY, 75), "NEUTRALITY_CHANCE_DEFENSIVE_WAR");
  EXPECT_EQ(GetDefinesKey(DEFINES_DIPLOMACY, 76), nullptr);
  EXPECT_EQ(GetDefinesKey(DEFINES_DIPLOMACY, 77), nullptr);
  EXPECT_STREQ(GetDefinesKey(DEFINES_DIPLOMACY, 78), "YEARLY_DIPLO_POINT");
  EXPECT_STREQ(GetDefinesKey(DEFINES_DIPLOMACY, 84), "TRUCE_DURATION");
  EXPECT_STREQ(GetDefinesKey(DEFINES_MAP, DEFINE_MAP_GIBRALTAR_BLOCKER), "GIBRALTAR_BLOCKER");
  EXPECT_STREQ(GetDefinesKey(DEFINES_GOODS_COST, DEFINE_GOODS_COST_RARE_MATERIALS), "RARE_MATERIALS");
  // goods_cost has 11 slots but keys only for 0 to 6.
  for (int32_t slot = 7; slot < 11; ++slot)
    EXPECT_EQ(GetDefinesKey(DEFINES_GOODS_COST, slot), nullptr);
  // A section number one past the last has no slots, so a loop over them would simply not run.
  EXPECT_EQ(GetDefinesSlotCount(DEFINES_SECTION_COUNT), 0);
}

TEST_F(DefinesTest, EveryKeyIsReadIntoItsSlot)
{
  CDefines defines;
  // Incomplete although every key is set, since the dates and texts are missing at the top level.
  ASSERT_FALSE(Read(defines, ScriptWithEveryKey()));
  // The same script with a Lua loop behind it that copies the dates and texts into the finished
  // table.
  ASSERT_TRUE(Read(defines, ScriptWithEveryKey() + "for k, v in pairs({" + TEXTS + "}) do defines[k] = v end"));
  for (int32_t section = 0; section < DEFINES_SECTION_COUNT; ++section)
  {
    for (int32_t slot = 0; slot < GetDefinesSlotCount(section); ++slot)
    {
      const bool keyed = GetDefinesKey(section, slot) != nullptr;
      if (section == DEFINES_MAP)
      {
        // Province ids are kept apart from the fixed-point values: GetValue gives 0 for a map slot
        // even when GetMapProvince has a number.
        EXPECT_EQ(defines.GetMapProvince(slot), section * 100 + slot);
        EXPECT_EQ(defines.GetValue(section, slot), CFixedPoint());
      }
      else
      {
        // Military slot 184 is written as 2184.25 and read as 2184 * 1000 + 250 = 2184250. A slot
        // without a key stays 0.
        EXPECT_EQ(defines.GetValue(section, slot).GetRaw(), keyed ? (section * 1000 + slot) * 1000 + 250 : 0)
            << GetDefinesSectionName(section) << " " << slot;
      }
    }
  }
  EXPECT_EQ(defines.GetEconomy(DEFINE_ECONOMY_GLOBAL_TRANSPORT_CAPACITY).GetRaw(), (1000 + 11) * 1000 + 250);
  EXPECT_EQ(defines.GetWeather(DEFINE_WEATHER_GFX_CLOUD_LIMIT).GetRaw(), (6000 + 54) * 1000 + 250);
  EXPECT_EQ(defines.GetGoodsCost(6).GetRaw(), (7000 + 6) * 1000 + 250);
  // Slot 7 exists but has no key; the lines after it ask for slots outside their sections. All of
  // them give 0.
  EXPECT_EQ(defines.GetGoodsCost(7), CFixedPoint());
  EXPECT_EQ(defines.GetMapProvince(DEFINE_MAP_COUNT), 0);
  EXPECT_EQ(defines.GetValue(DEFINES_COUNTRY, -1), CFixedPoint());
  EXPECT_EQ(defines.GetValue(DEFINES_ECONOMY, DEFINE_ECONOMY_COUNT), CFixedPoint());
}

TEST_F(DefinesTest, OnlyLuaNumbersGiveValues)
{
  struct SCase
  {
    const char* lua;
    int32_t raw;
  };
  // Halves of a thousandth go upwards: 0.0015 is 1.5 thousandths and gives 2, while -0.0015 is
  // -1.5 and gives -1. Strings give 0 even where Lua itself would convert them, and so does 0/0,
  // which is not a number.
  const SCase cases[] = {
      {"0.0015", 2}, {"2.5", 2500}, {"-0.0015", -1}, {"-3", -3000}, {"1e3", 1000000}, {"'5'", 0},
      {"'0.5'", 0},  {"true", 0},   {"{}", 0},       {"nil", 0},    {"0/0", 0},
  };
  for (const SCase& c : cases)
  {
    CDefines defines;
    // A value of the wrong type leaves its define at 0 but still counts as a complete read.
    EXPECT_TRUE(Read(defines, std::string("defines = {") + TEXTS + Sections("CORE_GAIN = " + std::string(c.lua)) + "}"))
        << c.lua;
    EXPECT_EQ(defines.GetCountry(DEFINE_COUNTRY_CORE_GAIN).GetRaw(), c.raw) << c.lua;
  }

  CDefines defines;
  // Keys are matched by exact case and spelling, and a section with an unknown name is passed
  // over; none of this logs anything. Map ids follow the same rule of numbers only: '12' gives 0,
  // and 7.0 gives 7.
  EXPECT_TRUE(Read(defines, std::string("defines = {") + TEXTS +
                                Sections("core_lose = 4, CORE_LOSE2 = 5", "SUEZ = 11, PANAMA = '12', BALTIC = 7.0") +
                                "other = { CORE_LOSE = 6 } }"));
  EXPECT_EQ(defines.GetCountry(DEFINE_COUNTRY_CORE_LOSE), CFixedPoint());
  EXPECT_EQ(defines.GetMapProvince(DEFINE_MAP_SUEZ), 11);
  EXPECT_EQ(defines.GetMapProvince(DEFINE_MAP_PANAMA), 0);
  EXPECT_EQ(defines.GetMapProvince(DEFINE_MAP_BALTIC), 7);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DefinesTest, DatesAndTextsAreRead)
{
  CDefines defines;
  EXPECT_EQ(defines.GetStartDate(), CTorDate());
  EXPECT_EQ(defines.GetEndDate(), CTorDate());
  ASSERT_TRUE(Read(defines, std::string("defines = {") + TEXTS + Sections() + "}"));
  EXPECT_EQ(defines.GetStartDate(), CTorDate::FromText("1936.1.1.1"));
  // A date written without an hour gets hour 0.
  EXPECT_EQ(defines.GetEndDate().ToText(), "1953.1.1.0");
  EXPECT_EQ(defines.GetLandCombatText(), "L");
  EXPECT_EQ(defines.GetNavalCombatText(), "N");
  EXPECT_EQ(defines.GetAirCombatText(), "A");
  EXPECT_EQ(defines.GetBombingText(), "B");
  EXPECT_EQ(defines.GetBaseMilitiaText(), "M");
  // Empty sections count as present, so the read is complete and every value is 0.
  for (int32_t section = 0; section < DEFINES_SECTION_COUNT; ++section)
    for (int32_t slot = 0; slot < GetDefinesSlotCount(section); ++slot)
      EXPECT_EQ(defines.GetValue(section, slot), CFixedPoint());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DefinesTest, MissingPartsAreLoggedAndKeepTheirDefaults)
{
  {
    CDefines defines;
    // Has to be the first script run in this test, while m_State still has no global called
    // defines.
    EXPECT_FALSE(Read(defines, "x = 1"));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Defines: there is no table \"defines\"."}));
  }
  {
    m_Log.Clear();
    CDefines defines;
    EXPECT_FALSE(Read(defines, "defines = 5"));
    EXPECT_EQ(Errors().size(), 1u);
  }
  {
    m_Log.Clear();
    CDefines defines;
    // A number is not taken for a string, so start_date = 1936 is refused, and economy = 'x'
    // counts as no section. The country and map values are read all the same.
    EXPECT_FALSE(Read(defines, "defines = { start_date = 1936, end_date = '1940.1.1', land_combat = 'L',"
                               " naval_combat = 'N', air_combat = 'A', base_militia = {},"
                               " country = { CORE_GAIN = 2 }, economy = 'x', map = { SUEZ = 3 } }"));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Defines: \"start_date\" is missing or not a string.",
                            "Defines: \"bombing\" is missing or not a string.",
                            "Defines: \"base_militia\" is missing or not a string.",
                            "Defines: there is no section \"economy\"; its values are 0.",
                            "Defines: there is no section \"military\"; its values are 0.",
                            "Defines: there is no section \"diplomacy\"; its values are 0.",
                            "Defines: there is no section \"alignment\"; its values are 0.",
                            "Defines: there is no section \"weather\"; its values are 0.",
                            "Defines: there is no section \"goods_cost\"; its values are 0.",
                        }));
    // An incomplete read is not undone: what was found is kept, and the refused parts have their
    // defaults.
    EXPECT_EQ(defines.GetStartDate(), CTorDate());
    EXPECT_EQ(defines.GetEndDate(), CTorDate::FromText("1940.1.1"));
    EXPECT_TRUE(defines.GetBombingText().IsEmpty());
    EXPECT_EQ(defines.GetCountry(DEFINE_COUNTRY_CORE_GAIN), CFixedPoint(2));
    EXPECT_EQ(defines.GetMapProvince(DEFINE_MAP_SUEZ), 3);
  }
}

TEST_F(DefinesTest, MetamethodsOfAScriptCannotBreakTheRead)
{
  CDefines defines;
  // Nearly all country keys are absent here, so a lookup that honours __index would raise the
  // error. The read has to succeed as if the metatables were not there.
  EXPECT_TRUE(Read(defines, std::string("defines = {") + TEXTS + Sections("CORE_GAIN = 2") +
                                "}\nlocal boom = { __index = function() error('boom') end }\n"
                                "setmetatable(defines, boom); setmetatable(defines.country, boom)\n"
                                "setmetatable(_G, boom)"));
  EXPECT_EQ(defines.GetCountry(DEFINE_COUNTRY_CORE_GAIN), CFixedPoint(2));
}

TEST_F(DefinesTest, LoadRunsTheScriptOfTheCommonFolder)
{
  WriteFile("common/defines.lua", std::string("defines = {") + TEXTS + Sections("CORE_GAIN = 2") + "}");
  MountFolder(m_Root);
  // Nothing is created on demand: GetDefines is null until a load, and again after DestroyDefines.
  EXPECT_EQ(GetDefines(), nullptr);
  EXPECT_EQ(GetDefinesScriptPath(), "common/defines.lua");
  ASSERT_TRUE(LoadDefines());
  ASSERT_NE(GetDefines(), nullptr);
  EXPECT_EQ(GetDefines()->GetCountry(DEFINE_COUNTRY_CORE_GAIN), CFixedPoint(2));
  EXPECT_TRUE(Errors().empty());
  DestroyDefines();
  EXPECT_EQ(GetDefines(), nullptr);
}

TEST_F(DefinesTest, AModThatReplacesCommonBringsItsOwnDefines)
{
  WriteFile("common/defines.lua", std::string("defines = {") + TEXTS + Sections("CORE_GAIN = 2") + "}");
  WriteFile("mod/m/common/defines.lua", std::string("defines = {") + TEXTS + Sections("CORE_GAIN = 3") + "}");
  WriteFile("mod/m.mod", "");
  WriteFile("mod/e.mod", "");
  MountFolder(m_Root);
  CDirectorySettings* settings = CreateDirectorySettings();
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*settings, "m", {{"replace", "common"}}));
  // Replacing the common folder moves the script path into the mod, so the game's own script is
  // not the one that runs.
  EXPECT_EQ(GetDefinesScriptPath(), "mod/m/common/defines.lua");
  ASSERT_TRUE(LoadDefines());
  EXPECT_EQ(GetDefines()->GetCountry(DEFINE_COUNTRY_CORE_GAIN), CFixedPoint(3));

  // An extending mod without defines of its own keeps the game's.
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*settings, "e", {{"extend", "common"}}));
  EXPECT_EQ(GetDefinesScriptPath(), "common/defines.lua");
  // A second load replaces the set already there: CORE_GAIN goes from 3 back to 2.
  ASSERT_TRUE(LoadDefines());
  EXPECT_EQ(GetDefines()->GetCountry(DEFINE_COUNTRY_CORE_GAIN), CFixedPoint(2));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DefinesTest, FirstLoadOfABrokenOrUnsafeScriptGivesZerosAndAnErrorLine)
{
  // The first three call functions the sandbox does not offer; the last is a syntax error. Each
  // stands before the table, so the table after it is never built.
  for (const char* prefix :
       {"os.execute('touch hacked')\n", "io.open('x', 'w')\n", "dofile('../common/x.lua')\n", "defines = = 1\n"})
  {
    m_Log.Clear();
    WriteFile("common/defines.lua", prefix + std::string("defines = {") + TEXTS + Sections("CORE_GAIN = 2") + "}");
    MountFolder(m_Root);
    EXPECT_FALSE(LoadDefines()) << prefix;
    // A failed first load still leaves a set behind, so callers get zeros and not a null pointer.
    ASSERT_NE(GetDefines(), nullptr);
    EXPECT_EQ(GetDefines()->GetCountry(DEFINE_COUNTRY_CORE_GAIN), CFixedPoint());
    // Two lines: Lua's own message, which names the script as its chunk, then what it means for
    // the defines.
    ASSERT_EQ(Errors().size(), 2u) << prefix;
    EXPECT_EQ(Errors()[0].rfind("\nLUA Error: [string \"common/defines.lua\"]:", 0), 0u) << Errors()[0];
    EXPECT_EQ(Errors()[1], "Defines: common/defines.lua could not be run; every define is 0.");
    // The next round mounts the folder again, which needs the file system shut down first, and
    // starts without this round's AI state.
    VirtualFileSystem::Shutdown();
    ReleaseLuaAIState();
  }
  // The path is relative to the working directory, where the shell command would have created the
  // file.
  EXPECT_FALSE(fs::exists("hacked"));
}

TEST_F(DefinesTest, ReloadReplacesTheDefinesOnlyWhenTheReadSucceeds)
{
  const std::string good = std::string("defines = {") + TEXTS + Sections("CORE_GAIN = 2") + "}";
  WriteFile("common/defines.lua", good);
  MountFolder(m_Root);
  ASSERT_TRUE(LoadDefines());
  const CDefines* first = GetDefines();

  WriteFile("common/defines.lua", std::string("defines = {") + TEXTS + Sections("CORE_GAIN = 0.0015") + "}");
  CDefinesReloader reloader;
  EXPECT_TRUE(reloader.OnFileChanged());
  ASSERT_NE(GetDefines(), nullptr);
  // A successful reload puts a new object in place, so a pointer from GetDefines must not be kept
  // across one.
  EXPECT_NE(GetDefines(), first);
  // Raw 2 is 0.002, the rounded 0.0015; the first script's CORE_GAIN of 2 would be raw 2000.
  EXPECT_EQ(GetDefines()->GetCountry(DEFINE_COUNTRY_CORE_GAIN).GetRaw(), 2);
  EXPECT_TRUE(Errors().empty());

  // The first two fail to run. The last two run but give an incomplete read; on a first load their
  // 9 would be kept, here it must not appear.
  const std::string broken[] = {
      "defines = {",                                                        // a syntax error
      "os.execute('true')",                                                 // outside the sandbox
      std::string("defines = {") + TEXTS + "country = { CORE_GAIN = 9 } }", // sections missing
      std::string("defines = {") + Sections("CORE_GAIN = 9") + "}",         // texts missing
  };
  for (const std::string& script : broken)
  {
    m_Log.Clear();
    const CDefines* kept = GetDefines();
    WriteFile("common/defines.lua", script);
    EXPECT_FALSE(reloader.OnFileChanged()) << script;
    // The same object as before, not a copy with equal values.
    EXPECT_EQ(GetDefines(), kept);
    EXPECT_EQ(GetDefines()->GetCountry(DEFINE_COUNTRY_CORE_GAIN).GetRaw(), 2) << script;
    ASSERT_FALSE(Errors().empty());
    // Only the last line is compared, because the number of lines before it depends on how the
    // script fails.
    EXPECT_EQ(Errors().back(), "Defines: reloading common/defines.lua failed; the defines stay as they were.");
  }
}

TEST_F(DefinesTest, TheScriptRunsInAStateOfItsOwnAndANetworkGameRefusesAReload)
{
  // What the AI's state holds reaches no define, and the script leaves nothing there.
  ASSERT_TRUE(LuaInterface::RunText(GetLuaAIState()->GetState(), "CORE = 7", "ai"));
  WriteFile("common/defines.lua", std::string("defines = {") + TEXTS + Sections("CORE_GAIN = CORE or 2") + "}\nleft = 1");
  MountFolder(m_Root);
  ASSERT_TRUE(LoadDefines());
  EXPECT_EQ(GetDefines()->GetCountry(DEFINE_COUNTRY_CORE_GAIN), CFixedPoint(2));
  // The assertion runs inside the AI's state: neither the table nor the stray global left may have
  // arrived there.
  EXPECT_TRUE(
      LuaInterface::RunText(GetLuaAIState()->GetState(), "assert(defines == nil and left == nil)", "untouched"));

  WriteFile("common/defines.lua", std::string("defines = {") + TEXTS + Sections("CORE_GAIN = 5") + "}");
  const CDefines* first = GetDefines();
  bool network = true;
  // Captures the flag by reference, so the one reloader can be asked first during a network game
  // and then outside it.
  CDefinesReloader reloader([&network] { return network; });
  // Refused although the script itself is good; the set stays the same object and one line says
  // why.
  EXPECT_FALSE(reloader.OnFileChanged());
  EXPECT_EQ(GetDefines(), first);
  EXPECT_EQ(GetDefines()->GetCountry(DEFINE_COUNTRY_CORE_GAIN), CFixedPoint(2));
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Defines: common/defines.lua changed; a network game keeps the defines it started with."}));

  network = false;
  // The refused change is not lost: the next notice reads the file as it now stands.
  EXPECT_TRUE(reloader.OnFileChanged());
  EXPECT_EQ(GetDefines()->GetCountry(DEFINE_COUNTRY_CORE_GAIN), CFixedPoint(5));
}

TEST_F(DefinesTest, SampleWorldDefinesSetEveryKey)
{
  MountFolder(KESTREL_DATA_DIR);
  ASSERT_TRUE(LoadDefines());
  EXPECT_TRUE(Errors().empty());
  const CDefines* defines = GetDefines();
  ASSERT_NE(defines, nullptr);
  EXPECT_EQ(defines->GetStartDate().ToText(), "1936.1.1.1");
  EXPECT_LT(defines->GetStartDate(), defines->GetEndDate());
  EXPECT_EQ(defines->GetEconomy(DEFINE_ECONOMY_GLOBAL_TRANSPORT_CAPACITY), CFixedPoint(50));
  EXPECT_EQ(defines->GetMapProvince(DEFINE_MAP_GIBRALTAR), 11);
  EXPECT_LT(defines->GetWeather(DEFINE_WEATHER_PRESSUREMIN), defines->GetWeather(DEFINE_WEATHER_PRESSUREMAX));

  // Every key is a number and no key is misspelt: a misspelt one would read as 0 unnoticed.
  lua_State* state = m_State;
  // Runs the script a second time in the fixture's state, to look at the Lua table itself. RunFile
  // reports success as 0, unlike RunText, which gives true.
  ASSERT_EQ(LuaInterface::RunFile(state, "common/defines.lua"), 0);
  lua_getglobal(state, "defines");
  for (int32_t section = 0; section < DEFINES_SECTION_COUNT; ++section)
  {
    lua_getfield(state, -1, GetDefinesSectionName(section));
    ASSERT_EQ(lua_type(state, -1), LUA_TTABLE);
    std::set<std::string> keys;
    for (int32_t slot = 0; slot < GetDefinesSlotCount(section); ++slot)
    {
      if (const char* key = GetDefinesKey(section, slot))
      {
        keys.insert(key);
        // Checks the type in the table, since a string or a missing key would just be 0 in
        // CDefines.
        lua_getfield(state, -1, key);
        EXPECT_EQ(lua_type(state, -1), LUA_TNUMBER) << key;
        lua_pop(state, 1);
      }
    }
    // The nil asks lua_next for the first pair. Each round pops the value and leaves the key on
    // the stack, because the next call continues from it.
    lua_pushnil(state);
    while (lua_next(state, -2) != 0)
    {
      lua_pop(state, 1);
      // The type is tested before lua_tostring, which would turn a number key into a string in
      // place and upset lua_next.
      EXPECT_TRUE(lua_type(state, -1) == LUA_TSTRING && keys.count(lua_tostring(state, -1)) == 1)
          << GetDefinesSectionName(section);
    }
    // Takes the section off again, so that the defines table is on top for the next lua_getfield.
    lua_pop(state, 1);
  }
  lua_pop(state, 1);
}

namespace
{
// Reads the list form, in which values have no keys and their position in the block decides the
// slot.
CDefines ReadKeywordForm(const std::string& text, bool binary = false)
{
  CDefines defines;
  auto reader = MakeReader(text, binary, "common/defines.txt");
  defines.ReadFile(*reader);
  return defines;
}
} // namespace

TEST(DefinesKeywordForm, SectionListsFillTheirSlotsInOrder)
{
  // 52 values for 50 slots: the surplus is dropped, and slot 49 keeps 49.5, raw 49500. The map
  // list is likewise two longer than its 10 slots, so its last slot gets 14.
  std::string longList = "country = {";
  for (int i = 0; i < 52; ++i)
    longList += " " + std::to_string(i) + ".5";
  longList += " }\n";
  const CDefines full = ReadKeywordForm(longList + "economy = { 1 2.25 -0.001 }\nmap = { 5 6 7 8 9 10 11 12 13 14 15 16 }\n"
                                                   "start_date = \"1936.1.1\"\nend_date = \"1948.12.31.23\"\n");
  EXPECT_EQ(full.GetCountry(static_cast<ECountryDefine>(0)).GetRaw(), 500);
  EXPECT_EQ(full.GetCountry(static_cast<ECountryDefine>(49)).GetRaw(), 49500);
  EXPECT_EQ(full.GetEconomy(static_cast<EEconomyDefine>(0)).GetRaw(), 1000);
  EXPECT_EQ(full.GetEconomy(static_cast<EEconomyDefine>(1)).GetRaw(), 2250);
  EXPECT_EQ(full.GetEconomy(static_cast<EEconomyDefine>(2)).GetRaw(), -1);
  // A list shorter than its section leaves the remaining slots at 0.
  EXPECT_EQ(full.GetEconomy(static_cast<EEconomyDefine>(3)).GetRaw(), 0);
  EXPECT_EQ(full.GetMapProvince(0), 5);
  EXPECT_EQ(full.GetMapProvince(9), 14);
  EXPECT_EQ(full.GetStartDate().ToText(), CString("1936.1.1.0"));
  EXPECT_EQ(full.GetEndDate().ToText(), CString("1948.12.31.23"));
}

TEST(DefinesKeywordForm, OtherKeysAndBadListsAreReadErrors)
{
  // These cases have no fixture, so the log is set up here, before the read whose errors it has to
  // catch.
  RecordingLog log{LOG_ERROR, LOG_KESTREL_ERROR};
  const CDefines defines = ReadKeywordForm("land_combat = \"x\"\nweather = { 1 { 2 } abc 4 }\ngoods_cost = 3\n"
                                           "alignment = { 7 }\nmap = { 5 65536 -1 }\n");
  const std::vector<std::string> lines = log.TrimmedTexts();
  EXPECT_EQ(defines.GetWeather(static_cast<EWeatherDefine>(0)).GetRaw(), 1000);
  // A bad entry still uses up its slot: 1 goes to slot 0, the nested block takes slot 1 as a
  // whole, abc takes slot 2, and 4 lands in slot 3.
  EXPECT_EQ(defines.GetWeather(static_cast<EWeatherDefine>(3)).GetRaw(), 4000);
  EXPECT_EQ(defines.GetAlignment(static_cast<EAlignmentDefine>(0)).GetRaw(), 7000);
  // The map slots hold province ids: one outside them keeps the slot as it was.
  EXPECT_EQ(defines.GetMapProvince(0), 5);
  EXPECT_EQ(defines.GetMapProvince(1), 0);
  EXPECT_EQ(defines.GetMapProvince(2), 0);
  // The reader gathers its errors into a single log entry. Each keeps its own line number, while
  // the closing one is where the reading ended.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Error: \"Unexpected token: land_combat, near line: 1\nMalformed token: {, near line: 2\n"
                      "Malformed token: abc, near line: 2\nMalformed token: 3, near line: 3\n"
                      "Malformed token: 65536 (allowed 0 to 65535), near line: 5\n"
                      "Malformed token: -1 (allowed 0 to 65535), near line: 5\n\" in file: "
                      "\"common/defines.txt\" near line: 5");
}

TEST(DefinesKeywordForm, BinaryListsCarryRawThousandths)
{
  // Integers in the binary form are already thousandths: 1500 stands for 1.5, whereas the text
  // form would read 1500 as raw 1500000.
  MemoryWriter out(true);
  out.Writer().WriteKey(KEYWORD_COUNTRY);
  out.Writer().BeginBlock();
  out.Writer().WriteToken(ScriptToken::FromInt(1500));
  out.Writer().WriteToken(ScriptToken::FromInt(-2));
  out.Writer().EndBlock();
  const CDefines defines = ReadKeywordForm(out.Bytes(), true);
  EXPECT_EQ(defines.GetCountry(static_cast<ECountryDefine>(0)).GetRaw(), 1500);
  EXPECT_EQ(defines.GetCountry(static_cast<ECountryDefine>(1)).GetRaw(), -2);
}

TEST_F(DefinesTest, TheAIStateStartsWithTheDefinesAndAMissingStartScriptCostsOneErrorLine)
{
  SetLuaAIStartScript(GetAutoexecScriptPath);
  WriteFile("common/defines.lua", std::string("defines = {") + TEXTS + Sections("CORE_GAIN = 2") + "}");
  MountFolder(m_Root);
  // Loading the defines also brings up the AI's state and runs its start script. That script being
  // absent does not make the load fail.
  EXPECT_TRUE(LoadDefines());
  EXPECT_EQ(GetDefines()->GetCountry(DEFINE_COUNTRY_CORE_GAIN), CFixedPoint(2));
  // The file error comes first, then the line that quotes it and tells what follows for the AI.
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Could not open file: script/autoexec.lua",
                          "Lua: the AI's start script could not be run (Could not open file: script/autoexec.lua); "
                          "no script function is defined.",
                      }));
  // The state made there serves without the script, which is not tried again.
  m_Log.Clear();
  WriteFile("script/autoexec.lua", "started = true\n");
  // The script exists by now, but the state made earlier is still in use, so started stays nil.
  EXPECT_TRUE(LuaInterface::RunText(GetLuaAIState()->GetState(), "assert(started == nil)", "=ai"));
  EXPECT_TRUE(Errors().empty());

  // A mod's own start script wins over the game's; an extending mod without one runs the game's.
  ReleaseLuaAIState();
  WriteFile("mod/m/script/autoexec.lua", "started = 'mod'\n");
  WriteFile("mod/m.mod", "");
  WriteFile("mod/e.mod", "");
  CDirectorySettings* settings = CreateDirectorySettings();
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*settings, "m", {{"extend", "script"}}));
  ASSERT_TRUE(LoadDefines());
  EXPECT_TRUE(LuaInterface::RunText(GetLuaAIState()->GetState(), "assert(started == 'mod')", "=ai"));
  ReleaseLuaAIState();
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*settings, "e", {{"extend", "script"}}));
  ASSERT_TRUE(LoadDefines());
  EXPECT_TRUE(LuaInterface::RunText(GetLuaAIState()->GetState(), "assert(started == true)", "=ai"));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DefinesTest, TheSampleWorldsStartScriptDefinesTheFunctionsWhoseCallersExist)
{
  SetLuaAIStartScript(GetAutoexecScriptPath);
  MountFolder(KESTREL_DATA_DIR);
  ASSERT_TRUE(LoadDefines());
  // Errors()[0] is evaluated only when the check fails, which is when there is a first entry.
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  EXPECT_TRUE(LuaInterface::RunText(GetLuaAIState()->GetState(),
                                    "for _, name in ipairs({ 'GetFactoryCapacity', 'GetFactoryPrice',\n"
                                    "    'DiploScore_PeaceAction', 'DiploScore_CallAlly' }) do\n"
                                    "  assert(type(_G[name]) == 'function', name)\n"
                                    "end",
                                    "=ai"));
  int32_t capacity = 0;
  int32_t price = 0;
  // The result comes back through the second argument, and the return value tells whether the call
  // worked. Starting from 0, the numbers checked below can only come from the script.
  EXPECT_TRUE(GetScriptCalls().getFactoryCapacity(2, capacity));
  EXPECT_TRUE(GetScriptCalls().getFactoryPrice(2, price));
  EXPECT_EQ(capacity, 20);
  EXPECT_EQ(price, 150);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DefinesTest, WeatherValuesThatWouldDivideByZeroAreRefusedForTheShippedOnes)
{
  struct SCase
  {
    const char* weather;
    const char* error;
    int32_t low, high, offset;
  };
  // Equal pressures make the range between them zero, so both bounds are replaced. An offset below
  // 1 is replaced by 10, while exactly 1 is still accepted and stays raw 1000. Null means that no
  // line is expected.
  const SCase cases[] = {
      {"PRESSUREMIN = 1000, PRESSUREMAX = 1000, LOWPRESSUREOFFSET = 10",
       "Defines: weather PRESSUREMIN and PRESSUREMAX are both 1000.000; the pressure range 950 to 1050 is kept.",
       950000, 1050000, 10000},
      {"PRESSUREMIN = 900, PRESSUREMAX = 1100, LOWPRESSUREOFFSET = 0.5",
       "Defines: weather LOWPRESSUREOFFSET 0.500 is below 1; 10 is kept.", 900000, 1100000, 10000},
      {"PRESSUREMIN = 900, PRESSUREMAX = 1100, LOWPRESSUREOFFSET = 1", nullptr, 900000, 1100000, 1000},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.weather);
    m_Log.Clear();
    CDefines defines;
    // Written out because Sections always gives an empty weather section. Such an empty one stays
    // at zeros without a line, as DatesAndTextsAreRead shows.
    const std::string sections = std::string("country = {}, economy = {}, military = {}, diplomacy = {}, alignment = {},"
                                             " map = {}, goods_cost = {}, weather = {") + c.weather + "},";
    // Values that are refused and replaced do not make the read incomplete.
    EXPECT_TRUE(Read(defines, std::string("defines = {") + TEXTS + sections + "}"));
    EXPECT_EQ(Errors(), c.error != nullptr ? std::vector<std::string>{c.error} : std::vector<std::string>{});
    EXPECT_EQ(defines.GetWeather(DEFINE_WEATHER_PRESSUREMIN).GetRaw(), c.low);
    EXPECT_EQ(defines.GetWeather(DEFINE_WEATHER_PRESSUREMAX).GetRaw(), c.high);
    EXPECT_EQ(defines.GetWeather(DEFINE_WEATHER_LOWPRESSUREOFFSET).GetRaw(), c.offset);
  }
}
