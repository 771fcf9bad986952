/*
 * Draws small grids of provinces, runs CCurrentGameState::UpdateSupplyDistances over them and
 * checks the supply level and distance that the land provinces end with. A test calls Build first,
 * then changes infrastructure, suppliers, ports, owners or armies, and updates last, since Build
 * puts full infrastructure and one supplier back everywhere. A level is a percentage that can only
 * fall along a way, while a distance counts steps. The last test compares the update on random
 * grids with ReferenceSpread, a plain model that keeps levels and distances of its own and only
 * reads the world.
 */
#include "state/supplydistances.h"

#include "country/country.h"
#include "economy/building.h"
#include "map/adjacencyrecord.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "source/map/drawnworld.h"
#include "state/currentgamestate.h"
#include "support/scriptio.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

// A drawn grid whose provinces have naval base records; every province starts with the most infrastructure.
class SupplyDistancesTest : public DrawnAreaWorldTest
{
protected:
  // The modifier definitions must stand before SetInfrastructure looks one up, and the naval_base
  // building before MakePort gives a province a base level.
  void SetUp() override
  {
    CModifierDefinition::CreateAll();
    CBuildingDataBase::GetInstance()->Load(*MakeReader("naval_base = { naval_capacity = 1 }\n"));
  }
  void TearDown() override
  {
    // Army handed the countries bare pointers, so each unit is taken off its country before
    // m_Units frees it, and both happen before the base class tears the world down. A unit whose
    // tag gives no country is passed over.
    for (const std::unique_ptr<CUnit>& unit : m_Units)
      if (CCountry* country = unit->GetOwner().GetCountry())
        country->RemoveUnit(unit.get());
    m_Units.clear();
    DrawnAreaWorldTest::TearDown();
    CBuildingDataBase::GetInstance()->Clear();
    CModifierDefinition::DestroyAll();
  }

  // Laid out as the string says (owner and controller), each country's capital its first province, every
  // province supplied from the province given, infrastructure 1.000.
  void Build(int32_t columns, int32_t rows, const std::vector<std::vector<int32_t>>& seas, const std::string& layout,
             int32_t supplier = 1)
  {
    Draw(columns, rows, {}, seas, 3);
    State().SetCountries(*CCountryDataBase::GetInstance());
    LayOwned(layout, CFixedPoint::One());
    for (int32_t id = 1; id <= m_Land; ++id)
    {
      SetInfrastructure(id, 1000);
      Province(id).SetSupplierProvince(supplier);
    }
    // The controller decides here, not the owner, and the lowest id wins: with "ABBA" the first
    // country gets 1 and the second 2. A country that controls no land is given no capital here.
    for (const CCountryTag& tag : m_Tags)
      for (int32_t id = 1; id <= m_Land; ++id)
        if (Province(id).GetController() == tag)
        {
          tag.GetCountry()->SetActingCapitalId(id);
          break;
        }
  }
  void SetInfrastructure(int32_t id, int32_t raw)
  {
    // Clearing first makes a later call replace the value Build gave instead of adding to it. The
    // raw number counts thousandths, so 500 is an infrastructure of 0.5, or 50 per cent.
    CModifier& modifier = Province(id).GetProvinceModifier();
    modifier.Clear();
    modifier.AddValue({CFixedPoint::FromRaw(raw), CModifierDefinition::Get(MODIFIER_INFRASTRUCTURE)});
  }
  // Sea zone ids follow the land ids, so on a grid of six provinces the first sea is 7. A failed
  // assertion leaves this helper alone, not the test that called it.
  void MakePort(int32_t id, int32_t seaZone)
  {
    Province(id).CreatePort(seaZone);
    Province(id).SetNavalBaseLevel(CFixedPoint(1));
    ASSERT_TRUE(Province(id).HasNavalBase());
  }
  CUnit& Army(char owner, int32_t at)
  {
    m_Units.push_back(std::make_unique<CUnit>(CUnit::KIND_ARMY, TagOf(owner)));
    m_Units.back()->MoveTo(&Province(at));
    TagOf(owner).GetCountry()->AddUnit(m_Units.back().get());
    return *m_Units.back();
  }

