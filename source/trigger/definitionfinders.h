// The definitions a key of a condition or effect block may name when it is no keyword: one finder per kind of
// definition, shared by the condition and the effect factories, each of which tries them in its own order.
#pragma once

#include "script/scripttoken.h"

#include <cstdint>
#include <functional>

enum EDefinitionKind : int32_t
{
  DEFINITION_GOVERNMENT_POSITION,
  DEFINITION_BUILDING,
  DEFINITION_ECONOMY_BUILDING_TEMPLATE,
  DEFINITION_IDEOLOGY,
  DEFINITION_TECHNOLOGY,
  DEFINITION_REBEL_TYPE,
  DEFINITION_REGION,
  DEFINITION_SUB_UNIT,
  DEFINITION_LAW_GROUP,
  DEFINITION_POLICY_GROUP,
  DEFINITION_IDEA_GROUP,
  DEFINITION_KIND_COUNT,
};

// The definition the key names, null for none.
using DefinitionFinder = std::function<const void*(const ScriptToken& key)>;

// Null outside the kinds.
const void* FindDefinition(EDefinitionKind kind, const ScriptToken& key);
// Replaces a kind's finder (a database as it arrives, a test's double) and answers the one before.
DefinitionFinder SetDefinitionFinder(EDefinitionKind kind, DefinitionFinder finder);
