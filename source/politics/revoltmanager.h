// CRevoltManager: the revolts of the countries' provinces, and the independence of a country with a list of
// provinces. Its daily step per country comes with the politics of revolts; until then it does nothing. Its
// state is the visited list of the current revolt chain, which belongs to one game: the game state's reset
// empties it. What it does to provinces, countries and units is defined with the game state
// (state/revoltmanager.cpp), as this folder sees none of them.
#pragma once

#include "core/list.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CCountry;
class CProvince;

class CRevoltManager
{
public:
  static CRevoltManager* GetInstance()
  {
    static CRevoltManager manager;
    return &manager;
  }

  void DailyUpdate(CCountry& country) {}
  // The country becomes independent with the provinces, in their order: a truce with each country that held
  // one, the provinces its cores, its capital where its history has it, the technology of the country that held
  // the first, an army of three infantry brigades in each province with industry, the message and its government.
  // Nothing for an empty list.
  void GrantIndependence(const CCountryTag& freed, const CList<CProvince*>& provinces);

  // The province ids the current revolt chain has handled.
  std::vector<int32_t>& GetVisited() { return m_Visited; }
  const std::vector<int32_t>& GetVisited() const { return m_Visited; }
  void Reset() { m_Visited.clear(); }

private:
  std::vector<int32_t> m_Visited;
};
