/*
 * Drives the program's start and end as a whole and judges them by what they leave behind: the
 * returned application, the message boxes, the log files and the saved settings. The fixture
 * points an SGameStart at its own system and settings; a test puts files in place, calls StartGame
 * and reads the logs back with their source positions cut off. Log writer, display grammar and
 * databases are shared by the whole process, so a test that starts the game several times closes
 * the logs before the next start and the fixture restores the rest. The command line is checked
 * apart, without a fixture.
 */
#include "application/startup.h"

#include "application/databaseloading.h"
#include "application/logfiles.h"
#include "core/exception.h"
#include "kestrellib/net/testcommands.h"
#include "script/id.h"
#include "support/golden.h"
#include "support/scriptio.h"
#include "frontend/frontend.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "source/application/gamefixture.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
SCommandLine Parse(std::vector<const char*> arguments)
{
  // The parser takes its arguments as main does, with the program's name first. An empty list
  // therefore arrives as one entry, and the first case below expects "data" for it, not "kestrel".
  arguments.insert(arguments.begin(), "kestrel");
  // Unlike main's argv, this array has no null pointer after its last entry, so the count is the
  // only bound the parser has.
  return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

class StartupTest : public GameTest
{
protected:
  void SetUp() override
  {
    // The base comes first: the sample world is copied into folders, and the pointers below are
    // taken from members, that belong to it.
    GameTest::SetUp();
    CopySampleWorld();
    // System and settings are held by pointer, so a change a test makes to m_Settings is seen by
    // its next StartGame. The devices are copied: a test that wants another sound maker has to set
    // it in m_Start.devices, not in m_Devices.
    m_Start.system = &m_System;
    m_Start.settings = &m_Settings;
    m_Start.devices = m_Devices;
  }

  void TearDown() override
  {
    // The log files close before the file system stops.
    SetLogWriter(new NullLogWriter);
    // A start sets the grammar from the language in the settings, as the French case below shows
    // with language 2. Without this line that value would reach the tests that run afterwards.
    SetDisplayGrammar(STextGrammar{1, 0, 0, 0});
    GameTest::TearDown();
  }

  // The lines of a log file without their source positions.
  std::vector<std::string> LogFile(const std::string& name) const
  {
    std::vector<std::string> lines;
    std::istringstream in(Written("logs/" + name));
    for (std::string line; std::getline(in, line);)
    {
      // std::getline removes the newline but keeps the carriage return before it, which would make
      // each comparison with a plain text fail.
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      // Cuts after the first "]: ", three characters long, so a later one inside the message
      // survives. A line without the mark, such as the second line of a message, is kept whole.
      const size_t text = line.find("]: ");
      lines.push_back(text == std::string::npos ? line : line.substr(text + 3));
    }
    return lines;
  }

  // The lines that start with the text.
  static std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& text)
  {
    std::vector<std::string> found;
    // Searching backwards from position 0 can match only at the very start, so a line that merely
    // contains the text further on is not taken.
    for (const std::string& line : lines)
      if (line.rfind(text, 0) == 0)
        found.push_back(line);
    return found;
  }

  // Whether the lines hold the texts in this order, other lines between them.
  static bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& texts)
  {
    auto at = lines.begin();
    for (const std::string& text : texts)
    {
      // The search goes on from the line after the last match. For the lines A, B and the texts B,
      // A it finds B at the end, has nothing left to search for A and answers false. A text listed
      // twice needs two lines.
      at = std::find(at, lines.end(), text);
      if (at == lines.end())
        return false;
      ++at;
    }
    return true;
  }

  SGameStart m_Start;
};
} // namespace

