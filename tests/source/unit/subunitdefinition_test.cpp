/*
 * Checks a single unit type: how its script block fills it, and how types are summed, averaged,
 * scaled, copied and compared. Read wraps the given members in a type "t", loads it through the
 * database and returns the database's own object. The fixture stands on the sample world because
 * terrain modifiers are keyed by the map's terrain types. Expected numbers are raw fixed-point
 * values in thousandths, so 0.2 reads as 200, which makes truncation visible.
 */
#include "unit/subunitdefinition.h"

#include "log/logcategories.h"
#include "map/terrain.h"
#include "script/keywords.h"
#include "source/map/sampleworld.h"
#include "support/goods.h"
#include "support/recordinglog.h"
#include "support/unittypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// On the sample world's map, for its terrain types.
class UnitTypeTest : public SampleWorldTest
{
protected:
  // Goods usage entries refer to goods templates, so the types go before the goods, and the world
  // under both goes last.
  void TearDown() override
  {
    DestroySubUnitDataBase();
    CEconomyGoodsTemplateDataBase::DestroyInstance();
    SampleWorldTest::TearDown();
  }

  // A type "t" of the members given.
  static const CSubUnitDefinition& Read(const std::string& members)
  {
    return *LoadUnitTypes({"t = { " + members + " }"}).GetSubUnit("t");
  }

  // The key must name a terrain of the sample map, as the result is dereferenced unchecked.
  const CTerrain& Terrain(const char* key) const { return *m_Map->FindTerrainCategory(key); }

  // The order is attack, defence, movement, attrition; the expected lists below depend on it.
  static std::vector<int32_t> Raw(const CUnitAdjuster& adjuster)
  {
    return {adjuster.GetAttack().GetRaw(), adjuster.GetDefence().GetRaw(), adjuster.GetMovement().GetRaw(),
            adjuster.GetAttrition().GetRaw()};
  }
};

