/*
 * Checks how game files are found with and without a mod laid over them. Each test builds a small
 * data folder, loads a mod into a CDirectorySettings and compares the states, folders, paths and
 * listings it gives, often with the logged lines as well. Mods are loaded in two ways: LoadMod
 * parses a real .mod file, while DirectorySettingsTestAccess hands over the keys one by one, so
 * that a mod/m.mod holding just "x" is enough. Most tests keep their settings in a local object.
 * Those for the script queries and for dofile need the shared one from CreateDirectorySettings,
 * which TearDown destroys.
 */
#include "config/directorysettings.h"

#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "lua/luainterface.h"
#include "source/config/directorysettingsaccess.h"
#include "support/recordinglog.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <utility>
#include <vector>

namespace
{
// Turned into standard strings so that gtest can compare and print whole lists. The order is kept,
// so each comparison checks the order of a listing as well as its content.
std::vector<std::string> Paths(const CArray<CString>& list)
{
  std::vector<std::string> out;
  for (const CString& path : list)
    out.push_back(path.GetString());
  return out;
}

// A data folder of its own as the only search path.
class DirectorySettingsTest : public TempFoldersTest
{
protected:
  void SetUp() override { MountRoot("dirsettings_test_"); }

  void TearDown() override
  {
    // Also runs after tests that made no shared settings or have already destroyed them. Without
    // it, settings made by one test would still be there in the next, and
    // TheScriptsModQueriesReportTheMod expects to start with none.
    DestroyDirectorySettings();
    Unmount();
  }

  // The default content serves files that need only exist. Tests that run LoadMod or Lua on a file
  // pass its real text.
  void WriteFile(const std::string& path, const std::string& bytes = "x") { Put(path, bytes); }

  // The lines logged so far, without the line ends at their ends.
  std::vector<SLoggedLine> Lines() const { return m_Log.TrimmedLines(); }

  // The whole text must match, not a part of it, and the line may stand anywhere in the log.
  bool Logged(uint32_t category, const std::string& text) const
  {
    for (const SLoggedLine& line : Lines())
      if (line.category == category && line.text == text)
        return true;
    return false;
  }

  // The state after a load that failed. It does not hold for settings on which no load was tried:
  // their mod folders are empty, while a failed load leaves each one equal to the game's folder.
  static void ExpectNoMod(const CDirectorySettings& settings)
  {
    EXPECT_TRUE(settings.GetModName().IsEmpty());
    EXPECT_TRUE(settings.GetModDisplayName().IsEmpty());
    for (int32_t kind = 0; kind < DATA_KIND_COUNT; ++kind)
    {
      EXPECT_EQ(settings.GetModState(kind), MOD_NONE) << kind;
      EXPECT_EQ(settings.GetModFolder(kind), settings.GetBaseFolder(kind)) << kind;
    }
  }

  // A new log for each test, as gtest builds the fixture anew. It is made before SetUp runs, so a
  // test that counts lines clears it first.
  RecordingLog m_Log;
};
} // namespace

TEST_F(DirectorySettingsTest, KindsHaveTheirFoldersAndNoModAtFirst)
{
  // In the order of the kinds' numbers, since the loop below uses the kind as the index. A kind
  // added or moved must be added or moved here too.
  const char* const folders[DATA_KIND_COUNT] = {
      "common",    "events",   "gfx",   "history",      "interface", "localisation", "map",         "sound",
      "decisions", "missions", "units", "technologies", "script",    "cgm",          "battleplans",
  };
  CDirectorySettings* settings = CreateDirectorySettings();
  ASSERT_EQ(settings, GetDirectorySettings());
  for (int32_t kind = 0; kind < DATA_KIND_COUNT; ++kind)
  {
    EXPECT_EQ(settings->GetBaseFolder(kind), folders[kind]);
    // Empty until a load is tried. The paths below still come out under "history", so with
    // MOD_NONE the game's folder is used and not this empty one.
    EXPECT_TRUE(settings->GetModFolder(kind).IsEmpty());
    EXPECT_EQ(settings->GetModState(kind), MOD_NONE);
  }
  EXPECT_EQ(settings->GetPath(DATA_HISTORY, "countries/ABC.txt"), "history/countries/ABC.txt");
  EXPECT_EQ(settings->ResolvePath(DATA_HISTORY, "countries/ABC.txt"), "history/countries/ABC.txt");
  // One below the first kind and one past the last: both give empty folders and MOD_NONE.
  for (int32_t kind : {-1, int32_t{DATA_KIND_COUNT}})
  {
    EXPECT_TRUE(settings->GetBaseFolder(kind).IsEmpty());
    EXPECT_TRUE(settings->GetModFolder(kind).IsEmpty());
    EXPECT_EQ(settings->GetModState(kind), MOD_NONE);
  }
}

