// The lobby game's record: its codes and names, the lobby's date-and-time form, copies without players and
// the written form read back.
#include "lobby/metaservergame.h"

#include "lobby/metaserveruser.h"
#include "script/keywords.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
class MetaserverGameTest : public ::testing::Test
{
protected:
  void SetUp() override { BuildKeywordTable(); }
};

// Writes the members alone, the form that ReadGame and Keys take.
std::string Written(const CMetaserverGame& game, bool binary = false)
{
  MemoryWriter writer(binary);
  game.WriteMembers(writer.Writer());
  return writer.Bytes();
}

// The keys of the text form in the order written, block contents left out.
std::vector<std::string> Keys(const std::string& text)
{
  std::vector<std::string> keys;
  std::istringstream lines(text);
  std::string line;
  int depth = 0;
  while (std::getline(lines, line))
  {
    const size_t start = line.find_first_not_of(" \t");
    const size_t equals = line.find_first_of(" =", start == std::string::npos ? 0 : start);
    // The depth is tested before the braces of the line are counted. A line like "userslist={" is
    // therefore still at depth 0 and gives its key, while the lines up to the closing brace are at
    // depth 1 and give none.
    if (depth == 0 && start != std::string::npos && equals != std::string::npos)
      keys.push_back(line.substr(start, equals - start));
    for (char c : line)
      depth += c == '{' ? 1 : c == '}' ? -1 : 0;
  }
  return keys;
}

// Reads the members straight into a default game, so a key that is not in the input leaves the
// default value in place.
CMetaserverGame ReadGame(const std::string& bytes, bool binary = false, int32_t* errors = nullptr)
{
  CMetaserverGame game;
  std::unique_ptr<ScriptReader> reader = MakeReader(bytes, binary);
  reader->ReadObject(game);
  if (errors != nullptr)
    *errors = reader->GetTotalErrorCount();
  // A copied game has no players, and ExpectEqualGames compares them, so this relies on the local
  // being returned without a copy being made.
  return game;
}

// Compares member by member, so that a failure names the value that differs.
void ExpectEqualGames(const CMetaserverGame& read, const CMetaserverGame& game)
{
  EXPECT_EQ(read.GetPlayers(), game.GetPlayers());
  // Ends the comparison when only one of the games has data, as the bytes are then read through
  // both pointers. The pointers themselves always differ between two games.
  ASSERT_EQ(read.GetGameData() != nullptr, game.GetGameData() != nullptr);
  if (game.GetGameData() != nullptr)
  {
    EXPECT_EQ(read.GetGameData()->GetBytes(), game.GetGameData()->GetBytes());
  }
  EXPECT_EQ(read.GetType(), game.GetType());
  EXPECT_EQ(read.GetStatus(), game.GetStatus());
  EXPECT_EQ(read.GetAddress(), game.GetAddress());
  EXPECT_EQ(read.GetPort(), game.GetPort());
  EXPECT_EQ(read.GetName(), game.GetName());
  EXPECT_EQ(read.GetCreator(), game.GetCreator());
  EXPECT_EQ(read.GetIdentity(), game.GetIdentity());
  EXPECT_EQ(read.IsLadder(), game.IsLadder());
  EXPECT_EQ(read.GetPassword(), game.GetPassword());
  EXPECT_EQ(read.GetDateTime(), game.GetDateTime());
}

// A game with every optional part filled in, players and data included. It is no ladder game
// because a default game is one, so a flag lost on the way would be noticed.
CMetaserverGame MakeDuel()
{
  CMetaserverGame game(1, 0x0100007Fu, 1638, "Duel", "ann", false, "*", {2009, 3, 7, 9, 5});
  game.SetStatus(CMetaserverGame::STATUS_RUNNING);
  game.SetIdentity(17);
  game.AddPlayer("ann");
  game.AddPlayer("bob");
  auto data = std::make_unique<CByteBlob>();
  // The cast keeps the low byte, so i = 37 gives 259 - 256 = 3. As 7 and 256 have no common
  // factor, all 256 byte values occur, zero and the quote character among them.
  for (int i = 0; i < 1000; ++i)
    data->Append(static_cast<uint8_t>(i * 7));
  game.SetGameData(std::move(data));
  return game;
}
} // namespace