  std::vector<int32_t> Levels()
  {
    std::vector<int32_t> levels;
    for (int32_t id = 1; id <= m_Land; ++id)
      levels.push_back(Province(id).GetSupplyLevel());
    return levels;
  }
  std::vector<int32_t> Distances()
  {
    std::vector<int32_t> distances;
    for (int32_t id = 1; id <= m_Land; ++id)
      distances.push_back(Province(id).GetSupplyDistance());
    return distances;
  }

  std::vector<std::unique_ptr<CUnit>> m_Units;
};

using Ids = std::vector<int32_t>;

TEST_F(SupplyDistancesTest, TheInfrastructurePercentageGoesThroughSinglePrecision)
{
  Build(1, 1, {}, "A");
  struct SCase
  {
    int32_t infrastructure;
    int32_t percentage;
  };
  // The result is cut off, not rounded: 290 would be 29 exactly, but 0.29 in single precision lies
  // just below, which gives 28. The same happens at 10, 20 and 570, while 0.5 is exact and gives
  // 50. Above 1000 the result stays at 100.
  const SCase cases[] = {{0, 0}, {10, 0}, {20, 1}, {290, 28}, {500, 50}, {570, 56}, {1000, 100}, {1500, 100}};
  for (const SCase& c : cases)
  {
    SetInfrastructure(1, c.infrastructure);
    EXPECT_EQ(CSupplyDistances::GetInfrastructurePercentage(Province(1)), c.percentage) << c.infrastructure;
  }
}

// 1 2 3 4 5 6
TEST_F(SupplyDistancesTest, ALevelFallsToTheLowestInfrastructurePassedAndAProvinceOfNoneStopsIt)
{
  Build(6, 1, {}, "AAAAAA");
  SetInfrastructure(2, 500);
  SetInfrastructure(4, 0);
  Province(6).SetSupplyLevel(55);
  Province(6).SetSupplyDistance(7);
  State().SetSupplyDistancesOutdated(true);

  State().UpdateSupplyDistances();

  // Province 3 has full infrastructure yet gets min(50, 100) = 50 from 2. Province 4 would get
  // min(50, 0) = 0, which is no gain, so nothing goes on to 5 and 6.
  EXPECT_EQ(Levels(), (Ids{100, 50, 50, 0, 0, 0}));
  EXPECT_EQ(Distances(), (Ids{0, 1, 2, 0, 0, 0}));
  EXPECT_FALSE(State().AreSupplyDistancesOutdated());
}

// 1 2 3 4 5 6, with sea zone 7 off 1 and 5
TEST_F(SupplyDistancesTest, AnotherSuppliersLandIsEnteredOnlyByAJumpBetweenOwnedPorts)
{
  struct SCase
  {
    const char* name;
    bool ports;
    bool ownerlessPort;
    Ids levels;
    Ids distances;
  };
  const SCase cases[] = {
      {"no ports", false, false, {100, 100, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}},
      {"two ports", true, false, {100, 100, 40, 100, 100, 100}, {0, 1, 3, 2, 1, 2}},
      {"the far port without an owner", true, true, {100, 100, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}},
  };
  for (const SCase& c : cases)
  {
    Build(6, 1, {{1, 5}}, "AAAAAA");
    for (const int32_t id : {3, 4, 5, 6})
      Province(id).SetSupplierProvince(5);
    SetInfrastructure(3, 400);
    if (c.ports)
    {
      MakePort(1, 7);
      MakePort(5, 7);
    }
    if (c.ownerlessPort)
      Province(5).SetOwner(CCountryTag());

    State().UpdateSupplyDistances();

    // With two ports, 1 jumps to 5 in one step at level 100, 5 reaches 4 and 6 at distance 2, and
    // 4 reaches 3 at distance 3 with min(100, 40) = 40. The step from 2 to 3 stays shut, as their
    // suppliers are 1 and 5.
    EXPECT_EQ(Levels(), c.levels) << c.name;
    EXPECT_EQ(Distances(), c.distances) << c.name;
  }
}

