/*
 * Forwards script calls to the database singletons, fetched at the call, and keeps no state of its
 * own. Look-ups by index into a database check the index before the table is read, while look-ups
 * by key pass on the database's answer. The country look-ups run the other way: HeldIn takes a
 * group and answers the law, idea or policy the country has chosen in it. Their FromIndex forms
 * first turn an index into a group and then follow the same path.
 */
#include "wrappers_databases.h"

#include "core/assert.h"
#include "country/country.h"
#include "economy/building.h"
#include "politics/governmentdatabase.h"
#include "politics/governmentposition.h"
#include "politics/law.h"
#include "politics/minister.h"
#include "politics/ministertype.h"
#include "politics/nationalidea.h"
#include "politics/policy.h"
#include "unit/subunitdatabase.h"
#include "wrappers_checks.h"

namespace kestrel_lua
{
namespace
{
// The entry of the index in the database's table, the index checked against the table's size.
template <typename Database, typename Entry>
const Entry* ByIndex(const char* wrapper, const Database& database, Entry* (Database::*get)(int32_t) const,
                     int32_t (Database::*count)() const, int32_t index)
{
  // The count comes from the same instance as the read, so the limit follows the table. With 12
  // laws, index 11 passes and index 12 raises "GetLaw: index 12 is outside 0 to 11".
  CheckWrapperIndex(wrapper, index, (database.*count)());
  // Getter and count come in as member pointers because the databases name them differently
  // (GetLaw, GetPolicyByIndex); both must be const members of the shapes given above.
  return (database.*get)(index);
}

// The country keeps its choices by group index, each a definition of the group's database; nil for no group.
template <typename Definition, typename Group>
const Definition* HeldIn(const CCountry& country, EPoliticsKind kind, const Group* group, const Definition* none)
{
  // Must come first, as the group's index is read next. Null stands for no such group, which a
  // script can tell from a group without a choice, where it gets the null entry.
  if (group == nullptr)
    return nullptr;
  const CPoliticsChoice& held = country.GetPoliticsChoice(kind, group->GetIndex());
  // The cast is unchecked: kind and Definition have to agree, as POLITICS_LAWS does with CLaw, or
  // the choice would be read as the wrong class. An invalid choice is not cast but replaced by the
  // null entry.
  return held.IsValid() ? static_cast<const Definition*>(&held) : none;
}
} // namespace

const std::vector<CSubUnitDefinition*>& GetSubUnitList() { return GetSubUnitDataBase()->GetSubUnitList(); }

int32_t GetNumberOfSubUnits() { return GetSubUnitDataBase()->GetCount(); }

CSubUnitDefinition* GetSubUnitByIndex(int32_t index)
{
  // ByIndex answers a pointer to const, and this look-up hands out a mutable definition, so the
  // check and the read are written out here.
  CheckWrapperIndex("GetSubUnitByIndex", index, GetSubUnitDataBase()->GetCount());
  return GetSubUnitDataBase()->GetSubUnitByIndex(index);
}

CSubUnitDefinition* GetSubUnit(const char* key)
{
  CSubUnitDefinition* pDef = GetSubUnitDataBase()->GetSubUnitForLua(CString(key));
  KESTREL_ASSERT(pDef);
  return pDef;
}

CCountryTag GetTag(const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); }

CBuilding* GetBuildingFromIndex(int32_t index)
{
  CheckWrapperIndex("GetBuildingFromIndex", index, CBuildingDataBase::GetInstance()->GetBuildingCount());
  return CBuildingDataBase::GetInstance()->GetBuildingFromIndex(index);
}

int32_t GetNumberOfLaws() { return CLawDataBase::GetInstance()->GetNumberOfLaws(); }
int32_t GetNumberOfLawGroups() { return CLawDataBase::GetInstance()->GetNumberOfLawGroups(); }
const CLaw* GetLaw(int32_t index)
{
  // The null entry stands first and is counted, so index 0 passes the check and answers that
  // entry, not a real law.
  return ByIndex("GetLaw", *CLawDataBase::GetInstance(), &CLawDataBase::GetLaw, &CLawDataBase::GetNumberOfLaws,
                 index);
}
const CLawGroup* GetLawGroup(int32_t index)
{
  return ByIndex("GetLawGroup", *CLawDataBase::GetInstance(), &CLawDataBase::GetLawGroup,
                 &CLawDataBase::GetNumberOfLawGroups, index);
}
const std::vector<CLaw*>& GetLawList() { return CLawDataBase::GetInstance()->GetLawList(); }
const std::vector<CLawGroup*>& GetLawGroups() { return CLawDataBase::GetInstance()->GetGroups(); }

