#include "script/persistent.h"

#include "sampleobject.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The reports of read errors, as logged on one category.
std::vector<std::string> Reports(const RecordingLog& log, uint32_t category) { return log.Texts(category); }

// Makes a "location" child for every key it is asked about, and nothing for "b".
class CSampleFactory : public CFactory
{
public:
  CPersistent* CreateElement(ScriptReader& reader, int32_t key) override
  {
    if (key == KEYWORD_LOCATION)
      return new CSample;
    return CFactory::CreateElement(reader, key);
  }
};
} // namespace

TEST(Persistent, EmptyInputAndEmptyBlockGetOneAfterRead)
{
  for (const char* text : {"", "   # only a comment\n", "location = { }\n"})
  {
    CSample sample;
    auto reader = MakeReader(text);
    sample.ReadFile(*reader);
    const CSample& read = sample.children.empty() ? sample : *sample.children[0];
    EXPECT_EQ(read.afterReads, 1) << text;
    EXPECT_EQ(read.readMembers, 0) << text;
    EXPECT_EQ(sample.afterReads, 1) << text;
  }
}

TEST(Persistent, UnknownKeyIsReportedOnceOnBothCategoriesAndSkipsOnlyItsBlocksAfterRead)
{
  RecordingLog log;
  CSample sample;
  auto reader = MakeReader("a = 1\nlocation = {\n  a = 2\n  foo = { x = { 1 2 3 } }\n  b = yes\n}\nb = yes\n",
                           false, "common/test.txt");
  sample.ReadFile(*reader);

  EXPECT_EQ(sample.a, 1);
  EXPECT_TRUE(sample.b);
  EXPECT_EQ(sample.afterReads, 1);
  ASSERT_EQ(sample.children.size(), 1u);
  const CSample& child = *sample.children[0];
  EXPECT_EQ(child.a, 2);
  EXPECT_TRUE(child.b);
  EXPECT_EQ(child.afterReads, 0);

  const std::string report =
      "Error: \"Unexpected token: foo, near line: 4\n\" in file: \"common/test.txt\" near line: 6\n";
  EXPECT_EQ(Reports(log, LOG_KESTREL_ERROR), std::vector<std::string>{report});
  EXPECT_EQ(Reports(log, LOG_RANDOM), std::vector<std::string>{report});
  EXPECT_TRUE(reader->HasNoErrors());
}

TEST(Persistent, TwoErrorsOfABlockMakeOneReport)
{
  RecordingLog log;
  CSample sample;
  auto reader = MakeReader("a = x\nfoo = 1\n");
  sample.ReadFile(*reader);
  EXPECT_EQ(sample.afterReads, 0);
  ASSERT_EQ(Reports(log, LOG_KESTREL_ERROR).size(), 1u);
  EXPECT_EQ(Reports(log, LOG_KESTREL_ERROR)[0],
            "Error: \"Malformed token: x, near line: 1\nUnexpected token: foo, near line: 2\n\" in file: "
            "\"test.txt\" near line: 2\n");
}

// An error of the parent recorded before a child block is the parent's: the child still gets its AfterRead.
TEST(Persistent, MemberReaderThatIgnoresABlockDoesNotGetItsMembers)
{
  // "a" reads an integer; its block value is malformed and passed whole, list of odd length included.
  RecordingLog log;
  CSample sample;
  auto reader = MakeReader("a = { b = yes 1 2 3 }\nb = no\nlocation = { a = 5 }\n");
  sample.ReadFile(*reader);
  EXPECT_FALSE(sample.b);
  ASSERT_EQ(sample.children.size(), 1u);
  EXPECT_EQ(sample.children[0]->a, 5);
  EXPECT_EQ(sample.children[0]->afterReads, 1);
  EXPECT_EQ(sample.afterReads, 0);
  ASSERT_EQ(Reports(log, LOG_KESTREL_ERROR).size(), 1u);
  EXPECT_EQ(Reports(log, LOG_KESTREL_ERROR)[0].find("Error: \"Malformed token: {, near line: 1\n\""), 0u);
}

TEST(Persistent, ObjectGivenAPlainValueReadsNothing)
{
  RecordingLog log;
  CSample sample;
  auto reader = MakeReader("location = 5\na = 3\n");
  sample.ReadFile(*reader);
  EXPECT_EQ(sample.a, 3);
  ASSERT_EQ(sample.children.size(), 1u);
  EXPECT_EQ(sample.children[0]->readMembers, 0);
  ASSERT_EQ(Reports(log, LOG_KESTREL_ERROR).size(), 1u);
  EXPECT_NE(Reports(log, LOG_KESTREL_ERROR)[0].find("Malformed token: 5"), std::string::npos);
}

TEST(Persistent, StrayClosingBraceEndsTheFile)
{
  CSample sample;
  auto reader = MakeReader("a = 1 } a = 2\n");
  sample.ReadFile(*reader);
  EXPECT_EQ(sample.a, 1);
  EXPECT_EQ(sample.afterReads, 1);
}

TEST(Persistent, FileEndingInsideABlockFinishesIt)
{
  CSample sample;
  auto reader = MakeReader("location = { a = 4\n");
  sample.ReadFile(*reader);
  ASSERT_EQ(sample.children.size(), 1u);
  EXPECT_EQ(sample.children[0]->a, 4);
  EXPECT_EQ(sample.children[0]->afterReads, 1);
}

TEST(Persistent, FactoryCreatesChildrenByKeyword)
{
  RecordingLog log;
  CSampleFactory factory;
  auto reader = MakeReader("location = { a = 7 }\nb = { c = 1 }\nlocation = { a = 8 }\n");
  std::vector<std::unique_ptr<CPersistent>> made;
  for (;;)
  {
    CPersistent* object = nullptr;
    if (!reader->ReadNewObject(object, factory))
    {
      if (reader->AtBlockEnd())
        break;
      continue;
    }
    made.emplace_back(object);
  }
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(static_cast<CSample*>(made[0].get())->a, 7);
  EXPECT_EQ(static_cast<CSample*>(made[1].get())->a, 8);
  EXPECT_EQ(reader->GetErrorText(), CString("Unexpected token: b, near line: 2\n"));
}

TEST(Persistent, TooDeepANestingIsSkippedAsMalformed)
{
  RecordingLog log;
  std::string text;
  for (int i = 0; i < 300; ++i)
    text += "location = {\n";
  text += "a = 1\n";
  for (int i = 0; i < 300; ++i)
    text += "}\n";
  text += "a = 2\n";
  CSample sample;
  auto reader = MakeReader(text);
  sample.ReadFile(*reader);
  EXPECT_EQ(sample.a, 2);
  // The top object is the first level: its 256th descendant is made, and reads nothing.
  int depth = 0;
  const CSample* level = &sample;
  for (; !level->children.empty(); level = level->children[0].get())
    ++depth;
  EXPECT_EQ(depth, ScriptReader::MAX_OBJECT_DEPTH);
  EXPECT_EQ(level->readMembers, 0);
  ASSERT_EQ(Reports(log, LOG_KESTREL_ERROR).size(), 1u);
  EXPECT_EQ(Reports(log, LOG_KESTREL_ERROR)[0].find("Error: \"Malformed token: {, near line: 256\n"), 0u);
}
