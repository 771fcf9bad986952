/*
 * Checks that diplomacy text becomes dated entries and that moving between dates puts what they
 * describe in and out of force. Read fills m_History, which keeps its entries in date order;
 * applying them changes the relation register, the statuses between countries and the doomsday
 * clock, which the tests then look at. A relation's start and end entries share one relation
 * object, which can also be deleted from the register's side, so several tests follow its
 * ownership. Entry indices are positions in date order, not in the text.
 */
#include "history/diplomatichistory.h"

#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "log/logcategories.h"
#include "nuclear/doomsdayclock.h"
#include "script/keywords.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
CTorDate Date(const char* text) { return CTorDate::FromText(text); }

// One relation of each way of ending, access, a relation value and the clock; unknown keys with a single and
// a block value, whose inner relation is skipped with it; a vassal that ends before it starts (line 10).
const char* const DIPLOMACY_FILE = "alliance = { first = AAA second = BBB start_date = 1936.1.1 }\n"
                                   "alliance = { first = AAA second = CCC start_date = \"1936.1.1\" end_date = 1939.9.1 }\n"
                                   "recognition = { first = BBB second = CCC start_date = 1930.1.1 end_date = 1945.1.1 }\n"
                                   "unknown_single = 5\n"
                                   "unknown_block = { alliance = { first = CCC second = BBB start_date = 1936.1.1 } }\n"
                                   "military_access = { first = AAA second = BBB start_date = 1936.1.1 end_date = 1938.1.1 }\n"
                                   "relation = { first = BBB second = AAA start_date = 1936.1.1 end_date = \"1945.1.1\" "
                                   "value = 50.000 }\n"
                                   "doomsdayclock_start = { start_date = 1950.1.1 value = 7 other = { x = 1 } }\n"
                                   "nap = { first = BBB second = CCC start_date = 1936.6.1 end_date = 1937.1.1 }\n"
                                   "vassal = { first = AAA second = CCC start_date = 1937.1.1 end_date = 1936.1.1 }\n";

class DiplomaticHistoryTest : public DiplomacyWorldTest
{
protected:
  void SetUp() override
  {
    // A failed ASSERT in the base SetUp leaves only that function; this wrapper stops here as
    // well, before the rest relies on a half-built world.
    ASSERT_NO_FATAL_FAILURE(DiplomacyWorldTest::SetUp());
    // The clock is global, so it is reset both before and after a test; otherwise a test that ends
    // after 1950 would pass its 7 on.
    CDoomsdayClock::Reset();
  }
  void TearDown() override
  {
    // Cleared while the world still stands, so that relations in force leave its register and
    // statuses first.
    m_History.Clear();
    CDoomsdayClock::Reset();
    DiplomacyWorldTest::TearDown();
  }

  // The reader's name appears in the error text for an entry that ends too early.
  void Read(const std::string& text) { m_History.ReadDiplomacyFile(*MakeReader(text, false, "history/Diplomacy/test.txt")); }

  // "date keyword" per entry, "end" after an ending one.
  std::vector<std::string> Entries() const
  {
    std::vector<std::string> entries;
    for (const auto& entry : m_History.GetEntries())
    {
      // The cast is unchecked: it relies on m_History holding nothing but diplomatic entries.
      const auto& diplomatic = static_cast<const CDiplomaticHistoryEntry&>(*entry);
      entries.push_back(std::string(entry->GetDate().ToText().GetCharPtr()) + " " +
                        GetTokenName(entry->GetKeyword()).GetCharPtr() + (diplomatic.IsEnding() ? " end" : ""));
    }
    return entries;
  }

  CRelationHistoryEntry& RelationEntry(size_t index) const
  {
    // A wrong index or an entry of another type throws here and fails the test, instead of giving
    // a bad reference.
    return dynamic_cast<CRelationHistoryEntry&>(*m_History.GetEntries().at(index));
  }

  static size_t RegisterSize()
  {
    size_t count = 0;
    // A removed relation can stay in the list as a node marked removed, so nodes are counted by
    // that mark and the list's length would not do.
    for (const CList<CRelation*>::Node* node = Register().GetRelations().GetHead(); node != nullptr; node = node->next)
      count += node->removed ? 0 : 1;
    return count;
  }

  CDiplomaticHistory m_History;
};

