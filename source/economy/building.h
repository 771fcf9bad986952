// Building types (industry, infrastructure, naval and air bases ...) as far as other subsystems use them:
// key, index and the "onmap" flag, and the database that finds them by key and by index and names the
// naval-base and air-base types. Until the building file is read, the types are put in by their owners.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBuilding
{
public:
  CBuilding(const CString& key, int32_t index, bool onMap) : m_Key(key), m_Index(index), m_OnMap(onMap) {}

  const CString& GetKey() const { return m_Key; }
  int32_t GetIndex() const { return m_Index; }
  // Shown on the map, so the placement tool keeps a position for it.
  bool IsOnMap() const { return m_OnMap; }
  // False for the null building.
  bool IsValid() const { return m_Index != 0; }

private:
  CString m_Key;
  int32_t m_Index;
  bool m_OnMap;
};

class CBuildingDataBase
{
public:
  // Created on first use, holding the null building "nobuilding" at index 0.
  static CBuildingDataBase* GetInstance();

  int32_t GetBuildingCount() const { return static_cast<int32_t>(m_Buildings.size()); }
  // Null outside 0 .. count - 1.
  CBuilding* GetBuildingFromIndex(int32_t index) const;
  // The last type with the key (exact comparison), or null; never the null building.
  CBuilding* GetBuilding(const CString& key) const;
  CBuilding* GetNullBuilding() const { return m_Buildings.front().get(); }
  // Each the null building until set.
  CBuilding* GetNavalBaseBuilding() const { return m_NavalBase; }
  CBuilding* GetAirBaseBuilding() const { return m_AirBase; }

  // Appends a type with the next index.
  CBuilding* AddBuilding(const CString& key, bool onMap);
  void SetNavalBaseBuilding(CBuilding* building) { m_NavalBase = building; }
  void SetAirBaseBuilding(CBuilding* building) { m_AirBase = building; }
  // Back to the null building alone.
  void Clear();

private:
  CBuildingDataBase();

  std::vector<std::unique_ptr<CBuilding>> m_Buildings;
  CBuilding* m_NavalBase = nullptr;
  CBuilding* m_AirBase = nullptr;
};
