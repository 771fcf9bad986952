/*
 * Keeps what two countries send each other as two amount arrays, m_TradeFrom and m_TradeTo, with
 * payment held in the same arrays under GOODS_MONEY. Changes to goods go through SetAmount, which
 * prices them with GetCost; SetTrade then rebuilds the money, while ChangeTrade adjusts it. Apply
 * and Revoke link the route to both statuses and mark its convoy. The convoy is known by id alone
 * and looked up on each use, so a convoy that is gone reads as none.
 */
#include "diplomacy/traderoute.h"

#include "config/defines.h"
#include "config/rule.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "economy/convoy.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "types/idtypes.h"

#include <iterator>

namespace
{
CTorDate Today()
{
  // Without a game state the default date stands in, so routes can be built before a game exists.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

bool IsGoods(int32_t goods) { return goods >= 0 && goods < GOODS_COUNT; }

// Amounts of a thousandth or less count as nothing.
bool IsTraded(CFixedPoint amount) { return amount.Abs().GetRaw() > 1; }

bool PlaysFreeResourceGifts(const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  const CRule* rules = country != nullptr ? country->GetRules() : nullptr;
  return rules != nullptr && rules->GetValue(RULE_FREE_RESOURCE_GIFTS);
}

// Goods other than money go both ways.
bool TradesBothWays(const CTradeRoute::Amounts& from, const CTradeRoute::Amounts& to)
{
  bool sent = false;
  bool received = false;
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
  {
    // Money is the payment for goods; counting it would make an ordinary paid route look like
    // barter.
    if (goods == GOODS_MONEY)
      continue;
    sent = sent || IsTraded(from[static_cast<size_t>(goods)]);
    received = received || IsTraded(to[static_cast<size_t>(goods)]);
    if (sent && received)
      return true;
  }
  return false;
}

// True when either party controls the province now; ownership is not asked. An unknown id is
// false.
bool IsPartyProvince(int32_t id, const CTradeRoute& route)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr;
  if (province == nullptr)
    return false;
  const CCountryTag& controller = province->GetController();
  return controller == route.GetFrom() || controller == route.GetTo();
}

void ReadAmounts(ScriptReader& reader, CTradeRoute::Amounts& amounts)
{
  size_t position = 0;
  ReadBlockMembers(reader, [&amounts, &position](ScriptReader& in, const ScriptToken&)
  {
    // A keyed entry is skipped without using up a position: "1 x=2 3" puts 1 in the first slot and
    // 3 in the second.
    if (!in.GetEqualsToken().IsType(TOKEN_NONE))
    {
      in.SkipValue();
      return;
    }
    CFixedPoint amount;
    if (in.ReadFixedPoint(amount) && position < amounts.size())
      amounts[position] = amount;
    // Advances even when the read failed, so later amounts keep their goods. Surplus entries are
    // dropped, and slots the list does not reach keep their value.
    ++position;
  });
}
} // namespace

CTradeRoute::CTradeRoute() : m_LastInactive(Today()) {}

CTradeRoute::CTradeRoute(const CCountryTag& from, const CCountryTag& to) : m_LastInactive(Today())
{
  SetFirst(from);
  SetSecond(to);
}

CTradeRoute::CTradeRoute(const CTradeRoute& other) : CTradeRoute() { CopyFrom(other); }

void CTradeRoute::CopyFrom(const CTradeRoute& other)
{
  // Init calls the virtual setters, so m_From and m_To are filled along with the base's parties.
  Init(other.m_From, other.m_To, other.GetStartDate());
  SetEndDate(other.CRelation::GetEndDate());
  SetCancelled(other.IsCancelled());
  m_TradeFrom = other.m_TradeFrom;
  m_TradeTo = other.m_TradeTo;
  m_Inactive = other.m_Inactive;
  m_Blamed = other.m_Blamed;
  m_InactivityText = other.m_InactivityText;
  // The copy starts without a convoy, so two routes do not claim the same one, and its inactivity
  // date starts afresh. The watcher stays behind too.
  m_Convoy = CID();
  m_LastInactive = Today();
}

CFixedPoint CTradeRoute::GetTradedFromOf(int32_t goods) const
{
  return IsGoods(goods) ? m_TradeFrom[static_cast<size_t>(goods)] : CFixedPoint();
}

CFixedPoint CTradeRoute::GetTradedToOf(int32_t goods) const
{
  return IsGoods(goods) ? m_TradeTo[static_cast<size_t>(goods)] : CFixedPoint();
}

CFixedPoint CTradeRoute::SetAmount(int32_t goods, CFixedPoint amount, const CCountryTag& sender)
{
  if (!IsGoods(goods))
    return CFixedPoint();
  // A sender that is not m_To is treated as m_From.
  const bool toSends = sender == m_To;
  Amounts& sent = toSends ? m_TradeTo : m_TradeFrom;
  Amounts& returned = toSends ? m_TradeFrom : m_TradeTo;
  const size_t at = static_cast<size_t>(goods);
  const CFixedPoint old = sent[at];
  sent[at] = amount;
  // A good flows one way at a time: a positive amount clears what the other side sent of it. Zero
  // or a negative amount leaves the other side alone.
  if (amount > CFixedPoint())
    returned[at] = CFixedPoint();
  const CCountryTag& payer = toSends ? m_From : m_To;
  // Prices the change, not the new total: going from 2 to 5 costs 3 units, going from 5 to 2 gives
  // a negative cost.
  return GetCost(goods, amount - old, toSends ? m_To : m_From, payer);
}

