/*
 * Checks how a country records strategic warfare events and turns them into impact values. An
 * added event is weighed by the owner's economy rating and stored with its date, the running value
 * is capped at 2.000 either way, and the daily update drops old entries and sums the rest. The
 * tests follow this path through the tooltip and through saving and loading, and show where
 * guerrilla and nuke events differ from the other kinds.
 */
#include "espionage/strategicwarfare.h"

#include "country/country.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class StrategicWarfareTest : public ::testing::Test
{
protected:
  void SetUp() override { MakeCountryTable({"AAA"}); }
  void TearDown() override
  {
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
  }

  static CCountry& Owner() { return *CCountryDataBase::GetInstance()->GetCountry(1); }
  static CStrategicWarfare& Warfare() { return Owner().GetStrategicWarfare(); }
  // Gives a time counted in hours from one fixed date, so the tests can work with ages alone.
  static CTorDate At(int32_t hours)
  {
    CTorDate date = CTorDate::FromText("1941.3.1.0");
    date.SetHours(date.GetHours() + hours);
    return date;
  }
  static CFixedPoint Fp(int32_t raw) { return CFixedPoint::FromRaw(raw); }
  static std::string Members(const CStrategicWarfare& warfare, bool binary)
  {
    MemoryWriter out(binary);
    warfare.WriteMembers(out.Writer());
    return out.Bytes();
  }
};
} // namespace

TEST_F(StrategicWarfareTest, AnEventIsWeighedByTheEconomyRatingAndTheValueCapped)
{
  struct SCase
  {
    const char* name;
    int32_t rating;
    int32_t amount;
    int32_t weighed;
  } cases[] = {
      {"a rating of 0 weighs 0.100", 0, 1000, 100},
      {"a negative rating weighs 0.100", -5000, 1000, 100},
      {"below 10.000 weighs 0.100", 9000, 1000, 100},
      {"45.000 weighs 0.450", 45000, 1000, 450},
      {"100.000 weighs 1", 100000, -1500, -1500},
      {"1000.000 and more weigh 10.000", 2000000, 150, 1500},
      {"the product is cut toward zero", 45000, -3, -1},
  };
  for (const SCase& c : cases)
  {
    Warfare().Clear();
    Owner().SetEconomyRating(Fp(c.rating));
    Warfare().AddConvoy(Fp(c.amount), At(0));
    ASSERT_EQ(Warfare().GetEntries(CStrategicWarfare::CONVOY).size(), 1u) << c.name;
    EXPECT_EQ(Warfare().GetEntries(CStrategicWarfare::CONVOY)[0].amount, Fp(c.weighed)) << c.name;
    EXPECT_EQ(Warfare().GetConvoyImpact(), Fp(c.weighed)) << c.name;
  }

  // Two records of 1.500 at weight 1: the value is capped at once, the entries keep 3.000, and the daily
  // update recomputes the capped sum.
  Warfare().Clear();
  Owner().SetEconomyRating(CFixedPoint(100));
  Warfare().AddBombing(Fp(1500), At(0));
  Warfare().AddBombing(Fp(1500), At(1));
  EXPECT_EQ(Warfare().GetBombingImpact(), Fp(2000));
  Warfare().AddBombing(Fp(-5000), At(2));
  EXPECT_EQ(Warfare().GetBombingImpact(), Fp(-2000)) << "the running value, capped from 2.000 - 5.000";
  // The update starts from the entries, not from the running value: 1.500 + 1.500 - 5.000 =
  // -2.000, the same figure by another way.
  Warfare().Update(At(3));
  EXPECT_EQ(Warfare().GetBombingImpact(), Fp(-2000)) << "the sum of -2.000";
  Warfare().AddGuerrilla(Fp(700), At(0));
  Warfare().AddNuke(Fp(-300), At(0));
  EXPECT_EQ(Warfare().GetGuerrillaImpact(), Fp(700));
  EXPECT_EQ(Warfare().GetNukeImpact(), Fp(-300));
  Warfare().Clear();
  EXPECT_EQ(Warfare().GetBombingImpact(), CFixedPoint());
  EXPECT_EQ(Warfare().GetGuerrillaImpact(), Fp(700)) << "guerrilla and nuke are not cleared";
}

