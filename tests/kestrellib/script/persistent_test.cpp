#include "script/persistent.h"

#include "sampleobject.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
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

namespace
{
// A sample with a member of every kind and children two levels deep, as a save holds it in the binary form.
std::string BinarySample()
{
  CSample sample;
  sample.a = -77;
  sample.b = true;
  sample.value = CFixedPoint::FromRaw(-1500);
  sample.amount = CFixedPoint64::FromRaw(98304);
  sample.money = 2.5f;
  sample.id = CID(12, 34);
  for (int i = 0; i < 40; ++i)
    sample.data.Append(static_cast<uint8_t>(i * 13));
  sample.name = "Kiel";
  sample.size = {800, 600};
  for (int i = 0; i < 3; ++i)
  {
    sample.children.push_back(std::make_unique<CSample>());
    sample.children.back()->a = i;
    sample.children.back()->children.push_back(std::make_unique<CSample>());
    sample.children.back()->children.back()->name = "inner";
  }
  MemoryWriter out(true);
  out.Writer().WriteGameState(sample);
  return out.Bytes();
}

// Reads the bytes as a save or a packet is read: into an object, then through a factory. Answers whether
// the input went bad; an object whose input went bad is never finished.
bool ReadBinary(const std::string& bytes)
{
  CSample sample;
  auto reader = MakeReader(bytes, true);
  sample.ReadFile(*reader);
  EXPECT_TRUE(!reader->IsBad() || sample.afterReads == 0);
  const bool bad = reader->IsBad();

  CSampleFactory factory;
  auto again = MakeReader(bytes, true);
  for (int guard = 0; guard < 10000 && !again->AtBlockEnd(); ++guard)
  {
    CPersistent* object = nullptr;
    if (again->ReadNewObject(object, factory))
      delete object;
  }
  EXPECT_EQ(again->IsBad(), bad);
  return bad;
}
} // namespace

// Whatever arrives, reading stays inside the input (the sanitizers watch) and ends: every prefix of a real
// binary save, the save with bytes changed, and random bytes.
TEST(Persistent, AnyBinaryInputIsReadSafely)
{
  RecordingLog log; // the lines of the bad inputs, kept out of the output
  const std::string full = BinarySample();
  ASSERT_FALSE(ReadBinary(full));
  int bad = 0;
  for (size_t cut = 0; cut < full.size(); ++cut)
    bad += ReadBinary(full.substr(0, cut));
  // Most cuts fall inside a record (the strings and the byte blob are long ones).
  EXPECT_GT(bad, static_cast<int>(full.size() / 2));

  std::mt19937 random(20240612u);
  for (int round = 0; round < 3000; ++round)
  {
    std::string bytes;
    if (round % 2 == 0)
    {
      bytes = full;
      for (int changes = 1 + static_cast<int>(random() % 4); changes > 0; --changes)
        bytes[random() % bytes.size()] = static_cast<char>(random());
    }
    else
    {
      bytes.resize(random() % 200);
      // Mostly small ids and the keys the sample reads, so records and blocks come up often.
      for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      {
        static const int32_t IDS[] = {TOKEN_EQUALS,  TOKEN_OPEN_BLOCK, TOKEN_CLOSE_BLOCK, TOKEN_INTEGER,
                                      TOKEN_DECIMAL, TOKEN_BOOL,       TOKEN_STRING,      TOKEN_UNSIGNED,
                                      KEYWORD_A,     KEYWORD_ID,       KEYWORD_LOCATION,  KEYWORD_DATA,
                                      KEYWORD_SIZE,  KEYWORD_X,        TOKEN_END};
        const uint32_t r = random();
        const int32_t id = (r & 3) != 0 ? IDS[r % std::size(IDS)] : static_cast<int32_t>(r >> 16);
        bytes[i] = static_cast<char>(id & 0xFF);
        bytes[i + 1] = static_cast<char>(id >> 8);
      }
    }
    ReadBinary(bytes);
  }
}
