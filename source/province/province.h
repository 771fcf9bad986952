// CProvince: the province of the running game, so far its id, its name and what the map model asks of
// it: its template, the southern flag, its continent and regions, the in-game controller, its port, its
// owner and controller, its economy and population.
// CMapProvince: the province object the world map creates for each id on top of its template.
#pragma once

#include "core/string.h"
#include "country/countrytag.h"
#include "economy/provinceeconomy.h"
#include "map/selectable.h"

#include <cstdint>
#include <vector>

class CContinent;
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

protected:
  CProvinceTemplate* m_Template = nullptr;

private:
  int32_t m_Id;
  CString m_Name;
  bool m_Southern = false;
  CContinent* m_Continent = nullptr;
  std::vector<CRegion*> m_Regions;
  CInGameIdler* m_Idler = nullptr;
  int32_t m_PortSeaZone = 0;
  CCountryTag m_Owner;
  CCountryTag m_Controller;
  CProvinceEconomy m_Economy;
  CPopulationPyramid m_Population;
  bool m_TimedSpecialBuilding = false;
};

class CMapProvince : public CProvince
{
public:
  // On the world map's template of the id, which then points back at this province.
  explicit CMapProvince(int32_t id);
};
