// The country AI's care for its units' leaders: free leaders put at the head of leaderless units and raised in
// rank where leaderless headquarters need one. Both post commands; what a run has chosen stays free in the game
// until its command runs, so each run remembers whom it gave a command already.
#include "ai/ai.h"

#include "commands/leadercommands.h"
#include "country/country.h"
#include "unit/leader.h"
#include "unit/unit.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace
{
bool Contains(const std::vector<const CLeader*>& leaders, const CLeader* leader)
{
  return std::find(leaders.begin(), leaders.end(), leader) != leaders.end();
}

// The rank a leaderless headquarters of the kind accepts (CUnit::CanBeCommandedBy); 0 for a kind that gets no
// promotion.
int32_t AcceptedRank(int32_t kind)
{
  switch (kind)
  {
  case CUnit::KIND_THEATRE: return 4;
  case CUnit::KIND_ARMY: return 3;
  default: return 0;
  }
}
} // namespace

float CTorAI::GetLeaderRating(const CUnit& unit) const
{
  const auto found = m_LeaderRatings.find({unit.GetId().GetType(), unit.GetId().GetNumber()});
  return found != m_LeaderRatings.end() ? found->second : 0.0f;
}

void CTorAI::AssignLeaders()
{
  Step("CTorAI::AssignLeaders");
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  std::vector<CUnit*> units;
  m_LeaderRatings.clear();
  for (CUnit* unit : country->GetUnits())
    if (unit != nullptr)
    {
      units.push_back(unit);
      m_LeaderRatings[{unit->GetId().GetType(), unit->GetId().GetNumber()}] =
          RateLeaderForUnit(unit->GetLeader(), unit);
    }
  std::vector<const CLeader*> given;
  for (const CUnit* unit : units)
  {
    if (unit->HasLeader())
      continue;
    const CLeader* best = nullptr;
    float bestRating = GetLeaderRating(*unit);
    for (const CLeader* leader : country->GetActiveLeaders())
    {
      if (leader == nullptr || !leader->HasRank() || leader->GetUnit() != nullptr || Contains(given, leader))
        continue;
      const float rating = RateLeaderForUnit(leader, unit);
      const double ratio = bestRating > 0.0f ? static_cast<double>(rating) / static_cast<double>(bestRating)
                                             : static_cast<double>(rating);
      // A better leader must be clearly better: among near-equals the earlier in the list keeps the post.
      if (ratio >= 1.25)
      {
        best = leader;
        bestRating = rating;
      }
    }
    if (best != nullptr)
    {
      Post(std::make_unique<CAssignLeaderCommand>(unit, best, true));
      given.push_back(best);
    }
  }
}

void CTorAI::PromoteLeaders()
{
  Step("CTorAI::PromoteLeaders");
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  std::array<int32_t, CUnit::KIND_COUNT> leaderless{};
  for (const CUnit* unit : country->GetUnits())
  {
    const int32_t kind = unit != nullptr ? unit->GetUnitKind() : -1;
    if (kind >= 0 && kind < static_cast<int32_t>(leaderless.size()) && kind != CUnit::KIND_DIVISION &&
        !unit->HasLeader())
      ++leaderless[static_cast<size_t>(kind)];
  }
  std::vector<const CLeader*> promoted;
  for (int32_t kind = static_cast<int32_t>(leaderless.size()) - 1; kind >= 0; --kind)
  {
    const int32_t rank = AcceptedRank(kind);
    if (leaderless[static_cast<size_t>(kind)] <= 0 || rank == 0)
      continue;
    for (const CLeader* leader : country->GetActiveLeaders())
    {
      if (leader == nullptr || !leader->IsValid() || leader->GetUnit() != nullptr || !leader->HasRank() ||
          leader->IsNavalLeader() || leader->IsAirLeader() || Contains(promoted, leader))
        continue;
      // Raised to the rank the unit accepts: an army takes no leader of rank 4.
      const int32_t steps = rank - leader->GetRank();
      if (steps < 1)
        continue;
      Post(std::make_unique<CPromoteLeaderCommand>(leader, false, steps));
      promoted.push_back(leader);
      --leaderless[static_cast<size_t>(kind)];
      break;
    }
  }
}
