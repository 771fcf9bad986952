// Channels and user sessions on the lobby server, on both engines: joins told to the members and answered with
// the member list, wrong passwords, the slash command that joins or makes a channel, chat lines with their
// colour codes, the clean-up of a leaving user's games, the user entries of the lists, and no channel password
// in the log. The replies are read back from the session as the clients would receive them.
#include "lobbyclients.h"

#include "core/log.h"
#include "kestrellib/net/networktesting.h"
#include "lobby/servernotices.h"
#include "lobby/chatreplies.h"
#include "script/keywords.h"
#include "support/recordinglog.h"
#include "support/scriptedclock.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
// Runs on the database engine given as the test's parameter. The application and its users are
// made by Make, which a test calls once its tables and settings are as it wants them.
class MetaserverUserTest : public LobbyClientsTest
{
protected:
  // The application with the settings' text, "main" among its channels, and the users A, B and C logged in.
  CMetaserverApplication& Make(const std::string& settings = "channellist = { channel = { name = \"main\" } }")
  {
    MakeApplication(settings);
    // The ids are counted from 1 in the order of m_Clients. Each user gets its client's address
    // and port.
    int32_t id = 0;
    for (SClient& client : m_Clients)
      m_Application->AddUser(std::make_unique<CMetaserverUser>(client.name, MakePasswordDigest("pw"), ++id,
                                                               client.address, client.port));
    return *m_Application;
  }
  // Only for a user who is logged in: FindUser answers null after a logout, and the result is
  // dereferenced here.
  CMetaserverUser& User(const char* name) { return *m_Application->FindUser(name); }
};

using Lines = std::vector<std::string>;
} // namespace

// Runs each TEST_P of this file once for every engine in LOBBY_ENGINES; the plain TEST cases need
// no database and run once.
INSTANTIATE_TEST_SUITE_P(Engines, MetaserverUserTest, ::testing::ValuesIn(LOBBY_ENGINES));

TEST_P(MetaserverUserTest, JoinsAreToldToEveryMemberAndAnsweredWithTheMembers)
{
  CMetaserverApplication& application = Make();
  CMetaserverChannel* main = application.FindChannel("main");
  ASSERT_NE(main, nullptr);
  struct SStep
  {
    const char* user;
    const char* password;
    bool joined;
    Lines replies;
  };
  // The steps build on each other. B's join is told to A and B, but the list goes to B alone. A
  // joining again is answered with true and no message. C gives a password to a channel that has
  // none and is refused, with the notice sent to C only.
  const SStep steps[] = {
      {"A", "", true, {"A: change joined A main", "A: list main [A]"}},
      {"B", "", true, {"A: change joined B main", "B: change joined B main", "B: list main [A, B]"}},
      {"A", "", true, {}},
      {"C", "x", false, {"C: notice Bad password, very bad."}},
  };
  for (const SStep& step : steps)
  {
    EXPECT_EQ(User(step.user).JoinChannel(main, step.password), step.joined) << step.user;
    // Replies() answers only what was sent since its last call, as the empty third step shows, so
    // each step is compared on its own.
    EXPECT_EQ(Replies(), step.replies) << step.user;
  }
  EXPECT_EQ(User("A").GetChannel(), main);
  EXPECT_EQ(User("C").GetChannel(), nullptr) << "a wrong password leaves the user where it was";
  EXPECT_EQ(main->GetMembers().size(), 2u);
}

