// The unit tests' world for movement: the unit world's row of provinces held by one country and linked by land.
#pragma once

#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/unit/unitworld.h"
#include "state/currentgamestate.h"

#include <memory>
#include <utility>
#include <vector>

// The unit world with provinces 1 … 8 held by AAA in one owner area (the areas cleared again at the end), a row of land steps 1 → 2 → … → 8 of the
// costs given, and the sea province 9 off 8; the path search's graph holds them.
class MovementWorldTest : public UnitWorldTest
{
protected:
  void SetUp() override
  {
    UnitWorldTest::SetUp();
    const CCountryTag aaa = CCountryTag::Find("AAA");
    const int32_t costs[] = {1000, 2000, 1500, 4000, 1000};
    for (int32_t id = 1; id <= 5; ++id)
      Link(id, id + 1, costs[id - 1]);
    // A crossing through the waters of 9.
    Link(6, 7, 1000, ADJACENCY_SEA, 9);
    Link(7, 8, 1000);
    Link(8, 9, 3000);
    m_Map->RebuildSearchGraph();
    for (int32_t id = 1; id <= 8; ++id)
    {
      Province(id)->SetOwner(aaa);
      Province(id)->SetController(aaa);
    }
    COwnerArea::BuildAllAreas();
    m_Today = CCurrentGameState::GetInstance()->GetCurrentDate();
  }
  void TearDown() override
  {
    m_Units.clear();
    COwnerArea::ClearAllAreas();
    UnitWorldTest::TearDown();
  }
  void Link(int32_t from, int32_t to, int32_t cost, int32_t kind = ADJACENCY_PLAIN, int32_t through = 0)
  {
    for (const auto& [a, b] : {std::pair{from, to}, std::pair{to, from}})
    {
      CAdjacency adjacency;
      adjacency.neighbour = b;
      adjacency.cost = cost;
      adjacency.kind = kind;
      adjacency.through = through;
      Province(a)->GetTemplate()->AddAdjacency(adjacency);
    }
  }
  // An armoured division of AAA (speed 6) at the province, with a path.
  CArmy& Division(int32_t at, const std::vector<int32_t>& path)
  {
    auto division = std::make_unique<CArmy>(CCountryTag::Find("AAA"));
    CArmy& army = *division;
    Held(army, "armor_brigade");
    army.SetLocation(Province(at));
    EXPECT_TRUE(army.SetPath(path, true));
    m_Units.push_back(std::move(division));
    return army;
  }
  CNavy& Fleet(int32_t at, const char* owner = "AAA")
  {
    auto fleet = std::make_unique<CNavy>(CCountryTag::Find(owner));
    CNavy& navy = *fleet;
    Held(navy, "destroyer");
    navy.SetLocation(Province(at));
    m_Units.push_back(std::move(fleet));
    return navy;
  }
  static void Hours(CUnit& unit, int32_t hours)
  {
    for (int32_t i = 0; i < hours; ++i)
      unit.HourlyUpdate();
  }
  CTorDate Later(int32_t hours) const { return CTorDate::FromHours(m_Today.GetHours() + hours); }

  CTorDate m_Today;
};
