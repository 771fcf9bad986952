// The country AI objects: the AI itself, its strategy, its agents and ministers, intelligence and theatres.
#include "lua_ai_local.h"
#include "placeholders.h"

#include "ai/ai.h"
#include "ai/aiintel.h"
#include "ai/aiagent.h"
#include "ai/aiforeignminister.h"
#include "ai/aiministers.h"
#include "ai/ainuclearminister.h"
#include "ai/aiproductionminister.h"
#include "ai/aistrategy.h"
#include "config/directorysettings.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "events/decision.h"
#include "map/theatre.h"
#include "net/command.h"
#include "net/session.h"
#include "technology/technology.h"
#include "unit/unit.h"
#include "wrappers_gamestate.h"

#include <luabind/copy_policy.hpp>
#include <luabind/function.hpp>

namespace kestrel_lua
{
namespace
{
// The script keeps its command: a copy goes out, through the country's session; none without one.
void PostScriptCommand(const CTorAI& ai, const CCommand* command)
{
  const CSession* session = ai.GetSession();
  if (command != nullptr && session != nullptr)
    ai.PostCommand(command->Clone(session->GetName()));
}
} // namespace

void DeclareCountryAIClasses(CLuaDeclarations& declarations)
{
  using luabind::bases;
  using luabind::class_;
  using luabind::def;
  using luabind::copy;
  using luabind::result;
  declarations.Add(class_<CTorAI>("CAI")
                       .def("GetCountry", &CTorAI::GetCountry)
                       .def("MoveUnit", &CTorAI::MoveUnit)
                       .def("GetRelation", &GetRelation)
                       .def("Post", &PostScriptCommand)
                       .def("PostAction", &CTorAI::PostAction)
                       .scope[(def("HasUserExtension", &HasUserExtension), def("GetModDirectory", &GetModDirectory),
                               def("GetCommonModDirectory", &GetCommonModDirectory),
                               def("HasCommonExtension", &HasCommonExtension))]);
  // The strategy is every machine's and the scripts run on one: its preparations go out as commands.
  declarations.Add(class_<CAIStrategy>("CAIStrategy")
                       .def("GetCountryTag", &CAIStrategy::GetCountryTag, copy(result))
                       .def("GetFriendliness", &CAIStrategy::GetFriendliness)
                       .def("GetThreat", &CAIStrategy::GetThreat)
                       .def("GetAntagonism", &CAIStrategy::GetAntagonism)
                       .def("PrepareWar", &CAIStrategy::PostPrepareWar)
                       .def("PrepareLimitedWar", &CAIStrategy::PostPrepareLimitedWar)
                       .def("PrepareWarDecision", &CAIStrategy::PostPrepareWarDecision)
                       .def("CancelPrepareWar", &CAIStrategy::PostCancelPrepareWar)
                       .def("IsPreparingWar", &CAIStrategy::IsPreparingWar)
                       .def("IsPreparingWarWith", &CAIStrategy::IsPreparingWarWith)
                       .def("GetWarScoreWith", &CAIStrategy::GetWarScoreWith));
  declarations.Add(class_<CAISubscriber>("CAISubscriber").def("WantTicks", &CAISubscriber::WantTicks));
  declarations.Add(class_<CAIAgent, bases<CAISubscriber>>("CAIAgent")
                       .def("GetCountry", &CAIAgent::GetCountry)
                       .def("GetCountryTag", &CAIAgent::GetCountryTag));
  declarations.Add(class_<CAIForeignMinister, bases<CAIAgent>>("CAIForeignMinister")
                       .def("Propose", &CAIForeignMinister::Propose)
                       .def("ProposeWar", &CAIForeignMinister::ProposeWar)
                       .def("ExecuteDiploDecisions", &CAIForeignMinister::ExecuteDiploDecisions)
                       .def("GetOwnerAI", &CAIMinister::GetOwnerAI)
                       .def("PercOccupied", &CAIForeignMinister::PercOccupied)
                       .def("ClearWarProposal", &CAIForeignMinister::ClearWarProposal)
                       .def("GetProposedWarTarget", &CAIForeignMinister::GetProposedWarTarget, copy(result)));
  declarations.Add(class_<CAIProductionMinister, bases<CAIAgent>>("CAIProductionMinister")
                       .def("GetOwnerAI", &CAIMinister::GetOwnerAI));
  declarations.Add(class_<CAIEspionageMinister, bases<CAIAgent>>("CAIEspionageMinister")
                       .def("IsAligningToFaction", &CAIEspionageMinister::IsAligningToFaction)
                       .def("GetOwnerAI", &CAIMinister::GetOwnerAI));
  declarations.Add(class_<CAITechMinister, bases<CAIAgent>>("CAITechMinister")
                       .def("GetOwnerAI", &CAIMinister::GetOwnerAI)
                       .def("CanResearch", &CAITechMinister::CanResearch)
                       .def("GetTechModifers", &CAITechMinister::GetTechWeights)
                       .def("GetFolderModifers", &CAITechMinister::GetFolderWeights));
  declarations.Add(class_<CAIPoliticsMinister, bases<CAIAgent>>("CAIPoliticsMinister")
                       .def("GetOwnerAI", &CAIMinister::GetOwnerAI)
                       .def("IsCapitalSafeToLiberate", &CAIPoliticsMinister::IsCapitalSafeToLiberate));
  declarations.Add(class_<CAIEconomyMinister, bases<CAIAgent>>("CAIEconomyMinister")
                       .def("GetOwnerAI", &CAIMinister::GetOwnerAI));
  declarations.Add(class_<CAINuclearMinister, bases<CAIAgent>>("CAINuclearMinister")
                       .def("GetOwnerAI", &CAIMinister::GetOwnerAI));
  // Made and owned by the script that asks.
  declarations.Add(class_<CAIIntel>("CAIIntel")
                       .def(luabind::constructor<const CCountryTag&, const CCountryTag&>())
                       .def("GetFactor", &CAIIntel::GetFactor)
                       .def("GetTheirFactor", &CAIIntel::GetTheirFactor)
                       .def("GetUncertaintyFactor", &CAIIntel::GetUncertaintyFactor)
                       .def("HasNoIntel", &CAIIntel::HasNoIntel)
                       .def("CalculateTheirPercievedMilitaryStrengh", &CAIIntel::CalculateTheirPercievedMilitaryStrengh)
                       .def("CalculateOurMilitaryStrength", &CAIIntel::CalculateOurMilitaryStrength));
  declarations.Add(class_<CTheatre>("CTheatre"));
}
} // namespace kestrel_lua
