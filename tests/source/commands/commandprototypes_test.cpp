/*
 * Holds the registered command kinds against a text fixture, the keyword table and the objects
 * they build. The tests read the kinds as one ordered list, register a prototype for those that
 * can be built, then look prototypes up by token and clone them. The prototype table is shared by
 * the tests, so the fixture class empties it after each one. The last test enters through the
 * command factory and counts the lines it logs.
 */
#include "commands/commandprototypes.h"

#include "core/log.h"
#include "script/keywords.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/testcommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
struct SKindRow
{
  int32_t number = 0;
  std::string className;
  std::string keyword;
  int32_t token = 0;
  bool control = false;
};

std::vector<SKindRow> ReadKindFixture()
{
  // If the file can't be opened, the first getline fails and no rows come back, which the caller's
  // size check reports.
  std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/commands/kinds.txt");
  std::vector<SKindRow> rows;
  for (std::string line; std::getline(file, line);)
  {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    SKindRow row;
    std::string control;
    // The columns are split at white space, so each must be filled and hold no blank; an empty
    // keyword would shift the token into its place.
    fields >> row.number >> row.className >> row.keyword >> row.token >> control;
    row.control = control == "yes";
    rows.push_back(row);
  }
  return rows;
}

// The static keywords by their text.
std::map<std::string, int32_t> KeywordTokens()
{
  std::map<std::string, int32_t> tokens;
  // Where two keywords share a text, the one with the higher index stays, as the assignment
  // overwrites.
  for (int index = 0; index < GetKeywordTokenCount(); ++index)
    tokens[GetKeywordToken(index)->GetText()] = GetKeywordToken(index)->GetType();
  return tokens;
}

// The mark tells apart two commands of the same token, which their class alone could not.
template <int32_t type> class TMarkedCommand : public TTestCommand<TMarkedCommand<type>, type>
{
public:
  explicit TMarkedCommand(int32_t mark = 0) : mark(mark) {}
  int32_t mark;
};

class CommandPrototypesTest : public ::testing::Test
{
protected:
  // Runs after a failed ASSERT too, so its prototypes don't stay for the next test.
  void TearDown() override { ClearCommandPrototypes(); }
};
} // namespace

