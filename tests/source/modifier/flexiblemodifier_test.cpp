/*
 * Tests CFlexibleModifier, a store of values under free text keys that keeps one total entry for
 * each key beside the list of contributions. Values come in through AddValue, AddEntry, Add or a
 * script block, and a timed one leaves when ExpireEntries finds that its end has come. The tests
 * move the shared date m_Today by hand and call ExpireEntries after it, because a total follows
 * the date only through that call. Values are fixed-point thousandths, so a raw 250 is 0.25. The
 * tooltip tests also rely on the technology, folder and building that the fixture registers.
 */
#include "modifier/flexiblemodifier.h"

#include "economy/economybuildings.h"
#include "modifier/modifier.h"
#include "modifiertest_local.h"
#include "script/keywords.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "technology/technology.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Fixture that fills the global databases in which display names are looked up. It offers two ways
// to make an entry: ReadEntry goes through the steps of the script reader with its timing, Typed
// sets value and type directly.
class FlexibleModifierTest : public ModifierTestBase
{
protected:
  void SetUp() override
  {
    ModifierTestBase::SetUp();
    CTechnologyDataBase::GetInstance()->AddTechnology("rocketry");
    CTechnologyDataBase::GetInstance()->AddFolder("naval");
    CEconomyBuildingTemplateDataBase::GetInstance()->Load(MakeReader("steel = { }"));
  }
  void TearDown() override
  {
    // The databases are singletons that outlive the test, so what SetUp added has to go, or the
    // next test would start with it.
    CTechnologyDataBase::GetInstance()->Clear();
    CEconomyBuildingTemplateDataBase::GetInstance()->Clear();
    ModifierTestBase::TearDown();
  }

  // An entry as the reader leaves it: members set, then the timing worked out.
  static std::unique_ptr<CFlexibleModifierEntry> ReadEntry(const char* key, double value, const char* start,
                                                           const char* end, int32_t duration)
  {
    // A null start or end leaves that date unset, and the tests pass -1 for no duration. AfterRead
    // must come last: it works out the end from start and duration, counting from today when there
    // is no start.
    auto entry = std::make_unique<CFlexibleModifierEntry>(key);
    entry->SetReadValue(CFixedPoint(value));
    if (start != nullptr)
      entry->SetStart(CTorDate::FromText(start));
    if (end != nullptr)
      entry->SetEnd(CTorDate::FromText(end));
    entry->SetDuration(duration);
    entry->AfterRead();
    return entry;
  }

  static std::unique_ptr<CFlexibleModifierEntry> Typed(const char* key, double value, const char* type)
  {
    auto entry = std::make_unique<CFlexibleModifierEntry>(key, CFixedPoint(value));
    entry->SetType(FindKeyword(type));
    return entry;
  }
};

// The reader's reports (the engine's error category), one per block with errors.
std::vector<std::string> Reports(const RecordingLog& log) { return log.Texts(LOG_KESTREL_ERROR); }

// The text is the inside of a flexible modifier block, without outer braces. Reading adds to what
// the modifier already holds.
void Read(CFlexibleModifier& flexible, const std::string& block) { flexible.ReadFile(*MakeReader(block)); }

std::string Line(const std::string& name, const char* colour, const char* value)
{
  // The byte A7 begins a colour code: the letter after it picks the colour, and an exclamation
  // mark ends it.
  return name + ": \xA7" + colour + value + "%\xA7!";
}
} // namespace

