/*
 * Checks what one call of CConvoy::DeliverDaily moves, books and returns in the sample world of
 * the convoy fixtures. The fixture reloads the defines so that port room comes out in round
 * numbers, then stocks the capital. The tests set a port's wants with Want, build a convoy with
 * Convoy, run the delivery and read back the pools, the area's used room and the country's books.
 * Used room is stored per country on the area and outlives a delivery, so the order of deliveries
 * and resets decides the amounts.
 */
#include "economy/convoy.h"

#include "log/logcategories.h"
#include "source/economy/convoydefinesworld.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Every port of ours brings 4.000: the west's five give our convoys 20.000 of room there, the capital's 4.000.
class ConvoyDeliveryTest : public ConvoyDefinesWorldTest
{
protected:
  void SetUp() override
  {
    ConvoyDefinesWorldTest::SetUp();
    // Every port passes 4.000 a day: the sample defines with a naval base factor of 0 (4.000 a level), and the
    // node, still the best port of the areas as built, at level 1 like the others.
    std::ifstream in(std::string(KESTREL_DATA_DIR) + "/common/defines.lua", std::ios::binary);
    // The file is read in binary so that the tabs and line ends survive; the line to replace has
    // to match to the character, and the assertion below stops the test when it does not.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string factor = "\t\tNAVAL_BASE_LOG_FACTOR = 1.5,";
    const size_t at = text.find(factor);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, factor.size(), "\t\tNAVAL_BASE_LOG_FACTOR = 0,");
    // The edited copy goes below m_Write, which leaves the sample file in the data directory as it
    // is for other tests.
    std::filesystem::create_directories(m_Write / "common");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadDefines reads the defines again.
    std::ofstream(m_Write / "common" / "defines.lua", std::ios::binary) << text;
    // The base SetUp has already loaded the unedited defines; they are dropped first so that the
    // second load starts afresh.
    DestroyDefines();
    ASSERT_TRUE(LoadDefines());
    Province(NODE).SetNavalBaseLevel(CFixedPoint(1));
    Stock(Province(CAPITAL), 100, 100);
  }

  // Overwrites both amounts rather than adding to them, so it also serves to empty a pool between
  // deliveries.
  static void Stock(CProvince& province, int supplies, int fuel)
  {
    province.GetPool().Set(GOODS_SUPPLIES, CFixedPoint(supplies));
    province.GetPool().Set(GOODS_FUEL, CFixedPoint(fuel));
  }

  // The port supplies itself and wants a month of the daily demands (30 days), less what it holds.
  void Want(int32_t id, CFixedPoint dailySupplies, CFixedPoint dailyFuel)
  {
    // Amounts are fixed point in thousandths: a daily demand of raw 200 is 0.200, which over 30
    // days makes 6 wanted by an empty port, and raw 600 makes 18.
    Province(id).SetSupplierProvince(id);
    Province(id).SetDailyDemands(dailySupplies, dailyFuel);
  }

  CFixedPoint Used(int32_t id) { return AreaOf(id).GetUsedConvoyEfficiency(m_Us.GetIndex()); }
};

TEST_F(ConvoyDeliveryTest, TheSecondConvoyIntoAnAreaSeesTheFirstsCapacityAsUsed)
{
  Want(1, CFixedPoint::FromRaw(200), CFixedPoint());
  Want(2, CFixedPoint::FromRaw(600), CFixedPoint());
  CConvoy& first = Convoy(CAPITAL, 1, true, 1);
  CConvoy& second = Convoy(CAPITAL, 2, true, 1);
  // The amounts below rest on this room of 20, five ports at 4 apiece, so the test stops here if
  // the defines gave another figure.
  ASSERT_EQ(West().GetConvoyAreaEfficiency(m_Us.GetIndex()), CFixedPoint(20));
  first.DeliverDaily();
  EXPECT_EQ(first.GetDaily().Get(GOODS_SUPPLIES), CFixedPoint(6)) << "what the port wants";
  EXPECT_EQ(Used(1), CFixedPoint(6));
  second.DeliverDaily();
  EXPECT_EQ(second.GetDaily().Get(GOODS_SUPPLIES), CFixedPoint(14)) << "20 less the first's 6, below the 18 wanted";
  EXPECT_EQ(Used(1), CFixedPoint(14)) << "the stored figure is the second's own";
  EXPECT_EQ(second.GetDaily().Get(GOODS_FUEL), CFixedPoint()) << "no fuel wanted";

  EXPECT_EQ(Province(CAPITAL).GetPool().Get(GOODS_SUPPLIES), CFixedPoint(80));
  EXPECT_EQ(Province(2).GetPool().Get(GOODS_SUPPLIES), CFixedPoint(14));
  EXPECT_EQ(Province(2).GetThroughputPool().Get(GOODS_SUPPLIES), CFixedPoint(14));
  EXPECT_EQ(Us().GetConvoyedOut().Get(GOODS_SUPPLIES), CFixedPoint(20));
  EXPECT_EQ(Us().GetConvoyedIn().Get(GOODS_SUPPLIES), CFixedPoint(20));
  // 0.1 per good moved and path entry.
  const int firstEntries = static_cast<int>(first.GetPath().size());
  const int secondEntries = static_cast<int>(second.GetPath().size());
  // Raw 600 is a tenth of the 6 moved and raw 1400 a tenth of the 14, each multiplied by the
  // length of that convoy's own path.
  EXPECT_EQ(Us().GetConvoyLeasing().Get(GOODS_MONEY),
            CFixedPoint::FromRaw(600) * firstEntries + CFixedPoint::FromRaw(1400) * secondEntries);
}

