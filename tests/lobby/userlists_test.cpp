// The lobby's user look-ups on both engines, answered over the loopback and read back as the client reads them: the
// list of all accounts and the ladder (the user-list request's kinds 3 and 6), the search of one account, and the
// ban that a staff member or an administrator stores and lifts, which the login then honours.
#include "lobbyclients.h"

#include "core/log.h"
#include "lobby/banuser.h"
#include "lobby/listrequest.h"
#include "lobby/userlists.h"
#include "support/commandio.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

constexpr const char* ACCOUNT = "secret";

// An entry as one line: name, type, logged in, status, then the ladder figures when it carries them.
std::string Entry(const CMetaserverUserInfo& user)
{
  std::string text = user.name.GetString() + " " + std::to_string(user.type) + (user.loggedIn ? " in " : " out ") +
                     std::to_string(user.status);
  if (user.score != -1)
    for (const int32_t figure : {user.started, user.finished, user.wins, user.losses, user.draws, user.score, user.rank})
      text += " " + std::to_string(figure);
  return text;
}

class UserListsTest : public LobbyClientsTest
{
protected:
  // ann, bob and cy logged in from A, B and C as users 1, 2 and 3.
  CMetaserverApplication& Make(const std::string& settings = "")
  {
    MakeApplication(settings);
    const char* names[] = {"ann", "bob", "cy"};
    for (int i = 0; i < 3; ++i)
      m_Application->AddUser(std::make_unique<CMetaserverUser>(names[i], MakePasswordDigest(ACCOUNT), i + 1,
                                                               m_Clients[i].address, m_Clients[i].port));
    Replies();
    return *m_Application;
  }
  // An account row of "users": name, logged-in flag, type text, status text.
  void AddAccount(const std::string& name, int loggedIn, const std::string& type, const std::string& status)
  {
    m_Connection->Query(("INSERT INTO users (username, password, idletime, type, status) VALUES ('" + name +
                         "', '', " + std::to_string(loggedIn) + ", '" + type + "', '" + status + "')").c_str());
  }
  std::string IdOf(const std::string& name) { return Cell("SELECT id FROM users WHERE username = '" + name + "'"); }
  void AddLadder(const std::string& name, const std::string& figures)
  {
    m_Connection->Query(("INSERT INTO corvane_ladder (\"user\", started, finnished, won, lost, draw, score) VALUES (" +
                         IdOf(name) + ", " + figures + ")").c_str());
  }
  // The replies of a kind the client received since the last call.
  template <typename Reply> std::vector<const Reply*> Received(SClient& client)
  {
    m_Received = client.peer.Commands();
    std::vector<const Reply*> replies;
    for (size_t i = m_Seen[&client - m_Clients]; i < m_Received.size(); ++i)
      if (const auto* reply = dynamic_cast<const Reply*>(m_Received[i].get()))
        replies.push_back(reply);
    m_Seen[&client - m_Clients] = m_Received.size();
    return replies;
  }
  const CAllUserList* AskList(SClient& client, int32_t kind, const char* user)
  {
    Send(client, CRequestUserList(kind, user, ACCOUNT));
    Replies();
    const std::vector<const CAllUserList*> lists = Received<CAllUserList>(client);
    return lists.size() == 1 ? lists[0] : nullptr;
  }
  // The entry client A is answered for its search, as a line; "none" without an answer.
  std::string Find(const std::string& name, uint8_t kind)
  {
    Send(m_Clients[0], CFindUser(CString(name.c_str()), kind, "ann", ACCOUNT));
    Replies();
    const std::vector<const CFindUserResponse*> found = Received<CFindUserResponse>(m_Clients[0]);
    if (found.size() != 1)
      return "none";
    return Entry(found[0]->GetUser()) + " / kind " + std::to_string(found[0]->GetKind());
  }
  // What client A is answered for a ban it sends, as a line; "none" without an answer.
  std::string Ban(SClient& client, const CCommand& ban)
  {
    Send(client, ban);
    Replies();
    const std::vector<const CFindUserResponse*> found = Received<CFindUserResponse>(client);
    return found.size() == 1 ? Entry(found[0]->GetUser()) + " / kind " + std::to_string(found[0]->GetKind()) : "none";
  }