TEST_F(FlexibleModifierTest, LookUpAndAdd)
{
  // Asking for a key that was not added answers 0 or an empty text and must not create the key,
  // which is why IsEmpty is asked after the two look-ups.
  CFlexibleModifier flexible;
  EXPECT_EQ(flexible.GetValue("rocketry_cost"), CFixedPoint());
  EXPECT_EQ(flexible.GetKeyText("rocketry_cost").GetString(), "");
  EXPECT_TRUE(flexible.IsEmpty());

  flexible.AddValue("rocketry_cost", CFixedPoint(0.1));
  flexible.AddValue("rocketry_cost", CFixedPoint(-0.1));
  // 0.1 and -0.1 cancel to 0, yet the key stays and both contributions are kept.
  EXPECT_EQ(flexible.GetValue("rocketry_cost"), CFixedPoint());
  EXPECT_EQ(flexible.GetKeyCount(), 1);
  EXPECT_EQ(flexible.GetContributions().GetSize(), 2);
  // Keys compare exactly.
  flexible.AddValue("Rocketry_cost", CFixedPoint(0.2));
  EXPECT_EQ(flexible.GetValue("Rocketry_cost"), CFixedPoint(0.2));
  EXPECT_EQ(flexible.GetValue("rocketry_cost"), CFixedPoint());

  // A zero total stays until something expires.
  flexible.ExpireEntries();
  EXPECT_EQ(flexible.GetKeyCount(), 2);

  // Scale works on the totals only: 0.2 x 0.5 = 0.1 for the key, while the contribution at the
  // tail keeps the 0.2 it was added with.
  flexible.Scale(CFixedPoint(0.5));
  EXPECT_EQ(flexible.GetValue("Rocketry_cost"), CFixedPoint(0.1));
  EXPECT_EQ(flexible.GetContributions().GetTailData()->GetValue(), CFixedPoint(0.2));
}

TEST_F(FlexibleModifierTest, AddAndSubtractFlexibleModifiers)
{
  CFlexibleModifier a;
  a.AddValue("x", CFixedPoint(0.1));
  CFlexibleModifier b;
  b.AddValue("x", CFixedPoint(0.05));
  b.AddValue("y", CFixedPoint(0.2));

  CFlexibleModifier empty;
  a.Add(empty);
  EXPECT_EQ(a.GetKeyCount(), 1);
  EXPECT_EQ(a.GetContributions().GetSize(), 1);

  a.Add(b);
  EXPECT_EQ(a.GetValue("x"), CFixedPoint(0.15));
  EXPECT_EQ(a.GetValue("y"), CFixedPoint(0.2));
  // Only the new key adds a contribution.
  EXPECT_EQ(a.GetContributions().GetSize(), 2);

  // Subtract takes the totals of b away again: 0.15 - 0.05 = 0.1 and 0.2 - 0.2 = 0.
  a.Subtract(b);
  EXPECT_EQ(a.GetValue("x"), CFixedPoint(0.1));
  EXPECT_EQ(a.GetValue("y"), CFixedPoint());

  // A timed key this one lacks comes in with the other's current value taken away: 0 while not active.
  CFlexibleModifier timed;
  // Today is 1936.1.1, so this entry has not begun, while the next one has been running for a
  // year.
  timed.AddEntry(std::make_unique<CFlexibleModifierEntry>("later", CFixedPoint(0.3), CTorDate::FromText("1936.2.1"),
                                                          CTorDate::FromText("1936.3.1")));
  timed.AddEntry(std::make_unique<CFlexibleModifierEntry>("now", CFixedPoint(0.3), CTorDate::FromText("1935.1.1"),
                                                          CTorDate::FromText("1936.3.1")));
  CFlexibleModifier c;
  // c holds neither key, so both are created from the other's current values: 0 for the one that
  // waits, 0 - 0.3 = -0.3 for the one that runs.
  c.Subtract(timed);
  ASSERT_NE(c.FindEntry("later"), nullptr);
  EXPECT_EQ(c.FindEntry("later")->GetValue(), CFixedPoint());
  EXPECT_EQ(c.GetValue("now"), CFixedPoint(-0.3));
}