TEST_F(DirectorySettingsTest, WithoutModListingsGiveTheGameFilesInOrder)
{
  // Written with b before A, so the expected order cannot come from the order of creation.
  // notes.txt must fall to the ".csv" filter, and sub/c.csv may turn up only in the recursive
  // listing.
  WriteFile("localisation/b.csv");
  WriteFile("localisation/A.csv");
  WriteFile("localisation/notes.txt");
  WriteFile("localisation/sub/c.csv");
  CDirectorySettings settings;
  CArray<CString> paths;
  // Stands for an earlier result: a listing adds to the array and does not empty it. That is why
  // the later listings clear it first.
  paths.push_back("kept");
  settings.EnumerateFiles(DATA_LOCALISATION, "", paths, ".csv");
  EXPECT_EQ(Paths(paths), (std::vector<std::string>{"kept", "localisation/A.csv", "localisation/b.csv"}));

  paths.clear();
  settings.EnumerateFilesRecursive(DATA_LOCALISATION, "", paths, ".csv");
  EXPECT_EQ(Paths(paths),
            (std::vector<std::string>{"localisation/A.csv", "localisation/b.csv", "localisation/sub/c.csv"}));

  // With no ending given, files of every ending are taken, and the subfolder becomes part of each
  // path.
  paths.clear();
  settings.EnumerateFiles(DATA_LOCALISATION, "sub", paths);
  EXPECT_EQ(Paths(paths), (std::vector<std::string>{"localisation/sub/c.csv"}));
}

TEST_F(DirectorySettingsTest, MissingModFileIsLoggedAndLeavesTheGameFolders)
{
  CDirectorySettings settings;
  // No mod/m.mod was written, so the load logs its start, then the error, and returns false.
  EXPECT_FALSE(settings.LoadMod("m"));
  EXPECT_TRUE(Logged(LOG_KERNEL_RELEASE, "Loading mod m"));
  EXPECT_TRUE(Logged(LOG_KESTREL_ERROR, "Modfile mod/m.mod couldn't be opened."));
  ExpectNoMod(settings);
  EXPECT_EQ(settings.GetModFolder(DATA_COMMON), "common");
}

TEST_F(DirectorySettingsTest, ModNamesThatLeaveTheModFolderAreRefused)
{
  // Each of these would be found if the name were used as given.
  WriteFile("evil.mod");
  WriteFile("mod/sub/evil.mod");
  WriteFile("mod/ok.mod");
  const char* const names[] = {"../evil", "..", "sub/evil", "sub\\evil", "/tmp/evil", "", "ok\n", "c:evil", "."};
  for (const char* name : names)
  {
    // Emptied for each name, so that the count of exactly one line below belongs to this name
    // alone.
    m_Log.Clear();
    CDirectorySettings settings;
    // BeginLoadMod gives back an empty path for a refused name, so the key "replace" is never
    // handed over and no folder can change.
    EXPECT_FALSE(DirectorySettingsTestAccess::LoadMod(settings, name, {{"replace", "common"}})) << name;
    ExpectNoMod(settings);
    ASSERT_EQ(Lines().size(), 1u) << name;
    EXPECT_EQ(Lines()[0].category, LOG_KESTREL_ERROR);
    EXPECT_NE(Lines()[0].text.find("refused"), std::string::npos) << Lines()[0].text;
    // The name "ok\n" must not carry its line break into the log, where it would split the message
    // in two.
    EXPECT_EQ(Lines()[0].text.find('\n'), std::string::npos);
  }
}