void CTradeRoute::SetTrade(int32_t goods, CFixedPoint amount, const CCountryTag& sender, bool recompute)
{
  SetAmount(goods, amount, sender);
  if (!recompute)
    return;
  // Cleared first because the loop adds up; money set earlier is lost when recomputing.
  m_TradeFrom[GOODS_MONEY] = CFixedPoint();
  m_TradeTo[GOODS_MONEY] = CFixedPoint();
  // Each side pays for what the other sends.
  for (int32_t category = 0; category < GOODS_COUNT; ++category)
  {
    const size_t at = static_cast<size_t>(category);
    m_TradeFrom[GOODS_MONEY] += GetCost(category, m_TradeTo[at], m_To, m_From);
    m_TradeTo[GOODS_MONEY] += GetCost(category, m_TradeFrom[at], m_From, m_To);
  }
}

void CTradeRoute::ChangeTrade(int32_t goods, CFixedPoint amount, const CCountryTag& sender, bool pay)
{
  const CFixedPoint cost = SetAmount(goods, amount, sender);
  if (pay)
    (sender == m_To ? m_TradeFrom : m_TradeTo)[GOODS_MONEY] -= cost;
}

// The price falls as the payer's relation to the seller rises, from the full list cost at
// -MAX_VALUE to half at MAX_VALUE. At relation 0, liking is 0.5 and the discount 0.25, so a list
// cost of 10 comes to 7.5. A missing payer or seller counts as relation 0; missing defines or an
// unknown good cost nothing.
CFixedPoint CTradeRoute::GetCost(int32_t goods, CFixedPoint amount, const CCountryTag& seller,
                                 const CCountryTag& payer)
{
  const CCountry* country = payer.GetCountry();
  const CFixedPoint value = country != nullptr && !seller.IsNull() ? country->GetRelation(seller).GetValue()
                                                                   : CFixedPoint();
  const CFixedPoint limits = CDiplomacyStatus::MAX_VALUE + CDiplomacyStatus::MAX_VALUE;
  const CFixedPoint liking = (value + CDiplomacyStatus::MAX_VALUE) / limits;
  const CFixedPoint discount = liking * CFixedPoint::FromRaw(500);
  const CDefines* defines = GetDefines();
  const CFixedPoint listCost = defines != nullptr && IsGoods(goods) ? amount * defines->GetGoodsCost(goods)
                                                                    : CFixedPoint();
  return listCost * (CFixedPoint::One() - discount);
}

bool CTradeRoute::IsValid() const
{
  // When both sides play with free gifts, neither barter, missing money nor the convoy's ends
  // matter.
  if (PlaysFreeResourceGifts(m_From) && PlaysFreeResourceGifts(m_To))
    return true;
  if (TradesBothWays(m_TradeFrom, m_TradeTo))
    return false;
  // Money is tested for exact zero, so a single thousandth is enough here, though IsTraded would
  // ignore it.
  if (m_TradeTo[GOODS_MONEY].GetRaw() == 0 && m_TradeFrom[GOODS_MONEY].GetRaw() == 0)
    return false;
  if (const CConvoy* convoy = GetConvoy())
    return IsPartyProvince(convoy->GetStartProvince(), *this) && IsPartyProvince(convoy->GetEndProvince(), *this);
  return true;
}

CString CTradeRoute::GetInvalidText() const
{
  // Two-way goods are the one cause that gets a text; a route invalid for lack of money or for its
  // convoy gives an empty string.
  if (!TradesBothWays(m_TradeFrom, m_TradeTo))
    return CString();
  LocalisedText text = GetText(TEXT_TAG, "NO_TRADE_RULE");
  text.SetArgument(CString("RULE"), CRule::GetLocalisedName(RULE_FREE_RESOURCE_GIFTS));
  return text.ToString(GetDisplayGrammar());
}

const CCountryTag& CTradeRoute::GetConvoyResponsible() const
{
  // The side that pays provides the convoy, m_To being looked at first; with no money either way
  // it falls to m_From.
  return m_TradeTo[GOODS_MONEY].GetRaw() != 0 ? m_To : m_From;
}

void CTradeRoute::SetInactive(bool inactive)
{
  if (!m_Inactive && inactive)
  {
    const CTorDate today = Today();
    // The date moves only on a switch from active to inactive, and only when the kept date is more
    // than INACTIVITY_SPELL_HOURS old, so a route that flickers keeps the start of its spell. The
    // sum is made in 64 bits so that it cannot overflow.
    if (int64_t{m_LastInactive.GetHours()} + INACTIVITY_SPELL_HOURS < today.GetHours())
      m_LastInactive = today;
  }
  m_Inactive = inactive;
}