TEST_F(ConvoyDeliveryTest, TheDaysResetFreesTheRoomOfItsCountryOnlyAndAddsNoEntry)
{
  Want(1, CFixedPoint::FromRaw(200), CFixedPoint());
  CConvoy& convoy = Convoy(CAPITAL, 1, true, 1);
  const int32_t other = m_Other.GetIndex();
  // The other country's 3 must not count against our room: 20 less our 17 leaves 3, where counting
  // both would leave none.
  West().SetUsedConvoyEfficiency(other, CFixedPoint(3));
  West().SetUsedConvoyEfficiency(m_Us.GetIndex(), CFixedPoint(17));
  convoy.DeliverDaily();
  EXPECT_EQ(convoy.GetDaily().Get(GOODS_SUPPLIES), CFixedPoint(3)) << "the 3 left of the area's 20";
  West().ResetUsedConvoyEfficiency(m_Us.GetIndex());
  EXPECT_EQ(Used(1), CFixedPoint());
  EXPECT_EQ(West().GetUsedConvoyEfficiency(other), CFixedPoint(3)) << "another country's room stays used";
  // The port still holds the 3 just delivered, which would cut its want from 6 to 3 and hide
  // whether the room was freed.
  Stock(Province(1), 0, 0);
  convoy.DeliverDaily();
  EXPECT_EQ(convoy.GetDaily().Get(GOODS_SUPPLIES), CFixedPoint(6)) << "the next day's convoy has the whole room again";

  COwnerArea& capital = AreaOf(CAPITAL);
  ASSERT_TRUE(capital.GetUsedConvoyEfficiency().empty());
  capital.ResetUsedConvoyEfficiency(m_Us.GetIndex());
  EXPECT_TRUE(capital.GetUsedConvoyEfficiency().empty()) << "an area no convoy entered stays without an entry";
  EXPECT_EQ(capital.GetUsedConvoyEfficiency(m_Us.GetIndex()), CFixedPoint());
}

TEST_F(ConvoyDeliveryTest, ARemoteStartGivesFromItsOwnPoolUncappedIntoTheReceiversStockpile)
{
  // SetUp put 100 in the capital, more than the 30 it will want, so without emptying it there
  // would be nothing to deliver.
  Stock(Province(CAPITAL), 0, 0);
  Stock(Province(2), 50, 0);
  Want(CAPITAL, CFixedPoint(1), CFixedPoint());
  CConvoy& convoy = Convoy(2, CAPITAL, true, 1);
  ASSERT_EQ(AreaOf(CAPITAL).GetConvoyAreaEfficiency(m_Us.GetIndex()), CFixedPoint(4));
  convoy.DeliverDaily();
  EXPECT_EQ(convoy.GetDaily().Get(GOODS_SUPPLIES), CFixedPoint(30)) << "the 30 wanted, not the area's 4";
  EXPECT_EQ(Province(2).GetPool().Get(GOODS_SUPPLIES), CFixedPoint(20));
  EXPECT_EQ(Us().GetPool().Get(GOODS_SUPPLIES), CFixedPoint(30));
  EXPECT_EQ(Us().GetConvoyedIn().Get(GOODS_SUPPLIES), CFixedPoint(30));
  EXPECT_EQ(Us().GetConvoyedOut().Get(GOODS_SUPPLIES), CFixedPoint()) << "a remote start books nothing out";
  EXPECT_EQ(Province(CAPITAL).GetThroughputPool().Get(GOODS_SUPPLIES), CFixedPoint(30));
}