// A week is 168 hours: an entry of exactly that age stays, and one an hour older leaves.
TEST_F(StrategicWarfareTest, EntriesOlderThanAWeekLeaveFromTheFrontOnly)
{
  Owner().SetEconomyRating(CFixedPoint(100));
  struct SCase
  {
    int32_t age;
    bool kept;
  } cases[] = {{168, true}, {169, false}, {0, true}};
  for (const SCase& c : cases)
  {
    Warfare().Clear();
    Warfare().AddAllies(Fp(500), At(1000 - c.age));
    Warfare().Update(At(1000));
    EXPECT_EQ(Warfare().GetEntries(CStrategicWarfare::ALLIES).size(), c.kept ? 1u : 0u) << c.age;
    EXPECT_EQ(Warfare().GetAlliesImpact(), c.kept ? Fp(500) : CFixedPoint()) << c.age;
  }

  // An old entry behind a newer one stays; guerrilla events never leave.
  Warfare().Clear();
  // The front entry is 100 hours old and stops the pruning, so the one behind it stays at 500
  // hours and both still count: 0.100 + 0.200 = 0.300.
  Warfare().AddConvoy(Fp(100), At(900));
  Warfare().AddConvoy(Fp(200), At(500));
  Warfare().AddGuerrilla(Fp(300), At(0));
  Warfare().Update(At(1000));
  EXPECT_EQ(Warfare().GetEntries(CStrategicWarfare::CONVOY).size(), 2u);
  EXPECT_EQ(Warfare().GetConvoyImpact(), Fp(300));
  EXPECT_EQ(Warfare().GetGuerrillaImpact(), Fp(300));
}

TEST_F(StrategicWarfareTest, TheTooltipCountsAndSumsTheGoodAndTheEvilEntries)
{
  ScopedTexts texts("POL_SW_BOM;$GOOD$ $EVIL$ $GSC$ $ESC$ $CAP$;\n");
  Owner().SetEconomyRating(CFixedPoint(100));
  for (const int32_t amount : {500, -250, 0})
    Warfare().AddBombing(Fp(amount), At(0));
  // An amount of 0 counts among the evil entries, which gives 1 good and 2 evil with sums of 0.50
  // and -0.25, followed by the cap.
  EXPECT_EQ(Warfare().GetTooltip(CStrategicWarfare::BOMBING), CString("1 2 0.50 -0.25 2.0"));
}

TEST_F(StrategicWarfareTest, TheSavedEntriesGiveTheValuesBackWithoutPruningAndWithoutTheUnsavedKinds)
{
  Owner().SetEconomyRating(CFixedPoint(100));
  Warfare().AddAllies(Fp(-250), At(0));
  Warfare().AddConvoy(Fp(1500), At(1));
  Warfare().AddConvoy(Fp(1500), At(2));
  Warfare().AddGuerrilla(Fp(900), At(0));
  for (const bool binary : {false, true})
  {
    const std::string written = Members(Warfare(), binary);
    CStrategicWarfare read(Owner().GetCountryTag());
    read.ReadFile(*MakeReader(written, binary));
    // The value is rebuilt from both entries, 3.000 in sum, and capped again on reading.
    EXPECT_EQ(read.GetConvoyImpact(), Fp(2000)) << binary;
    EXPECT_EQ(read.GetAlliesImpact(), Fp(-250)) << binary;
    EXPECT_EQ(read.GetBombingImpact(), CFixedPoint()) << binary;
    EXPECT_EQ(read.GetGuerrillaImpact(), CFixedPoint()) << binary;
    EXPECT_EQ(read.GetEntries(CStrategicWarfare::CONVOY), Warfare().GetEntries(CStrategicWarfare::CONVOY)) << binary;
    // Writing the loaded object again must give the same bytes, in text and in binary form.
    EXPECT_EQ(Members(read, binary), written) << binary;
  }

  // The older form's impact values are passed over: the entries alone give the values.
  CStrategicWarfare older(Owner().GetCountryTag());
  older.ReadFile(*MakeReader("strat_convoy_impact = 1.5 alliance = { \"1941.1.1.0\" = 0.25 }"));
  // No convoy entry was read, so the 1.5 in the text leaves no trace.
  EXPECT_EQ(older.GetConvoyImpact(), CFixedPoint());
  EXPECT_EQ(older.GetAlliesImpact(), Fp(250));
}
