// The order in which a country's provinces meet their trade partners: the country itself, then the others by
// relation plus 5 for each organisation shared with it, those under embargo after them, the rebels last.
#include "state/tradepartners.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "files/virtualfilesystem.h"
#include "lua/luainterface.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Six countries and the rebels in the game state, two organisations (ids 1 and 2).
class TradePartnersTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CCountryDataBase& table = *CCountryDataBase::GetInstance();
    table.Clear();
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "REB"})
      m_Tags.push_back(table.AddCountry(letters)->GetCountryTag());
    CDiplomaticOrganisationTable::Get()->AddDefinition({1, "ONE", "First"});
    CDiplomaticOrganisationTable::Get()->AddDefinition({2, "TWO", "Second"});
    State().ReadGamePlaySettings();
  }

  void TearDown() override
  {
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    CDiplomaticOrganisationTable::Destroy();
    DestroyDefines();
    ReleaseLuaAIState();
    VirtualFileSystem::Shutdown();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  CCountry& Country(const std::string& letters) const
  {
    for (const CCountryTag& tag : m_Tags)
      if (letters == tag.GetTag())
        return *tag.GetCountry();
    ADD_FAILURE() << letters;
    return *m_Tags.front().GetCountry();
  }
  void ResetWorld()
  {
    for (const CCountryTag& tag : m_Tags)
      tag.GetCountry()->Reset();
    for (uint32_t id = 1; id <= 2; ++id)
      State().GetDiplomaticOrganisation(id)->Reset();
  }
  // The relation of `from` towards `to`, in whole points.
  void Relation(const char* from, const char* to, int32_t value) const
  {
    Country(from).GetRelation(Country(to).GetCountryTag()).SetValue(CFixedPoint(value));
  }
  void Join(uint32_t id, std::initializer_list<const char*> countries) const
  {
    for (const char* letters : countries)
      State().GetDiplomaticOrganisation(id)->AddMember(Country(letters).GetCountryTag());
  }
  // The partners as the order gives them for the reference, from the given starting order: from the countries'
  // own records, or from relations read off the given list as the day's trade reads them.
  std::string Order(const char* reference, std::vector<CCountry*> partners,
                    const std::vector<CCountry*>* read = nullptr) const
  {
    const CCountry& country = Country(reference);
    if (read != nullptr)
    {
      CTradeRelations relations;
      relations.Read(*read);
      OrderTradePartners(State(), relations, partners, country, State().CollectOrganisationsOf(country));
    }
    else
      State().OrderTradePartners(partners, country, State().CollectOrganisationsOf(country));
    std::string text;
    for (const CCountry* partner : partners)
      text += (text.empty() ? "" : " ") + std::string(partner->GetCountryTag().GetTag());
    return text;
  }
  // The order by indexes from the given indexes, as the day's trade asks it once the relations are read off the
  // table; the null country (index 0) left out of the text.
  std::string OrderIndexes(const char* reference, std::vector<int32_t> order) const
  {
    const CCountry& country = Country(reference);
    CTradeRelations relations;
    relations.Read(ByIndex());
    const std::vector<int32_t> given = order;
    if (!OrderTradePartnerIndexes(State(), relations, order, country, State().CollectOrganisationsOf(country)))
      return "refused";
    std::vector<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int32_t> all = given;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(sorted, all) << "every index once";
    std::string text;
    for (const int32_t index : order)
      if (index != 0)
        text += (text.empty() ? "" : " ") + std::string(CCountryDataBase::GetInstance()->GetCountry(index)->GetCountryTag().GetTag());
    return text;
  }
  // Every country of the table by index, the null country first, as the game state lists them.
  static std::vector<CCountry*> ByIndex()
  {
    std::vector<CCountry*> all;
    const CCountryDataBase& table = *CCountryDataBase::GetInstance();
    for (int32_t index = 0; index < table.GetCountryCount(); ++index)
      all.push_back(table.GetCountry(index));
    return all;
  }
  std::vector<CCountry*> Everyone() const
  {
    std::vector<CCountry*> all;
    for (const CCountryTag& tag : m_Tags)
      all.push_back(tag.GetCountry());
    return all;
  }

  std::vector<CCountryTag> m_Tags;
};
} // namespace