  std::vector<std::unique_ptr<CCommand>> m_Received;
  size_t m_Seen[3] = {};
};

// A ban as an older client could send it, without its flag.
class FlaglessBan : public CBanUser
{
public:
  FlaglessBan() : CBanUser("bob", true, "ann", ACCOUNT) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    CCommand::WriteMembers(writer);
    WriteLobbyString(writer, KEYWORD_USER, "bob");
  }
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, UserListsTest, ::testing::ValuesIn(LOBBY_ENGINES));

TEST_P(UserListsTest, TheUserListHoldsEveryAccountAndTheLadderItsBestTwentyByScore)
{
  Make();
  AddAccount("ann", 1, "administrator", "normal");
  AddAccount("bob", 0, "quillon", "ban");
  // The login takes "admin" for an administrator; the lists do not.
  AddAccount("cy", 0, "admin", "normal");
  const CAllUserList* all = AskList(m_Clients[2], CRequestUserList::KIND_USERS, "cy");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->GetKind(), 0);
  Lines entries;
  for (const CMetaserverUserInfo& user : all->GetUsers())
    entries.push_back(Entry(user));
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (Lines{"ann 2 in 0 0 0 0 0 0 0 0", "bob 1 out 1 0 0 0 0 0 0 0", "cy 0 out 0 0 0 0 0 0 0 0"}));

  // 22 players on the ladder, each score with a fraction; two share the best.
  for (int i = 0; i < 22; ++i)
  {
    const std::string name = "p" + std::to_string(i);
    AddAccount(name, 0, "", "normal");
    AddLadder(name, std::to_string(i) + ", 1, 2, 3, 4, " + std::to_string(i == 21 ? 1020 : 1000 + i) + ".9");
  }
  const CAllUserList* ladder = AskList(m_Clients[0], CRequestUserList::KIND_LADDER, "ann");
  ASSERT_NE(ladder, nullptr);
  EXPECT_EQ(ladder->GetKind(), 1);
  ASSERT_EQ(ladder->GetUsers().size(), 20u);
  EXPECT_EQ(Entry(ladder->GetUsers()[0]), "p20 0 out 0 20 1 2 3 4 1020 1");
  EXPECT_EQ(Entry(ladder->GetUsers()[1]), "p21 0 out 0 21 1 2 3 4 1020 2");
  EXPECT_EQ(Entry(ladder->GetUsers()[19]), "p2 0 out 0 2 1 2 3 4 1002 20");

  // An empty user table is sent without its list and read as an empty one.
  m_Connection->Query("DELETE FROM users");
  const CAllUserList* none = AskList(m_Clients[0], CRequestUserList::KIND_USERS, "ann");
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->GetUsers().empty());
  EXPECT_EQ(TextOf(*none).find("userslist"), std::string::npos);
}

TEST_P(UserListsTest, ASearchAnswersTheTrimmedNamesAccountWithItsLadderFiguresAndRankOrAnEmptyEntry)
{
  Make();
  AddAccount("ann", 1, "administrator", "normal");
  AddAccount("bob", 0, "quillon", "ban");
  AddAccount("cy", 0, "", "normal");
  AddAccount("dan", 0, "", "normal");
  AddLadder("bob", "5, 4, 3, 1, 0, 1100.5");
  AddLadder("cy", "2, 2, 1, 1, 0, 1100.5");
  AddLadder("dan", "1, 1, 1, 0, 0, 1200");
  struct SCase
  {
    const char* name;
    uint8_t kind;
    const char* answer;
  };
  for (const SCase& c : {SCase{" \tann \t", 0, "ann 2 in 0 0 0 0 0 0 0 0 / kind 0"},
                         SCase{"nobody", 0, " 0 out 0 / kind 0"},
                         SCase{"nobody", 1, " 0 out 0 / kind 1"},
                         SCase{"   ", 0, " 0 out 0 / kind 0"},
                         SCase{"ann", 1, "ann 2 in 0 0 0 0 0 0 0 0 / kind 1"},
                         SCase{"dan", 1, "dan 0 out 0 1 1 1 0 0 1200 1 / kind 1"},
                         SCase{"bob", 1, "bob 1 out 1 5 4 3 1 0 1100 2 / kind 1"},
                         SCase{"cy", 1, "cy 0 out 0 2 2 1 1 0 1100 2 / kind 1"},
                         SCase{"ann", 2, " 0 out 0 / kind 2"}})
    EXPECT_EQ(Find(c.name, c.kind), c.answer) << c.name << " " << int{c.kind};
  // A sender that fails the check is not answered.
  Send(m_Clients[0], CFindUser("ann", 0, "ann", "wrong"));
  Replies();
  EXPECT_TRUE(Received<CFindUserResponse>(m_Clients[0]).empty());
}

