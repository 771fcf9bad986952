// The ladder on both engines: a finished game's status counts each player's result in the ladder table and queues
// the rating calculation, which the server's next idle step runs; the calculation's pairs and formula against the
// figures worked by hand; other statuses stored on the created game and on the lobby game of its creator.
#include "lobbyclients.h"

#include "core/log.h"
#include "lobby/laddercalculator.h"
#include "lobby/updategamestatus.h"
#include "support/commandio.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

constexpr const char* ACCOUNT = "secret";

class LadderTest : public LobbyClientsTest
{
protected:
  // ann, bob and cid logged in from A, B and C, with accounts and ladder rows of the given scores.
  CMetaserverApplication& Make(const std::vector<std::string>& scores = {"1000", "1000", "1000"})
  {
    MakeApplication();
    const char* names[] = {"ann", "bob", "cid"};
    for (int i = 0; i < 3; ++i)
    {
      m_Connection->Query(("INSERT INTO users (username) VALUES ('" + std::string(names[i]) + "')").c_str());
      m_Ids.push_back(std::stoi(Cell("SELECT id FROM users WHERE username = '" + std::string(names[i]) + "'")));
      m_Connection->Query(("INSERT INTO corvane_ladder (\"user\", started, score) VALUES (" +
                           std::to_string(m_Ids.back()) + ", 1, " + scores[static_cast<size_t>(i)] + ")").c_str());
      m_Application->AddUser(std::make_unique<CMetaserverUser>(names[i], MakePasswordDigest(ACCOUNT), m_Ids.back(),
                                                               m_Clients[i].address, m_Clients[i].port));
    }
    Replies();
    return *m_Application;
  }
  // A created game of ann's with the given players, by index; its id.
  int32_t AddGame(const std::vector<int>& players)
  {
    m_Connection->Query("INSERT INTO created_corvane_games (name, creator, status) VALUES ('Duel', 'ann', 'RUNNING')");
    const std::string game = Cell("SELECT MAX(id) FROM created_corvane_games");
    for (const int player : players)
      m_Connection->Query(("INSERT INTO users_in_corvanegames (\"user\", game) VALUES (" +
                           std::to_string(m_Ids[static_cast<size_t>(player)]) + ", " + game + ")").c_str());
    return std::stoi(game);
  }
  // finnished, won, lost, draw and the score with three decimals, of the player by index.
  std::string Ladder(int player)
  {
    const std::string row = "FROM corvane_ladder WHERE \"user\" = " + std::to_string(m_Ids[static_cast<size_t>(player)]);
    char score[32];
    std::snprintf(score, sizeof score, "%.3f", std::stod(Cell("SELECT score " + row)));
    return Cell("SELECT finnished " + row) + " " + Cell("SELECT won " + row) + " " + Cell("SELECT lost " + row) + " " +
           Cell("SELECT draw " + row) + " " + score;
  }
  std::string Score(int32_t user)
  {
    char score[32];
    std::snprintf(score, sizeof score, "%.3f",
                  std::stod(Cell("SELECT score FROM corvane_ladder WHERE \"user\" = " + std::to_string(user))));
    return score;
  }
  void Report(int32_t game, int32_t status, const char* winner, std::vector<CString> drawers = {})
  {
    Send(m_Clients[0], CUpdateGameStatus(game, status, "ann", ACCOUNT, winner, std::move(drawers)));
    EXPECT_EQ(Replies(), Lines{}) << "nothing is answered";
  }

  std::vector<int32_t> m_Ids;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, LadderTest, ::testing::ValuesIn(LOBBY_ENGINES));

