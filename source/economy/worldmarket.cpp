/*
 * Keeps a world market of goods: who has stock, who may buy from whom, what was asked for, and how
 * prices follow. Supply booked during a day becomes buyable stock in RollDay, purchases walk an
 * ordered list of sellers and draw that stock down, and DailyUpdate then weighs demand against
 * offer for the prices and for each country's reachable supply. The per-country figures live in
 * flat tables with one row per country and one column per goods, sized once in the constructor.
 * Changes that can raise stock or alter trade permissions advance m_Serial, which dates the cached
 * counts that Purchase uses for its short cut. A CTradeCursor remembers how far a buyer has come
 * in its list and postpones part of the demand bookings until Settle. Saving and loading use the
 * same order of rows and raw fixed-point integers.
 */
#include "economy/worldmarket.h"

#include "core/assert.h"
#include "core/log.h"
#include "country/country.h"
#include "economy/economygoods.h"
#include "log/logcategories.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "types/countrytag.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

namespace
{
CWorldMarket* g_WorldMarket = nullptr;

// A day's price step is 1 % of the cost; the price keeps between 0.2 and 5 times the cost.
constexpr int32_t PRICE_STEP = 10;
constexpr int32_t PRICE_FLOOR = 200;
constexpr int32_t PRICE_CEILING_FACTOR = 5;

// Works on the raw value, which holds thousandths, and widens to 64 bits so that the product
// cannot overflow before the division. A cost of 2.000 is raw 2000, so a step of 10 gives 2000 *
// 10 / 1000 = 20, or 0.020. The division truncates: a raw cost below 100 gives a step of 0.
CFixedPoint Thousandths(CFixedPoint cost, int32_t thousandths)
{
  return CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{cost.GetRaw()} * thousandths / 1000));
}

// Turns raw thousandths into whole units as a float, so raw 1500 becomes 1.5.
float Units(CFixedPoint value) { return static_cast<float>(value.GetRaw()) / 1000.0f; }
} // namespace

// Creates the market on first use. The constructor takes its sizes and costs from the country and
// goods databases, so these have to be filled before the first call.
CWorldMarket* CWorldMarket::GetInstance()
{
  if (g_WorldMarket == nullptr)
    g_WorldMarket = new CWorldMarket;
  return g_WorldMarket;
}

// Pointers and references obtained from the old market end here. Clearing the pointer lets the
// next GetInstance build a new market from the databases as they are then.
void CWorldMarket::DestroyInstance()
{
  delete g_WorldMarket;
  g_WorldMarket = nullptr;
}

CWorldMarket::CWorldMarket()
{
  SetKeyword(KEYWORD_WORLDMARKET);
  // Both counts are fixed for the life of the market; the index arithmetic of the tables depends
  // on them.
  m_CountryCount = std::max(0, CCountryDataBase::GetInstance()->GetCountryCount());
  const CEconomyGoodsTemplateDataBase* templates = CEconomyGoodsTemplateDataBase::GetInstance();
  m_GoodsCount = templates->GetTemplateCount();
  const size_t goods = static_cast<size_t>(m_GoodsCount);
  const size_t countries = static_cast<size_t>(m_CountryCount);

  m_Cost.resize(goods);
  m_MilitarySupplies.resize(goods);
  for (int32_t index = 0; index < m_GoodsCount; ++index)
  {
    const CEconomyGoodsTemplate* goodsTemplate = templates->GetTemplate(index);
    // Cost and the military flag are copied so that the daily loops need not go back to the
    // templates.
    m_Cost[index] = goodsTemplate->GetCost();
    m_MilitarySupplies[index] = goodsTemplate->IsMilitarySupplies() ? 1 : 0;
  }
  // Rebel status is copied here. AddSupply, CanBuy and UpdateReach use this copy, while
  // RecordPurchase asks the country itself. An index without a country keeps 0 and so counts as no
  // rebel.
  m_Rebels.resize(countries);
  for (int32_t index = 0; index < m_CountryCount; ++index)
    if (const CCountry* country = CCountryDataBase::GetInstance()->GetCountry(index))
      m_Rebels[index] = country->IsRebels() ? 1 : 0;

  // Square tables, one byte per ordered pair, where 1 means open. Everyone starts open to
  // everyone, including itself on the diagonal, which BuyFromOwnOffer needs because Purchase
  // checks the buyer's own entry too.
  m_CanTrade.assign(countries * countries, 1);
  m_CanArmsTrade.assign(countries * countries, 1);
  m_Supply.resize(goods);
  m_Demand.resize(goods);
  m_Available.resize(goods);
  // Prices start at cost, the middle from which UpdatePrices moves them.
  m_Price = m_Cost;
  m_History.resize(goods);
  for (Table& table : m_Tables)
    table.resize(countries * goods);
}

// An index outside the market counts as a closed pair. The cast to size_t comes before the
// product, so that it is not formed in 32 bits.
bool CWorldMarket::PerPair(const std::vector<uint8_t>& table, int32_t first, int32_t second) const
{
  return IsCountry(first) && IsCountry(second) && table[static_cast<size_t>(first) * m_CountryCount + second] != 0;
}

// Indexes outside the market read as zero, so callers may ask without checking first.
CFixedPoint CWorldMarket::Get(ETable table, int32_t country, int32_t goods) const
{
  if (!IsCountry(country) || !IsGoods(goods))
    return CFixedPoint();
  return m_Tables[table][static_cast<size_t>(country) * m_GoodsCount + goods];
}

// Writes both directions of the pair. That symmetry matters: Purchase reads the buyer's row, while
// UpdateReach reads the seller's row for the same question.
void CWorldMarket::SetPair(std::vector<uint8_t>& table, const CCountryTag& first, const CCountryTag& second, bool value)
{
  const int32_t a = first.GetIndex();
  const int32_t b = second.GetIndex();
  if (!IsCountry(a) || !IsCountry(b))
    return;
  // A changed permission can make the cached result of CheckTradesWithEveryone wrong, so the
  // serial moves on.
  ++m_Serial;
  table[static_cast<size_t>(a) * m_CountryCount + b] = value ? 1 : 0;
  table[static_cast<size_t>(b) * m_CountryCount + a] = value ? 1 : 0;
}