TEST(CommandLine, ADataDirectoryAModAndAPort)
{
  struct SCase
  {
    std::vector<const char*> arguments;
    std::string directory;
    std::string mod;
    std::string error;
    // A case that leaves the ports out checks these defaults. The lobby port's 0 can only mean
    // that the option was not given, because "-lobbyport 0" is refused.
    int32_t port = 1638;
    int32_t lobbyPort = 0;
    int32_t ingamePort = 1633;
    int32_t streamPort = 1634;
  };
  const std::string badPort = "\"-port\" needs a port number from 1 to 65535.";
  // An option and its value may be two arguments or one with a blank between them. The directory
  // keeps its UTF-8 bytes, while the mod name is turned into one byte per character, C3 A9
  // becoming E9. The port cases stand on both sides of the limits: 65535 passes, 0 and 65536 do
  // not, and the twenty-digit number fits no 64-bit integer, so a parser that wraps around would
  // be caught.
  const SCase cases[] = {
      {{}, "data", "", ""},
      {{"world"}, "world", "", ""},
      {{"-mod", "Better Maps"}, "data", "Better Maps", ""},
      {{"-mod Better Maps", "/srv/world"}, "/srv/world", "Better Maps", ""},
      {{"w\xC3\xA9rld", "-mod", "m\xC3\xA9"}, "w\xC3\xA9rld", "m\xE9", ""},
      {{"-mod"}, "data", "", "\"-mod\" needs a mod name."},
      {{"-x"}, "data", "", "Unknown option \"-x\"."},
      {{"a", "b"}, "a", "", "Only one data directory can be given."},
      {{"world", "-port", "41300"}, "world", "", "", 41300},
      {{"-port", "65535", "-mod", "m"}, "data", "m", "", 65535},
      {{"-port"}, "data", "", badPort},
      {{"-port", "0"}, "data", "", badPort},
      {{"-port", "65536"}, "data", "", badPort},
      {{"-port", "-5"}, "data", "", badPort},
      {{"-port", "12x"}, "data", "", badPort},
      {{"-port", "99999999999999999999"}, "data", "", badPort},
      {{"-lobbyport", "41301", "-port", "41300"}, "data", "", "", 41300, 41301},
      {{"-lobbyport", "0"}, "data", "", "\"-lobbyport\" needs a port number from 1 to 65535."},
      {{"-ingameport", "41302", "-lobbyport", "41301"}, "data", "", "", 1638, 41301, 41302},
      {{"-ingameport", "x"}, "data", "", "\"-ingameport\" needs a port number from 1 to 65535."},
      {{"-streamport", "41303", "-ingameport", "41302"}, "data", "", "", 1638, 0, 41302, 41303},
      {{"-streamport"}, "data", "", "\"-streamport\" needs a port number from 1 to 65535."},
  };
  for (const SCase& c : cases)
  {
    const SCommandLine line = Parse(c.arguments);
    EXPECT_EQ(line.dataDirectory, c.directory);
    EXPECT_EQ(line.modName.GetString(), c.mod);
    EXPECT_EQ(line.error.GetString(), c.error);
    // After an error the ports are left unchecked; the directory and the mod name are compared
    // even then, as with "a" "b", where the first directory stays.
    if (c.error.empty())
    {
      EXPECT_EQ(line.port, c.port);
      EXPECT_EQ(line.lobbyPort, c.lobbyPort);
      EXPECT_EQ(line.ingamePort, c.ingamePort);
      EXPECT_EQ(line.streamPort, c.streamPort);
    }
  }
}

TEST_F(StartupTest, TheStartReadsSettingsAndTextsThenBuildsTheApplication)
{
  // The language has to come out of this file during the start: nothing in the test sets it on
  // m_Settings.
  Put("settings.txt", "gui = { language = l_french }\nmaster_volume = 10\n");
  Put("localisation/a.csv", "HELLO;Hello;Bonjour;\n");
  std::unique_ptr<CTorApplication> application = StartGame(m_Start);
  ASSERT_NE(application, nullptr);
  EXPECT_TRUE(m_Windows.boxes.empty());
  EXPECT_EQ(GetDisplayGrammar().language, 2);
  EXPECT_TRUE(GetTextDatabase()->HasKey("HELLO"));
  // The front end is only asked for at this point. The switch to it is left to a later pass of the
  // application.
  EXPECT_NE(dynamic_cast<CFrontEnd*>(application->GetPendingIdler()), nullptr);
  EXPECT_TRUE(IdRegistry::IsInitialized());

  // The start's own lines, each on its category, in order; the application's Init writes between them.
  EXPECT_TRUE(InOrder(LogFile("system.log"), {"Blobing files", "Init Text Database", "Text Database Done",
                                              "Creating application...", "Init Application...",
                                              "Initialise Defines", "App Init", "Cursors Defines", "Sound..."}));
  const std::vector<std::string> memory = LogFile("memory.log");
  // The range below reads three lines from the front; on a shorter list that would run past the
  // end, so the test stops here instead.
  ASSERT_GE(memory.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(memory.begin(), memory.begin() + 3),
            (std::vector<std::string>{"Not compiled with _DEBUG. Memory usage info will be limited.",
                                      "Used RAM before Text.csv [1026 KB]", "text.csv takes 2KB memory."}));
  const std::vector<std::string> times = LogFile("time.log");
  // The times are part of the text, so the comparison holds only if the start measures 0 at each
  // of these points.
  const std::vector<std::string> expected = {"Loading text.csv took 0 seconds...",
                                             "Loading files took 0",
                                             "Loading blob took 0",
                                             "",
                                             "***>  Total loadtime before app init 0 seconds."};
  // Five lines from the front and two from the back, which must not overlap. Whatever Init logs
  // between them is left open.
  ASSERT_GE(times.size(), expected.size() + 2);
  EXPECT_EQ(std::vector<std::string>(times.begin(), times.begin() + expected.size()), expected);
  EXPECT_EQ(std::vector<std::string>(times.end() - 2, times.end()),
            (std::vector<std::string>{"", "***>  Total loadtime after app init 0 seconds."}));
  EXPECT_EQ(LogFile("setup.log").back(), "Testversion 4(settings)");
  // 19268170 is the checksum of a file that holds "abc", so this also depends on the content the
  // fixture gives program.bin.
  EXPECT_NE(Written("logs/checksum.log").find("\"program.bin: 19268170\""), std::string::npos);
}

