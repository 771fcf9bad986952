// Registration, login and logout on the lobby server, on both engines, through the clients' own bytes: the
// results and the replies in their order, the session a login opens and the sender check it serves, the stored
// form of the passwords, and the log lines, which never carry a password, a digest or a stored string.
#include "lobbyclients.h"

#include "core/log.h"
#include "lobby/logincommands.h"
#include "lobby/passwordhasher.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// No line holds any of the secrets.
void ExpectNoSecret(const std::vector<SLoggedLine>& lines, const std::vector<std::string>& secrets)
{
  // An empty secret would be found at position 0 of any line and fail the check, so callers pass
  // only strings with content. A log without lines passes.
  for (const SLoggedLine& line : lines)
    for (const std::string& secret : secrets)
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

class LoginCommandsTest : public LobbyClientsTest
{
protected:
  void SetUp() override
  {
    LobbyClientsTest::SetUp();
    // A fatal failure in the base SetUp returns only from there, so it is asked for here before an
    // application is built on a half-made fixture.
    if (HasFatalFailure())
      return;
    MakeApplication();
  }
  // The account made by a registration from client C, whose answer is read.
  void Register(const char* name, const char* password)
  {
    // Taking the reply here keeps it out of the next Replies() of the test, which compares
    // complete lists.
    Send(m_Clients[2], CRegisterUser(name, password));
    ASSERT_EQ(Replies(), Lines{"C: register 1"}) << name;
  }
  std::string Stored(const char* name)
  {
    return Cell(std::string("SELECT password FROM users WHERE username = '") + name + "'");
  }
  // Console lines of a pass (the login and logout lines go there, as the server's other notes do).
  std::string Captured(const std::function<void()>& pass)
  {
    // Googletest allows one capture of stdout at a time, so a pass must not start another.
    testing::internal::CaptureStdout();
    pass();
    return testing::internal::GetCapturedStdout();
  }
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, LoginCommandsTest, ::testing::ValuesIn(LOBBY_ENGINES));

TEST_P(LoginCommandsTest, TheLoginAnswersByTheAccountsStateAndOpensASessionOnlyWhenAccepted)
{
  Register("ann", "right");
  Register("bob", "right");
  Register("cid", "right");
  Register("dan", "right");
  // The states are written straight to the table after registration: bob is banned, cid already
  // carries the logged-in flag and dan is an administrator.
  m_Connection->Query("UPDATE users SET status = 'ban' WHERE username = 'bob'");
  m_Connection->Query("UPDATE users SET idletime = 1 WHERE username = 'cid'");
  m_Connection->Query("UPDATE users SET type = 'admin' WHERE username = 'dan'");
  const std::string ann = Cell("SELECT id FROM users WHERE username = 'ann'");
  const std::string dan = Cell("SELECT id FROM users WHERE username = 'dan'");
  struct SCase
  {
    const char* name;
    const char* password;
    Lines replies;
    bool session;
  };
  // The order matters: ann's wrong password comes before her accepted login, which sets the flag
  // that would turn later answers into 6. The ban and the flag win over a wrong password, as bob
  // gets 5 and cid 6 with one. Names are case-sensitive, so Ann is as unknown as nobody. An
  // accepted login carries the account's id and a level, 2 for the administrator dan and 0 for
  // ann.
  const SCase cases[] = {
      {"ann", "wrong", {"A: login 2 0 0"}, false},
      {"bob", "right", {"A: login 5 0 0"}, false},
      {"bob", "wrong", {"A: login 5 0 0"}, false},
      {"cid", "wrong", {"A: login 6 0 0"}, false},
      {"Ann", "right", {"A: login 3 0 0"}, false},
      {"nobody", "right", {"A: login 3 0 0"}, false},
      {"ann", "right", {"A: login 1 " + ann + " 0", "A: motd "}, true},
      {"dan", "right", {"A: login 1 " + dan + " 2", "A: motd "}, true},
  };
  for (const SCase& c : cases)
  {
    Send(m_Clients[0], CRequestLogin(c.name, c.password));
    EXPECT_EQ(Replies(), c.replies) << c.name << " " << c.password;
    // Checked after every case, so a refusal that still opened a session shows at the case that
    // caused it.
    EXPECT_EQ(m_Application->FindUser(c.name) != nullptr, c.session) << c.name << " " << c.password;
  }
  EXPECT_EQ(Cell("SELECT idletime FROM users WHERE username = 'ann'"), "1");
  // Ann tried twice, once with a wrong password, and only the accepted login may count. Bob's two
  // refusals leave his count at 0.
  EXPECT_EQ(Cell("SELECT loggedin FROM corvane_users WHERE id = " + ann), "1") << "counted once";
  EXPECT_EQ(Cell("SELECT loggedin FROM corvane_users WHERE id = " +
                 Cell("SELECT id FROM users WHERE username = 'bob'")), "0");
  const CMetaserverUser* session = m_Application->FindUser("ann");
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->GetAddress(), m_Clients[0].address);
  EXPECT_EQ(session->GetPort(), m_Clients[0].port);
  // The session keeps the digest the client sends, not the stored Argon2id string, because later
  // commands are checked against it.
  EXPECT_EQ(session->GetPasswordDigest(), MakePasswordDigest("right"));
}

