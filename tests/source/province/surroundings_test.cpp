#include "province/surroundings.h"

#include "config/defines.h"
#include "ai/aistrategy.h"
#include "country/country.h"
#include "lua/luainterface.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "support/unittypes.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace
{
class SurroundingsTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    CModifierDefinition::CreateAll();
    SampleWorldTest::SetUp();
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    m_North = AddCountry("NOR");
    m_Rebels = AddCountry("REB");
    Give(m_West, {1, 2, 3, 4, 5});
    Give(m_East, {6, 7, 8, 9});
    StartWar(m_West, m_East);
    COwnerArea::BuildAllAreas();
  }

  void TearDown() override
  {
    m_Units.clear();
    EndEveryWar();
    DestroySubUnitDataBase();
    SampleWorldTest::TearDown();
    CModifierDefinition::DestroyAll();
  }

  // The provinces back to their first holders, without units.
  void Reset()
  {
    m_Units.clear();
    Give(m_West, {1, 2, 3, 4, 5});
    Give(m_East, {6, 7, 8, 9});
  }
  void Army(const CCountryTag& owner, int32_t at)
  {
    m_Units.push_back(std::make_unique<CUnit>(CUnit::KIND_DIVISION, owner));
    m_Units.back()->MoveTo(&Province(at));
  }
  CCountry& West() { return *m_West.GetCountry(); }

  CCountryTag m_West;
  CCountryTag m_East;
  CCountryTag m_North;
  CCountryTag m_Rebels;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};

// The west's provinces touch the east's only where the Amber Narrows link Amberton (3) to Dunmere (9); the Grey
// crags between Frosthold (7) and Greywall (8) are impassable.
TEST_F(SurroundingsTest, TheFrontRunsWhereAPassableLinkMeetsAnEnemyOfTheController)
{
  struct SCase
  {
    const char* name;
    int32_t province;
    std::function<void()> setUp;
    bool front;
    bool frontWithArmies;
    bool adjacentEnemy;
  };
  const SCase cases[] = {
      {"across the narrows from the enemy", 3, [] {}, true, false, true},
      {"with an enemy army over there", 3, [this] { Army(m_East, 9); }, true, true, true},
      {"any army over there counts, an own one too", 3, [this] { Army(m_West, 9); }, true, true, true},
      {"inland", 1, [] {}, false, false, false},
      {"the neighbour held by a country at peace", 3, [this] { Province(9).SetController(m_North); }, false, false,
       false},
      {"the neighbour held by the rebels", 3, [this] { Province(9).SetController(m_Rebels); }, true, false, true},
      {"without an owner", 3, [this] { Province(3).SetOwner(CCountryTag()); }, false, false, true},
      {"the enemy only across the crags", 7,
       [this]
       {
         Give(m_North, {6});
         Give(m_West, {7});
       },
       false, false, false},
      {"the enemy on a plain link beside the crags", 7, [this] { Give(m_West, {7}); }, true, false, true},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    Reset();
    c.setUp();
    const CProvince& province = Province(c.province);
    EXPECT_EQ(IsFrontProvince(province, false), c.front);
    EXPECT_EQ(IsFrontProvince(province, true), c.frontWithArmies);
    EXPECT_EQ(HasAdjacentEnemyOrCB(province, province.GetController()), c.adjacentEnemy);
  }
}

// The front test reads the map's neighbour table, made from the templates: a link the graph gains counts once
// the graph is rebuilt, as every change of the templates' links ends.
TEST_F(SurroundingsTest, TheFrontFollowsALinkTheGraphGains)
{
  EXPECT_FALSE(IsFrontProvince(Province(1), false)) << "inland";
  Province(1).GetTemplate()->AddAdjacency({ADJACENCY_PLAIN, 6, 0, 0, 0});
  m_Map->RebuildSearchGraph();
  EXPECT_TRUE(IsFrontProvince(Province(1), false)) << "Eastgate on the new link";
}

