// The lobby server's settings file: defaults kept where the file is silent, channels under any key, a bad port
// or engine reported and left at its value, and the database password never in the log.
#include "metaserverconfiguration.h"

#include "core/log.h"
#include "script/keywords.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Each test writes its settings into a folder of its own, named with the process id so that
// parallel test processes do not meet.
class MetaserverConfigurationTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    m_Folder = fs::absolute(fs::path(testing::TempDir()) / ("lobbyconfig_" + std::to_string(getpid())));
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
  }
  void TearDown() override { fs::remove_all(m_Folder); }

  // Reads the text as the file "metaserver.txt"; answers every logged line's text.
  std::string Read(const std::string& text, CMetaserverConfiguration& configuration)
  {
    const fs::path path = m_Folder / "metaserver.txt";
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before ReadFile opens it.
    std::ofstream(path, std::ios::binary) << text;
    RecordingLog log;
    // The read counts as successful even when single values are bad; those show only in the logged
    // lines, which is why the callers search the answer.
    EXPECT_TRUE(configuration.ReadFile(CString(path.string())));
    std::string lines;
    for (const SLoggedLine& line : log.Lines())
      lines += line.text;
    return lines;
  }

  fs::path m_Folder;
};

// Answers the names in the order the configuration keeps its channels, so a comparison also checks
// that order.
std::vector<std::string> ChannelNames(const CMetaserverConfiguration& configuration)
{
  std::vector<std::string> names;
  for (const auto& channel : configuration.GetChannels())
    names.push_back(channel->GetName().GetString());
  return names;
}
} // namespace

TEST_F(MetaserverConfigurationTest, AnEmptyFileKeepsEveryDefault)
{
  CMetaserverConfiguration configuration;
  const std::string log = Read("", configuration);
  EXPECT_EQ(configuration.GetDatabaseName().GetString(), "metaserver");
  EXPECT_EQ(configuration.GetDatabaseHost().GetString(), "localhost");
  EXPECT_EQ(configuration.GetGameName().GetString(), "corvane");
  EXPECT_EQ(configuration.GetPort(), 1635);
  EXPECT_EQ(configuration.GetDatabaseUser().GetString(), "root");
  EXPECT_EQ(configuration.GetDatabasePassword().GetString(), "");
  EXPECT_EQ(configuration.GetEngine().GetString(), "sqlite");
  EXPECT_TRUE(configuration.GetChannels().empty());
  // A silent file still logs two lines, the first with the path attached.
  EXPECT_EQ(log, "READ CONFIG" + (m_Folder / "metaserver.txt").string() + "\nREAD CONFIG\n");

  CMetaserverConfiguration missing;
  RecordingLog quiet;
  // A file that cannot be found makes the read answer false, and the defaults stand as they do for
  // an empty file.
  EXPECT_FALSE(missing.ReadFile(CString((m_Folder / "absent.txt").string())));
  EXPECT_EQ(missing.GetDatabaseName().GetString(), "metaserver");
}

TEST_F(MetaserverConfigurationTest, ChannelsAreReadUnderAnyKeyAndASecondListAddsToTheFirst)
{
  CMetaserverConfiguration configuration;
  // The second entry is called "room" instead of "channel" and is read all the same. The second
  // list is appended, so "Third" comes after the two channels of the first.
  Read(R"(channellist = {
      channel = { name = "General" type = 1 }
      room = { name = "Ladder" password = "door" }
    }
    channellist = { channel = { name = "Third" } })",
       configuration);
  EXPECT_EQ(ChannelNames(configuration), (std::vector<std::string>{"General", "Ladder", "Third"}));
  EXPECT_EQ(configuration.GetChannels()[0]->GetChannelType(), 1);
  EXPECT_EQ(configuration.GetChannels()[1]->GetPassword().GetString(), "door");
  // A file that holds only channels leaves the other settings at their defaults.
  EXPECT_EQ(configuration.GetDatabaseName().GetString(), "metaserver");
  EXPECT_EQ(configuration.GetPort(), 1635);

  // Copying the configuration copies the pointers, not the channels, so a change made to a channel
  // through one copy is seen through the other.
  const CMetaserverConfiguration copy = configuration;
  EXPECT_EQ(copy.GetChannels()[2].get(), configuration.GetChannels()[2].get()) << "a copy shares the channels";
}