TEST_F(UnitTypeTest, EachKeyOfABlockSetsItsValueAndTheDefaultsHoldWithoutIt)
{
  // Goods must be loaded before the types, because goods_usage finds its templates by key. Coal is
  // left out so that one case can name an unknown good.
  LoadGoods("military_supplies = { military_goods = { } fuel_oil = { } }");
  // Repeated keys follow different rules. Flags such as capital, and the inactive state from
  // "active = no", stay once set. Numbers take the last value. Type adds up, so land and naval
  // both hold and "sea" adds neither. Distance is stored times 100: 1.5 gives raw 150000, not
  // 1500.
  const struct
  {
    const char* members;
    std::function<void(const CSubUnitDefinition&)> check;
  } cases[] = {
      {"", [](const CSubUnitDefinition& t)
       {
         EXPECT_EQ(t.GetSprite(), "Infantry");
         EXPECT_TRUE(t.IsBuildable());
         EXPECT_FALSE(t.IsInactive() || t.IsLand() || t.IsNaval() || t.IsAir() || t.IsCarrier());
         EXPECT_EQ(t.GetWeaponCategory(), KEYWORD_NONE);
         EXPECT_TRUE(t.GetModelKey().IsEmpty());
         EXPECT_FALSE(t.HasModelNames());
       }},
      {"model_key = rifle model_names = yes model_names = no", [](const CSubUnitDefinition& t)
       {
         EXPECT_EQ(t.GetModelKey(), "rifle");
         EXPECT_TRUE(t.HasModelNames()) << "a later no leaves an earlier yes";
       }},
      {"max_strength = 3", [](const CSubUnitDefinition& t)
       {
         // One key fills both strengths, equipment and manpower.
         EXPECT_EQ(t.GetMaxEquipmentStrength().GetRaw(), 3000);
         // What scripts get as the default strength.
         EXPECT_EQ(t.GetMaxManpowerStrength().GetRaw(), 3000);
       }},
      {"distance = 2", [](const CSubUnitDefinition& t) { EXPECT_EQ(t.GetDistance().GetRaw(), 200000); }},
      {"distance = 1.5", [](const CSubUnitDefinition& t) { EXPECT_EQ(t.GetDistance().GetRaw(), 150000); }},
      {"is_buildable = no", [](const CSubUnitDefinition& t) { EXPECT_FALSE(t.IsBuildable()); }},
      {"capital = yes capital = no nuclear = no", [](const CSubUnitDefinition& t)
       {
         EXPECT_TRUE(t.IsCapital()) << "a later no leaves an earlier yes";
         EXPECT_FALSE(t.IsNuclear());
       }},
      {"type = land type = naval type = sea", [](const CSubUnitDefinition& t)
       { EXPECT_TRUE(t.IsLand() && t.IsNaval() && !t.IsAir()); }},
      {"active = no active = yes", [](const CSubUnitDefinition& t) { EXPECT_TRUE(t.IsInactive()); }},
      {"softness = 0.2 softness = 0.45 carrier_size = 2", [](const CSubUnitDefinition& t)
       {
         EXPECT_EQ(t.GetSoftness().GetRaw(), 450) << "the last value";
         EXPECT_TRUE(t.IsCarrier());
       }},
      {"priority = 7 ammo_store = 2 default_salvo = 3 intel_level = 4 activation_time = 24 modelsize = 5",
       [](const CSubUnitDefinition& t)
       {
         EXPECT_EQ((std::vector<int32_t>{t.GetPriority(), t.GetAmmoStore(), t.GetDefaultSalvo(), t.GetIntelLevel(),
                                         t.GetActivationTime(), t.GetModelSize()}),
                   (std::vector<int32_t>{7, 2, 3, 4, 24, 5}));
       }},
      {"sprite = Armor weapon_category = ASW night = { attack = 0.1 } amphibious = { attrition = 0.2 }",
       [](const CSubUnitDefinition& t)
       {
         EXPECT_EQ(t.GetSprite(), "Armor");
         EXPECT_EQ(t.GetWeaponCategory(), KEYWORD_ASW);
         EXPECT_EQ(Raw(t.GetNight()), (std::vector<int32_t>{100, 0, 0, 0}));
         EXPECT_EQ(Raw(t.GetAmphibious()), (std::vector<int32_t>{0, 0, 0, 200}));
       }},
      {"goods_usage = { military_goods = 0.2 coal = 1 } goods_usage = { fuel_oil = 0.1 }",
       [](const CSubUnitDefinition& t)
       {
         ASSERT_EQ(t.GetGoodsUsage().size(), 2u) << "goods accumulate; unknown goods add nothing";
         EXPECT_EQ(t.GetGoodsUsage()[0].GetTemplate()->GetKey(), "military_goods");
         EXPECT_EQ(t.GetGoodsUsage()[0].GetAmount().GetRaw(), 200);
         EXPECT_EQ(t.GetGoodsUsage()[1].GetTemplate()->GetKey(), "fuel_oil");
       }},
      {"install_to = { type = t } iscomplex = yes", [](const CSubUnitDefinition& t)
       {
         EXPECT_TRUE(t.IsComplex());
         ASSERT_EQ(t.GetInstallTo().size(), 1u);
         // Compared by address: the list must point at the database's own object. The type is the
         // first of its file, so its install_to block comes back to itself.
         EXPECT_EQ(t.GetInstallTo()[0], &t);
       }},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.members);
    // Must exist before Read, which does the loading. An empty log also shows that the unknown
    // type "sea" and the unknown good coal pass without an error.
    RecordingLog log({LOG_ERROR});
    c.check(Read(c.members));
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST_F(UnitTypeTest, ATerrainKeyChangesThatTerrainAloneAndAStrayKeyIsLoggedWithItsBlockSkipped)
{
  RecordingLog log({LOG_ERROR});
  const CSubUnitDefinition& type =
      Read("forest = { attack = -0.2 }\nspeed = 3\nForest = { defence = 1 }\nbogus = { soft_attack = 9 } hard_attack = 2");
  // The type holds one modifier set for each terrain category of the map, whether or not its block
  // names that terrain.
  EXPECT_EQ(type.GetTerrainModifierCount(), m_Map->GetTerrainCategoryCount());
  EXPECT_EQ(Raw(type.GetTerrainModifiers(Terrain("forest"))), (std::vector<int32_t>{-200, 0, 0, 0}));
  // Looking up forest alone would miss a value written to a neighbour as well, so the changed sets
  // are counted over all terrains.
  int32_t changed = 0;
  for (int32_t terrain = 0; terrain < type.GetTerrainModifierCount(); ++terrain)
    changed += Raw(type.GetTerrainModifiers(terrain)) != std::vector<int32_t>{0, 0, 0, 0} ? 1 : 0;
  EXPECT_EQ(changed, 1) << "forest alone";
  EXPECT_EQ(type.GetSoftAttack().GetRaw(), 0) << "the stray block's members are not the type's";
  EXPECT_EQ(type.GetHardAttack().GetRaw(), 2000) << "the keys after the stray block still read";
  // Terrain keys are matched by case, so "Forest" is a stray key and its defence of 1 appears
  // nowhere.
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Unknown keyword 'speed' in units/0.txt:2",
                                                          "Unknown keyword 'Forest' in units/0.txt:3",
                                                          "Unknown keyword 'bogus' in units/0.txt:4"}));
}