TEST_P(MetaserverUserTest, TheJoinCommandJoinsOrMakesAChannelWithoutAPassword)
{
  CMetaserverApplication& application = Make();
  RecordingLog log({LOG_METASERVER});
  // No channel "war" exists yet, so the command makes it and puts A in.
  User("A").HandleChatInput("/join war secret");
  CMetaserverChannel* war = application.FindChannel("war");
  ASSERT_NE(war, nullptr);
  EXPECT_TRUE(war->IsUserMade());
  EXPECT_EQ(war->GetChannelType(), 0);
  EXPECT_EQ(Replies(), (Lines{"A: change joined A war", "A: list war [A]"}));
  // The short form works as well. B types a different second word and still gets in, so that word
  // is not checked as a password, unlike the one given to JoinChannel.
  User("B").HandleChatInput("/j war other");
  EXPECT_EQ(User("B").GetChannel(), war) << "the channel made has no password, whatever was typed";
  // Discards the replies to B's join, so that the next comparison holds only the move.
  Replies();

  // Moving to another channel leaves the first: its members, the leaver included, are told.
  User("B").HandleChatInput("/Join main");
  // B is told of joining "main" before being told of leaving "war". A, who stays behind, hears
  // only of the leaving.
  EXPECT_EQ(Replies(), (Lines{"A: change left B war", "B: change joined B main", "B: list main [B]",
                              "B: change left B war"}));
  for (const SLoggedLine& line : log.Lines())
    EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
  // The search above would also pass on an empty log, so this loop asks for the exact line that
  // has to be there.
  bool logged = false;
  for (const SLoggedLine& line : log.Lines())
    logged = logged || line.text == "Command: join war\n";
  EXPECT_TRUE(logged) << "the command and the channel are logged, not the password";
}

TEST_P(MetaserverUserTest, OtherSlashCommandsAreIllegalOnlyInAChannel)
{
  CMetaserverApplication& application = Make();
  // "/join", "/j" and "/Join" are accepted; the spelling in capitals is not, and so it is treated
  // like an unknown command.
  User("A").HandleChatInput("/JOIN war");
  EXPECT_EQ(Replies(), Lines{}) << "in no channel: nothing";
  EXPECT_EQ(application.FindChannel("war"), nullptr) << "upper case is no join command";
  // Both users enter the channel, so that B's silence afterwards shows the notice is not sent to
  // the other members.
  User("A").JoinChannel(application.FindChannel("main"), "");
  User("B").JoinChannel(application.FindChannel("main"), "");
  Replies();
  User("A").HandleChatInput("/JOIN war");
  EXPECT_EQ(Replies(), Lines{"A: notice Illegal Command!"}) << "to the sender alone";
}

TEST_P(MetaserverUserTest, AChatLineReachesEveryMemberTrimmedAfterTheColouredName)
{
  CMetaserverApplication& application = Make();
  User("C").HandleChatInput("nobody hears this");
  EXPECT_EQ(Replies(), Lines{}) << "a user in no channel says nothing";
  User("A").JoinChannel(application.FindChannel("main"), "");
  User("B").JoinChannel(application.FindChannel("main"), "");
  Replies();
  struct SCase
  {
    const char* input;
    const char* line;
  };
  // The name stands between two colour codes, each the byte 0xA7 followed by a letter. Blanks,
  // tabs and line ends are cut from both ends of the text, and a line of nothing else is still
  // sent, with no text after the colon.
  const SCase cases[] = {
      {"  hello \n", "\xA7Y" "A" "\xA7W" ": hello"},
      {" \t\n ", "\xA7Y" "A" "\xA7W" ": "},
  };
  for (const SCase& c : cases)
  {
    User("A").HandleChatInput(c.input);
    // The sender receives the line too, in the same form as the others.
    EXPECT_EQ(Replies(), (Lines{std::string("A: chat ") + c.line, std::string("B: chat ") + c.line})) << c.input;
  }
}

TEST_P(MetaserverUserTest, AnEmptyUserMadeChannelGoesAtTheNextSecondsStep)
{
  CMetaserverApplication& application = Make();
  User("A").HandleChatInput("/join war");
  // Moving on leaves "war" without members, but the channel is still there until an idle step
  // clears it.
  User("A").HandleChatInput("/join main");
  ASSERT_NE(application.FindChannel("war"), nullptr);
  User("B").HandleChatInput("/join empty");
  // More than a second after the start, so the step that runs once a second is due.
  m_System.now = 1.5;
  application.Idle();
  EXPECT_EQ(application.FindChannel("war"), nullptr);
  EXPECT_NE(application.FindChannel("empty"), nullptr) << "B is still in it";
  EXPECT_NE(application.FindChannel("main"), nullptr);
  // Logging out also takes B out of the channel, which leaves it empty for the step at 3.0.
  application.Logout(&User("B"));
  EXPECT_EQ(application.FindUser("B"), nullptr);
  m_System.now = 3.0;
  testing::internal::CaptureStdout();
  application.Idle();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(application.FindChannel("empty"), nullptr);
}

