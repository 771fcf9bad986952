// Announcing, withdrawing and joining lobby games on the lobby server, on both engines, with the requests sent by
// clients over the loopback: the created row and its stored password, the identity read back, the answer to the
// host, the players, the log lines, what another user may not do, and a game list that never carries a game's
// stored password.
#include "lobbyclients.h"

#include "core/log.h"
#include "lobby/gamecommands.h"
#include "lobby/gamelistreply.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// The account password of all three users, sent with their requests. It is separate from a game's
// password, which is "pw" where a test sets one.
constexpr const char* ACCOUNT = "secret";

// Puts logged-in users straight into the application, lets their clients send requests, and leaves
// the tests to compare the places where a request shows: the games and channels in memory, the
// rows read through m_Connection, the replies at the clients and the log. Replies() hands over
// what came since its last call, so a test calls it once to drop earlier lines before the step it
// is about.
class GameCommandsTest : public LobbyClientsTest
{
protected:
  // The application with "main", and ann, bob and cy logged in from A, B and C, ann and bob in "main".
  CMetaserverApplication& Make(const std::string& settings = "channellist = { channel = { name = \"main\" } }")
  {
    // Must come first: the users and channels below belong to the application it makes.
    MakeApplication(settings);
    const char* names[] = {"ann", "bob", "cy"};
    // The users are added without register or login requests, with the ids 1 to 3. Each gets the
    // address and port of its own client, which ties ann to A, bob to B and cy to C.
    for (int i = 0; i < 3; ++i)
      m_Application->AddUser(std::make_unique<CMetaserverUser>(names[i], MakePasswordDigest(ACCOUNT), i + 1,
                                                               m_Clients[i].address, m_Clients[i].port));
    // Cy stays outside the channel, so its joining a game causes no channel line.
    for (const char* name : {"ann", "bob"})
      m_Application->FindUser(name)->JoinChannel(m_Application->FindChannel("main"), "");
    // Drops whatever the joins above sent, so that a test starts with no replies waiting.
    Replies();
    return *m_Application;
  }
  // Builds a game as a client would send it, the password already a digest. The address, port 4444
  // and the year 2001 are values the server has to replace, so a test can tell them from the ones
  // it sets itself. Type 2 is stored as CORVANE_NORMAL and type 3 as CORVANE_TOURNY.
  static std::unique_ptr<CMetaserverGame> Game(const char* name, const char* creator, const char* password = "",
                                               int32_t type = 2, bool ladder = false)
  {
    return std::make_unique<CMetaserverGame>(type, 0x01020304, 4444, name, creator, ladder,
                                             MakeGamePasswordDigest(password), CLobbyDateTime{2001, 1, 1, 0, 0});
  }
  // The user whose credentials are sent is given apart from the game, whose creator may be someone
  // else. With newGame false the game is listed but gets no row.
  void Announce(SClient& client, const char* user, std::unique_ptr<CMetaserverGame> game, bool newGame = true)
  {
    Send(client, CAnnounceGame(std::move(game), newGame, user, ACCOUNT));
  }
  // Reads whole rows, so that a test can check the number and order of the columns too. The table
  // name is put into the text because a name cannot be a bound parameter.
  std::vector<CQueryResult::Row> CreatedRows(const char* table = "created_corvane_games")
  {
    const CQueryResult rows = m_Connection->Query((std::string("SELECT * FROM ") + table + " ORDER BY id").c_str());
    std::vector<CQueryResult::Row> all;
    for (int32_t row = 0; row < rows.GetRowCount(); ++row)
      all.push_back(rows.GetRow(row));
    return all;
  }
  // Keeps the order of joining and any name that appears twice.
  static std::vector<std::string> Players(const CMetaserverGame& game)
  {
    std::vector<std::string> players;
    for (const CString& player : game.GetPlayers())
      players.push_back(player.GetString());
    return players;
  }
  // The last answer the host's client received, read back as that client reads it; null when none came.
  static std::unique_ptr<CAnnounceDone> LastAnnounceDone(SClient& client)
  {
    const std::vector<std::unique_ptr<CCommand>> commands = client.peer.Commands();
    // Searches from the end, so a later answer wins over an earlier one. The answer is copied
    // because the commands are destroyed when this returns.
    for (auto it = commands.rbegin(); it != commands.rend(); ++it)
      if (const auto* done = dynamic_cast<const CAnnounceDone*>(it->get()))
        return std::make_unique<CAnnounceDone>(*done);
    return nullptr;
  }
};

