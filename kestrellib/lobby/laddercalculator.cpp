/*
 * Works out new ladder scores from the outcome of one game and writes them to corvane_ladder.
 * Calculate first collects the stored scores of the players, then compares them in pairs through
 * ChangeRating. Each pair is rated by a logistic expectation: the further the result lies from
 * what the two ratings predict, the more points move from one player to the other. Stored scores
 * are a thousand times the ratings used in the formula.
 */
#include "lobby/laddercalculator.h"

#include "core/log.h"
#include "lobby/databaseconnection.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Ids are logged as the unsigned numbers they always were: no winner reads 4294967295.
uint32_t Logged(int32_t user) { return static_cast<uint32_t>(user); }

// The stored score truncated to a whole number, in rating units.
double Rating(double score) { return std::trunc(score) / 1000.0; }
} // namespace

CLadderCalculator::CLadderCalculator(int32_t winner, std::vector<int32_t> losers, std::vector<int32_t> drawers)
    : m_Winner(winner), m_Losers(std::move(losers)), m_Drawers(std::move(drawers))
{
  KLOG(LOG_METASERVER) << "Calculator: Creating calculator. Winner is " << Logged(m_Winner) << std::endl;
}

void CLadderCalculator::CollectRating(CDatabaseConnection& database, int32_t user)
{
  const CDatabaseStatement select("SELECT * FROM corvane_ladder WHERE \"user\" = ?",
                                  {CString(std::to_string(user).c_str())});
  try
  {
    // Cell 6 is the score by its position in the table. After a failed query nothing is collected,
    // and ScoreOf later supplies 0.0 for this user.
    const CQueryResult rows = database.Query(select);
    // The leading decimal number of the score's text; 0.0 without one.
    const double score = std::strtod(rows.GetCell(0, 6).GetCharPtr(), nullptr);
    m_Ratings.emplace_back(user, score);
    KLOG(LOG_METASERVER) << "Calculator: Collected userrating for " << Logged(user) << std::endl;
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "Failed to get userrating for " << Logged(user) << std::endl;
    KLOG(LOG_METASERVER) << "Query: " << select.text << std::endl;
  }
}

double CLadderCalculator::ScoreOf(int32_t user)
{
  // The first entry for a user wins; a user without one is entered with 0.0.
  for (const auto& rating : m_Ratings)
    if (rating.first == user)
      return rating.second;
  m_Ratings.emplace_back(user, 0.0);
  return 0.0;
}

bool CLadderCalculator::StoreScore(CDatabaseConnection& database, int32_t user, double score)
{
  KLOG(LOG_METASERVER) << "Calculator: New userrating for " << Logged(user) << ". New rating is " << score
                       << std::endl;
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", score);
  const CDatabaseStatement update("UPDATE corvane_ladder SET score = ? WHERE \"user\" = ?",
                                  {CString(text), CString(std::to_string(user).c_str())});
  try
  {
    database.Query(update);
    return true;
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "Failed to store userrating for " << Logged(user) << std::endl;
    KLOG(LOG_METASERVER) << "Query: " << update.text << std::endl;
    return false;
  }
}

void CLadderCalculator::ChangeRating(CDatabaseConnection& database, int32_t a, int32_t b, double result)
{
  KLOG(LOG_METASERVER) << "Calculator: Changing rating between " << Logged(a) << " and " << Logged(b)
                       << " Result: " << result << std::endl;
  const double ratingA = Rating(ScoreOf(a));
  const double ratingB = Rating(ScoreOf(b));
  // Equal ratings give exp(0) = 1 and so an expectation of 0.5. A higher rating for a pushes it
  // towards 1, a lower one towards 0; m_Scale must not be 0.
  const double expected = 1.0 / (1.0 + std::exp((ratingB - ratingA) / m_Scale));
  // The result is seen from a: 1.0 for a win, 0.5 for a draw. Between equals a draw moves nothing
  // and a win moves half of m_Factor.
  const double change = (result - expected) * m_Factor;
  // When a's score cannot be stored, b's is left alone, so b does not lose points that a never
  // received.
  if (!StoreScore(database, a, (ratingA + change) * 1000.0))
    return;
  StoreScore(database, b, (ratingB - change) * 1000.0);
}

void CLadderCalculator::Calculate(CDatabaseConnection& database)
{
  for (const int32_t drawer : m_Drawers)
    CollectRating(database, drawer);
  for (const int32_t loser : m_Losers)
    CollectRating(database, loser);
  if (m_Winner == NO_WINNER)
  {
    for (size_t i = 0; i < m_Drawers.size(); ++i)
    {
      KLOG(LOG_METASERVER) << "Calculator: Calculating drawers." << std::endl;
      // Starting at i + 1 rates each pair once: three drawers give 0-1, 0-2 and 1-2.
      for (size_t j = i + 1; j < m_Drawers.size(); ++j)
        ChangeRating(database, m_Drawers[i], m_Drawers[j], 0.5);
      for (const int32_t loser : m_Losers)
        ChangeRating(database, m_Drawers[i], loser, 1.0);
    }
    return;
  }
  // Collected only now because NO_WINNER is no user to look up. With a winner, only the pairs of
  // winner and loser are rated, and drawers keep their scores.
  CollectRating(database, m_Winner);
  KLOG(LOG_METASERVER) << "Calculator: Winner is " << Logged(m_Winner) << std::endl;
  for (const int32_t loser : m_Losers)
    ChangeRating(database, m_Winner, loser, 1.0);
}