// While a scope is open the front of a province is kept: each change of holders or wars gives the fresh answer, as
// does a province the game holds apart from the map's, and no scope at all.
TEST_F(SurroundingsTest, TheFrontKeptForTheArmiesFollowsEveryChangeOfHoldersAndWars)
{
  CProvinceTemplate otherTemplate(3, 0);
  CProvince other(3, &otherTemplate);
  struct SCase
  {
    const char* name;
    std::function<void()> change;
    bool front;
  };
  const SCase cases[] = {
      {"across the narrows from the enemy", [] {}, true},
      {"the neighbour taken by a country at peace", [this] { Province(9).SetController(m_North); }, false},
      {"and back", [this] { Province(9).SetController(m_East); }, true},
      {"at peace", [this] { EndWar(m_West, m_East); }, false},
      {"at war again", [this] { StartWar(m_West, m_East); }, true},
      {"without an owner", [this] { Province(3).SetOwner(CCountryTag()); }, false},
  };
  {
    const CFrontMemo fronts;
    for (const SCase& c : cases)
    {
      c.change();
      EXPECT_EQ(CFrontMemo::IsFront(Province(3)), c.front) << c.name;
      EXPECT_EQ(CFrontMemo::IsFront(Province(3)), IsFrontProvince(Province(3), false)) << c.name << ", asked again";
      EXPECT_EQ(CFrontMemo::IsFront(other), IsFrontProvince(other, false)) << c.name << ", the other province";
    }
  }
  Give(m_West, {3});
  EXPECT_TRUE(CFrontMemo::IsFront(Province(3))) << "no scope";
}

// Frosthold (7) has Eastgate (6) on a plain link and Greywall (8) across the crags; Dunmere (9) stays the east's
// but the north holds it, and the north owns Greywall.
TEST_F(SurroundingsTest, NeighbourTestsReadOwnersAndControllersAndPassTheCragsButTheForeignLandTest)
{
  Give(m_North, {8});
  Province(9).SetController(m_North);
  const CProvince& eastgate = Province(6);
  const CProvince& frosthold = Province(7);
  EXPECT_TRUE(HasNeighbourOwnedBy(eastgate, m_North));
  EXPECT_FALSE(HasNeighbourOwnedBy(frosthold, m_North)) << "only across the crags";
  EXPECT_TRUE(HasNoNeighbourOwnedBy(eastgate, m_West));
  EXPECT_FALSE(HasNoNeighbourOwnedBy(eastgate, m_East));
  EXPECT_TRUE(HasNeighbourControlledBy(Province(3), m_North)) << "Dunmere across the narrows";
  EXPECT_FALSE(HasNeighbourControlledBy(Province(3), m_East));
  EXPECT_TRUE(HasNeighbourOwnedOrControlledBy(Province(3), m_East)) << "Dunmere's owner";
  EXPECT_FALSE(HasNeighbourOwnedAndControlledBy(Province(3), m_East));
  EXPECT_TRUE(HasNeighbourOwnedAndControlledBy(eastgate, m_North)) << "Greywall";
  EXPECT_TRUE(HasOwnedNeighbourFriendlyTo(Province(3), m_West)) << "Highmoor";
  EXPECT_TRUE(HasOwnedNeighbourFriendlyTo(Province(9), m_West)) << "Amberton across the narrows";
  EXPECT_FALSE(HasOwnedNeighbourFriendlyTo(eastgate, m_West)) << "the east's and the north's, and an unowned sea";
  EXPECT_TRUE(HasNeighbourInArea(Province(3), Province(9).GetOwnerArea()));
  EXPECT_FALSE(HasNeighbourInArea(Province(1), Province(9).GetOwnerArea()));
  EXPECT_FALSE(HasForeignLandNeighbour(Province(1)));
  EXPECT_TRUE(HasForeignLandNeighbour(frosthold)) << "Greywall across the crags counts here";
}

// The west's acting capital is Amberton (3), in the west's one area on the westland; Frosthold (7), taken by the
// west, is an area of its own on the eastland.
TEST_F(SurroundingsTest, WarValueCountsManpowerAndTheFortNearTheCapitalAndAFifthElsewhere)
{
  West().SetCapitalId(3);
  West().SetActingCapitalId(3);
  Give(m_West, {7});
  COwnerArea::BuildAllAreas();
  ASSERT_NE(Province(7).GetOwnerArea(), Province(3).GetOwnerArea());
  struct SCase
  {
    const char* name;
    int32_t province;
    int32_t manpower;
    int32_t fortLevel;
    int32_t value;
  };
  const SCase cases[] = {
      {"far off, below 9 manpower", 7, 8999, 3000, 1},
      {"far off", 7, 24000, 3000, 5},
      {"in the capital's area, with its fort", 1, 24000, 2500, 27},
      {"without an owner", 2, 24000, 3000, 1},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    CProvince& province = Province(c.province);
    if (c.province == 2)
      province.SetOwner(CCountryTag());
    province.SetManpower(CFixedPoint::FromRaw(c.manpower));
    province.GetProvinceModifier().Clear();
    province.GetProvinceModifier().AddValue({CFixedPoint::FromRaw(c.fortLevel), CModifierDefinition::Get(MODIFIER_FORT_LEVEL)});
    EXPECT_EQ(CalcWarValue(province), c.value);
  }
  EXPECT_EQ(GetWarValuePercent(Province(7), 2), CFixedPoint(250)) << "5 of a total of 2";
  EXPECT_EQ(GetWarValuePercent(Province(7), 0), CFixedPoint::One());
}

