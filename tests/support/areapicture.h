// The owner areas of the whole map as text that does not depend on which area object holds which group, so
// that areas kept up to date province by province can be compared with a fresh build:
//   "AAA [1 2 5] ports [5] air [] landlocked no supply yes borders [2 5]"   one line per area, the ids
//   sorted, the land border groups in order of their ids
//   "1 -> 6: 2"                                                 one line per neighbour record
// An area is named by its smallest province id. Broken links between provinces, areas and countries
// (a province listed by an area it does not point to, an area missing from its owner's list, an empty
// area, a record for an area nobody lists) add lines that begin with "fault".
#pragma once

#include "country/country.h"
#include "map/alliedarea.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace areapicture
{
inline std::string IdList(const CList<CProvince*>& provinces)
{
  std::vector<int32_t> ids;
  for (const CProvince* province : provinces)
    ids.push_back(province->GetId());
  std::sort(ids.begin(), ids.end());
  std::string text = "[";
  for (size_t i = 0; i < ids.size(); ++i)
    text += (i == 0 ? "" : " ") + std::to_string(ids[i]);
  return text + "]";
}

// The groups as sets: each group's ids sorted, the groups in order of them.
inline std::string BorderList(const COwnerArea& area)
{
  std::vector<std::vector<int32_t>> groups;
  for (const std::unique_ptr<CAreaBorder>& border : area.GetLandBorders())
  {
    groups.push_back(border->GetProvinces());
    std::sort(groups.back().begin(), groups.back().end());
  }
  std::sort(groups.begin(), groups.end());
  std::string text;
  for (const std::vector<int32_t>& group : groups)
  {
    text += text.empty() ? "[" : " [";
    for (size_t i = 0; i < group.size(); ++i)
      text += (i == 0 ? "" : " ") + std::to_string(group[i]);
    text += "]";
  }
  return text;
}
// Each listed area by its country's index and its place in that country's list.
inline std::map<const COwnerArea*, std::string> NamesInOrder()
{
  std::map<const COwnerArea*, std::string> names;
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < countries.GetCountryCount(); ++index)
  {
    int32_t place = 0;
    for (const COwnerArea* area : countries.GetCountry(index)->GetOwnerAreas())
      names.emplace(area, std::to_string(index) + "." + std::to_string(place++));
  }
  return names;
}
} // namespace areapicture

