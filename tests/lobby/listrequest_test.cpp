// The lists a logged-in client asks the lobby server for, on both engines, answered over the loopback and read back
// as the client reads them: the channels without their passwords, the lobby games with "*" for a password, the
// sender's stored games from the created-games table, the lobby games the sender plays in, and the kinds not served.
#include "lobbyclients.h"

#include "core/log.h"
#include "lobby/gamelistreply.h"
#include "lobby/listrequest.h"
#include "lobby/lobbyformats.h"
#include "lobby/metaserverchannel.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

constexpr const char* ACCOUNT = "secret";

// A request whose kind is a word, as a client that sends what it likes would write it.
class WordKindRequest : public CRequestUserList
{
public:
  WordKindRequest() : CRequestUserList(0, "ann", ACCOUNT) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    CMetaserverCommand::WriteMembers(writer);
    WriteLobbyString(writer, KEYWORD_TYPE, "x");
  }
};

class ListRequestTest : public LobbyClientsTest
{
protected:
  // "main" and "locked" (with a password); ann, bob and cy logged in from A, B and C as users 1, 2 and 3.
  CMetaserverApplication& Make()
  {
    MakeApplication("channellist = { channel = { name = \"main\" } channel = { name = \"locked\" password = "
                    "\"door\" } }");
    const char* names[] = {"ann", "bob", "cy"};
    for (int i = 0; i < 3; ++i)
      m_Application->AddUser(std::make_unique<CMetaserverUser>(names[i], MakePasswordDigest(ACCOUNT), i + 1,
                                                               m_Clients[i].address, m_Clients[i].port));
    Replies();
    return *m_Application;
  }
  void Announce(SClient& client, const char* creator, const char* name, const char* password)
  {
    Send(client, CAnnounceGame(std::make_unique<CMetaserverGame>(2, 0, 1638, name, creator, false,
                                                                 MakeGamePasswordDigest(password), CLobbyDateTime()),
                               true, creator, ACCOUNT));
  }
  // What the client was sent for its request, as lines; its last reply's bytes and the reply read back.
  Lines Ask(SClient& client, int32_t kind, const char* user)
  {
    Send(client, CRequestUserList(kind, user, ACCOUNT));
    return Replies();
  }
  template <typename Reply> const Reply* Last(SClient& client)
  {
    m_Received = client.peer.Commands();
    for (auto it = m_Received.rbegin(); it != m_Received.rend(); ++it)
      if (const auto* reply = dynamic_cast<const Reply*>(it->get()))
        return reply;
    return nullptr;
  }
  // The bytes of every command the client received.
  static std::string Bytes(const SClient& client)
  {
    std::string bytes;
    for (const nettest::SPacket& packet : client.peer.m_Received)
      if (packet.channel == 0)
        bytes += packet.bytes;
    return bytes;
  }
  static Lines Names(const CLobbyGameList& games)
  {
    Lines names;
    for (const CMetaserverGame* game : games)
      names.push_back(game->GetName().GetString());
    return names;
  }
  void Insert(const std::string& values)
  {
    m_Connection->Query(("INSERT INTO created_corvane_games (name, creator, status, ladder, password, created, type) "
                         "VALUES " + values).c_str());
  }
  int32_t IdOf(const std::string& name)
  {
    return std::stoi(Cell("SELECT id FROM created_corvane_games WHERE name = '" + name + "'"));
  }

  std::vector<std::unique_ptr<CCommand>> m_Received;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, ListRequestTest, ::testing::ValuesIn(LOBBY_ENGINES));

TEST_P(ListRequestTest, TheChannelsAndTheLobbyGamesAreListedWithoutTheirPasswords)
{
  Make();
  Announce(m_Clients[0], "ann", "Duel", "pw");
  Announce(m_Clients[1], "bob", "Open", "");
  Replies();

  EXPECT_EQ(Ask(m_Clients[2], CRequestUserList::KIND_CHANNELS, "cy"), Lines{"C: other"});
  const auto* channels = Last<CChannelListReply>(m_Clients[2]);
  ASSERT_NE(channels, nullptr);
  Lines names;
  for (const std::shared_ptr<CMetaserverChannel>& channel : channels->GetChannels())
    names.push_back(channel->GetName().GetString());
  EXPECT_EQ(names, (Lines{"main", "locked"}));

  EXPECT_EQ(Ask(m_Clients[2], CRequestUserList::KIND_GAMES, "cy"), Lines{"C: other"});
  const auto* games = Last<CGameListReply>(m_Clients[2]);
  ASSERT_NE(games, nullptr);
  EXPECT_EQ(games->GetListKind(), CGameListReply::LIST_ALL);
  EXPECT_EQ(Names(games->GetGames()), (Lines{"Duel", "Open"})) << "in the order announced";
  EXPECT_EQ(games->GetGames()[0]->GetPassword(), "*");
  EXPECT_EQ(games->GetGames()[1]->GetPassword(), "");

  // Neither the channel's password nor the game's digest or stored string travels.
  const std::string sent = Bytes(m_Clients[2]);
  EXPECT_EQ(sent.find("door"), std::string::npos);
  EXPECT_EQ(sent.find(MakePasswordDigest("pw").GetString()), std::string::npos);
  EXPECT_EQ(sent.find("$argon2id$"), std::string::npos);
}

