// CUnitBase: where units are based: a province's air base or naval base, or a carrier. The units are not
// owned; a unit leaves its base's list when it dies, and a base that goes first leaves its units without one.
#pragma once

#include "core/list.h"

class CProvince;
class CSubUnit;
class CUnit;

class CUnitBase
{
public:
  CUnitBase() = default;
  CUnitBase(const CUnitBase&) = delete;
  CUnitBase& operator=(const CUnitBase&) = delete;
  // The units based here that name this base are left without one.
  virtual ~CUnitBase();

  // The province the base stands in; null where it is no province's.
  virtual CProvince* GetProvince() const { return nullptr; }
  virtual bool IsCarrier() const { return false; }

  const CList<CUnit*>& GetUnits() const { return m_Units; }
  // Each unit once, in the order of their ids.
  void AddUnit(CUnit* unit);
  // A carrier left empty wakes its fleet, which then sails home within the hour.
  void RemoveUnit(CUnit* unit);
  // The units that name this base are left without one.
  void RemoveAllUnits();

private:
  CList<CUnit*> m_Units;
};

// The base a carrier ship gives the air units it carries; the ship owns it.
class CUnitBaseCarrier : public CUnitBase
{
public:
  explicit CUnitBaseCarrier(CSubUnit& ship) : m_Ship(ship) {}
  // Where the unit holding the ship stands; null while the ship is in no unit.
  CProvince* GetProvince() const override;
  bool IsCarrier() const override { return true; }
  CSubUnit& GetShip() const { return m_Ship; }

private:
  CSubUnit& m_Ship;
};
