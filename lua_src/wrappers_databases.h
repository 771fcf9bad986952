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
class CCountry;
class CCountryTag;
class CGovernment;
class CGovernmentPosition;
class CLaw;
class CLawGroup;
class CMinisterType;
class CNIdea;
class CNIdeaGroup;
class CPolicy;
class CPolicyGroup;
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

// CLawDataBase, CPolicyDataBase, CNIdeaDataBase: the counts, the null entries included; by index (checked);
// the tables, null entries first.
int32_t GetNumberOfLaws();
int32_t GetNumberOfLawGroups();
const CLaw* GetLaw(int32_t index);
const CLawGroup* GetLawGroup(int32_t index);
const std::vector<CLaw*>& GetLawList();
const std::vector<CLawGroup*>& GetLawGroups();
int32_t GetNumberOfPolicies();
int32_t GetNumberOfPolicyGroups();
const CPolicy* GetPolicy(int32_t index);
const CPolicyGroup* GetPolicyGroup(int32_t index);
const std::vector<CPolicy*>& GetPolicyList();
const std::vector<CPolicyGroup*>& GetPolicyGroups();
int32_t GetNumberOfNIdeas();
int32_t GetNumberOfNIdeaGroups();
const CNIdea* GetNIdea(int32_t index);
const CNIdeaGroup* GetNIdeaGroup(int32_t index);
const std::vector<CNIdea*>& GetNIdeaList();
const std::vector<CNIdeaGroup*>& GetNIdeaGroups();
// CGovernmentPositionDataBase and CMinisterTypeDataBase: a key of none answers nil.
int32_t GetNumberOfGovernmentPositions();
const CGovernmentPosition* GetGovernmentPositionByIndex(int32_t index);
const CGovernmentPosition* GetGovernmentPosition(const char* key);
const std::vector<CGovernmentPosition*>& GetGovernmentPositionList();
int32_t GetNumberOfMinisterTypes();
const CMinisterType* GetMinisterType(const char* key);
const std::vector<CMinisterType*>& GetMinisterTypeList();

// CCountry "GetLaw", "GetLawFromIndex", "GetNIdea", "GetNIdeaFromIndex", "GetPolicy", "GetPolicyFromIndex",
// "GetGovernment": the definition the country holds, by its key within the group (the group of the index), the
// null entry for none; a group or index of none answers nil.
const CLaw* GetCountryLaw(const CCountry& country, const CLawGroup* group);
const CLaw* GetCountryLawFromIndex(const CCountry& country, int32_t index);
const CNIdea* GetCountryNIdea(const CCountry& country, const CNIdeaGroup* group);
const CNIdea* GetCountryNIdeaFromIndex(const CCountry& country, int32_t index);
const CPolicy* GetCountryPolicy(const CCountry& country, const CPolicyGroup* group);
const CPolicy* GetCountryPolicyFromIndex(const CCountry& country, int32_t index);
const CGovernment* GetCountryGovernment(const CCountry& country);
} // namespace kestrel_lua
