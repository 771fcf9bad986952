/*
 * Checks how a container of dated changes orders, applies, undoes, reads and writes them. The
 * dummy owner changes its attribute itself and hands a record of that to its history, so recording
 * and applying are separate steps. When the history applies an entry, the entry calls back into
 * the owner through Set with recording off and adds a mark to applied, from which the tests read
 * the sequence. History and changes hold a raw pointer back to the owner, so it has to stay in
 * place while they exist.
 */
#include "history/historycontainer.h"

#include "log/logcategories.h"
#include "script/keywords.h"
#include "support/binarytokens.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
CTorDate Date(const char* text) { return CTorDate::FromText(text); }

class CDummyOwner;

// Sets the owner's "owner" or "controller" as the history changes of a game object do.
class CDummyChange : public CHistoryEntry
{
public:
  CDummyChange(CDummyOwner* owner, int32_t keyword, int32_t value)
      : CHistoryEntry(keyword), m_Owner(owner), m_Value(value)
  {
  }
  int32_t GetValue() const { return m_Value; }
  void ReadValue(ScriptReader& reader) { reader.ReadInt(m_Value); }
  void Apply(bool forward) override;
  // Leaves out the date, since the container writes that as the key of a block around the entry,
  // or writes no block for an entry at the default date.
  void WriteMembers(ScriptWriter& writer) const override { writer.WriteMember(GetKeyword(), m_Value); }

private:
  CDummyOwner* m_Owner;
  int32_t m_Value;
  // What the attribute held before the last forward application. It is filled nowhere else, so
  // undoing an entry needs a forward run before it.
  int32_t m_Remembered = 0;
};

// Knows "owner" and "controller"; keeps the texts of the other keys it is given.
class CDummyHistory : public CHistoryContainer
{
public:
  explicit CDummyHistory(CDummyOwner* owner) : m_Owner(owner) {}
  bool KeepsEntryDates() const override { return true; }

  std::vector<std::string> unknown;

protected:
  // The date is that of the enclosing date block, or 1.1.1 for a key outside one. An unknown key
  // is noted and its value left unread here; the reading test expects a block after such a key to
  // be passed over whole.
  void ReadChange(const CTorDate& date, ScriptReader& reader, int32_t keyword) override
  {
    if (keyword != KEYWORD_OWNER && keyword != KEYWORD_CONTROLLER)
    {
      unknown.push_back(reader.GetKeyToken().GetString().GetStdString());
      return;
    }
    auto change = std::make_unique<CDummyChange>(m_Owner, keyword, 0);
    change->ReadValue(reader);
    change->SetDate(date);
    AddEntry(std::move(change));
  }

private:
  CDummyOwner* m_Owner;
};

// A game object with two attributes that records its changes as the owners of histories do.
class CDummyOwner
{
public:
  int32_t& Attribute(int32_t keyword) { return keyword == KEYWORD_OWNER ? owner : controller; }
  // The attribute changes at once in either case. With record set, a change is stored too, but its
  // Apply does not run, so its remembered value stays 0. Apply passes false; with true, each
  // application would add another entry to the history.
  void Set(int32_t keyword, int32_t value, const CTorDate& date, bool record)
  {
    Attribute(keyword) = value;
    if (!record)
      return;
    auto change = std::make_unique<CDummyChange>(this, keyword, value);
    change->SetDate(date);
    history.AddEntry(std::move(change));
  }

  int32_t owner = 0;
  int32_t controller = 0;
  // "+5" for a change to 5 applied forwards, "-5" backwards.
  std::vector<std::string> applied;
  CDummyHistory history{this};
};

// Undoing has to run in the reverse order, since each change puts back what it found. With
// controller at 20, changes to 3 and then 5 remember 20 and 3. Undoing 5 and then 3 gives 3 and
// then 20; undoing 3 first would leave the attribute at 3.
void CDummyChange::Apply(bool forward)
{
  if (forward)
  {
    m_Remembered = m_Owner->Attribute(GetKeyword());
    m_Owner->Set(GetKeyword(), m_Value, GetDate(), false);
  }
  else
    m_Owner->Set(GetKeyword(), m_Remembered, GetDate(), false);
  m_Owner->applied.push_back((forward ? "+" : "-") + std::to_string(m_Value));
}