inline std::string DescribeAreas()
{
  using areapicture::BorderList;
  using areapicture::IdList;
  std::vector<std::string> areaLines;
  std::vector<std::string> faults;
  std::map<const COwnerArea*, int32_t> names;
  std::map<const CProvince*, const COwnerArea*> listedIn;
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < countries.GetCountryCount(); ++index)
  {
    const CCountry& country = *countries.GetCountry(index);
    const std::string tag = country.GetCountryTag().GetTag();
    std::vector<COwnerArea*> listed;
    for (COwnerArea* area : country.GetOwnerAreas())
      listed.push_back(area);
    if (listed != country.GetOwnerAreaArray())
      faults.push_back("fault: the area array of " + tag + " is not its list");
    for (const COwnerArea* area : country.GetOwnerAreas())
    {
      if (names.count(area) != 0)
        faults.push_back("fault: an area listed twice, " + tag);
      if (!area->IsValid() || area->GetProvinces().IsEmpty())
      {
        faults.push_back("fault: an empty or null area in the list of " + tag);
        continue;
      }
      if (const CCountryTag owner = area->GetOwnerTag();
          owner.GetIndex() != index || std::string(owner.GetTag()) != tag)
        faults.push_back("fault: an area of " + tag + " names " + owner.GetTag() + " its owner");
      int32_t smallest = INT32_MAX;
      for (const CProvince* province : area->GetProvinces())
      {
        smallest = std::min(smallest, province->GetId());
        const std::string id = std::to_string(province->GetId());
        if (province->GetOwnerArea() != area)
          faults.push_back("fault: " + id + " is listed by an area it does not point to");
        if (province->GetController().GetIndex() != index)
          faults.push_back("fault: " + id + " lies in an area of " + tag + ", its controller is " +
                           province->GetController().GetTag());
        if (province->GetTemplate() == nullptr || !province->GetTemplate()->IsLand())
          faults.push_back("fault: sea zone " + id + " lies in an area");
        if (!listedIn.emplace(province, area).second)
          faults.push_back("fault: " + id + " is listed by two areas");
      }
      names[area] = smallest;
      areaLines.push_back(tag + " " + IdList(area->GetProvinces()) + " ports " + IdList(area->GetPorts()) + " air " +
                          IdList(area->GetAirBases()) + " landlocked " + (area->IsLandlocked() ? "yes" : "no") +
                          " supply " + (area->HasSupplySource() ? "yes" : "no") + " borders " + BorderList(*area));
    }
  }
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (int32_t id = 0; id < state.GetProvinceCount(); ++id)
  {
    const CProvince* province = state.GetProvince(id);
    if (province == nullptr)
      continue;
    const bool pointsToArea = province->GetOwnerArea()->IsValid();
    if (pointsToArea && listedIn.count(province) == 0)
      faults.push_back("fault: " + std::to_string(id) + " points to an area that does not list it");
    if (!pointsToArea && province->GetController().IsValid() && province->GetTemplate() != nullptr &&
        province->GetTemplate()->IsLand())
      faults.push_back("fault: land province " + std::to_string(id) + " with a controller lies in no area");
  }
  std::vector<std::string> weightLines;
  for (const auto& [area, name] : names)
  {
    std::set<const COwnerArea*> seen;
    for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
    {
      const auto other = names.find(neighbour->area);
      if (other == names.end())
      {
        faults.push_back("fault: area " + std::to_string(name) + " keeps a record for an area nobody lists");
        continue;
      }
      if (neighbour->area == area || neighbour->weight <= 0 || !seen.insert(neighbour->area).second)
        faults.push_back("fault: area " + std::to_string(name) + " keeps a record for itself, twice or at 0");
      weightLines.push_back(std::to_string(name) + " -> " + std::to_string(other->second) + ": " +
                            std::to_string(neighbour->weight));
    }
  }
  std::sort(areaLines.begin(), areaLines.end());
  std::sort(weightLines.begin(), weightLines.end());
  std::string text;
  for (const auto* lines : {&faults, &areaLines, &weightLines})
    for (const std::string& line : *lines)
      text += line + "\n";
  return text;
}

