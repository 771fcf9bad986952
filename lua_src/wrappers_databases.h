// The static entry points of the databases that scripts call where the database has no member of that shape.
// Each database is reached through its getter, which makes it on first access. A by-index look-up checks the
// index and raises the error of its Lua name for one outside the table.
//
// Bound to members of the database's instance directly, with no wrapper here: CTechnologyDataBase
// "GetTechnology", "GetTechnologies", "GetCategories", "GetFolderIndex" (-1 for a name of no folder);
// CBuildingDataBase "GetBuilding"; CEconomyBuildingDataBase "GetBuilding" (FindTemplate).
#pragma once

#include <cstdint>
#include <vector>

class CBuilding;
class CCountryTag;
class CPoliticsChoice;
class CPoliticsGroup;
class CSubUnitDefinition;

namespace kestrel_lua
{
// CSubUnitDataBase.
const std::vector<CSubUnitDefinition*>& GetSubUnitList();
int32_t GetNumberOfSubUnits();
CSubUnitDefinition* GetSubUnitByIndex(int32_t index);
// An unknown key fails the assertion "pDef" and is logged as a bad query; nil for the script.
CSubUnitDefinition* GetSubUnit(const char* key);

// CCountryDataBase "GetTag": the tag of the letters, the null tag "---" for letters of no country.
CCountryTag GetTag(const char* letters);

// CBuildingDataBase "GetBuildingFromIndex".
CBuilding* GetBuildingFromIndex(int32_t index);

// CLawDataBase, CPolicyDataBase, CNIdeaDataBase, CGovernmentPositionDataBase: the politics database's groups
// of each kind and the choices in them, numbered over the groups.
int32_t GetNumberOfLaws();
int32_t GetNumberOfLawGroups();
const CPoliticsChoice* GetLaw(int32_t index);
const CPoliticsGroup* GetLawGroup(int32_t index);
int32_t GetNumberOfPolicies();
int32_t GetNumberOfPolicyGroups();
const CPoliticsChoice* GetPolicy(int32_t index);
const CPoliticsGroup* GetPolicyGroup(int32_t index);
int32_t GetNumberOfNIdeas();
int32_t GetNumberOfNIdeaGroups();
const CPoliticsChoice* GetNIdea(int32_t index);
const CPoliticsGroup* GetNIdeaGroup(int32_t index);
int32_t GetNumberOfGovernmentPositions();
const CPoliticsGroup* GetGovernmentPositionByIndex(int32_t index);
} // namespace kestrel_lua
