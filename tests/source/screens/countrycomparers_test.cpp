// The country list orders on a hand-made table whose names are the tags' letters: sorted insertion, names in byte
// order and their tie rules, relation (each listed country's towards the viewer), threat (the viewer's towards
// each), spy priority and surveillance time.
#include "screens/espionage/countrycomparers.h"

#include "core/listsorted.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "espionage/spypresence.h"
#include "lua/luainterface.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CountryComparersTest : public ::testing::Test
{
protected:
  // "VWR" views; the rest are listed. "Sam" twice: equal names.
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    MakeCountryTable({"VWR", "Zet", "alp", "\xC9mi", "Sam", "Sam", "Bee"});
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1940.6.1.12"));
  }
  void TearDown() override
  {
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    DestroyStaticModifiers();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    ReleaseLuaAIState();
    VirtualFileSystem::Shutdown();
  }
  static CCountryTag At(int32_t index) { return CCountryDataBase::GetInstance()->GetCountry(index)->GetCountryTag(); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  // The indices inserted in this order, as the list then holds them.
  template <typename Comparer>
  static std::vector<int32_t> Sorted(const std::vector<int32_t>& inserted, const Comparer& comparer)
  {
    CList<CCountryTag> list;
    for (const int32_t index : inserted)
      InsertSorted(list, At(index), comparer);
    std::vector<int32_t> order;
    for (const CCountryTag& tag : list)
      order.push_back(tag.GetIndex());
    return order;
  }
};

// Less for everything: each new value goes first; never: each goes last.
struct SAlways
{
  bool answer;
  bool Less(const CCountryTag&, const CCountryTag&) const { return answer; }
};
} // namespace