TEST_F(FlexibleModifierTest, CopiesAreSeparate)
{
  CFlexibleModifier a;
  a.AddValue("x", CFixedPoint(0.1));
  a.AddValue("x", CFixedPoint(0.2));
  // The copy takes over the totals and not their history: the contributions 0.1 and 0.2 become a
  // single one of 0.3.
  CFlexibleModifier b(a);
  EXPECT_EQ(b.GetValue("x"), CFixedPoint(0.3));
  EXPECT_EQ(b.GetContributions().GetSize(), 1);
  b.AddValue("x", CFixedPoint(1));
  EXPECT_EQ(a.GetValue("x"), CFixedPoint(0.3));
  // The total of x is now 1.3, but the copied contribution still reads 0.3. The two are separate
  // objects, so changing a total must not rewrite the list.
  EXPECT_EQ(b.GetContributions().GetHeadData()->GetValue(), CFixedPoint(0.3));
  EXPECT_NE(b.FindEntry("x"), b.GetContributions().GetHeadData());

  // CopyEntries replaces the value b held: x goes from 1.3 to 0.3, not to 1.6.
  b.CopyEntries(a);
  EXPECT_EQ(b.GetValue("x"), CFixedPoint(0.3));
  b.Clear();
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(b.GetContributions().GetSize(), 0);
}

TEST_F(FlexibleModifierTest, DurationEndsOnItsDay)
{
  CFlexibleModifier flexible;
  // No start is given, so the 30 days count from today and the entry has started at once: 1
  // January plus 30 days is 31 January, hour 0.
  auto entry = ReadEntry("x", 0.25, nullptr, nullptr, 30);
  EXPECT_TRUE(entry->IsTimed());
  EXPECT_TRUE(entry->IsStarted());
  EXPECT_EQ(entry->GetStart(), CTorDate::FromText("1936.1.1.0"));
  EXPECT_EQ(entry->GetEnd(), CTorDate::FromText("1936.1.31.0"));
  flexible.AddEntry(std::move(entry));

  // The end is exclusive: the value must still hold on 30 January, the last day the loop visits.
  // The loop leaves m_Today on the 31st for the checks below.
  for (SetToday("1936.1.2"); m_Today < CTorDate::FromText("1936.1.31"); NextDay())
  {
    flexible.ExpireEntries();
    ASSERT_EQ(flexible.GetValue("x"), CFixedPoint(0.25)) << m_Today.ToText();
  }
  // An ended value takes its key and its contribution with it, unlike a total that merely sums to
  // 0.
  flexible.ExpireEntries();
  EXPECT_EQ(flexible.GetValue("x"), CFixedPoint());
  EXPECT_EQ(flexible.GetKeyCount(), 0);
  EXPECT_EQ(flexible.GetContributions().GetSize(), 0);
}

TEST_F(FlexibleModifierTest, TimingAfterReading)
{
  // Start and duration.
  auto entry = ReadEntry("x", 1, "1936.1.10", nullptr, 5);
  EXPECT_EQ(entry->GetEnd(), CTorDate::FromText("1936.1.15"));
  // The start is nine days ahead, so the entry holds a value of 1 but its current value is 0.
  EXPECT_FALSE(entry->IsStarted());
  EXPECT_EQ(entry->GetCurrent(), CFixedPoint());
  // Both ends passed already.
  entry = ReadEntry("x", 1, "1935.1.1", "1935.6.1", -1);
  // An entry whose dates have both passed counts as started and as ended, and the end decides: it
  // is worth 0.
  EXPECT_TRUE(entry->IsStarted());
  EXPECT_TRUE(entry->IsEnded());
  EXPECT_EQ(entry->GetCurrent(), CFixedPoint());
  // Only an end.
  entry = ReadEntry("x", 1, nullptr, "1936.6.1", -1);
  EXPECT_TRUE(entry->IsTimed());
  EXPECT_EQ(entry->GetCurrent(), CFixedPoint(1));
  // Untimed.
  entry = ReadEntry("x", 1, nullptr, nullptr, -1);
  EXPECT_FALSE(entry->IsTimed());
  EXPECT_EQ(entry->GetCurrent(), CFixedPoint(1));
  // Without dates there is nothing that a new day could change, so CheckDates answers false.
  EXPECT_FALSE(entry->CheckDates());
}