// Compares the whole trimmed line, so a message with more or fewer words does not count.
bool Logged(const RecordingLog& log, const std::string& text)
{
  for (const std::string& line : log.TrimmedTexts())
    if (line == text)
      return true;
  return false;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, GameCommandsTest, ::testing::ValuesIn(LOBBY_ENGINES));

TEST_P(GameCommandsTest, AnAnnouncedGameGetsItsRowItsIdentityAndTheHostItsAnswer)
{
  CMetaserverApplication& application = Make();
  // Started after Make, so nothing logged during the set-up is recorded.
  RecordingLog log({LOG_METASERVER});
  Announce(m_Clients[0], "ann", Game("Duel", "ann", "pw"));

  EXPECT_EQ(Replies(), (Lines{"A: change left ann main", "A: announcedone Duel", "B: change left ann main"}))
      << "the host has left its channel when it is answered";
  // The reply lines show only the game's name; its other fields need the command itself.
  const std::unique_ptr<CAnnounceDone> done = LastAnnounceDone(m_Clients[0]);
  ASSERT_NE(done, nullptr);
  ASSERT_NE(done->GetGame(), nullptr);
  const CMetaserverGame& answered = *done->GetGame();
  // Game() sets no identity, so a positive one was given by the server.
  EXPECT_GT(answered.GetIdentity(), 0);
  EXPECT_EQ(answered.GetAddress(), m_Clients[0].address) << "the address of the host's connection";
  EXPECT_EQ(answered.GetPort(), 1638) << "whatever port was sent";
  EXPECT_EQ(answered.GetDateTime().year, GetLobbyDateTime().year);
  // Compares only the first ten characters, so a minute that passes between the announcement and
  // the check does no harm.
  EXPECT_EQ(FormatLobbyDateTime(answered.GetDateTime()).GetString().substr(0, 10),
            FormatLobbyDateTime(GetLobbyDateTime()).GetString().substr(0, 10));
  EXPECT_EQ(answered.GetPassword(), "*") << "the answer never carries the stored password";

  const std::vector<CQueryResult::Row> rows = CreatedRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at(0).GetString(), std::to_string(answered.GetIdentity()));
  EXPECT_EQ(rows[0].at(1), "Duel");
  EXPECT_EQ(rows[0].at(2), "ann");
  EXPECT_EQ(rows[0].at(3), "created");
  EXPECT_EQ(rows[0].at(4), "0") << "no ladder";
  const CString stored = rows[0].at(5);
  EXPECT_EQ(stored.GetString().rfind("$argon2id$", 0), 0u) << stored.GetCharPtr();
  // Argon2id hashes carry a random salt, so two hashes of one password differ and the stored text
  // can be checked only by verifying. What was hashed is the digest the client sent, not "pw"
  // itself.
  EXPECT_TRUE(m_Hasher.Verify(stored, MakePasswordDigest("pw")));
  EXPECT_EQ(rows[0].at(6), FormatLobbyDateTime(answered.GetDateTime()));
  EXPECT_EQ(rows[0].at(7), "CORVANE_NORMAL");

  const CMetaserverGame* listed = application.FindGame("ann");
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->GetPassword(), stored) << "memory keeps the stored form too";
  EXPECT_EQ(Players(*listed), Lines{"ann"});
  EXPECT_EQ(application.FindUser("ann")->GetChannel(), nullptr);
  EXPECT_TRUE(Logged(log, "ann creates game Duel with id " + std::to_string(answered.GetIdentity())));
  // Neither form of the game's password may reach the log: not the digest from the request, not
  // the stored hash.
  for (const std::string& line : log.Texts())
  {
    EXPECT_EQ(line.find(MakePasswordDigest("pw").GetString()), std::string::npos) << line;
    EXPECT_EQ(line.find(stored.GetString()), std::string::npos) << line;
  }
}

