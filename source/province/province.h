// CProvince: the province of the running game, so far its id, its name and what the map model asks of
// it: its template, the southern flag, its continent and regions, the in-game controller, its port and
// bases, its owner, controller and owner area, its economy and population, its units, combats and
// intelligence, and the sea-connection and strait tests.
// CMapProvince: the province object the world map creates for each id on top of its template.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/string.h"
#include "country/countrytag.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "map/selectable.h"

#include <cstdint>
#include <map>
#include <vector>

class CContinent;
class COwnerArea;
class CUnit;
class CInGameIdler;
class CProvinceTemplate;
class CRegion;

class CProvince : public CSelectable
{
public:
  CProvince(int32_t id, const CString& name) : m_Id(id), m_Name(name) {}
  ~CProvince() override = default;

  int32_t GetId() const { return m_Id; }
  // The display name: the template's when there is one.
  CString GetName() const override;

  // The selectable part: a province is always selectable and takes no orders.
  int32_t GetSelectionKind() const override { return SELECTION_PROVINCE; }
  bool CanSelect() const override { return true; }
  CString GetTooltip() const override { return GetName(); }
  void OnSelect(CSelection&) override {}
  void OnDeselect() override {}
  void ReceiveOrder(CProvince*, bool, bool) override {}

  CProvinceTemplate* GetTemplate() const { return m_Template; }
  bool IsSouthern() const { return m_Southern; }
  void SetSouthern(bool southern) { m_Southern = southern; }
  // Null when none.
  CContinent* GetContinent() const { return m_Continent; }
  void SetContinent(CContinent* continent) { m_Continent = continent; }
  // The first is the province's region.
  const std::vector<CRegion*>& GetRegions() const { return m_Regions; }
  void AddRegion(CRegion* region) { m_Regions.push_back(region); }
  CInGameIdler* GetIdler() const { return m_Idler; }
  void SetIdler(CInGameIdler* idler) { m_Idler = idler; }
  // The port towards a sea zone; so far only the sea zone's id is kept (0: no port).
  void CreatePort(int32_t seaZoneId) { m_PortSeaZone = seaZoneId; }
  bool HasPort() const { return m_PortSeaZone != 0; }
  int32_t GetPortSeaZone() const { return m_PortSeaZone; }

  // The null tag for none. Setting one moves the id from the old country's list to the new one's.
  const CCountryTag& GetOwner() const { return m_Owner; }
  void SetOwner(const CCountryTag& tag);
  const CCountryTag& GetController() const { return m_Controller; }
  void SetController(const CCountryTag& tag);

  CProvinceEconomy& GetProvinceEconomy() { return m_Economy; }
  const CProvinceEconomy& GetProvinceEconomy() const { return m_Economy; }
  CPopulationPyramid& GetPopulation() { return m_Population; }
  const CPopulationPyramid& GetPopulation() const { return m_Population; }
  // The economy's special building when it is of the special kind and listed for the controller; else null.
  CEconomyBuilding* GetSpecialBuilding() const;
  // Set while a special building given for a time stands in the province.
  bool HasTimedSpecialBuilding() const { return m_TimedSpecialBuilding; }
  void SetTimedSpecialBuilding(bool timed) { m_TimedSpecialBuilding = timed; }

  // The owner area the province belongs to: the null area when none. A null pointer is ignored.
  COwnerArea* GetOwnerArea() const;
  void SetOwnerArea(COwnerArea* area);

  // Levels of the naval base, air base and anti-air buildings; 0 where there is none.
  CFixedPoint GetNavalBaseLevel() const { return m_NavalBaseLevel; }
  void SetNavalBaseLevel(CFixedPoint level) { m_NavalBaseLevel = level; }
  CFixedPoint GetAirBaseLevel() const { return m_AirBaseLevel; }
  void SetAirBaseLevel(CFixedPoint level) { m_AirBaseLevel = level; }
  CFixedPoint GetAntiAirLevel() const { return m_AntiAirLevel; }
  void SetAntiAirLevel(CFixedPoint level) { m_AntiAirLevel = level; }
  // An owner, a port and a naval base above level 0.
  bool HasUsablePort() const;
  bool IsBlockaded() const { return m_Blockaded; }
  void SetBlockaded(bool blockaded) { m_Blockaded = blockaded; }
  // How good the port is: its naval base's level.
  CFixedPoint GetPortRankValue() const { return m_NavalBaseLevel; }
  // A strait sea zone is closed to a country when the country controlling its paired land province is an
  // enemy of it. The pair is 0 for every other province.
  bool IsClosedStrait(const CCountryTag& tag) const;
  void SetStraitLandProvince(int32_t id) { m_StraitLandProvince = id; }
  // A port stands for its sea zone; then the two sea zones are joined by sea zones the country may pass.
  bool IsSeaConnected(const CCountryTag& tag, const CProvince* other) const;

  // The units standing in the province; not owned.
  const CList<CUnit*>& GetUnits() const { return m_Units; }
  int32_t GetNumberOfUnits() const { return m_Units.GetSize(); }
  // Both tell the map, which keeps the counts for the path searches.
  void AddUnit(CUnit* unit);
  void RemoveUnit(CUnit* unit);
  // kind: 1 land, 2 naval, 3 air.
  bool HasCombat(int32_t kind) const;
  void SetCombat(int32_t kind, bool running);
  // 10 when the fog of war is off, else the level stored for the country (0 when none is).
  int32_t GetIntelLevel(const CCountryTag& tag) const;
  void SetIntelLevel(const CCountryTag& tag, int32_t level) { m_IntelLevels[tag.GetIndex()] = level; }
  const CTorDate& GetLastConvoyAttack() const { return m_LastConvoyAttack; }
  void SetLastConvoyAttack(const CTorDate& date) { m_LastConvoyAttack = date; }
  CGoodsPool& GetPool() { return m_Pool; }
  const CGoodsPool& GetPool() const { return m_Pool; }

  // Map distances in quarter pixels.
  int32_t GetDistance(int32_t id) const;
  int32_t GetDistanceTo(const CProvince* other) const;

protected:
  CProvinceTemplate* m_Template = nullptr;

private:
  // What the path searches read of every province they pass comes first, close to the template pointer.
  int32_t m_Id;
  CCountryTag m_Controller;
  CCountryTag m_Owner;
  CString m_Name;
  bool m_Southern = false;
  CContinent* m_Continent = nullptr;
  std::vector<CRegion*> m_Regions;
  CInGameIdler* m_Idler = nullptr;
  int32_t m_PortSeaZone = 0;
  CProvinceEconomy m_Economy;
  CPopulationPyramid m_Population;
  bool m_TimedSpecialBuilding = false;
  COwnerArea* m_OwnerArea = nullptr;
  CFixedPoint m_NavalBaseLevel;
  CFixedPoint m_AirBaseLevel;
  CFixedPoint m_AntiAirLevel;
  bool m_Blockaded = false;
  int32_t m_StraitLandProvince = 0;
  CList<CUnit*> m_Units;
  uint32_t m_Combats = 0;
  std::map<int32_t, int32_t> m_IntelLevels;
  CTorDate m_LastConvoyAttack;
  CGoodsPool m_Pool;
};

class CMapProvince : public CProvince
{
public:
  // On the world map's template of the id, which then points back at this province.
  explicit CMapProvince(int32_t id);
};
