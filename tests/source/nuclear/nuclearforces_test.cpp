// A country's nuclear forces: running totals booked month by month, the records saved and read back, the launches
// counted against each country, and the share of the stock with which the forces answer an enemy's missiles.
#include "nuclear/nuclearforces.h"

#include "nuclear/nuclearstrikes.h"
#include "script/membervisitor.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
CTorDate Date(const char* text) { return CTorDate::FromText(text); }

using Records = std::map<int32_t, std::vector<int32_t>>;

TEST(NuclearForcesTest, RecordedChangesAddUpByCalendarMonthAndUnrecordedOnesOnlyMoveTheCounters)
{
  // The extra parentheses make this a variable; without them it would declare a function.
  CNuclearForces forces((CCountryTag()));
  const CTorDate early = Date("1962.1.3.0");
  const CTorDate late = Date("1962.1.28.12");
  const CTorDate february = Date("1962.2.1.0");
  forces.AddICBMs(3, &early);
  forces.AddICBMs(-1, &late);
  forces.AddSilos(1, &february);
  forces.AddSLBMs(-1);
  forces.AddNukes(2);
  forces.AddBombers(4, &february);
  forces.AddBoomers(1, &early);
  forces.AddNuclearPower(CFixedPoint::FromRaw(600), &early);
  forces.AddNuclearPower(CFixedPoint::FromRaw(400), &february);
  // A month's key is year × 100 + month counted from 0, so January 1962 is 196200. In a record
  // ICBMs stand at index 0, silos at 3, boomers at 4, bombers at 5 and nuclear power at 6.
  // January's 3 and -1 ICBMs add up to 2.
  EXPECT_EQ(forces.GetMonthlyRecords(), (Records{{196200, {2, 0, 0, 0, 1, 0, 1}}, {196201, {0, 0, 0, 1, 0, 4, 0}}}))
      << "0.6 rounds to 1, 0.4 to 0; the unrecorded submarine missile and bombs book nothing";
  EXPECT_EQ(forces.GetICBMs(), 2);
  EXPECT_EQ(forces.GetSLBMs(), -1) << "nothing clamps the totals";
  // ICBMs, submarine missiles and bombs together: 3.
  EXPECT_EQ(forces.GetWarheads(), 2 - 1 + 2);
  // One silo, one boomer and four bombers: 6.
  EXPECT_EQ(forces.GetTotalPlatforms(), 1 + 1 + 4);
  // The total keeps the fractions that the monthly records round away: 0.6 + 0.4 is exactly 1.
  EXPECT_EQ(forces.GetNuclearPower(), CFixedPoint::One());
  // December counts as 11.
  EXPECT_EQ(CNuclearForces::GetMonthKey(Date("1962.12.31.23")), 196211);

  forces.Reset();
  EXPECT_TRUE(forces.GetMonthlyRecords().empty());
  EXPECT_EQ(forces.GetTotalPlatforms() + forces.GetWarheads(), 0);
  EXPECT_EQ(forces.GetTargetSelection(), NUCLEAR_STRIKE_ALL);
  EXPECT_FALSE(forces.HasHistoryToWrite()) << "a new game's country writes no nuclear history";
}

TEST(NuclearForcesTest, TheRecordsAndTheLastAttackerReadBackFromBothForms)
{
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    CNuclearForces forces((CCountryTag()));
    const CTorDate march = Date("1962.3.10.0");
    const CTorDate june = Date("1963.6.1.0");
    forces.AddICBMs(2, &march);
    forces.AddNuclearPower(CFixedPoint(12), &march);
    forces.AddBoomers(-3, &june);
    MemoryWriter out(binary);
    forces.WriteMembers(out.Writer());
    // One block for each month, in rising order of the keys: 196202 is March 1962 and 196305 is
    // June 1963. A negative change keeps its sign.
    if (!binary)
      EXPECT_EQ(out.Bytes(), "196202={ 2 0 0 0 0 0 12 }\n196305={ 0 0 0 0 -3 0 0 }\n");
    CNuclearForces copy((CCountryTag()));
    std::unique_ptr<ScriptReader> reader = MakeReader(out.Bytes(), binary);
    // Each month is a key at the top level, so the entries go one at a time to ReadHistoryEntry,
    // which gets the token's type as well as its text.
    ReadFileMembers(*reader, [&copy](ScriptReader& in, const ScriptToken& key)
                    { copy.ReadHistoryEntry(in, key.GetType(), key.GetString()); });
    EXPECT_EQ(copy.GetMonthlyRecords(), forces.GetMonthlyRecords());
  }
}

TEST(NuclearForcesTest, LaunchesAreCountedPerCountryAndAskingMakesNoLaunch)
{
  CNuclearForces forces((CCountryTag()));
  const CCountryTag other = CCountryTag("XYZ", 3);
  EXPECT_FALSE(forces.HasLaunchedTo(other));
  // Asking for the number makes an entry with a count of 0, so HasLaunchedTo has to go by the
  // count and not by whether an entry exists.
  EXPECT_EQ(forces.NumOfMissilesLaunchedTo(other), 0);
  EXPECT_FALSE(forces.HasLaunchedTo(other)) << "the entry made by asking holds no launch";
  forces.CountLaunchAgainst(other);
  forces.CountLaunchAgainst(other);
  EXPECT_TRUE(forces.HasLaunchedTo(other));
  EXPECT_EQ(forces.NumOfMissilesLaunchedTo(other), 2);
}

// Submarines first, then silos, then bombers, each share (stock ÷ all missiles counted) × the enemy's missiles.
TEST(NuclearForcesTest, TheAnswerToAnEnemysMissilesIsSharedFromTheStockSubmarinesFirst)
{
  struct SCase
  {
    const char* what;
    int32_t slbms, icbms, nukes, total, missiles;
    CNuclearForces::SResponse expected;
  };
  // The division comes first and in whole numbers, and the result is limited to the enemy's
  // missiles. For the larger enemy of two, the submarines give 2 ÷ 4 = 0, times 3 is 0; the silos
  // give 8 ÷ 4 = 2, times 3 is 6, limited to 3. The two rows with a total of 4 are enemies with 1
  // and 3 missiles. A total of 0 gives no answer at all, whatever the stock.
  const SCase cases[] = {
      {"the submarines' share covers all", 10, 4, 0, 3, 3, {3, 0, 0}},
      {"the smaller enemy of two: no submarine share, the silos answer", 2, 8, 0, 4, 1, {0, 1, 0}},
      {"the larger enemy of two", 2, 8, 0, 4, 3, {0, 3, 0}},
      {"submarines before silos and bombers", 4, 4, 9, 4, 3, {3, 0, 0}},
      {"silos before bombers", 0, 3, 9, 3, 4, {0, 4, 0}},
      {"bombers when neither missile kind has a share", 1, 1, 6, 2, 2, {0, 0, 2}},
      {"stock below the count in every kind", 2, 2, 2, 3, 3, {0, 0, 0}},
      {"nothing counted", 9, 9, 9, 0, 0, {0, 0, 0}},
  };

  for (const SCase& c : cases)
    EXPECT_EQ(CNuclearForces::SplitResponse(c.slbms, c.icbms, c.nukes, c.total, c.missiles), c.expected) << c.what;
}
} // namespace