void CWorldMarket::SetEmbargo(const CCountryTag& first, const CCountryTag& second, bool embargo)
{
  SetPair(m_CanTrade, first, second, !embargo);
}

void CWorldMarket::SetArmsEmbargo(const CCountryTag& first, const CCountryTag& second, bool embargo)
{
  SetPair(m_CanArmsTrade, first, second, !embargo);
}

CFixedPoint CWorldMarket::GetPrice(int32_t goods) const { return PerGoods(m_Price, goods); }

// Stores the price as given; the floor and ceiling are applied in UpdatePrices, not here.
void CWorldMarket::SetPrice(int32_t goods, CFixedPoint price)
{
  if (IsGoods(goods))
    m_Price[goods] = price;
}

const std::vector<CFixedPoint>& CWorldMarket::GetPriceHistory(int32_t goods) const
{
  // A shared empty list gives unknown goods something to refer to that outlives the call.
  static const std::vector<CFixedPoint> none;
  return IsGoods(goods) ? m_History[goods] : none;
}

SMarketFigures CWorldMarket::GetMarketFigures(int32_t country, int32_t goods) const
{
  return {GetStockCountry(country, goods), GetHistoricalSupplyCountry(country, goods),
          GetAvailableCountry(country, goods)};
}

// Books goods as the day's supply, both for the world and for the country. They are not buyable
// yet: Purchase draws on AVAILABLE_COUNTRY, which receives them in RollDay. Rebels supply nothing.
void CWorldMarket::AddSupply(int32_t goods, CFixedPoint amount, int32_t country)
{
  if (!IsGoods(goods) || !IsCountry(country) || m_Rebels[country] != 0)
    return;
  m_Supply[goods] += amount;
  At(SUPPLY_COUNTRY, country, goods) += amount;
}

// Turns the sellers into country indexes once, so that later purchases need no country objects. A
// null or unknown seller stays in the list as -1 rather than being dropped, so positions still
// match the caller's list.
void CTradeCursor::Reset(const std::vector<CCountry*>& sellers)
{
  const CWorldMarket& market = *CWorldMarket::GetInstance();
  m_Sellers.resize(sellers.size());
  for (size_t position = 0; position < sellers.size(); ++position)
  {
    const int32_t index = sellers[position] != nullptr ? sellers[position]->GetCountryTag().GetIndex() : -1;
    m_Sellers[position] = index >= 0 && index < market.GetCountryCount() ? index : -1;
  }
  RestartGoods();
}

void CTradeCursor::Reset(const std::vector<int32_t>& sellers)
{
  const CWorldMarket& market = *CWorldMarket::GetInstance();
  m_Sellers.resize(sellers.size());
  for (size_t position = 0; position < sellers.size(); ++position)
  {
    const int32_t index = sellers[position];
    m_Sellers[position] = index >= 0 && index < market.GetCountryCount() ? index : -1;
  }
  RestartGoods();
}

// Starts each goods at the head of the list and forgets the demand still waiting in total and
// base. Settle has to run before a Reset if that demand is to reach the sellers.
void CTradeCursor::RestartGoods()
{
  const CWorldMarket& market = *CWorldMarket::GetInstance();
  // The entries keep their room from pass to pass.
  m_Goods.resize(static_cast<size_t>(market.GetGoodsCount()));
  for (SGoods& goods : m_Goods)
  {
    goods.position = 0;
    goods.reached = 0;
    goods.total = CFixedPoint();
    goods.base.clear();
  }
}

int32_t CTradeCursor::GetPosition(int32_t goods) const
{
  return goods >= 0 && static_cast<size_t>(goods) < m_Goods.size() ? m_Goods[static_cast<size_t>(goods)].position : 0;
}

// The list's size is a valid position and means that all sellers have been passed. Goods the
// cursor does not hold are ignored.
void CTradeCursor::SetPosition(int32_t goods, int32_t position)
{
  if (goods >= 0 && static_cast<size_t>(goods) < m_Goods.size())
    m_Goods[static_cast<size_t>(goods)].position = std::clamp<int32_t>(position, 0, static_cast<int32_t>(m_Sellers.size()));
}

CTradeCursor::SGoods& CTradeCursor::Goods(int32_t goods) { return m_Goods[static_cast<size_t>(goods)]; }

// The check the purchase methods make before Purchase, which indexes the tables by goods and buyer
// without testing them again. Only an amount of zero is refused, so a negative one gets through;
// Purchase then takes no stock for it.
bool CWorldMarket::CanBuy(int32_t goods, CFixedPoint amount, int32_t buyer) const
{
  return amount != CFixedPoint() && IsGoods(goods) && IsCountry(buyer) && m_Rebels[buyer] == 0;
}