TEST_P(LadderTest, EachPairChangesItsScoresByTheLogisticExpectationFromTheScoresReadAtTheStart)
{
  struct SCase
  {
    const char* name;
    std::vector<std::string> scores;
    int winner;
    std::vector<int> losers;
    std::vector<int> drawers;
    std::vector<std::string> after;
  };
  const SCase cases[] = {
      {"equal players", {"1000", "1000", "1000"}, 0, {1}, {}, {"1050.000", "950.000", "1000.000"}},
      {"the stronger wins", {"1200", "1000", "1000"}, 0, {1}, {}, {"1245.017", "954.983", "1000.000"}},
      {"the fraction is dropped", {"1049.9", "1049", "1000"}, 0, {1}, {}, {"1099.000", "999.000", "1000.000"}},
      {"two winners' pairs, the last one's score kept", {"1000", "1000", "1100"}, 0, {1, 2},
       {}, {"1052.498", "950.000", "1047.502"}},
      {"drawers alone stay and are written", {"1000", "1000", "1000"}, -1, {}, {0, 1}, {"1000.000", "1000.000", "1000.000"}},
      {"drawers beat the loser", {"1000", "1000", "1000"}, -1, {2}, {0, 1}, {"1050.000", "1050.000", "950.000"}},
      {"nobody won or drew", {"1200", "1000", "1000"}, -1, {1, 2}, {}, {"1200.000", "1000.000", "1000.000"}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    m_Connection->Query("DELETE FROM corvane_ladder");
    m_Connection->Query("DELETE FROM users");
    m_Ids.clear();
    Make(c.scores);
    const auto ids = [&](const std::vector<int>& players)
    {
      std::vector<int32_t> list;
      for (const int player : players)
        list.push_back(m_Ids[static_cast<size_t>(player)]);
      return list;
    };
    CLadderCalculator calculator(c.winner < 0 ? CLadderCalculator::NO_WINNER : m_Ids[static_cast<size_t>(c.winner)],
                                 ids(c.losers), ids(c.drawers));
    calculator.Calculate(*m_Connection);
    for (int player = 0; player < 3; ++player)
      EXPECT_EQ(Score(m_Ids[static_cast<size_t>(player)]), c.after[static_cast<size_t>(player)]) << player;
  }

  // A loser without a ladder row rates 0.0 (ann holds 1200 from the last case).
  RecordingLog log({LOG_METASERVER});
  CLadderCalculator(m_Ids[0], {9999}, {}).Calculate(*m_Connection);
  EXPECT_EQ(Score(m_Ids[0]), "1223.148");
  const Lines lines = log.TrimmedTexts();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Calculator: Creating calculator. Winner is " + std::to_string(m_Ids[0]));
  CLadderCalculator none(CLadderCalculator::NO_WINNER, {}, {});
  EXPECT_EQ(log.TrimmedTexts().back(), "Calculator: Creating calculator. Winner is 4294967295");
}

TEST_P(LadderTest, AFinishedGameCountsEveryPlayersResultAndTheIdleStepRatesThem)
{
  Make();
  const int32_t won = AddGame({0, 1, 2});
  Report(won, CMetaserverGame::STATUS_FINNISHED, "bob");
  EXPECT_EQ(Cell("SELECT status FROM created_corvane_games WHERE id = " + std::to_string(won)), "FINNISHED");
  // Counted now, rated by the next idle step: bob's two pairs from the scores read at its start.
  EXPECT_EQ(Ladder(0), "1 0 1 0 1000.000");
  EXPECT_EQ(Ladder(1), "1 1 0 0 1000.000");
  m_Application->Idle();
  EXPECT_EQ(Ladder(0), "1 0 1 0 950.000");
  EXPECT_EQ(Ladder(1), "1 1 0 0 1050.000");
  EXPECT_EQ(Ladder(2), "1 0 1 0 950.000");

  // A draw of ann and bob; cid, in neither, lost.
  const int32_t drawn = AddGame({0, 1, 2});
  Report(drawn, CMetaserverGame::STATUS_FINNISHED, "", {"ann", "bob"});
  m_Application->Idle();
  EXPECT_EQ(Ladder(0), "2 0 1 1 1000.000");
  EXPECT_EQ(Ladder(1), "2 1 0 1 1097.502");
  EXPECT_EQ(Ladder(2), "2 0 2 0 902.498");
}

TEST_P(LadderTest, OtherStatusesAreStoredAndReachTheCreatorsLobbyGameAndABadOneChangesNothing)
{
  Make();
  Send(m_Clients[0], CAnnounceGame(std::make_unique<CMetaserverGame>(2, 0, 1638, "Duel", "ann", false, "",
                                                                     CLobbyDateTime()),
                                   true, "ann", ACCOUNT));
  Replies();
  CMetaserverGame* listed = m_Application->FindGame("ann");
  ASSERT_NE(listed, nullptr);
  const int32_t game = AddGame({0, 1});
  Report(game, CMetaserverGame::STATUS_SAVED, "");
  EXPECT_EQ(Cell("SELECT status FROM created_corvane_games WHERE id = " + std::to_string(game)), "SAVED");
  EXPECT_EQ(listed->GetStatus(), CMetaserverGame::STATUS_SAVED) << "found by its creator's name alone";
  EXPECT_EQ(Ladder(0), "0 0 0 0 1000.000");

  RecordingLog log({LOG_METASERVER});
  Report(game, 6, "ann");
  EXPECT_EQ(log.TrimmedTexts(), (Lines{"Changing state...", "Failed to store game. Gamewithout proper status. ID: " +
                                                                std::to_string(game)}));
  EXPECT_EQ(Cell("SELECT status FROM created_corvane_games WHERE id = " + std::to_string(game)), "SAVED");

  // The game id travels under the command's own key: what is read keeps the game's, the command's own is 0.
  std::unique_ptr<CCommand> read = FromText(TextOf(CUpdateGameStatus(game, 2, "ann", ACCOUNT, "bob", {"cid"})));
  const auto* status = dynamic_cast<const CUpdateGameStatus*>(read.get());
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->GetGame(), game);
  EXPECT_EQ(status->GetIdentity(), 0u);
  EXPECT_EQ(status->GetWinner(), "bob");
  EXPECT_EQ(status->GetDrawers(), std::vector<CString>{"cid"});
}
