/*
 * Exercises a trade route between two countries: when its terms are valid, what goods cost, how
 * editing amounts moves money, when inactivity is dated, and how it is saved and read. AAA is the
 * from-country and BBB the to-country in nearly all of it, and amounts are fixed-point numbers
 * counted in thousandths. Price depends on the metal cost set up by the fixture and on the
 * diplomatic value between the pair, so tests set that value before pricing.
 */
#include "diplomacy/traderoute.h"

#include "config/rule.h"
#include "economy/convoy.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/scriptio.h"
#include "types/idtypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class TradeRouteTest : public DiplomacyWorldTest
{
protected:
  void SetUp() override
  {
    DiplomacyWorldTest::SetUp();
    // The price figures below rest on this cost of 2 per unit of metal.
    ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({{"METAL", "2"}}));
  }

  void TearDown() override
  {
    // ValidityTable gives the countries the address of a rule object local to that test, so the
    // pointers are dropped before the base teardown works with the countries.
    for (const char* tag : {"AAA", "BBB"})
      Tag(tag).GetCountry()->SetRules(nullptr);
    DiplomacyWorldTest::TearDown();
  }
};

TEST_F(TradeRouteTest, ValidityTable)
{
  struct SCase
  {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> from; // goods, raw amount the from-country sends
    std::vector<std::pair<int32_t, int32_t>> to;
    bool freeGifts;
    bool valid;
  };
  // Two conditions show in the table. Without the rule, some money must flow, and one thousandth
  // is enough; and goods may not flow both ways, where an amount of one thousandth counts as none
  // and two count. Money moving both ways is no obstacle, and with the rule on both sides goods
  // may cross with no money at all.
  const std::vector<SCase> cases = {
      {"fuel against money", {{GOODS_FUEL, 5000}}, {{GOODS_MONEY, 10000}}, false, true},
      {"goods both ways", {{GOODS_FUEL, 5000}}, {{GOODS_METAL, 5000}, {GOODS_MONEY, 1000}}, false, false},
      {"goods both ways under the rule", {{GOODS_FUEL, 5000}}, {{GOODS_METAL, 5000}}, true, true},
      {"a thousandth of metal back counts as none", {{GOODS_FUEL, 5000}}, {{GOODS_METAL, 1}, {GOODS_MONEY, 1}}, false, true},
      {"two thousandths of metal back count", {{GOODS_FUEL, 5000}}, {{GOODS_METAL, 2}, {GOODS_MONEY, 1}}, false, false},
      {"no money either way", {{GOODS_FUEL, 5000}}, {}, false, false},
      {"a thousandth of money is enough", {{GOODS_FUEL, 5000}, {GOODS_MONEY, 1}}, {}, false, true},
      {"money both ways", {{GOODS_MONEY, 1000}}, {{GOODS_MONEY, 1000}}, false, true},
  };
  CRule freeGifts;
  freeGifts.SetValue(RULE_FREE_RESOURCE_GIFTS, true);
  for (const SCase& test : cases)
  {
    CTradeRoute route(Tag("AAA"), Tag("BBB"));
    // The last argument is false so that no money is priced in; the route holds the money listed
    // in the case and nothing more.
    for (const auto& [goods, raw] : test.from)
      route.SetTrade(goods, CFixedPoint::FromRaw(raw), Tag("AAA"), false);
    for (const auto& [goods, raw] : test.to)
      route.SetTrade(goods, CFixedPoint::FromRaw(raw), Tag("BBB"), false);
    Tag("AAA").GetCountry()->SetRules(test.freeGifts ? &freeGifts : nullptr);
    Tag("BBB").GetCountry()->SetRules(test.freeGifts ? &freeGifts : nullptr);
    EXPECT_EQ(route.IsValid(), test.valid) << test.name;
  }

  // The rule on one side only changes nothing.
  CTradeRoute route(Tag("AAA"), Tag("BBB"));
  // These terms include money, so the goods crossing in both directions are what makes the route
  // invalid.
  route.SetTrade(GOODS_FUEL, CFixedPoint(5), Tag("AAA"), false);
  route.SetTrade(GOODS_METAL, CFixedPoint(5), Tag("BBB"), false);
  route.SetTrade(GOODS_MONEY, CFixedPoint(1), Tag("BBB"), false);
  Tag("AAA").GetCountry()->SetRules(&freeGifts);
  Tag("BBB").GetCountry()->SetRules(nullptr);
  EXPECT_FALSE(route.IsValid());
  EXPECT_EQ(std::string(route.GetInvalidText().GetCharPtr()).find("RULE_FREE_RESOURCE_GIFTS"), std::string::npos)
      << "the rule's name is localised: " << route.GetInvalidText().GetCharPtr();
  EXPECT_FALSE(route.GetInvalidText().IsEmpty());
  // Removing the metal leaves fuel against money, which is valid, and the explanation must then be
  // empty.
  route.SetTrade(GOODS_METAL, CFixedPoint(), Tag("BBB"), false);
  EXPECT_TRUE(route.GetInvalidText().IsEmpty());
}