// Walks the sellers from start, taking stock until the amount is reached, the list ends or a
// closed seller stands in the way. With limit, the buyer wants no more than there is: demand
// counts what was obtained. Without it, the full amount counts as demand even if little was
// obtained. The position where the walk stopped goes out through end, for a later purchase to
// resume from.
CFixedPoint CWorldMarket::Purchase(const int32_t* sellers, size_t count, size_t start, size_t& end, int32_t goods,
                                   CFixedPoint amount, int32_t buyer, bool limit)
{
  CFixedPoint obtained;
  size_t position = start;
  // The buyer's row of the trade table and the goods' column of the two tables, found once for the walk: a
  // purchase passes a few dozen sellers.
  // The counts are held too: the walk's stores could name them as far as the compiler knows.
  const int32_t countries = m_CountryCount;
  // Without a valid buyer there is no row to read, and the null pointer then makes the first real
  // seller count as closed.
  const uint8_t* canTrade = IsCountry(buyer) ? m_CanTrade.data() + static_cast<size_t>(buyer) * countries : nullptr;
  const size_t stride = static_cast<size_t>(m_GoodsCount);
  CFixedPoint* const available = m_Tables[AVAILABLE_COUNTRY].data() + goods;
  CFixedPoint* const demand = m_Tables[COUNTRY_DEMAND].data() + goods;
  // Without stock anywhere a limited purchase obtains nothing and tells the sellers nothing: it only passes them
  // up to the first one the buyer may not trade with (a walk of a few sellers is left to the loop). The sellers
  // are countries of the market or -1.
  constexpr size_t SHORT_WALK = 2;
  // The short cut applies only with limit, because an unlimited purchase has to book its demand
  // with each seller it passes. It leaves position where the full walk would stop, so the loop
  // below either does not run or breaks at once on the closed seller.
  if (limit && amount > CFixedPoint() && start + SHORT_WALK < count && GetStockedSellers(goods) == 0)
  {
    if (canTrade != nullptr && TradesWithEveryone(buyer))
      position = count;
    else
      for (; position < count; ++position)
        if (const int32_t seller = sellers[position];
            seller >= 0 && (canTrade == nullptr || seller >= countries || canTrade[seller] == 0))
          break;
#ifndef NDEBUG
    // Debug builds repeat the walk the slow way and check that no passed seller had stock and that
    // it stops at the same position. A stocked-seller count that was not kept in step shows up
    // here.
    size_t walked = start;
    for (; walked < count; ++walked)
    {
      const int32_t seller = sellers[walked];
      if (seller < 0)
        continue;
      if (canTrade == nullptr || seller >= countries || canTrade[seller] == 0)
        break;
      KESTREL_ASSERT(!(available[static_cast<size_t>(seller) * stride] > CFixedPoint()));
    }
    KESTREL_ASSERT(walked == position);
#endif
  }
  // Example without limit: stocks 3, 0 and 10, amount 8. The sellers are booked demands of 8, 5
  // and 5 and give 3, 0 and 5; the third keeps 5, and position ends at 3. The step past a seller
  // also happens for the one that completes the amount, even if it has stock left.
  for (; position < count && obtained < amount; ++position)
  {
    const int32_t seller = sellers[position];
    // An entry that is no country is passed over without ending the walk.
    if (seller < 0)
      continue;
    // A closed seller ends the walk instead of being skipped, so the sellers behind it are not
    // reached. Position stays on it, and a resumed purchase stops here again until the pair is
    // opened.
    if (canTrade == nullptr || seller >= countries || canTrade[seller] == 0)
      break;
    CFixedPoint& stock = available[static_cast<size_t>(seller) * stride];
    const CFixedPoint rest = amount - obtained;
    // Each seller sees what was still wanted on arrival, not what it sold, so a seller without
    // stock also learns of the demand.
    if (!limit)
      demand[static_cast<size_t>(seller) * stride] += rest;
    if (stock > CFixedPoint())
    {
      const CFixedPoint take = std::min(stock, rest);
      stock -= take;
      obtained += take;
      // Taking stock does not advance m_Serial, so a current count is corrected here when a seller
      // runs out. A stale count is left alone, as CountStockedSellers rebuilds it from the table.
      if (stock == CFixedPoint() && m_StockedSerial == m_Serial)
        --m_Stocked[static_cast<size_t>(goods)];
    }
  }

  const CFixedPoint counted = limit ? obtained : amount;
  m_Demand[goods] += counted;
  At(DEMAND_COUNTRY, buyer, goods) += counted;
  // With limit no seller was booked any demand in the walk, so the amount obtained is booked in
  // the buyer's own row instead.
  if (limit)
    At(COUNTRY_DEMAND, buyer, goods) += obtained;
  end = position;
  return obtained;
}

// Counts the countries with stock for all goods in one pass over the table, since a single serial
// dates the whole list. The remainder by the goods count gives a cell's column: with 4 goods, cell
// 9 belongs to goods 1 of country 2.
int32_t CWorldMarket::CountStockedSellers(int32_t goods)
{
  m_Stocked.assign(static_cast<size_t>(m_GoodsCount), 0);
  const Table& available = m_Tables[AVAILABLE_COUNTRY];
  for (size_t cell = 0; cell < available.size(); ++cell)
    if (available[cell] > CFixedPoint())
      ++m_Stocked[cell % static_cast<size_t>(m_GoodsCount)];
  m_StockedSerial = m_Serial;
  return m_Stocked[static_cast<size_t>(goods)];
}

// Scans the buyer's row and stores the answer with the current serial. Each buyer has its own
// serial, so a change of permissions does not force the rows of all buyers to be scanned at once.
// The buyer's own entry counts as well.
bool CWorldMarket::CheckTradesWithEveryone(int32_t buyer)
{
  const size_t countries = static_cast<size_t>(m_CountryCount);
  if (m_OpenSerials.size() != countries)
  {
    m_OpenSerials.assign(countries, 0);
    m_OpenToEveryone.assign(countries, 0);
  }
  const size_t at = static_cast<size_t>(buyer);
  const uint8_t* row = m_CanTrade.data() + at * countries;
  m_OpenToEveryone[at] = std::all_of(row, row + countries, [](uint8_t open) { return open != 0; }) ? 1 : 0;
  m_OpenSerials[at] = m_Serial;
  return m_OpenToEveryone[at] != 0;
}