int32_t GetNumberOfPolicies() { return CPolicyDataBase::GetInstance()->GetNumberOfPolicies(); }
int32_t GetNumberOfPolicyGroups() { return CPolicyDataBase::GetInstance()->GetNumberOfPolicyGroups(); }
const CPolicy* GetPolicy(int32_t index)
{
  return ByIndex("GetPolicy", *CPolicyDataBase::GetInstance(), &CPolicyDataBase::GetPolicyByIndex,
                 &CPolicyDataBase::GetNumberOfPolicies, index);
}
const CPolicyGroup* GetPolicyGroup(int32_t index)
{
  return ByIndex("GetPolicyGroup", *CPolicyDataBase::GetInstance(), &CPolicyDataBase::GetPolicyGroupByIndex,
                 &CPolicyDataBase::GetNumberOfPolicyGroups, index);
}
const std::vector<CPolicy*>& GetPolicyList() { return CPolicyDataBase::GetInstance()->GetPolicyList(); }
const std::vector<CPolicyGroup*>& GetPolicyGroups() { return CPolicyDataBase::GetInstance()->GetGroups(); }

int32_t GetNumberOfNIdeas() { return CNIdeaDataBase::GetInstance()->GetNumberOfNIdeas(); }
int32_t GetNumberOfNIdeaGroups() { return CNIdeaDataBase::GetInstance()->GetNumberOfNIdeaGroups(); }
const CNIdea* GetNIdea(int32_t index)
{
  return ByIndex("GetNIdea", *CNIdeaDataBase::GetInstance(), &CNIdeaDataBase::GetNIdeaByIndex,
                 &CNIdeaDataBase::GetNumberOfNIdeas, index);
}
const CNIdeaGroup* GetNIdeaGroup(int32_t index)
{
  return ByIndex("GetNIdeaGroup", *CNIdeaDataBase::GetInstance(), &CNIdeaDataBase::GetNIdeaGroupByIndex,
                 &CNIdeaDataBase::GetNumberOfNIdeaGroups, index);
}
const std::vector<CNIdea*>& GetNIdeaList() { return CNIdeaDataBase::GetInstance()->GetNIdeaList(); }
const std::vector<CNIdeaGroup*>& GetNIdeaGroups() { return CNIdeaDataBase::GetInstance()->GetGroups(); }

int32_t GetNumberOfGovernmentPositions()
{
  return CGovernmentPositionDataBase::GetInstance()->GetNumberOfGovernmentPositions();
}
const CGovernmentPosition* GetGovernmentPositionByIndex(int32_t index)
{
  return ByIndex("GetGovernmentPositionByIndex", *CGovernmentPositionDataBase::GetInstance(),
                 &CGovernmentPositionDataBase::GetGovernmentPositionByIndex,
                 &CGovernmentPositionDataBase::GetNumberOfGovernmentPositions, index);
}
const CGovernmentPosition* GetGovernmentPosition(const char* key)
{
  return CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString(key));
}
const std::vector<CGovernmentPosition*>& GetGovernmentPositionList()
{
  return CGovernmentPositionDataBase::GetInstance()->GetGovernmentPositionList();
}

int32_t GetNumberOfMinisterTypes() { return CMinisterTypeDataBase::GetInstance()->GetNumberOfMinisterTypes(); }
const CMinisterType* GetMinisterType(const char* key)
{
  return CMinisterTypeDataBase::GetInstance()->GetMinisterType(CString(key));
}
const std::vector<CMinisterType*>& GetMinisterTypeList()
{
  return CMinisterTypeDataBase::GetInstance()->GetMinisterTypeList();
}
const CLaw* GetCountryLaw(const CCountry& country, const CLawGroup* group)
{
  // Definition is deduced from this last argument alone, so the cast to CLaw settles both what
  // HeldIn answers and what it casts the country's choice to.
  return HeldIn(country, POLITICS_LAWS, group, static_cast<const CLaw*>(CNullLaw::GetInstance()));
}
const CLaw* GetCountryLawFromIndex(const CCountry& country, int32_t index)
{
  // The index goes to the database without CheckWrapperIndex, unlike in GetLawGroup: a null group
  // makes HeldIn answer null, so the script sees nil rather than an error.
  return GetCountryLaw(country, CLawDataBase::GetInstance()->GetLawGroup(index));
}
const CNIdea* GetCountryNIdea(const CCountry& country, const CNIdeaGroup* group)
{
  return HeldIn(country, POLITICS_IDEAS, group, static_cast<const CNIdea*>(CNullNIdea::GetInstance()));
}
const CNIdea* GetCountryNIdeaFromIndex(const CCountry& country, int32_t index)
{
  return GetCountryNIdea(country, CNIdeaDataBase::GetInstance()->GetNIdeaGroupByIndex(index));
}
const CPolicy* GetCountryPolicy(const CCountry& country, const CPolicyGroup* group)
{
  return HeldIn(country, POLITICS_POLICIES, group, static_cast<const CPolicy*>(CNullPolicy::GetInstance()));
}
const CPolicy* GetCountryPolicyFromIndex(const CCountry& country, int32_t index)
{
  // Two indices are at work: the script's picks the group from the database, and the group's own
  // GetIndex then finds the country's choice.
  return GetCountryPolicy(country, CPolicyDataBase::GetInstance()->GetPolicyGroupByIndex(index));
}
const CGovernment* GetCountryGovernment(const CCountry& country)
{
  // The address of a reference, so unlike the law, idea and policy look-ups this one has no nil
  // answer.
  return &country.GetGovernment();
}
} // namespace kestrel_lua