TEST_F(FlexibleModifierTest, FutureStartAppliesOnItsDayAndAStartOnlyEntryStaysOpen)
{
  CFlexibleModifier flexible;
  flexible.AddEntry(ReadEntry("x", 0.5, "1936.1.5", nullptr, -1));
  // A missing end is kept as a default date, which has to be taken as open and not as a date long
  // past.
  EXPECT_EQ(flexible.FindEntry("x")->GetEnd(), CTorDate());
  // The entry is in the modifier from the start but counts 0 from 1 to 4 January. ExpireEntries
  // also brings waiting values in, not only ended ones out.
  for (; m_Today < CTorDate::FromText("1936.1.5"); NextDay())
  {
    flexible.ExpireEntries();
    ASSERT_EQ(flexible.GetValue("x"), CFixedPoint()) << m_Today.ToText();
  }
  flexible.ExpireEntries();
  EXPECT_EQ(flexible.GetValue("x"), CFixedPoint(0.5));

  SetToday("1950.1.1");
  flexible.ExpireEntries();
  EXPECT_EQ(flexible.GetValue("x"), CFixedPoint(0.5));
  // Scaling by 1 must leave a total alone whose timed start has already been applied.
  flexible.Scale(CFixedPoint(1));
  EXPECT_EQ(flexible.GetValue("x"), CFixedPoint(0.5));
}

// +0.2 until day 10, +0.1 until day 20 and an untimed -0.1, added in any order.
TEST_F(FlexibleModifierTest, OverlappingTimedValuesKeepTheRightTotal)
{
  // One value and the day its effect ends, counted from dayZero; a negative endDay means no time
  // limit.
  struct SValue
  {
    double value;
    int32_t endDay;
  };
  std::array<SValue, 3> values = {{{0.2, 10}, {0.1, 20}, {-0.1, -1}}};
  // next_permutation steps upwards and stops at the highest order, so the values must begin sorted
  // by the same comparison for the loop to visit the 3! = 6 orders.
  std::sort(values.begin(), values.end(), [](const SValue& a, const SValue& b) { return a.value < b.value; });
  const CTorDate dayZero = CTorDate::FromText("1936.1.1");
  do
  {
    m_Today = dayZero;
    CFlexibleModifier flexible;
    for (const SValue& v : values)
    {
      if (v.endDay < 0)
        flexible.AddValue("x", CFixedPoint(v.value));
      else
      {
        CTorDate end = dayZero;
        end.AddDays(v.endDay);
        flexible.AddEntry(std::make_unique<CFlexibleModifierEntry>("x", CFixedPoint(v.value), dayZero, end));
      }
    }
    for (int32_t day = 0; day <= 25; ++day)
    {
      m_Today = dayZero;
      m_Today.AddDays(day);
      flexible.ExpireEntries();
      // The sum is 0.2 + 0.1 - 0.1 = 0.2 before day 10, 0.1 - 0.1 = 0 up to day 19, and -0.1 from
      // day 20. In the middle stretch the total is 0 while two values still count, so a zero total
      // must not lose the parts behind it.
      const CFixedPoint expected = day < 10 ? CFixedPoint(0.2) : day < 20 ? CFixedPoint() : CFixedPoint(-0.1);
      ASSERT_EQ(flexible.GetValue("x"), expected)
          << "day " << day << ", order " << values[0].value << " " << values[1].value << " " << values[2].value;
    }
  } while (std::next_permutation(values.begin(), values.end(),
                                 [](const SValue& a, const SValue& b) { return a.value < b.value; }));
}

