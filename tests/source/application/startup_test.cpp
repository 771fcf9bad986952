#include "application/startup.h"

#include "application/logfiles.h"
#include "application/toridler.h"
#include "log/logcategories.h"
#include "source/application/gamefixture.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
SCommandLine Parse(std::vector<const char*> arguments)
{
  arguments.insert(arguments.begin(), "kestrel");
  return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

class StartupTest : public GameTest
{
protected:
  void SetUp() override
  {
    GameTest::SetUp();
    m_Start.system = &m_System;
    m_Start.settings = &m_Settings;
    m_Start.devices = m_Devices;
  }

  void TearDown() override
  {
    // The log files close before the file system stops.
    SetLogWriter(new NullLogWriter);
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
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      const size_t text = line.find("]: ");
      lines.push_back(text == std::string::npos ? line : line.substr(text + 3));
    }
    return lines;
  }

  SGameStart m_Start;
};
} // namespace

TEST(CommandLine, ADataDirectoryAndAMod)
{
  struct SCase
  {
    std::vector<const char*> arguments;
    std::string directory;
    std::string mod;
    std::string error;
  };
  const SCase cases[] = {
      {{}, "data", "", ""},
      {{"world"}, "world", "", ""},
      {{"-mod", "Better Maps"}, "data", "Better Maps", ""},
      {{"-mod Better Maps", "/srv/world"}, "/srv/world", "Better Maps", ""},
      {{"w\xC3\xA9rld", "-mod", "m\xC3\xA9"}, "w\xC3\xA9rld", "m\xE9", ""},
      {{"-mod"}, "data", "", "\"-mod\" needs a mod name."},
      {{"-x"}, "data", "", "Unknown option \"-x\"."},
      {{"a", "b"}, "a", "", "Only one data directory can be given."},
  };
  for (const SCase& c : cases)
  {
    const SCommandLine line = Parse(c.arguments);
    EXPECT_EQ(line.dataDirectory, c.directory);
    EXPECT_EQ(line.modName.GetString(), c.mod);
    EXPECT_EQ(line.error.GetString(), c.error);
  }
}

TEST_F(StartupTest, TheStartReadsSettingsAndTextsThenBuildsTheApplication)
{
  Put("settings.txt", "gui = { language = l_french }\nmaster_volume = 10\n");
  Put("localisation/a.csv", "HELLO;Hello;Bonjour;\n");
  Put("mod/m.mod", "");
  m_Start.modName = "m";
  std::unique_ptr<CTorApplication> application = StartGame(m_Start);
  ASSERT_NE(application, nullptr);
  EXPECT_TRUE(m_Windows.boxes.empty());
  EXPECT_EQ(GetDisplayGrammar().language, 2);
  EXPECT_EQ(m_Settings.GetModName().GetString(), "m");
  EXPECT_EQ(GetDirectorySettings()->GetModName().GetString(), "m");
  EXPECT_TRUE(GetTextDatabase()->HasKey("HELLO"));
  EXPECT_NE(dynamic_cast<CBlankIdler*>(application->GetPendingIdler()), nullptr);

  const std::vector<std::string> setup = LogFile("setup.log");
  const std::vector<std::string> expected = {"Used RAM before Text.csv [1026 KB]",
                                             "Blobing files",
                                             "Init Text Database",
                                             "Text Database Done",
                                             setup.size() > 4 ? setup[4] : "",
                                             "text.csv takes 2KB memory.",
                                             "Creating application...",
                                             "Init Application...",
                                             "App Init",
                                             "Cursors Defines",
                                             "Sound..."};
  ASSERT_GE(setup.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(setup.begin(), setup.begin() + expected.size()), expected);
  EXPECT_EQ(setup[4].rfind("Loading text.csv took ", 0), 0u);
  EXPECT_EQ(setup.back(), "Testversion 4(settings)");
  EXPECT_EQ(LogFile("memory.log"), std::vector<std::string>{"Not compiled with _DEBUG. Memory usage info will be limited."});
  EXPECT_NE(Written("logs/checksum.log").find("\"program.bin: 19268170\""), std::string::npos);
}

TEST_F(StartupTest, AMapThatCannotBeLoadedStopsTheStartNamingTheFile)
{
  Put("localisation/a.csv", "HELLO;Hello;\n");
  std::filesystem::remove(m_Root / "data" / "map" / "provinces.bmp");
  EXPECT_EQ(StartGame(m_Start), nullptr);
  ASSERT_EQ(m_Windows.boxes.size(), 1u);
  EXPECT_EQ(m_Windows.boxes[0].first, "Error");
  EXPECT_EQ(m_Windows.boxes[0].second.rfind("The map cannot be loaded: ", 0), 0u);
  EXPECT_NE(m_Windows.boxes[0].second.find("map/provinces.bmp"), std::string::npos);
}

TEST_F(StartupTest, WithoutTextsTheProgramCannotGoOn)
{
  Put("localisation/empty.csv", "");
  EXPECT_EQ(StartGame(m_Start), nullptr);
  EXPECT_EQ(m_Windows.boxes,
            (std::vector<std::pair<std::string, std::string>>{
                {"Error", "The working directory doesn't seem to be correct."}}));
  EXPECT_EQ(LogFile("setup.log").back(), "Blobing files");
}

TEST_F(StartupTest, ASecondInstanceWritesItsOwnPerInstanceLogs)
{
  OpenLogFiles(false);
  const std::vector<std::string> shared = {
      "ai.log",        "debug.log",      "dissent.log",      "error.log",        "game.log",      "income.log",
      "memory.log",    "message.log",    "navalcombat.log",  "random.log",       "setup.log",     "spies_history.log",
      "supplies_fuel.log", "system.log", "system_error.log", "technology.log",   "text.log",      "time.log",
      "workforce.log"};
  const std::vector<std::string> perInstance = {"combat", "random_trace", "revolts_random", "vakdebug"};
  for (const std::string& name : shared)
    EXPECT_TRUE(std::filesystem::exists(m_Root / "write" / "logs" / name)) << name;
  for (const std::string& name : perInstance)
    EXPECT_TRUE(std::filesystem::exists(m_Root / "write" / "logs" / (name + ".log"))) << name;

  KLOG(LOG_GAME) << "first game" << std::endl;
  OpenLogFiles(true);
  KLOG(LOG_COMBAT) << "second combat" << std::endl;
  KLOG(LOG_GAME) << "second game" << std::endl;
  for (const std::string& name : perInstance)
    EXPECT_TRUE(std::filesystem::exists(m_Root / "write" / "logs" / (name + "_client.log"))) << name;
  EXPECT_EQ(LogFile("combat_client.log"), std::vector<std::string>{"second combat"});
  EXPECT_TRUE(LogFile("combat.log").empty());
  // The shared files start again.
  EXPECT_EQ(LogFile("game.log"), std::vector<std::string>{"second game"});
}