TEST_P(LoginCommandsTest, StoredPasswordsOfAnyOtherFormAreRefusedWithALineWithoutTheValue)
{
  Register("ann", "right");
  const std::string id = Cell("SELECT id FROM users WHERE username = 'ann'");
  const std::string digest = MakePasswordDigest("right").GetString();
  const std::string salted = MakePasswordDigest(CString(digest + "salt")).GetString();
  // The forms are plain text, the bare digest, a digest of the digest with a salt appended, and
  // nothing at all.
  for (const std::string& stored : {std::string("secret"), digest, salted, std::string()})
  {
    m_Connection->Query({"UPDATE users SET password = ? WHERE username = 'ann'", {CString(stored)}});
    // A new log for each form, so that the count below covers a single login.
    RecordingLog log({LOG_METASERVER});
    // The password sent is the one the stored form was made from, so a plain comparison would let
    // it in: "secret" for the plain text, "right" for the digests. The answer must still be 2, the
    // same as for a wrong password.
    Send(m_Clients[0], CRequestLogin("ann", stored == "secret" ? "secret" : "right"));
    EXPECT_EQ(Replies(), Lines{"A: login 2 0 0"}) << stored;
    EXPECT_EQ(m_Application->FindUser("ann"), nullptr) << stored;
    int refusals = 0;
    // Each comparison adds 0 or 1, so the sum counts the lines that hold both the account's id and
    // the word refused. Exactly one is expected.
    for (const SLoggedLine& line : log.Lines())
      refusals += line.text.find("User id " + id + ":") != std::string::npos &&
                  line.text.find("refused") != std::string::npos;
    EXPECT_EQ(refusals, 1) << stored;
    // The empty form is left out of the secrets, as an empty string is found in any line.
    ExpectNoSecret(log.Lines(), {"secret", digest, salted});
  }
}

TEST_P(LoginCommandsTest, ARegistrationStoresOnlyAnArgon2idStringAndRefusesTakenNamesAndBadInput)
{
  RecordingLog log({});
  const std::string digest = MakePasswordDigest("right").GetString();
  Send(m_Clients[0], CRegisterUser("ann", "right"));
  EXPECT_EQ(Replies(), Lines{"A: register 1"});
  const std::string stored = Stored("ann");
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u) << stored;
  EXPECT_EQ(stored.find("right"), std::string::npos);
  EXPECT_EQ(stored.find(digest), std::string::npos);
  // The last argument picks the second column, the status.
  EXPECT_EQ(Cell("SELECT type, status, idletime FROM users WHERE username = 'ann'", 0, 1), "normal");
  EXPECT_EQ(Cell("SELECT COUNT(*) FROM corvane_users"), "1") << "and its per-game row";

  struct SCase
  {
    std::string name;
    std::string password;
    const char* reply;
  };
  // Each case has one cause. The bad names come with a valid digest, and the bad passwords with
  // the free name eve, so that 4 cannot be mistaken for the 2 of a taken name. The last three are
  // a digest cut to 31 characters, a plain password, and 32 capital letters, where the length
  // alone is not enough.
  const SCase cases[] = {
      {"ann", digest, "A: register 2"},
      {"", digest, "A: register 4"},
      {std::string(33, 'n'), digest, "A: register 4"},
      {"tab\tname", digest, "A: register 4"},
      {"eve", digest.substr(0, 31), "A: register 4"},
      {"eve", "right", "A: register 4"},
      {"eve", std::string(32, 'A'), "A: register 4"},
  };
  for (const SCase& c : cases)
  {
    // The wire form, so that any "password" can be sent.
    std::string bytes = "registeruser = { verifieduser = \"PREENTRY\" name = \"" + c.name + "\" password = \"" +
                        c.password + "\" }";
    const std::unique_ptr<CCommand> request = ReadCommand(*MakeReader(bytes));
    ASSERT_NE(request, nullptr) << bytes;
    Send(m_Clients[0], *request);
    EXPECT_EQ(Replies(), Lines{c.reply}) << c.name << " " << c.password;
  }
  // Only ann's row exists, so the refused requests wrote nothing.
  EXPECT_EQ(Cell("SELECT COUNT(*) FROM users"), "1");
  ExpectNoSecret(log.Lines(), {"right", digest, stored});
}