// Purchase from a list given as countries. If positions has an entry for the goods, the walk
// resumes there and the entry is moved on; otherwise it starts at the head and positions stays
// untouched. The demand for sellers already passed is booked at once, where the cursor version
// leaves it to Settle.
CFixedPoint CWorldMarket::Buy(const std::vector<CCountry*>& sellers, std::vector<int32_t>* positions, int32_t goods,
                              CFixedPoint amount, const CCountry& buyer, bool limit)
{
  const int32_t buyerIndex = buyer.GetCountryTag().GetIndex();
  if (!CanBuy(goods, amount, buyerIndex))
    return CFixedPoint();
  const bool resume = positions != nullptr && goods < static_cast<int32_t>(positions->size());
  // The clamp covers a position kept from a longer list.
  const size_t start = resume ? static_cast<size_t>(std::clamp<int32_t>((*positions)[goods], 0,
                                                                         static_cast<int32_t>(sellers.size())))
                              : 0;
  // A short list, the own country alone most often, needs no room of its own.
  std::array<int32_t, 8> few{};
  std::vector<int32_t> many;
  int32_t* indexes = few.data();
  if (sellers.size() > few.size())
  {
    many.resize(sellers.size());
    indexes = many.data();
  }
  for (size_t position = 0; position < sellers.size(); ++position)
  {
    const int32_t index = sellers[position] != nullptr ? sellers[position]->GetCountryTag().GetIndex() : -1;
    indexes[position] = IsCountry(index) ? index : -1;
  }
  // Sellers passed by earlier purchases still see the buyer's demand.
  for (size_t position = 0; position < start; ++position)
    if (indexes[position] >= 0)
      At(COUNTRY_DEMAND, indexes[position], goods) += amount;
  size_t end = start;
  const CFixedPoint obtained = Purchase(indexes, sellers.size(), start, end, goods, amount, buyerIndex, limit);
  if (resume)
    (*positions)[goods] = static_cast<int32_t>(end);
  return obtained;
}

// Purchase with the buyer as the only seller, its own index serving as a list of one.
CFixedPoint CWorldMarket::BuyFromOwnOffer(int32_t goods, CFixedPoint amount, const CCountry& buyer, bool limit)
{
  const int32_t buyerIndex = buyer.GetCountryTag().GetIndex();
  if (!CanBuy(goods, amount, buyerIndex))
    return CFixedPoint();
  // Limited to an own stock of nothing, the purchase obtains nothing and books the nothing it obtained.
  if (limit && !(Get(AVAILABLE_COUNTRY, buyerIndex, goods) > CFixedPoint()))
    return CFixedPoint();
  size_t end = 0;
  return Purchase(&buyerIndex, 1, 0, end, goods, amount, buyerIndex, limit);
}

// Like the list version, but the demand for passed sellers is not booked now. The entry keeps a
// running total of amounts, and base notes the total at which each run of sellers was passed;
// Settle works out the rest. This saves a loop over all passed sellers at every purchase.
CFixedPoint CWorldMarket::Buy(CTradeCursor& cursor, int32_t goods, CFixedPoint amount, const CCountry& buyer, bool limit)
{
  const int32_t buyerIndex = buyer.GetCountryTag().GetIndex();
  if (!CanBuy(goods, amount, buyerIndex) || static_cast<size_t>(goods) >= cursor.m_Goods.size())
    return CFixedPoint();
  CTradeCursor::SGoods& entry = cursor.Goods(goods);
  const size_t start = static_cast<size_t>(entry.position);
  // The sellers passed since the last purchase see this one and every later one.
  if (start > static_cast<size_t>(entry.reached))
  {
    if (entry.base.empty() || entry.base.back().second != entry.total)
      entry.base.emplace_back(entry.reached, entry.total);
    entry.reached = static_cast<int32_t>(start);
  }
  entry.total += amount;
  size_t end = start;
  const CFixedPoint obtained =
      Purchase(cursor.m_Sellers.data(), cursor.m_Sellers.size(), start, end, goods, amount, buyerIndex, limit);
  entry.position = static_cast<int32_t>(end);
  return obtained;
}

// Books the postponed demand. Three purchases of 5, 4 and 1 that end at positions 2, 3 and 3 leave
// the notes (0, 5) and (2, 9) and a total of 10. Sellers 0 and 1 then receive 10 - 5 = 5, and
// seller 2 receives 10 - 9 = 1. It has to run before RollDay copies COUNTRY_DEMAND for the demand
// to count for that day.
void CWorldMarket::Settle(CTradeCursor& cursor)
{
  for (size_t goods = 0; goods < cursor.m_Goods.size() && goods < static_cast<size_t>(m_GoodsCount); ++goods)
  {
    CTradeCursor::SGoods& entry = cursor.m_Goods[goods];
    for (size_t run = 0; run < entry.base.size(); ++run)
    {
      const CFixedPoint seen = entry.total - entry.base[run].second;
      // Adding nothing leaves the demand as it is.
      if (seen == CFixedPoint())
        continue;
      // A run reaches up to the start of the next one; the last run ends at the furthest position
      // noted.
      const size_t end = run + 1 < entry.base.size() ? static_cast<size_t>(entry.base[run + 1].first)
                                                     : static_cast<size_t>(entry.reached);
      for (size_t position = static_cast<size_t>(entry.base[run].first); position < end; ++position)
        if (const int32_t seller = cursor.m_Sellers[position]; seller >= 0)
          At(COUNTRY_DEMAND, seller, static_cast<int32_t>(goods)) += seen;
    }
    // The position is kept, so buying can go on from the same place. With reached back at 0, the
    // next purchase notes all passed sellers as a new run from a total of zero.
    entry.reached = 0;
    entry.total = CFixedPoint();
    entry.base.clear();
  }
}

// For military supplies a seller counts only if arms trade with the country is open; for other
// goods all sellers count. The sum is taken from the stock at the time of the call, so purchases
// already made that day are missing from it.
CFixedPoint CWorldMarket::GetAvailableOffers(int32_t country, int32_t goods) const
{
  if (!IsGoods(goods))
    return CFixedPoint();
  CFixedPoint offers;
  for (int32_t seller = 0; seller < m_CountryCount; ++seller)
    if (m_MilitarySupplies[goods] == 0 || CanArmsTradeWith(country, seller))
      offers += Get(AVAILABLE_COUNTRY, seller, goods);
  return offers;
}

