// Politics: laws, policies, national ideas, ideologies, governments, factions, ministers, modifiers and rules.
#include "lua_ai_local.h"
#include "placeholders.h"

#include "config/rule.h"
#include "modifier/modifier.h"
#include "politics/alignment.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/ideologydata.h"
#include "politics/politicsdatabase.h"

namespace kestrel_lua
{
void DeclarePoliticsClasses(CLuaDeclarations& declarations)
{
  using luabind::class_;
  declarations.Add(class_<CLawGroup>("CLawGroup"));
  declarations.Add(class_<CLaw>("CLaw"));
  declarations.Add(class_<CPolicyGroup>("CPolicyGroup"));
  declarations.Add(class_<CPolicy>("CPolicy"));
  declarations.Add(class_<CNIdeaGroup>("CNIdeaGroup"));
  declarations.Add(class_<CNIdea>("CNIdea"));
  declarations.Add(class_<CIdeologyData>("CIdeologyData"));
  declarations.Add(class_<CGovernment>("CGovernment"));
  declarations.Add(class_<CModifier>("CModifier"));
  declarations.Add(class_<CRule>("CRule").def("GetValue", &CRule::GetValue));
  declarations.Add(class_<CIdeologyGroup>("CIdeologyGroup"));
  declarations.Add(class_<CIdeology>("CIdeology"));
  declarations.Add(class_<CFaction>("CFaction"));
  declarations.Add(class_<CAlignment>("CAlignment"));
  declarations.Add(class_<CLawDataBase>("CLawDataBase"));
  declarations.Add(class_<CPolicyDataBase>("CPolicyDataBase"));
  declarations.Add(class_<CNIdeaDataBase>("CNIdeaDataBase"));
  declarations.Add(class_<CMinisterType>("CMinisterType"));
  declarations.Add(class_<CGovernmentPosition>("CGovernmentPosition"));
  declarations.Add(class_<CGovernmentPositionDataBase>("CGovernmentPositionDataBase"));
  declarations.Add(class_<CMinisterTypeDataBase>("CMinisterTypeDataBase"));
  declarations.Add(class_<CMinister>("CMinister"));
}
} // namespace kestrel_lua