// Checks both directions of the tables. A name that is not known gives a fallback code and no
// error: 0 for a status, 1 for a type.
TEST_F(MetaserverGameTest, TypeAndStatusCodesAndNamesFollowTheirTables)
{
  struct SStatus
  {
    const char* name;
    int32_t code;
  };
  // Names are matched exactly, upper case included, so "running" gives 0 and not 1. The status
  // with code 2 is spelled "FINNISHED" in the table, and "FINISHED" falls back to 0.
  for (const SStatus& status : {SStatus{"NEW", 0}, SStatus{"new", 0}, SStatus{"running", 0}, SStatus{"RUNNING", 1},
                                SStatus{"FINNISHED", 2}, SStatus{"FINISHED", 0}, SStatus{"SAVED", 3},
                                SStatus{"SAVED_LOBBY", 4}, SStatus{"PUBL_SAVED_LOBBY", 5}, SStatus{"created", 0}})
    EXPECT_EQ(CMetaserverGame::GetStatusNumber(status.name), status.code) << status.name;
  // Each code from 0 to 5 has to survive the way to its name and back; codes outside that range
  // have an empty name.
  for (int32_t code = 0; code <= 5; ++code)
    EXPECT_EQ(CMetaserverGame::GetStatusNumber(CMetaserverGame::GetStatusName(code)), code);
  EXPECT_EQ(CMetaserverGame::GetStatusName(2), "FINNISHED");
  EXPECT_EQ(CMetaserverGame::GetStatusName(6), "");
  EXPECT_EQ(CMetaserverGame::GetStatusName(9), "");
  EXPECT_EQ(CMetaserverGame::GetStatusName(-1), "");

  EXPECT_EQ(CMetaserverGame::GetGameTypeNumber("CORVANE_TOURNY"), 3);
  for (const char* other : {"CORVANE_NORMAL", "corvane_tourny", "", "CORVANE_TOURNY "})
    EXPECT_EQ(CMetaserverGame::GetGameTypeNumber(other), 1) << other;
  EXPECT_EQ(CMetaserverGame::GetGameTypeName(3), "CORVANE_TOURNY");
  // Types 0 and 1 share a name, which reads back as 1, so type 0 does not survive the way to its
  // name and back.
  EXPECT_EQ(CMetaserverGame::GetGameTypeName(0), "CORVANE_NORMAL");
  EXPECT_EQ(CMetaserverGame::GetGameTypeName(1), "CORVANE_NORMAL");
}

TEST_F(MetaserverGameTest, DateTimesWriteTwoDigitsAndReadBackPieceByPiece)
{
  EXPECT_EQ(FormatLobbyDateTime({2009, 3, 7, 9, 5}), "2009-03-07 09:05");
  EXPECT_EQ(FormatLobbyDateTime({2009, 12, 31, 23, 59}), "2009-12-31 23:59");
  // Two digits are the rule for month, day, hour and minute only; the year is written as it is,
  // here a single 0.
  EXPECT_EQ(FormatLobbyDateTime({0, 0, 0, 0, 0}), "0-00-00 00:00");

  struct SCase
  {
    const char* text;
    CLobbyDateTime expected;
  };
  // Pieces that are absent or not numbers become 0, seconds are ignored, and a year too large for
  // 32 bits stops at INT32_MAX while the pieces after it still read.
  for (const SCase& c : {SCase{"2009-03-07 09:05", {2009, 3, 7, 9, 5}}, SCase{"2009-3", {2009, 3, 0, 0, 0}},
                         SCase{"2009-12-31 23:59:58", {2009, 12, 31, 23, 59}}, SCase{"", {}},
                         SCase{"x-y-z a:b", {}}, SCase{"2009-03-07", {2009, 3, 7, 0, 0}},
                         SCase{"99999999999-1-1 1:1", {INT32_MAX, 1, 1, 1, 1}}})
    EXPECT_EQ(ParseLobbyDateTime(c.text), c.expected) << c.text;

  const CLobbyDateTime now = GetLobbyDateTime();
  EXPECT_GE(now.year, 2024);
  // Works for the present time because the record goes no finer than minutes, just as the text
  // does.
  EXPECT_EQ(ParseLobbyDateTime(FormatLobbyDateTime(now)), now);
}