// Separates the list from the table: a game is listed under its creator, one at a time, while the
// table gains a row with each new announcement.
TEST_P(GameCommandsTest, ASecondAnnouncementReplacesTheListedGameAndAnOldGameIsListedWithoutRowOrAnswer)
{
  CMetaserverApplication& application = Make();
  RecordingLog log({LOG_METASERVER});
  Announce(m_Clients[0], "ann", Game("Duel", "ann"));
  Announce(m_Clients[0], "ann", Game("Rematch", "ann", "", 3, true));
  std::vector<CQueryResult::Row> rows = CreatedRows();
  ASSERT_EQ(rows.size(), 2u) << "the first row stays";
  EXPECT_EQ(rows[0].at(1), "Duel");
  EXPECT_EQ(rows[1].at(4), "1");
  EXPECT_EQ(rows[1].at(5), "") << "a game without password stores none";
  EXPECT_EQ(rows[1].at(7), "CORVANE_TOURNY");
  ASSERT_EQ(application.GetGames().size(), 1u);
  EXPECT_EQ(application.FindGame("ann")->GetName(), "Rematch");
  EXPECT_EQ(application.FindGame("ann")->GetIdentity(), std::stoi(rows[1].at(0).GetString()))
      << "the highest id of the creator's rows";
  // Drops the answers to ann and the channel lines, so that the check below sees only what bob's
  // announcement causes.
  Replies();

  // A game the database knows already: listed as sent, not stored, not answered.
  std::unique_ptr<CMetaserverGame> known = Game("Saved", "bob", "pw");
  // No row has this id, so finding 77 in the list shows that the identity was taken from the
  // request and not read from the database.
  known->SetIdentity(77);
  Announce(m_Clients[1], "bob", std::move(known), false);
  EXPECT_EQ(CreatedRows().size(), 2u);
  const CMetaserverGame* listed = application.FindGame("bob");
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->GetIdentity(), 77);
  EXPECT_EQ(listed->GetPort(), 1638);
  EXPECT_TRUE(m_Hasher.Verify(listed->GetPassword(), MakePasswordDigest("pw"))) << "hashed whatever the flag";
  EXPECT_EQ(Players(*listed), Lines{"bob"});
  EXPECT_EQ(Replies(), Lines{"B: change left bob main"}) << "no answer";
  EXPECT_TRUE(Logged(log, "bob creates game Saved with id 77"));
}

TEST_P(GameCommandsTest, RequestsInAnotherUsersNameOrWithABadDigestChangeNothing)
{
  CMetaserverApplication& application = Make();
  // Bob's credentials, ann's game.
  Announce(m_Clients[1], "bob", Game("Duel", "ann"));
  // Ann's name, a wrong account password: answered "notconnected" only.
  Send(m_Clients[0], CAnnounceGame(Game("Duel", "ann"), true, "ann", "guess"));
  EXPECT_TRUE(CreatedRows().empty());
  EXPECT_TRUE(application.GetGames().empty());
  // One line for two refused requests. Bob's credentials were right, so his attempt with ann's
  // game is passed over in silence; the wrong account password is answered to the client that sent
  // it.
  EXPECT_EQ(Replies(), Lines{"A: notconnected"});

  Announce(m_Clients[0], "ann", Game("Duel", "ann"));
  Replies();
  // The first name is the creator of the game to withdraw, the second the user who asks.
  Send(m_Clients[1], CRemoveGame("ann", "bob", ACCOUNT));
  EXPECT_NE(application.FindGame("ann"), nullptr) << "bob withdraws only his own game";
  EXPECT_EQ(CreatedRows().size(), 1u);
  EXPECT_EQ(Replies(), Lines{});
}