// Checks the rows of a user who logs out, once for the game the clean-up works on and once for
// another game name.
TEST_P(MetaserverUserTest, ALeavingUsersCreatedGamesGoAndItsRunningOnesAreSaved)
{
  // The name holds a quote and SQL text. Only a statement that binds it as a value can match the
  // creator's rows and leave the users table standing.
  const char* const creator = "'; DROP TABLE users; --";
  struct SCase
  {
    const char* settings;
    std::vector<std::string> statuses;
  };
  // With the default game the six rows become four: the first is saved, the two created ones go,
  // and the lobby one is set running. The saving has to come before that last change, or the fifth
  // row would be saved as well.
  const SCase cases[] = {
      // The created games gone, the running one saved, the lobby one running again, bob's untouched.
      {"", {"SAVED", "created", "RUNNING", "created"}},
      // Another game runs no statement.
      {"game = \"other\"", {"RUNNING", "created", "created", "created", "RUNNING_LOBBY", "created"}},
  };
  for (const SCase& c : cases)
  {
    // The database outlasts each turn of the loop, so the rows of the previous case are removed
    // first.
    m_Connection->Query("DELETE FROM created_corvane_games");
    m_Connection->Query("DELETE FROM corvane_stored_games");
    m_Connection->Query("DELETE FROM users");
    // Two rows, the creator and bob; the count of 2 at the end refers to them.
    m_Connection->Query({"INSERT INTO users (username) VALUES (?), ('bob')", {creator}});
    const char* const games[][2] = {{"RUNNING", creator}, {"created", creator}, {"created", creator},
                                    {"created", "bob"},   {"RUNNING_LOBBY", creator}, {"created", "bob"}};
    for (const auto& game : games)
      m_Connection->Query({"INSERT INTO created_corvane_games (status, creator) VALUES (?, ?)", {game[0], game[1]}});
    // Each game gets a stored row with its own id, so equal counts at the end show that no stored
    // row outlived its game.
    m_Connection->Query("INSERT INTO corvane_stored_games (id, games) SELECT id, 'data' FROM created_corvane_games");
    CMetaserverApplication& application = Make(c.settings);
    // The id 9 lies outside the 1 to 3 that Make gave to A, B and C.
    ASSERT_TRUE(application.AddUser(std::make_unique<CMetaserverUser>(creator, CString(), 9, 0x7F000001, 2000)));
    testing::internal::CaptureStdout();
    application.Logout(application.FindUser(creator));
    testing::internal::GetCapturedStdout();
    // The application closes the database when it goes.
    m_Application.reset();
    ASSERT_TRUE(m_Connection->Open(m_Database.GetName().c_str(), m_Database.GetAddress().c_str(),
                                   m_Database.GetUser().c_str(), m_Database.GetPassword().c_str()));

    // The ids follow the order of insertion, so the statuses line up with the table of games
    // above.
    const CQueryResult rows = m_Connection->Query("SELECT status FROM created_corvane_games ORDER BY id");
    std::vector<std::string> statuses;
    for (int32_t row = 0; row < rows.GetRowCount(); ++row)
      statuses.push_back(rows.GetCell(row, 0).GetString());
    EXPECT_EQ(statuses, c.statuses) << c.settings;
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM corvane_stored_games"), std::to_string(statuses.size()))
        << "the stored rows go with their games";
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM users"), "2") << "the name is a value, not a statement";
  }
}

