#include "events/victoryconditions.h"

#include "script/membervisitor.h"
#include "script/scriptreader.h"

void CVictoryConditionManager::ReadFactionAims(ScriptReader& reader)
{
  ReadFileMembers(reader, [](ScriptReader&, const ScriptToken&) {});
}
