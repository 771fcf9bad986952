// The politics minister's day: the vacant government posts, and the politics script.
#include "ai/aiministers.h"
#include "ai/scriptcalls.h"
#include "commands/politicscommands.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <memory>

namespace
{
// The day's hour of a country's politics is its index plus this.
constexpr int32_t HOUR_OFFSET = 17;
constexpr int32_t HOURS_PER_DAY = 24;
// The posts are looked at on the days of the month (from 0) divisible by this.
constexpr int32_t FILL_DAYS = 7;
} // namespace

// Acts in one hour of the day, worked out from the country's index, which spreads the countries'
// work over the day. The next tick is requested before the hour test, so the early return in the
// other hours does not lose it.
void CAIPoliticsMinister::OnTick()
{
  RequestTick();
  const CTorDate& date = CCurrentGameState::GetInstance()->GetCurrentDate();
  // Index 10 acts in hour 3, since (10 + 17) % 24 = 3; indexes 24 apart share an hour.
  if ((GetCountryTag().GetIndex() + HOUR_OFFSET) % HOURS_PER_DAY != date.GetHourOfDay())
    return;
  if (date.GetDayOfMonth() % FILL_DAYS == 0)
    FillVacantPosts();
  // An error in the script was reported there; the day goes on.
  GetScriptCalls().politicsMinisterTick(this);
}

// For a vacant post the choice falls on the first candidate of the ruling ideology itself, else
// the last one of its ideology group, else the first one able to take the post. With no such
// candidate the post stays vacant.
void CAIPoliticsMinister::FillVacantPosts()
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  const CGovernmentPositionDataBase& positions = *CGovernmentPositionDataBase::GetInstance();
  const CIdeology& ruling = country->GetRulingIdeology();
  const int32_t count = static_cast<int32_t>(country->GetMinisters().size());
  // Entry 0 is never filled here. The same index names the minister, the position and the post
  // asked of CanTakePosition.
  for (int32_t index = 1; index < count; ++index)
  {
    const CGovernmentPosition* position = positions.GetGovernmentPositionByIndex(index);
    if (position == nullptr || country->GetMinister(index).IsReal())
      continue;
    const CMinister* chosen = nullptr;
    const CMinister* fallback = nullptr;
    for (const CMinister* candidate : country->GetPossibleMinisters())
    {
      // The appointment accepts only a minister with a type for the post, the first post's included.
      if (candidate == nullptr || !candidate->CanTakePosition(index))
        continue;
      const CIdeology* ideology = candidate->GetIdeology();
      if (ideology == &ruling)
      {
        chosen = candidate;
        break;
      }
      // A later candidate of the group replaces any earlier fallback, while one outside it, or
      // without an ideology, only fills an empty place: outsider, group A, group B, outsider
      // leaves B.
      if (ideology != nullptr && ideology->GetGroup() == ruling.GetGroup())
        fallback = candidate;
      else if (fallback == nullptr)
        fallback = candidate;
    }
    if (chosen == nullptr)
      chosen = fallback;
    if (chosen != nullptr)
      country->SessionPost(std::make_unique<CChangeMinisterCommand>(GetCountryTag(), chosen, position));
  }
}

// False when the country or the capital cannot be found, when a live enemy's acting capital shares
// the capital's continent, or when a bordering province of the tag is held by a country at war
// with it.
bool CAIPoliticsMinister::IsCapitalSafeToLiberate(const CCountryTag& tag) const
{
  const CCountry* country = GetCountry();
  const CCountry* liberated = tag.GetCountry();
  const CProvince* capital = liberated != nullptr ? liberated->GetCapitalLocation() : nullptr;
  if (country == nullptr || capital == nullptr)
    return false;
  if (country->IsAtWar())
    for (const CCountryTag& enemyTag : country->GetCurrentAtWarWith())
    {
      const CCountry* enemy = enemyTag.GetCountry();
      // Enemies in exile or without a province of their own do not count against the capital.
      if (enemy == nullptr || enemy->IsGovernmentInExile() || enemy->GetNumberOfOwnedProvinces() == 0)
        continue;
      const CProvince* enemyCapital = enemy->GetActingCapitalLocation();
      if (enemyCapital != nullptr && enemyCapital->GetContinent() == capital->GetContinent())
        return false;
    }
  // Without a template there are no adjacencies to look at, so the continent test alone decides.
  if (capital->GetTemplate() == nullptr)
    return true;
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (const CAdjacency& adjacency : capital->GetTemplate()->GetAdjacencies())
  {
    const CProvince* neighbour = state.GetProvince(adjacency.neighbour);
    if (neighbour == nullptr || neighbour->GetOwner() != tag)
      continue;
    const CCountry* controller = neighbour->GetController().GetCountry();
    if (controller != nullptr && controller->GetRelation(tag).HasWar())
      return false;
  }
  return true;
}