// Each entry as "owner 1950.1.1.0 5".
std::vector<std::string> Entries(const CHistoryContainer& history)
{
  std::vector<std::string> texts;
  for (const std::unique_ptr<CHistoryEntry>& entry : history.GetEntries())
  {
    std::ostringstream text;
    // The cast is unchecked, so the container passed in may hold nothing but CDummyChange entries.
    // The date prints with its hour, even when that is 0.
    text << (entry->GetKeyword() == KEYWORD_OWNER ? "owner " : "controller ") << entry->GetDate().ToText() << ' '
         << static_cast<const CDummyChange&>(*entry).GetValue();
    texts.push_back(text.str());
  }
  return texts;
}

// The binary form of text whose words stand apart: "=", braces, keywords, integers, and strings for the rest.
std::string ToBinary(const std::string& text)
{
  BuildKeywordTable();
  std::istringstream words(text);
  std::string bytes;
  for (std::string word; words >> word;)
  {
    // A dot is not in the set, so 1950 becomes an integer while 1950.1.1 and -1.1.1 become
    // strings.
    const bool integer = word.find_first_not_of("-0123456789") == std::string::npos;
    if (word == "=")
      bytes += Id(TOKEN_EQUALS);
    else if (word == "{")
      bytes += OPEN;
    else if (word == "}")
      bytes += CLOSE;
    else if (integer)
      bytes += Int(std::stoi(word));
    else if (FindKeyword(word.c_str()) >= 0)
      bytes += Id(FindKeyword(word.c_str()));
    else
      bytes += Str(word);
  }
  return bytes;
}

// A history kept by an object with a member after it, as a province keeps its own.
class CHolder : public CPersistent
{
public:
  void WriteMembers(ScriptWriter& writer) const override
  {
    // With the id after the history, a history that read on past its closing brace would take the
    // id for a change of its own.
    writer.WriteMember(KEYWORD_HISTORY, owner.history);
    writer.WriteMember(KEYWORD_ID, id);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (key == KEYWORD_HISTORY)
      reader.ReadObject(owner.history);
    else if (key == KEYWORD_ID)
      reader.ReadInt(id);
    else
      CPersistent::ReadMember(reader, key);
  }

  CDummyOwner owner;
  int32_t id = 0;
};

std::string Written(const CPersistent& object, bool binary)
{
  MemoryWriter out(binary);
  object.WriteMembers(out.Writer());
  return out.Bytes();
}
} // namespace

// The two changes of 1905 keep the order in which they were recorded, owner 1 before controller 3.
// The last Set does not record, so it shows in the attribute and leaves four entries.
TEST(HistoryContainerTest, RecordedChangesStandInDateOrderUnapplied)
{
  CDummyOwner owner;
  owner.Set(KEYWORD_OWNER, 1, Date("1905.1.1"), true);
  owner.Set(KEYWORD_OWNER, 2, Date("1903.1.1"), true);
  owner.Set(KEYWORD_CONTROLLER, 3, Date("1905.1.1"), true);
  owner.Set(KEYWORD_OWNER, 4, Date("1901.1.1"), true);
  owner.Set(KEYWORD_OWNER, 5, Date("1.1.1"), false);

  EXPECT_EQ(Entries(owner.history),
            (std::vector<std::string>{"owner 1901.1.1.0 4", "owner 1903.1.1.0 2", "owner 1905.1.1.0 1",
                                      "controller 1905.1.1.0 3"}));
  // The owner made the changes itself; the history only holds them.
  EXPECT_EQ(owner.owner, 5);
  EXPECT_EQ(owner.controller, 3);
  EXPECT_TRUE(owner.applied.empty());
}

