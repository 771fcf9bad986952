// CWorldMarket: the one market where every country offers and buys economy goods. Per goods it keeps the
// world's supply, demand, carried-over stock, price and price history; per country and goods what was
// offered, sold, asked for and can be reached; per pair of countries whether they may trade at all and
// whether they may trade military supplies. Its day starts with RollDay and ends with DailyUpdate.
#pragma once

#include "core/fixedpoint.h"
#include "script/persistent.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CCountry;
class CCountryTag;

// Three of the market's per-country figures of one goods template: what the country's provinces are left of
// the goods each day is the first two less the third.
struct SMarketFigures
{
  CFixedPoint plusFirst;
  CFixedPoint plusSecond;
  CFixedPoint minus;
};

// One buyer country's purchases along one list of sellers during a trade pass: per goods, the place in the list
// that its purchases have reached. A seller passed by an earlier purchase still sees every later purchase as
// demand; the cursor sums that demand and the market books it once a seller when the pass ends (Settle), instead
// of walking the passed sellers on every purchase. The sums wrap as the market's do, so the booked figures are
// the same.
class CTradeCursor
{
public:
  CTradeCursor() = default;
  explicit CTradeCursor(const std::vector<CCountry*>& sellers) { Reset(sellers); }
  // A new pass along the sellers: every goods at the start of the list, nothing to book.
  void Reset(const std::vector<CCountry*>& sellers);
  // The same along the sellers named by their countries' indexes.
  void Reset(const std::vector<int32_t>& sellers);
  // The goods' place in the list; 0 outside the goods.
  int32_t GetPosition(int32_t goods) const;
  // Within 0 and the list's length; a goods outside is left alone. Only before the goods' first purchase of a pass.
  void SetPosition(int32_t goods, int32_t position);
  // A step that buys through a cursor, run for a seller list with a table of places (one per goods index, as many
  // as the table holds): the cursor starts at the table's places, its demand is booked after the step and its
  // places go back into the table.
  template <typename Step>
  static void WithPositions(const std::vector<CCountry*>& sellers, std::vector<int32_t>& positions, Step&& step);

private:
  friend class CWorldMarket;
  struct SGoods
  {
    int32_t position = 0;
    // The passed sellers are the first `reached`; `base` holds the goods' running total of purchases at the moment
    // each of them was passed, so it sees the total since then: as runs of sellers passed at one total, each its
    // first place and that total, up to the next run's first place (the last up to `reached`).
    int32_t reached = 0;
    CFixedPoint total;
    std::vector<std::pair<int32_t, CFixedPoint>> base;
  };
  SGoods& Goods(int32_t goods);
  // Every goods at the start of the list.
  void RestartGoods();

  // The sellers' country indexes, -1 for a missing or unknown one.
  std::vector<int32_t> m_Sellers;
  std::vector<SGoods> m_Goods;
};

class CWorldMarket : public CPersistent
{
public:
  static constexpr int32_t PRICE_HISTORY_LENGTH = 30;

  // The country × goods tables.
  enum ETable
  {
    DEMAND_COUNTRY,
    SUPPLY_COUNTRY,
    AVAILABLE_COUNTRY,
    COUNTRY_SUPPLY,
    COUNTRY_DEMAND,
    MARKET_SHARE,
    HISTORICAL_DEMAND_COUNTRY,
    HISTORICAL_SUPPLY_COUNTRY,
    HISTORICAL_COUNTRY_SUPPLY,
    HISTORICAL_COUNTRY_DEMAND,
    STOCK_COUNTRY,
    TABLE_COUNT,
  };

  // Created on first use, sized by the country table and the goods templates of that moment.
  static CWorldMarket* GetInstance();
  // Deletes the market; the next use makes a new one (a new game).
  static void DestroyInstance();

  int32_t GetCountryCount() const { return m_CountryCount; }
  int32_t GetGoodsCount() const { return m_GoodsCount; }

  // The game state's names for the start and the end of the market's day.
  void BeginDay() { RollDay(); }
  void EndDay() { DailyUpdate(); }
  // Today's figures become yesterday's; what was offered today joins the stock on offer.
  void RollDay();
  // Prices move by the day's demand against supply and stock; then every country's reach and share.
  void DailyUpdate();
  // Yesterday's offered stock, yesterday's supply and the stock still on offer: the first two less the
  // third is what the country sold.
  SMarketFigures GetMarketFigures(int32_t country, int32_t goods) const;

