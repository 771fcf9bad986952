// Economy, production, buildings and technology.
#include "iteratorpolicy.h"
#include "lua_ai_local.h"
#include "placeholders.h"
#include "wrappers_checks.h"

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

#include <luabind/copy_policy.hpp>

namespace kestrel_lua
{

namespace
{
// The technology database's statics, on the game's one instance.
const std::vector<CTechnology*>& GetTechnologies() { return CTechnologyDataBase::GetInstance()->GetTechnologies(); }
const CTechnology* GetTechnology(const char* key)
{
  return key != nullptr ? CTechnologyDataBase::GetInstance()->GetTechnology(CString(key)) : nullptr;
}
int32_t GetFolderIndex(const char* key)
{
  return key != nullptr ? CTechnologyDataBase::GetInstance()->GetFolderIndex(CString(key)) : -1;
}
// A category outside the goods raises the script's error.
CFixedPoint GoodsOf(const CGoodsPool& pool, int32_t goods)
{
  CheckWrapperIndex("Get", goods, GOODS_COUNT);
  return pool.Get(goods);
}
float GoodsFloatOf(const CGoodsPool& pool, int32_t goods)
{
  CheckWrapperIndex("GetFloat", goods, GOODS_COUNT);
  return pool.GetFloat(goods);
}
} // namespace
void DeclareEconomyClasses(CLuaDeclarations& declarations)
{
  using luabind::bases;
  using luabind::class_;
  using luabind::copy;
  using luabind::result;
  declarations.Add(class_<CConstruction>("CConstruction")
                       .def("IsMilitary", &CConstruction::IsMilitary)
                       .def("GetMilitary", &CConstruction::GetMilitary)
                       .def("IsConvoy", &CConstruction::IsConvoy)
                       .def("IsBuilding", &CConstruction::IsBuilding)
                       .def("GetCost", &CConstruction::GetCost)
                       .def("GetSize", &CConstruction::GetSize));
  declarations.Add(class_<CMilitaryConstruction, bases<CConstruction>>("CMilitaryConstruction")
                       .def("IsLand", &CMilitaryConstruction::IsLand)
                       .def("IsAir", &CMilitaryConstruction::IsAir)
                       .def("IsNaval", &CMilitaryConstruction::IsNaval));
  declarations.Add(class_<CBrigadeConstructionDefinition>("CBrigadeConstructionDefinition"));
  declarations.Add(class_<CGoodsPool>("CGoodsPool").def("GetFloat", &GoodsFloatOf).def("Get", &GoodsOf));
  declarations.Add(class_<CTradeRoute>("CTradeRoute")
                       .def("GetTradedFromOf", &CTradeRoute::GetTradedFromOf)
                       .def("GetTradedToOf", &CTradeRoute::GetTradedToOf)
                       .def("GetFrom", &CTradeRoute::GetFrom, copy(result))
                       .def("GetTo", &CTradeRoute::GetTo, copy(result))
                       .def("IsValid", &CTradeRoute::IsValid)
                       .def("IsInactive", &CTradeRoute::IsInactive)
                       .def("GetConvoyResponsible", &CTradeRoute::GetConvoyResponsible, copy(result))
                       .def("GetLastInactive", &CTradeRoute::GetLastInactive, copy(result)));
  declarations.Add(class_<CResearchDistribution>("CResearchDistribution")
                     .def("GetAIMoneyPct", &CResearchDistribution::GetAIMoneyPct)
                     .def("IsAIChangeSpeed", &CResearchDistribution::IsAIChangeSpeed)
                     .def("IsAINonGoals", &CResearchDistribution::IsAINonGoals));
  declarations.Add(class_<CDistributionSetting>("CDistributionSetting"));
  declarations.Add(
      class_<CBuilding>("CBuilding").def("GetName", &CBuilding::GetName, copy(result)).def("GetIndex", &CBuilding::GetIndex));
  declarations.Add(class_<CProvinceBuilding>("CProvinceBuilding")
                       .def("GetCurrent", &CProvinceBuilding::GetCurrent)
                       .def("GetMax", &CProvinceBuilding::GetMax));
  declarations.Add(class_<CBuildingDataBase>("CBuildingDataBase"));
  declarations.Add(class_<CTechnologyCategory>("CTechnologyCategory")
                       .def("GetKey", &CTechnologyCategory::GetKey, copy(result))
                       .def("GetIndex", &CTechnologyCategory::GetIndex));
  declarations.Add(class_<CTechnologyStatus>("CTechnologyStatus"));
  declarations.Add(class_<CTechnologyFolder>("CTechnologyFolder")
                       .def("GetKey", &CTechnologyFolder::GetKey, copy(result))
                       .def("GetIndex", &CTechnologyFolder::GetIndex)
                       .def("IsValid", &CTechnologyFolder::IsValid));
  declarations.Add(class_<CTechnology>("CTechnology")
                       .def("GetKey", &CTechnology::GetKey, luabind::copy(luabind::result))
                       .def("GetName", &CTechnology::GetName, luabind::copy(luabind::result))
                       .def("GetIndex", &CTechnology::GetIndex)
                       .def("IsValid", &CTechnology::IsValid)
                       .def("CanUpgrade", &CTechnology::CanUpgrade)
                       .def("CanResearch", &CTechnology::CanResearch)
                       .def("GetCost", &CTechnology::GetCost));
  declarations.Add(class_<CNullTechnology, bases<CTechnology>>("CNullTechnology"));
  declarations.Add(class_<CTechnologyDataBase>("CTechnologyDataBase")
                       .scope[(luabind::def("GetTechnologies", &GetTechnologies, kestrel_iterator_policy),
                               luabind::def("GetTechnology", &GetTechnology),
                               luabind::def("GetFolderIndex", &GetFolderIndex))]);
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
