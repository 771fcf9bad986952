/*
 * Answers yes-or-no and amount questions about trade between two countries, reading routes, goods
 * pools, balances and relations without changing them. The routes come from one country's relation
 * with the other, so which country is asked as the holder matters. A route has a from side and a
 * to side, and most of the work is telling which side the asked country is on before reading its
 * amounts. No state is kept between calls, and a country that can't be found gives false or zero.
 */
#include "ai/aitradequeries.h"

#include "config/rule.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/traderoute.h"
#include "economy/goodspool.h"
#include "politics/faction.h"
#include "state/currentgamestate.h"

namespace ai
{
namespace
{
constexpr int32_t SPAM_DAYS = 24;
constexpr float SPAM_WEIGHT = 10.0f;
constexpr int32_t STALE_HOURS = 14 * 24;
// A thousandth is no trade.
constexpr int32_t THRESHOLD_RAW = 1;

bool Same(const CCountryTag& a, const CCountryTag& b) { return a.GetIndex() == b.GetIndex(); }

// The list belongs to the holder's relation, so swapping the two arguments reads a different list.
// Null means one of the two countries doesn't exist.
const CList<CTradeRoute*>* RoutesOf(const CCountryTag& holder, const CCountryTag& other)
{
  const CCountry* country = holder.GetCountry();
  return country != nullptr && other.GetCountry() != nullptr ? &country->GetRelation(other).GetTradeRoutes() : nullptr;
}

bool PlaysFreeGifts(const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  const CRule* rules = country != nullptr ? country->GetRules() : nullptr;
  return rules != nullptr && rules->GetValue(RULE_FREE_RESOURCE_GIFTS);
}
} // namespace

// Sums what y gives x: the from side's goods on routes y holds toward x, plus the to side's goods
// on routes x holds toward y. Swapping x and y gives the opposite flow.
CFixedPoint GetAmountTradedFrom(int32_t goods, const CCountryTag& x, const CCountryTag& y)
{
  CFixedPoint sum;
  if (const CList<CTradeRoute*>* routes = RoutesOf(y, x))
    for (const CTradeRoute* route : *routes)
      sum += route->GetTradedFromOf(goods);
  if (const CList<CTradeRoute*>* routes = RoutesOf(x, y))
    for (const CTradeRoute* route : *routes)
      sum += route->GetTradedToOf(goods);
  return sum;
}

// The country must be a side of the route: when it isn't the from side, it is read as the to side.
bool AlreadyTradingResourceOtherWay(const CCountryTag& country, const CTradeRoute& route)
{
  const CCountry* own = country.GetCountry();
  if (own == nullptr)
    return false;
  const CGoodsPool& received = own->GetPool(POOL_TRADED_FOR);
  const CGoodsPool& sent = own->GetPool(POOL_TRADED_AWAY);
  const bool from = Same(route.GetFrom(), country);
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
  {
    // Money is the payment, so paying on one route and being paid on another is no conflict.
    if (goods == GOODS_MONEY)
      continue;
    const CFixedPoint gives = from ? route.GetTradedFromOf(goods) : route.GetTradedToOf(goods);
    const CFixedPoint gets = from ? route.GetTradedToOf(goods) : route.GetTradedFromOf(goods);
    if (gives > CFixedPoint())
    {
      // The braces around this test keep the else below paired with the outer one.
      if (received.Get(goods) > CFixedPoint())
        return true;
    }
    else if (gets > CFixedPoint() && sent.Get(goods) > CFixedPoint())
      return true;
  }
  return false;
}

bool AlreadyTradingDisabledResource(const CTradeRoute& route)
{
  const CList<CTradeRoute*>* routes = RoutesOf(route.GetFrom(), route.GetTo());
  if (routes == nullptr)
    return false;
  // Raw 1 fails and raw 2 passes, on both routes compared.
  const auto traded = [](CFixedPoint amount) { return amount.GetRaw() > THRESHOLD_RAW; };
  for (const CTradeRoute* other : *routes)
  {
    if (other == nullptr || !other->IsInactive())
      continue;
    for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
      if (goods != GOODS_MONEY &&
          ((traded(route.GetTradedFromOf(goods)) && traded(other->GetTradedFromOf(goods))) ||
           (traded(route.GetTradedToOf(goods)) && traded(other->GetTradedToOf(goods)))))
        return true;
  }
  return false;
}

bool IsTradeingAwayNeededResource(const CCountryTag& country, const CTradeRoute& route)
{
  // With no money from the to side, the to side counts as the giver, even when neither pays.
  const CCountry* own = country.GetCountry();
  if (own == nullptr)
    return false;
  // The side that is paid gives the goods.
  const bool toPays = route.GetTradedToOf(GOODS_MONEY) > CFixedPoint();
  if (!Same(toPays ? route.GetFrom() : route.GetTo(), country))
    return false;
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
  {
    const CFixedPoint given = toPays ? route.GetTradedFromOf(goods) : route.GetTradedToOf(goods);
    // The balance must be at raw -2 or lower to count as a shortage.
    if (given > CFixedPoint() && own->GetDailyBalance(static_cast<EGoods>(goods)).GetRaw() < -THRESHOLD_RAW)
      return true;
  }
  return false;
}

// Only a target the AI doesn't control draws a penalty. A diplomat sent today gives 24 * 10 = 240,
// one sent 10 days ago 140, and from 24 days on 0.
float GetSpamPenalty(const CCountryTag& country, const CCountryTag& target)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountry* own = country.GetCountry();
  if (state == nullptr || own == nullptr || target.GetCountry() == nullptr || state->IsAIControlled(target))
    return 0.0f;
  const int32_t today = state->GetCurrentDate().GetTotalHours() / 24;
  const int32_t sent = own->GetRelation(target).GetLastSendDiplomatDate().GetTotalHours() / 24;
  const int64_t left = int64_t{SPAM_DAYS} - (int64_t{today} - sent);
  return left > 0 ? static_cast<float>(static_cast<int64_t>(static_cast<float>(left) * SPAM_WEIGHT)) : 0.0f;
}

bool HasTradeGoneStale(const CTradeRoute& route)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || !route.IsInactive())
    return false;
  const int64_t since = route.GetLastInactive().GetHours();
  const int64_t now = state->GetCurrentDate().GetHours();
  // Exactly 336 hours is not yet stale; 337 is.
  return since != now && since + STALE_HOURS < now;
}

bool CanTradeFreeResources(const CCountryTag& a, const CCountryTag& b) { return PlaysFreeGifts(a) && PlaysFreeGifts(b); }

// The modifier is the faction's, so the answer is the same for every member of a's faction.
bool IsInfluencing(const CCountryTag& a, const CCountryTag& b)
{
  const CCountry* influencer = a.GetCountry();
  const CCountry* influenced = b.GetCountry();
  const CFaction* faction = influencer != nullptr ? influencer->GetFaction() : nullptr;
  const CStaticModifier* modifier = faction != nullptr ? faction->GetModifier() : nullptr;
  return modifier != nullptr && influenced != nullptr && influenced->HasTimedModifier(modifier);
}
} // namespace ai
