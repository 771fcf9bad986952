// The definitions that sub-units share: one per database type as copied, and one per database type and set of
// technology levels as updated. A shared definition never changes; a sub-unit that needs another takes another.
#pragma once

#include "unit/model.h"

#include <functional>
#include <memory>

class CSubUnitDefinition;

// The type as a sub-unit's copy of it (CopyFrom onto an empty type); shared for a type of the database.
std::shared_ptr<const CSubUnitDefinition> GetSharedSubUnitCopy(const CSubUnitDefinition& type);
// The database's type of its key with the levels' changes applied by apply (called once per new set of levels).
std::shared_ptr<const CSubUnitDefinition> GetSharedSubUnitUpdate(const CSubUnitDefinition& type,
                                                                 const TechnologyLevels& levels,
                                                                 const std::function<void(CSubUnitDefinition&)>& apply);
// The types or technologies the shared definitions were made of changed or went away: the next ask makes them anew.
// Sub-units keep the ones they hold.
void ForgetSharedSubUnitDefinitions();