TEST_F(FlexibleModifierTest, TooltipLines)
{
  struct Case
  {
    const char* key;
    const char* type;
    double value;
    std::string line;
  };
  const std::string techCost = "\xA7YRocketry \xA7Wcost";
  // In these rows a typed entry shows a negative value in G and a positive one in R, an untyped
  // entry the other way round. The number is a whole percentage with halves rounded away from
  // zero: 0.005 is 0.5% and shows as 1, -0.005 as -1.
  const Case cases[] = {
      {"rocketry_cost", "technology_cost", -0.15, Line(techCost, "G", "-15")},
      {"rocketry_cost", "technology_cost", 0.15, Line(techCost, "R", "15")},
      {"rocketry_time", "technology_time", -0.2, Line("\xA7YRocketry \xA7Wresearch time", "G", "-20")},
      {"naval_folder_time", "folder", 0.1,
       Line("\xA7YNaval doctrine \xA7W"
            "folder time",
            "R", "10")},
      {"factory_steel_modifier", "economy_building", 0.25, Line("\xA7YSteel mill \xA7Wproduction", "R", "25")},
      // Nothing found: the key's own text; still typed for the colour.
      {"unknown_cost", "technology_cost", -0.15, Line("unknown_cost", "G", "-15")},
      {"steel_factory_modifier", "economy_building", 0.1, Line("Steel bonus", "R", "10")},
      // Untyped.
      {"rocketry_cost", "none", -0.15, Line("rocketry_cost", "R", "-15")},
      {"steel_factory_modifier", "none", 0.005, Line("Steel bonus", "G", "1")},
      {"steel_factory_modifier", "none", -0.005, Line("Steel bonus", "R", "-1")},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.line);
    CFlexibleModifier flexible;
    flexible.AddEntry(Typed(c.key, c.value, c.type));
    EXPECT_EQ(flexible.GetLineText(c.key).GetString(), c.line);
    EXPECT_EQ(flexible.GetKeyText(c.key).GetString(), c.line);
  }

  auto entry = Typed("x", 0.1, "technology_cost");
  // A name takes the place of the key in the look-up: the key x finds nothing, but this name finds
  // the technology. A name without a match falls back to its own text.
  entry->SetName("rocketry_cost");
  EXPECT_EQ(entry->GetDisplayName().GetString(), techCost);
  entry->SetName("steel_factory_modifier");
  EXPECT_EQ(entry->GetDisplayName().GetString(), "Steel bonus");
}

TEST_F(FlexibleModifierTest, TooltipKeepsTheKeyOrder)
{
  CFlexibleModifier flexible;
  EXPECT_EQ(flexible.BuildTooltip(5).GetString(), "");
  // Added as c, a, b and listed as a, b, c: the order comes from the keys, not from the time of
  // adding.
  flexible.AddValue("c", CFixedPoint(0.03));
  flexible.AddValue("a", CFixedPoint(0.01));
  flexible.AddValue("b", CFixedPoint(0.02));
  const std::string a = Line("a", "G", "1");
  const std::string b = Line("b", "G", "2");
  const std::string c = Line("c", "G", "3");
  // A list cut short by the limit ends in a line break and a complete one does not. A limit of 0
  // still gives one line.
  EXPECT_EQ(flexible.BuildTooltip(1).GetString(), a + "\n");
  EXPECT_EQ(flexible.BuildTooltip(0).GetString(), a + "\n");
  EXPECT_EQ(flexible.BuildTooltip(2).GetString(), a + "\n" + b + "\n");
  EXPECT_EQ(flexible.BuildTooltip(3).GetString(), a + "\n" + b + "\n" + c);
  EXPECT_EQ(flexible.BuildTooltip(10).GetString(), a + "\n" + b + "\n" + c);
}