TEST_F(UnitTypeTest, SummingKeepsTheFirstSpriteOfTheHighestPriorityAndAveragingTruncates)
{
  CSubUnitDataBase& types = LoadUnitTypes({
      "a = { type = land priority = 2 sprite = A soft_attack = 1 default_organisation = 30 build_time = 0.5 "
      "activation_time = 2 forest = { attack = 0.1 } night = { defence = -0.1 } indirect_fire = 1 }",
      "b = { type = land priority = 5 sprite = B soft_attack = 2 default_organisation = 30 build_time = 10 "
      "forest = { attack = 0.2 } night = { defence = -0.1 } }",
      "c = { type = land priority = 5 sprite = C soft_attack = 3 default_organisation = 31 "
      "forest = { attack = 0.201 } night = { defence = -0.001 } radio_strength = 1 }",
  });
  CSubUnitDefinition sum;
  // The order of adding matters for the sprite: a's priority 2 gives A, b's 5 replaces it with B,
  // and c's equal 5 does not.
  for (const char* key : {"a", "b", "c"})
    sum.AddStats(*types.GetSubUnit(key));
  EXPECT_EQ(sum.GetPriority(), 5);
  EXPECT_EQ(sum.GetSprite(), "B") << "on equal priority the earlier sprite stays";
  EXPECT_EQ(sum.GetSoftAttack().GetRaw(), 6000);
  EXPECT_EQ(sum.GetBuildTime().GetRaw(), 11000) << "the minimum after each sum: 0.5 became 1 before b's 10";
  // None of the three types sets a manpower cost, so the 0.1 comes from the minimum alone.
  EXPECT_EQ(sum.GetBuildCostManpower().GetRaw(), 100) << "raised to its minimum";
  EXPECT_EQ(sum.GetActivationTime(), 2);
  EXPECT_EQ(sum.GetIndirectFire().GetRaw(), 0) << "not summed";
  EXPECT_FALSE(sum.IsLand()) << "flags are not summed";

  // Organisation is 91 / 3 = 30.333, cut to raw 30333. The modifiers are averaged as well: forest
  // attack 0.501 / 3 = 0.167 and night defence -0.201 / 3 = -0.067. Soft attack stays the plain
  // sum.
  sum.DivideStats(CFixedPoint(3));
  EXPECT_EQ(sum.GetDefaultOrganisation().GetRaw(), 30333);
  EXPECT_EQ(sum.GetSoftAttack().GetRaw(), 6000) << "sums that stay sums";
  EXPECT_EQ(Raw(sum.GetTerrainModifiers(Terrain("forest"))), (std::vector<int32_t>{167, 0, 0, 0}));
  EXPECT_EQ(Raw(sum.GetNight()), (std::vector<int32_t>{0, -67, 0, 0}));
}

TEST_F(UnitTypeTest, ScalingMultipliesTheSummedStatsAndActivationTimeByTheWholeFactor)
{
  // Held by value, so scaling changes this copy and not the type in the database.
  CSubUnitDefinition type = Read("soft_attack = 3 hull = 0.333 completion_size = 2 priority = 4 activation_time = 10 "
                                 "sonar_range = 5 hills = { defence = 0.4 } fort = { attack = -0.5 }");
  type.ScaleStats(CFixedPoint::FromRaw(2500));
  EXPECT_EQ(type.GetSoftAttack().GetRaw(), 7500);
  EXPECT_EQ(type.GetHull().GetRaw(), 832) << "0.8325, truncated";
  // Activation time is a whole number and takes the whole part of the factor: 10 x 2 = 20, not 25.
  EXPECT_EQ(type.GetActivationTime(), 20);
  // Terrain and fort modifiers take the full factor: 0.4 x 2.5 = 1.0, and below -0.5 x 2.5 =
  // -1.25.
  EXPECT_EQ(Raw(type.GetTerrainModifiers(Terrain("hills"))), (std::vector<int32_t>{0, 1000, 0, 0}));
  EXPECT_EQ(Raw(type.GetFort()), (std::vector<int32_t>{-1250, 0, 0, 0}));
  EXPECT_EQ((std::vector<int32_t>{type.GetCompletionSize().GetRaw(), type.GetPriority(), type.GetSonarRange().GetRaw()}),
            (std::vector<int32_t>{2000, 4, 5000}))
      << "not scaled";
}