TEST_F(StartupTest, AModIsNamedInTheSettingsOnlyOnceItIsLoaded)
{
  struct SCase
  {
    const char* mod;
    bool exists;
    std::vector<std::string> logged;
  };
  const SCase cases[] = {
      {"m", true, {"\tMod: m"}},
      {"missing", false, {"\tFailed to load mod: missing"}},
      {"", false, {}},
  };
  for (const SCase& c : cases)
  {
    Put("localisation/a.csv", "HELLO;Hello;\n");
    if (c.exists)
      Put(std::string("mod/") + c.mod + ".mod", "");
    // A successful start writes the mod's name into the settings. Without the reset the "m" of the
    // first case would still be there when the second expects an empty name.
    m_Settings.SetModName(CString());
    m_Start.modName = c.mod;
    std::unique_ptr<CTorApplication> application = StartGame(m_Start);
    ASSERT_NE(application, nullptr) << c.mod;
    EXPECT_EQ(m_Settings.GetModName().GetString(), c.exists ? c.mod : "") << c.mod;
    // The test does not reset the directory settings itself, so the later cases also show that
    // nothing of the first case's mod is left in them.
    EXPECT_EQ(GetDirectorySettings()->GetModName().GetString(), c.exists ? c.mod : "") << c.mod;
    std::vector<std::string> modLines;
    // The shortened text matches both "Mod: m" and "load mod: missing", whatever the case of the
    // first letter.
    for (const std::string& line : LogFile("system.log"))
      if (line.find("od: ") != std::string::npos)
        modLines.push_back(line);
    EXPECT_EQ(modLines, c.logged) << c.mod;
    application.reset();
    // Replacing the writer closes the log files of this pass, after the application has had its
    // chance to write to them.
    SetLogWriter(new NullLogWriter);
  }
}

TEST_F(StartupTest, TheGraphicsAdapterIsCheckedBeforeInit)
{
  struct SCase
  {
    int32_t videoMemory;
    int32_t shaderVersion;
    std::vector<std::pair<std::string, std::string>> boxes;
    std::vector<std::string> logged;
    bool starts;
  };
  const std::string warning = "128MB of video memory is required to run this game!\n However the game will start "
                              "but this may cause instability and reduced graphics preformance.";
  // Each limit is tried at its edge. 128 MB passes without a box and 100 MB only warns, while
  // shader version 0x200 is the lowest accepted and 0x1FF, one less, ends the start.
  const SCase cases[] = {
      {128, 0x200, {}, {}, true},
      {100, 0x300, {{"Warning", warning}}, {"ERROR, 128MB of video memory is required, you have 100."}, true},
      {256, 0x1FF,
       {{"Error", "This game require PixelShader 2.0 or higher to run."}},
       {"ERROR, this game require PixelShader 2.0 or higher to run."},
       false},
  };
  for (const SCase& c : cases)
  {
    Put("localisation/a.csv", "HELLO;Hello;\n");
    m_Windows.boxes.clear();
    m_Settings.GetGraphics().SetAdapterCapabilities(c.videoMemory, c.shaderVersion);
    std::unique_ptr<CTorApplication> application = StartGame(m_Start);
    // No ASSERT here: a null application is the expected result of the last case, and the checks
    // and the reset below work with it too.
    EXPECT_EQ(application != nullptr, c.starts) << c.shaderVersion;
    EXPECT_EQ(m_Windows.boxes, c.boxes) << c.videoMemory;
    const std::vector<std::string> system = LogFile("system.log");
    std::vector<std::string> errors;
    for (const std::string& line : system)
      if (line.rfind("ERROR", 0) == 0)
        errors.push_back(line);
    EXPECT_EQ(errors, c.logged);
    // Init runs only on an adapter with the shaders.
    EXPECT_EQ(std::find(system.begin(), system.end(), "Init Application...") != system.end(), c.starts);
    // An adapter that is refused stops the start before anything reaches the setup log.
    EXPECT_EQ(LogFile("setup.log").empty(), !c.starts);
    application.reset();
    SetLogWriter(new NullLogWriter);
  }
}