// Copying drops the player list and duplicates the game data, so each game owns its own bytes.
TEST_F(MetaserverGameTest, ACopyHasNoPlayersAndItsOwnGameData)
{
  const CMetaserverGame duel = MakeDuel();
  // Made on the heap so that it can be destroyed halfway through the test, before the second copy
  // is looked at.
  auto copy = std::make_unique<CMetaserverGame>(duel);
  EXPECT_TRUE(copy->GetPlayers().empty());
  ASSERT_NE(copy->GetGameData(), nullptr);
  EXPECT_NE(copy->GetGameData(), duel.GetGameData());
  EXPECT_EQ(copy->GetGameData()->GetBytes(), duel.GetGameData()->GetBytes());
  EXPECT_EQ(copy->GetName(), "Duel");
  EXPECT_EQ(copy->GetIdentity(), 17);
  // An empty player list is not written at all, not even its key.
  EXPECT_EQ(Written(*copy).find("userslist"), std::string::npos);

  // The copy outlives the original's data.
  CMetaserverGame second(*copy);
  copy.reset();
  // Were the data shared between copies, it would have gone with the first one above.
  EXPECT_EQ(second.GetGameData()->GetSize(), 1000u);
}

// Pins the order of the keys and then reads the same game back from both forms without an error.
TEST_F(MetaserverGameTest, TheWrittenFormKeepsItsOrderAndReadsBackEqual)
{
  const CMetaserverGame duel = MakeDuel();
  const std::string text = Written(duel);
  EXPECT_EQ(Keys(text), (std::vector<std::string>{"userslist", "game", "status", "type", "address", "port", "name",
                                                  "creator", "identity", "ladder", "password", "datetime"}))
      << text;
  EXPECT_NE(text.find("\"2009-03-07 09:05\""), std::string::npos) << text;
  EXPECT_NE(text.find("ladder=no"), std::string::npos) << text;
  for (bool binary : {false, true})
  {
    // Starts at -1, so the 0 below has to come from the reader.
    int32_t errors = -1;
    ExpectEqualGames(ReadGame(Written(duel, binary), binary, &errors), duel);
    EXPECT_EQ(errors, 0);
  }

  const CMetaserverGame bare;
  const std::string bareText = Written(bare);
  // The player list and the game data are the optional parts; without them the other ten keys are
  // still written, default values included.
  EXPECT_EQ(Keys(bareText), (std::vector<std::string>{"status", "type", "address", "port", "name", "creator",
                                                      "identity", "ladder", "password", "datetime"}))
      << bareText;
  const CMetaserverGame read = ReadGame(bareText);
  EXPECT_TRUE(read.GetPlayers().empty());
  // Data that was not written reads back as null, not as an empty block.
  EXPECT_EQ(read.GetGameData(), nullptr);
  EXPECT_TRUE(read.IsLadder());
}

// The two errors come from the port, as 70000 is above the 65535 that 16 bits can hold, and from
// the key "rank". The port keeps its 0, the name between them still reads, and the shortened date
// is accepted without a complaint.
TEST_F(MetaserverGameTest, BadValuesAreReportedAndLeaveTheirMembers)
{
  int32_t errors = 0;
  const CMetaserverGame game = ReadGame("port = 70000 name = \"Duel\" rank = 5 datetime = \"2009-3\"", false,
                                        &errors);
  EXPECT_EQ(game.GetPort(), 0);
  EXPECT_EQ(game.GetName(), "Duel");
  EXPECT_EQ(game.GetDateTime(), (CLobbyDateTime{2009, 3, 0, 0, 0}));
  EXPECT_EQ(errors, 2);
}

TEST_F(MetaserverGameTest, RemovingAPlayerTakesTheFirstEntryAndMarksTheCreatorLeaving)
{
  CMetaserverGame game(1, 0, 1638, "Duel", "ann", true, "", {});
  for (const char* name : {"bob", "ann", "bob"})
    game.AddPlayer(name);
  const CMetaserverUser bob("bob", "");
  game.RemovePlayer(bob);
  // From bob, ann, bob the first bob goes and the second stays. The creator is "ann", so removing
  // bob does not mark the game.
  EXPECT_EQ(game.GetPlayers(), (std::vector<CString>{"ann", "bob"}));
  EXPECT_FALSE(game.HasCreatorLeft());

  CMetaserverGame empty(1, 0, 1638, "Solo", "ann", true, "", {});
  const CMetaserverUser ann("ann", "");
  // The list has no players, so nothing is taken out, yet the game is marked: the mark depends on
  // the name of the creator and not on an entry being found.
  empty.RemovePlayer(ann);
  EXPECT_TRUE(empty.HasCreatorLeft());
  const CMetaserverUser annUpper("ANN", "");
  // "ANN" is neither the creator nor a player, since names are compared with their case; the game
  // stays unmarked and keeps both entries.
  game.RemovePlayer(annUpper);
  EXPECT_FALSE(game.HasCreatorLeft());
  EXPECT_EQ(game.GetPlayers().size(), 2u);
}
