// CTradeRoute: a standing exchange of goods between two countries, held by the game state's diplomacy and
// listed in the statuses of both countries toward each other. Each day the from-country sends its amounts of
// goods and the to-country sends its own back, money usually among them as payment; the daily update of the
// country moves them and marks the route inactive when the exchange fails.
#pragma once

#include "core/luaclass.h"
#include "diplomacy/relation.h"
#include "economy/goodspool.h"
#include "script/id.h"

#include <array>

class CConvoy;

class CTradeRoute : public CRelation
{
public:
  using Amounts = std::array<CFixedPoint, GOODS_COUNT>;
  // Routes that have been failing again within this many hours keep the date they first turned inactive.
  static constexpr int32_t INACTIVITY_SPELL_HOURS = 23 * 24;

  // No parties, nothing traded, starting today.
  CTradeRoute();
  // From the one country to the other, nothing traded yet, starting today.
  CTradeRoute(const CCountryTag& from, const CCountryTag& to);
  // The terms of another route, through CopyFrom.
  CTradeRoute(const CTradeRoute& other);
  CTradeRoute& operator=(const CTradeRoute&) = delete;
  // The terms of another route: parties, amounts, failure state, dates and cancellation; never its convoy, and
  // the last inactive date is today.
  void CopyFrom(const CTradeRoute& other);

  // The from-country is always the first party, the to-country the second.
  const CCountryTag& GetFrom() const { return m_From; }
  const CCountryTag& GetTo() const { return m_To; }
  // Per goods category, what the from-country sends each day, and what the to-country sends back.
  const Amounts& GetTradeFrom() const { return m_TradeFrom; }
  const Amounts& GetTradeTo() const { return m_TradeTo; }
  // 0 outside the goods categories.
  CFixedPoint GetTradedFromOf(int32_t goods) const;
  CFixedPoint GetTradedToOf(int32_t goods) const;

  // Sets the amount the country sends of the goods, clearing the same goods going the other way when the amount
  // is positive; with recompute both money entries become the price of what the other side sends.
  void SetTrade(int32_t goods, CFixedPoint amount, const CCountryTag& sender, bool recompute);
  // The same edit; with pay set its price comes off the money the other side sends.
  void ChangeTrade(int32_t goods, CFixedPoint amount, const CCountryTag& sender, bool pay);
  // The price the payer pays the seller for an amount of the goods: the defines' goods cost, less up to half
  // by how well the payer likes the seller.
  static CFixedPoint GetCost(int32_t goods, CFixedPoint amount, const CCountryTag& seller, const CCountryTag& payer);

  // Goods other than money go one way only and money goes at least one way, unless both countries play by the
  // free resource gifts rule; a convoy's ports lie in the two countries' hands.
  bool IsValid() const;
  // Why goods going both ways are refused; empty when they are not.
  CString GetInvalidText() const;

  // The country the failure of the convoy is laid at: the one that pays.
  const CCountryTag& GetConvoyResponsible() const;
  bool IsInactive() const { return m_Inactive; }
  // Turning inactive after a spell of activity longer than INACTIVITY_SPELL_HOURS records today.
  void SetInactive(bool inactive);
  const CTorDate& GetLastInactive() const { return m_LastInactive; }
  const CCountryTag& GetBlamedCountry() const { return m_Blamed; }
  void SetBlamedCountry(const CCountryTag& country) { m_Blamed = country; }
  const CString& GetInactivityText() const { return m_InactivityText; }
  void SetInactivityText(const CString& text) { m_InactivityText = text; }

  // The convoy that carries the goods, looked up by its id; null for none or one that is gone.
  CConvoy* GetConvoy() const;
  bool HasConvoy() const { return !m_Convoy.IsNull(); }
  const CID& GetConvoyId() const { return m_Convoy; }
  // The convoy is marked as carrying trade; null for none.
  void SetConvoy(CConvoy* convoy);

  // The same pair and the same amounts both ways.
  bool Equals(const CTradeRoute& other) const;

  // A route ends by agreement or war, never by time.
  bool IsExpired() const override { return false; }
  int32_t GetRelationType() const override;
  void SetFirst(const CCountryTag& tag) override;
  void SetSecond(const CCountryTag& tag) override;
  // Enters the route in the statuses of both countries toward each other and marks its convoy; nothing for a
  // party outside the country table.
  void Apply() override;
  // Takes it out of both statuses and releases its convoy.
  void Revoke() override;

  // "to", "from", both amount lists, "convoy" when there is one, then the common members. Failure state is
  // not saved: the next daily exchange sets it again.
  void WriteMembers(ScriptWriter& writer) const override;
  // Amount lists fill their categories in order: numbers beyond the last category are dropped, missing ones
  // stay 0.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  // Sets the sender's amount and clears the other direction's for a positive amount; answers the price of
  // the change to the side that pays.
  CFixedPoint SetAmount(int32_t goods, CFixedPoint amount, const CCountryTag& sender);

  CCountryTag m_From;
  CCountryTag m_To;
  Amounts m_TradeTo{};
  Amounts m_TradeFrom{};
  bool m_Inactive = false;
  CCountryTag m_Blamed;
  CString m_InactivityText;
  CID m_Convoy;
  CTorDate m_LastInactive;
};

const SLuaClass& GetTradeRouteLuaClass();