TEST_F(DiplomaticHistoryTest, ReadsEachKindIntoDatedStartsAndEndsAndRefusesAnEndBeforeItsStart)
{
  RecordingLog log({LOG_ERROR});
  // Of the eight known lines, four give a start and an end and four a start alone, which makes the
  // twelve entries below. The two unknown keys give none and log no error.
  Read(DIPLOMACY_FILE);
  // Date order, equal dates in file order; the recognition has no ending entry, the vassal none either.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"1930.1.1.0 recognition", "1936.1.1.0 alliance",
                                                 "1936.1.1.0 alliance", "1936.1.1.0 military_access",
                                                 "1936.1.1.0 relation", "1936.6.1.0 alliance", "1937.1.1.0 alliance end",
                                                 "1937.1.1.0 vassal", "1938.1.1.0 military_access end",
                                                 "1939.9.1.0 alliance end", "1945.1.1.0 relation end",
                                                 "1950.1.1.0 doomsdayclock_start"}));
  // The history's own date is that of its last entry, here the clock's.
  EXPECT_EQ(m_History.GetDate(), Date("1950.1.1"));
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Diplomacy entry ends on 1936.1.1.0, not after its start "
                                                          "1937.1.1.0, in history/Diplomacy/test.txt line: 10"}));
  // The pact's entries hold a pact, though they answer "alliance".
  EXPECT_EQ(RelationEntry(5).GetRelation()->GetRelationType(), KEYWORD_NAP);
  // Both ends of the pact point to the same object, so ending it acts on the very relation that
  // the start put into force.
  EXPECT_EQ(RelationEntry(6).GetRelation(), RelationEntry(5).GetRelation());
}

TEST_F(DiplomaticHistoryTest, MovingBetweenDatesPutsRelationsAccessValuesAndTheClockInAndOutOfForce)
{
  Read(DIPLOMACY_FILE);
  // One stop of the journey and the state expected there. A stop may lie before the previous one,
  // in which case entries are undone.
  struct SStep
  {
    const char* to;
    bool allianceAB;
    bool allianceAC;
    bool access;
    int32_t value;
    int32_t clock;
  };
  // The relation value is BBB's toward AAA; the clock starts at 10.
  const SStep steps[] = {
      {"1937.1.1", true, true, true, 50, 10},  {"1935.1.1", false, false, false, 0, 10},
      {"1940.1.1", true, false, false, 50, 10}, {"1946.1.1", true, false, false, 0, 10},
      {"1951.1.1", true, false, false, 0, 7},  {"1949.1.1", true, false, false, 0, 10},
      {"1937.6.1", true, true, true, 50, 10},  {"1935.1.1", false, false, false, 0, 10},
  };
  // The journey never goes below 1935.1.1, so the recognition of 1930 is not crossed in either
  // direction.
  CTorDate at = Date("1935.1.1");
  for (const SStep& step : steps)
  {
    SCOPED_TRACE(step.to);
    // The order of the two dates gives the direction. Going forward, an entry dated on the target
    // day counts: the first step to 1937.1.1 already starts the vassal. Going back from 1951 to
    // 1949 undoes the clock's entry of 1950 and returns it from 7 to 10.
    m_History.ApplyBetween(at, Date(step.to));
    at = Date(step.to);
    EXPECT_EQ(Status("AAA", "BBB").HasAlliance(), step.allianceAB);
    EXPECT_EQ(Status("BBB", "AAA").HasAlliance(), step.allianceAB);
    EXPECT_EQ(Status("AAA", "CCC").HasAlliance(), step.allianceAC);
    EXPECT_EQ(Status("AAA", "BBB").HasMilitaryAccess(), step.access);
    // Raw values are thousandths, so an expected 50 is compared as 50000.
    EXPECT_EQ(Status("BBB", "AAA").GetValue(), CFixedPoint::FromRaw(step.value * 1000));
    EXPECT_EQ(CDoomsdayClock::Get(), step.clock);
    // Entry 0 is the recognition of 1930, which makes the alliance of AAA and BBB entry 1.
    EXPECT_EQ(RelationEntry(1).IsInForce(), step.allianceAB);
    // The vassal that ends before it starts stays in force once it is; the pact has come and gone.
    const bool vassal = Date("1937.1.1") <= at;
    EXPECT_EQ(Status("AAA", "CCC").HasDependency(), vassal);
    // Military access and the relation value are not counted in the register. At 1937.1.1 the two
    // alliances and the vassal make 3.
    EXPECT_EQ(RegisterSize(), size_t(step.allianceAB) + size_t(step.allianceAC) + size_t(vassal));
  }
}