// Closes the day: the new supply joins the stock, current figures become the historical ones, and
// the current ones restart at zero. Stock not sold carries over.
void CWorldMarket::RollDay()
{
  // Stock grows below, so sellers that had run out may have goods again and the cached counts no
  // longer hold.
  ++m_Serial;
  for (int32_t goods = 0; goods < m_GoodsCount; ++goods)
  {
    m_Available[goods] += m_Supply[goods];
    m_Supply[goods] = CFixedPoint();
    m_Demand[goods] = CFixedPoint();
  }
  const size_t cells = static_cast<size_t>(m_CountryCount) * m_GoodsCount;
  for (size_t cell = 0; cell < cells; ++cell)
  {
    m_Tables[HISTORICAL_COUNTRY_SUPPLY][cell] = m_Tables[COUNTRY_SUPPLY][cell];
    m_Tables[COUNTRY_SUPPLY][cell] = CFixedPoint();
    m_Tables[HISTORICAL_COUNTRY_DEMAND][cell] = m_Tables[COUNTRY_DEMAND][cell];
    m_Tables[COUNTRY_DEMAND][cell] = CFixedPoint();
    // The order matters: supply is added to the stock before STOCK_COUNTRY copies it, and is
    // cleared only after both copies are made. STOCK_COUNTRY then keeps the day's opening stock,
    // as Purchase lowers AVAILABLE_COUNTRY alone.
    m_Tables[AVAILABLE_COUNTRY][cell] += m_Tables[SUPPLY_COUNTRY][cell];
    m_Tables[STOCK_COUNTRY][cell] = m_Tables[AVAILABLE_COUNTRY][cell];
    m_Tables[HISTORICAL_SUPPLY_COUNTRY][cell] = m_Tables[SUPPLY_COUNTRY][cell];
    m_Tables[SUPPLY_COUNTRY][cell] = CFixedPoint();
    m_Tables[HISTORICAL_DEMAND_COUNTRY][cell] = m_Tables[DEMAND_COUNTRY][cell];
    m_Tables[DEMAND_COUNTRY][cell] = CFixedPoint();
  }
}

// RollDay zeroes the world demand that UpdatePrices weighs, so this counts what was bought since
// the last RollDay.
void CWorldMarket::DailyUpdate()
{
  UpdatePrices();
  UpdateReach();
}

// Moves each price by at most one step, and only if offer and demand differ by more than about 5
// %. With a demand of 100, an offer of 90 raises the price, 110 lowers it and 100 leaves it. For a
// cost of 2.000 the step is 0.020 and the bounds are 0.400 and 10.000. Goods 0 is left out, as in
// the other daily loops.
void CWorldMarket::UpdatePrices()
{
  for (int32_t goods = 1; goods < m_GoodsCount; ++goods)
  {
    std::vector<CFixedPoint>& history = m_History[goods];
    // Leaves room for one more entry by keeping the newest PRICE_HISTORY_LENGTH - 1, so the list
    // does not exceed its length after the push.
    if (static_cast<int32_t>(history.size()) >= PRICE_HISTORY_LENGTH)
      history.erase(history.begin(), history.end() - (PRICE_HISTORY_LENGTH - 1));
    // Recorded before the change below, so the newest entry is the price that held until this
    // update.
    history.push_back(m_Price[goods]);

    // Single precision, as prices have always been weighed; compared in double.
    const float demand = Units(m_Demand[goods]);
    const float offered = Units(m_Supply[goods]) + Units(m_Available[goods]);
    const float low = demand * 0.95f;
    const float high = demand * 1.05f;
    const CFixedPoint cost = m_Cost[goods];
    CFixedPoint& price = m_Price[goods];
    if (static_cast<double>(low) > static_cast<double>(offered))
      price = std::min(price + Thousandths(cost, PRICE_STEP), Thousandths(cost, PRICE_CEILING_FACTOR * 1000));
    else if (static_cast<double>(offered) > static_cast<double>(high))
    {
      price -= Thousandths(cost, PRICE_STEP);
      const CFixedPoint floor = Thousandths(cost, PRICE_FLOOR);
      if (price < floor)
        price = floor;
    }
  }
}

