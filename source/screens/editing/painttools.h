// CPaintTools: the province paint tools that the developer console switches on: building, population, controller,
// core and owner paint. A button going down on a province with a tool on makes the edits it paints, which the
// screen posts as commands; a game of several machines refuses them, as it refuses the console's other cheats.
#pragma once

#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CEditProvinceCommand;
class CProvince;

class CPaintTools
{
public:
  static constexpr const char* BUILDING_HINT = ": SHFT+left=+1,SHFT+right=-1,CTL+right=get val,CTL+left=set val";

  // The console's toggles; each answers the line the console writes.
  CString ToggleBuilding(const CString& building);
  CString TogglePopulation();
  CString ToggleController();
  CString ToggleCore();
  CString ToggleOwner();

  bool IsBuildingOn() const { return m_Building; }
  bool IsPopulationOn() const { return m_Population; }
  bool IsControllerOn() const { return m_Controller; }
  bool IsCoreOn() const { return m_Core; }
  bool IsOwnerOn() const { return m_Owner; }
  bool IsAnyOn() const { return m_Building || m_Population || m_Controller || m_Core || m_Owner; }
  const CString& GetBuilding() const { return m_BuildingKey; }
  // The building level Ctrl+left sets, which Ctrl+right takes from a province.
  int32_t GetBuildingValue() const { return m_BuildingValue; }
  const CCountryTag& GetControllerTag() const { return m_ControllerTag; }
  const CCountryTag& GetCoreTag() const { return m_CoreTag; }
  const CCountryTag& GetOwnerTag() const { return m_OwnerTag; }

  // A button going down on the province (left, else right) with the keys held: the edits the tools on paint, in
  // the tools' order; none for a pick of a value or a tag.
  std::vector<std::unique_ptr<CEditProvinceCommand>> OnPress(const CProvince& province, bool left, bool shift,
                                                              bool ctrl, bool alt);

private:
  bool m_Building = false;
  bool m_Population = false;
  bool m_Controller = false;
  bool m_Core = false;
  bool m_Owner = false;
  CString m_BuildingKey;
  int32_t m_BuildingValue = 0;
  CCountryTag m_ControllerTag;
  CCountryTag m_CoreTag;
  CCountryTag m_OwnerTag;
};