TEST_F(CommandPrototypesTest, TheKindsAreTheFixedListInItsOrder)
{
  const std::vector<SKindRow> expected = ReadKindFixture();
  ASSERT_EQ(expected.size(), static_cast<size_t>(GAME_COMMAND_KIND_COUNT + PROJECT_COMMAND_KIND_COUNT));
  const std::map<std::string, int32_t> keywords = KeywordTokens();
  const std::span<const SCommandKind> kinds = GetCommandKinds();
  // Has to stop the test on a mismatch: the loop uses positions of the expected rows to index the
  // kinds.
  ASSERT_EQ(kinds.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
  {
    const SKindRow& row = expected[i];
    const SCommandKind& kind = kinds[i];
    SCOPED_TRACE(std::to_string(row.number) + " " + row.className);
    // The fixture numbers its rows from 1, so the row at index 2 must carry 3.
    EXPECT_EQ(row.number, static_cast<int32_t>(i + 1));
    EXPECT_EQ(kind.className, row.className);
    EXPECT_EQ(kind.keyword, row.keyword);
    EXPECT_EQ(kind.token, row.token);
    EXPECT_EQ(kind.control, row.control);
    const auto keyword = keywords.find(row.keyword);
    ASSERT_NE(keyword, keywords.end());
    EXPECT_EQ(keyword->second, row.token) << "the keyword table's token";
  }
}

TEST_F(CommandPrototypesTest, EveryBuiltKindIsRegisteredAsItsRowSaysAndItsClonesAreFresh)
{
  RegisterCommandPrototypes();
  int32_t built = 0;
  for (const SCommandKind& kind : GetCommandKinds())
  {
    // A kind with no create function is listed but has nothing to register, so it isn't counted
    // either.
    if (kind.create == nullptr)
      continue;
    SCOPED_TRACE(kind.className);
    ++built;
    const std::unique_ptr<CCommand> fresh = kind.create();
    EXPECT_EQ(fresh->GetType(), kind.token);
    EXPECT_EQ(fresh->GetRegisteredType(), kind.token);
    EXPECT_EQ(fresh->IsControlCommand(), kind.control);

    // Of kinds that share a token, the one registered last is found ("construct_single_unit": the ship's).
    const SCommandKind* found = &kind;
    // The kinds lie in one span, so a higher address means a later row. The walk moves on at each
    // match and ends at the last row that has this token and can be built.
    for (const SCommandKind& later : GetCommandKinds())
      if (&later > found && later.token == kind.token && later.create != nullptr)
        found = &later;
    const std::unique_ptr<CCommand> foundFresh = found->create();
    const CCommand* prototype = GetCommandPrototypeTable().Find(kind.token);
    ASSERT_NE(prototype, nullptr);
    // Comparing the dynamic types catches a prototype that has the right token but is another
    // kind's class.
    EXPECT_EQ(typeid(*prototype), typeid(*foundFresh));
    const std::unique_ptr<CCommand> clone = prototype->Clone("cloning session");
    EXPECT_EQ(typeid(*clone), typeid(*foundFresh));
    EXPECT_EQ(clone->GetTickStamp(), CCommand::NO_TICKSTAMP);
    EXPECT_EQ(clone->GetIdentity(), 0u);
    EXPECT_EQ(clone->GetSourceName(), "cloning session");
    // The defaults: the clone writes what a new command of its kind writes.
    EXPECT_EQ(WrittenMembers(*clone), WrittenMembers(*foundFresh));
  }
  // Hidden prototypes count too: two kinds that share a token add two here, though Find can return
  // only one of them.
  EXPECT_EQ(GetCommandPrototypeTable().GetCount(), built);

  ClearCommandPrototypes();
  EXPECT_EQ(GetCommandPrototypeTable().GetCount(), 0);
  for (const SCommandKind& kind : GetCommandKinds())
    EXPECT_EQ(GetCommandPrototypeTable().Find(kind.token), nullptr) << kind.className;
}

TEST_F(CommandPrototypesTest, ALaterKindOfATokenHidesTheEarlierAndOneBucketTellsItsTokensApart)
{
  // Keeps the test meaningful: if the constants change so that the two tokens no longer share a
  // remainder, the build stops.
  static_assert(KEYWORD_CONSTRUCT_SINGLE_UNIT % CCommandPrototypeTable::BUCKET_COUNT == KEYWORD_GREGORIANDAT);
  CCommandPrototypeTable& table = GetCommandPrototypeTable();
  // Marks 1 and 3 share a token, with the bucket neighbour registered between them, so the lookup
  // must pass over neither the order nor the token.
  table.Register(std::make_unique<TMarkedCommand<KEYWORD_CONSTRUCT_SINGLE_UNIT>>(1));
  table.Register(std::make_unique<TMarkedCommand<KEYWORD_GREGORIANDAT>>(2));
  table.Register(std::make_unique<TMarkedCommand<KEYWORD_CONSTRUCT_SINGLE_UNIT>>(3));
  const auto* single = dynamic_cast<const TMarkedCommand<KEYWORD_CONSTRUCT_SINGLE_UNIT>*>(
      table.Find(KEYWORD_CONSTRUCT_SINGLE_UNIT));
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->mark, 3);
  const auto* sameBucket = dynamic_cast<const TMarkedCommand<KEYWORD_GREGORIANDAT>*>(table.Find(KEYWORD_GREGORIANDAT));
  ASSERT_NE(sameBucket, nullptr);
  EXPECT_EQ(sameBucket->mark, 2);
  // Adding twice the bucket count keeps the remainder, so the search has to compare whole tokens
  // to find nothing.
  EXPECT_EQ(table.Find(KEYWORD_CONSTRUCT_SINGLE_UNIT + 2 * CCommandPrototypeTable::BUCKET_COUNT), nullptr);
}

TEST_F(CommandPrototypesTest, ATokenOfNoKindMakesNothingWithOneLine)
{
  // With the table filled, the null below is due to the token and not to an empty table.
  RegisterCommandPrototypes();
  // The process's first reader builds the keyword table, which may log a line of its own.
  auto reader = MakeReader("");
  RecordingLog log;
  EXPECT_EQ(CCommandFactory().CreateCommand(*reader, 428), nullptr);
  int32_t lines = 0;
  for (const SLoggedLine& line : log.Lines())
  {
    EXPECT_EQ(line.text, "Couldn't find command 428\n");
    EXPECT_EQ(line.category, static_cast<uint32_t>(LOG_KESTREL_ERROR));
    ++lines;
  }
  // The loop would pass over an empty log without a complaint, so the count is checked as well.
  EXPECT_EQ(lines, 1);
}