TEST_F(MetaserverConfigurationTest, AChannelWithAMalformedTypeIsReportedAndKeepsTypeOne)
{
  CMetaserverConfiguration configuration;
  const std::string log = Read("channellist = {\n channel = { name = \"General\" type = \"x\" }\n"
                               " channel = { name = \"Quiet\" }\n channel = { name = \"Own\" type = 0 }\n}",
                               configuration);
  EXPECT_NE(log.find("Malformed"), std::string::npos) << log;
  EXPECT_NE(log.find("line: 2"), std::string::npos) << log;
  ASSERT_EQ(ChannelNames(configuration), (std::vector<std::string>{"General", "Quiet", "Own"}));
  EXPECT_EQ(configuration.GetChannels()[0]->GetChannelType(), 1);
  EXPECT_EQ(configuration.GetChannels()[1]->GetChannelType(), 1) << "the default";
  EXPECT_EQ(configuration.GetChannels()[2]->GetChannelType(), 0);
  // Channels made by users have type 0 as well, so the type alone cannot tell the two kinds apart.
  EXPECT_FALSE(configuration.GetChannels()[2]->IsUserMade()) << "a channel of the settings, whatever its type";
}

TEST_F(MetaserverConfigurationTest, BadValuesAreReportedWithTheirLineAndKeepTheirValues)
{
  struct SCase
  {
    const char* text;
    const char* engine;
    int32_t port;
    const char* reported;
  };
  const SCase cases[] = {
      {"engine = \"other\"", "sqlite", 1635, "Malformed"},
      {"engine = \"postgresql\"\nport = abc", "postgresql", 1635, "Malformed"},
      {"port = 2000\nport = \"x\"", "sqlite", 2000, "line: 2"},
      {"engine = postgresql\nengine = sqlite\nunknown = 3", "sqlite", 1635, "Unexpected"},
      {"game = \"x; DROP TABLE users\"", "sqlite", 1635, "Malformed"},
  };
  for (const SCase& c : cases)
  {
    // A new configuration for each case, so that no value set by one case carries over into the
    // next.
    CMetaserverConfiguration configuration;
    const std::string log = Read(c.text, configuration);
    EXPECT_EQ(configuration.GetEngine().GetString(), c.engine) << c.text;
    EXPECT_EQ(configuration.GetPort(), c.port) << c.text;
    EXPECT_EQ(configuration.GetGameName().GetString(), "corvane") << c.text;
    EXPECT_NE(log.find(c.reported), std::string::npos) << c.text << "\n" << log;
    EXPECT_NE(log.find("metaserver.txt"), std::string::npos) << log;
  }
}

TEST_F(MetaserverConfigurationTest, TheLogShowsTheUserButNeverThePassword)
{
  CMetaserverConfiguration configuration;
  // Several settings may share a line, since they are separated by blanks and not by line ends.
  const std::string log = Read(R"(name = "lobby" address = "db.example" user = "root" password = "s3cr3t-pass"
    game = "other" version = { })",
                               configuration);
  EXPECT_EQ(configuration.GetDatabasePassword().GetString(), "s3cr3t-pass");
  EXPECT_EQ(configuration.GetDatabaseHost().GetString(), "db.example");
  EXPECT_EQ(configuration.GetGameName().GetString(), "other");
  EXPECT_NE(log.find("read db username root"), std::string::npos) << log;
  // The line for the password is still logged, with nothing after its label.
  EXPECT_NE(log.find("read db password \n"), std::string::npos) << log;
  // Searches for the first part only, so that a shortened password in the log would be caught too.
  EXPECT_EQ(log.find("s3cr3t"), std::string::npos) << log;
}