TEST_F(StartupTest, AnExceptionEndingTheStartIsLoggedAndShownOnce)
{
  struct SCase
  {
    // Runs when the start asks for its sound device, so whatever it throws has to travel out
    // through the application's Init.
    std::function<CSound*()> createSound;
    std::pair<std::string, std::string> box;
    std::string error;
  };
  const SCase cases[] = {
      {[]() -> CSound* { throw std::runtime_error("no sound card"); },
       {"Error", "no sound card"},
       "The start failed: no sound card"},
      {[]() -> CSound* { throw 42; }, {"Error", "Unknown error"}, "The start failed: Unknown error"},
      // A step that shows its own box before it passes the exception on.
      {[]() -> CSound*
       {
         // The text comes first and the title second, while a recorded box holds the title first.
         // The exception that follows must then be logged without a second box.
         ShowStartErrorBox("Loading failed", "File exception!");
         throw CFileException(1, "database", "broken");
       },
       {"File exception!", "Loading failed"},
       "The start failed: Exception in: database, line: 1. Description: broken"},
  };
  for (const SCase& c : cases)
  {
    Put("localisation/a.csv", "HELLO;Hello;\n");
    m_Windows.boxes.clear();
    m_Start.devices.createSound = c.createSound;
    EXPECT_EQ(StartGame(m_Start), nullptr);
    // Comparing the whole list, not just its front, is what shows that exactly one box appeared.
    EXPECT_EQ(m_Windows.boxes, (std::vector<std::pair<std::string, std::string>>{c.box}));
    EXPECT_EQ(Starting(LogFile("error.log"), "The start failed"), std::vector<std::string>{c.error});
    SetLogWriter(new NullLogWriter);
  }
}

TEST_F(StartupTest, AtTheEndTheSettingsAreSavedAndTheCommandKindsCleared)
{
  Put("localisation/a.csv", "HELLO;Hello;\n");
  std::unique_ptr<CTorApplication> application = StartGame(m_Start);
  ASSERT_NE(application, nullptr);
  ASSERT_TRUE(application->RunPass());
  m_Settings.SetZoomSpeed(12.0f);
  // The quit message is posted before the loop is entered; the loop then has a reason to return.
  m_Windows.PostQuitMessage(0);
  application->RunLoop();
  // Puts something into the table just before the end. Otherwise a count of 0 afterwards could
  // mean that it had been empty all along.
  GetCommandPrototypeTable().Register(std::make_unique<CCounterCommand>());
  EXPECT_EQ(FinishGame(*application), 0);
  EXPECT_EQ(GetCommandPrototypeTable().GetCount(), 0);
  CSystemSettings saved;
  // Reads the file into fresh settings, so that 12 can come only from the disk and not from
  // m_Settings.
  saved.ReadFile(*MakeReader(Written("settings.txt")));
  EXPECT_EQ(saved.GetZoomSpeed(), 12.0f);
  EXPECT_TRUE(Starting(LogFile("error.log"), "The settings").empty());

  // A settings file that cannot be written is reported; the program still ends well.
  std::filesystem::remove(m_Root / "write" / "settings.txt");
  // A folder that bears the file's name makes the save fail. The file has to be removed first,
  // since no folder can be created over it.
  std::filesystem::create_directories(m_Root / "write" / "settings.txt");
  EXPECT_EQ(FinishGame(*application), 0);
  EXPECT_EQ(Starting(LogFile("error.log"), "The settings").size(), 1u);
  // The count before says that one line about the settings was logged, this one that it is the
  // failed save.
  EXPECT_EQ(Starting(LogFile("error.log"), "The settings could not be saved: ").size(), 1u);
}