TEST_F(FlexibleModifierTest, ReadingABlockAddsOneEntryPerMember)
{
  RecordingLog log;
  CFlexibleModifier flexible;
  // Five members but four keys, since rocketry_cost comes twice. The second one has neither type
  // nor name and must not wipe those of the first.
  Read(flexible, "rocketry_cost = { type = technology_cost value = -0.10 name = \"rocketry\" }\n"
                 "steel = { key = factory_steel_modifier value = 0.2 type = economy_building }\n"
                 "rocketry_cost = { value = 0.04 }\n"
                 "timed = { value = 0.25 duration = 30 }\n"
                 "later = { value = 0.5 start = \"1936.1.5\" end = \"1936.2.1.12\" }\n");
  EXPECT_TRUE(Reports(log).empty());
  EXPECT_EQ(flexible.GetKeyCount(), 4);
  EXPECT_EQ(flexible.GetContributions().GetSize(), 5);

  const CFlexibleModifierEntry* cost = flexible.FindEntry("rocketry_cost");
  ASSERT_NE(cost, nullptr);
  // -0.10 + 0.04 = -0.06, which is -60 in thousandths.
  EXPECT_EQ(cost->GetValue().GetRaw(), -60);
  EXPECT_EQ(cost->GetType(), KEYWORD_TECHNOLOGY_COST);
  EXPECT_EQ(cost->GetName().GetString(), "rocketry");
  EXPECT_FALSE(cost->IsTimed());

  // "key" replaces the member's own key.
  EXPECT_EQ(flexible.FindEntry("steel"), nullptr);
  ASSERT_NE(flexible.FindEntry("factory_steel_modifier"), nullptr);
  EXPECT_EQ(flexible.GetValue("factory_steel_modifier").GetRaw(), 200);
  EXPECT_EQ(flexible.FindEntry("factory_steel_modifier")->GetType(), KEYWORD_ECONOMY_BUILDING);

  const CFlexibleModifierEntry* timed = flexible.FindEntry("timed");
  ASSERT_NE(timed, nullptr);
  EXPECT_TRUE(timed->IsTimed());
  EXPECT_EQ(timed->GetStart(), CTorDate::FromText("1936.1.1.0"));
  EXPECT_EQ(timed->GetEnd(), CTorDate::FromText("1936.1.31.0"));
  EXPECT_EQ(flexible.GetValue("timed").GetRaw(), 250);

  const CFlexibleModifierEntry* later = flexible.FindEntry("later");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->GetStart(), CTorDate::FromText("1936.1.5.0"));
  EXPECT_EQ(later->GetEnd(), CTorDate::FromText("1936.2.1.12"));
  // The start on 5 January is still ahead, so the key has an entry but its total is 0.
  EXPECT_EQ(flexible.GetValue("later"), CFixedPoint());
}

// Read from text, a 30-day value lasts to its day and a future start takes effect on its own.
TEST_F(FlexibleModifierTest, ReadTimedValuesStartAndEndOnTheirDays)
{
  CFlexibleModifier flexible;
  // x gets its end from the day it is read, 1 January plus 30 days; y has no end and stays after
  // its start.
  Read(flexible, "x = { value = 0.25 duration = 30 }\ny = { value = 0.5 start = \"1936.1.5\" }");
  for (; m_Today < CTorDate::FromText("1936.1.31"); NextDay())
  {
    flexible.ExpireEntries();
    ASSERT_EQ(flexible.GetValue("x").GetRaw(), 250) << m_Today.ToText();
    // y changes from 0 to 500 on 5 January itself, and x must not be disturbed by it.
    ASSERT_EQ(flexible.GetValue("y").GetRaw(), m_Today < CTorDate::FromText("1936.1.5") ? 0 : 500)
        << m_Today.ToText();
  }
  flexible.ExpireEntries();
  EXPECT_EQ(flexible.FindEntry("x"), nullptr);
  EXPECT_EQ(flexible.GetValue("y").GetRaw(), 500);
}

