/*
 * Checks the texts that join countries, named objects, provinces and relations into one readable
 * list, with commas between the earlier entries and the AND text before the last. Each test fills
 * the shared country table, hands it to the current game state, compares the built strings and
 * destroys both singletons at its end. Expected names are taken from the table itself, so the
 * tests fix the order and the separators rather than the wording of a name.
 */
#include "country/countrylisttext.h"

#include "country/country.h"
#include "diplomacy/relation.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryworld.h"
#include "support/scopedtexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// No texts are loaded here, so the joining word is expected as its bare key, AND; the next test
// loads a text for that key and expects "and".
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
  // A listed country is its name followed by its tag in the form (@BBB).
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
// Items with a name and a description, as the lists' objects have.
struct SItem
{
  const char* name;
  const CString GetName() const { return CString(name); }
  const CString GetDescription() const { return CString(name) + "!"; }
};

// The texts of the lists by object: a duplicate is left out, its place still counted for the separators.
TEST(CountryListTextTest, ObjectListsLeaveOutWhatTheyNamedBefore)
{
  ScopedTexts texts("AND;and;\nEXPIRES_ON;until $DATE$;\n");
  SItem a{"A"}, b{"B"}, c{"C"};
  struct SCase
  {
    std::vector<SItem*> items;
    std::string names;
    std::string descriptions;
  };
  // The results fit a separator that is written after a name and chosen by its place. In A, A, B
  // the first place writes "A, ", the second is skipped together with its " and ", and the third
  // writes "B". In A, B, A the second place has already written " and " when the last is skipped,
  // so the text ends with it. Descriptions are not filtered: A! appears twice.
  const SCase cases[] = {
      {{}, "", ""},
      {{&a}, "A", "A!"},
      {{&a, &b, &c}, "A, B and C", "A!, B! and C!"},
      {{&a, &b, &a}, "A, B and ", "A!, B! and A!"},
      {{&a, &a, &b}, "A, B", "A!, A! and B!"},
  };
  for (const SCase& cs : cases)
  {
    CList<SItem*> list;
    for (SItem* item : cs.items)
      list.Append(item);
    EXPECT_EQ(std::string(GetNameListText(list).GetCharPtr()), cs.names) << cs.names;
    // The vector form must give the same text as the list form, duplicates included.
    EXPECT_EQ(std::string(GetNameVectorText(cs.items).GetCharPtr()), cs.names) << cs.names;
    EXPECT_EQ(std::string(GetDescriptionListText(list).GetCharPtr()), cs.descriptions) << cs.descriptions;
  }

  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  table.Clear();
  for (const char* letters : {"AAA", "BBB", "CCC"})
    table.AddCountry(letters);
  CCurrentGameState::GetInstance()->SetCountries(table);
  std::vector<std::unique_ptr<CProvinceTemplate>> templates;
  std::vector<std::unique_ptr<CProvince>> provinces;
  for (int32_t id = 0; id <= 3; ++id)
  {
    templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
    templates.back()->SetName(CString(("P" + std::to_string(id)).c_str()));
    // Each province keeps a plain pointer to its template, so the templates have to outlive the
    // provinces.
    provinces.push_back(std::make_unique<CProvince>(id, templates.back().get()));
  }
  HandProvincesToGameState(provinces);
  const auto provinceText = [](std::vector<int32_t> ids) {
    CList<int32_t> list;
    for (const int32_t id : ids)
      list.Append(id);
    return std::string(GetProvinceListText(list).GetCharPtr());
  };
  EXPECT_EQ(provinceText({2, 1, 3}), "P2, P1 and P3");
  // Province lists treat duplicates like the object lists: 2, 2, 3 loses the second P2 and the "
  // and " of its place.
  EXPECT_EQ(provinceText({2, 2, 3}), "P2, P3");
  EXPECT_EQ(provinceText({2, 3, 2}), "P2, P3 and ");

  // The other country of each relation, whichever side the country is on, with the day its relation ends.
  const CCountryTag aaa = table.GetCountryByTag("AAA"), bbb = table.GetCountryByTag("BBB"),
                    ccc = table.GetCountryByTag("CCC");
  CNap first;
  first.Init(aaa, bbb, CTorDate::FromText("1938.1.1.0"));
  first.SetEndDate(CTorDate::FromText("1941.2.3.0"));
  CNap second;
  second.Init(ccc, aaa, CTorDate::FromText("1938.1.1.0"));
  second.SetEndDate(CTorDate::FromText("1942.4.5.0"));
  CList<const CRelation*> relations;
  relations.Append(&first);
  relations.Append(&second);
  const auto named = [](const CCountryTag& tag) { return std::string(tag.GetName().GetCharPtr()) + " (@" + tag.GetTag() + ")"; };
  EXPECT_EQ(std::string(GetRelationExpiryListText(aaa, relations).GetCharPtr()),
            named(bbb) + " - until " + CTorDate::FromText("1941.2.3.0").ToLongText().GetCharPtr() + " and " +
                named(ccc) + " - until " + CTorDate::FromText("1942.4.5.0").ToLongText().GetCharPtr());
  // The game state is given an empty set before the provinces are freed, so that it does not go on
  // holding the old ones.
  HandProvincesToGameState({});
  provinces.clear();
  CCurrentGameState::DestroyInstance();
  CCountryDataBase::DestroyInstance();
}
} // namespace