// The span starts just after the first date and includes the second. A state brought up to
// 1940.1.1 already contains that day's change, so running on from there must not apply it again.
TEST(HistoryContainerTest, ApplyingBetweenTwoDatesTakesTheLaterBoundOnlyAndUndoesInReverse)
{
  CDummyOwner owner;
  owner.Set(KEYWORD_OWNER, 1, Date("1939.1.1"), true);
  owner.Set(KEYWORD_OWNER, 2, Date("1940.1.1"), true); // exactly A
  owner.Set(KEYWORD_CONTROLLER, 3, Date("1941.1.1"), true);
  owner.Set(KEYWORD_OWNER, 4, Date("1941.6.1"), true);
  owner.Set(KEYWORD_CONTROLLER, 5, Date("1942.1.1"), true); // exactly B
  owner.Set(KEYWORD_OWNER, 6, Date("1943.1.1"), true);
  // Replaces what the recording left behind with values that no change sets, so getting 10 and 20
  // back shows that undoing restores the state from before the run.
  owner.owner = 10;
  owner.controller = 20;
  const CTorDate a = Date("1940.1.1");
  const CTorDate b = Date("1942.1.1");

  owner.history.ApplyBetween(a, a);
  owner.history.ApplyBetween(b, b);
  EXPECT_TRUE(owner.applied.empty());

  owner.history.ApplyBetween(a, b);
  EXPECT_EQ(owner.applied, (std::vector<std::string>{"+3", "+4", "+5"}));
  EXPECT_EQ(owner.owner, 4);
  EXPECT_EQ(owner.controller, 5);

  owner.applied.clear();
  owner.history.ApplyBetween(b, a);
  EXPECT_EQ(owner.applied, (std::vector<std::string>{"-5", "-4", "-3"}));
  EXPECT_EQ(owner.owner, 10);
  EXPECT_EQ(owner.controller, 20);
  // Applying records nothing.
  EXPECT_EQ(owner.history.GetEntries().size(), 6u);

  owner.applied.clear();
  // Owner goes 10, 1, 2, 4, 6 and back over 4, 2, 1 to 10. The forward run refills each remembered
  // value, so nothing of the partial run above carries over.
  owner.history.ApplyAll(true);
  owner.history.ApplyAll(false);
  EXPECT_EQ(owner.applied,
            (std::vector<std::string>{"+1", "+2", "+3", "+4", "+5", "+6", "-6", "-5", "-4", "-3", "-2", "-1"}));
  EXPECT_EQ(owner.owner, 10);
  EXPECT_EQ(owner.controller, 20);
}

TEST(HistoryContainerTest, OneKeywordAtOneDateIsAppliedForwardsAlone)
{
  CDummyOwner owner;
  owner.Set(KEYWORD_OWNER, 1, Date("1940.1.1"), true);
  owner.Set(KEYWORD_CONTROLLER, 2, Date("1940.1.1"), true);
  owner.Set(KEYWORD_OWNER, 3, Date("1940.1.2"), true);
  // Recorded last, but its date puts it ahead of the change of January 2. The entries stand as 1,
  // 2, 4, 3, of which date and keyword pick 1 and 4.
  owner.Set(KEYWORD_OWNER, 4, Date("1940.1.1"), true);
  owner.history.ApplyKeywordAt(Date("1940.1.1"), KEYWORD_OWNER);
  EXPECT_EQ(owner.applied, (std::vector<std::string>{"+1", "+4"})) << "in order, neither another keyword nor date";
  EXPECT_EQ(owner.owner, 4);
  owner.applied.clear();
  owner.history.ApplyKeywordAt(Date("1940.1.1.5"), KEYWORD_OWNER);
  EXPECT_TRUE(owner.applied.empty()) << "the hour counts";
}

TEST(HistoryContainerTest, EntryDatesAreSetOnlyWhereTheContainerDoesNotKeepThem)
{
  CDummyOwner owner;
  owner.Set(KEYWORD_OWNER, 1, Date("1950.1.1"), true);
  owner.Set(KEYWORD_OWNER, 2, Date("1960.1.1"), true);
  CHistoryContainer plain;
  for (const std::unique_ptr<CHistoryEntry>& entry : owner.history.GetEntries())
  {
    // Each container owns its entries through unique_ptr, so the second one needs copies. They get
    // the old dates first, so that the move to 1970 can be seen.
    auto copy = std::make_unique<CDummyChange>(&owner, KEYWORD_OWNER, static_cast<CDummyChange&>(*entry).GetValue());
    copy->SetDate(entry->GetDate());
    plain.AddEntry(std::move(copy));
  }

  owner.history.SetEntryDates(Date("1970.1.1"));
  plain.SetEntryDates(Date("1970.1.1"));
  EXPECT_EQ(Entries(owner.history), (std::vector<std::string>{"owner 1950.1.1.0 1", "owner 1960.1.1.0 2"}));
  EXPECT_EQ(Entries(plain), (std::vector<std::string>{"owner 1970.1.1.0 1", "owner 1970.1.1.0 2"}));
  EXPECT_EQ(owner.history.GetDate(), Date("1970.1.1"));
  EXPECT_EQ(plain.GetDate(), Date("1970.1.1"));

  owner.history.Clear();
  plain.Clear();
  EXPECT_TRUE(owner.history.GetEntries().empty());
  EXPECT_TRUE(plain.GetEntries().empty());
  EXPECT_EQ(owner.history.GetDate(), CTorDate());
  EXPECT_EQ(plain.GetDate(), CTorDate());
}