TEST_F(CountryComparersTest, SortedInsertionWalksFromTheLastNodeAndPutsTheValueFirstWhenEveryNodeAnswersTrue)
{
  CList<CCountryTag> empty;
  InsertSorted(empty, At(2), CNameCompare(false));
  ASSERT_EQ(empty.GetSize(), 1);
  EXPECT_EQ(empty.GetHeadData(), At(2)) << "an empty list takes the tag first";
  EXPECT_EQ(Sorted({1, 2, 3}, SAlways{true}), (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(Sorted({1, 2, 3}, SAlways{false}), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(CountryComparersTest, NamesOrderByUnsignedBytesAndEqualNamesFollowEachComparersTieRule)
{
  // Zet 2, alp 3, \xC9mi 4, Sam 5 and 6, Bee 7.
  const std::vector<int32_t> inserted{3, 5, 4, 2, 6, 7};
  const struct
  {
    const char* what;
    std::vector<int32_t> got;
    std::vector<int32_t> expected;
  } cases[] = {
      // Upper case before lower, a byte above 127 after plain ASCII.
      {"name ascending", Sorted(inserted, CNameCompare(false)), {7, 5, 6, 2, 3, 4}},
      {"name descending: the later Sam in front", Sorted(inserted, CNameCompare(true)), {4, 3, 2, 6, 5, 7}},
      {"strict ascending", Sorted(inserted, CStrictNameCompare{false}), {7, 5, 6, 2, 3, 4}},
      {"strict descending: the later Sam behind", Sorted(inserted, CStrictNameCompare{true}), {4, 3, 2, 5, 6, 7}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(CountryComparersTest, RelationReadsEachListedCountrysTowardsTheViewerThreatTheViewersTowardsEach)
{
  const CCountryTag viewer = At(1);
  // Their relations towards the viewer: 2 and 5 tie at 10.
  const int32_t relations[] = {0, 0, 10, -50, 80, 10, -5};
  for (int32_t index = 2; index <= 6; ++index)
  {
    Country(index).GetRelation(viewer).SetValue(CFixedPoint(relations[index]));
    // The viewer's relation towards them reversed, which the relation order must not read.
    Country(1).GetRelation(At(index)).SetValue(CFixedPoint(-relations[index]));
    // The viewer's threat towards them, and theirs towards the viewer reversed.
    Country(1).GetRelation(At(index)).SetThreat(CFixedPoint(index * 10));
    Country(index).GetRelation(viewer).SetThreat(CFixedPoint(-index * 10));
  }
  const std::vector<int32_t> inserted{2, 3, 4, 5, 6};
  EXPECT_EQ(Sorted(inserted, CPlainRelationCompare(viewer, false)), (std::vector<int32_t>{3, 6, 2, 5, 4}))
      << "lowest first, ties in insertion order";
  EXPECT_EQ(Sorted(inserted, CPlainRelationCompare(viewer, true)), (std::vector<int32_t>{4, 2, 5, 6, 3}));
  EXPECT_EQ(Sorted({5, 2}, CPlainRelationCompare(viewer, true)), (std::vector<int32_t>{5, 2})) << "a tie both ways";
  EXPECT_EQ(Sorted(inserted, CThreatCompare(viewer, true)), (std::vector<int32_t>{6, 5, 4, 3, 2}));
  EXPECT_EQ(Sorted(inserted, CThreatCompare(viewer, false)), (std::vector<int32_t>{2, 3, 4, 5, 6}));
}

TEST_F(CountryComparersTest, SpyPriorityAndSurveillanceTimeOrderTheViewersValuesWithTheZerosInInsertionOrder)
{
  const CCountryTag viewer = At(1);
  Country(1).GetSpyPresence(At(3))->SetPriority(2);
  Country(1).GetSpyPresence(At(5))->SetPriority(3);
  // Another country's priorities are not the viewer's.
  Country(2).GetSpyPresence(At(4))->SetPriority(3);
  const std::vector<int32_t> inserted{2, 3, 4, 5, 6};
  EXPECT_EQ(Sorted(inserted, CSpyPriorityCompare{viewer, true}), (std::vector<int32_t>{5, 3, 2, 4, 6}));
  EXPECT_EQ(Sorted(inserted, CSpyPriorityCompare{viewer, false}), (std::vector<int32_t>{2, 4, 6, 3, 5}));

  Country(1).AddTimedModifier(CString("country_surveillance_") + At(4).GetTag(), 30, CFixedPoint(1));
  // By letters: both "Sam" would share one modifier.
  Country(1).AddTimedModifier(CString("country_surveillance_") + At(3).GetTag(), 10, CFixedPoint(1));
  EXPECT_EQ(Sorted(inserted, CSpyDurationCompare{viewer, true}), (std::vector<int32_t>{4, 3, 2, 5, 6}));
  EXPECT_EQ(Sorted(inserted, CSpyDurationCompare{viewer, false}), (std::vector<int32_t>{2, 5, 6, 3, 4}));
}

TEST_F(CountryComparersTest, ARelationListOfThreeHundredCountriesSortsWithoutLoss)
{
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < 300; ++index)
  {
    const std::string letters{static_cast<char>('a' + index % 26), static_cast<char>('a' + index / 26 % 26), 'x'};
    table.AddCountry(letters.c_str());
  }
  CCurrentGameState::GetInstance()->SetCountries(table);
  const CCountryTag viewer = At(1);
  std::vector<int32_t> inserted;
  for (int32_t index = 8; index < table.GetCountryCount(); ++index)
  {
    Country(index).GetRelation(viewer).SetValue(CFixedPoint((index * 37) % 200 - 100));
    inserted.push_back(index);
  }
  const std::vector<int32_t> sorted = Sorted(inserted, CPlainRelationCompare(viewer, false));
  ASSERT_EQ(sorted.size(), inserted.size());
  for (size_t position = 1; position < sorted.size(); ++position)
  {
    const CFixedPoint before = Country(sorted[position - 1]).GetRelation(viewer).GetValue();
    const CFixedPoint after = Country(sorted[position]).GetRelation(viewer).GetValue();
    ASSERT_TRUE(before < after || (before == after && sorted[position - 1] < sorted[position])) << position;
  }
}
