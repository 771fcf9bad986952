/*
 * Drives the world market singleton through its public calls: supply offered on one day becomes
 * stock when the day is rolled, buys walk a list of sellers and book demand as they go, and the
 * daily update moves the prices and keeps their history. Amounts are fixed-point numbers given as
 * raw thousandths, so 1000 stands for 1.000. The market takes its size from the goods and country
 * tables, which therefore have to be loaded before it is first asked for. Several tests compare
 * the saved text of the whole market before and after a step, so a change in any written table
 * shows up.
 */
#include "economy/worldmarket.h"

#include "country/country.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/goods.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Takes thousandths, so Raw(2500) is 2.500. Expected values can then be given exactly, without
// rounding from a decimal.
CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }

// Countries AAA 1, BBB 2, CCC 3 and the rebels 4; goods coal 1 and steel 2 (costs 1.000 and 2.000) and the
// military supplies shells 3.
class WorldMarketTest : public ::testing::Test
{
protected:
  static constexpr int32_t AAA = 1;
  static constexpr int32_t BBB = 2;
  static constexpr int32_t CCC = 3;
  static constexpr int32_t REB = 4;
  static constexpr int32_t COAL = 1;
  static constexpr int32_t STEEL = 2;
  static constexpr int32_t SHELLS = 3;

  void SetUp() override
  {
    // A market left over from before would keep the sizes and start prices of the old tables. It
    // goes first, and the next call of Market() builds one from the goods and countries loaded
    // here.
    CWorldMarket::DestroyInstance();
    LoadGoods("raw = { coal = { cost = 1.0 } steel = { cost = 2.0 } }\n"
              "military_supplies = { shells = { cost = 1.5 } }\n");
    MakeCountryTable({"AAA", "BBB", "CCC", "REB"});
  }

  void TearDown() override
  {
    // The market is dropped before the countries and goods it was sized by, so nothing can ask it
    // about tables that are already gone.
    CWorldMarket::DestroyInstance();
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    CEconomyGoodsTemplateDataBase::DestroyInstance();
  }

