/*
 * Checks the blocks that evaluate their children on another scope: on some owned or neighbouring
 * province, neighbour country, core or region province, or on one target that a tag, a number or a
 * scope word names. The fixture lays out owners, borders and cores so that each candidate can be
 * told from the others by its owner or cores. It also puts its own finder in place for region
 * names, which has to be taken out again after each test. Evaluation, counting and description are
 * tested apart, because they do not all use the same scope.
 */
#include "trigger/scopetriggers.h"

#include "map/region.h"
#include "source/trigger/conditionworld_local.h"
#include "trigger/definitionfinders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// AAA owns 1 and 2, BBB 3, CCC 4, nobody 5. Province 1 borders 3, 5 and 4 (in that order); its cores are BBB and
// CCC, 3's is BBB and the unowned 5's is AAA. AAA's one neighbour country is BBB. The region "north" holds 3 and
// 4, "empty" nothing.
class ScopeTriggerTest : public ConditionWorldTest
{
protected:
  void SetUp() override
  {
    // Stops this setup as well when the base setup fails fatally; otherwise the lines below would
    // work on a half-built world.
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    Hold(1, "AAA");
    Hold(2, "AAA");
    Hold(3, "BBB");
    Hold(4, "CCC");
    Link(1, 3);
    Link(1, 5);
    Link(1, 4);
    Province(1).AddCore(Tag("BBB"), false);
    Province(1).AddCore(Tag("CCC"), false);
    Province(3).AddCore(Tag("BBB"), false);
    Province(5).AddCore(Tag("AAA"), false);
    // Only AAA gets a neighbour country. CCC's list stays empty, although its province borders one
    // of AAA's, and the cases below rely on that.
    Country("AAA").GetNeighbours().Append(Tag("BBB"));
    MakeReader("3 4")->ReadObject(m_North);
    // The call hands back the finder that was set before, which is kept for the teardown. The
    // lambda returns pointers to members of this fixture, so it must not stay in place once the
    // fixture is gone.
    m_SavedFinder = SetDefinitionFinder(DEFINITION_REGION, [this](const ScriptToken& key) -> const void*
    {
      const std::string text = key.GetText();
      // A null result means that no region has this name, so every other key is left to be read as
      // something else.
      return text == "north" ? &m_North : text == "hollow" ? &m_Empty : nullptr;
    });
  }
  void TearDown() override
  {
    SetDefinitionFinder(DEFINITION_REGION, m_SavedFinder);
    ConditionWorldTest::TearDown();
  }

  CRegion m_North{CString("north")};
  CRegion m_Empty{CString("hollow")};
  DefinitionFinder m_SavedFinder;
  ScopedTexts m_Texts{"IS;is;\nIS_NOT;is not;\nNEIGHBOR_PROVINCE_STARTS;a neighbour province;\n"
                      "ANY_CORE_STARTS;a core country;\nTRIGGER_OWNER;the owner;\nTRIGGER_LOCAL_ENEMY;an enemy;\n"};
};