// Fills COUNTRY_SUPPLY with what each country can reach and MARKET_SHARE with its part of the
// world's offer. Suppose three countries offer 5, 3 and 2, and the first two are closed to each
// other: all start from 10, the first loses 3 and reaches 7, the second loses 5 and reaches 5, the
// third keeps 10. A country's own offer is part of its reach.
void CWorldMarket::UpdateReach()
{
  std::fill(m_Tables[MARKET_SHARE].begin(), m_Tables[MARKET_SHARE].end(), CFixedPoint());
  std::fill(m_Tables[COUNTRY_SUPPLY].begin(), m_Tables[COUNTRY_SUPPLY].end(), CFixedPoint());
  // The demand seen by sellers restarts here as well as in RollDay, so bookings made before this
  // call do not reach the historical demand.
  std::fill(m_Tables[COUNTRY_DEMAND].begin(), m_Tables[COUNTRY_DEMAND].end(), CFixedPoint());

  const size_t goodsCount = static_cast<size_t>(m_GoodsCount);
  // What each country offers, summed once rather than for every partner.
  std::vector<int32_t> offered(static_cast<size_t>(m_CountryCount) * goodsCount);
  for (size_t cell = 0; cell < offered.size(); ++cell)
    offered[cell] = (m_Tables[SUPPLY_COUNTRY][cell] + m_Tables[AVAILABLE_COUNTRY][cell]).GetRaw();
  // A partner reaches what every seller but the rebels offers, less what the sellers it may not trade with offer
  // (and, for the military supplies, those under arms embargo with it): the whole sum is taken once, and only the
  // few closed pairs are read goods by goods. Sums wrap in 32 bits as every fixed-point sum does, so taking away
  // gives what adding the others would.
  const auto add = [](int32_t& sum, int32_t value)
  { sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(value)); };
  const auto subtract = [](int32_t& sum, int32_t value)
  { sum = static_cast<int32_t>(static_cast<uint32_t>(sum) - static_cast<uint32_t>(value)); };
  std::vector<int32_t> everyone(goodsCount, 0);
  for (int32_t seller = 1; seller < m_CountryCount; ++seller)
    if (m_Rebels[seller] == 0)
      for (size_t goods = 1; goods < goodsCount; ++goods)
        add(everyone[goods], offered[static_cast<size_t>(seller) * goodsCount + goods]);
  // Rows that are not filled, those of rebels and of country 0, stay zero and are written as zero.
  std::vector<int32_t> reach(offered.size());
  for (int32_t partner = 1; partner < m_CountryCount; ++partner)
    if (m_Rebels[partner] == 0)
      std::copy(everyone.begin() + 1, everyone.end(), reach.begin() + static_cast<ptrdiff_t>(partner * goodsCount + 1));
  for (int32_t seller = 1; seller < m_CountryCount; ++seller)
  {
    if (m_Rebels[seller] != 0)
      continue;
    const int32_t* offer = &offered[static_cast<size_t>(seller) * goodsCount];
    const uint8_t* canTrade = &m_CanTrade[static_cast<size_t>(seller) * m_CountryCount];
    const uint8_t* canArmsTrade = &m_CanArmsTrade[static_cast<size_t>(seller) * m_CountryCount];
    for (int32_t partner = 1; partner < m_CountryCount; ++partner)
    {
      if ((canTrade[partner] != 0 && canArmsTrade[partner] != 0) || m_Rebels[partner] != 0)
        continue;
      int32_t* row = &reach[static_cast<size_t>(partner) * goodsCount];
      // A closed pair loses all the seller's goods; a pair under arms embargo alone loses just the
      // military supplies. Testing both in one condition keeps a pair with both embargoes from
      // being subtracted twice.
      const bool closed = canTrade[partner] == 0;
      for (size_t goods = 1; goods < goodsCount; ++goods)
        if (closed || m_MilitarySupplies[goods] != 0)
          subtract(row[goods], offer[goods]);
    }
  }
  for (size_t cell = 0; cell < reach.size(); ++cell)
    m_Tables[COUNTRY_SUPPLY][cell] = CFixedPoint::FromRaw(reach[cell]);

  for (int32_t goods = 1; goods < m_GoodsCount; ++goods)
  {
    const int64_t world = int64_t{(m_Supply[goods] + m_Available[goods]).GetRaw()};
    // Without any offer there is nothing to divide by, and the share keeps the zero set at the
    // start.
    if (world <= 0)
      continue;
    for (int32_t country = 1; country < m_CountryCount; ++country)
    {
      const size_t cell = static_cast<size_t>(country) * goodsCount + goods;
      const int64_t own = offered[cell];
      // The share is in raw thousandths: 2500 of 10000 gives 250, which reads as 0.250. The
      // product is formed in 64 bits, and the division truncates, so shares need not add up to
      // exactly 1.
      m_Tables[MARKET_SHARE][cell] = CFixedPoint::FromRaw(static_cast<int32_t>(own * 1000 / world));
    }
  }
}

// Adds the rows of from to those of to, in all tables, and joins their trade permissions. With
// clear, to first loses its own figures and permissions. The rows of from stay as they are, so the
// same stock stands under both countries until from is reset. The world totals per goods do not
// change.
void CWorldMarket::MergeCountry(int32_t from, int32_t to, bool clear)
{
  if (!IsCountry(from) || !IsCountry(to))
    return;
  ++m_Serial;
  const size_t goodsCount = static_cast<size_t>(m_GoodsCount);
  const size_t countries = static_cast<size_t>(m_CountryCount);
  auto pairs = [countries](std::vector<uint8_t>& table, size_t row, size_t column) -> uint8_t&
  {
    return table[row * countries + column];
  };
  if (clear)
  {
    for (Table& table : m_Tables)
      std::fill_n(table.begin() + static_cast<ptrdiff_t>(to * goodsCount), goodsCount, CFixedPoint());
    for (std::vector<uint8_t>* table : {&m_CanTrade, &m_CanArmsTrade})
      for (size_t other = 0; other < countries; ++other)
        pairs(*table, to, other) = pairs(*table, other, to) = 0;
  }
  for (Table& table : m_Tables)
    for (size_t goods = 0; goods < goodsCount; ++goods)
      table[to * goodsCount + goods] += table[from * goodsCount + goods];
  for (std::vector<uint8_t>* table : {&m_CanTrade, &m_CanArmsTrade})
    for (size_t other = 0; other < countries; ++other)
    {
      // For another country the pair is open if it was open with either of the two. Row and column
      // are both updated to keep the tables symmetric.
      pairs(*table, to, other) |= pairs(*table, from, other);
      pairs(*table, other, to) |= pairs(*table, other, from);
    }
}

// Empties the country's row in all tables. Its trade permissions and the world totals stay.
void CWorldMarket::ResetCountry(int32_t country)
{
  if (!IsCountry(country))
    return;
  ++m_Serial;
  const size_t goodsCount = static_cast<size_t>(m_GoodsCount);
  for (Table& table : m_Tables)
    std::fill_n(table.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(country) * goodsCount), goodsCount,
                CFixedPoint());
}