TEST_P(LoginCommandsTest, TheSessionsDigestPassesTheSenderCheckAndTheStoredStringDoesNot)
{
  Register("ann", "right");
  Register("bob", "right");
  Send(m_Clients[0], CRequestLogin("ann", "right"));
  Send(m_Clients[1], CRequestLogin("bob", "right"));
  // Both login answers are read and dropped, so that the later lists hold only replies to logouts.
  Replies();
  const std::string stored = Stored("ann");
  // Builds the command from its wire form, because CLogout takes a password and could not carry
  // the stored string as the credential. The returned pointer lives until the end of the full
  // expression, long enough for Send.
  const auto logout = [](const std::string& user, const std::string& pass, const std::string& name)
  {
    return ReadCommand(*MakeReader("logout = { verifieduser = \"" + user + "\" verifiedpass = \"" + pass +
                                   "\" name = \"" + name + "\" }"));
  };
  // A stolen table logs nobody in, nor out.
  Send(m_Clients[0], *logout("ann", stored, "ann"));
  EXPECT_EQ(Replies(), Lines{"A: notconnected"});
  EXPECT_NE(m_Application->FindUser("ann"), nullptr);
  // Another user's name, with the sender's own credentials, does nothing.
  Send(m_Clients[1], CLogout("bob", "right"));
  Replies();
  // Bob must be gone before the next step, which sends his name from ann's client.
  ASSERT_EQ(m_Application->FindUser("bob"), nullptr) << "its own logout ends its session";
  // The sender and the name to log out disagree in both directions. The two accounts share a
  // password and so a digest, which leaves the names as the only difference. Neither command gets
  // a reply or ends ann's session.
  Send(m_Clients[0], *logout("ann", MakePasswordDigest("right").GetString(), "bob"));
  Send(m_Clients[0], *logout("bob", MakePasswordDigest("right").GetString(), "ann"));
  EXPECT_EQ(Replies(), Lines{});
  EXPECT_NE(m_Application->FindUser("ann"), nullptr);
  const std::string output = Captured([&] { Send(m_Clients[0], CLogout("ann", "right")); });
  EXPECT_NE(output.find("User ann logged out."), std::string::npos) << output;
  EXPECT_EQ(m_Application->FindUser("ann"), nullptr);
  // Logout has to clear the flag, or the next login would be answered with 6.
  EXPECT_EQ(Cell("SELECT idletime FROM users WHERE username = 'ann'"), "0");
  // The account can log in again; a running game's login opens the session without an answer.
  Send(m_Clients[2], CInGameLogin("ann", "right"));
  EXPECT_EQ(Replies(), Lines{});
  ASSERT_NE(m_Application->FindUser("ann"), nullptr);
  // The port is client C's, which proves a new session and not a leftover of the one from client
  // A.
  EXPECT_EQ(m_Application->FindUser("ann")->GetPort(), m_Clients[2].port);
}

