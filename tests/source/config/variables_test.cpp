/*
 * Checks a set of named fixed-point values: creation on read, names compared without regard to
 * case, and the lines written. Values enter through SetVariable or a script reader, and the
 * written text shows which entries exist with a value other than 0 and in what order.
 */
#include "config/variables.h"

#include "script/keywords.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The lines of the set's block, without indentation or line ends: "name=value;" each.
std::string Written(const CVariables& variables, bool binary = false) { return WrittenMembers(variables, binary); }

TEST(VariablesTest, ReadingCreatesAnEntryOfZeroThatIsNeverWritten)
{
  CVariables variables;
  EXPECT_EQ(variables.GetVariable("wars_won"), CFixedPoint());
  ASSERT_FALSE(variables.IsEmpty()) << "the read made an entry";
  EXPECT_EQ(Written(variables), "");

  // The name is matched by its folded form, so this changes the entry that the read above made,
  // and that entry keeps its first spelling.
  CVariable* entry = variables.SetVariable("Wars_Won", CFixedPoint(2.5));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetName(), CString("wars_won")) << "the name it was first given";
  EXPECT_EQ(variables.GetVariable("WARS_WON"), CFixedPoint(2.5));
  EXPECT_EQ(Written(variables), "wars_won=2.500;");
  EXPECT_EQ(variables.SetVariable("wars_won", CFixedPoint()), entry) << "the same entry";
  EXPECT_EQ(Written(variables), "") << "an entry back at 0 is not written";

  // A change adds to what a read gives, created or not.
  variables.SetVariable("fresh", variables.GetVariable("fresh") + CFixedPoint(1.5));
  EXPECT_EQ(variables.GetVariable("Fresh"), CFixedPoint(1.5));
  variables.SetVariable("debt", CFixedPoint(-0.5));
  EXPECT_EQ(Written(variables), "debt=-0.500;fresh=1.500;") << "negative values are written too";

  EXPECT_EQ(variables.SetVariable("", CFixedPoint(1)), nullptr) << "an empty name is not stored";
  EXPECT_EQ(variables.GetVariable(""), CFixedPoint());
  variables.Clear();
  EXPECT_TRUE(variables.IsEmpty());
  EXPECT_EQ(Written(variables), "");
}

TEST(VariablesTest, WrittenInTheOrderOfTheFoldedNames)
{
  CVariables variables;
  // The order ignores case and puts digits before letters, so a2 comes before ab and B2 directly
  // follows b. Comparing the names as spelled would put Ab1 and B2 in front.
  for (const char* name : {"b", "ab", "a", "a2", "B2", "Ab1"})
    variables.SetVariable(name, CFixedPoint(1));
  EXPECT_EQ(Written(variables), "a=1.000;a2=1.000;ab=1.000;Ab1=1.000;b=1.000;B2=1.000;");
}

TEST(VariablesTest, ALaterLineOfTheSameNameReplacesTheEntryAndABadValueChangesNothing)
{
  RecordingLog log;
  CVariables variables;
  // Unlike SetVariable, a line read from a file also brings its own spelling: X = 1.25 takes the
  // place of x. The word many is no number, so count stays 7.
  auto reader = MakeReader("x = 3\ncount = 7\nX = 1.25\ncount = many\n");
  variables.ReadFile(*reader);
  EXPECT_EQ(variables.GetVariable("x"), CFixedPoint(1.25));
  EXPECT_EQ(variables.GetVariable("count"), CFixedPoint(7)) << "the value that does not read is dropped";
  EXPECT_EQ(Written(variables), "count=7.000;X=1.250;") << "one entry, named by the later line";
  EXPECT_FALSE(log.Lines().empty()) << "the bad value is reported";
}

TEST(VariablesTest, ASetWrittenAndReadBackGivesTheSameBytesInBothForms)
{
  for (const bool binary : {false, true})
  {
    CVariables variables;
    // 0.001 is the last decimal place of the written form, so any loss of precision would show up
    // as 0.
    variables.SetVariable("Beta", CFixedPoint(0.001));
    variables.SetVariable("alpha", CFixedPoint(-12));
    // A zero entry is left out of the output and is missing in the copy, which is why the written
    // forms are compared and not the entries.
    variables.SetVariable("zero", CFixedPoint());
    MemoryWriter out(binary);
    out.Writer().WriteMember(KEYWORD_VARIABLES, variables);
    CVariables copy;
    auto reader = MakeReader(out.Bytes(), binary);
    // WriteMember puts the keyword in front of the block, so the reader steps forward once before
    // the set is read.
    reader->NextToken();
    reader->ReadObject(copy);
    EXPECT_EQ(Written(copy, binary), Written(variables, binary)) << binary;
    EXPECT_EQ(copy.GetVariable("ALPHA"), CFixedPoint(-12)) << binary;
  }
}
} // namespace
