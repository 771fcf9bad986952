// CLadderCalculator: the new ladder scores of a finished game's players, pair by pair (the winner with each loser, or
// without a winner each drawer with the later drawers and the losers) by a logistic expectation of the result. It
// runs on the lobby server, outside any lock-step game, in floating point.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class CDatabaseConnection;

class CLadderCalculator
{
public:
  static constexpr int32_t NO_WINNER = -1;

  CLadderCalculator(int32_t winner, std::vector<int32_t> losers, std::vector<int32_t> drawers);

  // The players' scores read once, then every pair's two new scores stored.
  void Calculate(CDatabaseConnection& database);
  // The player's stored score appended to the ratings; nothing after a database failure (logged).
  void CollectRating(CDatabaseConnection& database, int32_t user);
  // result: A's, 1.0 for a win over B, 0.5 for a draw. Both read the scores collected at the start.
  void ChangeRating(CDatabaseConnection& database, int32_t a, int32_t b, double result);

  int32_t GetWinner() const { return m_Winner; }
  const std::vector<int32_t>& GetLosers() const { return m_Losers; }
  const std::vector<int32_t>& GetDrawers() const { return m_Drawers; }

private:
  // The collected score, or a new pair of 0.0 for a player without one.
  double ScoreOf(int32_t user);
  // False after a failure, which is logged.
  bool StoreScore(CDatabaseConnection& database, int32_t user, double score);

  double m_Scale = 1.0;
  // The largest change per pair, 100 score points; kept in single precision, as the rating formula always had it.
  double m_Factor = static_cast<double>(0.1f);
  int32_t m_Winner;
  std::vector<int32_t> m_Losers;
  std::vector<int32_t> m_Drawers;
  std::vector<std::pair<int32_t, double>> m_Ratings;
};