CConvoy* CTradeRoute::GetConvoy() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (m_Convoy.IsNull() || m_Convoy.GetType() != CONVOY_ID_TYPE || state == nullptr)
    return nullptr;
  // Walks the convoys of all countries, so the cost grows with their number; keep the result
  // rather than calling again in a loop.
  for (const CCountry* country : state->GetCountries())
    if (country != nullptr)
      for (const std::unique_ptr<CConvoy>& convoy : country->GetConvoyList())
        if (static_cast<uint32_t>(convoy->GetId()) == m_Convoy.GetNumber())
          return convoy.get();
  return nullptr;
}

void CTradeRoute::SetConvoy(CConvoy* convoy)
{
  if (convoy == nullptr)
  {
    m_Convoy = CID();
    return;
  }
  m_Convoy = CID(CONVOY_ID_TYPE, static_cast<uint32_t>(convoy->GetId()));
  convoy->SetInTrade(true);
}

bool CTradeRoute::Equals(const CTradeRoute& other) const
{
  // Direction counts: the same trade with the parties swapped is not equal. Dates, convoy and
  // inactivity are left out.
  return m_From.GetIndex() == other.m_From.GetIndex() && m_To.GetIndex() == other.m_To.GetIndex() &&
         m_TradeFrom == other.m_TradeFrom && m_TradeTo == other.m_TradeTo;
}

int32_t CTradeRoute::GetRelationType() const { return KEYWORD_TRADE; }

void CTradeRoute::SetFirst(const CCountryTag& tag)
{
  // The base and m_From each hold the tag and must change together, or the statuses and the
  // amounts would speak of different countries.
  CRelation::SetFirst(tag);
  m_From = tag;
}

void CTradeRoute::SetSecond(const CCountryTag& tag)
{
  CRelation::SetSecond(tag);
  m_To = tag;
}

void CTradeRoute::Apply()
{
  // A pair without statuses gets no link, and the convoy is then not marked either.
  if (!ChangeBothStatuses([this](CDiplomacyStatus& status) { status.AddTradeRoute(this); }))
    return;
  if (CConvoy* convoy = GetConvoy())
    convoy->SetInTrade(true);
}

void CTradeRoute::Revoke()
{
  ChangeBothStatuses([this](CDiplomacyStatus& status) { status.RemoveTradeRoute(this); });
  // Unlike in Apply, this runs even when the pair has no statuses, so the convoy is released
  // regardless.
  if (CConvoy* convoy = GetConvoy())
    convoy->SetInTrade(false);
}

void CTradeRoute::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_TO, CString(m_To.GetTag()));
  writer.WriteMember(KEYWORD_FROM, CString(m_From.GetTag()));
  writer.WriteFixedPointList(KEYWORD_TRADE_FROM, m_TradeFrom.data(), m_TradeFrom.size());
  writer.WriteFixedPointList(KEYWORD_TRADE_TO, m_TradeTo.data(), m_TradeTo.size());
  if (!m_Convoy.IsNull())
    writer.WriteMember(KEYWORD_CONVOY, m_Convoy);
  CRelation::WriteMembers(writer);
}

void CTradeRoute::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_FROM:
  case KEYWORD_TO:
  {
    CCountryTag tag;
    ReadTag(reader, tag);
    if (key == KEYWORD_FROM)
      SetFirst(tag);
    else
      SetSecond(tag);
    return;
  }
  case KEYWORD_TRADE_FROM: ReadAmounts(reader, m_TradeFrom); return;
  case KEYWORD_TRADE_TO: ReadAmounts(reader, m_TradeTo); return;
  // Only the id is stored; Apply marks the convoy later, so it need not have been read yet.
  case KEYWORD_CONVOY: reader.ReadId(m_Convoy); return;
  default: CRelation::ReadMember(reader, key); return;
  }
}

namespace
{
const SLuaMember TRADE_ROUTE_LUA_MEMBERS[] = {
    {"GetTradedFromOf", "(self, goods)", "CTradeRoute::GetTradedFromOf"},
    {"GetTradedToOf", "(self, goods)", "CTradeRoute::GetTradedToOf"},
    {"GetFrom", "(self)", "CTradeRoute::GetFrom: CCountryTag"},
    {"GetTo", "(self)", "CTradeRoute::GetTo: CCountryTag"},
    {"GetLastInactive", "(self)", "CTradeRoute::GetLastInactive: CTorDate"},
    {"GetConvoyResponsible", "(self)", "CTradeRoute::GetConvoyResponsible: CCountryTag"},
    {"IsInactive", "(self)", "CTradeRoute::IsInactive"},
    {"IsValid", "(self)", "CTradeRoute::IsValid"},
    {"GetCost", "(goods, amount, seller, payer)", "CTradeRoute::GetCost"},
};
} // namespace

const SLuaClass& GetTradeRouteLuaClass()
{
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const SLuaClass luaClass = {"CTradeRoute", TRADE_ROUTE_LUA_MEMBERS, std::size(TRADE_ROUTE_LUA_MEMBERS)};
  return luaClass;
}