TEST_F(DirectorySettingsTest, ExtendedKindPrefersTheModsFiles)
{
  WriteFile("mod/m.mod");
  WriteFile("history/countries/A.txt");
  WriteFile("history/countries/B.txt");
  WriteFile("history/countries/Names.txt");
  WriteFile("mod/m/history/countries/B.txt");
  WriteFile("mod/m/history/countries/C.txt");
  WriteFile("mod/m/history/countries/names.txt");
  CDirectorySettings settings;
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(settings, "m", {{"name", "My Mod"}, {"extend", "history"}}));
  EXPECT_EQ(settings.GetModName(), "m");
  EXPECT_EQ(settings.GetModDisplayName(), "My Mod");
  EXPECT_EQ(settings.GetModState(DATA_HISTORY), MOD_EXTEND);
  EXPECT_EQ(settings.GetModFolder(DATA_HISTORY), "mod/m/history");
  EXPECT_EQ(settings.GetModFolder(DATA_COMMON), "common");

  // ResolvePath looks whether the mod has the file: A.txt is only in the game's folder and
  // resolves there, B.txt is in both and resolves to the mod's. GetPath does not look, and names
  // mod/m/history/countries/A.txt although no such file was written.
  EXPECT_EQ(settings.ResolvePath(DATA_HISTORY, "countries/A.txt"), "history/countries/A.txt");
  EXPECT_EQ(settings.ResolvePath(DATA_HISTORY, "countries/B.txt"), "mod/m/history/countries/B.txt");
  EXPECT_EQ(settings.GetPath(DATA_HISTORY, "countries/A.txt"), "mod/m/history/countries/A.txt");
  EXPECT_EQ(settings.ResolvePath(DATA_COMMON, "defines.lua"), "common/defines.lua");

  // Names are compared exactly: "Names.txt" and "names.txt" are two files.
  CArray<CString> paths;
  // The game's files come first, without those the mod also has, then all of the mod's. Here the
  // game gives A.txt and Names.txt, as its B.txt is hidden by the mod's, and the mod adds B.txt,
  // C.txt and names.txt. The two groups are each sorted but not merged.
  settings.EnumerateFiles(DATA_HISTORY, "countries", paths, ".txt");
  EXPECT_EQ(Paths(paths), (std::vector<std::string>{
                              "history/countries/A.txt",
                              "history/countries/Names.txt",
                              "mod/m/history/countries/B.txt",
                              "mod/m/history/countries/C.txt",
                              "mod/m/history/countries/names.txt",
                          }));
}

TEST_F(DirectorySettingsTest, ReplacedKindUsesOnlyTheModsFolder)
{
  WriteFile("mod/m.mod");
  WriteFile("events/a.txt");
  WriteFile("events/b.txt");
  WriteFile("mod/m/events/b.txt");
  CDirectorySettings settings;
  // The kind is given in capitals and still matches the folder "events".
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(settings, "m", {{"replace", "EVENTS"}}));
  EXPECT_EQ(settings.GetModState(DATA_EVENTS), MOD_REPLACE);
  // The file exists only in the game's folder, yet the path points into the mod: a replaced kind
  // has no way back to the game's files, unlike an extended one.
  EXPECT_EQ(settings.ResolvePath(DATA_EVENTS, "a.txt"), "mod/m/events/a.txt");
  CArray<CString> paths;
  settings.EnumerateFiles(DATA_EVENTS, "", paths);
  EXPECT_EQ(Paths(paths), (std::vector<std::string>{"mod/m/events/b.txt"}));
  paths.clear();
  settings.EnumerateFilesRecursive(DATA_EVENTS, "", paths);
  EXPECT_EQ(Paths(paths), (std::vector<std::string>{"mod/m/events/b.txt"}));
}

TEST_F(DirectorySettingsTest, RecursiveListingsMatchFilesByTheirPathBelowTheFolder)
{
  WriteFile("mod/m.mod");
  WriteFile("history/provinces/3.txt");
  WriteFile("history/provinces/a/1.txt");
  WriteFile("history/provinces/b/1.txt");
  WriteFile("history/provinces/b/2.txt");
  WriteFile("history/provinces/b/skip.csv");
  WriteFile("mod/m/history/provinces/a/1.txt");
  WriteFile("mod/m/history/provinces/c/4.txt");
  CDirectorySettings settings;
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(settings, "m", {{"extend", "history"}}));
  CArray<CString> paths;
  // The mod's a/1.txt hides the game's a/1.txt but not b/1.txt, which has the same file name in
  // another folder. Matching by file name alone would lose b/1.txt. skip.csv is dropped by the
  // filter.
  settings.EnumerateFilesRecursive(DATA_HISTORY, "provinces", paths, ".txt");
  EXPECT_EQ(Paths(paths), (std::vector<std::string>{
                              "history/provinces/3.txt",
                              "history/provinces/b/1.txt",
                              "history/provinces/b/2.txt",
                              "mod/m/history/provinces/a/1.txt",
                              "mod/m/history/provinces/c/4.txt",
                          }));
}

