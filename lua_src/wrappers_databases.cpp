#include "wrappers_databases.h"

#include "core/assert.h"
#include "country/country.h"
#include "economy/building.h"
#include "politics/politicsdatabase.h"
#include "unit/subunitdatabase.h"
#include "wrappers_checks.h"

namespace kestrel_lua
{
namespace
{
using EKind = CPoliticsDataBase::EGroupKind;

CPoliticsDataBase& Politics() { return *CPoliticsDataBase::GetInstance(); }

const CPoliticsChoice* ChoiceByIndex(const char* wrapper, EKind kind, int32_t index)
{
  CheckWrapperIndex(wrapper, index, Politics().GetChoiceCount(kind));
  return Politics().GetChoiceByIndex(kind, index);
}

const CPoliticsGroup* GroupByIndex(const char* wrapper, EKind kind, int32_t index)
{
  CheckWrapperIndex(wrapper, index, Politics().GetGroupCount(kind));
  return Politics().GetGroupByIndex(kind, index);
}
} // namespace

const std::vector<CSubUnitDefinition*>& GetSubUnitList() { return GetSubUnitDataBase()->GetSubUnitList(); }

int32_t GetNumberOfSubUnits() { return GetSubUnitDataBase()->GetCount(); }

CSubUnitDefinition* GetSubUnitByIndex(int32_t index)
{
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

int32_t GetNumberOfLaws() { return Politics().GetChoiceCount(CPoliticsDataBase::LAW_GROUPS); }
int32_t GetNumberOfLawGroups() { return Politics().GetGroupCount(CPoliticsDataBase::LAW_GROUPS); }
const CPoliticsChoice* GetLaw(int32_t index) { return ChoiceByIndex("GetLaw", CPoliticsDataBase::LAW_GROUPS, index); }
const CPoliticsGroup* GetLawGroup(int32_t index)
{
  return GroupByIndex("GetLawGroup", CPoliticsDataBase::LAW_GROUPS, index);
}
int32_t GetNumberOfPolicies() { return Politics().GetChoiceCount(CPoliticsDataBase::POLICY_GROUPS); }
int32_t GetNumberOfPolicyGroups() { return Politics().GetGroupCount(CPoliticsDataBase::POLICY_GROUPS); }
const CPoliticsChoice* GetPolicy(int32_t index)
{
  return ChoiceByIndex("GetPolicy", CPoliticsDataBase::POLICY_GROUPS, index);
}
const CPoliticsGroup* GetPolicyGroup(int32_t index)
{
  return GroupByIndex("GetPolicyGroup", CPoliticsDataBase::POLICY_GROUPS, index);
}
int32_t GetNumberOfNIdeas() { return Politics().GetChoiceCount(CPoliticsDataBase::IDEA_GROUPS); }
int32_t GetNumberOfNIdeaGroups() { return Politics().GetGroupCount(CPoliticsDataBase::IDEA_GROUPS); }
const CPoliticsChoice* GetNIdea(int32_t index) { return ChoiceByIndex("GetNIdea", CPoliticsDataBase::IDEA_GROUPS, index); }
const CPoliticsGroup* GetNIdeaGroup(int32_t index)
{
  return GroupByIndex("GetNIdeaGroup", CPoliticsDataBase::IDEA_GROUPS, index);
}
int32_t GetNumberOfGovernmentPositions() { return Politics().GetGroupCount(CPoliticsDataBase::POSITIONS); }
const CPoliticsGroup* GetGovernmentPositionByIndex(int32_t index)
{
  return GroupByIndex("GetGovernmentPositionByIndex", CPoliticsDataBase::POSITIONS, index);
}
} // namespace kestrel_lua
