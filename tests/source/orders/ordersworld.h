// The orders tests' world: the unit tests' movement world (provinces 1 … 8 of AAA in a row by land, the sea 9 off
// 8), its game date moved on hour by hour, and the units of a few kinds that take orders.
#pragma once

#include "orders/order.h"
#include "province/province.h"
#include "source/unit/movementworld.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>

class OrdersWorldTest : public MovementWorldTest
{
protected:
  void TearDown() override
  {
    CCurrentGameState::GetInstance()->SetCurrentDate(m_Today);
    MovementWorldTest::TearDown();
  }

  static CTorDate Now() { return CCurrentGameState::GetInstance()->GetCurrentDate(); }
  // The unit's hour at the current date, then the date an hour on.
  static void RunHour(CUnit& unit)
  {
    unit.HourlyUpdate();
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromHours(Now().GetHours() + 1));
  }
  CAir& AirGroup(int32_t at)
  {
    auto group = std::make_unique<CAir>(CCountryTag::Find("AAA"));
    CAir& air = *group;
    Held(air, "bomber");
    air.SetLocation(Province(at));
    m_Units.push_back(std::move(group));
    return air;
  }
  // A fleet of one ship of the type.
  CNavy& FleetOf(const char* type, int32_t at)
  {
    auto fleet = std::make_unique<CNavy>(CCountryTag::Find("AAA"));
    CNavy& navy = *fleet;
    Held(navy, type);
    navy.SetLocation(Province(at));
    m_Units.push_back(std::move(fleet));
    return navy;
  }
  static CShip& Ship(CUnit& fleet) { return static_cast<CShip&>(*fleet.GetSubUnits().front()); }
};

// An order that keeps a count of its calls and of its own end, finished when told.
class CCountingOrder : public COrder
{
public:
  struct SCounts
  {
    int32_t starts = 0;
    int32_t updates = 0;
    int32_t days = 0;
    bool deleted = false;
    // Whether the unit still held the order while it stepped.
    bool heldWhileStepping = false;
  };
  CCountingOrder(CUnit* unit, SCounts& counts, bool finishes)
      : COrder(unit, nullptr), m_Counts(counts), m_Finishes(finishes)
  {
  }
  ~CCountingOrder() override { m_Counts.deleted = true; }
  bool IsValid() const override { return true; }
  void Start() override { ++m_Counts.starts; }
  bool Update() override
  {
    ++m_Counts.updates;
    m_Counts.heldWhileStepping = GetUnit()->GetOrder() == this;
    return !m_Finishes;
  }
  void DailyUpdate() override { ++m_Counts.days; }
  CString GetStatusText() const override { return CString(); }
  int32_t GetType() const override { return 0; }

private:
  SCounts& m_Counts;
  bool m_Finishes;
};
