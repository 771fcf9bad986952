// CRevoltManager: the revolts of the countries' provinces (a daily draw per controlled province, spreading to
// neighbours of the same rebel type), a province's defection and the independence of a country with a list of
// provinces. Its state is the visited list of the current revolt chain, which belongs to one game: the game
// state's reset empties it. What it does to provinces, countries and units is defined with the game state
// (state/revoltmanager.cpp), as this folder sees none of them.
#pragma once

#include "core/list.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CCountry;
class CProvince;
class CRebelFaction;
class CRebelType;

class CRevoltManager
{
public:
  static CRevoltManager* GetInstance()
  {
    static CRevoltManager manager;
    return &manager;
  }

  // Nothing for the rebels or a country without provinces; else DoRevoltCheck without extra risk.
  void DailyUpdate(CCountry& country);
  // One draw per controlled province (game random stream): chance (risk + extra) × 20 against the draw modulo
  // "REVOLT_CHANCE_RR_DIVISOR" (doubled for a country no player controls); a divisor below 1 draws nothing.
  void DoRevoltCheck(CCountry& country, int32_t extraRisk);
  // The province rises with rebels of its type and the revolt spreads to neighbours of the same type within
  // "REVOLT_CHECKING_DISTANCE" of the first province, each province once per chain.
  void TriggerRevolt(CProvince* province, int32_t size, CProvince* first);
  // Rebels of the type rise in the province, joining the faction there of that type or making one; null for a
  // province outside every owner area or without a type.
  CRebelFaction* CreateRevolt(CProvince* province, CRebelType* type, int32_t size);
  // The province goes over to the country, whose controller before gets a claim on it.
  void DefectProvince(const CCountryTag& country, CProvince* province);
  // A divisor below 1 is reported once (start-up, after the defines).
  static void CheckDefines();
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
