// CSupplyDistances: the working lists of one recomputation of every province's supply level and distance. Each
// country spreads supply from its acting capital, and from each of its armies on another continent, over the
// land it controls under one supplier and between its ports; the best bottleneck level reaches each province.
#pragma once

#include <cstdint>
#include <vector>

class CCountry;
class CProvince;
class CProvinceTemplate;
class CUnit;

class CSupplyDistances
{
public:
  // Every province's supply level and distance afresh; the provinces are by id, the countries in index order.
  void Update(const std::vector<CProvince*>& provinces, const std::vector<CCountry*>& countries);
  // One spread from the province of the id, over the values earlier spreads of this update left.
  void PropagateSupplyDistance(int32_t source);
  // The next update reads every province's neighbours from the map again; the game state's reset calls it.
  void Forget();

  // The infrastructure share (0 to 100) over which supplies pass: the clamped effective infrastructure through
  // single precision, as the spread has always rounded it.
  static int32_t GetInfrastructurePercentage(const CProvince& province);

private:
  // One entry per province id; the lists keep their room from one update to the next.
  struct SProvince
  {
    int32_t supplier = 0;
    int32_t controller = 0;
    int32_t level = 0;
    int32_t distance = 0;
    int32_t percentage = 0;
    // Into m_Neighbours.
    int32_t firstNeighbour = 0;
    int32_t neighbourEnd = 0;
    bool port = false;
  };
  static constexpr int32_t LEVELS = 101;

  void Enqueue(int32_t id, int32_t level);
  void Raise(int32_t id, int32_t level, int32_t distance);

  const std::vector<CProvince*>* m_Provinces = nullptr;
  std::vector<SProvince> m_Table;
  std::vector<int32_t> m_Neighbours;
  // By id, the template whose adjacencies gave the province's neighbours (null for no province): a province
  // with the same template keeps them from one update to the next.
  std::vector<const CProvinceTemplate*> m_NeighbourTemplates;
  // The ports in id order, grouped by their controller's index: those of index i from m_PortsFrom[i] on.
  std::vector<int32_t> m_Ports;
  std::vector<int32_t> m_PortsFrom;
  std::vector<int32_t> m_PortsNext;
  // One first-in first-out list per level: the highest level's head comes next, equal levels in arrival order.
  std::vector<std::vector<int32_t>> m_Queue = std::vector<std::vector<int32_t>>(LEVELS);
  std::vector<size_t> m_QueueHead = std::vector<size_t>(LEVELS);
  // Scratch for one country's armies away from home.
  std::vector<const CUnit*> m_Units;
  std::vector<const CProvince*> m_Locations;
  bool m_Log = false;
};