TEST_F(StartupTest, ADefinitionFileThatCannotBeReadStopsTheStartWithOneBox)
{
  struct SCase
  {
    const char* removed;
    const char* named;
  };
  const SCase cases[] = {
      {"common/countries.txt", "common/countries.txt"},
      {"map/provinces.bmp", "map/provinces.bmp"},
  };
  for (const SCase& c : cases)
  {
    // Puts back the file that the pass before removed, so that each case misses one file only.
    CopySampleWorld();
    Put("localisation/a.csv", "HELLO;Hello;\n");
    m_Windows.boxes.clear();
    std::filesystem::remove(m_Root / "data" / c.removed);
    EXPECT_EQ(StartGame(m_Start), nullptr) << c.removed;
    ASSERT_EQ(m_Windows.boxes.size(), 1u) << c.removed;
    EXPECT_EQ(m_Windows.boxes[0].first, "File exception!");
    EXPECT_EQ(m_Windows.boxes[0].second.rfind("File exception:\n", 0), 0u) << m_Windows.boxes[0].second;
    EXPECT_NE(m_Windows.boxes[0].second.find(c.named), std::string::npos) << m_Windows.boxes[0].second;
    const std::string errors = Written("logs/error.log");
    EXPECT_NE(errors.find("File exception:"), std::string::npos) << c.removed;
    EXPECT_NE(errors.find(c.named), std::string::npos) << c.removed;
    // The database stages stopped there: no front end, no checksum.
    EXPECT_TRUE(Starting(LogFile("setup.log"), "Testversion").empty());
    SetLogWriter(new NullLogWriter);
    DestroyGameDatabases();
  }
}

TEST_F(StartupTest, ThePlayersMessageTypesFollowTheDefaultsAndAModsLawsServeBothPasses)
{
  // A folder where a file is expected exists but cannot be read: the first such file read stops the start
  // and is named, which shows the order of the reads.
  struct SCase
  {
    // These paths start at the fixture's root, hence their "data/" in front; the paths in files go
    // through Put and start inside the data folder.
    std::vector<const char*> unreadable;
    std::vector<const char*> files;
    bool withMod;
    const char* named; // null: the start goes through
  };
  // In the third case both files are unreadable and the default one is named, so it is read before
  // the player's own. The second case shows that the player's file is read at all.
  const SCase cases[] = {
      {{}, {}, false, nullptr},
      {{"data/messagetypes_custom.txt"}, {}, false, "messagetypes_custom.txt"},
      {{"data/messagetypes_custom.txt", "data/interface/messagetypes.txt"}, {}, false, "interface/messagetypes.txt"},
      // The mod's laws serve both passes: the game's file is never opened.
      {{"data/common/laws.txt"}, {"mod/m/common/laws.txt"}, true, nullptr},
      {{"data/mod/m/common/laws.txt"}, {}, true, "mod/m/common/laws.txt"},
  };
  int run = 0;
  for (const SCase& c : cases)
  {
    // A folder of its own per case: the next case starts from the sample world again.
    SCOPED_TRACE(run++);
    std::filesystem::remove_all(m_Root / "data");
    std::filesystem::create_directories(m_Root / "data");
    CopySampleWorld();
    // Removing the data folder also took the files that do not belong to the sample world, so the
    // ones the start needs are written again.
    Put("interface/sound.sfx", "");
    Put("program.bin", "abc");
    Put("localisation/a.csv", "HELLO;Hello;\n");
    for (const char* path : c.unreadable)
    {
      std::filesystem::remove(m_Root / path);
      // The inner folder keeps the path from being an empty directory.
      std::filesystem::create_directories(m_Root / path / "folder");
    }
    for (const char* path : c.files)
      Put(path, "conscription_law = { }\n");
    if (c.withMod)
      Put("mod/m.mod", "extend = \"common\"\n");
    m_Start.modName = c.withMod ? "m" : "";
    m_Settings.SetModName(CString());
    m_Windows.boxes.clear();
    std::unique_ptr<CTorApplication> application = StartGame(m_Start);
    EXPECT_EQ(application != nullptr, c.named == nullptr);
    if (c.named != nullptr)
    {
      ASSERT_EQ(m_Windows.boxes.size(), 1u);
      EXPECT_NE(m_Windows.boxes[0].second.find(c.named), std::string::npos) << m_Windows.boxes[0].second;
    }
    application.reset();
    SetLogWriter(new NullLogWriter);
    // The databases belong to the process, not to the application pointer, and would carry the
    // laws of this case into the next.
    DestroyGameDatabases();
  }
}