// Adds up the tables as MergeCountry does, but leaves the trade permissions alone.
void CWorldMarket::ResetCountry(int32_t from, int32_t to, bool clear)
{
  if (!IsCountry(from) || !IsCountry(to))
    return;
  ++m_Serial;
  if (clear)
    ResetCountry(to);
  const size_t goodsCount = static_cast<size_t>(m_GoodsCount);
  for (Table& table : m_Tables)
    for (size_t goods = 0; goods < goodsCount; ++goods)
      table[static_cast<size_t>(to) * goodsCount + goods] += table[static_cast<size_t>(from) * goodsCount + goods];
}

namespace
{
// A missing key reads as zero and is not inserted, which lets the const getters use it.
CFixedPoint Find(const auto& values, const auto& key)
{
  const auto found = values.find(key);
  return found != values.end() ? found->second : CFixedPoint();
}
} // namespace

// Keeps a running account apart from the market's tables, in total and per country, that RollDay
// does not clear. An index without a country is still recorded; rebels are not.
void CWorldMarket::RecordPurchase(int32_t templateIndex, CFixedPoint amount, int32_t countryIndex)
{
  if (amount == CFixedPoint() || templateIndex < 0 ||
      templateIndex >= CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplateCount())
    return;
  const CCountry* country = CCountryDataBase::GetInstance()->GetCountry(countryIndex);
  if (country != nullptr && country->IsRebels())
    return;
  m_PurchaseTotals[templateIndex] += amount;
  m_Purchases[{countryIndex, templateIndex}] += amount;
}

CFixedPoint CWorldMarket::GetPurchaseTotal(int32_t templateIndex) const
{
  return Find(m_PurchaseTotals, templateIndex);
}

CFixedPoint CWorldMarket::GetPurchase(int32_t countryIndex, int32_t templateIndex) const
{
  return Find(m_Purchases, std::make_pair(countryIndex, templateIndex));
}

// ---- Saving ----

namespace
{
// Writes raw integers, so 1.500 is saved as 1500 and comes back through FromRaw without rounding.
void WriteFixedList(ScriptWriter& writer, int32_t key, const CFixedPoint* values, size_t count)
{
  writer.WriteKey(key);
  writer.BeginBlock();
  for (size_t index = 0; index < count; ++index)
    writer.WriteElement(values[index].GetRaw());
  writer.EndBlock();
}

// One list per country, in country order, without keys.
template <typename T> void WriteRows(ScriptWriter& writer, int32_t key, const std::vector<T>& table, size_t width)
{
  writer.WriteKey(key);
  writer.BeginBlock();
  // The test of width guards the division; a market without goods writes an empty block.
  for (size_t row = 0; width > 0 && row < table.size() / width; ++row)
  {
    writer.BeginBlock();
    for (size_t column = 0; column < width; ++column)
    {
      if constexpr (std::is_same_v<T, CFixedPoint>)
        writer.WriteElement(table[row * width + column].GetRaw());
      else
        writer.WriteElement(static_cast<int32_t>(table[row * width + column]));
    }
    writer.EndBlock();
  }
  writer.EndBlock();
}

// Tables by save key: the first six as they have always been saved, then the five a loaded market needs to
// trade on as the running one.
constexpr std::pair<int32_t, CWorldMarket::ETable> COUNTRY_TABLE_KEYS[] = {
  {KEYWORD_DEMANDCOUNTRY, CWorldMarket::DEMAND_COUNTRY},
  {KEYWORD_SUPPLYCOUNTRY, CWorldMarket::SUPPLY_COUNTRY},
  {KEYWORD_HISTORICALDEMANDCOUNTRY, CWorldMarket::HISTORICAL_DEMAND_COUNTRY},
  {KEYWORD_HISTORICALSUPPLYCOUNTRY, CWorldMarket::HISTORICAL_SUPPLY_COUNTRY},
  {KEYWORD_COUNTRYSUPPLY, CWorldMarket::COUNTRY_SUPPLY},
  {KEYWORD_COUNTRYRESOURCEMARKETSHARE, CWorldMarket::MARKET_SHARE},
  {KEYWORD_AVAILABLECOUNTRY, CWorldMarket::AVAILABLE_COUNTRY},
  {KEYWORD_COUNTRYDEMAND, CWorldMarket::COUNTRY_DEMAND},
  {KEYWORD_STOCKCOUNTRY, CWorldMarket::STOCK_COUNTRY},
  {KEYWORD_HISTORICALCOUNTRYSUPPLY, CWorldMarket::HISTORICAL_COUNTRY_SUPPLY},
  {KEYWORD_HISTORICALCOUNTRYDEMAND, CWorldMarket::HISTORICAL_COUNTRY_DEMAND},
};

void ReportLength(ScriptReader& reader, int32_t key, size_t found, size_t expected)
{
  KLOG(LOG_ERROR) << "worldmarket: " << GetTokenName(key) << " holds " << static_cast<int32_t>(found)
                  << " entries, not " << static_cast<int32_t>(expected) << "," << reader.GetLocation() << std::endl;
}

// A list of the current member read into values; a wrong length is reported, missing entries are left alone
// and extra ones dropped.
template <typename T, typename Convert>
void ReadRow(ScriptReader& reader, int32_t key, T* values, size_t count, Convert convert)
{
  // The whole list is read before the lengths are compared, so the reader stands behind it
  // whatever its length.
  std::vector<int32_t> read;
  ReadIntegerList(reader, read);
  if (read.size() != count)
    ReportLength(reader, key, read.size(), count);
  for (size_t index = 0; index < std::min(read.size(), count); ++index)
    values[index] = convert(read[index]);
}

CFixedPoint ToFixed(int32_t raw) { return CFixedPoint::FromRaw(raw); }
} // namespace