TEST_P(LoginCommandsTest, AHugeNameIsNoUserAndAFailedFlagUpdateAnswersZeroWithoutASession)
{
  RecordingLog log({LOG_METASERVER});
  Send(m_Clients[0], CRequestLogin(CString(std::string(10000, 'n')), "right"));
  EXPECT_EQ(Replies(), Lines{"A: login 3 0 0"});
  // The message is evaluated only when the check fails, and then there is a first line to show.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

  // The account is registered before the trigger exists, which then fires only on updates that
  // name idletime; reading the account still works, so the login gets as far as setting the flag.
  Register("ann", "right");
  // The flag's update refused by the database, as a full disc or a read-only file would.
  if (std::string(GetParam()) == "sqlite")
    m_Connection->Query("CREATE TRIGGER refuse BEFORE UPDATE OF idletime ON users BEGIN SELECT RAISE(ABORT, "
                        "'refused'); END");
  else
  {
    // PostgreSQL triggers call a function, so one has to be created first; SQLite takes the body
    // inside the trigger.
    m_Connection->Query("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                        "LANGUAGE plpgsql");
    m_Connection->Query("CREATE TRIGGER refuse BEFORE UPDATE OF idletime ON users FOR EACH ROW EXECUTE FUNCTION "
                        "refuse()");
  }
  Send(m_Clients[0], CRequestLogin("ann", "right"));
  // Neither the id nor the level is given away when the flag cannot be set, although the password
  // was right.
  EXPECT_EQ(Replies(), Lines{"A: login 0 0 0"});
  EXPECT_EQ(m_Application->FindUser("ann"), nullptr);
  bool exception = false;
  bool query = false;
  for (const SLoggedLine& line : log.Lines())
  {
    // Both lines are looked for at their start: the database's error and the statement that caused
    // it. The statement is logged in full, which is why the secrets are checked afterwards.
    exception = exception || line.text.rfind("Executing exception: ", 0) == 0;
    query = query || line.text.rfind("Query was: UPDATE users SET idletime = 1", 0) == 0;
  }
  EXPECT_TRUE(exception && query);
  ExpectNoSecret(log.Lines(), {MakePasswordDigest("right").GetString(), Stored("ann")});
}

TEST_P(LoginCommandsTest, AnotherGamesAccountsLiveInItsOwnTableWithTheCounter)
{
  CreateLobbyTables(*m_Connection, "othergame");
  // Replaces the application from SetUp with one for the other game, whose tables must exist by
  // then.
  MakeApplication("game = \"othergame\"");
  Send(m_Clients[0], CRegisterUser("ann", "right"));
  Send(m_Clients[0], CRegisterUser("ann", "right"));
  EXPECT_EQ(Replies(), (Lines{"A: register 1", "A: register 2"}));
  EXPECT_EQ(Cell("SELECT password FROM othergame_users").rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(Cell("SELECT salt FROM othergame_users"), "");
  const std::string id = Cell("SELECT id FROM othergame_users");
  Send(m_Clients[0], CRequestLogin("ann", "right"));
  EXPECT_EQ(Replies(), (Lines{"A: login 1 " + id + " 0", "A: motd "}));
  // For this game the counter and the flag sit in one row of one table, where corvane keeps them
  // apart in corvane_users and users. The first check reads loggedin, the second idletime.
  EXPECT_EQ(Cell("SELECT loggedin, idletime FROM othergame_users"), "1");
  EXPECT_EQ(Cell("SELECT loggedin, idletime FROM othergame_users", 0, 1), "1");
}

TEST_P(LoginCommandsTest, TwoRegistrationsOfOneNameInOnePassMakeOneAccount)
{
  // Written through the peers directly, with different passwords, so that both requests are on
  // their way before the server handles either.
  ASSERT_TRUE(m_Clients[0].peer.Send(0, WriteCommandBytes(CRegisterUser("ann", "one"))));
  ASSERT_TRUE(m_Clients[1].peer.Send(0, WriteCommandBytes(CRegisterUser("ann", "two"))));
  std::vector<CommandMessage> arrived;
  ASSERT_TRUE(Pump([&] { m_Session->TakeCommandMessages(arrived); return arrived.size() >= 2; }));
  // Both requests go into a single call, so the second must see the account the first has just
  // made.
  m_Application->ProcessReceivedCommands(arrived);
  Lines replies = Replies();
  // Sorting removes the order in which the clients' replies were collected. Which client wins
  // still counts: A gets the account and B is told the name is taken.
  std::sort(replies.begin(), replies.end());
  EXPECT_EQ(replies, (Lines{"A: register 1", "B: register 2"}));
  EXPECT_EQ(Cell("SELECT COUNT(*) FROM users WHERE username = 'ann'"), "1");
}
