// The naval missions' world: the orders tests' row of land provinces 1 … 8 of AAA, with a chain of seas
// 9 - 10 - 11 - 12 - 13 from the port 8 to the port 1 (13 touches the coast of 2 too); fleets of one ship of a type at a province, based at 8.
#pragma once

#include "map/adjacencyrecord.h"
#include "economy/building.h"
#include "map/areas.h"
#include "source/map/maptestaccess.h"
#include "source/orders/ordersworld.h"
#include "state/idcounters.h"

#include <memory>
#include <string>
#include <utility>

class SeaWorldTest : public OrdersWorldTest
{
protected:
  void SetUp() override
  {
    OrdersWorldTest::SetUp();
    COwnerArea::ClearAllAreas();
    CBuildingDataBase::GetInstance()->AddBaseBuildings();
    m_Map = std::make_unique<CMap>();
    MapTestAccess::Define(*m_Map, 14, {9, 10, 11, 12, 13});
    const std::string row = "0123456789abcd";
    MapTestAccess::SetProvinceIds(*m_Map, {row, row, row});
    m_Map->CreateProvinces();
    m_Map->SetRebuildingCaches(true);
    m_Map->BuildPixelTable();
    MapTestAccess::CalculateCenters(*m_Map);
    CCurrentGameState::GetInstance()->SetProvinces(*m_Map);
    for (int32_t id = 1; id < 8; ++id)
      Link(id, id + 1, 1000);
    for (int32_t id = 8; id < 13; ++id)
      Link(id, id + 1, 1000);
    Link(13, 1, 1000);
    Link(13, 2, 1000);
    // The ports 8 and 1 open onto 9 and 13.
    for (const auto& [port, sea] : {std::pair{8, 9}, std::pair{1, 13}})
    {
      Province(port)->GetTemplate()->SetLinkedProvinceId(sea);
      Province(port)->CreatePort(sea);
      Province(port)->SetNavalBaseLevel(CFixedPoint(1));
    }
    m_Map->RebuildSearchGraph();
    const CCountryTag aaa = CCountryTag::Find("AAA");
    for (int32_t id = 1; id <= 8; ++id)
    {
      Province(id)->SetOwner(aaa);
      Province(id)->SetController(aaa);
    }
    COwnerArea::BuildAllAreas();
  }
  void TearDown() override
  {
    OrdersWorldTest::TearDown();
    CBuildingDataBase::GetInstance()->Clear();
  }
  // A fleet of the owner with one ship of the type and an id, at the province and based at the port 8.
  CNavy& Navy(int32_t at, const char* owner = "AAA", const char* type = "carrier")
  {
    auto made = std::make_unique<CNavy>(CCountryTag::Find(owner));
    CNavy& fleet = *made;
    Held(fleet, type);
    fleet.RegisterId(NewUnitId());
    fleet.SetLocation(Province(at));
    fleet.SetBase(&Province(8)->GetNavalBase());
    m_Units.push_back(std::move(made));
    return fleet;
  }
  // The province ids of the unit's way.
  static std::string Way(const CUnit& unit)
  {
    std::string text;
    for (const int32_t id : unit.GetPath())
      text += (text.empty() ? "" : " ") + std::to_string(id);
    return text;
  }
};
