#include "country/countrylisttext.h"

#include "country/country.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(CountryListTextTest, NamesFollowEachOtherInListOrderParted)
{
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  table.Clear();
  for (const char* letters : {"AAA", "BBB", "CCC"})
    table.AddCountry(letters);
  CCurrentGameState::GetInstance()->SetCountries(table);
  const auto name = [&table](const char* letters) { return std::string(table.GetCountryByTag(letters).GetName().GetString()); };
  struct SCase
  {
    std::vector<const char*> letters;
    std::string text;
  };
  const auto listed = [&name](const char* letters) { return name(letters) + " (@" + letters + ")"; };
  const SCase cases[] = {
      {{}, ""},
      {{"BBB"}, listed("BBB")},
      {{"BBB", "AAA"}, listed("BBB") + " AND " + listed("AAA")},
      {{"CCC", "AAA", "BBB"}, listed("CCC") + ", " + listed("AAA") + " AND " + listed("BBB")},
  };
  for (const SCase& c : cases)
  {
    CList<CCountryTag> tags;
    for (const char* letters : c.letters)
      tags.Append(table.GetCountryByTag(letters));
    EXPECT_EQ(std::string(GetCountryListText(tags).GetString()), c.text) << c.letters.size();
  }
  CCurrentGameState::DestroyInstance();
  CCountryDataBase::DestroyInstance();
}
} // namespace