TEST_P(GameCommandsTest, PlayersJoinWithTheRightPasswordAndTheCreatorLeavingEndsTheGameAtTheNextIdleStep)
{
  CMetaserverApplication& application = Make();
  Announce(m_Clients[0], "ann", Game("Duel", "ann", "pw"));
  Replies();
  RecordingLog log({LOG_METASERVER});
  // Refers to the listed game itself, so it shows each step's effect at once. Idle() below removes
  // the game, and the reference must not be used after that.
  CMetaserverGame& duel = *application.FindGame("ann");
  struct SStep
  {
    const char* user;
    int client;
    const char* game;
    bool join;
    const char* password;
    Lines players;
  };
  // Each row ends with the players expected after it. A wrong or empty password leaves the list as
  // it was. Cy's second join adds a second "cy", and one leave takes away one of the two, giving
  // ann, bob, cy again. Leaving needs no password.
  const SStep steps[] = {
      {"bob", 1, "ann", true, "wrong", {"ann"}},
      {"bob", 1, "ann", true, "", {"ann"}},
      {"bob", 1, "ann", true, "pw", {"ann", "bob"}},
      {"cy", 2, "ann", true, "pw", {"ann", "bob", "cy"}},
      {"cy", 2, "ann", true, "pw", {"ann", "bob", "cy", "cy"}},
      {"cy", 2, "ann", false, "", {"ann", "bob", "cy"}},
      // The game is named by its creator, never by its own name.
      {"bob", 1, "Duel", true, "pw", {"ann", "bob", "cy"}},
  };
  for (const SStep& step : steps)
  {
    Send(m_Clients[step.client], CJoinGame(step.game, step.join, step.password, step.user, ACCOUNT));
    EXPECT_EQ(Players(duel), step.players) << step.user << " " << step.password;
  }
  EXPECT_EQ(application.FindUser("bob")->GetChannel(), nullptr) << "joining left the channel";
  // Only bob was still in a channel: ann had left hers by announcing, and cy was in none.
  EXPECT_EQ(Replies(), Lines{"B: change left bob main"}) << "the channel is told; the joins are answered nothing";
  EXPECT_TRUE(Logged(log, "Warning: Atempt to join non-existant game Duel"));

  // The creator's leaving only marks the game. It stays listed with its row until Idle() removes
  // both, which is why the row is counted before and after that call.
  Send(m_Clients[0], CJoinGame("ann", false, "", "ann", ACCOUNT));
  EXPECT_TRUE(duel.HasCreatorLeft());
  EXPECT_EQ(CreatedRows().size(), 1u);
  application.Idle();
  EXPECT_EQ(application.FindGame("ann"), nullptr);
  EXPECT_TRUE(CreatedRows().empty()) << "its created row went with it";
}

TEST_P(GameCommandsTest, TheHostWithdrawsItsGameAndAMissingGameIsLogged)
{
  CMetaserverApplication& application = Make();
  Announce(m_Clients[0], "ann", Game("Duel", "ann"));
  Announce(m_Clients[1], "bob", Game("Open", "bob"));
  // Started after both announcements, so the exact comparison below also proves that the first,
  // successful withdrawal logs nothing of its own.
  RecordingLog log({LOG_METASERVER});
  Send(m_Clients[0], CRemoveGame("ann", "ann", ACCOUNT));
  EXPECT_EQ(application.FindGame("ann"), nullptr);
  ASSERT_EQ(CreatedRows().size(), 1u);
  EXPECT_EQ(CreatedRows()[0].at(2), "bob");
  // The same request again, now without a game to find: it ends in a warning and leaves bob's game
  // alone.
  Send(m_Clients[0], CRemoveGame("ann", "ann", ACCOUNT));
  EXPECT_EQ(log.TrimmedTexts(), Lines{"Warning: Tried to remove non existand game ann"});
  EXPECT_NE(application.FindGame("bob"), nullptr);
}

// Writes the list as a command into memory and reads it back, so it checks both the text that
// would be sent and what a receiver makes of it.
TEST_P(GameCommandsTest, AGameListShowsOnlyWhetherAGameHasAPassword)
{
  CMetaserverApplication& application = Make();
  Announce(m_Clients[0], "ann", Game("Duel", "ann", "pw"));
  Announce(m_Clients[1], "bob", Game("Open", "bob"));
  const std::string stored = application.FindGame("ann")->GetPassword().GetString();
  const CGameListReply list(0, 0, application.GetGames(), false, CGameListReply::LIST_ALL);
  MemoryWriter written(false);
  WriteCommand(written.Writer(), list);
  const std::string text = written.Bytes();
  // The plain password is searched for with its quotes, since the two bare letters could turn up
  // inside another word.
  for (const std::string& secret : {std::string("\"pw\""), MakePasswordDigest("pw").GetString(), stored})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;
  const std::unique_ptr<CCommand> read = ReadCommand(*MakeReader(text));
  const auto* received = dynamic_cast<const CGameListReply*>(read.get());
  ASSERT_NE(received, nullptr) << text;
  ASSERT_EQ(received->GetGames().size(), 2u);
  EXPECT_EQ(received->GetGames()[0]->GetName(), "Duel");
  // The star says that a password is set and nothing about which; a game without one has an empty
  // text.
  EXPECT_EQ(received->GetGames()[0]->GetPassword(), "*");
  EXPECT_EQ(received->GetGames()[1]->GetPassword(), "");
}

