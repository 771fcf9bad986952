// CRebelFaction: rebels of one cause rising in a group of provinces. So far what the game state and the
// control changes keep of it: the provinces it holds or claims and the rebel units that belong to it, and
// its steps, empty until the rebels run.
#pragma once

#include "core/list.h"
#include "script/id.h"

#include <cstdint>

class CUnit;

class CRebelFaction
{
public:
  CRebelFaction() = default;
  explicit CRebelFaction(const CID& id) : m_Id(id) {}
  CRebelFaction(const CRebelFaction&) = delete;
  CRebelFaction& operator=(const CRebelFaction&) = delete;
  virtual ~CRebelFaction() = default;

  // The faction's daily move.
  virtual void MoveUnits() {}
  // The faction has ended and may be deleted.
  virtual bool IsFinished() const { return false; }
  virtual void MonthlyUpdate() {}

  // Of the rebel-faction id type; the null id for a faction made without one.
  const CID& GetId() const { return m_Id; }

  // Province ids, each once, in the order taken.
  const CList<int32_t>& GetProvinces() const { return m_Provinces; }
  bool HasProvince(int32_t id) const { return m_Provinces.Contains(id); }
  void AddProvince(int32_t id)
  {
    if (!m_Provinces.Contains(id))
      m_Provinces.Append(id);
  }
  void ForgetProvince(int32_t id) { m_Provinces.Remove(id); }
  // The faction's units; not owned.
  const CList<CUnit*>& GetUnits() const { return m_Units; }
  bool HasUnit(const CUnit* unit) const { return m_Units.Contains(const_cast<CUnit*>(unit)); }
  void AddUnit(CUnit* unit)
  {
    if (!m_Units.Contains(unit))
      m_Units.Append(unit);
  }
  void RemoveUnit(CUnit* unit) { m_Units.Remove(unit); }

private:
  CID m_Id;
  CList<int32_t> m_Provinces;
  CList<CUnit*> m_Units;
};