TEST(HistoryContainerTest, DatesFromYearTwoOnAreDated)
{
  // The limit lies between hours 23 and 24 of the last day of year 1. IsDated does not tell
  // whether an entry is written under a date: 1.6.1 is undated here, yet the test of written keys
  // below expects a block for it.
  const struct
  {
    const char* date;
    bool dated;
  } cases[] = {{"-1.1.1", false},     {"-5.6.1", false},      {"0.6.1", false},     {"1.1.1", false},
               {"1.12.31.23", false}, {"1.12.31.24", true},   {"2.1.1", true},      {"1936.1.1", true}};
  for (const auto& c : cases)
    EXPECT_EQ(CHistoryEntry::IsDated(Date(c.date)), c.dated) << c.date;
}

TEST(HistoryContainerTest, ReadsUndatedKeysAndDateBlocksInTextAndBinaryForm)
{
  const std::string malformed = Date("1950.x.1").ToText().GetStdString();
  // Entries are listed in date order, unknown keys in reading order. Whether a key opens a date
  // block depends on more than its look: 1950.1.1 = 7 is passed on as a change's name, and so is
  // 0.6.1 even with a block, while 1950.x.1 with a block still counts as a date. Blocks of one
  // date add to one another, and a bare key read after them sorts before them, being at 1.1.1.
  const struct
  {
    const char* name;
    const char* input;
    std::vector<std::string> entries;
    std::vector<std::string> unknown;
  } cases[] = {
      {"undated keys and date blocks mixed, one date twice",
       "owner = 1 1950.1.1 = { owner = 2 } 1950.1.1 = { controller = 3 owner = 4 } controller = 5",
       {"owner 1.1.1.0 1", "controller 1.1.1.0 5", "owner 1950.1.1.0 2", "controller 1950.1.1.0 3",
        "owner 1950.1.1.0 4"},
       {}},
      {"a key whose number is 0 names a change", "0.6.1 = { owner = 2 } owner = 1", {"owner 1.1.1.0 1"}, {"0.6.1"}},
      {"a negative year is a date", "-1.1.1 = { owner = 2 }", {"owner -1.1.1.0 2"}, {}},
      {"leading zeros of a year", "0950.1.1 = { owner = 2 }", {"owner 950.1.1.0 2"}, {}},
      {"a number key with a plain value names a change", "20mm_gun = 1 owner = 2 1950.1.1 = 7 controller = 3",
       {"owner 1.1.1.0 2", "controller 1.1.1.0 3"},
       {"20mm_gun", "1950.1.1"}},
      {"an unknown key's block is skipped whole",
       "1950.1.1 = { add_core = { owner = 9 1951.1.1 = { owner = 8 } } owner = 2 } owner = 3",
       {"owner 1.1.1.0 3", "owner 1950.1.1.0 2"},
       {"add_core"}},
      {"a date block cut off by the end", "owner = 1 1950.1.1 = { owner = 2 controller = 3",
       {"owner 1.1.1.0 1", "owner 1950.1.1.0 2", "controller 1950.1.1.0 3"},
       {}},
      {"a malformed date", "1950.x.1 = { owner = 2 } owner = 3", {"owner 1.1.1.0 3", "owner " + malformed + " 2"}, {}},
  };
  for (const auto& c : cases)
    for (const bool binary : {false, true})
    {
      SCOPED_TRACE(testing::Message() << c.name << (binary ? ", binary" : ", text"));
      CDummyOwner owner;
      auto reader = MakeReader(binary ? ToBinary(c.input) : std::string(c.input), binary);
      owner.history.ReadFile(*reader);
      EXPECT_EQ(Entries(owner.history), c.entries);
      EXPECT_EQ(owner.history.unknown, c.unknown);
    }
}

TEST(HistoryContainerTest, WritesUndatedChangesBareAndDatedOnesUnderTheirDate)
{
  CDummyOwner owner;
  owner.Set(KEYWORD_OWNER, 1, CTorDate(), true);
  owner.Set(KEYWORD_CONTROLLER, 2, Date("1955.3.1"), true);
  EXPECT_EQ(WrittenMembers(owner.history), "owner=1;1955.3.1.0=;{;controller=2;};");
}