// Each case sets relations, embargoes and memberships on a fresh world, then asks the order for one reference.
TEST_F(TradePartnersTest, TheReferenceComesFirstThenRelationAndSharedOrganisationsThenEmbargoesThenTheRebels)
{
  struct SCase
  {
    const char* name;
    const char* reference;
    std::function<void()> setUp;
    const char* expected;
  };
  const SCase cases[] = {
      {"nothing set: the reference, then tag order, the rebels last", "CCC", [] {},
       "CCC AAA BBB DDD EEE FFF REB"},
      {"the partners' relations towards the reference, highest first", "AAA",
       [&]
       {
         Relation("BBB", "AAA", 10);
         Relation("CCC", "AAA", 30);
         Relation("DDD", "AAA", -20);
         Relation("AAA", "DDD", 90); // the reference's own view counts for nothing
       },
       "AAA CCC BBB EEE FFF DDD REB"},
      {"5 for each organisation shared with the reference", "AAA",
       [&]
       {
         Relation("BBB", "AAA", 8);
         Relation("CCC", "AAA", 4);
         Join(1, {"AAA", "CCC", "DDD"});
         Join(2, {"AAA", "CCC", "EEE"});
         Join(2, {"FFF"});
         Join(1, {"BBB"});
       },
       // CCC 4 + 10 = 14, BBB 8 + 5 = 13, DDD 5, EEE 5, FFF 5 (equal: tag order).
       "AAA CCC BBB DDD EEE FFF REB"},
      {"an organisation the reference is not in gives nothing", "AAA",
       [&]
       {
         Join(1, {"BBB", "CCC"});
         Relation("DDD", "AAA", 1);
       },
       "AAA DDD BBB CCC EEE FFF REB"},
      {"countries under embargo after every other, among themselves by tag", "BBB",
       [&]
       {
         Relation("AAA", "BBB", 100);
         Country("AAA").GetRelation(Country("BBB").GetCountryTag()).SetEmbargo(true, 0);
         Country("EEE").GetRelation(Country("BBB").GetCountryTag()).SetEmbargo(true, 0);
         Relation("FFF", "BBB", -100);
       },
       "BBB CCC DDD FFF AAA EEE REB"},
      {"the rebels as the reference still go last", "REB",
       [&] { Relation("CCC", "REB", 50); },
       "CCC AAA BBB DDD EEE FFF REB"},
  };
  for (const SCase& c : cases)
  {
    ResetWorld();
    c.setUp();
    EXPECT_EQ(Order(c.reference, Everyone()), c.expected) << c.name;
    // The order does not hang on the order the list came in: the daily step sorts the list the previous country
    // left, on every machine.
    std::vector<CCountry*> reversed = Everyone();
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(Order(c.reference, reversed), c.expected) << c.name << " (reversed)";
    // The day's trade orders from the relations read once: the same order. A list whose places are not its tag
    // indexes (here without the null country) is not read, and the countries' records still decide.
    const std::vector<CCountry*> byIndex = ByIndex();
    EXPECT_EQ(Order(c.reference, reversed, &byIndex), c.expected) << c.name << " (read relations)";
    // The day's trade starts each sort from the country's order of the day before: from a list in its order, one
    // pair off it, or far from it (reversed, above), the same order comes out.
    std::vector<CCountry*> sorted;
    std::istringstream words(c.expected);
    for (std::string letters; words >> letters;)
      sorted.push_back(&Country(letters.c_str()));
    EXPECT_EQ(Order(c.reference, sorted, &byIndex), c.expected) << c.name << " (from its own order)";
    for (size_t at = 0; at + 1 < sorted.size(); ++at)
    {
      std::vector<CCountry*> swapped = sorted;
      std::swap(swapped[at], swapped[at + 1]);
      EXPECT_EQ(Order(c.reference, swapped, &byIndex), c.expected) << c.name << " (places " << at << " swapped)";
    }
    const std::vector<CCountry*> everyone = Everyone();
    EXPECT_EQ(Order(c.reference, reversed, &everyone), c.expected) << c.name << " (a list off its indexes)";
    // By indexes, from the table's order, its reverse, the expected order and that order with a pair swapped.
    std::vector<int32_t> indexes;
    for (const CCountry* country : byIndex)
      indexes.push_back(country->GetCountryTag().GetIndex());
    std::vector<int32_t> expected = {0};
    for (const CCountry* country : sorted)
      expected.push_back(country->GetCountryTag().GetIndex());
    std::vector<int32_t> swapped = expected;
    std::swap(swapped[2], swapped[3]);
    for (std::vector<int32_t> given : {indexes, std::vector<int32_t>(indexes.rbegin(), indexes.rend()), expected, swapped})
      EXPECT_EQ(OrderIndexes(c.reference, given), c.expected) << c.name << " (by indexes)";
  }
  // Not as many indexes as countries read: refused, the order left as it came.
  CTradeRelations relations;
  relations.Read(ByIndex());
  std::vector<int32_t> few = {2, 1};
  EXPECT_FALSE(OrderTradePartnerIndexes(State(), relations, few, Country("AAA"), {}));
  EXPECT_EQ(few, (std::vector<int32_t>{2, 1}));
}

TEST_F(TradePartnersTest, TheReferencesOrganisationsAreTheTablesInIdOrder)
{
  Join(2, {"AAA", "BBB"});
  Join(1, {"AAA"});
  EXPECT_EQ(State().CollectOrganisationsOf(Country("AAA")), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(State().CollectOrganisationsOf(Country("BBB")), (std::vector<uint32_t>{2}));
  EXPECT_TRUE(State().CollectOrganisationsOf(Country("CCC")).empty());
}