TEST_F(ScopeTriggerTest, EachBlockHoldsWhenItsChildrenHoldOnSomeCandidateScope)
{
  struct Case
  {
    const char* country;
    int32_t province;
    const char* block;
    bool holds;
  };
  // An empty block holds on any candidate, so "{ }" tests only whether there is one: AAA owns
  // provinces and passes, REB owns none and fails. Several children must hold together on the same
  // candidate: province 1 belongs to AAA and also has CCC's core. With "any_neighbor_country" at
  // province 1, the country becomes BBB while the province stays 1, so CCC's core is still found.
  // A scope word without a target, such as "ally" for a country with no allies, fails even when
  // its block is empty.
  const Case cases[] = {
      // The owned provinces: the country stays the scope's, the province is each one's.
      {"AAA", 0, "any_owned_province = { }", true},
      {"REB", 0, "any_owned_province = { }", false},
      {"AAA", 0, "any_owned_province = { tag = AAA any_core = { tag = CCC } }", true},
      {"AAA", 0, "any_owned_province = { any_core = { tag = AAA } }", false},
      // The neighbour provinces with an owner: 5 carries AAA's core but has no owner.
      {"AAA", 1, "any_neighbor_province = { any_core = { tag = BBB } }", true},
      {"AAA", 1, "any_neighbor_province = { any_core = { tag = AAA } }", false},
      {"AAA", 2, "any_neighbor_province = { }", false},
      // The neighbour countries: the province stays the scope's.
      {"AAA", 0, "any_neighbor_country = { }", true},
      {"CCC", 0, "any_neighbor_country = { }", false},
      {"AAA", 0, "any_neighbor_country = { tag = BBB }", true},
      {"AAA", 0, "any_neighbor_country = { tag = CCC }", false},
      {"AAA", 1, "any_neighbor_country = { any_core = { tag = CCC } }", true},
      // The cores of the scope's province.
      {"AAA", 1, "any_core = { tag = CCC }", true},
      {"AAA", 1, "any_core = { tag = AAA }", false},
      {"AAA", 1, "not = { any_core = { tag = AAA } }", true},
      {"AAA", 0, "any_core = { }", false},
      // Named targets and scope words.
      {"AAA", 0, "BBB = { tag = BBB }", true},
      {"AAA", 0, "BBB = { tag = AAA }", false},
      {"AAA", 0, "3 = { any_core = { tag = BBB } }", true},
      {"AAA", 3, "owner = { tag = BBB }", true},
      {"AAA", 3, "controller = { tag = AAA }", false},
      {"AAA", 0, "ally = { }", false},
      // A province of the region.
      {"AAA", 0, "north = { any_core = { tag = BBB } }", true},
      {"AAA", 0, "north = { any_core = { tag = CCC } }", false},
      {"AAA", 0, "hollow = { }", false},
  };
  for (const Case& c : cases)
  {
    CEventScope scope;
    scope.country = Tag(c.country);
    scope.province = c.province;
    EXPECT_EQ(HoldsOn(c.block, scope), c.holds) << c.country << " " << c.province << ": " << c.block;
  }
}

TEST_F(ScopeTriggerTest, ARandomTargetDrawsFromTheScopeGivenAndAnEmptyPickHoldsNot)
{
  // With two allies, "ally" has a real choice, and the child "tag = BBB" turns each pick into a
  // visible true or false.
  Country("AAA").GetAllies().Append(Tag("BBB"));
  Country("AAA").GetAllies().Append(Tag("CCC"));
  const std::unique_ptr<CAndTrigger> block = Read("ally = { tag = BBB }");
  CEventScope scope;
  scope.country = Tag("AAA");
  scope.seed = 7;
  // Restarts the random sequence from the seed, so it has to come after the seed is set.
  scope.ResetRandom();
  std::vector<bool> picks;
  // The same scope object serves every draw, because evaluating the block advances the random
  // state held in it.
  for (int32_t draw = 0; draw < 16; ++draw)
    picks.push_back(block->IsTrue(scope));
  EXPECT_NE(std::count(picks.begin(), picks.end(), true), 0) << "BBB is picked at times";
  EXPECT_NE(std::count(picks.begin(), picks.end(), false), 0) << "and CCC at others: the seed advances";
  // Rewinding to the seed must replay the sequence exactly, so the second round is compared with
  // the first pick by pick.
  scope.ResetRandom();
  for (int32_t draw = 0; draw < 16; ++draw)
    EXPECT_EQ(block->IsTrue(scope), picks[static_cast<size_t>(draw)]) << "the same seed, the same picks";
}