TEST_F(DiplomaticHistoryTest, AppliesARelationOnlyWhenItsForceWouldChangeAndNeverOneOfNoCountry)
{
  // By date the two starts of 1936 come first, so the alliance's end is entry 2 although it is
  // written on the first line.
  Read("alliance = { first = AAA second = BBB start_date = 1936.1.1 end_date = 1937.1.1 }\n"
       "guarantee = { first = AAA second = XYZ start_date = 1936.1.1 }\n");
  CRelationHistoryEntry& start = RelationEntry(0);
  CRelationHistoryEntry& ending = RelationEntry(2);
  // Applying twice must register the relation once; a second registration would make the count 2.
  start.Apply(true);
  start.Apply(true);
  EXPECT_EQ(RegisterSize(), 1u);
  ASSERT_EQ(Status("AAA", "BBB").GetAlliance(), start.GetRelation());
  // The ending entry backwards puts it into force too: it already is.
  ending.Apply(false);
  EXPECT_EQ(RegisterSize(), 1u);
  // Forwards the ending entry takes the alliance out of force. Its repeat, and the start undone
  // after it, then find nothing left to remove.
  ending.Apply(true);
  ending.Apply(true);
  start.Apply(false);
  EXPECT_EQ(RegisterSize(), 0u);
  EXPECT_FALSE(Status("AAA", "BBB").HasAlliance());
  EXPECT_EQ(Status("AAA", "BBB").GetAlliance(), nullptr);

  CRelationHistoryEntry& guarantee = RelationEntry(1);
  EXPECT_TRUE(guarantee.GetRelation()->GetSecond().IsNull());
  // XYZ names no country, so the second side is null. The entry is still read and kept, but
  // applying it changes nothing.
  guarantee.Apply(true);
  EXPECT_FALSE(guarantee.IsInForce());
  EXPECT_EQ(RegisterSize(), 0u);
}

// Each way a relation in force can go; the sanitizers catch a second deletion or a lost one.
TEST_F(DiplomaticHistoryTest, DeletesEveryRelationOnceWhateverEndsIt)
{
  enum EEnd
  {
    CLEAR_HISTORY,
    RESET_REGISTER,
    REGISTER_ENDS_IT,
    GAME_STATE_GOES,
    NEVER_IN_FORCE,
  };
  for (const EEnd end : {CLEAR_HISTORY, RESET_REGISTER, REGISTER_ENDS_IT, GAME_STATE_GOES, NEVER_IN_FORCE})
  {
    SCOPED_TRACE(end);
    Read("alliance = { first = AAA second = BBB start_date = 1936.1.1 end_date = 1939.1.1 }\n");
    // Without this step the relation never reaches the register, and the history alone has to
    // delete it.
    if (end != NEVER_IN_FORCE)
      m_History.ApplyBetween(Date("1935.1.1"), Date("1937.1.1"));
    // Fetched before the switch, because the entries answer null once the relation has been
    // deleted from outside.
    CRelation* relation = RelationEntry(0).GetRelation();
    switch (end)
    {
    case CLEAR_HISTORY: break;
    case RESET_REGISTER: Register().Reset(); break;
    case REGISTER_ENDS_IT: Register().EndRelation(relation); break;
    case GAME_STATE_GOES: ResetEveryCountryAndDestroyGameState(); break;
    case NEVER_IN_FORCE: break;
    }
    if (end == RESET_REGISTER || end == REGISTER_ENDS_IT || end == GAME_STATE_GOES)
    {
      // Gone for both entries: moving on neither applies it nor deletes it again.
      EXPECT_EQ(RelationEntry(0).GetRelation(), nullptr);
      EXPECT_EQ(RelationEntry(1).GetRelation(), nullptr);
      // The first move crosses the end in 1939 and the second crosses it backwards, which would
      // bring a relation that still existed back into force.
      m_History.ApplyBetween(Date("1937.1.1"), Date("1940.1.1"));
      m_History.ApplyBetween(Date("1940.1.1"), Date("1937.1.1"));
      EXPECT_EQ(RegisterSize(), 0u);
    }
    // Deletes the relation where the history still holds it; in the three cases above it must find
    // nothing left to delete.
    m_History.Clear();
    EXPECT_EQ(RegisterSize(), 0u);
    // A reset leaves the statuses to the new game.
    if (end != RESET_REGISTER)
      EXPECT_FALSE(Status("AAA", "BBB").HasAlliance());
    else
      ResetEveryCountryAndDestroyGameState();
  }
}

TEST_F(DiplomaticHistoryTest, ARelationInForceSavedByTheRegisterLoadsOwnedByIt)
{
  Read("alliance = { first = AAA second = BBB start_date = 1936.1.1 }\n");
  m_History.ApplyBetween(Date("1935.1.1"), Date("1937.1.1"));
  MemoryWriter saved(false);
  Register().WriteMembers(saved.Writer());
  // Removes the original relation, so the one counted after loading can only come from the saved
  // text.
  m_History.Clear();
  EXPECT_EQ(RegisterSize(), 0u);
  Register().ReadFile(*MakeReader(saved.Bytes()));
  EXPECT_EQ(RegisterSize(), 1u);
  EXPECT_TRUE(Status("AAA", "BBB").HasAlliance());
  // A new game frees it.
  Register().Reset();
  EXPECT_EQ(RegisterSize(), 0u);
}