TEST_F(ConvoyDeliveryTest, CargoFlagsWantedAmountsAndTheShipsBoundWhatMoves)
{
  Province(CAPITAL).GetPool().Set(GOODS_METAL, CFixedPoint(50));
  struct SCase
  {
    const char* name;
    bool supply;
    int32_t transports;
    CFixedPoint wanted;
    CFixedPoint supplies, fuel, metal;
  };
  // The trade convoy carries the raw materials alone, and only its supplies and fuel are bounded by the wanted
  // amounts; the room in the area (their sum, 18 where 9 of each are wanted) bounds every good.
  const SCase cases[] = {
      {"trade convoy, nothing wanted", false, 1, CFixedPoint(), CFixedPoint(), CFixedPoint(), CFixedPoint()},
      {"trade convoy", false, 1, CFixedPoint::FromRaw(300), CFixedPoint(), CFixedPoint(), CFixedPoint(18)},
      {"supply convoy", true, 1, CFixedPoint::FromRaw(300), CFixedPoint(9), CFixedPoint(9), CFixedPoint()},
      {"supply convoy with no transports", true, 0, CFixedPoint::FromRaw(300), CFixedPoint(), CFixedPoint(),
       CFixedPoint()},
  };
  for (const SCase& test : cases)
  {
    // The country and the area are shared by the cases: leasing left from an earlier one would
    // pass for this convoy's, and room already used would lower what it can move.
    Us().GetConvoyLeasing().Clear();
    West().SetUsedConvoyEfficiency(m_Us.GetIndex(), CFixedPoint());
    Want(1, test.wanted, test.wanted);
    CConvoy& convoy = Convoy(CAPITAL, 1, test.supply, test.transports);
    // The cargo depends on this flag as well as on the supply flag given at creation, so the two
    // are kept opposite.
    convoy.SetInTrade(!test.supply);
    convoy.DeliverDaily();
    EXPECT_EQ(convoy.GetDaily().Get(GOODS_SUPPLIES), test.supplies) << test.name;
    EXPECT_EQ(convoy.GetDaily().Get(GOODS_FUEL), test.fuel) << test.name;
    EXPECT_EQ(convoy.GetDaily().Get(GOODS_METAL), test.metal) << test.name;
    const bool moved = test.supplies + test.fuel + test.metal > CFixedPoint();
    EXPECT_EQ(Us().GetConvoyLeasing().Get(GOODS_MONEY) > CFixedPoint(), moved) << test.name;
    // The convoy stays in the country's list while later cases run; without transports it can
    // carry nothing more.
    convoy.SetTransports(0);
  }
}

TEST_F(ConvoyDeliveryTest, TheRouteIsSearchedAgainOnTheDayAfterARaidOnly)
{
  ScopedLogSettings settings("debug_log = yes");
  CConvoy& convoy = Convoy(CAPITAL, 1, true, 3);
  convoy.OnAttacked(1, 0, m_Other, &Province(MIDDLE_SEA));
  // Counting runs a real delivery, so the helper is called once for each day tested. The log is
  // recorded for that one delivery, which keeps the searches of separate days apart.
  auto searches = [&convoy]
  {
    RecordingLog log({LOG_VAK_DEBUG});
    convoy.DeliverDaily();
    int32_t count = 0;
    for (const SLoggedLine& line : log.Lines())
      count += line.text.find("***recalculation ok") != std::string::npos ? 1 : 0;
    return count;
  };
  EXPECT_EQ(searches(), 0) << "the day of the raid";
  PassDays(1);
  EXPECT_EQ(searches(), 1) << "the day after";
  PassDays(1);
  EXPECT_EQ(searches(), 0) << "two days after";
}
} // namespace

TEST_F(ConvoyDeliveryTest, TheDeliveryTellsTheRouteTestsAnswerOnlyWhileItHolds)
{
  using EAnswer = CConvoy::ERouteAnswer;
  struct SCase
  {
    const char* name;
    int32_t transports;
    bool blockaded;
    bool raidedYesterday;
    EAnswer answer;
  };
  // Without transports the delivery asks nothing; after a raid the route it asked about is searched again.
  const SCase cases[] = {
      {"open route", 1, false, false, EAnswer::OPEN},
      {"blockaded end port", 1, true, false, EAnswer::BLOCKED},
      {"no transports", 0, false, false, EAnswer::UNKNOWN},
      {"raided the day before", 3, false, true, EAnswer::UNKNOWN},
  };
  for (const SCase& test : cases)
  {
    Want(1, CFixedPoint::FromRaw(300), CFixedPoint());
    CConvoy& convoy = Convoy(CAPITAL, 1, true, test.transports);
    // The blockade comes after the convoy is created, so the route was searched with the port
    // still open and the delivery itself has to notice the change.
    Province(1).SetBlockaded(test.blockaded);
    if (test.raidedYesterday)
    {
      convoy.OnAttacked(1, 0, m_Other, &Province(MIDDLE_SEA));
      // This moves the world's date for good, which is harmless to the other cases because the
      // raided one runs last.
      PassDays(1);
    }
    const EAnswer answer = convoy.DeliverDaily();
    EXPECT_EQ(answer, test.answer) << test.name;
    // UNKNOWN claims nothing about the route, so there is no answer to compare; the other two have
    // to agree with a direct test of the route made right after the delivery.
    if (answer != EAnswer::UNKNOWN)
      EXPECT_EQ(convoy.IsRouteBlocked(), answer == EAnswer::BLOCKED) << test.name;
    // The cases share the port, and a blockade left on it would block the routes of those that
    // follow.
    Province(1).SetBlockaded(false);
  }
}