// 1 2 3 4
TEST_F(SupplyDistancesTest, ASpreadPassesOnlyOverItsControllersLandAndACountryWithoutOwnedLandSpreadsNothing)
{
  Build(4, 1, {}, "AABA");
  // The second country controls 3 but owns nothing.
  Province(3).SetOwner(TagOf('A'));

  State().UpdateSupplyDistances();

  // The first country's spread stops at 3, which the second controls, and so never gets to 4. The
  // second's acting capital is 3, but without owned land it starts no spread, and 3 stays at 0.
  EXPECT_EQ(Levels(), (Ids{100, 100, 0, 0}));
}

// 1 2 3 4, then a crossing from 1 to 4
TEST_F(SupplyDistancesTest, AnUpdateAfterTheMapGainedACrossingSpreadsOverIt)
{
  Build(4, 1, {}, "ABBA");
  State().UpdateSupplyDistances();
  EXPECT_EQ(Levels(), (Ids{100, 100, 100, 0})) << "the first country's 4 lies beyond the second's land";

  // The templates stay; the map's graph is made again, as after any change of its adjacencies.
  m_Map->GetTemplate(1)->AddAdjacency({ADJACENCY_PLAIN, 4, 0, 0, 0});
  m_Map->GetTemplate(4)->AddAdjacency({ADJACENCY_PLAIN, 1, 0, 0, 0});
  m_Map->RebuildSearchGraph();
  State().UpdateSupplyDistances();
  EXPECT_EQ(Levels(), (Ids{100, 100, 100, 100}));
  EXPECT_EQ(Distances(), (Ids{0, 0, 1, 1}));
}

//  1  2  3
//  4  5  6
TEST_F(SupplyDistancesTest, AnArmyOnAnotherContinentSpreadsFromItsProvinceAndResetsItsLevel)
{
  CContinent home("home");
  CContinent abroad("abroad");
  Build(3, 2, {}, "AAAAAA");
  for (const int32_t id : {1, 2, 4, 5})
    Province(id).SetContinent(&home);
  for (const int32_t id : {3, 6})
    Province(id).SetContinent(&abroad);
  // 3 and 6 are supplied apart from the capital's land, so no land step of the capital's spread enters them.
  Province(3).SetSupplierProvince(3);
  Province(6).SetSupplierProvince(3);
  SetInfrastructure(6, 600);
  Army('A', 2);

  State().UpdateSupplyDistances();
  EXPECT_EQ(Levels(), (Ids{100, 100, 0, 100, 100, 0})) << "an army at home adds nothing";

  Army('A', 6);
  State().UpdateSupplyDistances();
  // The army starts at 6 with that province's own 60 and hands 3 min(60, 100) = 60 at distance 1.
  // Province 5 has another supplier and keeps its 100.
  EXPECT_EQ(Levels(), (Ids{100, 100, 60, 100, 100, 60}));
  EXPECT_EQ(Distances(), (Ids{0, 1, 1, 1, 2, 0}));

  // From a province the capital's spread already reached, the army's spread starts again from its own level.
  Province(6).SetSupplierProvince(1);
  State().UpdateSupplyDistances();
  EXPECT_EQ(Province(6).GetSupplyLevel(), 60);
  EXPECT_EQ(Province(6).GetSupplyDistance(), 3) << "its own spread leaves the distance as the capital's gave it";
}

