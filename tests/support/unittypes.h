// Test helper: the unit-type database read from texts in the form of unit files (one text a file, named
// "units/<n>.txt") and of "unit_upgrades.txt" (none when empty).
#pragma once

#include "support/scriptio.h"
#include "unit/subunitdatabase.h"

#include <string>
#include <vector>

inline CSubUnitDataBase& LoadUnitTypes(const std::vector<std::string>& files, const std::string& upgrades = "")
{
  CArray<CString> paths;
  for (size_t i = 0; i < files.size(); ++i)
    paths.push_back(CString("units/" + std::to_string(i) + ".txt"));
  CSubUnitDataBase& types = *GetSubUnitDataBase();
  types.LoadUnitTypes(
      paths,
      [&files](const CString& path)
      {
        const std::string name(path.GetCharPtr());
        const size_t index = std::stoul(name.substr(6));
        return MakeReader(files[index], false, name.c_str());
      },
      upgrades.empty() ? nullptr : MakeReader(upgrades, false, "unit_upgrades.txt"));
  return types;
}