// Every area in the order of its owner's list, with everything a fresh build sets, in order: the provinces, ports
// and air bases, the flags and the supply node, the convoy lists, the border groups and coast groups, and the
// neighbour records. An area is named by its country's index and its place in that country's list, so that two
// builds compare field by field whichever objects hold the areas.
inline std::string DescribeAreasInOrder()
{
  std::map<const COwnerArea*, std::string> names = areapicture::NamesInOrder();
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  auto ids = [](const CList<CProvince*>& provinces)
  {
    std::string text = "[";
    for (const CProvince* province : provinces)
      text += (text.size() == 1 ? "" : " ") + std::to_string(province->GetId());
    return text + "]";
  };
  auto groups = [](const std::vector<std::unique_ptr<CAreaBorder>>& borders)
  {
    std::string text;
    for (const std::unique_ptr<CAreaBorder>& border : borders)
    {
      text += "[";
      for (const int32_t id : border->GetProvinces())
        text += std::to_string(id) + " ";
      text += std::string(border->IsSea() ? "sea" : "land") + (border->IsFront() ? " front" : "") + " " +
              border->GetLocalEnemy().GetTag() + (border->GetEnemyArea() != nullptr ? " enemy" : "") + "]";
    }
    return text;
  };
  std::string text;
  for (int32_t index = 0; index < countries.GetCountryCount(); ++index)
    for (const COwnerArea* area : countries.GetCountry(index)->GetOwnerAreas())
    {
      const COwnerArea::SSupplyNode& node = area->GetSupplyNode();
      text += names[area] + " " + ids(area->GetProvinces()) + " ports " + ids(area->GetPorts()) + " air " +
              ids(area->GetAirBases()) + (area->IsLandlocked() ? " landlocked" : "") +
              (area->HasSupplySource() ? " supply" : "") + " node " + std::to_string(node.portId) +
              (node.harbour ? " harbour " : " ") + std::to_string(node.needs[0].GetRaw()) + " " +
              std::to_string(node.needs[1].GetRaw()) + " convoys " + std::to_string(area->GetConvoys().size()) + " " +
              std::to_string(area->GetIncomingConvoys().size()) + " used " +
              std::to_string(area->GetUsedConvoyEfficiency(index).GetRaw()) +
              (area->GetAlliedArea() != nullptr ? " allied" : "") +
              (area->GetSupplierArea() != nullptr ? " supplier" : "") + "\n  land " + groups(area->GetLandBorders()) +
              "\n  coast " + groups(area->GetCoastBorders()) + "\n  next";
      for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
      {
        const auto name = names.find(neighbour->area);
        text += " " + (name != names.end() ? name->second : std::string("unlisted")) + ":" +
                std::to_string(neighbour->weight);
      }
      text += "\n";
    }
  for (const CProvince* province : CCurrentGameState::GetInstance()->GetProvinces())
    if (province != nullptr && province->GetOwnerArea()->IsValid() && names.count(province->GetOwnerArea()) == 0)
      text += "province " + std::to_string(province->GetId()) + " in an unlisted area\n";
  return text;
}

// The allied and supplier groupings in the order built, each group's areas in order (named as above), every supplier
// group's common supplier province, each country's lists of groupings and every province's supplier.
inline std::string DescribeGroupingsInOrder()
{
  std::map<const COwnerArea*, std::string> names = areapicture::NamesInOrder();
  std::map<const void*, std::string> groups;
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  auto members = [&names](const CList<COwnerArea*>& areas)
  {
    std::string text;
    for (const COwnerArea* area : areas)
      text += " " + (names.count(area) != 0 ? names[area] : std::string("unlisted"));
    return text;
  };
  std::string text;
  for (const CAlliedArea* allied : CAlliedArea::GetAll())
  {
    groups.emplace(allied, "allied " + std::to_string(groups.size()));
    text += groups[allied] + ":" + members(allied->GetAreas()) + "\n";
  }
  for (const CSupplierArea* supplier : CSupplierArea::GetAll())
  {
    groups.emplace(supplier, "supplier " + std::to_string(groups.size()));
    text += groups[supplier] + ":" + members(supplier->GetAreas()) + " from " +
            std::to_string(supplier->GetCommonSupplierProvince()) + "\n";
  }
  auto named = [&groups](const void* group) { return groups.count(group) != 0 ? groups[group] : std::string("none"); };
  for (int32_t index = 0; index < countries.GetCountryCount(); ++index)
  {
    const CCountryAreaGroups& lists = CCountryAreaGroups::For(*countries.GetCountry(index));
    text += std::to_string(index) + " in";
    for (const CAlliedArea* allied : lists.GetAlliedAreas())
      text += " " + named(allied);
    for (const CSupplierArea* supplier : lists.GetSupplierAreas())
      text += " " + named(supplier);
    text += "\n";
  }
  for (int32_t index = 0; index < countries.GetCountryCount(); ++index)
    for (const COwnerArea* area : countries.GetCountry(index)->GetOwnerAreas())
      text += names[area] + " " + named(area->GetAlliedArea()) + " " + named(area->GetSupplierArea()) + "\n";
  for (const CProvince* province : CCurrentGameState::GetInstance()->GetProvinces())
    if (province != nullptr)
      text += std::to_string(province->GetSupplierProvince()) + " ";
  return text + "\n";
}

// The picture of a fresh build of every area. The areas kept so far are destroyed.
inline std::string DescribeFreshAreas()
{
  COwnerArea::BuildAllAreas();
  return DescribeAreas();
}