TEST_P(ListRequestTest, TheSendersStoredGamesAreItsSavedGamesThenItsFinishedTournamentGames)
{
  Make();
  Insert("('Old', 'ann', 'SAVED', 1, '$argon2id$stored', '2009-03-07 09:05', 'CORVANE_NORMAL'), "
         "('Cup', 'ann', 'FINNISHED', 0, '', '2010-01-02 03:04', 'CORVANE_TOURNY'), "
         "('Friendly', 'ann', 'FINNISHED', 0, '', '2010-01-02 03:04', 'CORVANE_NORMAL'), "
         "('Theirs', 'bob', 'SAVED', 0, '', '2011-05-06 07:08', 'CORVANE_NORMAL'), "
         "('Later', 'ann', 'SAVED', 0, '', '2012-11-12 13:14', 'CORVANE_NORMAL'), "
         "('Running', 'ann', 'created', 0, '', '2013-01-01 00:00', 'CORVANE_NORMAL')");
  EXPECT_EQ(Ask(m_Clients[0], CRequestUserList::KIND_OWN_GAMES, "ann"), Lines{"A: other"});
  const auto* games = Last<CGameListReply>(m_Clients[0]);
  ASSERT_NE(games, nullptr);
  EXPECT_EQ(games->GetListKind(), CGameListReply::LIST_SAVED);
  ASSERT_EQ(games->GetGames().size(), 3u);
  // The saved games in whatever order the database gives, the finished tournament game after them.
  Lines saved = Names({games->GetGames()[0], games->GetGames()[1]});
  std::sort(saved.begin(), saved.end());
  EXPECT_EQ(saved, (Lines{"Later", "Old"}));
  const CMetaserverGame& cup = *games->GetGames()[2];
  EXPECT_EQ(cup.GetName(), "Cup");
  EXPECT_EQ(cup.GetStatus(), CMetaserverGame::STATUS_FINNISHED);
  EXPECT_EQ(cup.GetType(), CMetaserverGame::TYPE_TOURNAMENT);
  EXPECT_EQ(cup.GetIdentity(), IdOf("Cup"));
  EXPECT_EQ(cup.GetDateTime(), (CLobbyDateTime{2010, 1, 2, 3, 4}));
  for (const CMetaserverGame* game : games->GetGames())
    if (game->GetName() == "Old")
    {
      EXPECT_EQ(game->GetStatus(), CMetaserverGame::STATUS_SAVED);
      EXPECT_TRUE(game->IsLadder());
      EXPECT_EQ(game->GetPassword(), "*") << "never the stored string";
      EXPECT_EQ(game->GetDateTime(), (CLobbyDateTime{2009, 3, 7, 9, 5}));
    }
  EXPECT_EQ(Bytes(m_Clients[0]).find("$argon2id$stored"), std::string::npos);
}

TEST_P(ListRequestTest, TheGamesASenderPlaysInAreTheLobbyGamesWhoseIdentityItsRowsName)
{
  CMetaserverApplication& application = Make();
  Announce(m_Clients[0], "ann", "Duel", "");
  Replies();
  ASSERT_NE(application.FindGame("ann"), nullptr);
  const int32_t duel = application.FindGame("ann")->GetIdentity();
  // An older row of ann's, and a row of a creator with no lobby game.
  Insert("('Older', 'ann', 'created', 0, '', '', 'CORVANE_NORMAL'), ('Gone', 'dan', 'created', 0, '', '', "
         "'CORVANE_NORMAL')");
  for (const int32_t game : {duel, IdOf("Older"), IdOf("Gone")})
    m_Connection->Query(("INSERT INTO users_in_corvanegames (\"user\", game) VALUES (2, " + std::to_string(game) +
                         ")").c_str());

  EXPECT_EQ(Ask(m_Clients[1], CRequestUserList::KIND_JOINED_GAMES, "bob"), Lines{"B: other"});
  const auto* games = Last<CGameListReply>(m_Clients[1]);
  ASSERT_NE(games, nullptr);
  EXPECT_EQ(games->GetListKind(), CGameListReply::LIST_SAVED);
  EXPECT_EQ(Names(games->GetGames()), Lines{"Duel"});
  // cy plays in nothing.
  EXPECT_EQ(Ask(m_Clients[2], CRequestUserList::KIND_JOINED_GAMES, "cy"), Lines{"C: other"});
  ASSERT_NE(Last<CGameListReply>(m_Clients[2]), nullptr);
  EXPECT_TRUE(Last<CGameListReply>(m_Clients[2])->GetGames().empty());
}

TEST_P(ListRequestTest, KindsNotServedAndSendersWithoutASessionAreAnsweredNothing)
{
  Make();
  RecordingLog log({LOG_METASERVER});
  for (const int32_t kind : {0, 7, 9})
    EXPECT_EQ(Ask(m_Clients[0], kind, "ann"), Lines{}) << kind;
  EXPECT_EQ(log.TrimmedTexts(), (Lines{"Request of list kind 0 not answered.", "Request of list kind 7 not answered.",
                                       "Request of list kind 9 not answered."}));
  // A kind that is no number: the request is dropped as it is read, never executed.
  log.Clear();
  RecordingLog errors({LOG_KESTREL_ERROR});
  Send(m_Clients[0], WordKindRequest());
  EXPECT_EQ(Replies(), Lines{});
  EXPECT_EQ(log.TrimmedTexts(), Lines{});
  const Lines dropped = errors.TrimmedTexts();
  EXPECT_TRUE(std::any_of(dropped.begin(), dropped.end(),
                          [](const std::string& line) { return line.rfind("Dropped a command message", 0) == 0; }))
      << ::testing::PrintToString(dropped);
  // Nobody is logged in as "dan".
  for (const int32_t kind : {CRequestUserList::KIND_CHANNELS, CRequestUserList::KIND_USERS,
                             CRequestUserList::KIND_JOINED_GAMES, CRequestUserList::KIND_LADDER})
    EXPECT_EQ(Ask(m_Clients[0], kind, "dan"), Lines{}) << kind;
}
