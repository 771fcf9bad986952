// A lobby game's launch on both engines, sent over the loopback: the stored data, the running status, the host's and
// the players' counters, the game's players and their ladder rows, the host's confirmation; a launch of a game no
// longer listed; a running game's data replaced.
#include "lobbyclients.h"

#include "core/log.h"
#include "lobby/gamelaunch.h"
#include "support/commandio.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

constexpr const char* ACCOUNT = "secret";

class GameLaunchTest : public LobbyClientsTest
{
protected:
  // ann, bob and cy with accounts and counters, logged in from A, B and C.
  CMetaserverApplication& Make()
  {
    MakeApplication();
    const char* names[] = {"ann", "bob", "cy"};
    for (int i = 0; i < 3; ++i)
    {
      m_Connection->Query(("INSERT INTO users (username) VALUES ('" + std::string(names[i]) + "')").c_str());
      const std::string id = Cell("SELECT id FROM users WHERE username = '" + std::string(names[i]) + "'");
      m_Ids.push_back(id);
      m_Connection->Query(("INSERT INTO corvane_users (id) VALUES (" + id + ")").c_str());
      m_Application->AddUser(std::make_unique<CMetaserverUser>(names[i], MakePasswordDigest(ACCOUNT), std::stoi(id),
                                                               m_Clients[i].address, m_Clients[i].port));
    }
    Replies();
    return *m_Application;
  }
  // ann's game, joined by bob; its id.
  int32_t Announce(bool ladder)
  {
    Send(m_Clients[0], CAnnounceGame(std::make_unique<CMetaserverGame>(2, 0, 1638, "Duel", "ann", ladder, "",
                                                                       CLobbyDateTime()),
                                     true, "ann", ACCOUNT));
    Send(m_Clients[1], CJoinGame("ann", true, "", "bob", ACCOUNT));
    Replies();
    return m_Application->FindGame("ann")->GetIdentity();
  }
  // What client A was sent for the launch: "launched" for each confirmation.
  Lines Launch(int32_t game, const CByteBlob* data)
  {
    Send(m_Clients[0], CLaunchGame(game, data, "ann", ACCOUNT));
    Lines lines;
    for (const std::string& line : Replies())
      lines.push_back(line);
    Lines launched;
    for (const std::unique_ptr<CCommand>& command : m_Clients[0].peer.Commands())
      if (dynamic_cast<const CGameLaunched*>(command.get()) != nullptr)
        launched.push_back("launched");
    m_Launched = launched.size();
    return lines;
  }
  // started_games and joined_games of the player by index.
  std::string Counters(int player)
  {
    const std::string row = " FROM corvane_users WHERE id = " + m_Ids[static_cast<size_t>(player)];
    return Cell("SELECT started_games" + row) + " " + Cell("SELECT joined_games" + row);
  }
  std::string Players(int32_t game)
  {
    return Cell("SELECT COUNT(*) FROM users_in_corvanegames WHERE game = " + std::to_string(game));
  }
  std::string LadderRow(int player)
  {
    const CQueryResult rows = m_Connection->Query(
        ("SELECT \"user\", started, finnished, won, lost, draw, score FROM corvane_ladder WHERE \"user\" = " +
         m_Ids[static_cast<size_t>(player)]).c_str());
    std::string text;
    for (int column = 0; column < 7 && !rows.IsEmpty(); ++column)
      text += (column > 0 ? " " : "") + std::to_string(std::stoi(rows.GetCell(0, column).GetString()));
    return text;
  }

  std::vector<std::string> m_Ids;
  size_t m_Launched = 0;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, GameLaunchTest, ::testing::ValuesIn(LOBBY_ENGINES));

