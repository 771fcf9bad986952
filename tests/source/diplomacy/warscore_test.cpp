/*
 * Checks the war score between any two opponents on a map of nine provinces, where each side owns
 * war value 100 so that a province's value is also its percentage. A test changes controllers,
 * blockades or fleets, calls Refresh() so that the countries' sums follow, and then reads the
 * score or its breakdown from m_War. Each score is measured from the first country's point of
 * view, so swapping the two must only turn the sign.
 */
#include "diplomacy/war.h"

#include "country/country.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "province/surroundings.h"
#include "source/map/sampleworld.h"
#include "support/golden.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// AAA leads the attackers, CCC beside it; BBB leads the defenders, DDD beside it; EEE stands aside. Each side
// owns war value 100: AAA 1 (50) and 2 (40), CCC 3 (10), BBB 4 (30), 5 (20) and 6 (10), DDD 7 (20), 8 (10) and
// 9 (10). Amberton (3) lies on sea zone 11.
class WarScoreTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    // Ends the set-up if the sample world fails to load, since everything below works on its
    // provinces.
    ASSERT_NO_FATAL_FAILURE(SampleWorldTest::SetUp());
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      AddCountry(letters);
    const std::vector<std::pair<const char*, std::vector<std::pair<int32_t, int32_t>>>> owners = {
        {"AAA", {{1, 50}, {2, 40}}},
        {"CCC", {{3, 10}}},
        {"BBB", {{4, 30}, {5, 20}, {6, 10}}},
        {"DDD", {{7, 20}, {8, 10}, {9, 10}}},
    };
    for (const auto& [letters, provinces] : owners)
      for (const auto& [id, value] : provinces)
      {
        // Ownership comes before the value, because the war value depends on the owner's capital.
        Give(Tag(letters), {id});
        GiveWarValue(Province(id), value);
      }
    Province(3).GetTemplate()->SetLinkedProvinceId(SEA);
    // AAA and BBB are the first on their sides and so lead them. CCC and DDD join afterwards as
    // allies.
    m_War = StartWar(Tag("AAA"), Tag("BBB"));
    m_War->AddAttacker(Tag("CCC"));
    m_War->AddDefender(Tag("DDD"));
    Refresh();
  }

  void TearDown() override
  {
    // The units stand in provinces of the sample world, so they go before it does.
    m_Units.clear();
    SampleWorldTest::TearDown();
  }

  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  // The manpower that gives the province the war value: the whole manpower and one, a fifth of that away from
  // the owner's capital.
  static void GiveWarValue(CProvince& province, int32_t value)
  {
    // Tries the full rate first, then the fifth. For 30 a manpower of 29 gives 29 + 1 = 30. Where
    // only a fifth counts that would be 6, so 149 is set instead, and (149 + 1) / 5 is 30 again.
    province.SetManpower(CFixedPoint(value - 1));
    if (CalcWarValue(province) != value)
      province.SetManpower(CFixedPoint(5 * value - 1));
    ASSERT_EQ(CalcWarValue(province), value) << province.GetId();
  }
  // The countries' sums of war value, as the daily knowledge refresh leaves them.
  static void Refresh()
  {
    // Needed after each change of owner or controller and before a score is read, or the sums
    // would still describe the earlier map.
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      Tag(letters).GetCountry()->UpdateKnowledge();
  }
  void Hold(const char* letters, std::initializer_list<int32_t> ids)
  {
    for (const int32_t id : ids)
      Province(id).SetController(Tag(letters));
  }
  void Fleet(const char* owner, int32_t at)
  {
    // The fixture owns the unit and keeps it alive until teardown, as the test needs the ships at
    // sea while the score is taken.
    m_Units.push_back(std::make_unique<CUnit>(CUnit::KIND_NAVY, Tag(owner)));
    m_Units.back()->SetSubUnitCount(1);
    m_Units.back()->MoveTo(&Province(at));
  }
  int32_t Score(const char* first, const char* second) const { return m_War->GetWarScore(Tag(first), Tag(second)); }

  static constexpr int32_t SEA = 11;
  CWar* m_War = nullptr;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};

