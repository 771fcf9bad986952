// The country AI objects: the AI itself, its strategy, its agents and ministers, intelligence and theatres.
#include "lua_ai_local.h"
#include "placeholders.h"

#include "ai/ai.h"
#include "ai/aiagent.h"
#include "ai/aiforeignminister.h"
#include "ai/aiministers.h"
#include "ai/ainuclearminister.h"
#include "ai/aiproductionminister.h"
#include "ai/aistrategy.h"
#include "config/directorysettings.h"
#include "map/theatre.h"

#include <luabind/function.hpp>

namespace kestrel_lua
{
void DeclareCountryAIClasses(CLuaDeclarations& declarations)
{
  using luabind::bases;
  using luabind::class_;
  using luabind::def;
  declarations.Add(class_<CTorAI>("CAI").scope[(def("HasUserExtension", &HasUserExtension),
                                                def("GetModDirectory", &GetModDirectory),
                                                def("GetCommonModDirectory", &GetCommonModDirectory),
                                                def("HasCommonExtension", &HasCommonExtension))]);
  declarations.Add(class_<CAIStrategy>("CAIStrategy"));
  declarations.Add(class_<CAISubscriber>("CAISubscriber"));
  declarations.Add(class_<CAIAgent, bases<CAISubscriber>>("CAIAgent"));
  declarations.Add(class_<CAIForeignMinister, bases<CAIAgent>>("CAIForeignMinister"));
  declarations.Add(class_<CAIProductionMinister, bases<CAIAgent>>("CAIProductionMinister"));
  declarations.Add(class_<CAIEspionageMinister, bases<CAIAgent>>("CAIEspionageMinister"));
  declarations.Add(class_<CAITechMinister, bases<CAIAgent>>("CAITechMinister"));
  declarations.Add(class_<CAIPoliticsMinister, bases<CAIAgent>>("CAIPoliticsMinister"));
  declarations.Add(class_<CAIEconomyMinister, bases<CAIAgent>>("CAIEconomyMinister"));
  declarations.Add(class_<CAINuclearMinister, bases<CAIAgent>>("CAINuclearMinister"));
  declarations.Add(class_<CAIIntel>("CAIIntel"));
  declarations.Add(class_<CTheatre>("CTheatre"));
}
} // namespace kestrel_lua