  // The price of a unit of the goods; 0 outside the goods.
  CFixedPoint GetPrice(int32_t goods) const;
  void SetPrice(int32_t goods, CFixedPoint price);
  // Oldest first, at most PRICE_HISTORY_LENGTH; empty outside the goods.
  const std::vector<CFixedPoint>& GetPriceHistory(int32_t goods) const;
  CFixedPoint GetSupply(int32_t goods) const { return PerGoods(m_Supply, goods); }
  CFixedPoint GetDemand(int32_t goods) const { return PerGoods(m_Demand, goods); }
  CFixedPoint GetAvailable(int32_t goods) const { return PerGoods(m_Available, goods); }

  // The amount joins the goods' supply and the country's; nothing for the rebels or a goods outside.
  void AddSupply(int32_t goods, CFixedPoint amount, int32_t country);
  // Buys up to the amount from the sellers in their order, starting at the goods' resume position (when
  // positions are given) and stopping at the first seller the buyer may not trade with. With limit, only what
  // was obtained counts as demand. Returns what was obtained.
  CFixedPoint Buy(const std::vector<CCountry*>& sellers, std::vector<int32_t>* positions, int32_t goods,
                  CFixedPoint amount, const CCountry& buyer, bool limit);
  // The same from the buyer's own offer alone.
  CFixedPoint BuyFromOwnOffer(int32_t goods, CFixedPoint amount, const CCountry& buyer, bool limit);
  // The same along the cursor's sellers from the goods' place there, which moves on; the passed sellers' demand
  // waits in the cursor until Settle.
  CFixedPoint Buy(CTradeCursor& cursor, int32_t goods, CFixedPoint amount, const CCountry& buyer, bool limit);
  // Books the demand the cursor holds for its passed sellers; the cursor keeps its places and holds nothing more.
  void Settle(CTradeCursor& cursor);
  // Every country's offered stock of the goods that the country may trade in it.
  CFixedPoint GetAvailableOffers(int32_t country, int32_t goods) const;

  // With clear, the target's rows and trade entries start at 0; then the source's rows are added and the
  // trade tables take the or of both. Used when a country takes another's place.
  void MergeCountry(int32_t from, int32_t to, bool clear);
  // The country's rows of the country × goods tables back to 0 (an annexed country); its trade entries stay.
  void ResetCountry(int32_t country);
  // A country going on at another index: the target's rows of the country × goods tables, zeroed first with
  // clear, take the source's rows added; the trade entries stay.
  void ResetCountry(int32_t from, int32_t to, bool clear);
  void SetEmbargo(const CCountryTag& first, const CCountryTag& second, bool embargo);
  void SetArmsEmbargo(const CCountryTag& first, const CCountryTag& second, bool embargo);
  bool CanTradeWith(int32_t first, int32_t second) const { return PerPair(m_CanTrade, first, second); }
  bool CanArmsTradeWith(int32_t first, int32_t second) const { return PerPair(m_CanArmsTrade, first, second); }

  CFixedPoint GetDemandCountry(int32_t country, int32_t goods) const { return Get(DEMAND_COUNTRY, country, goods); }
  CFixedPoint GetSupplyCountry(int32_t country, int32_t goods) const { return Get(SUPPLY_COUNTRY, country, goods); }
  CFixedPoint GetAvailableCountry(int32_t country, int32_t goods) const { return Get(AVAILABLE_COUNTRY, country, goods); }
  CFixedPoint GetCountrySupply(int32_t country, int32_t goods) const { return Get(COUNTRY_SUPPLY, country, goods); }
  CFixedPoint GetCountryDemand(int32_t country, int32_t goods) const { return Get(COUNTRY_DEMAND, country, goods); }
  CFixedPoint GetMarketShare(int32_t country, int32_t goods) const { return Get(MARKET_SHARE, country, goods); }
  CFixedPoint GetHistoricalDemandCountry(int32_t country, int32_t goods) const
  {
    return Get(HISTORICAL_DEMAND_COUNTRY, country, goods);
  }
  CFixedPoint GetHistoricalSupplyCountry(int32_t country, int32_t goods) const
  {
    return Get(HISTORICAL_SUPPLY_COUNTRY, country, goods);
  }
  CFixedPoint GetHistoricalCountrySupply(int32_t country, int32_t goods) const
  {
    return Get(HISTORICAL_COUNTRY_SUPPLY, country, goods);
  }
  CFixedPoint GetHistoricalCountryDemand(int32_t country, int32_t goods) const
  {
    return Get(HISTORICAL_COUNTRY_DEMAND, country, goods);
  }
  CFixedPoint GetStockCountry(int32_t country, int32_t goods) const { return Get(STOCK_COUNTRY, country, goods); }

  // Adds to the template's total and to the country's row; nothing for the rebels, a template outside the
  // table or an amount of 0.
  void RecordPurchase(int32_t templateIndex, CFixedPoint amount, int32_t countryIndex);
  CFixedPoint GetPurchaseTotal(int32_t templateIndex) const;
  CFixedPoint GetPurchase(int32_t countryIndex, int32_t templateIndex) const;