TEST_F(ScopeTriggerTest, CountingPassesTheTargetScopeOnlyFromAContextBlock)
{
  struct Case
  {
    int32_t province;
    const char* block;
    bool holds;
    int32_t trueCount;
    int32_t total;
  };
  // At province 2 there is no neighbour, so the first block fails, yet its child "tag = AAA" fits
  // the scope given and counts 1 of 1. At province 1 the second block holds through the core of
  // CCC, but its child is counted on AAA and gives 0 of 1. In the third, the nested "any_core"
  // adds its own child to the total, which makes 1 of 2.
  const Case cases[] = {
      // The "any" blocks count their children on the scope given, whatever their candidates say.
      {2, "any_neighbor_province = { tag = AAA }", false, 1, 1},
      {1, "any_core = { tag = CCC }", true, 0, 1},
      {0, "any_owned_province = { tag = AAA any_core = { tag = CCC } }", true, 1, 2},
      // A context block counts on its target.
      {0, "BBB = { tag = BBB tag = AAA }", false, 1, 2},
  };
  for (const Case& c : cases)
  {
    CEventScope scope;
    scope.country = Tag("AAA");
    scope.province = c.province;
    const std::unique_ptr<CAndTrigger> block = Read(c.block);
    int32_t trueCount = 0;
    int32_t total = 0;
    // CountTrue adds to both counters, so they start at 0 for each case.
    block->CountTrue(scope, trueCount, total);
    EXPECT_EQ(block->IsTrue(scope), c.holds) << c.block;
    EXPECT_EQ(trueCount, c.trueCount) << c.block;
    EXPECT_EQ(total, c.total) << c.block;
  }
}

TEST_F(ScopeTriggerTest, HeadersNameTheTargetAndOnlyContextChildrenShowTheirStatus)
{
  m_Scope.province = 1;
  // No province can belong to both countries, so the header is marked as failing. The children
  // carry no mark: three blanks for the level and one in place of the mark make the four before
  // "is".
  EXPECT_EQ(Description("any_neighbor_province = { tag = AAA tag = BBB }"),
            FAILS + "a neighbour province:\n"
                    "    is\xA7Y" + Name("AAA") + "\xA7W\n"
                    "    is\xA7Y" + Name("BBB") + "\xA7W\n");
  // Negation flips the header's mark and the child's wording, while the header text itself stays
  // the same.
  EXPECT_EQ(Description("not = { any_core = { tag = CCC } }"),
            FAILS + "a core country:\n"
                    "    is not\xA7Y" + Name("CCC") + "\xA7W\n");
  // The children of a context block show their status on the scope given, not on the target.
  EXPECT_EQ(Description("BBB = { tag = BBB }"),
            HOLDS + Name("BBB") + ":\n   " + FAILS + "is\xA7Y" + Name("BBB") + "\xA7W\n");
  EXPECT_EQ(Description("north = { tag = AAA }"), HOLDS + m_North.GetName().GetCharPtr() + ":\n    is\xA7Y" +
                                                      Name("AAA") + "\xA7W\n");

  struct Case
  {
    const char* key;
    std::string name;
  };
  // A scope word is looked up as TRIGGER_ plus the word in capitals. The last two have no text in
  // the fixture, so the key itself is the name.
  const Case names[] = {
      {"CCC", Name("CCC")},
      {"3", Province(3).GetName().GetCharPtr()},
      {"owner", "the owner"},
      {"local_enemy", "an enemy"},
      {"overlord", "TRIGGER_OVERLORD"},
      {"sea_zone", "TRIGGER_SEA_ZONE"},
  };
  for (const Case& c : names)
  {
    const std::unique_ptr<CAndTrigger> block = Read(std::string(c.key) + " = { }");
    ASSERT_EQ(block->GetChildren().size(), 1u) << c.key;
    const auto* context = dynamic_cast<const CContextTrigger*>(block->GetChildren()[0].get());
    ASSERT_NE(context, nullptr) << c.key;
    EXPECT_EQ(std::string(context->GetScopeName().GetCharPtr()), c.name) << c.key;
  }
}
} // namespace