TEST_F(FlexibleModifierTest, BadMembersAreReportedAndTheRestIsRead)
{
  RecordingLog log;
  CFlexibleModifier flexible;
  // colour stands between value and duration, so its whole block has to be skipped for the
  // duration after it to be read.
  Read(flexible, "x = { value = 0.25 colour = { 1 2 3 } duration = 30 }\n"
                 "plain = 1\n"
                 "y = { value = 0.5 }\n");
  // One report for the entry's stray member, one for the member that is no entry.
  const std::vector<std::string> reports = Reports(log);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("Unexpected token: colour"), std::string::npos) << reports[0];
  EXPECT_NE(reports[1].find("Malformed token: 1"), std::string::npos) << reports[1];

  // The entry keeps its value and its time limit.
  const CFlexibleModifierEntry* x = flexible.FindEntry("x");
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(x->IsTimed());
  EXPECT_EQ(x->GetEnd(), CTorDate::FromText("1936.1.31"));
  EXPECT_EQ(flexible.GetValue("x").GetRaw(), 250);
  // A plain number creates no key, and the member after it is still read.
  EXPECT_EQ(flexible.FindEntry("plain"), nullptr);
  EXPECT_EQ(flexible.GetValue("y").GetRaw(), 500);
  EXPECT_EQ(flexible.GetKeyCount(), 2);
}

// A key asked for by its CFlexibleKey is answered from the holder's memo: every change of the totals between
// two questions must reach the second answer, and a second key must not be answered with the first one's value.
TEST_F(FlexibleModifierTest, AKeptKeyAnswersWhatTheTotalsHoldAfterEveryChange)
{
  // Both keys are asked in each case, so an answer remembered for one and given for the other
  // would show.
  static const CFlexibleKey kept("x");
  static const CFlexibleKey other("y");
  struct SCase
  {
    const char* change;
    std::function<void(CFlexibleModifier&)> apply;
    double expected;
  };
  CFlexibleModifier added;
  added.AddValue("x", CFixedPoint(0.5));
  // The expected totals start from x = 0.1: adding 0.25 gives 0.35, subtracting 0.5 gives -0.4,
  // scaling by 3 gives 0.3. Reading adds too, so 0.1 + 0.4 = 0.5, while the cases that clear first
  // start from 0.
  const SCase cases[] = {
      {"AddValue", [](CFlexibleModifier& f) { f.AddValue("x", CFixedPoint(0.25)); }, 0.35},
      {"AddValue of a new key",
       [](CFlexibleModifier& f)
       {
         f.Clear();
         f.AddValue("x", CFixedPoint(0.2));
       },
       0.2},
      {"AddEntry", [](CFlexibleModifier& f) { f.AddEntry(std::make_unique<CFlexibleModifierEntry>("x", CFixedPoint(1))); },
       1.1},
      {"Add", [&added](CFlexibleModifier& f) { f.Add(added); }, 0.6},
      {"Subtract", [&added](CFlexibleModifier& f) { f.Subtract(added); }, -0.4},
      {"Scale", [](CFlexibleModifier& f) { f.Scale(CFixedPoint(3)); }, 0.3},
      {"Clear", [](CFlexibleModifier& f) { f.Clear(); }, 0.0},
      {"CopyEntries",
       [&added](CFlexibleModifier& f)
       {
         f.Clear();
         f.CopyEntries(added);
       },
       0.5},
      {"ReadFile", [](CFlexibleModifier& f) { Read(f, "x = { value = 0.4 }"); }, 0.5},
  };
  for (const SCase& test : cases)
  {
    SCOPED_TRACE(test.change);
    CFlexibleModifier flexible;
    flexible.AddValue("x", CFixedPoint(0.1));
    flexible.AddValue("y", CFixedPoint(0.7));
    // Asking before the change puts both answers in the memo. Without this, the questions after
    // the change could not meet an outdated answer.
    ASSERT_EQ(flexible.GetKeptValue(kept), CFixedPoint(0.1));
    ASSERT_EQ(flexible.GetKeptValue(other), CFixedPoint(0.7));
    test.apply(flexible);
    EXPECT_EQ(flexible.GetKeptValue(kept), CFixedPoint(test.expected));
    EXPECT_EQ(flexible.GetKeptValue(kept), flexible.GetValue(kept.GetText()));
    EXPECT_EQ(flexible.GetKeptValue(other), flexible.GetValue("y"));
    EXPECT_EQ(flexible.GetKeptValue(kept), flexible.GetValue("x"));
  }

  // A timed value that ends takes its part out of the next answer; a copy answers its own totals.
  CFlexibleModifier timed;
  timed.AddEntry(ReadEntry("x", 0.25, nullptr, nullptr, 1));
  ASSERT_EQ(timed.GetKeptValue(kept), CFixedPoint(0.25));
  // The copy is taken while 0.25 is in effect. ExpireEntries is then called on timed alone, so the
  // copy keeps the part that ends there: 0.25 + 1 = 1.25.
  CFlexibleModifier copy(timed);
  copy.AddValue("x", CFixedPoint(1));
  for (SetToday("1936.1.1"); m_Today < CTorDate::FromText("1936.1.4"); NextDay())
    timed.ExpireEntries();
  EXPECT_EQ(timed.GetKeptValue(kept), CFixedPoint());
  EXPECT_EQ(copy.GetKeptValue(kept), CFixedPoint(1.25));

  // The holders' modifier answers through its flexible values.
  CModifier modifier;
  modifier.GetFlexibleModifier().AddValue("x", CFixedPoint(0.3));
  EXPECT_EQ(modifier.GetKeptValue(kept), CFixedPoint(0.3));
  // This value goes in through the flexible part and not through a method of CModifier, and the
  // remembered 0.3 must still become 0.6.
  modifier.GetFlexibleModifier().AddValue("x", CFixedPoint(0.3));
  EXPECT_EQ(modifier.GetKeptValue(kept), CFixedPoint(0.6));
}

