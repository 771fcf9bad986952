/*
 * Checks ReadObjectBlock by feeding it short script texts through a factory that makes samples, a
 * foreign kind or nothing, depending on the key. The objects land in a vector, a name table or a
 * list, and the tests compare names, order, reported errors and the token left in the reader. The
 * tests delete what was read.
 */
#include "script/objectblock.h"

#include "sampleobject.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CNamedSample : public CSample
{
public:
  const CString& GetName() const { return name; }
};

// Another persistent kind, which no container of samples can hold.
class COther : public CPersistent
{
};

// "location" makes a sample, "size" an object of another kind; every other key makes nothing.
class CBlockFactory : public CFactory
{
public:
  CPersistent* CreateElement(ScriptReader& reader, int32_t key) override
  {
    // A CNamedSample fits the name table as well as the vector and list of CSample pointers, so
    // one factory serves the three containers.
    if (key == KEYWORD_LOCATION)
      return new CNamedSample;
    if (key == KEYWORD_SIZE)
      return new COther;
    return CFactory::CreateElement(reader, key);
  }
};

// The ";" after each name makes an unnamed sample visible: it gives ";", while an empty vector
// gives "".
std::string Names(const std::vector<CSample*>& samples)
{
  std::string names;
  for (const CSample* sample : samples)
    names += std::string(sample->name.GetCharPtr()) + ";";
  return names;
}
} // namespace

TEST(ObjectBlock, ReadsUpToTheClosingBraceOrTheEndAndSkipsWhatTheFactoryDoesNotMake)
{
  struct SCase
  {
    const char* text;
    const char* names;
    // Peeked after the read: the closing brace that ends the block is left for the caller.
    int32_t nextToken;
    int32_t errors;
  };
  // In the fifth case "a" and "b" count one error each, and "w" goes with the skipped block of
  // "a". In the sixth, the COther made for "size" is dropped without an error.
  const SCase cases[] = {
      {"}", "", TOKEN_CLOSE_BLOCK, 0},
      {"", "", TOKEN_END, 0},
      {"location = { name = x } location = { name = y } } location = { name = z }", "x;y;", TOKEN_CLOSE_BLOCK, 0},
      {"location = { name = x }\nlocation = { name = y }", "x;y;", TOKEN_END, 0},
      {"a = { location = { name = w } }\nlocation = { name = x }\nb = 1\n}", "x;", TOKEN_CLOSE_BLOCK, 2},
      {"size = { x = 1 y = 2 } location = { name = x } }", "x;", TOKEN_CLOSE_BLOCK, 0},
  };
  for (const SCase& c : cases)
  {
    auto reader = MakeReader(c.text);
    CBlockFactory factory;
    std::vector<CSample*> samples;
    ReadObjectBlock(*reader, samples, factory);
    EXPECT_EQ(Names(samples), c.names) << c.text;
    EXPECT_EQ(reader->PeekType(), c.nextToken) << c.text;
    EXPECT_EQ(reader->GetErrorCount(), c.errors) << c.text;
    for (CSample* sample : samples)
      delete sample;
  }
}

TEST(ObjectBlock, FillsNameTablesAndListsInReadOrder)
{
  const char* text = "location = { name = a } location = { name = b } location = { name = a a = 2 } }";
  CBlockFactory factory;

  auto reader = MakeReader(text);
  StringHashTable<CNamedSample> table;
  ReadObjectBlock(*reader, table, factory);
  EXPECT_EQ(table.GetCount(), 3);
  ASSERT_NE(table.Find("a"), nullptr);
  EXPECT_EQ(table.Find("a")->a, 2); // the later of one name is found
  EXPECT_NE(table.Find("b"), nullptr);
  table.DeleteAll();
  table.Clear();

  // The first pass used up its reader, so the list needs a fresh one.
  reader = MakeReader(text);
  CList<CSample*> list;
  ReadObjectBlock(*reader, list, factory);
  std::string names;
  for (auto* node = list.GetHead(); node != nullptr; node = node->next)
  {
    names += std::string(node->value->name.GetCharPtr()) + ";";
    delete node->value;
  }
  EXPECT_EQ(names, "a;b;a;");
}
