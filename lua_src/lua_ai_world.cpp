// The game state, the map, units and their types, decisions, strategic warfare and nuclear forces.
#include "iteratorpolicy.h"
#include "lua_ai_local.h"
#include "placeholders.h"
#include "wrappers_databases.h"

#include "espionage/strategicwarfare.h"
#include "events/decision.h"
#include "map/continent.h"
#include "map/region.h"
#include "nuclear/nuclearforces.h"
#include "province/nuclearbuild.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/model.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <luabind/copy_policy.hpp>

namespace kestrel_lua
{
namespace
{
// The selection arrives from the scripts as a number.
void NuclearAILaunch(CNuclearForces& forces, const CCountryTag& target, int32_t selection, int32_t icbmPercent,
                     int32_t slbmPercent, int32_t bomberPercent)
{
  forces.NuclearAILaunch(target, static_cast<NuclearTargetType>(selection), icbmPercent, slbmPercent, bomberPercent);
}

CFixedPoint BestICBMRange(const CNuclearForces& forces) { return GetBestICBMRange(forces); }

// The scripts' second-rank units were never built.
bool IsSecondRank(const CSubUnitDefinition&) { return false; }
} // namespace

void DeclareWorldClasses(CLuaDeclarations& declarations)
{
  using luabind::class_;
  using luabind::copy;
  using luabind::def;
  using luabind::result;
  declarations.Add(class_<CSubUnitDataBase>("CSubUnitDataBase")
                       .scope[(def("GetSubUnitList", &GetSubUnitList, kestrel_iterator_policy),
                               def("GetNumberOfSubUnits", &GetNumberOfSubUnits), def("GetSubUnit", &GetSubUnit),
                               def("GetSubUnitByIndex", &GetSubUnitByIndex))]);
  declarations.Add(class_<CSubUnitDefinition>("CSubUnitDefinition")
                       .def("GetName", &CSubUnitDefinition::GetName)
                       .def("GetKey", &CSubUnitDefinition::GetKey, copy(result))
                       .def("IsShip", &CSubUnitDefinition::IsNaval)
                       .def("IsRegiment", &CSubUnitDefinition::IsLand)
                       .def("IsCag", &CSubUnitDefinition::IsCag)
                       .def("IsBuildable", &CSubUnitDefinition::IsBuildable)
                       .def("IsTransport", &CSubUnitDefinition::IsTransport)
                       .def("IsCapitalShip", &CSubUnitDefinition::IsCapital)
                       .def("IsSub", &CSubUnitDefinition::IsSub)
                       .def("CanParadrop", &CSubUnitDefinition::CanParadrop)
                       .def("IsBomber", &CSubUnitDefinition::IsBomber)
                       .def("IsCarrier", &CSubUnitDefinition::IsCarrier)
                       .def("IsValid", &CSubUnitDefinition::IsValid)
                       .def("GetIndex", &CSubUnitDefinition::GetIndex)
                       .def("IsSecondRank", &IsSecondRank)
                       .def("GetBuildCostIC", &CSubUnitDefinition::GetUnitMoneyCost)
                       .def("GetBuildCostMP", &CSubUnitDefinition::GetBuildCostManpower)
                       .def("GetBuildTime", &CSubUnitDefinition::GetBuildTime)
                       .def("GetDefaultStrength", &CSubUnitDefinition::GetMaxManpowerStrength)
                       .def("GetCombatWidth", &CSubUnitDefinition::GetCombatWidth)
                       .def("GetDefensivness", &CSubUnitDefinition::GetDefensiveness)
                       .def("GetToughness", &CSubUnitDefinition::GetToughness)
                       .def("GetSoftness", &CSubUnitDefinition::GetSoftness)
                       .def("IsWeaponComplex", &CSubUnitDefinition::IsComplex)
                       .def("IsNuclear", &CSubUnitDefinition::IsNuclear)
                       .def("IsNuclearCarrier", &CSubUnitDefinition::IsNuclearCarrier)
                       .def("GetCarrierSize", &CSubUnitDefinition::GetCarrierSize)
                       .def("GetMoneyCost", &CSubUnitDefinition::GetUnitMoneyCost));
  declarations.Add(class_<CUnit>("CUnit"));
  declarations.Add(class_<CContinent>("CContinent"));
  declarations.Add(class_<CRegion>("CRegion"));
  declarations.Add(class_<CProvince>("CProvince"));
  declarations.Add(class_<CCurrentGameState>("CCurrentGameState"));
  declarations.Add(class_<CDecision>("CDecision"));
  declarations.Add(class_<CStrategicWarfare>("CStrategicWarfare")
                       .def("GetConvoyImpact", &CStrategicWarfare::GetConvoyImpact)
                       .def("GetAlliesImpact", &CStrategicWarfare::GetAlliesImpact)
                       .def("GetBombingImpact", &CStrategicWarfare::GetBombingImpact)
                       .def("GetGuerrillaImpact", &CStrategicWarfare::GetGuerrillaImpact)
                       .def("GetNukeImpact", &CStrategicWarfare::GetNukeImpact));
  declarations.Add(class_<CNuclearForces>("CNuclearForces")
                       .def("GetNumberOfICBMs", &CNuclearForces::GetNumberOfICBMs)
                       .def("GetNumberOfSLBMs", &CNuclearForces::GetNumberOfSLBMs)
                       .def("GetSilos", &CNuclearForces::GetSilos)
                       .def("GetBoomers", &CNuclearForces::GetBoomers)
                       .def("GetBombers", &CNuclearForces::GetBombers)
                       .def("GetTotalPlatforms", &CNuclearForces::GetTotalPlatforms)
                       .def("GetNuclearRank", &CNuclearForces::GetNuclearRank)
                       .def("NumOfMissilesLaunchedTo", &CNuclearForces::NumOfMissilesLaunchedTo)
                       .def("HasLaunchedTo", &CNuclearForces::HasLaunchedTo)
                       .def("GetSilosReach", &CNuclearForces::GetSilosReach)
                       .def("GetBoomersReach", &CNuclearForces::GetBoomersReach)
                       .def("GetNuclearBombersReach", &CNuclearForces::GetNuclearBombersReach)
                       .def("NuclearAILaunch", &NuclearAILaunch)
                       .def("GetBestICBMRange", &BestICBMRange));
  declarations.Add(class_<CSlotData>("CSlotData"));
  declarations.Add(class_<CModelDatabase>("CModelDataBase"));
}
} // namespace kestrel_lua
