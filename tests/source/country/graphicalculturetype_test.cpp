#include "types/graphicalculturetype.h"

#include "files/virtualfilesystem.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class GraphicalCultureTypeTest : public ::testing::Test
{
protected:
  void TearDown() override { DestroyGraphicalCultureTypes(); }

  // The names of the table in the order they came, and the look-up of each name.
  std::vector<std::string> Load(const std::string& text)
  {
    auto reader = MakeReader(text, false, "common/graphicalculturetype.txt");
    LoadGraphicalCultures(GetGraphicalCultureTypes(), *reader);
    std::vector<std::string> names;
    for (const auto& type : GetGraphicalCultureTypes().GetTypes())
      names.push_back(type->GetName().GetCharPtr());
    return names;
  }
};
} // namespace

TEST_F(GraphicalCultureTypeTest, EveryTokenOfTheListIsATypeAfterTheNullType)
{
  struct SCase
  {
    const char* text;
    std::vector<std::string> names;
  };
  const SCase cases[] = {
      {"Generic Northern\r\nSouthern\r\n", {"noCultureType", "Generic", "Northern", "Southern"}},
      {"", {"noCultureType"}},
      // Whatever its kind.
      {"westerngfx = { }", {"noCultureType", "westerngfx", "=", "{", "}"}},
      // A one-letter word at the very end still counts.
      {"Generic X", {"noCultureType", "Generic", "X"}},
  };
  for (const SCase& c : cases)
  {
    EXPECT_EQ(Load(c.text), c.names) << c.text;
    const auto& types = GetGraphicalCultureTypes().GetTypes();
    for (size_t i = 0; i < types.size(); ++i)
      EXPECT_EQ(types[i]->GetIndex(), static_cast<int32_t>(i)) << c.text;
    EXPECT_FALSE(types[0]->IsCulture());
    EXPECT_EQ(CGraphicalCultureType::Find("noCultureType"), types[0].get());
  }
  // Loading again replaces the table rather than adding to it.
  EXPECT_EQ(Load("Generic"), (std::vector<std::string>{"noCultureType", "Generic"}));
}

TEST_F(GraphicalCultureTypeTest, NamesAreFoundExactlyAndTheLaterOfARepeatedNameWins)
{
  Load("Generic Northern Generic");
  const CGraphicalCultureType* generic = CGraphicalCultureType::Find("Generic");
  ASSERT_NE(generic, nullptr);
  EXPECT_EQ(generic->GetIndex(), 3);
  EXPECT_EQ(&CGraphicalCultureType::GetGeneric(), generic);
  EXPECT_TRUE(generic->IsCulture());
  EXPECT_EQ(CGraphicalCultureType::Find("generic"), nullptr);
  EXPECT_EQ(CGraphicalCultureType::Find("Southern"), nullptr);
  EXPECT_EQ(CGraphicalCultureType::Find(nullptr), nullptr);
}

// Countries fall back to "Generic": it is known without the file or when the file lacks it.
TEST_F(GraphicalCultureTypeTest, GenericIsKnownWhenTheListLacksIt)
{
  for (const char* text : {"", "Northern"})
  {
    Load(text);
    const CGraphicalCultureType* generic = CGraphicalCultureType::Find("Generic");
    ASSERT_NE(generic, nullptr) << text;
    EXPECT_EQ(generic->GetName(), CString("Generic"));
    EXPECT_EQ(generic, &CGraphicalCultureType::GetGeneric());
  }
  DestroyGraphicalCultureTypes();
  EXPECT_NE(CGraphicalCultureType::Find("Generic"), nullptr);
}

TEST_F(GraphicalCultureTypeTest, TheSampleListGivesItsNames)
{
  ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
  const CString data(KESTREL_DATA_DIR);
  VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
  ScriptReader reader(new TextLexer("common/graphicalculturetype.txt"), ScriptReader::FALLBACK_FILE_NAME, true);
  LoadGraphicalCultures(GetGraphicalCultureTypes(), reader);
  VirtualFileSystem::Shutdown();
  std::vector<std::string> names;
  for (const auto& type : GetGraphicalCultureTypes().GetTypes())
    names.push_back(type->GetName().GetCharPtr());
  EXPECT_EQ(names, (std::vector<std::string>{"noCultureType", "Generic", "Western", "Eastern"}));
  EXPECT_EQ(CGraphicalCultureType::Find("Western")->GetIndex(), 2);
}