TEST_F(TradeRouteTest, APayerPaysTheListCostLessUpToHalfByHowWellItLikesTheSeller)
{
  // 10 metal at 2.000 each.
  for (const auto& [relation, cost] : {std::pair{0, 15000}, {200, 10000}, {-200, 20000}, {100, 12500}})
  {
    // BBB pays, so its view of AAA sets the price. The other direction gets the opposite value to
    // expose a mix-up. The list cost is 20.000 and the share paid is 0.75 - relation / 800: at 100
    // that is 0.625, or 12.500, and at 200 it is half, or 10.000. Reading the wrong side at 200
    // would give 20.000.
    Status("BBB", "AAA").SetValue(CFixedPoint(relation));
    Status("AAA", "BBB").SetValue(CFixedPoint(-relation));
    EXPECT_EQ(CTradeRoute::GetCost(GOODS_METAL, CFixedPoint(10), Tag("AAA"), Tag("BBB")).GetRaw(), cost)
        << "the payer's view of the seller: " << relation;
  }
  Status("BBB", "AAA").SetValue(CFixedPoint());
  EXPECT_EQ(CTradeRoute::GetCost(GOODS_SATELLITES, CFixedPoint(10), Tag("AAA"), Tag("BBB")).GetRaw(), 0)
      << "a category without a cost";
  // GOODS_COUNT is one past the last category and must cost nothing instead of reading beyond the
  // table.
  EXPECT_EQ(CTradeRoute::GetCost(GOODS_COUNT, CFixedPoint(10), Tag("AAA"), Tag("BBB")).GetRaw(), 0);
  // Thousandths truncated at each step: 0.001 metal costs 0.002, three quarters of it 0.0015.
  EXPECT_EQ(CTradeRoute::GetCost(GOODS_METAL, CFixedPoint::FromRaw(1), Tag("AAA"), Tag("BBB")).GetRaw(), 1);
}