TEST_F(UnitTypeTest, CopyingTakesTheOtherTypeButKeepsFourValuesOfItsOwn)
{
  LoadGoods("military_supplies = { military_goods = { } }");
  CSubUnitDataBase& types = LoadUnitTypes({
      "scratch = { indirect_fire = 1 completion_size = 1 active = no modelsize = 1 soft_attack = 1 }",
      "gun = { type = land indirect_fire = 2 completion_size = 3 modelsize = 4 soft_attack = 5 sprite = Gun "
      "forest = { attack = 0.3 } goods_usage = { military_goods = 0.5 } }",
  });
  const CSubUnitDefinition& gun = *types.GetSubUnit("gun");
  // Starts from scratch, whose four kept values differ from gun's, so a value that was wrongly
  // taken over would show.
  CSubUnitDefinition copy(*types.GetSubUnit("scratch"));
  copy.CopyFrom(gun);
  EXPECT_EQ(copy.GetIndirectFire().GetRaw(), 1000);
  EXPECT_EQ(copy.GetCompletionSize().GetRaw(), 1000);
  // gun is active; the inactive state is scratch's own and survives the copy.
  EXPECT_TRUE(copy.IsInactive());
  EXPECT_EQ(copy.GetModelSize(), 1);
  // The key is not among the kept values, so the copy answers to the other type's name.
  EXPECT_EQ(copy.GetKey(), "gun");
  EXPECT_EQ(copy.GetSoftAttack().GetRaw(), 5000);
  EXPECT_TRUE(copy.IsLand());
  EXPECT_EQ(Raw(copy.GetTerrainModifiers(Terrain("forest"))), (std::vector<int32_t>{300, 0, 0, 0}));
  ASSERT_EQ(copy.GetGoodsUsage().size(), 1u);
  EXPECT_NE(&copy.GetGoodsUsage()[0], &gun.GetGoodsUsage()[0]) << "each copy owns its goods entries";
  EXPECT_EQ(copy.GetGoodsUsage()[0].GetAmount().GetRaw(), 500);

  CSubUnitDefinition scratch;
  scratch.CopyFrom(gun);
  EXPECT_EQ(scratch.GetIndirectFire().GetRaw(), 0) << "a fresh scratch type keeps its own";
  EXPECT_EQ(scratch.GetSprite(), "Gun");
}

TEST_F(UnitTypeTest, MatchScoresCompareTheStatsOfTheClassAndFightingValuesFollowTheClass)
{
  CSubUnitDataBase& types = LoadUnitTypes({
      "inf = { type = land hard_attack = 2 soft_attack = 4 softness = 1 defensiveness = 4 toughness = 2 }",
      "tank = { type = land hard_attack = 4 soft_attack = 2 air_defence = 1 softness = 1 defensiveness = 4 "
      "toughness = 2 }",
      "ship = { type = naval sea_attack = 3 sea_defence = 5 hull = 1 maximum_speed = 30 }",
      "plane = { type = air air_attack = 7 air_defence = 5 }",
      "soldier = { type = land soft_attack = 6 hard_attack = 1 toughness = 2 defensiveness = 8 softness = 0.5 }",
  });
  const auto score = [&types](const char* mine, const char* other)
  { return types.GetSubUnit(mine)->GetMatchScore(*types.GetSubUnit(other)).GetRaw(); };
  // Types of different classes are not compared stat by stat; the score is simply 0.
  EXPECT_EQ(score("inf", "ship"), 0);
  EXPECT_EQ(score("ship", "plane"), 0);
  // Against itself each of the seven land ratios is 1. Speed and air defence are 0 on both sides,
  // which counts as 1 and not as a division by zero.
  EXPECT_EQ(score("inf", "inf"), 1000);
  // Speed 0 against 0 counts 1, hard attack 2.000, soft 0.500, air defence 0 where inf has none, the rest 1:
  // 6.500 / 7.
  EXPECT_EQ(score("inf", "tank"), 928);

  const auto value = [&types](const char* key) { return types.GetSubUnit(key)->GetCombatValue().GetRaw(); };
  EXPECT_EQ(value("soldier"), 12000) << "(6 + 1 + 10 / 10) x (2 - 0.5)";
  EXPECT_EQ(value("plane"), 12500);
  EXPECT_EQ(value("ship"), 8500);
}

TEST_F(UnitTypeTest, TheNullTypeIsTheOnlyInvalidOne)
{
  const CSubUnitDefinition& null = *GetNullSubUnitDefinition();
  EXPECT_EQ(null.GetKey(), "---");
  EXPECT_EQ(null.GetIndex(), 0);
  EXPECT_FALSE(null.IsValid());
  // An empty block is enough to make a valid type; no member is required.
  EXPECT_TRUE(Read("").IsValid());
  // A terrain index out of range gives a set of zeros, so callers can read the result without a
  // check.
  EXPECT_EQ(Raw(null.GetTerrainModifiers(99)), (std::vector<int32_t>{0, 0, 0, 0})) << "a terrain outside its array";
}
} // namespace