// More kept keys than a holder keeps answers for, asked in turns: every answer is the key's own, also after a
// change between two turns.
TEST_F(FlexibleModifierTest, KeptKeysAskedInTurnEachAnswerTheirOwnTotal)
{
  static const CFlexibleKey keys[] = {CFlexibleKey("k0"), CFlexibleKey("k1"), CFlexibleKey("k2"),
                                      CFlexibleKey("k3"), CFlexibleKey("k4"), CFlexibleKey("k5")};
  struct SCase
  {
    const char* name;
    std::vector<int32_t> turns;
  };
  const SCase cases[] = {
      {"two in turn", {0, 1, 0, 1, 0, 1}},
      {"four in turn", {0, 1, 2, 3, 0, 1, 2, 3, 3, 2, 1, 0}},
      {"six in turn", {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}},
      {"one back after five others", {0, 1, 2, 3, 4, 5, 0, 5, 0}},
      {"one again and again", {3, 3, 3, 2, 3}},
  };
  for (const SCase& c : cases)
  {
    CFlexibleModifier flexible;
    // The totals start at raw 100 to 600 and later move to 107, 214 and so on up to 642. No two of
    // these numbers are equal, so an answer from the wrong key or from before the change shows.
    for (int32_t key = 0; key < 6; ++key)
      flexible.AddValue(keys[key].GetText(), CFixedPoint::FromRaw(100 * (key + 1)));
    // The change comes before turn size / 2 in whole numbers: before turn 2 for the case with five
    // turns.
    for (size_t turn = 0; turn < c.turns.size(); ++turn)
    {
      const CFlexibleKey& key = keys[c.turns[turn]];
      // Half way, every key's total moves by its own amount.
      if (turn == c.turns.size() / 2)
        for (int32_t other = 0; other < 6; ++other)
          flexible.AddValue(keys[other].GetText(), CFixedPoint::FromRaw(7 * (other + 1)));
      EXPECT_EQ(flexible.GetKeptValue(key), flexible.GetValue(key.GetText())) << c.name << ", turn " << turn;
    }
  }
}