TEST_F(StartupTest, TheLogsOfAStartEqualTheirGoldenFiles)
{
  // The full texts of the game are used here in place of a one-line file, since the golden files
  // record what a real start logs.
  std::filesystem::copy(std::filesystem::path(KESTREL_DATA_DIR) / "localisation", m_Root / "data" / "localisation",
                        std::filesystem::copy_options::recursive);
  std::unique_ptr<CTorApplication> application = StartGame(m_Start);
  ASSERT_NE(application, nullptr);
  EXPECT_NE(dynamic_cast<CFrontEnd*>(application->GetPendingIdler()), nullptr);
  for (const char* name : {"system.log", "setup.log", "time.log", "memory.log"})
  {
    std::string text;
    for (const std::string& line : LogFile(name))
      // The build's own date and the checksum of the build's files vary; the lines stay.
      text += line.rfind("Checksum is ", 0) == 0 ? "Checksum is ...\n" : line + "\n";
    ExpectGolden(std::string("application/start_") + name, text);
  }
  EXPECT_TRUE(LogFile("error.log").empty()) << ::testing::PrintToString(LogFile("error.log"));
  // The start installed the Lua-visible API for every new state.
  lua_State* state = CreateRegisteredLuaState();
  // A failed assert raises an error in Lua, which would make the run report false.
  EXPECT_TRUE(LuaInterface::RunText(state, "assert(CAI._ECONOMY_ == 6 and CCountry ~= nil)", "=test"));
  LuaInterface::CloseState(state);
}

TEST_F(StartupTest, WithoutTextsTheProgramCannotGoOn)
{
  Put("localisation/empty.csv", "");
  EXPECT_EQ(StartGame(m_Start), nullptr);
  EXPECT_EQ(m_Windows.boxes,
            (std::vector<std::pair<std::string, std::string>>{
                {"Error", "The working directory doesn't seem to be correct."}}));
  // The start got no further than this line: "Init Text Database" would be the next one if it had
  // gone on.
  EXPECT_EQ(LogFile("system.log").back(), "Blobing files");
}

TEST_F(StartupTest, ASecondInstanceWritesItsOwnPerInstanceLogs)
{
  OpenLogFiles(false);
  const std::vector<std::string> shared = {
      "ai.log",        "debug.log",      "dissent.log",      "error.log",        "game.log",      "income.log",
      "memory.log",    "message.log",    "navalcombat.log",  "random.log",       "setup.log",     "spies_history.log",
      "supplies_fuel.log", "system.log", "system_error.log", "technology.log",   "text.log",      "time.log",
      "workforce.log"};
  // Without their extension, because the same names are checked with ".log" and with
  // "_client.log".
  const std::vector<std::string> perInstance = {"combat", "random_trace", "revolts_random", "vakdebug"};
  for (const std::string& name : shared)
    EXPECT_TRUE(std::filesystem::exists(m_Root / "write" / "logs" / name)) << name;
  for (const std::string& name : perInstance)
    EXPECT_TRUE(std::filesystem::exists(m_Root / "write" / "logs" / (name + ".log"))) << name;

  KLOG(LOG_GAME) << "first game" << std::endl;
  // From here on the process writes as a second instance: four logs get names of their own, the
  // others keep theirs and are emptied.
  OpenLogFiles(true);
  KLOG(LOG_COMBAT) << "second combat" << std::endl;
  KLOG(LOG_GAME) << "second game" << std::endl;
  for (const std::string& name : perInstance)
    EXPECT_TRUE(std::filesystem::exists(m_Root / "write" / "logs" / (name + "_client.log"))) << name;
  EXPECT_EQ(LogFile("combat_client.log"), std::vector<std::string>{"second combat"});
  // The second instance's combat line must not end up in the first one's file.
  EXPECT_TRUE(LogFile("combat.log").empty());
  // The shared files start again.
  EXPECT_EQ(LogFile("game.log"), std::vector<std::string>{"second game"});
}