TEST_F(DirectorySettingsTest, ModKeysSetStatesAndLaterOnesWin)
{
  WriteFile("mod/m.mod");
  CDirectorySettings settings;
  // "Map" is first extended and then replaced, so it ends as MOD_REPLACE. "version" is no key that
  // sets a state and does not make the load fail.
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(
      settings, "m",
      {{"replace", "COMMON"}, {"extend", "Map"}, {"replace", "map"}, {"version", "3"}, {"extend", "battleplans"}}));
  for (int32_t kind = 0; kind < DATA_KIND_COUNT; ++kind)
  {
    const int32_t expected = kind == DATA_COMMON || kind == DATA_MAP ? MOD_REPLACE
                             : kind == DATA_BATTLEPLANS              ? MOD_EXTEND
                                                                     : MOD_NONE;
    EXPECT_EQ(settings.GetModState(kind), expected) << kind;
  }
  EXPECT_EQ(settings.GetModFolder(DATA_BATTLEPLANS), "mod/m/battleplans");
  EXPECT_EQ(settings.GetModFolder(DATA_SOUND), "sound");
}

TEST_F(DirectorySettingsTest, UnknownKindFailsTheLoadAndResetsEveryState)
{
  WriteFile("mod/m.mod");
  CDirectorySettings settings;
  // The error comes third, after a name and a valid "replace" were taken, so both must be undone.
  // The valid "extend" after it must not bring the mod back either.
  EXPECT_FALSE(DirectorySettingsTestAccess::LoadMod(
      settings, "m", {{"name", "Broken"}, {"replace", "common"}, {"extend", "commons"}, {"extend", "map"}}));
  EXPECT_TRUE(Logged(LOG_KESTREL_ERROR, "Error in modfile. Token \"commons\" is not recognised."));
  ExpectNoMod(settings);
  EXPECT_EQ(settings.ResolvePath(DATA_COMMON, "defines.lua"), "common/defines.lua");
}

TEST_F(DirectorySettingsTest, ReaderErrorFailsTheLoadAndResetsEveryState)
{
  WriteFile("mod/m.mod");
  CDirectorySettings settings;
  // Both keys are valid here; the last argument alone makes the load fail. It skips AfterRead and
  // ends with EndLoadMod(false), as when the reader stops on an error.
  EXPECT_FALSE(DirectorySettingsTestAccess::LoadMod(settings, "m", {{"name", "Half"}, {"replace", "common"}}, true));
  ExpectNoMod(settings);
}

TEST_F(DirectorySettingsTest, TheScriptsModQueriesReportTheMod)
{
  // The queries must work before any shared settings exist, and then answer false and empty text.
  EXPECT_FALSE(HasCommonExtension());
  EXPECT_FALSE(HasUserExtension());
  EXPECT_EQ(GetCommonModDirectory(), "");
  EXPECT_EQ(GetModDirectory(), "");

  WriteFile("mod/m.mod");
  CDirectorySettings* settings = CreateDirectorySettings();
  // Settings without a mod give the same answers as no settings at all.
  EXPECT_FALSE(HasCommonExtension());
  EXPECT_EQ(GetCommonModDirectory(), "");
  EXPECT_EQ(GetModDirectory(), "");
  // Loaded three times into the same object. Each load starts from a clean state: after the last
  // one, which names only "script", the common folder no longer counts as an extension.
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*settings, "m", {{"extend", "common"}, {"extend", "script"}}));
  EXPECT_TRUE(HasCommonExtension());
  EXPECT_TRUE(HasUserExtension());
  EXPECT_EQ(GetCommonModDirectory(), "mod/m/common");
  EXPECT_EQ(GetModDirectory(), "mod/m/script");
  // A mod that replaces the scripts is no user extension; one that replaces the common folder is a common one.
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*settings, "m", {{"replace", "script"}, {"replace", "common"}}));
  EXPECT_TRUE(HasCommonExtension());
  EXPECT_FALSE(HasUserExtension());
  EXPECT_EQ(GetModDirectory(), "mod/m/script");
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*settings, "m", {{"replace", "script"}}));
  EXPECT_FALSE(HasCommonExtension());
  // Once a mod is loaded, a common folder it leaves alone is reported as the game's "common" and
  // not as empty text.
  EXPECT_EQ(GetCommonModDirectory(), "common");
  for (const SLoggedLine& line : Lines())
    EXPECT_NE(line.category, LOG_KESTREL_ERROR) << line.text;
}

