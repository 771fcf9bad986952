// CConstruction: one entry of a country's production queue. So far what the provinces and the country
// queries read of it: the province it is built in, the building type it builds (none for units) and its
// size; the production queue's own rules come with the economy.
#pragma once

#include <cstdint>

class CBuilding;

class CConstruction
{
public:
  // A building construction of the type in the province; a null type makes a construction of units.
  CConstruction(const CBuilding* building, int32_t provinceId, int32_t size)
      : m_Building(building), m_Province(provinceId), m_Size(size)
  {
  }
  CConstruction(const CConstruction&) = delete;
  CConstruction& operator=(const CConstruction&) = delete;
  virtual ~CConstruction() = default;

  bool IsBuildingConstruction() const { return m_Building != nullptr; }
  // Null for a construction of units.
  const CBuilding* GetBuilding() const { return m_Building; }
  int32_t GetProvince() const { return m_Province; }
  void SetProvince(int32_t provinceId) { m_Province = provinceId; }
  // The levels (or units) it builds, a whole number.
  int32_t GetSize() const { return m_Size; }

private:
  const CBuilding* m_Building;
  int32_t m_Province;
  int32_t m_Size;
};