TEST_F(SurroundingsTest, BorderScoreIsSixForTheCapitalAndOneMoreForEachForeignLandNeighbour)
{
  West().SetCapitalId(3);
  EXPECT_EQ(GetBorderScore(Province(3)), 7) << "the capital across the narrows from Dunmere";
  EXPECT_EQ(GetBorderScore(Province(1)), 1);
  EXPECT_EQ(GetBorderScore(Province(9)), 2) << "Amberton is the west's";
  EXPECT_EQ(GetBorderScore(Province(10)), 6) << "an unowned lake among five western provinces";
}

TEST_F(SurroundingsTest, ProvincesWithinADistanceComeFromTheOwnAreaAndTheAreasBorderingIt)
{
  const auto ids = [](const std::vector<CProvince*>& provinces)
  {
    std::vector<int32_t> out;
    for (const CProvince* province : provinces)
      out.push_back(province->GetId());
    return out;
  };
  EXPECT_TRUE(GetProvincesWithinDistance(Province(1), 999).empty()) << "below one whole unit";
  EXPECT_EQ(ids(GetProvincesWithinDistance(Province(1), 1000)), std::vector<int32_t>{1});
  // A sea takes its region's provinces (the Middle, Western and Northern Seas) and the areas on their coasts with
  // those bordering them, each time it meets them: the lake, in no region and no area, never.
  EXPECT_EQ(ids(GetProvincesWithinDistance(Province(11), 1000)), std::vector<int32_t>{11});
  const std::vector<int32_t> fromSea = ids(GetProvincesWithinDistance(Province(11), 1000000000));
  EXPECT_EQ(std::vector<int32_t>(fromSea.begin(), fromSea.begin() + 6), (std::vector<int32_t>{11, 1, 2, 3, 5, 4}));
  for (int32_t id = 1; id <= 13; ++id)
    EXPECT_EQ(std::count(fromSea.begin(), fromSea.end(), id) > 0, id != 10) << id;
  EXPECT_GT(std::count(fromSea.begin(), fromSea.end(), 1), 1) << "met again from another coast";
  // The west's area in its own order, then the east's that borders it across the narrows.
  EXPECT_EQ(ids(GetProvincesWithinDistance(Province(1), 1000000000)), (std::vector<int32_t>{1, 2, 3, 5, 4, 6, 7, 8, 9}));
}
// Frosthold (7), taken by the west, is an area of one province that borders the east's; Westmark (1) lies in the
// west's area of five.
TEST_F(SurroundingsTest, ALoneAreaIsCutOffUnlessAFriendHoldsAnAreaBesideIt)
{
  Give(m_West, {7});
  COwnerArea::BuildAllAreas();
  EXPECT_TRUE(IsCutOffFor(Province(7), m_West));
  EXPECT_FALSE(IsCutOffFor(Province(1), m_West)) << "an area of five";

  Give(m_North, {6, 8, 9});
  COwnerArea::BuildAllAreas();
  EXPECT_TRUE(IsCutOffFor(Province(7), m_West)) << "the north at peace is no friend";
  West().GetRelation(m_North).SetMilitaryAccess(true);
  m_North.GetCountry()->GetRelation(m_West).SetMilitaryAccess(true);
  EXPECT_FALSE(IsCutOffFor(Province(7), m_West)) << "a country giving military access counts as a friend";
}