TEST_F(TradeRouteTest, EditingAnAmountClearsTheReturnFlowAndPricesTheMoney)
{
  // At 200 the payer is charged half, so one metal costs exactly 1 and the money below can be read
  // straight from the amounts.
  Status("BBB", "AAA").SetValue(CFixedPoint(200));
  CTradeRoute route(Tag("AAA"), Tag("BBB"));
  // Sets up a metal flow from BBB, so the next call has something to clear.
  route.SetTrade(GOODS_METAL, CFixedPoint(3), Tag("BBB"), false);
  route.SetTrade(GOODS_METAL, CFixedPoint(10), Tag("AAA"), true);
  EXPECT_EQ(route.GetTradedToOf(GOODS_METAL), CFixedPoint()) << "metal flows one way only";
  EXPECT_EQ(route.GetTradedFromOf(GOODS_METAL), CFixedPoint(10));
  EXPECT_EQ(route.GetTradedToOf(GOODS_MONEY), CFixedPoint(10)) << "BBB pays for the metal at half price";
  EXPECT_EQ(route.GetTradedFromOf(GOODS_MONEY), CFixedPoint());

  // A zero amount leaves the other side's goods alone.
  route.SetTrade(GOODS_FUEL, CFixedPoint(2), Tag("BBB"), false);
  route.SetTrade(GOODS_FUEL, CFixedPoint(), Tag("AAA"), false);
  EXPECT_EQ(route.GetTradedToOf(GOODS_FUEL), CFixedPoint(2));

  // ChangeTrade takes the price of the change off the money the other side sends.
  CTradeRoute changed(Tag("AAA"), Tag("BBB"));
  changed.SetTrade(GOODS_MONEY, CFixedPoint(20), Tag("BBB"), false);
  // Only the difference is priced. Going from 0 to 4 metal takes 4 off the 20, leaving 16; going
  // from 4 down to 2 gives 2 back, making 18.
  changed.ChangeTrade(GOODS_METAL, CFixedPoint(4), Tag("AAA"), true);
  EXPECT_EQ(changed.GetTradedToOf(GOODS_MONEY), CFixedPoint(16));
  changed.ChangeTrade(GOODS_METAL, CFixedPoint(2), Tag("AAA"), true);
  EXPECT_EQ(changed.GetTradedToOf(GOODS_MONEY), CFixedPoint(18)) << "less metal gives money back";
  // With false as the last argument the metal goes up to 3 but the money stays at 18.
  changed.ChangeTrade(GOODS_METAL, CFixedPoint(3), Tag("AAA"), false);
  EXPECT_EQ(changed.GetTradedToOf(GOODS_MONEY), CFixedPoint(18));

  EXPECT_EQ(route.GetConvoyResponsible(), Tag("BBB")) << "the to-country pays";
  EXPECT_EQ(changed.GetConvoyResponsible(), Tag("BBB"));
  // With no money on the route there is no payer, and the responsibility falls to the
  // from-country.
  EXPECT_EQ(CTradeRoute(Tag("AAA"), Tag("BBB")).GetConvoyResponsible(), Tag("AAA"));
  // Indexes on either side of the valid range read as zero.
  EXPECT_EQ(route.GetTradedFromOf(-1), CFixedPoint());
  EXPECT_EQ(route.GetTradedToOf(GOODS_COUNT), CFixedPoint());
}

TEST_F(TradeRouteTest, TurningInactiveRecordsTheDateOnlyAfterAnActiveSpellOfMoreThan23Days)
{
  const CTorDate created = Today();
  struct SCase
  {
    int32_t hoursLater;
    bool recorded;
  };
  // The limit is strict: 23 * 24 = 552 hours is not enough, while 553 is.
  for (const SCase test : {SCase{0, false}, {23 * 24, false}, {23 * 24 + 1, true}, {400 * 24, true}})
  {
    // The clock goes back before the route is built because a new route takes the current date as
    // its starting point; an unrecorded case must still show that date.
    State().SetCurrentDate(created);
    CTradeRoute route(Tag("AAA"), Tag("BBB"));
    State().SetCurrentDate(CTorDate::FromHours(created.GetHours() + test.hoursLater));
    route.SetInactive(true);
    EXPECT_TRUE(route.IsInactive());
    EXPECT_EQ(route.GetLastInactive(), test.recorded ? Today() : created) << test.hoursLater;
  }

  // Failing again while inactive, or again within the spell, keeps the recorded date.
  State().SetCurrentDate(created);
  CTradeRoute route(Tag("AAA"), Tag("BBB"));
  // Thirty days of activity pass the limit, so this first failure is recorded and becomes the date
  // the later checks expect to keep.
  State().SetCurrentDate(CTorDate::FromHours(created.GetHours() + 30 * 24));
  route.SetInactive(true);
  const CTorDate first = Today();
  State().SetCurrentDate(CTorDate::FromHours(first.GetHours() + 60 * 24));
  route.SetInactive(true);
  EXPECT_EQ(route.GetLastInactive(), first) << "still inactive: no new spell";
  route.SetInactive(false);
  // The clock is put at ten days after the recorded date, under the 23-day limit, so turning
  // inactive again must not replace it.
  State().SetCurrentDate(CTorDate::FromHours(first.GetHours() + 10 * 24));
  route.SetInactive(true);
  EXPECT_EQ(route.GetLastInactive(), first);
}

