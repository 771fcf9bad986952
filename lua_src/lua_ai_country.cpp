// The country and its table.
#include "lua_ai_local.h"

#include "ai/aistrategy.h"
#include "config/rule.h"
#include "country/country.h"
#include "modifier/modifier.h"
#include "economy/building.h"
#include "economy/distributionsetting.h"
#include "politics/governmentdatabase.h"
#include "politics/law.h"
#include "politics/nationalidea.h"
#include "politics/policy.h"
#include "iteratorpolicy.h"
#include "net/command.h"
#include "nuclear/nuclearforces.h"
#include "province/province.h"
#include "technology/technology.h"
#include "unit/subunitdefinition.h"
#include "wrappers_databases.h"

#include <luabind/copy_policy.hpp>
#include <luabind/function.hpp>

namespace kestrel_lua
{
namespace
{
CNuclearForces* GetCountryNuclearForces(CCountry& country) { return &country.GetNuclearForces(); }

// The script keeps its command: a copy goes out.
void SessionPostScriptCommand(const CCountry& country, const CCommand* command)
{
  if (command != nullptr)
    country.SessionPost(command->Clone(CString()));
}
} // namespace

void DeclareCountryClasses(CLuaDeclarations& declarations)
{
  using luabind::class_;
  using luabind::copy;
  using luabind::def;
  using luabind::result;
  declarations.Add(class_<CCountryDataBase>("CCountryDataBase").scope[def("GetTag", &GetTag)]);
  declarations.Add(class_<CCountry>("CCountry")
                       .def("Exists", &CCountry::Exists)
                       .def("IsAtWar", &CCountry::IsAtWar)
                       .def("GetNeighbours", static_cast<CCountryList& (CCountry::*)()>(&CCountry::GetNeighbours),
                            kestrel_iterator_policy)
                       .def("GetStrategy", static_cast<CAIStrategy& (CCountry::*)()>(&CCountry::GetAIStrategy))
                       .def("GetCountryTag", &CCountry::GetCountryTag, copy(result))
                       .def("GetCurrentResearch", &CCountry::GetCurrentResearch, kestrel_iterator_policy)
                       .def("GetCurrentGoals", &CCountry::GetCurrentGoals, kestrel_iterator_policy)
                       .def("ResearchGoals", &CCountry::ResearchGoals)
                       .def("AddGoal", &CCountry::AddGoal)
                       .def("GetNumOfTechnologiesDoneByFolder", &CCountry::GetNumOfTechnologiesDoneByFolder)
                       .def("GetPctOfTechnologiesDoneByFolder", &CCountry::GetPctOfTechnologiesDoneByFolder)
                       .def("GetSubUnitBuild", &CCountry::GetSubUnitBuild)
                       .def("HasFilledProdQueue", &CCountry::HasFilledProdQueue)
                       .def("GetTransports", &CCountry::GetConvoys)
                       .def("GetEscorts", &CCountry::GetEscorts)
                       .def("GetTotalNeededTransports", &CCountry::GetTotalNeededTransports)
                       .def("CalcDesperation", &CCountry::CalcDesperation)
                       .def("IsMajor", &CCountry::IsMajor)
                       .def("GetBuildCostMP", &CCountry::GetBuildCostMP)
                       .def("GetBuildTime", &CCountry::GetBuildTime)
                       .def("IsBuildingAllowed", &CCountry::IsBuildingAllowed)
                       .def("GetNumOfEcoBuildings", &CCountry::GetNumOfEcoBuildings)
                       .def("GetNumOfEcoBuildingsUnderConstruction",
                            &CCountry::GetNumOfEcoBuildingsUnderConstruction)
                       .def("GetTotalCoreBuildingLevels", &CCountry::GetTotalCoreBuildingLevels)
                       .def("GetProductionDistributionAt", &CCountry::GetProductionDistributionAt)
                       .def("GetRules", &CCountry::GetRules)
                       .def("GetGlobalModifier",
                            static_cast<const CModifier& (CCountry::*)() const>(&CCountry::GetGlobalModifier))
                       .def("GetSpyCards", &CCountry::GetSpyCards, kestrel_iterator_policy)
                       .def("GetGovernment", &GetCountryGovernment)
                       .def("GetLaw", &GetCountryLaw)
                       .def("GetLawFromIndex", &GetCountryLawFromIndex)
                       .def("GetNIdea", &GetCountryNIdea)
                       .def("GetNIdeaFromIndex", &GetCountryNIdeaFromIndex)
                       .def("GetPolicy", &GetCountryPolicy)
                       .def("GetPolicyFromIndex", &GetCountryPolicyFromIndex)
                       .def("GetCurrentAtWarWith",
                            static_cast<CCountryList& (CCountry::*)()>(&CCountry::GetCurrentAtWarWith),
                            kestrel_iterator_policy)
                       .def("GetNuclearForces", &GetCountryNuclearForces)
                       .def("GetNukeLauncher", &CCountry::GetNukeLauncher, copy(result))
                       .def("SessionPost", &SessionPostScriptCommand));
}
} // namespace kestrel_lua