TEST_P(UserListsTest, AnotherGamesAccountsAreReadInTheirOwnLayoutAndAFailedStatementAnswersNobody)
{
  CreateLobbyTables(*m_Connection, "othergame");
  Make("game = \"othergame\"");
  m_Connection->Query("INSERT INTO othergame_users (username, type, status, idletime) VALUES ('ann', 'quillon', "
                      "'ban', 1)");
  EXPECT_EQ(Find("ann", 0), "ann 1 in 1 0 0 0 0 0 0 0 / kind 0");
  const CAllUserList* all = AskList(m_Clients[0], CRequestUserList::KIND_USERS, "ann");
  ASSERT_NE(all, nullptr);
  ASSERT_EQ(all->GetUsers().size(), 1u);
  EXPECT_EQ(Entry(all->GetUsers()[0]), "ann 1 in 1 0 0 0 0 0 0 0");

  // A game whose tables were never made.
  Make("game = \"missing\"");
  RecordingLog log({LOG_METASERVER});
  EXPECT_EQ(Find("ann", 0), " 0 out 0 / kind 0");
  EXPECT_EQ(AskList(m_Clients[0], CRequestUserList::KIND_USERS, "ann"), nullptr);
  EXPECT_EQ(log.TrimmedTexts(), (Lines{"CFindUser Query: SELECT * FROM missing_users WHERE username = ? caused exception,",
                                       "Failed to get userlist"}));
}

TEST_P(UserListsTest, OnlyStaffBanOverTheirOwnConnectionAndABannedAccountsLoginIsRefusedUntilTheBanIsLifted)
{
  Make();
  AddAccount("ann", 1, "administrator", "normal");
  AddAccount("bob", 1, "", "normal");
  AddAccount("cy", 1, "quillon", "normal");
  // Another user's credentials give bob no right: only the account logged in over the connection counts.
  EXPECT_EQ(Ban(m_Clients[1], CBanUser("cy", true, "ann", ACCOUNT)), "none");
  EXPECT_EQ(Cell("SELECT status FROM users WHERE username = 'cy'"), "normal");
  EXPECT_EQ(Ban(m_Clients[2], CBanUser("nobody", true, "cy", ACCOUNT)), "none");
  {
    RecordingLog log({LOG_METASERVER});
    EXPECT_EQ(Ban(m_Clients[0], FlaglessBan()), "none");
    EXPECT_EQ(log.TrimmedTexts(), Lines{"A ban of bob without its flag is refused."});
  }
  EXPECT_EQ(Cell("SELECT status FROM users WHERE username = 'bob'"), "normal");

  Send(m_Clients[2], CRegisterUser("dan", "right"));
  EXPECT_EQ(Replies(), Lines{"C: register 1"});
  EXPECT_EQ(Ban(m_Clients[0], CBanUser("dan", true, "ann", ACCOUNT)), "dan 0 out 1 0 0 0 0 0 0 0 / kind 0");
  EXPECT_EQ(Cell("SELECT status FROM users WHERE username = 'dan'"), "ban");
  Send(m_Clients[2], CRequestLogin("dan", "right"));
  EXPECT_EQ(Replies(), Lines{"C: login 5 0 0"});
  EXPECT_EQ(Ban(m_Clients[2], CBanUser("dan", false, "cy", ACCOUNT)), "dan 0 out 0 0 0 0 0 0 0 0 / kind 0");
  EXPECT_EQ(Cell("SELECT status FROM users WHERE username = 'dan'"), "normal");
  Send(m_Clients[2], CRequestLogin("dan", "right"));
  EXPECT_EQ(Replies(), (Lines{"C: login 1 " + IdOf("dan") + " 0", "C: motd "}));
}