  // Asks for the instance on each call instead of keeping a reference, because many tests destroy
  // the market halfway and go on with a newly built one.
  static CWorldMarket& Market() { return *CWorldMarket::GetInstance(); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  static CCountryTag Tag(int32_t index) { return Country(index).GetCountryTag(); }
  // The order given is the order in which a buy walks the sellers, so {BBB, CCC} and {CCC, BBB}
  // can give different results. The pointers lead into the country table and are valid only as
  // long as it stands.
  static std::vector<CCountry*> Sellers(std::initializer_list<int32_t> indices)
  {
    std::vector<CCountry*> sellers;
    for (const int32_t index : indices)
      sellers.push_back(&Country(index));
    return sellers;
  }
  // The country's offer of the goods waits on the market from the next day on.
  static void Offer(int32_t country, int32_t goods, int32_t raw)
  {
    // Supply added today can't be bought yet; rolling the day turns it into stock. The roll also
    // starts a new day for every other figure, so demand booked before this call no longer counts
    // as today's.
    Market().AddSupply(goods, Raw(raw), country);
    Market().RollDay();
  }
  // Demand that finds no seller.
  static void Ask(int32_t goods, int32_t raw) { Market().Buy({}, nullptr, goods, Raw(raw), Country(AAA), false); }

  // Used as a fingerprint of the market: two equal strings mean that each table that gets saved is
  // equal, without reading them one by one.
  static std::string Saved(bool binary)
  {
    MemoryWriter out(binary);
    Market().WriteMembers(out.Writer());
    return out.Bytes();
  }
};

TEST_F(WorldMarketTest, TheMarketIsSizedByTheCountriesAndGoodsAndStartsAtTheCosts)
{
  ASSERT_EQ(Tag(REB).GetTag(), std::string("REB"));
  // Index 0 counts as a place of its own, so four countries give 5 and three goods give 4. That
  // makes 3 the last valid goods index, and the 4 asked for below lies just outside.
  EXPECT_EQ(Market().GetCountryCount(), 5);
  EXPECT_EQ(Market().GetGoodsCount(), 4);
  EXPECT_EQ(Market().GetPrice(STEEL), Raw(2000));
  EXPECT_EQ(Market().GetPrice(4), CFixedPoint()) << "outside the goods";
  EXPECT_TRUE(Market().CanTradeWith(AAA, BBB));
  EXPECT_TRUE(Market().CanArmsTradeWith(REB, CCC));
  EXPECT_TRUE(Market().GetPriceHistory(COAL).empty());
}

TEST_F(WorldMarketTest, PricesMoveByTheDaysDemandAgainstSupplyAndStock)
{
  // The price looks at supply plus stock against demand. With a demand of 100000, a total of 95000
  // or 103000 leaves it alone, while 94000 raises it by one step to 1010 and 106000 lowers it to
  // 990. At the limits the step is cut short: 205 less 10 would be 195, so the price stops at 200,
  // and 450 rises from 1000 would reach 5500 but end at 5000.
  struct SCase
  {
    const char* what;
    int32_t demand;
    int32_t supply;
    int32_t stock;
    int32_t startPrice;
    int32_t days;
    int32_t price;
  };
  // Coal costs 1.000: a step is 0.010, the ceiling 5.000 and the floor 0.200. Only cases without supply run
  // more than a day, as each day's supply joins the stock.
  for (const SCase& c : {
         SCase{"demand without supply rises a step a day", 1000, 0, 0, 1000, 3, 1030},
         SCase{"... and stops at five times the cost", 1000, 0, 0, 1000, 450, 5000},
         SCase{"supply and stock 3 % above demand keep the price", 100000, 50000, 53000, 1000, 1, 1000},
         SCase{"5 % below demand keeps it too", 100000, 45000, 50000, 1000, 1, 1000},
         SCase{"6 % below demand raises it", 100000, 44000, 50000, 1000, 1, 1010},
         SCase{"6 % above demand lowers it", 100000, 56000, 50000, 1000, 1, 990},
         SCase{"a fall below a fifth of the cost stops there exactly", 0, 1000, 0, 205, 1, 200},
         SCase{"nothing asked and nothing offered keeps the price", 0, 0, 0, 1000, 3, 1000},
       })
  {
    // Each case gets a new market, since stock, demand and price of the case before would
    // otherwise enter the comparison.
    CWorldMarket::DestroyInstance();
    Market().SetPrice(COAL, Raw(c.startPrice));
    Offer(BBB, COAL, c.stock);
    for (int32_t day = 0; day < c.days; ++day)
    {
      // Offer has already rolled the first day, even when the stock is 0. Only later days need a
      // roll of their own, which clears the demand of the day before so that it doesn't add up.
      if (day > 0)
        Market().RollDay();
      Market().AddSupply(COAL, Raw(c.supply), BBB);
      Ask(COAL, c.demand);
      Market().DailyUpdate();
    }
    EXPECT_EQ(Market().GetPrice(COAL), Raw(c.price)) << c.what;
  }
  // Supply without demand would push the price down, but 400 is already a fifth of 2000. A floor
  // worked out from coal's cost would be 200 and let steel fall further.
  CWorldMarket::DestroyInstance();
  Market().SetPrice(STEEL, Raw(400));
  Market().AddSupply(STEEL, Raw(1000), AAA);
  Market().DailyUpdate();
  EXPECT_EQ(Market().GetPrice(STEEL), Raw(400)) << "steel's floor is a fifth of its cost of 2.000";
}

TEST_F(WorldMarketTest, AfterFortyDaysTheHistoryHoldsTheLastThirtyPricesOldestFirst)
{
  // Demand without supply lifts coal by 10 a day, so day n starts at 1000 + 10 * (n - 1). The
  // history takes the price before the step: the thirty entries kept are those of days 11 to 40,
  // from 1100 to 1390, while the current price has already moved on to 1400.
  for (int32_t day = 0; day < 40; ++day)
  {
    Market().RollDay();
    Ask(COAL, 1000);
    Market().DailyUpdate();
  }
  const std::vector<CFixedPoint>& history = Market().GetPriceHistory(COAL);
  ASSERT_EQ(history.size(), 30U);
  EXPECT_EQ(history.front(), Raw(1100)) << "the price before the eleventh day's step";
  EXPECT_EQ(history.back(), Raw(1390));
  EXPECT_EQ(Market().GetPrice(COAL), Raw(1400));
  // Steel is neither offered nor asked for, yet a price is recorded for it on each update,
  // including the days on which it doesn't move.
  EXPECT_EQ(Market().GetPriceHistory(STEEL).size(), 30U) << "every goods keeps its history";
  EXPECT_EQ(Market().GetPrice(STEEL), Raw(2000));
}

TEST_F(WorldMarketTest, ABuyerEmbargoedByTheFirstSellerGetsNothingFromTheSellersBehind)
{
  Market().AddSupply(COAL, Raw(5000), BBB);
  Market().AddSupply(COAL, Raw(5000), CCC);
  Market().RollDay();
  Market().SetEmbargo(Tag(BBB), Tag(AAA), true);
  EXPECT_FALSE(Market().CanTradeWith(AAA, BBB));
  EXPECT_FALSE(Market().CanTradeWith(BBB, AAA)) << "an embargo holds both ways";
  // One place per goods index, with index 0 included. A buy reads its starting seller from the
  // slot of its goods and writes back where the walk ended.
  std::vector<int32_t> positions(4, 0);
  EXPECT_EQ(Market().Buy(Sellers({BBB, CCC}), &positions, COAL, Raw(2000), Country(AAA), false), CFixedPoint());
  EXPECT_EQ(Market().GetAvailableCountry(CCC, COAL), Raw(5000));
  EXPECT_EQ(positions[COAL], 0) << "the walk ends at the embargoed seller";
  EXPECT_EQ(Market().GetDemand(COAL), Raw(2000)) << "without the limit the whole wish is demand";
  // With CCC in front the wish is met in full before the walk gets to BBB, so the embargo never
  // comes into play. Only the order of the sellers differs from the buy above.
  EXPECT_EQ(Market().Buy(Sellers({CCC, BBB}), nullptr, COAL, Raw(2000), Country(AAA), false), Raw(2000));
  Market().SetEmbargo(Tag(BBB), Tag(AAA), false);
  EXPECT_TRUE(Market().CanTradeWith(AAA, BBB));
}

TEST_F(WorldMarketTest, ABuyWalksTheSellersFromItsResumePositionAndCountsDemandByTheLimit)
{
  Market().AddSupply(COAL, Raw(3000), BBB);
  Market().AddSupply(COAL, Raw(10000), CCC);
  Market().RollDay();
  std::vector<int32_t> positions(4, 0);
  const std::vector<CCountry*> sellers = Sellers({BBB, CCC});

  // BBB is asked for 8000 and gives its 3000, then CCC is asked for the remaining 5000 and gives
  // them all. The position moves past the last seller used even if that one has stock left, which
  // is why CCC's other 5000 are out of reach for the next buy that resumes from here.
  EXPECT_EQ(Market().Buy(sellers, &positions, COAL, Raw(8000), Country(AAA), false), Raw(8000));
  EXPECT_EQ(Market().GetCountryDemand(BBB, COAL), Raw(8000)) << "each passed seller sees the whole rest";
  EXPECT_EQ(Market().GetCountryDemand(CCC, COAL), Raw(5000));
  EXPECT_EQ(Market().GetAvailableCountry(BBB, COAL), CFixedPoint());
  EXPECT_EQ(Market().GetAvailableCountry(CCC, COAL), Raw(5000));
  EXPECT_EQ(positions[COAL], 2);
  EXPECT_EQ(Market().GetDemandCountry(AAA, COAL), Raw(8000));
  // An unlimited buy books demand on the sellers and as the buyer's own wish, but not as demand
  // seen by the buyer. The limited buy further down does the opposite.
  EXPECT_EQ(Market().GetCountryDemand(AAA, COAL), CFixedPoint());

  // From position 2 nobody is left: the sellers behind it see the demand all the same.
  EXPECT_EQ(Market().Buy(sellers, &positions, COAL, Raw(1000), Country(AAA), false), CFixedPoint());
  // The 1000 are added in full to both sellers: 8000 + 1000 for BBB and 5000 + 1000 for CCC.
  EXPECT_EQ(Market().GetCountryDemand(BBB, COAL), Raw(9000));
  EXPECT_EQ(Market().GetCountryDemand(CCC, COAL), Raw(6000));

  // Limited to what is there: only what was obtained counts, also as the buyer's demand seen.
  EXPECT_EQ(Market().Buy(sellers, nullptr, COAL, Raw(20000), Country(AAA), true), Raw(5000));
  // 8000 and 1000 from the unlimited buys count as asked, the limited one with the 5000 it
  // obtained instead of the 20000 it wished for. Without a positions table that buy starts at the
  // first seller, so it does find CCC's remaining stock.
  EXPECT_EQ(Market().GetDemand(COAL), Raw(14000));
  EXPECT_EQ(Market().GetDemandCountry(AAA, COAL), Raw(14000));
  EXPECT_EQ(Market().GetCountryDemand(AAA, COAL), Raw(5000));
  EXPECT_EQ(Market().GetCountryDemand(CCC, COAL), Raw(6000)) << "a limited buy tells the sellers nothing";

  // Taken after the real trades, so the tables hold figures that a wrongly accepted call would
  // disturb.
  const std::string before = Saved(false);
  // Goods 7 and -1 lie on either side of the valid range and must be turned away before they are
  // used as an index into the tables or into positions.
  for (const auto& [goods, amount] : {std::pair{COAL, 0}, std::pair{7, 1000}, std::pair{-1, 1000}})
    EXPECT_EQ(Market().Buy(sellers, &positions, goods, Raw(amount), Country(AAA), false), CFixedPoint());
  Market().AddSupply(COAL, Raw(1000), REB);
  Market().AddSupply(9, Raw(1000), AAA);
  EXPECT_EQ(Market().Buy(sellers, &positions, STEEL, Raw(1000), Country(REB), false), CFixedPoint());
  EXPECT_EQ(Saved(false), before) << "no amount, no goods, or the rebels: nothing changes";
}

TEST_F(WorldMarketTest, ACursorBooksThePassedSellersDemandAsPurchaseByPurchaseBuysDo)
{
  // One buyer's pass along BBB, AAA, CCC: stock runs out seller by seller, limited and unlimited buys mixed,
  // and a large amount whose sums wrap in 32 bits; coal's first purchase from the start or past BBB.
  struct SBuy
  {
    int32_t goods;
    int32_t raw;
    bool limit;
  };
  // The order matters, as each buy resumes where the last one for the same goods stopped. Limited
  // buys book only what they obtain and tell the sellers nothing, so mixing them in shows that the
  // cursor holds back demand from the unlimited ones alone.
  const SBuy buys[] = {{COAL, 2500, false}, {COAL, 1500, true},       {STEEL, 4000, false}, {COAL, 6000, false},
                       {COAL, 700, true},   {STEEL, 2000000000, false}, {COAL, 2000000000, false}, {COAL, 900, false}};
  // The cursor made from the sellers, or reset to their countries' indexes.
  auto run = [&](bool cursor, int32_t start, bool byIndex = false)
  {
    // Every run starts from the same market and the same stock, so that any difference in the
    // results comes from the way of buying and not from what an earlier run left behind.
    CWorldMarket::DestroyInstance();
    for (const int32_t country : {AAA, BBB, CCC})
    {
      Market().AddSupply(COAL, Raw(1000 * country), country);
      Market().AddSupply(STEEL, Raw(3000), country);
    }
    Market().RollDay();
    const std::vector<CCountry*> sellers = Sellers({BBB, AAA, CCC});
    std::vector<int32_t> positions(4, 0);
    positions[COAL] = start;
    CTradeCursor pass(sellers);
    if (byIndex)
    {
      // The cursor is emptied first and then filled by index, so the sellers it was constructed
      // with can't be the ones that make the purchases work.
      pass.Reset(std::vector<CCountry*>{});
      pass.Reset(std::vector<int32_t>{BBB, AAA, CCC});
    }
    // Set after the resets, so that the start holds for whichever seller list the cursor ended up
    // with.
    pass.SetPosition(COAL, start);
    std::vector<CFixedPoint> obtained;
    // Both ways make the same purchases in the same order. The table version books the demand of
    // passed sellers at once, the cursor version leaves that part to Settle.
    for (const SBuy& buy : buys)
      obtained.push_back(cursor ? Market().Buy(pass, buy.goods, Raw(buy.raw), Country(AAA), buy.limit)
                                : Market().Buy(sellers, &positions, buy.goods, Raw(buy.raw), Country(AAA), buy.limit));
    if (cursor)
    {
      // Starting at 0, the first coal buy of 2500 walks over BBB and books its whole wish there.
      // The later unlimited coal buys begin behind BBB, and what they owe it is still kept in the
      // cursor. Starting at 1, BBB is never walked, so it shows nothing yet.
      EXPECT_EQ(Market().GetCountryDemand(BBB, COAL), Raw(start == 0 ? 2500 : 0))
          << "only the purchases' own walk before Settle";
      // Has to run before the market is saved: until then the passed sellers lack the held-back
      // demand, and the text would differ from the purchase-by-purchase run.
      Market().Settle(pass);
      EXPECT_EQ(pass.GetPosition(COAL), 3);
      EXPECT_EQ(pass.GetPosition(STEEL), 3);
    }
    return std::pair{obtained, Saved(false)};
  };
  for (const int32_t start : {0, 1})
  {
    SCOPED_TRACE(start);
    const auto [byTable, savedByTable] = run(false, start);
    const auto [byCursor, savedByCursor] = run(true, start);
    EXPECT_EQ(byCursor, byTable);
    EXPECT_EQ(savedByCursor, savedByTable);
    // The same purchases once more with the sellers given as country indexes, which must match the
    // table run in amounts and in saved text.
    const auto [byIndexes, savedByIndexes] = run(true, start, true);
    EXPECT_EQ(byIndexes, byTable);
    EXPECT_EQ(savedByIndexes, savedByTable);
  }
}

// Limited buys of coal by AAA along BBB, no seller, CCC and two more places of no seller, each from the place given:
// while the day's stock lasts and after the last of it is sold, when an embargo comes or goes, and when stock comes
// back by a new day, a merge or a saved market read in.
TEST_F(WorldMarketTest, ALimitedBuyAfterTheLastStockIsSoldPassesTheSellersUpToTheFirstEmbargo)
{
  Market().AddSupply(COAL, Raw(1000), BBB);
  Market().RollDay();
  // Saved while BBB still has its 1000 unsold. The last step reads this text back, so the market
  // gets stock again without a new day or a merge.
  const std::string stockedMarket = Saved(false);
  // The empty places are passed over like sellers without stock but still count as positions,
  // which is why a walk to the end gives 5 and a stop at CCC gives 2.
  const std::vector<CCountry*> sellers = {&Country(BBB), nullptr, &Country(CCC), nullptr, nullptr};
  struct SStep
  {
    const char* what;
    std::function<void()> change;
    int32_t start;
    int32_t raw;
    int32_t obtained;
    int32_t end;
  };
  // The steps run on one market and build on each other. BBB's 1000 go as 600 and then 400. Later
  // CCC offers 500 and sells 300; the merge adds the other 200 to BBB while CCC keeps its own
  // rows, so 400 can still be sold, 200 in that step and 200 in the next.
  const SStep steps[] = {
      {"the first seller has enough", [] {}, 0, 600, 600, 1},
      {"the others have nothing", [] {}, 1, 600, 0, 5},
      {"the last stock goes", [] {}, 0, 600, 400, 5},
      {"no stock anywhere", [] {}, 0, 100, 0, 5},
      {"near the end", [] {}, 3, 100, 0, 5},
      {"from the end", [] {}, 5, 100, 0, 5},
      {"an embargo stops the walk", [this] { Market().SetEmbargo(Tag(CCC), Tag(AAA), true); }, 0, 100, 0, 2},
      {"from the embargoed seller", [] {}, 2, 100, 0, 2},
      {"and is lifted", [this] { Market().SetEmbargo(Tag(CCC), Tag(AAA), false); }, 0, 100, 0, 5},
      {"a new day's stock", [] { Offer(CCC, COAL, 500); }, 0, 300, 300, 3},
      {"a merge hands stock over", [] { Market().MergeCountry(CCC, BBB, false); }, 0, 200, 200, 1},
      {"the rest", [] {}, 0, 500, 200, 5},
      {"sold out", [] {}, 0, 100, 0, 5},
      {"a saved market read in",
       [&stockedMarket]
       {
         std::unique_ptr<ScriptReader> reader = MakeReader(stockedMarket, false);
         Market().ReadFile(*reader);
       },
       0, 200, 200, 1},
  };
  for (const SStep& step : steps)
  {
    SCOPED_TRACE(step.what);
    // The change comes before the buy, so a market that remembers being sold out has to notice
    // embargoes, new stock and loaded data by the time of the very next purchase.
    step.change();
    std::vector<int32_t> positions(4, 0);
    positions[COAL] = step.start;
    EXPECT_EQ(Market().Buy(sellers, &positions, COAL, Raw(step.raw), Country(AAA), true), Raw(step.obtained));
    EXPECT_EQ(positions[COAL], step.end);
  }
}

TEST_F(WorldMarketTest, ReachAndSharesLeaveOutTheRebelsAndMilitarySuppliesUnderArmsEmbargo)
{
  for (const int32_t country : {AAA, BBB, REB})
  {
    Market().AddSupply(COAL, Raw(1000 * country), country);
    Market().AddSupply(SHELLS, Raw(1000 * country), country);
  }
  // Splits the supply in two: what was added before is stock on offer, while BBB's 500 coal below
  // is only today's supply.
  Market().RollDay();
  Market().AddSupply(COAL, Raw(500), BBB);
  Market().SetArmsEmbargo(Tag(AAA), Tag(BBB), true);
  Market().SetEmbargo(Tag(CCC), Tag(BBB), true);
  Market().DailyUpdate();

  // Reach counts stock and today's supply together, so BBB adds 2000 + 500. The arms embargo
  // between the two touches only the military supplies and leaves coal alone.
  EXPECT_EQ(Market().GetCountrySupply(AAA, COAL), Raw(3500)) << "its own 1.000 and BBB's 2.500";
  EXPECT_EQ(Market().GetCountrySupply(AAA, SHELLS), Raw(1000)) << "BBB's shells are out of reach";
  EXPECT_EQ(Market().GetCountrySupply(CCC, COAL), Raw(1000)) << "only AAA trades with it";
  EXPECT_EQ(Market().GetCountrySupply(BBB, SHELLS), Raw(2000));
  EXPECT_EQ(Market().GetCountrySupply(REB, COAL), CFixedPoint());
  EXPECT_EQ(Market().GetAvailableOffers(AAA, SHELLS), Raw(1000)) << "BBB is under arms embargo, the rebels never offer";
  // Offers count the waiting stock alone, 1000 + 2000. BBB's 500 of today are missing here
  // although the reach above includes them.
  EXPECT_EQ(Market().GetAvailableOffers(AAA, COAL), Raw(3000));
  EXPECT_EQ(Market().GetAvailableOffers(CCC, SHELLS), Raw(3000));
  // The world holds 3.500 coal: BBB's 2.500 is 714 thousandths of it.
  EXPECT_EQ(Market().GetMarketShare(BBB, COAL), Raw(714));
  // 1000 of 3500 is 285.7 thousandths and is cut to 285, not rounded. Shares can therefore add up
  // to a little less than the whole, here 999.
  EXPECT_EQ(Market().GetMarketShare(AAA, COAL), Raw(285));
  EXPECT_EQ(Market().GetMarketShare(AAA, STEEL), CFixedPoint()) << "no steel in the world";
}

// What a partner reaches wraps in 32 bits as each fixed-point sum does, whichever sellers it may not trade with.
// A country buying from its own offer: limited, it takes what it holds and books only that; unlimited, the whole
// wish is demand, stock or none.
TEST_F(WorldMarketTest, AnOwnOfferGivesWhatTheCountryHoldsAndALimitedBuyOfNothingBooksNothing)
{
  Offer(AAA, COAL, 1500);
  struct SBuy
  {
    int32_t raw;
    bool limit;
    int32_t obtained;
    int32_t demand;
    int32_t left;
  };
  // The buys share one market. Of the 1500 on offer the first takes 1000, the second gets only the
  // 500 left, and the third finds nothing. The last one is unlimited, so its 700 raise the demand
  // from 1500 to 2200 although it obtains nothing.
  const SBuy buys[] = {
      {1000, true, 1000, 1000, 500}, {1000, true, 500, 1500, 0}, {1000, true, 0, 1500, 0}, {700, false, 0, 2200, 0},
  };
  for (const SBuy& buy : buys)
  {
    const std::string before = Saved(false);
    EXPECT_EQ(Market().BuyFromOwnOffer(COAL, Raw(buy.raw), Country(AAA), buy.limit), Raw(buy.obtained)) << buy.raw;
    EXPECT_EQ(Market().GetDemand(COAL), Raw(buy.demand)) << buy.raw;
    EXPECT_EQ(Market().GetAvailableCountry(AAA, COAL), Raw(buy.left)) << buy.raw;
    // Left to the limited buys, since an unlimited one that obtains nothing still changes the
    // booked demand.
    if (buy.limit && buy.obtained == 0)
      EXPECT_EQ(Saved(false), before) << "nothing to take, nothing booked";
  }
}

TEST_F(WorldMarketTest, ReachWrapsAsTheFixedPointSumsDo)
{
  for (const int32_t country : {AAA, BBB, CCC})
    Market().AddSupply(COAL, Raw(2000000000), country);
  Market().RollDay();
  Market().SetEmbargo(Tag(CCC), Tag(BBB), true);
  Market().DailyUpdate();
  const CFixedPoint two = Raw(2000000000);
  // The expected values are formed with the same fixed-point additions. 2000000000 twice is beyond
  // the largest 32-bit number and wraps to -294967296, so a sum kept in a wider type, or one that
  // starts from the total and is clamped, wouldn't match.
  EXPECT_EQ(Market().GetCountrySupply(AAA, COAL), two + two + two);
  EXPECT_EQ(Market().GetCountrySupply(BBB, COAL), two + two);
  EXPECT_EQ(Market().GetCountrySupply(CCC, COAL), two + two);
}

TEST_F(WorldMarketTest, ADayRollsTodaysFiguresIntoYesterdaysAndTheFiguresTellWhatWasSold)
{
  Market().AddSupply(COAL, Raw(4000), BBB);
  Market().RollDay();
  // Added after the roll, so these 1000 are not for sale to the buy that follows; it draws on the
  // 4000 from the day before.
  Market().AddSupply(COAL, Raw(1000), BBB);
  EXPECT_EQ(Market().Buy(Sellers({BBB}), nullptr, COAL, Raw(2500), Country(AAA), false), Raw(2500));
  Market().RollDay();
  EXPECT_EQ(Market().GetAvailable(COAL), Raw(5000));
  EXPECT_EQ(Market().GetSupply(COAL), CFixedPoint());
  EXPECT_EQ(Market().GetDemand(COAL), CFixedPoint());
  EXPECT_EQ(Market().GetHistoricalSupplyCountry(BBB, COAL), Raw(1000));
  EXPECT_EQ(Market().GetHistoricalDemandCountry(AAA, COAL), Raw(2500));
  EXPECT_EQ(Market().GetHistoricalCountryDemand(BBB, COAL), Raw(2500));
  // 4000 less the 2500 sold leaves 1500, and the 1000 supplied that day join them at the roll.
  EXPECT_EQ(Market().GetStockCountry(BBB, COAL), Raw(2500));
  EXPECT_EQ(Market().Buy(Sellers({BBB}), nullptr, COAL, Raw(2000), Country(CCC), false), Raw(2000));
  // BBB has 500 left after the sale to CCC. Stock of 2500 and the rolled supply of 1000, less
  // those 500, make 3000.
  const SMarketFigures figures = Market().GetMarketFigures(BBB, COAL);
  EXPECT_EQ(figures.plusFirst + figures.plusSecond - figures.minus, Raw(3000))
      << "yesterday's stock and supply less what is still on offer";
}

TEST_F(WorldMarketTest, MergingWithClearGivesTheTargetTheSourcesRowsAndTheOrOfBothTradeTables)
{
  Market().AddSupply(COAL, Raw(1000), AAA);
  Market().AddSupply(STEEL, Raw(7000), CCC);
  Market().Buy({}, nullptr, STEEL, Raw(3000), Country(CCC), false);
  Market().SetEmbargo(Tag(AAA), Tag(BBB), true);
  Market().SetEmbargo(Tag(CCC), Tag(BBB), true);
  Market().SetArmsEmbargo(Tag(AAA), Tag(REB), true);
  Market().SetArmsEmbargo(Tag(CCC), Tag(REB), true);

  // The source comes first, the target second. The last argument empties the target's rows and
  // trade entries before the source's are added.
  Market().MergeCountry(AAA, CCC, true);
  EXPECT_EQ(Market().GetSupplyCountry(CCC, COAL), Raw(1000));
  EXPECT_EQ(Market().GetSupplyCountry(CCC, STEEL), CFixedPoint()) << "cleared first";
  EXPECT_EQ(Market().GetDemandCountry(CCC, STEEL), CFixedPoint());
  EXPECT_FALSE(Market().CanTradeWith(CCC, BBB)) << "both tables were cleared, then took AAA's entries";
  // After the clearing this can only stem from AAA's entry with itself, which CCC takes over along
  // with the rest of the row.
  EXPECT_TRUE(Market().CanTradeWith(CCC, AAA));
  EXPECT_FALSE(Market().CanArmsTradeWith(REB, CCC));
  EXPECT_TRUE(Market().CanArmsTradeWith(CCC, BBB));

  Market().MergeCountry(BBB, CCC, false);
  EXPECT_TRUE(Market().CanTradeWith(CCC, AAA)) << "an or keeps what either had";
  EXPECT_TRUE(Market().CanArmsTradeWith(CCC, REB)) << "BBB may trade arms with the rebels";
  // BBB never supplied coal, so adding its rows leaves CCC's figure as it was.
  EXPECT_EQ(Market().GetSupplyCountry(CCC, COAL), Raw(1000));
  EXPECT_EQ(Market().GetSupplyCountry(AAA, COAL), Raw(1000)) << "the source keeps its rows";
}

// An annexed country's rows go; the others' and the trade tables stay.
TEST_F(WorldMarketTest, ResettingACountryEmptiesItsRowsAlone)
{
  Market().AddSupply(COAL, Raw(1000), AAA);
  Market().AddSupply(STEEL, Raw(7000), CCC);
  Market().Buy({}, nullptr, STEEL, Raw(3000), Country(CCC), false);
  Market().SetEmbargo(Tag(CCC), Tag(BBB), true);
  Market().ResetCountry(CCC);
  EXPECT_EQ(Market().GetSupplyCountry(CCC, STEEL), CFixedPoint());
  EXPECT_EQ(Market().GetDemandCountry(CCC, STEEL), CFixedPoint());
  EXPECT_EQ(Market().GetSupplyCountry(AAA, COAL), Raw(1000));
  EXPECT_FALSE(Market().CanTradeWith(CCC, BBB));
  Market().ResetCountry(99);
  EXPECT_EQ(Market().GetSupplyCountry(AAA, COAL), Raw(1000)) << "a country outside the table changes nothing";
}

// A few days of trade between the three countries, each day a little different.
void Trade(int32_t days, int32_t firstDay)
{
  // Supplies, buyers and limits depend on the day number alone, so the same days can be replayed
  // on another market with the same outcome. For goods 1 on day 0, country 2 supplies 1000 and
  // country 1 makes a limited buy of 1151.
  CWorldMarket& market = *CWorldMarket::GetInstance();
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  const std::vector<CCountry*> sellers = {table.GetCountry(2), table.GetCountry(3), table.GetCountry(1)};
  for (int32_t day = firstDay; day < firstDay + days; ++day)
  {
    market.RollDay();
    // New for each day, so that a day's walk begins at the first seller again.
    std::vector<int32_t> positions(4, 0);
    for (int32_t goods = 1; goods <= 3; ++goods)
    {
      market.AddSupply(goods, CFixedPoint::FromRaw(1000 + 137 * ((day * goods) % 11)), 1 + (day + goods) % 3);
      market.Buy(sellers, &positions, goods, CFixedPoint::FromRaw(900 + 251 * ((day + goods) % 7)), *table.GetCountry(1 + day % 3),
                 day % 2 == 0);
    }
    // Day 13 lies in the second ten days, so both the running and the loaded market meet the
    // embargo only after the point of saving.
    if (day == 13)
      market.SetEmbargo(table.GetCountry(1)->GetCountryTag(), table.GetCountry(3)->GetCountryTag(), true);
    market.DailyUpdate();
  }
}

TEST_F(WorldMarketTest, AMarketSavedAndLoadedTradesOnAsTheRunningOne)
{
  for (const bool binary : {false, true})
  {
    CWorldMarket::DestroyInstance();
    Trade(10, 0);
    const std::string saved = Saved(binary);
    // The running market goes on first and gives the text to compare with; the loaded one must
    // reach the same text from the same days.
    Trade(10, 10);
    const std::string running = Saved(binary);

    CWorldMarket::DestroyInstance();
    std::unique_ptr<ScriptReader> reader = MakeReader(saved, binary);
    Market().ReadFile(*reader);
    EXPECT_EQ(reader->GetTotalErrorCount(), 0) << binary;
    EXPECT_EQ(Saved(binary), saved) << binary;
    Trade(10, 10);
    EXPECT_EQ(Saved(binary), running) << binary;
  }
  const std::string text = WrittenMembers(Market());
  // The first canTradeWith list is that of index 0, which the embargo between countries 1 and 3
  // leaves at all ones.
  for (const char* written : {"supply=;{;", "historical_prices=;{;coal=;{;", "canTradeWith=;{;;{;1;1;1;1;1;};",
                              "countryResourceMarketShare=", "available=", "availableCountry=", "countryDemand=",
                              "stockCountry=", "historicalCountrySupply=", "historicalCountryDemand="})
    EXPECT_NE(text.find(written), std::string::npos) << written << " in " << text;
}

TEST_F(WorldMarketTest, ListsOfTheWrongLengthAreReportedAndReadAsFarAsTheyFit)
{
  // Set up before the reading starts, so that the lines written during ReadFile are caught.
  RecordingLog log;
  std::unique_ptr<ScriptReader> reader =
      MakeReader("prices = { 1 2 3 4 5 6 }\n"
                 "canTradeWith = { { 0 0 0 0 } { 1 1 0 } }\n"
                 "supplyCountry = { { 1 2 3 4 } { 1 2 3 4 } { 1 2 3 4 } { 1 2 3 4 } { 1 2 3 4 } { 9 9 9 9 } }\n"
                 "historical_prices = { coal = { 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 "
                 "26 27 28 29 30 31 32 } nothing = { 4 } }\n");
  Market().ReadFile(*reader);
  // Saved numbers are raw thousandths, and the list starts with index 0, so the fourth entry
  // belongs to the shells.
  EXPECT_EQ(Market().GetPrice(SHELLS), Raw(4)) << "the extra prices are dropped";
  EXPECT_FALSE(Market().CanTradeWith(0, 3));
  EXPECT_TRUE(Market().CanTradeWith(0, 4)) << "a missing entry keeps its start";
  EXPECT_FALSE(Market().CanTradeWith(1, 2));
  // The lists are taken as they stand and not mirrored: the 0 in country 1's list closes trade
  // from 1 to 2, while country 2 has no list and keeps its start value.
  EXPECT_TRUE(Market().CanTradeWith(2, 1));
  EXPECT_TRUE(Market().CanTradeWith(4, 4));
  EXPECT_EQ(Market().GetSupplyCountry(4, STEEL), Raw(3));
  ASSERT_EQ(Market().GetPriceHistory(COAL).size(), 30U);
  EXPECT_EQ(Market().GetPriceHistory(COAL).front(), Raw(3)) << "the newest thirty prices";
  // Counts only lines that begin with the market's own prefix and speak of a length, so other
  // messages from the reading don't affect the sum.
  int32_t lengths = 0;
  for (const SLoggedLine& line : log.Lines())
    lengths += line.text.find("worldmarket: ") == 0 && line.text.find(" line: ") != std::string::npos;
  EXPECT_EQ(lengths, 5) << "prices, canTradeWith's two lists and their count, supplyCountry's list count";
}

TEST_F(WorldMarketTest, AnEmptySavedBlockGivesTheStartValues)
{
  Trade(5, 0);
  // The five days of trade go with the old instance, so the text taken next is that of a newly
  // built market.
  CWorldMarket::DestroyInstance();
  const std::string fresh = Saved(false);
  std::unique_ptr<ScriptReader> reader = MakeReader("");
  Market().ReadFile(*reader);
  EXPECT_EQ(Saved(false), fresh);
}
} // namespace