void CWorldMarket::WriteMembers(ScriptWriter& writer) const
{
  const size_t goods = static_cast<size_t>(m_GoodsCount);
  WriteFixedList(writer, KEYWORD_SUPPLY, m_Supply.data(), goods);
  WriteFixedList(writer, KEYWORD_DEMAND, m_Demand.data(), goods);
  WriteFixedList(writer, KEYWORD_PRICES, m_Price.data(), goods);
  writer.WriteKey(KEYWORD_HISTORICAL_PRICES);
  writer.BeginBlock();
  const CEconomyGoodsTemplateDataBase* templates = CEconomyGoodsTemplateDataBase::GetInstance();
  for (int32_t index = 1; index < m_GoodsCount; ++index)
  {
    // Histories are saved under the goods' own key, unlike the other lists, which rely on the
    // order of the goods. Goods whose key is no known keyword are left out.
    const int32_t key = FindKeyword(templates->GetTemplate(index)->GetKey().GetBuffer());
    if (key > 0)
      WriteFixedList(writer, key, m_History[index].data(), m_History[index].size());
  }
  writer.EndBlock();
  WriteRows(writer, KEYWORD_CANTRADEWITH, m_CanTrade, static_cast<size_t>(m_CountryCount));
  WriteRows(writer, KEYWORD_CANARMSTRADEWITH, m_CanArmsTrade, static_cast<size_t>(m_CountryCount));
  // ReadMember searches the same table of keys, so an entry added there is both saved and loaded.
  for (const auto& [key, table] : COUNTRY_TABLE_KEYS)
    WriteRows(writer, key, m_Tables[table], goods);
  WriteFixedList(writer, KEYWORD_AVAILABLE, m_Available.data(), goods);
}

// Reads into the arrays the constructor has sized. Members missing from a save keep what they had,
// in a new market prices at cost and all pairs open.
void CWorldMarket::ReadMember(ScriptReader& reader, int32_t key)
{
  // Any member may replace stock or permissions, so what was cached before no longer holds.
  ++m_Serial;
  const size_t goods = static_cast<size_t>(m_GoodsCount);
  switch (key)
  {
  case KEYWORD_SUPPLY: ReadRow(reader, key, m_Supply.data(), goods, ToFixed); return;
  case KEYWORD_DEMAND: ReadRow(reader, key, m_Demand.data(), goods, ToFixed); return;
  case KEYWORD_PRICES: ReadRow(reader, key, m_Price.data(), goods, ToFixed); return;
  case KEYWORD_AVAILABLE: ReadRow(reader, key, m_Available.data(), goods, ToFixed); return;
  case KEYWORD_HISTORICAL_PRICES: ReadHistory(reader); return;
  case KEYWORD_CANTRADEWITH: ReadPairRows(reader, m_CanTrade); return;
  case KEYWORD_CANARMSTRADEWITH: ReadPairRows(reader, m_CanArmsTrade); return;
  default: break;
  }
  for (const auto& [tableKey, table] : COUNTRY_TABLE_KEYS)
    if (tableKey == key)
    {
      ReadCountryRows(reader, m_Tables[table]);
      return;
    }
  CPersistent::ReadMember(reader, key);
}

void CWorldMarket::ReadHistory(ScriptReader& reader)
{
  const CEconomyGoodsTemplateDataBase* templates = CEconomyGoodsTemplateDataBase::GetInstance();
  ReadBlockMembers(reader, [this, templates](ScriptReader& in, const ScriptToken& goodsKey)
  {
    const CEconomyGoodsTemplate* goods = templates->FindTemplate(goodsKey.GetString());
    // Index 0 stands for unknown goods here, which fits the saved histories starting at 1.
    const int32_t index = goods != nullptr ? goods->GetIndex() : 0;
    if (index <= 0 || index >= m_GoodsCount)
    {
      in.ReportMalformed();
      // The value has to be consumed even when it is refused, or the next member would be read
      // from the middle of it.
      in.SkipValue();
      return;
    }
    std::vector<int32_t> prices;
    ReadIntegerList(in, prices);
    // The newest prices are the ones that count.
    const size_t keep = std::min(prices.size(), static_cast<size_t>(PRICE_HISTORY_LENGTH));
    std::vector<CFixedPoint>& history = m_History[index];
    history.clear();
    // Starts late enough to drop the oldest entries: a list 3 longer than PRICE_HISTORY_LENGTH
    // loses its first 3.
    for (size_t entry = prices.size() - keep; entry < prices.size(); ++entry)
      history.push_back(CFixedPoint::FromRaw(prices[entry]));
  });
}

void CWorldMarket::ReadCountryRows(ScriptReader& reader, Table& table)
{
  // Taken before the block is entered, as the reader moves on to other tokens inside it and the
  // reports still need the table's key.
  const int32_t key = reader.GetKeyToken().GetType();
  const size_t width = static_cast<size_t>(m_GoodsCount);
  size_t row = 0;
  ReadBlockMembers(reader, [&](ScriptReader& in, const ScriptToken&)
  {
    // Rows carry no country key and are matched by position, as WriteRows wrote them. Surplus rows
    // are skipped but still counted, so that the report below gives the number found.
    if (row < static_cast<size_t>(m_CountryCount))
      ReadRow(in, key, table.data() + row * width, width, ToFixed);
    else
      in.SkipValue();
    ++row;
  });
  if (row != static_cast<size_t>(m_CountryCount))
    ReportLength(reader, key, row, static_cast<size_t>(m_CountryCount));
}

// Both dimensions are the country count here. Any positive number is stored as 1 and the rest as
// 0, so the flags stay 0 or 1.
void CWorldMarket::ReadPairRows(ScriptReader& reader, std::vector<uint8_t>& table)
{
  const int32_t key = reader.GetKeyToken().GetType();
  const size_t width = static_cast<size_t>(m_CountryCount);
  size_t row = 0;
  ReadBlockMembers(reader, [&](ScriptReader& in, const ScriptToken&)
  {
    if (row < width)
      ReadRow(in, key, table.data() + row * width, width, [](int32_t value) -> uint8_t { return value > 0 ? 1 : 0; });
    else
      in.SkipValue();
    ++row;
  });
  if (row != width)
    ReportLength(reader, key, row, width);
}