TEST_F(TradeRouteTest, TheSaveFormKeepsTheTermsAndReadsAmountListsOfAnyLength)
{
  CTradeRoute route(Tag("AAA"), Tag("BBB"));
  // A fixed start date keeps the saved text the same on every run.
  route.Init(Tag("AAA"), Tag("BBB"), CTorDate::FromText("1937.3.4.5"));
  route.SetTrade(GOODS_FUEL, CFixedPoint::FromRaw(5500), Tag("AAA"), false);
  route.SetTrade(GOODS_MONEY, CFixedPoint(10), Tag("BBB"), false);
  // The lists hold one number per goods category, eleven in all, with fuel second and money third.
  // A raw 5500 is written as 5.500, and a route without a convoy writes no convoy entry.
  EXPECT_EQ(WrittenMembers(route), "to=\"BBB\";from=\"AAA\";trade_from={ 0.000 5.500 0.000 0.000 0.000 0.000 0.000 "
                                   "0.000 0.000 0.000 0.000 };trade_to={ 0.000 0.000 10.000 0.000 0.000 0.000 0.000 "
                                   "0.000 0.000 0.000 0.000 };first=\"AAA\";second=\"BBB\";start_date=\"1937.3.4.5\";");
  // The same route goes through the text form and the binary form, and each is read into an empty
  // route.
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    route.WriteMembers(out.Writer());
    CTradeRoute read;
    read.ReadFile(*MakeReader(out.Bytes(), binary));
    EXPECT_TRUE(read.Equals(route)) << binary;
    EXPECT_EQ(read.GetFrom(), Tag("AAA"));
    EXPECT_EQ(read.GetFirst(), Tag("AAA")) << "the parties follow the tags";
    EXPECT_EQ(read.GetSecond(), Tag("BBB"));
    EXPECT_EQ(read.GetStartDate(), route.GetStartDate());
    EXPECT_FALSE(read.HasConvoy());
  }

  CTradeRoute shortList;
  // One list is too short and the other too long for the eleven categories. The missing amounts
  // must read as zero, and the surplus one must not be written past the end.
  shortList.ReadFile(*MakeReader("from = \"BBB\" to = \"CCC\" trade_from = { 1.000 2.000 } "
                                 "trade_to = { 1 2 3 4 5 6 7 8 9 10 11 12 } convoy = { id = 7 type = 42 }\n"));
  EXPECT_EQ(shortList.GetTradedFromOf(0), CFixedPoint(1));
  EXPECT_EQ(shortList.GetTradedFromOf(1), CFixedPoint(2));
  for (int32_t goods = 2; goods < GOODS_COUNT; ++goods)
    EXPECT_EQ(shortList.GetTradedFromOf(goods), CFixedPoint()) << goods;
  EXPECT_EQ(shortList.GetTradedToOf(GOODS_COUNT - 1), CFixedPoint(11)) << "the twelfth number is dropped";
  EXPECT_EQ(shortList.GetSecond(), Tag("CCC"));
  // The id survives although no convoy can be found for it, and it is written out again on saving.
  EXPECT_EQ(shortList.GetConvoyId(), CID(CONVOY_ID_TYPE, 7));
  EXPECT_EQ(shortList.GetConvoy(), nullptr) << "no country has the convoy";
  EXPECT_NE(WrittenMembers(shortList).find("convoy="), std::string::npos);

  // The copy counts as equal though it has no convoy, so Equals does not take the convoy into
  // account.
  CTradeRoute copy(shortList);
  EXPECT_TRUE(copy.Equals(shortList));
  EXPECT_FALSE(copy.HasConvoy()) << "a copy never shares the convoy";
  EXPECT_EQ(copy.GetStartDate(), shortList.GetStartDate());
}
} // namespace
