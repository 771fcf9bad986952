/*
 * Turns a script key into the definition it names, through a table with one replaceable finder per
 * kind. MakeFinders fills the table on first use; FindDefinition then calls the entry for the
 * kind, and SetDefinitionFinder exchanges it. The table is shared by the whole program, so a
 * replacement affects each later lookup of that kind until the old finder is put back.
 */
#include "trigger/definitionfinders.h"

#include "economy/building.h"
#include "economy/economybuildings.h"
#include "map/map.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/politicschoice.h"
#include "politics/rebeltype.h"
#include "technology/technology.h"
#include "unit/subunitdatabase.h"

#include <array>

namespace
{
const void* FindGroup(EPoliticsKind kind, const ScriptToken& key)
{
  return FindPoliticsGroup(kind, key.GetString());
}

// The lambdas fetch their database when called, not when the table is built, so the table may
// exist before the definitions are loaded. A new kind needs an entry here; without one its finder
// stays empty and lookups answer null. The result loses its type, so the caller must cast it back
// to the type belonging to the kind it asked for.
std::array<DefinitionFinder, DEFINITION_KIND_COUNT> MakeFinders()
{
  std::array<DefinitionFinder, DEFINITION_KIND_COUNT> finders;
  finders[DEFINITION_GOVERNMENT_POSITION] = [](const ScriptToken& key) -> const void*
  { return CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(key.GetString()); };
  finders[DEFINITION_BUILDING] = [](const ScriptToken& key) -> const void*
  { return CBuildingDataBase::GetInstance()->GetBuilding(key.GetString()); };
  finders[DEFINITION_ECONOMY_BUILDING_TEMPLATE] = [](const ScriptToken& key) -> const void*
  { return CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate(key.GetString()); };
  finders[DEFINITION_IDEOLOGY] = [](const ScriptToken& key) -> const void*
  { return CIdeologyDataBase::GetInstance()->GetIdeology(key.GetString()); };
  finders[DEFINITION_TECHNOLOGY] = [](const ScriptToken& key) -> const void*
  { return CTechnologyDataBase::GetInstance()->GetTechnology(key.GetString()); };
  finders[DEFINITION_REBEL_TYPE] = [](const ScriptToken& key) -> const void*
  { return CRebelTypeDataBase::GetInstance()->GetRebelType(key.GetString()); };
  // Regions belong to the map, so without a map no region is found.
  finders[DEFINITION_REGION] = [](const ScriptToken& key) -> const void*
  { return GetMap() != nullptr ? GetMap()->GetRegion(key.GetString()) : nullptr; };
  finders[DEFINITION_SUB_UNIT] = [](const ScriptToken& key) -> const void*
  { return GetSubUnitDataBase()->GetSubUnit(key.GetString()); };
  finders[DEFINITION_LAW_GROUP] = [](const ScriptToken& key) { return FindGroup(POLITICS_LAWS, key); };
  finders[DEFINITION_POLICY_GROUP] = [](const ScriptToken& key)
  { return FindGroup(POLITICS_POLICIES, key); };
  finders[DEFINITION_IDEA_GROUP] = [](const ScriptToken& key)
  { return FindGroup(POLITICS_IDEAS, key); };
  return finders;
}

// The static inside the function is built on the first call, which avoids depending on the
// initialisation order of other files' globals.
std::array<DefinitionFinder, DEFINITION_KIND_COUNT>& Finders()
{
  static std::array<DefinitionFinder, DEFINITION_KIND_COUNT> finders = MakeFinders();
  return finders;
}

bool IsKind(EDefinitionKind kind) { return kind >= 0 && kind < DEFINITION_KIND_COUNT; }
} // namespace

const void* FindDefinition(EDefinitionKind kind, const ScriptToken& key)
{
  // The range test must come first, as it guards the array index. The second test catches an empty
  // finder, whose call would throw std::bad_function_call.
  if (!IsKind(kind) || !Finders()[static_cast<size_t>(kind)])
    return nullptr;
  return Finders()[static_cast<size_t>(kind)](key);
}

DefinitionFinder SetDefinitionFinder(EDefinitionKind kind, DefinitionFinder finder)
{
  if (!IsKind(kind))
    return nullptr;
  // After the swap the parameter holds the former finder, which the caller can pass back in to
  // restore it. An empty finder is accepted and turns the kind's lookups off.
  std::swap(Finders()[static_cast<size_t>(kind)], finder);
  return finder;
}