// The spread as a list ordered by the levels the provinces have when an entry is put in: each new entry goes
// before the first entry whose province's level is now below the new one.
class ReferenceSpread
{
public:
  // The percentages and ports are copied here, so the object must be made after the last change to
  // the world, and the province vector must outlive it. Ids index the level, distance and
  // percentage arrays; a null entry gets 0 and is never a port.
  explicit ReferenceSpread(const std::vector<CProvince*>& provinces) : m_Provinces(provinces)
  {
    for (const CProvince* province : provinces)
    {
      m_Level.push_back(0);
      m_Distance.push_back(0);
      m_Percentage.push_back(province != nullptr ? CSupplyDistances::GetInfrastructurePercentage(*province) : 0);
      if (province != nullptr && IsPort(*province))
        m_Ports.push_back(province->GetId());
    }
  }
  void Run(const std::vector<CCountry*>& countries)
  {
    // The capital's spread comes first, and those of the armies follow over the levels it left,
    // with no clearing in between. Continents are compared by address.
    for (const CCountry* country : countries)
    {
      if (country->GetOwnedProvinces().IsEmpty() || country->GetControlledProvinces().IsEmpty())
        continue;
      Spread(country->GetCapital());
      const CProvince* capital = country->GetActingCapitalLocation();
      for (const CUnit* unit : country->GetUnits())
        if (unit->IsArmy() && unit->GetLocation() != nullptr &&
            unit->GetLocation()->GetContinent() != (capital != nullptr ? capital->GetContinent() : nullptr))
          Spread(unit->GetLocation()->GetId());
    }
  }
  std::vector<int32_t> m_Level;
  std::vector<int32_t> m_Distance;

private:
  static bool IsPort(const CProvince& province)
  {
    return province.GetOwner().IsValid() && province.HasPort() && province.HasNavalBase();
  }
  void Spread(int32_t source)
  {
    // The spread keeps to the controller of its source province, whoever owns the army there.
    // Setting the source's level cannot lower it, since offer never gives a province more than its
    // own percentage. The distance is left alone, so later steps count on from whatever it already
    // is.
    const CCountryTag& controller = m_Provinces[static_cast<size_t>(source)]->GetController();
    m_Level[static_cast<size_t>(source)] = m_Percentage[static_cast<size_t>(source)];
    std::list<int32_t> queue{source};
    auto enqueue = [&](int32_t id, int32_t level)
    {
      // New entries go behind those of equal level: among 100, 60, 60 a new 60 goes last and a new
      // 80 second. Levels are read as they stand now, so a waiting province whose level has since
      // risen counts with the higher one.
      auto at = queue.begin();
      while (at != queue.end() && m_Level[static_cast<size_t>(*at)] >= level)
        ++at;
      queue.insert(at, id);
    };
    auto offer = [&](int32_t id, int32_t level, int32_t distance)
    {
      const int32_t candidate = std::min(level, m_Percentage[static_cast<size_t>(id)]);
      // Only a real gain passes, so of two ways with equal level the first to arrive keeps its
      // distance, and a candidate of 0 never enters. As levels are bounded and each new entry
      // raises one, the queue runs empty.
      if (m_Level[static_cast<size_t>(id)] >= candidate)
        return;
      m_Level[static_cast<size_t>(id)] = candidate;
      m_Distance[static_cast<size_t>(id)] = distance;
      enqueue(id, candidate);
    };
    while (!queue.empty())
    {
      const int32_t id = queue.front();
      queue.pop_front();
      const CProvince& here = *m_Provinces[static_cast<size_t>(id)];
      const int32_t level = m_Level[static_cast<size_t>(id)];
      const int32_t distance = m_Distance[static_cast<size_t>(id)] + 1;
      // A jump asks only that the far port has the same controller; the sea zone and the supplier
      // play no part. It costs one step, as a move by land does.
      if (IsPort(here))
        for (const int32_t port : m_Ports)
          if (m_Provinces[static_cast<size_t>(port)]->GetController().GetIndex() == controller.GetIndex())
            offer(port, level, distance);
      for (const CAdjacency& adjacency : here.GetTemplate()->GetAdjacencies())
      {
        const CProvince& next = *m_Provinces[static_cast<size_t>(adjacency.neighbour)];
        if (next.GetSupplierProvince() == here.GetSupplierProvince() &&
            next.GetController().GetIndex() == controller.GetIndex())
          offer(adjacency.neighbour, level, distance);
      }
    }
  }

