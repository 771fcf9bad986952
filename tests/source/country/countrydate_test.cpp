// A country with a date, as the lifted fog of war keeps them: the null tag and the first day by default, a tag
// that names no country read as the null tag, both forms read back as written.
#include "country/countrydate.h"

#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CountryDateTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"AAA", "BBB"});
  }
  void TearDown() override
  {
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }
};
} // namespace

TEST_F(CountryDateTest, TheDefaultIsTheNullTagOnTheFirstDay)
{
  const CCountryDate entry;
  EXPECT_EQ(entry.GetId(), NULL_COUNTRY_TAG);
  EXPECT_EQ(WrittenMembers(entry), "id=\"---\";date=\"1.1.1.0\";");
}

TEST_F(CountryDateTest, ATagIsLookedUpWithoutRegardToCaseAndOneNamingNoCountryBecomesTheNullTag)
{
  const struct
  {
    const char* text;
    const char* expected;
  } cases[] = {
      {"id = \"BBB\" date = \"1936.5.2.7\"", "id=\"BBB\";date=\"1936.5.2.7\";"},
      {"date = \"1940.12.31.23\" id = bbb", "id=\"BBB\";date=\"1940.12.31.23\";"},
      {"id = \"ZZZ\" date = \"1936.1.1.0\"", "id=\"---\";date=\"1936.1.1.0\";"},
      {"id = \"AAA\" colour = { 1 2 3 } date = \"1950.2.3.4\"", "id=\"AAA\";date=\"1950.2.3.4\";"},
  };
  for (const auto& c : cases)
  {
    CCountryDate entry;
    entry.ReadFile(*MakeReader(c.text));
    EXPECT_EQ(WrittenMembers(entry), c.expected) << c.text;
    for (const bool binary : {false, true})
    {
      MemoryWriter out(binary);
      entry.WriteMembers(out.Writer());
      CCountryDate back;
      back.ReadFile(*MakeReader(out.Bytes(), binary));
      EXPECT_EQ(back.GetId(), entry.GetId()) << c.text << (binary ? " binary" : " text");
      EXPECT_EQ(back.GetDate(), entry.GetDate()) << c.text << (binary ? " binary" : " text");
    }
  }
}
