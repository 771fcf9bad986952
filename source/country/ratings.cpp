// The country's economy rating value and its manpower rating among the countries, which the monthly major
// rating reads.
#include "core/log.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "country/countryratings.h"
#include "country/manpowerrating.h"
#include "economy/goodspool.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{
// Adds up raw values in 64 bits, which the rankings compare directly; ids the state does not hold
// add nothing.
int64_t ControlledManpower(const CCountry& country, const CGameState& state)
{
  int64_t manpower = 0;
  for (const int32_t id : country.GetControlledProvinces())
    if (const CProvince* province = state.GetProvince(id))
      manpower += province->GetManpower().GetRaw();
  return manpower;
}

// 6 for the strongest; the weakest of a large world gets 1.
int32_t RatingForCountAhead(int32_t ahead)
{
  // The bounds are exclusive: 4 ahead still gives 6, 5 ahead gives 5, 69 gives 2 and 70 gives 1.
  return ahead < 5 ? 6 : ahead < 10 ? 5 : ahead < 20 ? 4 : ahead < 50 ? 3 : ahead < 70 ? 2 : 1;
}

// The controlled manpower of every country that owns land, strongest first.
std::vector<int64_t> RankedManpower(const CGameState& state)
{
  std::vector<int64_t> ranked;
  for (const CCountry* country : state.GetCountries())
    if (country->GetNumberOfOwnedProvinces() > 0)
      ranked.push_back(ControlledManpower(*country, state));
  std::sort(ranked.begin(), ranked.end(), std::greater<>());
  return ranked;
}

// The values must be sorted in descending order, since the binary search uses the same comparison.
// For 900, 700, 700, 400 and an own value of 700 it stops at the first 700, so one is ahead. The
// own value need not be in the list, which lets a country without land be rated too.
int32_t RatingAmong(const std::vector<int64_t>& ranked, int64_t own)
{
  // Those ahead are the ones with more, ties not counted.
  const auto ahead = std::lower_bound(ranked.begin(), ranked.end(), own, std::greater<>()) - ranked.begin();
  return RatingForCountAhead(static_cast<int32_t>(ahead));
}
} // namespace

// Ratings come back in the order of the countries passed in, whose pointers must not be null. The
// ranking is built once for all of them, where CalcManpowerRating builds it anew on each call.
std::vector<int32_t> CalcManpowerRatings(const CGameState& state, const std::vector<CCountry*>& countries)
{
  std::vector<int32_t> ratings;
  ratings.reserve(countries.size());
  if (state.GetCountryCount() <= 0)
  {
    // With no countries to compare against, everyone gets the top rating, as in the single-country
    // methods.
    ratings.assign(countries.size(), 6);
    return ratings;
  }
  const std::vector<int64_t> ranked = RankedManpower(state);
  for (const CCountry* country : countries)
    ratings.push_back(RatingAmong(ranked, ControlledManpower(*country, state)));
  return ratings;
}

CFixedPoint CCountry::CalcEconomyRatingValue()
{
  const CFixedPoint value = GetPool(POOL_HOME).Get(GOODS_INCOMES);
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG(LOG_VAK_DEBUG) << "CalcEconomyRatingValue " << m_Tag.GetTag() << " " << FormatFixedPoint(value, 2)
                        << std::endl;
  // The floor applies to the stored and the returned value alike, while the log line shows the
  // value before it: an income of -3 is logged as such but kept as 0.
  m_EconomyRating = std::max(value, CFixedPoint());
  return m_EconomyRating;
}

int32_t CCountry::CalcManpowerRating() const
{
  const CGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || state->GetCountryCount() <= 0)
    return 6;
  return RatingAmong(RankedManpower(*state), ControlledManpower(*this, *state));
}

namespace
{
// The rating of one value among the values of every country that owns land, each asked of its country once.
template <typename Value> int32_t RankRating(CCountry& self, Value value)
{
  // Taken before the state is checked, so an economy rating refreshes this country's stored value
  // even when the result is the default 6.
  const int64_t own = value(self);
  const CGameState* state = CCurrentGameState::GetExisting();
  const int32_t count = state != nullptr ? state->GetCountryCount() : 0;
  if (count <= 0)
    return 6;
  int32_t ahead = 0;
  // The strict comparison leaves out ties, and with them the country itself when it comes up in
  // the walk.
  for (CCountry* country : state->GetCountries())
    if (country->GetNumberOfOwnedProvinces() > 0 && own < value(*country))
      ++ahead;
  return RatingForCountAhead(ahead);
}
} // namespace

// Not a pure query: ranking also rewrites m_EconomyRating of each land-owning country it walks.
int32_t CCountry::CalcEconomyRating()
{
  return RankRating(*this, [](CCountry& country) { return int64_t{country.CalcEconomyRatingValue().GetRaw()}; });
}

int32_t CCountry::CalcDiplomacyRating()
{
  return RankRating(*this, [](CCountry& country) { return int64_t{country.CalcDiplomacyRatingValue().GetRaw()}; });
}

CFixedPoint CCountry::GetControlledManpower() const
{
  const CGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? CFixedPoint::FromSaturatedRaw(ControlledManpower(*this, *state)) : CFixedPoint();
}

namespace
{
// Rates many countries against one sorted ranking, so the values are not gathered again for each
// country asked about.
template <typename Value>
std::vector<int32_t> RankRatings(const CGameState& state, const std::vector<CCountry*>& countries, Value value)
{
  std::vector<int32_t> ratings;
  ratings.reserve(countries.size());
  if (state.GetCountryCount() <= 0)
  {
    ratings.assign(countries.size(), 6);
    return ratings;
  }
  // Each country's value once, by country index.
  const std::vector<CCountry*>& all = state.GetCountries();
  std::vector<int64_t> values(all.size());
  // A separate flag is needed because 0 is a valid value and cannot mark one not yet asked for.
  std::vector<bool> known(all.size());
  std::vector<int64_t> ranked;
  const auto valueOf = [&](CCountry& country)
  {
    // A negative index turns into a huge unsigned one, so the range check below catches it as
    // well; such a country is asked directly, without caching.
    const size_t index = static_cast<size_t>(country.GetCountryTag().GetIndex());
    if (index >= values.size())
      return value(country);
    if (!known[index])
    {
      values[index] = value(country);
      known[index] = true;
    }
    return values[index];
  };
  // Only landowners enter the ranking. A landless country in the request is still rated below, its
  // value being worked out then.
  for (CCountry* country : all)
    if (country->GetNumberOfOwnedProvinces() > 0)
      ranked.push_back(valueOf(*country));
  std::sort(ranked.begin(), ranked.end(), std::greater<>());
  for (CCountry* country : countries)
    ratings.push_back(RatingAmong(ranked, valueOf(*country)));
  return ratings;
}
} // namespace

// Refreshes m_EconomyRating of the landowners as well as of the countries asked about, unless the
// state has no countries.
std::vector<int32_t> CalcEconomyRatings(const CGameState& state, const std::vector<CCountry*>& countries)
{
  return RankRatings(state, countries, [](CCountry& country) { return int64_t{country.CalcEconomyRatingValue().GetRaw()}; });
}

std::vector<int32_t> CalcDiplomacyRatings(const CGameState& state, const std::vector<CCountry*>& countries)
{
  return RankRatings(state, countries,
                     [](CCountry& country) { return int64_t{country.CalcDiplomacyRatingValue().GetRaw()}; });
}