  void WriteMembers(ScriptWriter& writer) const override;
  // Every list is matched against the market's size: a wrong length is reported, missing entries keep their
  // values and extra ones are dropped.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  using Table = std::vector<CFixedPoint>;

  CWorldMarket();

  bool IsGoods(int32_t goods) const { return goods >= 0 && goods < m_GoodsCount; }
  bool IsCountry(int32_t country) const { return country >= 0 && country < m_CountryCount; }
  CFixedPoint PerGoods(const Table& values, int32_t goods) const { return IsGoods(goods) ? values[goods] : CFixedPoint(); }
  bool PerPair(const std::vector<uint8_t>& table, int32_t first, int32_t second) const;
  CFixedPoint Get(ETable table, int32_t country, int32_t goods) const;
  CFixedPoint& At(ETable table, int32_t country, int32_t goods)
  {
    return m_Tables[table][static_cast<size_t>(country) * m_GoodsCount + goods];
  }
  void SetPair(std::vector<uint8_t>& table, const CCountryTag& first, const CCountryTag& second, bool value);
  // Whether the buyer may buy the goods at all (an amount, a goods, a buyer that is no rebel).
  bool CanBuy(int32_t goods, CFixedPoint amount, int32_t buyer) const;
  // The purchase along the sellers (country indexes, -1 for none) from start; the place where it stopped goes to
  // end. The passed sellers before start are the caller's.
  CFixedPoint Purchase(const int32_t* sellers, size_t count, size_t start, size_t& end, int32_t goods,
                       CFixedPoint amount, int32_t buyer, bool limit);
  // How many countries hold stock of the goods.
  int32_t GetStockedSellers(int32_t goods)
  {
    return m_StockedSerial == m_Serial ? m_Stocked[static_cast<size_t>(goods)] : CountStockedSellers(goods);
  }
  int32_t CountStockedSellers(int32_t goods);
  // Whether the buyer (a country) may trade with every country.
  bool TradesWithEveryone(int32_t buyer)
  {
    const size_t at = static_cast<size_t>(buyer);
    return at < m_OpenSerials.size() && m_OpenSerials[at] == m_Serial ? m_OpenToEveryone[at] != 0
                                                                       : CheckTradesWithEveryone(buyer);
  }
  bool CheckTradesWithEveryone(int32_t buyer);
  void UpdatePrices();
  void UpdateReach();
  void ReadCountryRows(ScriptReader& reader, Table& table);
  void ReadPairRows(ScriptReader& reader, std::vector<uint8_t>& table);
  void ReadHistory(ScriptReader& reader);

  int32_t m_CountryCount = 0;
  int32_t m_GoodsCount = 0;
  // Per goods, fixed when the market is made.
  std::vector<CFixedPoint> m_Cost;
  std::vector<uint8_t> m_MilitarySupplies;
  // Per country: the rebels neither buy, sell nor reach.
  std::vector<uint8_t> m_Rebels;

  std::vector<uint8_t> m_CanTrade;
  std::vector<uint8_t> m_CanArmsTrade;
  Table m_Supply;
  Table m_Demand;
  Table m_Available;
  Table m_Price;
  std::vector<std::vector<CFixedPoint>> m_History;
  std::array<Table, TABLE_COUNT> m_Tables;
  // Most purchases of a day come after the goods' last stock is sold, and then pass every seller to the first
  // that may not trade with the buyer: what they read is kept. Each goods' count of countries with stock follows
  // the purchases and is counted again after any other change of the tables, which moves the serial; whether a
  // buyer trades with everyone is worked out again after the serial moved.
  uint64_t m_Serial = 1;
  uint64_t m_StockedSerial = 0;
  std::vector<int32_t> m_Stocked;
  std::vector<uint64_t> m_OpenSerials;
  std::vector<uint8_t> m_OpenToEveryone;

  std::map<int32_t, CFixedPoint> m_PurchaseTotals;
  std::map<std::pair<int32_t, int32_t>, CFixedPoint> m_Purchases;
};

template <typename Step>
void CTradeCursor::WithPositions(const std::vector<CCountry*>& sellers, std::vector<int32_t>& positions, Step&& step)
{
  CTradeCursor cursor(sellers);
  for (size_t goods = 0; goods < positions.size(); ++goods)
    cursor.SetPosition(static_cast<int32_t>(goods), positions[goods]);
  step(cursor);
  CWorldMarket::GetInstance()->Settle(cursor);
  for (size_t goods = 0; goods < positions.size(); ++goods)
    if (goods < cursor.m_Goods.size())
      positions[goods] = cursor.GetPosition(static_cast<int32_t>(goods));
}