  const std::vector<CProvince*>& m_Provinces;
  std::vector<int32_t> m_Percentage;
  std::vector<int32_t> m_Ports;
};

// Random grids of three countries with patches of suppliers, ports on four seas, uneven infrastructure and armies
// on a second continent, some sharing a place: the spread gives every province the level and distance the ordered
// list gives.
TEST_F(SupplyDistancesTest, TheLevelQueueReachesWhatTheOrderedListReaches)
{
  std::mt19937 random(20261231);
  CContinent home("home");
  CContinent abroad("abroad");
  for (int round = 0; round < 40; ++round)
  {
    SCOPED_TRACE(round);
    const int32_t columns = 9;
    const int32_t rows = 7;
    std::string layout;
    for (int32_t k = 0; k < columns * rows; ++k)
      layout += "AAABBC"[random() % 6];
    std::vector<std::vector<int32_t>> seas(4);
    for (int32_t id = 1; id <= columns * rows; ++id)
      if (random() % 4 == 0)
        seas[random() % 4].push_back(id);
    for (const std::unique_ptr<CUnit>& unit : m_Units)
      unit->GetOwner().GetCountry()->RemoveUnit(unit.get());
    m_Units.clear();
    Build(columns, rows, seas, layout);
    for (int32_t id = 1; id <= columns * rows; ++id)
    {
      static const int32_t levels[] = {0, 20, 290, 500, 570, 600, 800, 1000, 1000, 1000};
      SetInfrastructure(id, levels[random() % 10]);
      // Suppliers come in bands of three columns: 1, 8 and 15. For id 14, (14 - 1) % 9 / 3 = 1, so
      // it gets 8. The second continent starts at the seventh column, which is where the third
      // band starts.
      Province(id).SetSupplierProvince(1 + static_cast<int32_t>((id - 1) % columns / 3) * 7);
      Province(id).SetContinent((id - 1) % columns < 6 ? &home : &abroad);
      for (const std::vector<int32_t>& sea : seas)
        if (std::find(sea.begin(), sea.end(), id) != sea.end() && random() % 2 == 0)
          MakePort(id, m_Land + 1 + static_cast<int32_t>(&sea - seas.data()));
      if (random() % 12 == 0)
        Province(id).SetOwner(CCountryTag());
    }
    for (int k = 0; k < 4; ++k)
    {
      const int32_t at = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(columns * rows));
      // The letter is worked back from the controller's tag index, which needs the tags of A, B
      // and C to lie next to each other in that order; a place without a controller gets no army.
      if (Province(at).GetController().IsValid())
        Army(static_cast<char>('A' + Province(at).GetController().GetIndex() - TagOf('A').GetIndex()), at);
    }
    // Armies share places: the first army's stack has a second army, and country A has one where the last stands.
    if (!m_Units.empty())
    {
      const CUnit& first = *m_Units.front();
      const int32_t firstAt = first.GetLocation()->GetId();
      const int32_t lastAt = m_Units.back()->GetLocation()->GetId();
      Army(static_cast<char>('A' + first.GetOwner().GetIndex() - TagOf('A').GetIndex()), firstAt);
      Army('A', lastAt);
    }
    ReferenceSpread reference(State().GetProvinces());
    reference.Run(State().GetCountries());

    State().UpdateSupplyDistances();

    for (int32_t id = 1; id <= columns * rows; ++id)
    {
      EXPECT_EQ(Province(id).GetSupplyLevel(), reference.m_Level[static_cast<size_t>(id)]) << id;
      EXPECT_EQ(Province(id).GetSupplyDistance(), reference.m_Distance[static_cast<size_t>(id)]) << id;
    }
  }
}
} // namespace