TEST(HistoryContainerTest, EveryDateThatReadsBackIsWrittenUnderItsKey)
{
  // A date becomes a key if that key would read back as the same date. 0.6.1 would not, because it
  // would be taken for a change's name, so the entry loses its date and an error is logged. 1.1.1
  // is written bare too but loses nothing, since that is the date a bare key gets.
  const struct
  {
    const char* date;
    // "" where the entry is written bare, with one error line, and reads back as 1.1.1.
    const char* key;
  } cases[] = {{"1.1.1", ""},         {"1955.3.1.7", "1955.3.1.7"}, {"1.6.1", "1.6.1.0"},
               {"1.12.31.23", "1.12.31.23"}, {"-1.1.1", "-1.1.1.0"},    {"0.6.1", ""},
               {"-1.1.15", ""}};
  for (const auto& c : cases)
    for (const bool binary : {false, true})
    {
      SCOPED_TRACE(testing::Message() << c.date << (binary ? ", binary" : ", text"));
      RecordingLog log({LOG_ERROR});
      CDummyOwner owner;
      owner.Set(KEYWORD_OWNER, 7, Date(c.date), true);
      const std::string key = c.key;
      if (!binary)
      {
        EXPECT_EQ(WrittenMembers(owner.history), key.empty() ? "owner=7;" : key + "=;{;owner=7;};");
      }
      // In text form the check above has already written the history once and logged its error.
      // Without clearing, the count for 0.6.1 would be 2.
      log.Clear();
      const std::string bytes = Written(owner.history, binary);
      const bool undated = key.empty() && Date(c.date) != CTorDate();
      EXPECT_EQ(log.Lines().size(), undated ? 1u : 0u);

      CDummyOwner read;
      read.history.ReadFile(*MakeReader(bytes, binary));
      const CTorDate expected = key.empty() ? CTorDate() : Date(c.date);
      EXPECT_EQ(Entries(read.history), (std::vector<std::string>{"owner " + expected.ToText().GetStdString() + " 7"}));
    }
}

TEST(HistoryContainerTest, WritingWhatWasReadGivesTheSameBytes)
{
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    CHolder holder;
    holder.owner.Set(KEYWORD_OWNER, 1, CTorDate(), true);
    holder.owner.Set(KEYWORD_OWNER, 2, Date("1950.1.1"), true);
    holder.owner.Set(KEYWORD_CONTROLLER, 3, Date("1950.1.1"), true);
    holder.owner.Set(KEYWORD_CONTROLLER, 4, Date("-1.1.1"), true);
    holder.owner.Set(KEYWORD_OWNER, 5, Date("1.6.1.12"), true);
    holder.id = 42;
    const std::string first = Written(holder, binary);

    CHolder read;
    read.ReadFile(*MakeReader(first, binary));
    EXPECT_EQ(read.id, 42);
    EXPECT_EQ(Entries(read.owner.history), Entries(holder.owner.history));
    EXPECT_EQ(Written(read, binary), first);
  }
}

TEST(HistoryContainerTest, BadBinaryInputKeepsWhatWasReadBeforeIt)
{
  RecordingLog log;
  // Gives three entries in the order owner 1, owner 3, controller 2, because the bare ones stand
  // at 1.1.1.
  const std::string prefix = ToBinary("owner = 1 1950.1.1 = { controller = 2 } owner = 3");
  CDummyOwner clean;
  clean.history.ReadFile(*MakeReader(prefix, true));
  const std::vector<std::string> before = Entries(clean.history);
  ASSERT_EQ(before.size(), 3u);

  const std::vector<std::string> pieces = {Id(KEYWORD_OWNER), Id(KEYWORD_CONTROLLER), Id(KEYWORD_ADD_CORE),
                                           Id(TOKEN_EQUALS),   OPEN,                   CLOSE,
                                           Int(-1),            Int(1950),              Str("1950.1.1"),
                                           Str("0.6.1"),       Str("-1.1.1"),          Str("20mm_gun"),
                                           Id(TOKEN_STRING) + "\xFF\x7F"};
  std::mt19937 random(20261218u);
  for (int packet = 0; packet < 5000; ++packet)
  {
    CDummyOwner owner;
    owner.history.ReadFile(*MakeReader(prefix + RandomPacket(random, pieces, 24), true));
    // Later changes may sort in among them, but those read first stay, in their order.
    size_t kept = 0;
    // Counts how much of before is found in order, skipping entries in between. If a packet adds a
    // bare owner = 1950, the entries become 1, 3, 1950 and controller 2, and kept goes 1, 2, 2, 3.
    for (const std::string& entry : Entries(owner.history))
      if (kept < before.size() && entry == before[kept])
        ++kept;
    ASSERT_EQ(kept, before.size()) << packet;
  }
}
