/*
 * Checks how a session configuration is written as text or binary, read back, and compared with
 * another. The tests write through a memory writer and hand its bytes to a reader made in the same
 * mode, while one literal text pins the written form. Reader errors are counted rather than
 * thrown: a bad value or an unknown key adds one, and reading goes on with the next key.
 */
#include "net/sessionconfiguration.h"

#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Compares the seven values that are written; game name and version are not in the output, so the
// caller checks them apart.
void ExpectSameConfiguration(const CSessionConfiguration& read, const CSessionConfiguration& written)
{
  EXPECT_EQ(read.GetSessionName(), written.GetSessionName());
  EXPECT_EQ(read.GetAddressText(), written.GetAddressText());
  EXPECT_EQ(read.GetPort(), written.GetPort());
  EXPECT_EQ(read.GetAddress(), written.GetAddress());
  EXPECT_EQ(read.GetType(), written.GetType());
  EXPECT_EQ(read.GetStatus(), written.GetStatus());
  EXPECT_EQ(read.GetBasicType(), written.GetBasicType());
}
} // namespace

TEST(SessionConfigurationTest, DefaultWritesItsSevenKeys)
{
  MemoryWriter text(false);
  CSessionConfiguration().Write(text.Writer());
  // The whole text is compared, so a change in key order, quoting or a default value fails here.
  EXPECT_EQ(text.Bytes(), "port=0\ntype=0\nstring_address=\"\"\nstatus=0\nsession_name=\"INVALID\"\n"
                          "address=0\nbasic_type=2\n");
  const CSessionConfiguration configuration;
  EXPECT_EQ(configuration.GetGameName(), "NO_GAME");
  EXPECT_FALSE(configuration.HasStatus());
}

TEST(SessionConfigurationTest, ReadsBackWhatItWrote)
{
  CVersion version("build");
  version.SetExecutable(3);
  // The address number matches the address text, first part in the highest byte: 0xC0A80114 is
  // 192, 168, 1, 20.
  const CSessionConfiguration written("Evening game", "192.168.1.20", 1634, "world", 0xC0A80114u, 5, 1, 9, version);
  EXPECT_EQ(written.GetVersion(), version);
  EXPECT_TRUE(written.HasStatus());
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary);
    MemoryWriter out(binary);
    written.Write(out.Writer());
    CSessionConfiguration read;
    auto reader = MakeReader(out.Bytes(), binary);
    reader->ReadObject(read);
    EXPECT_EQ(reader->GetTotalErrorCount(), 0);
    ExpectSameConfiguration(read, written);
    // Neither is written.
    EXPECT_EQ(read.GetGameName(), "NO_GAME");
    EXPECT_EQ(read.GetVersion(), CVersion());
  }
}

TEST(SessionConfigurationTest, NumbersReadAsPercentI)
{
  const struct
  {
    const char* text;
    int32_t status;
    // The prefix picks the base: 0x10 gives 16 and 010 gives 8. The last two cases expect 4, the
    // status set before reading, because a failed read leaves the field alone.
    int errors;
  } cases[] = {{"0x10", 16, 0}, {"010", 8, 0}, {"-3", -3, 0}, {"open", 4, 1}, {"\"\"", 4, 1}};
  RecordingLog log;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.text);
    CSessionConfiguration configuration("name", "host", 1, "game", 4, 1, CVersion());
    auto reader = MakeReader(std::string("status=") + c.text + " type=0x1F basic_type=07 port=22");
    reader->ReadObject(configuration);
    EXPECT_EQ(configuration.GetStatus(), c.status);
    EXPECT_EQ(reader->GetTotalErrorCount(), c.errors);
    // A bad value stops nothing that follows.
    EXPECT_EQ(configuration.GetType(), 31);
    EXPECT_EQ(configuration.GetBasicType(), 7);
    EXPECT_EQ(configuration.GetPort(), 22);
  }
}

TEST(SessionConfigurationTest, UnknownKeysAreSkippedWhole)
{
  RecordingLog log;
  CSessionConfiguration configuration;
  // The block holds a known port and status, yet port stays 5 and status 0: its contents are
  // passed over together with the unknown key, for a single error.
  auto reader = MakeReader("port=5 colour={ port=6 status=1 } session_name=\"kept\"");
  reader->ReadObject(configuration);
  EXPECT_EQ(reader->GetTotalErrorCount(), 1);
  EXPECT_EQ(configuration.GetPort(), 5);
  EXPECT_EQ(configuration.GetStatus(), 0);
  EXPECT_EQ(configuration.GetSessionName(), "kept");
}

TEST(SessionConfigurationTest, AddressTextPortAndAddressNameTheGame)
{
  const CSessionConfiguration base("one", "10.0.0.1", 1634, "a", 0x0A000001u, 1, 1, 0, CVersion("x"));
  const struct
  {
    const char* name;
    CSessionConfiguration other;
    bool same;
  } cases[] = {
      {"other name, type, status and version",
       CSessionConfiguration("two", "10.0.0.1", 1634, "b", 0x0A000001u, 2, 0, 3, CVersion("y")), true},
      {"other port", CSessionConfiguration("one", "10.0.0.1", 1635, "a", 0x0A000001u, 1, 1, 0, CVersion("x")), false},
      {"other text", CSessionConfiguration("one", "10.0.0.2", 1634, "a", 0x0A000001u, 1, 1, 0, CVersion("x")), false},
      {"other address",
       CSessionConfiguration("one", "10.0.0.1", 1634, "a", 0x0A000002u, 1, 1, 0, CVersion("x")), false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Asked both ways round, because the answer must not depend on which configuration is asked.
    EXPECT_EQ(base.IsSameGame(c.other), c.same);
    EXPECT_EQ(c.other.IsSameGame(base), c.same);
  }
}