TEST_F(DirectorySettingsTest, ModFileThatCannotBeReadLeavesNoMod)
{
  // The block opened in the last line is never closed. The two lines before it are valid, so the
  // test shows that what was read up to the error is dropped.
  WriteFile("mod/m.mod", "name = \"Broken\"\nreplace = \"common\"\nextend = {\n");
  // Exists so that a leftover "replace" would resolve to a real file in the mod, where the game's
  // path is expected below.
  WriteFile("mod/m/common/defines.lua", "");
  CDirectorySettings settings;
  EXPECT_FALSE(settings.LoadMod("m"));
  EXPECT_TRUE(Logged(LOG_KERNEL_RELEASE, "Loading mod m"));
  ExpectNoMod(settings);
  EXPECT_EQ(settings.ResolvePath(DATA_COMMON, "defines.lua"), "common/defines.lua");
}

TEST_F(DirectorySettingsTest, ModFileIsReadFromWhereTheSearchPathFindsIt)
{
  // Keys the game does not know (here for other tools) are passed over without an error.
  WriteFile("mod/m.mod", "# a mod\nname = \"My Mod\"\nuser_dir = \"m\"\nreplace = \"COMMON\"\n"
                         "launcher = { icon = \"a.png\" }\nextend = sound\n");
  WriteFile("mod/m/sound/click.wav");
  CDirectorySettings settings;
  // Goes through the real reader: the kind may stand in quotes, as "COMMON", or bare, as sound,
  // and the launcher block is skipped whole, so that the extend line after it still counts.
  ASSERT_TRUE(settings.LoadMod("m"));
  EXPECT_EQ(settings.GetModName(), "m");
  EXPECT_EQ(settings.GetModDisplayName(), "My Mod");
  EXPECT_EQ(settings.GetModState(DATA_COMMON), MOD_REPLACE);
  EXPECT_EQ(settings.GetModState(DATA_SOUND), MOD_EXTEND);
  EXPECT_EQ(settings.GetModFolder(DATA_COMMON), "mod/m/common");
  EXPECT_EQ(settings.ResolvePath(DATA_SOUND, "click.wav"), "mod/m/sound/click.wav");
  for (const SLoggedLine& line : Lines())
    EXPECT_NE(line.category, LOG_KESTREL_ERROR) << line.text;
}

// Every reader error undoes the whole mod: a block where a string belongs, a bad kind.
TEST_F(DirectorySettingsTest, ReadErrorsInTheModFileLeaveNoMod)
{
  const char* files[] = {
      "name = { a = 1 }\nreplace = common\n",
      "replace = common\nextend = \"saves\"\n",
  };
  for (const char* text : files)
  {
    // Overwrites the file of the pass before; the settings are new in each pass, so no state
    // carries over. The log does carry over, which lets the check after the loop find the message
    // of the second text.
    WriteFile("mod/m.mod", text);
    CDirectorySettings settings;
    EXPECT_FALSE(settings.LoadMod("m")) << text;
    ExpectNoMod(settings);
  }
  EXPECT_TRUE(Logged(LOG_KESTREL_ERROR, "Error in modfile. Token \"saves\" is not recognised."));
}

// A script's dofile finds the mod's script and common files first, and the game's where the mod lacks them.
TEST_F(DirectorySettingsTest, ScriptsDofileTheModsFilesFirst)
{
  WriteFile("mod/m.mod");
  WriteFile("script/x.lua", "return 'game'");
  WriteFile("script/y.lua", "return 'game'");
  WriteFile("common/z.lua", "return 'game'");
  WriteFile("mod/m/script/x.lua", "return 'mod'");
  WriteFile("mod/m/common/z.lua", "return 'mod'");
  // The shared settings and not a local object, because dofile is given no settings and has to
  // find them itself.
  CDirectorySettings* settings = CreateDirectorySettings();
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*settings, "m", {{"extend", "common"}, {"extend", "script"}}));
  lua_State* state = LuaInterface::CreateState();
  // A failed assert raises a Lua error, which is expected to make RunText return false. y.lua is
  // missing from the mod and so must come from the game.
  EXPECT_TRUE(LuaInterface::RunText(state,
                                    "assert(dofile('script/x.lua') == 'mod' and dofile('script/y.lua') == 'game')\n"
                                    "assert(dofile('common/z.lua') == 'mod')",
                                    "=test"));
  // The same Lua state now gets the game's x.lua, so the mod is looked up at each dofile call and
  // not fixed when the state is created.
  DestroyDirectorySettings();
  EXPECT_TRUE(LuaInterface::RunText(state, "assert(dofile('script/x.lua') == 'game')", "=test"));
  lua_close(state);
}