TEST_F(SurroundingsTest, FriendlyUnitsAreTheCountrysOwnOrOfItsRealmAndCobelligerents)
{
  Army(m_East, 1);
  EXPECT_TRUE(HasUnitsFriendlyTo(Province(1), m_East.GetIndex()));
  EXPECT_FALSE(HasUnitsFriendlyTo(Province(1), m_West.GetIndex()));
  EXPECT_FALSE(HasUnitsFriendlyTo(Province(1), m_North.GetIndex()));
  EXPECT_FALSE(HasUnitsFriendlyTo(Province(2), m_East.GetIndex())) << "no unit there";
  StartWar(m_West, m_East)->AddDefender(m_North);
  EXPECT_TRUE(HasUnitsFriendlyTo(Province(1), m_North.GetIndex())) << "fighting beside the east";
}

// A carrier with room for two wings in the Middle Sea (11); the port of Amberton (3) holds a second one.
TEST_F(SurroundingsTest, TheCarrierFoundIsTheFirstOfTheCountryWithRoomForTheWholeAirUnit)
{
  LoadUnitTypes({"flattop = { type = naval max_strength = 10 carrier_size = 2 }",
                 "fighter_wing = { type = air max_strength = 1 }"});
  const auto make = [this](CUnit::EKind kind, const CCountryTag& owner, const char* type, int32_t count) -> CUnit&
  {
    if (kind == CUnit::KIND_NAVY)
      m_Units.push_back(std::make_unique<CNavy>(owner));
    else
      m_Units.push_back(std::make_unique<CUnit>(kind, owner));
    for (int32_t i = 0; i < count; ++i)
      m_Units.back()->AddSubUnit(CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type)));
    return *m_Units.back();
  };
  CUnit& foreign = make(CUnit::KIND_NAVY, m_East, "flattop", 1);
  foreign.MoveTo(&Province(11));
  EXPECT_EQ(FindCarrierFor(Province(11), make(CUnit::KIND_AIR, m_West, "fighter_wing", 2)), nullptr)
      << "only the east's carrier";
  CUnit& own = make(CUnit::KIND_NAVY, m_West, "flattop", 1);
  own.MoveTo(&Province(11));
  EXPECT_EQ(FindCarrierFor(Province(11), make(CUnit::KIND_AIR, m_West, "fighter_wing", 2)), &own);
  EXPECT_EQ(FindCarrierFor(Province(11), make(CUnit::KIND_AIR, m_West, "fighter_wing", 3)), nullptr) << "too many";
  EXPECT_EQ(FindCarrierFor(Province(12), make(CUnit::KIND_AIR, m_West, "fighter_wing", 1)), nullptr) << "none there";
}
// Amberton (3), the west's capital, faces the east across the narrows; the west's one area holds it.
TEST_F(SurroundingsTest, DefenceWeighsFortsAgainstAThreatPointsAndTheCapitalAndPriorityAddsThePressure)
{
  West().SetCapitalId(3);
  CProvince& amberton = Province(3);
  amberton.GetProvinceModifier().AddValue({CFixedPoint(2), CModifierDefinition::Get(MODIFIER_FORT_LEVEL)});
  struct SCase
  {
    const char* name;
    std::function<void()> setUp;
    float weight;
    float full;
    float priority;
  };
  const SCase cases[] = {
      // 3 × fort 2 against the enemy, 100 for the capital; without points and supplier the enemy leaves no priority.
      {"the enemy beside it", [] {}, 106.0f, 106.0f, 0.0f},
      {"a country at peace beside it", [this] { Province(9).SetController(m_North); }, 100.0f, 100.0f, 100.0f},
      // Points 5 of a total of 0: 2 × 5 + 10; a threat of 150 adds 150 / 1 / 20 + 1 to the priority.
      {"with points and a threat", [this, &amberton]
       {
         amberton.SetPoints(5);
         West().GetAIStrategy().AddThreat(m_East, 150);
       },
       126.0f, 126.0f, 134.0f},
      {"its own supplier", [&amberton] { amberton.SetSupplierProvince(3); }, 106.0f, 206.0f, 206.0f},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    Reset();
    amberton.SetPoints(0);
    amberton.SetSupplierProvince(0);
    West().GetAIStrategy().AddThreat(m_East, -West().GetAIStrategy().GetThreat(m_East));
    c.setUp();
    EXPECT_EQ(GetDefenceWeight(amberton, false), c.weight);
    EXPECT_EQ(GetDefenceWeight(amberton, true), c.full);
    EXPECT_EQ(GetDefencePriority(amberton), c.priority);
  }
}
} // namespace