TEST_F(DiplomaticHistoryTest, WritesEachChangeAndAnEndingOneAsCancelled)
{
  Read("alliance = { first = AAA second = BBB start_date = 1936.1.1 end_date = 1939.9.1 }\n"
       "relation = { first = BBB second = AAA start_date = 1936.1.1 value = 50 }\n"
       "military_access = { first = AAA second = BBB start_date = 1936.1.1 }\n"
       "doomsdayclock_start = { start_date = 1950.1.1 value = 7 }\n");
  struct SCase
  {
    size_t entry;
    const char* written;
  };
  const SCase cases[]={
      {0, "alliance=;{;first=\"AAA\";second=\"BBB\";start_date=\"1936.1.1.0\";};"},
      {1, "first=\"BBB\";second=\"AAA\";start_date=\"1936.1.1.0\";end_date=\"1.1.1.0\";value=50.000;"},
      {2, "first=\"AAA\";second=\"BBB\";start_date=\"1936.1.1.0\";end_date=\"1.1.1.0\";"},
      {3, "alliance=;{;first=\"AAA\";second=\"BBB\";cancel=yes;};"},
      {4, "value=7;"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(WrittenMembers(*m_History.GetEntries().at(c.entry)), c.written) << c.entry;
  // The cancel mark exists only in the ending entry's text. The relation is shared with the start
  // entry, so setting it there would make the start read as cancelled too.
  EXPECT_FALSE(RelationEntry(3).GetRelation()->IsCancelled());
}

TEST_F(DiplomaticHistoryTest, ASavedHistoryReadsItsAlliancesAndLogsAnyOtherCommand)
{
  RecordingLog log({LOG_ERROR});
  // The saved form differs from a diplomacy file: the date stands outside as a block, and an end
  // is a second alliance with cancel = yes. The guarantee is logged and skipped without losing the
  // alliance next to it.
  m_History.ReadFile(*MakeReader("1936.1.1 = { alliance = { first = AAA second = BBB } }\n"
                                    "1939.1.1 = { alliance = { first = AAA second = BBB cancel = yes }\n"
                                    "             guarantee = { first = AAA second = CCC } }\n",
                                    false, "save.txt"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"1936.1.1.0 alliance", "1939.1.1.0 alliance end"}));
  EXPECT_EQ(log.TrimmedTexts(),
            (std::vector<std::string>{"Unknown History Command ==>'guarantee'<==  for diplomacy: save.txt"}));
  // Stops before the cancelling entry of 1939, so only the start is applied.
  m_History.ApplyBetween(Date("1935.1.1"), Date("1937.1.1"));
  EXPECT_TRUE(Status("AAA", "BBB").HasAlliance());
}
TEST_F(DiplomaticHistoryTest, TheSampleWorldsDiplomacyHoldsEveryKindAndReadsWithoutAnError)
{
  RecordingLog log({LOG_ERROR});
  std::ifstream in(std::string(KESTREL_DATA_DIR) + "/history/Diplomacy/sample.txt", std::ios::binary);
  // An unopened file would read as empty text without any log line, so the test stops here instead
  // of failing later for a less clear reason.
  ASSERT_TRUE(in.good());
  Read(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  EXPECT_TRUE(log.Lines().empty());
  std::set<std::string> kinds;
  size_t endings = 0;
  for (const auto& entry : m_History.GetEntries())
  {
    // A pact's entry answers "alliance" as its keyword, so the relation itself is asked for its
    // type; entries without one give their keyword.
    const auto* relation = dynamic_cast<const CRelationHistoryEntry*>(entry.get());
    kinds.insert(relation != nullptr ? GetTokenName(relation->GetRelation()->GetRelationType()).GetCharPtr()
                                     : GetTokenName(entry->GetKeyword()).GetCharPtr());
    endings += static_cast<const CDiplomaticHistoryEntry&>(*entry).IsEnding() ? 1 : 0;
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"alliance", "nap", "vassal", "guarantee", "recognition", "casus_belli",
                                          "defend", "military_access", "relation", "doomsdayclock_start"}));
  // The alliance, the pact, the access and a relation value end; the recognition's end makes no entry.
  EXPECT_EQ(endings, 4u);
  EXPECT_EQ(m_History.GetDate(), Date("1937.1.1"));
}
} // namespace
