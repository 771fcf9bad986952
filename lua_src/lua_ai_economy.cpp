// Economy, production, buildings and technology.
#include "lua_ai_local.h"
#include "placeholders.h"

#include "diplomacy/traderoute.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/convoy.h"
#include "economy/distributionsetting.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"

namespace kestrel_lua
{
void DeclareEconomyClasses(CLuaDeclarations& declarations)
{
  using luabind::bases;
  using luabind::class_;
  declarations.Add(class_<CConstruction>("CConstruction"));
  declarations.Add(class_<CMilitaryConstruction, bases<CConstruction>>("CMilitaryConstruction"));
  declarations.Add(class_<CBrigadeConstructionDefinition>("CBrigadeConstructionDefinition"));
  declarations.Add(class_<CGoodsPool>("CGoodsPool"));
  declarations.Add(class_<CTradeRoute>("CTradeRoute"));
  declarations.Add(class_<CResearchDistribution>("CResearchDistribution")
                     .def("GetAIMoneyPct", &CResearchDistribution::GetAIMoneyPct)
                     .def("IsAIChangeSpeed", &CResearchDistribution::IsAIChangeSpeed)
                     .def("IsAINonGoals", &CResearchDistribution::IsAINonGoals));
  declarations.Add(class_<CDistributionSetting>("CDistributionSetting"));
  declarations.Add(class_<CBuilding>("CBuilding"));
  declarations.Add(class_<CProvinceBuilding>("CProvinceBuilding"));
  declarations.Add(class_<CBuildingDataBase>("CBuildingDataBase"));
  declarations.Add(class_<CTechnologyCategory>("CTechnologyCategory"));
  declarations.Add(class_<CTechnologyStatus>("CTechnologyStatus"));
  declarations.Add(class_<CTechnologyFolder>("CTechnologyFolder"));
  declarations.Add(class_<CTechnology>("CTechnology"));
  declarations.Add(class_<CNullTechnology, bases<CTechnology>>("CNullTechnology"));
  declarations.Add(class_<CTechnologyDataBase>("CTechnologyDataBase"));
  declarations.Add(class_<CConvoy>("CConvoy")
                     .def("GetDesiredTransports", &CConvoy::GetDesiredTransports)
                     .def("GetDesiredEscorts", &CConvoy::GetDesiredEscorts)
                     .def("GetEfficiency", &CConvoy::GetEfficiency)
                     .def("IsForTradeRoute", &CConvoy::IsInTrade));
  declarations.Add(class_<CPopulationPyramid>("CPopulationPyramid"));
  declarations.Add(class_<CProvinceEconomy>("CProvinceEconomy"));
  declarations.Add(class_<CEconomyBuilding>("CEconomyBuilding"));
  declarations.Add(class_<CEconomyBuildingTemplate>("CEconomyBuildingTemplate"));
  declarations.Add(class_<CEconomyBuildingTemplateDataBase>("CEconomyBuildingDataBase"));
}
} // namespace kestrel_lua
