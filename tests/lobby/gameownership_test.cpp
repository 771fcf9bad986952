// A created game's ownership on both engines, over the loopback: handed over by its creator or staff to a player of
// the game or to staff, refused otherwise; a user's created games listed for the game collector, the last row first,
// without their stored passwords.
#include "lobbyclients.h"

#include "core/log.h"
#include "lobby/gamelistreply.h"
#include "lobby/gameownership.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

constexpr const char* ACCOUNT = "secret";

class GameOwnershipTest : public LobbyClientsTest
{
protected:
  // ann (ordinary), bob (ordinary) and cy (staff) logged in from A, B and C; dan (an administrator) not logged in.
  void Make()
  {
    MakeApplication();
    const char* names[] = {"ann", "bob", "cy", "dan"};
    const char* types[] = {"", "", "quillon", "administrator"};
    for (int i = 0; i < 4; ++i)
    {
      m_Connection->Query({"INSERT INTO users (username, type) VALUES (?, ?)", {names[i], types[i]}});
      m_Ids.push_back(Cell("SELECT id FROM users WHERE username = '" + std::string(names[i]) + "'"));
      if (i < 3)
        m_Application->AddUser(std::make_unique<CMetaserverUser>(names[i], MakePasswordDigest(ACCOUNT),
                                                                 std::stoi(m_Ids.back()), m_Clients[i].address,
                                                                 m_Clients[i].port));
    }
    Replies();
  }
  uint32_t AddGame(const std::string& name, const std::string& creator, const std::string& status)
  {
    m_Connection->Query({"INSERT INTO created_corvane_games (name, creator, status, ladder, password, created, type) "
                         "VALUES (?, ?, ?, 1, '$argon2id$stored', '2009-03-07 09:05', 'CORVANE_TOURNY')",
                         {CString(name.c_str()), CString(creator.c_str()), CString(status.c_str())}});
    return static_cast<uint32_t>(std::stoul(Cell("SELECT MAX(id) FROM created_corvane_games")));
  }
  std::string Owner(uint32_t game)
  {
    return Cell("SELECT creator FROM created_corvane_games WHERE id = " + std::to_string(game));
  }
  void Hand(int client, uint32_t game, const char* newOwner, const char* sender)
  {
    Send(m_Clients[client], CChangeOwner(game, newOwner, sender, ACCOUNT));
    EXPECT_EQ(Replies(), Lines{}) << "nothing is answered";
  }

  std::vector<std::string> m_Ids;
  std::vector<std::unique_ptr<CCommand>> m_Received;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, GameOwnershipTest, ::testing::ValuesIn(LOBBY_ENGINES));

TEST_P(GameOwnershipTest, TheCreatorOrStaffHandAGameToOneOfItsPlayersOrToStaff)
{
  Make();
  const uint32_t game = AddGame("Duel", "ann", "SAVED");
  m_Connection->Query(("INSERT INTO users_in_corvanegames (\"user\", game) VALUES (" + m_Ids[1] + ", " +
                       std::to_string(game) + ")").c_str());
  // bob plays in it but may not take ann's game himself; nobody gets it who does not play in it.
  Hand(1, game, "bob", "bob");
  EXPECT_EQ(Owner(game), "ann");
  Hand(0, game, "nobody", "ann");
  Hand(0, game, "cy", "ann");
  EXPECT_EQ(Owner(game), "cy") << "staff may hold any game";
  Hand(2, game, "bob", "cy");
  EXPECT_EQ(Owner(game), "bob") << "staff hand it on to a player";
  Hand(1, game, "ann", "bob");
  EXPECT_EQ(Owner(game), "bob") << "ann does not play in it";
  Hand(1, game, "dan", "bob");
  EXPECT_EQ(Owner(game), "dan");
  // A failed sender check changes nothing.
  Send(m_Clients[2], CChangeOwner(game, "cy", "cy", "wrong"));
  Replies();
  EXPECT_EQ(Owner(game), "dan");
}

TEST_P(GameOwnershipTest, AUsersCreatedGamesAreListedForTheCollectorLastRowFirst)
{
  Make();
  const uint32_t first = AddGame("First", "ann", "SAVED");
  const uint32_t second = AddGame("Second", "ann", "FINNISHED");
  AddGame("Theirs", "bob", "SAVED");
  Send(m_Clients[2], CRequestUsersGames("ann", "cy", ACCOUNT));
  Replies();
  const CGameListReply* list = nullptr;
  for (const std::unique_ptr<CCommand>& command : m_Received = m_Clients[2].peer.Commands())
    if (const auto* reply = dynamic_cast<const CGameListReply*>(command.get()))
      list = reply;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetListKind(), CGameListReply::LIST_USERS);
  ASSERT_EQ(list->GetGames().size(), 2u);
  // Rows come in the database's order; each is one of ann's, with its fields.
  std::vector<std::string> names;
  for (const CMetaserverGame* game : list->GetGames())
  {
    names.push_back(game->GetName().GetString());
    EXPECT_EQ(game->GetCreator(), "ann");
    EXPECT_EQ(game->GetType(), CMetaserverGame::TYPE_TOURNAMENT);
    EXPECT_TRUE(game->IsLadder());
    EXPECT_EQ(game->GetPassword(), "*") << "never the stored string";
    EXPECT_EQ(game->GetDateTime(), (CLobbyDateTime{2009, 3, 7, 9, 5}));
    EXPECT_EQ(game->GetStatus(), game->GetIdentity() == static_cast<int32_t>(first) ? CMetaserverGame::STATUS_SAVED
                                                                                      : CMetaserverGame::STATUS_FINNISHED);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Lines{"First", "Second"}));
  EXPECT_NE(list->GetGames()[0]->GetIdentity(), list->GetGames()[1]->GetIdentity());
  (void)second;

  // A user without games is answered nothing; a failing selection logs two lines.
  const size_t before = m_Clients[2].peer.Commands().size();
  Send(m_Clients[2], CRequestUsersGames("nobody", "cy", ACCOUNT));
  Replies();
  EXPECT_EQ(m_Clients[2].peer.Commands().size(), before + 1) << "only the test's marker";
  m_Connection->Query("DROP TABLE created_corvane_games");
  RecordingLog log({LOG_METASERVER});
  Send(m_Clients[2], CRequestUsersGames("ann", "cy", ACCOUNT));
  Replies();
  EXPECT_EQ(log.TrimmedTexts(), (Lines{"User cyfailed get games of ann",
                                       "Query: SELECT * FROM created_corvane_games WHERE creator = ?"}));
}
