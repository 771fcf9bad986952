// CUnitArrows: the arrows the map shows for units, kept by unit id; this machine's view only (never saved, never
// checked). A unit has its path arrows (the path previews and the arrow map mode's, which ClearArrows removes),
// its supply arrows and the remembered nodes of its arrow paths. A unit that dies leaves its entry behind until
// the next clear of every unit, which finds it by id no more and clears it all the same.
#pragma once

#include "script/id.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class CProvinceManager;
class CUnit;
class CUnitArrow;

class CUnitArrows
{
public:
  // The manager's object registry forgets each arrow as it goes (null: no registry).
  explicit CUnitArrows(CProvinceManager* manager) : m_Manager(manager) {}
  CUnitArrows(const CUnitArrows&) = delete;
  CUnitArrows& operator=(const CUnitArrows&) = delete;
  ~CUnitArrows() { ClearAll(); }

  // The arrow belongs to the store from now on; null is ignored.
  void AddArrow(const CUnit& unit, CUnitArrow* arrow);
  void AddSupplyArrow(const CUnit& unit, CUnitArrow* arrow);
  // Each arrow hidden, taken off the map, forgotten by the registry and deleted.
  void ClearArrows(const CUnit& unit);
  void ClearSupplyArrows(const CUnit& unit);
  std::vector<int32_t>& GetPathNodes(const CUnit& unit);

  // Empty for a unit without any.
  const std::vector<CUnitArrow*>& GetArrows(const CUnit& unit) const;
  const std::vector<CUnitArrow*>& GetSupplyArrows(const CUnit& unit) const;
  // Every unit's path arrows and path nodes where the test holds for the unit; a unit that no longer exists
  // comes as null and is always cleared.
  void ClearArrowsWhere(const std::function<bool(const CUnit*)>& test);
  void ClearSupplyArrowsOfAll();
  // Everything, of every unit.
  void ClearAll();
  // The units with any arrow.
  int32_t GetUnitCount() const;

private:
  struct SLists
  {
    std::vector<CUnitArrow*> arrows;
    std::vector<CUnitArrow*> supply;
    std::vector<int32_t> pathNodes;
  };
  using CKey = std::pair<uint32_t, uint32_t>;
  static CKey KeyOf(const CUnit& unit);
  void Delete(std::vector<CUnitArrow*>& arrows);
  // Entries left with nothing go.
  void Prune();

  CProvinceManager* m_Manager;
  std::map<CKey, SLists> m_Lists;
};