TEST_F(WarScoreTest, OccupiedWarValueCountsForTheLeadersSidesAndOnlyFullOccupationReachesAHundred)
{
  ASSERT_EQ(Tag("AAA").GetCountry()->GetWarValueTotal(), 90);
  ASSERT_EQ(Tag("DDD").GetCountry()->GetWarValueTotal(), 40);
  struct SCase
  {
    const char* name;
    std::function<void()> make;
    const char* first;
    const char* second;
    int32_t score;
  };
  // Between leaders whole sides count: province 4 gives 30 of 100, the loss of 3 takes 10, and 20
  // is left. Once an ally is involved its own total is the measure: DDD owns 40, so 7 with its 20
  // makes 50 and 9 with its 10 makes 25.
  const std::vector<SCase> cases = {
      {"nothing occupied", [] {}, "AAA", "BBB", 0},
      {"nothing occupied, the allies", [] {}, "CCC", "DDD", 0},
      {"30 % taken, 10 % lost", [&] { Hold("AAA", {4}); Hold("BBB", {3}); }, "AAA", "BBB", 20},
      {"the same from the defender", [&] { Hold("AAA", {4}); Hold("BBB", {3}); }, "BBB", "AAA", -20},
      {"an ally's holding counts for its leader", [&] { Hold("CCC", {9}); }, "AAA", "BBB", 10},
      {"the leaders' holdings do not count between allies",
       [&] { Hold("AAA", {4}); Hold("CCC", {9}); Hold("BBB", {3}); }, "CCC", "DDD", 25},
      {"a leader against an ally: the ally's own value", [&] { Hold("AAA", {7}); }, "AAA", "DDD", 50},
      // A quarter of Amberton's share in its owner's total, which it is all of.
      {"a blockade of a held province by the enemy's ships", [&] { Province(3).SetBlockaded(true); Fleet("BBB", SEA); },
       "AAA", "BBB", -25},
      {"a blockade without enemy ships", [&] { Province(3).SetBlockaded(true); Fleet("EEE", SEA); }, "AAA", "BBB", 0},
      {"every enemy province held while the leader holds a neutral's",
       [&]
       {
         // Without province 9 the defenders own 90, and AAA holds all of it. BBB still controls a
         // province, though a neutral's, so it is not wholly occupied and the score stops at 99.
         Give(Tag("EEE"), {9});
         Hold("AAA", {4, 5, 6, 7, 8});
         Hold("BBB", {9});
       },
       "AAA", "BBB", 99},
      {"the defending side's leader wholly occupied", [&] { Hold("AAA", {4, 5}); Hold("CCC", {6}); }, "AAA", "BBB",
       100},
      {"the same from the defender", [&] { Hold("AAA", {4, 5}); Hold("CCC", {6}); }, "BBB", "AAA", -100},
      {"a country held wholly by the leader's side", [&] { Hold("AAA", {7, 8}); Hold("CCC", {9}); }, "AAA", "DDD", 100},
      {"held wholly, but not by the ally alone", [&] { Hold("AAA", {7, 8}); Hold("CCC", {9}); }, "CCC", "DDD", 25},
  };
  for (const SCase& c : cases)
  {
    // Each case needs an untouched map, so the fixture is rebuilt by hand. The lambdas reach the
    // new world through the fixture, and m_War is set again by SetUp().
    TearDown();
    SetUp();
    c.make();
    Refresh();
    EXPECT_EQ(Score(c.first, c.second), c.score) << c.name;
    EXPECT_EQ(Score(c.second, c.first), -c.score) << c.name << ", the other way";
    const bool full = c.score == 100 || c.score == -100;
    // There is nothing to list when the score is 0 in these cases, and a full occupation gives no
    // breakdown either.
    EXPECT_EQ(m_War->GetWarScoreBreakdown(Tag(c.first), Tag(c.second)).IsEmpty(), full || c.score == 0) << c.name;
  }
}

TEST_F(WarScoreTest, OverRandomOccupationsTheScoreOnlyChangesItsSignWithTheOrder)
{
  // A fixed seed gives the same occupations on every run, so a failing round can be repeated.
  std::mt19937 random(20260);
  const char* const letters[] = {"AAA", "BBB", "CCC", "DDD"};
  for (int round = 0; round < 40; ++round)
  {
    // Every round sets all nine controllers and the blockade anew, so nothing carries over and no
    // rebuild is needed.
    for (int32_t id = 1; id <= 9; ++id)
      Province(id).SetController(Tag(letters[random() % 4]));
    Province(3).SetBlockaded(random() % 2 == 0);
    Refresh();
    for (const char* attacker : {"AAA", "CCC"})
      for (const char* defender : {"BBB", "DDD"})
      {
        const int32_t score = Score(attacker, defender);
        EXPECT_EQ(Score(defender, attacker), -score) << round << " " << attacker << defender;
        EXPECT_GE(score, -100);
        EXPECT_LE(score, 100);
        const bool full = score == 100 || score == -100;
        // Only the full score is checked for an empty breakdown, as a 0 here may come from gains
        // and losses that cancel out.
        if (full)
          EXPECT_TRUE(m_War->GetWarScoreBreakdown(Tag(attacker), Tag(defender)).IsEmpty()) << round;
      }
  }
}

TEST_F(WarScoreTest, TheBreakdownListsTheDefendersLinesFirstWithTheBlockades)
{
  Hold("AAA", {4});
  Hold("CCC", {9});
  Hold("BBB", {2});
  Province(3).SetBlockaded(true);
  // The ships belong to DDD, not to the leader BBB: an ally's fleet is enough to make the blockade
  // count.
  Fleet("DDD", SEA);
  Refresh();
  const std::string text = m_War->GetWarScoreBreakdown(Tag("AAA"), Tag("BBB")).GetCharPtr();
  ExpectGolden("diplomacy/warscore_breakdown.txt", text);
  // Gains are 4 (30) and 9 (10), the latter held by CCC for its leader. Losses are 2 (40) and the
  // blockade of 3 (25), so the score is -25.
  EXPECT_EQ(Score("AAA", "BBB"), 30 + 10 - 40 - 25);
}
} // namespace
