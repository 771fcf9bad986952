// CRegion: a named group of provinces of the map's region file, between the province and the country for
// the economy and the AI: its factories, free workers, GDP and rank among the owner's regions, and the
// buildings of its provinces. Nothing of it is saved: every figure is recomputed.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/string.h"
#include "gfx/color.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CEconomyBuilding;

class CRegion : public CPersistent
{
public:
  // The name is the localised text of the key; white, every count 0.
  explicit CRegion(const CString& key);

  // " 1 2 3 ": each province id followed by a blank, after one leading blank.
  void WriteMembers(ScriptWriter& writer) const override;
  // The block's bare tokens, each read as a decimal integer, appended to the provinces in order.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The name; a name that is only the key (no localisation) becomes "MAP_REGION_NAME" filled with the
  // name of the region's first province.
  virtual CString GetName() const;

  const CString& GetKey() const { return m_Key; }
  int32_t GetID() const { return m_Id; }
  void SetID(int32_t id) { m_Id = id; }
  const CList<int32_t>& GetProvinces() const { return m_Provinces; }
  CColor GetColor() const { return m_Colour; }
  void SetColor(const CColor& colour) { m_Colour = colour; }

  int32_t GetNumOfFactories() const { return m_NumberOfFactories; }
  int32_t GetFreeWorkers() const { return m_FreeWorkers; }
  void SetFreeWorkers(int32_t workers) { m_FreeWorkers = workers; }
  // Provinces with an economy building, by its income minus loss, smallest first.
  const std::vector<int32_t>& GetFactoryProvinces() const { return m_FactoryProvinces; }
  // Services plus income of the provinces' economies.
  CFixedPoint GetRegionGDP() const;
  // 1-based place by GDP among the regions of the owner of the first province; 0 without provinces.
  int32_t GetEconomyRank() const;
  // Economy and special buildings of the controller's provinces whose template has the index.
  int32_t GetNumOfEcoBuildings(int32_t templateIndex, const CCountryTag& tag) const;
  // Standing or building special buildings of the provinces that pass the country filter.
  int32_t GetNumOfSpecBuildings(const CCountryTag& tag) const;

  // kind is the keyword "economy_building", "special_building" or "all": the standing or building economy
  // building, then special building, of each province whose template is of the kind.
  void CollectBuildings(std::vector<CEconomyBuilding*>& buildings, int32_t kind) const;
  void CollectAllBuildings(std::vector<CEconomyBuilding*>& buildings) const;
  // The same over the provinces the country controls, or where its timed special building stands.
  void CollectBuildingsOfCountry(std::vector<CEconomyBuilding*>& buildings, int32_t kind,
                                 const CCountryTag& tag) const;
  // Every economy and special building of the provinces the country controls.
  void CollectCountryBuildings(std::vector<CEconomyBuilding*>& buildings, const CCountryTag& tag) const;

  // The workers of the provinces' populations; run at the game start and every day.
  void InitFreeWorkers();
  // The free workers of the provinces' economies.
  void UpdateFreeWorkers();
  // The daily recounts.
  void UpdateFactoryCount();
  void UpdateFactoryProvinces();

protected:
  CList<int32_t> m_Provinces;

private:
  // The province passes the country filter of the collections.
  static bool PassesCountryFilter(int32_t id, const CCountryTag& tag);
  // The buildings of the province that CollectBuildings takes for the kind.
  static void CollectQualifying(int32_t id, int32_t kind, std::vector<CEconomyBuilding*>& buildings);

  // Made again every day for every region: an array, whose room is kept, rather than a list's nodes to walk.
  std::vector<int32_t> m_FactoryProvinces;
  int32_t m_NumberOfFactories = 0;
  int32_t m_FreeWorkers = 0;
  CString m_Key;
  CString m_Name;
  CColor m_Colour;
  int32_t m_Id = 0;
};

// Orders regions by GDP, ascending or descending as chosen at construction.
class CRegionGDPComparer
{
public:
  explicit CRegionGDPComparer(bool descending) : m_Descending(descending) {}
  bool operator()(const CRegion* a, const CRegion* b) const;

private:
  bool m_Descending;
};