TEST_P(GameLaunchTest, ALaunchRecordsTheGameAndItsPlayersAndConfirmsItToTheHost)
{
  Make();
  const int32_t game = Announce(true);
  // bob has played the ladder before; ann has not.
  m_Connection->Query(("INSERT INTO corvane_ladder (\"user\", started, won, score) VALUES (" + m_Ids[1] +
                       ", 4, 2, 1100)").c_str());
  const CByteBlob data("saved world", 11);
  Launch(game, &data);
  EXPECT_EQ(m_Launched, 1u);
  const std::string id = std::to_string(game);
  EXPECT_EQ(Cell("SELECT games FROM corvane_stored_games WHERE id = " + id), data.ToBase64Text().GetString());
  EXPECT_EQ(Cell("SELECT status FROM created_corvane_games WHERE id = " + id), "RUNNING_LOBBY");
  EXPECT_EQ(Counters(0), "1 0");
  EXPECT_EQ(Counters(1), "0 1");
  EXPECT_EQ(Counters(2), "0 0");
  EXPECT_EQ(Players(game), "2");
  EXPECT_EQ(LadderRow(0), m_Ids[0] + " 1 0 0 0 0 1000");
  EXPECT_EQ(LadderRow(1), m_Ids[1] + " 5 0 2 0 0 1100");
  EXPECT_EQ(m_Application->FindGame("ann")->GetIdentity(), game) << "the game stays listed";

  // Launched again with other data: the stored row is replaced, the players' rows too.
  const CByteBlob later("later", 5);
  Launch(game, &later);
  EXPECT_EQ(m_Launched, 2u);
  EXPECT_EQ(Cell("SELECT COUNT(*) FROM corvane_stored_games"), "1");
  EXPECT_EQ(Cell("SELECT games FROM corvane_stored_games WHERE id = " + id), later.ToBase64Text().GetString());
  EXPECT_EQ(Counters(0), "2 0");
  EXPECT_EQ(Players(game), "2");
  EXPECT_EQ(LadderRow(0), m_Ids[0] + " 2 0 0 0 0 1000");

  // An update replaces the data and answers nothing; without data it stores an empty text.
  RecordingLog log({LOG_METASERVER});
  Send(m_Clients[0], CUpdateGame(game, &data, "ann", ACCOUNT));
  EXPECT_EQ(Replies(), Lines{});
  EXPECT_EQ(Cell("SELECT games FROM corvane_stored_games WHERE id = " + id), data.ToBase64Text().GetString());
  Send(m_Clients[0], CUpdateGame(game, nullptr, "ann", ACCOUNT));
  Replies();
  EXPECT_EQ(Cell("SELECT games FROM corvane_stored_games WHERE id = " + id), "");
  m_Connection->Query("DROP TABLE corvane_stored_games");
  Send(m_Clients[0], CUpdateGame(game, &data, "ann", ACCOUNT));
  Replies();
  EXPECT_EQ(log.TrimmedTexts(), (Lines{"Storing update.", "Storing update.", "Storing update.", "Failed to store game."}));
}

TEST_P(GameLaunchTest, AGameNoLongerListedIsStillMarkedAndConfirmedButRecordsNoPlayers)
{
  Make();
  const int32_t game = Announce(false);
  m_Connection->Query(("INSERT INTO users_in_corvanegames (\"user\", game) VALUES (" + m_Ids[2] + ", " +
                       std::to_string(game) + ")").c_str());
  m_Application->RemoveGamesOf("ann");
  ASSERT_EQ(m_Application->FindGame("ann"), nullptr);
  m_Connection->Query(("INSERT INTO created_corvane_games (id, name, creator, status) VALUES (" + std::to_string(game) +
                       ", 'Duel', 'ann', 'created')").c_str());
  RecordingLog log({LOG_METASERVER});
  Launch(game, nullptr);
  EXPECT_EQ(m_Launched, 1u);
  EXPECT_EQ(log.TrimmedTexts(), Lines{"failed to find launched game " + std::to_string(game)});
  EXPECT_EQ(Cell("SELECT status FROM created_corvane_games WHERE id = " + std::to_string(game)), "RUNNING_LOBBY");
  EXPECT_EQ(Cell("SELECT games FROM corvane_stored_games WHERE id = " + std::to_string(game)), "");
  EXPECT_EQ(Players(game), "0");
  EXPECT_EQ(Counters(0), "0 0");

  // A sender that fails the check launches nothing.
  Send(m_Clients[1], CLaunchGame(game + 1, nullptr, "bob", "wrong"));
  Replies();
  EXPECT_EQ(Cell("SELECT COUNT(*) FROM corvane_stored_games"), "1");

  // The game id travels under the command's own key: what is read keeps the game's.
  const CByteBlob data("x", 1);
  std::unique_ptr<CCommand> read = FromText(TextOf(CLaunchGame(game, &data, "ann", ACCOUNT)));
  const auto* launch = dynamic_cast<const CLaunchGame*>(read.get());
  ASSERT_NE(launch, nullptr);
  EXPECT_EQ(launch->GetGame(), game);
  EXPECT_EQ(launch->GetIdentity(), 0u);
  ASSERT_NE(launch->GetData(), nullptr);
  EXPECT_EQ(launch->GetData()->ToBase64Text(), data.ToBase64Text());
}