TEST_P(GameCommandsTest, ADatabaseFailureIsLoggedWithoutValuesAndListsAndAnswersNothing)
{
  CMetaserverApplication& application = Make();
  // Without its table the insert fails, which stands for any database failure while a game is
  // being stored.
  m_Connection->Query("DROP TABLE created_corvane_games");
  RecordingLog log({LOG_METASERVER});
  Announce(m_Clients[0], "ann", Game("Secret Duel", "ann", "pw"));
  EXPECT_EQ(application.FindGame("ann"), nullptr);
  // The row is stored before the creator leaves the channel, so a failure there leaves the user
  // where it was.
  EXPECT_NE(application.FindUser("ann")->GetChannel(), nullptr) << "the creator stays in its channel";
  EXPECT_EQ(Replies(), Lines{});
  const Lines lines = log.TrimmedTexts();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("Executing exception: ", 0), 0u) << lines[0];
  // The statement is logged with its question marks, so the name and the hash bound to them do not
  // appear. The status is part of the text because it is the same for each new game.
  EXPECT_EQ(lines[1], "Query was: INSERT INTO created_corvane_games (name, creator, status, ladder, password, created, "
                      "type) VALUES (?, ?, 'created', ?, ?, ?, ?)");
  for (const std::string& line : lines)
  {
    EXPECT_EQ(line.find("Secret Duel"), std::string::npos) << line;
    EXPECT_EQ(line.find("argon2id"), std::string::npos) << line;
  }

  // The server goes on: the next pass stores the next announcement.
  CreateLobbyTables(*m_Connection, "corvane");
  // The same application and connection are used again. One row afterwards means that the failed
  // announcement was not kept and stored late.
  Announce(m_Clients[0], "ann", Game("Duel", "ann"));
  EXPECT_NE(application.FindGame("ann"), nullptr);
  EXPECT_EQ(CreatedRows().size(), 1u);
}

// The setting "game" selects the table, created_other_games here, and with it the shape of the
// row. This shape has no columns for ladder and type, though the announcement carries both, so the
// password is the fifth value where the other table has it sixth.
TEST_P(GameCommandsTest, AnotherGamesRowHasSixValuesInItsOwnTable)
{
  CMetaserverApplication& application = Make("game = \"other\" channellist = { channel = { name = \"main\" } }");
  CreateLobbyTables(*m_Connection, "other");
  Announce(m_Clients[0], "ann", Game("Duel", "ann", "pw", 3, true));
  // The other game's table exists but gains nothing.
  EXPECT_TRUE(CreatedRows().empty());
  const std::vector<CQueryResult::Row> rows = CreatedRows("created_other_games");
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].size(), 6u);
  EXPECT_EQ(rows[0].at(1), "Duel");
  EXPECT_EQ(rows[0].at(3), "created");
  EXPECT_EQ(rows[0].at(4).GetString().rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(application.FindGame("ann")->GetIdentity(), std::stoi(rows[0].at(0).GetString()));
}

TEST_P(GameCommandsTest, AnAnnouncementCutShortIsReportedAndNotExecuted)
{
  CMetaserverApplication& application = Make();
  // The complete command as bytes, of which all but the last twelve are sent.
  const CByteBlob whole = WriteCommandBytes(CAnnounceGame(Game("Duel", "ann"), true, "ann", ACCOUNT));
  // Cut inside the game's block.
  const std::string bytes(reinterpret_cast<const char*>(whole.GetData()), whole.GetSize() - 12);
  RecordingLog log;
  // Goes through the peer directly, because Send() takes a whole command and could not deliver a
  // part of one.
  ASSERT_TRUE(m_Clients[0].peer.Send(0, CByteBlob(bytes.data(), static_cast<uint32_t>(bytes.size()))));
  std::vector<CommandMessage> arrived;
  // The condition itself collects the messages, so pumping stops once one is in arrived. They are
  // then handed to the application by hand.
  ASSERT_TRUE(Pump([&] { m_Session->TakeCommandMessages(arrived); return !arrived.empty(); }));
  application.ProcessReceivedCommands(arrived);
  EXPECT_EQ(application.FindGame("ann"), nullptr);
  EXPECT_TRUE(CreatedRows().empty());
  bool reported = false;
  // Looks for the words within a line, as the report may say more around them.
  for (const std::string& line : log.Texts())
    reported = reported || line.find("Dropped a command message") != std::string::npos;
  EXPECT_TRUE(reported);
}