TEST(MetaserverUserInfoTest, TheLadderFiguresAreWrittenOnlyWithAScore)
{
  BuildKeywordTable();
  CMetaserverUserInfo info;
  info.name = "ann";
  info.type = 2;
  info.loggedIn = true;
  info.status = 1;
  // With the score not set, the entry ends after the status and none of the ladder keys is
  // written.
  EXPECT_EQ(WrittenMembers(info), "name=\"ann\";type=2;loggedin=yes;status=1;");
  // Each figure gets a different value, so two of them swapped in writing or reading would show.
  info.started = 1;
  info.finished = 2;
  info.wins = 3;
  info.losses = 4;
  info.draws = 5;
  info.score = 1200;
  info.rank = 7;
  EXPECT_EQ(WrittenMembers(info),
            "name=\"ann\";type=2;loggedin=yes;status=1;started=1;finish=2;win=3;loss=4;draw=5;score=1200;rank=7;")
      << "in the written order, not the order the figures are kept in";
  // Reads the written bytes into a fresh object, to show that the reader knows the keys the writer
  // uses.
  MemoryWriter out(false);
  info.WriteMembers(out.Writer());
  CMetaserverUserInfo read;
  read.ReadFile(*MakeReader(out.Bytes()));
  EXPECT_EQ(read.name.GetString(), "ann");
  EXPECT_EQ(read.type, 2);
  EXPECT_TRUE(read.loggedIn);
  EXPECT_EQ(read.status, 1);
  EXPECT_EQ(read.wins, 3);
  EXPECT_EQ(read.losses, 4);
  EXPECT_EQ(read.score, 1200);
  EXPECT_EQ(read.rank, 7);
}

TEST(LobbyAccountTest, TheAccountKeepsThePasswordsDigestNeverTheText)
{
  // The expected digest is computed from the same text with MakePasswordDigest, so the test does
  // not depend on the digest's form. An account made without arguments holds an empty one.
  const CLobbyAccount account("ann", "hunter2", 4);
  EXPECT_EQ(account.GetName().GetString(), "ann");
  EXPECT_EQ(account.GetId(), 4);
  EXPECT_EQ(account.GetPasswordDigest().GetString(), MakePasswordDigest("hunter2").GetString());
  EXPECT_EQ(CLobbyAccount().GetPasswordDigest().GetString(), "");
}

TEST_P(MetaserverUserTest, ADatabaseFailureInTheCleanUpIsLoggedAndTheSessionStillEnds)
{
  CMetaserverApplication& application = Make();
  // With the table gone, the clean-up's statements on the games fail, while the user still has to
  // be removed from the application.
  m_Connection->Query("DROP TABLE created_corvane_games");
  User("A").JoinChannel(application.FindChannel("main"), "");
  RecordingLog log({LOG_METASERVER});
  testing::internal::CaptureStdout();
  application.Logout(&User("A"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(application.FindUser("A"), nullptr);
  std::vector<std::string> lines;
  for (const SLoggedLine& line : log.Lines())
    if (line.text.find("failed") != std::string::npos)
      lines.push_back(line.text);
  // Four failures in a row, one for the removal and three for the status changes: each is caught
  // and logged by itself, and the next statement is still tried.
  EXPECT_EQ(lines, (std::vector<std::string>{"failed to clean up games for user A\n", "failed to set games for user A\n",
                                             "failed to set games for user A\n", "failed to set games for user A\n"}));
}

TEST(MetaserverChannelTest, ClientsAreSentNameAndTypeButNeverThePassword)
{
  BuildKeywordTable();
  CMetaserverConfiguration configuration;
  const std::string path = testing::TempDir() + "lobbychannel_" + std::to_string(getpid()) + ".txt";
  // The unnamed stream closes at the end of the statement, so the file is complete when it is
  // read. It can be deleted straight afterwards, since the configuration keeps what it read.
  std::ofstream(path) << "channellist = { channel = { name = \"Ladder\" type = 1 password = \"door\" } }";
  ASSERT_TRUE(configuration.ReadFile(CString(path)));
  std::remove(path.c_str());
  const CMetaserverChannel& channel = *configuration.GetChannels().at(0);
  // WriteMembers includes the password because the settings need it, so it must not be used for
  // what is sent to clients; WriteClientMembers is the form for them.
  EXPECT_EQ(WrittenMembers(channel), "name=\"Ladder\";type=1;password=\"door\";") << "the settings' form";
  MemoryWriter out(false);
  channel.WriteClientMembers(out.Writer());
  EXPECT_EQ(out.Bytes().find("door"), std::string::npos) << out.Bytes();
  EXPECT_NE(out.Bytes().find("Ladder"), std::string::npos);
}
