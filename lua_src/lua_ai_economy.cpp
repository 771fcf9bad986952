// Economy, production, buildings and technology.
#include "iteratorpolicy.h"
#include "lua_ai_local.h"
#include "placeholders.h"
#include "wrappers_checks.h"
#include "wrappers_databases.h"
#include "wrappers_values.h"

#include "commands/provinceeconomycommand.h"
#include "country/country.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/subunitdefinition.h"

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
#include <luabind/object.hpp>

namespace kestrel_lua
{

namespace
{
// The technology database's statics, on the game's one instance.
const std::vector<CTechnology*>& GetTechnologies() { return CTechnologyDataBase::GetInstance()->GetTechnologies(); }
// A null key gives nil without a CString being built from it or the database being asked. What an
// unknown key gives is up to the database's own GetTechnology. The result is const, so scripts can
// call only const methods on it.
const CTechnology* GetTechnology(const char* key)
{
  return key != nullptr ? CTechnologyDataBase::GetInstance()->GetTechnology(CString(key)) : nullptr;
}
// The answer for a null key is -1 and not 0, because 0 could be a real folder's index.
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

CBuilding* BuildingByKey(const char* key)
{
  return key != nullptr ? CBuildingDataBase::GetInstance()->GetBuilding(CString(key)) : nullptr;
}
// Null in gives null out, which Lua sees as nil. EconomyTemplateAffordable and
// EconomyBuildingAvailable answer false when they are handed that nil, while Construct raises an
// error.
const CEconomyBuildingTemplate* EconomyTemplateByKey(const char* key)
{
  return key != nullptr ? CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate(CString(key)) : nullptr;
}
// Returns the database's own vector by reference, so the iterator policy walks a list that
// outlives the call. By value, the walk would be over a temporary.
const std::vector<CTechnologyCategory*>& GetCategories()
{
  return CTechnologyDataBase::GetInstance()->GetCategories();
}

// Called on the class, as CTradeRoute.GetCost, so a script can price a trade without holding a
// route. The goods number comes from the script and is checked before it reaches the C++ function.
CFixedPoint TradeCost(int32_t goods, CFixedPoint amount, const CCountryTag& seller, const CCountryTag& payer)
{
  CheckWrapperIndex("GetCost", goods, GOODS_COUNT);
  return CTradeRoute::GetCost(goods, amount, seller, payer);
}

// The script's changes of a province's economy go by command for the province's owner: the AI runs on one
// machine, and a province without an owner has nobody to send them.
void PostEconomyChange(const CProvinceEconomy& economy, CProvinceEconomyCommand& command)
{
  // The owner is looked up anew at each post, by the province id the economy gives. A missing
  // province leaves owner null, and the test below then drops the change.
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(economy.GetProvinceId());
  const CCountry* owner = province != nullptr ? province->GetOwner().GetCountry() : nullptr;
  // Index 0 counts as no owner even if GetCountry gives an object for it, so both tests are
  // needed. A dropped change raises no error, and the script gets no sign of it. A clone is posted
  // because the command itself is a local of the caller and ends with it.
  if (owner != nullptr && province->GetOwner().GetIndex() != 0)
    owner->SessionPost(command.Clone(CString()));
}
// Gives a default tag when the province is missing, so SetDVI and Construct can build their
// command without a test of their own; PostEconomyChange then drops it. The tag is static because
// a reference to it is returned.
const CCountryTag& OwnerOf(const CProvinceEconomy& economy)
{
  static const CCountryTag none;
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(economy.GetProvinceId());
  return province != nullptr ? province->GetOwner() : none;
}
// Takes the economy as const and writes nothing to it: the new value travels in the command. A
// script that calls GetDVI right after SetDVI should not count on reading the value it just set.
void SetDVI(const CProvinceEconomy& economy, CFixedPoint value)
{
  CProvinceEconomyCommand command(OwnerOf(economy), economy.GetProvinceId(), CProvinceEconomyCommand::SET_DVI);
  command.SetAmount(value);
  PostEconomyChange(economy, command);
}
// The operation is a template argument, so each Lua name binds to a function of its own while the
// steps stay in one place. A further operation would also need its name in the error below, which
// calls anything but CONSTRUCT_BUILDING "ConstructSpecialBuilding".
template <CProvinceEconomyCommand::EOperation operation>
void Construct(const CProvinceEconomy& economy, const CEconomyBuildingTemplate* buildingTemplate)
{
  // A nil from the script arrives as a null template. The throw has to leave the function, since
  // the template's key is read just below.
  if (buildingTemplate == nullptr)
    ThrowWrapperError(operation == CProvinceEconomyCommand::CONSTRUCT_BUILDING ? "ConstructBuilding"
                                                                               : "ConstructSpecialBuilding",
                      "no template");
  CProvinceEconomyCommand command(OwnerOf(economy), economy.GetProvinceId(), operation);
  // The command takes the key and not the pointer, so it holds nothing that is good only at an
  // address in this process.
  command.SetBuilding(buildingTemplate->GetKey());
  PostEconomyChange(economy, command);
}

// A copy: the bands are the pyramid's own.
CArray<int32_t> AgeData(const CPopulationPyramid& pyramid)
{
  CArray<int32_t> bands;
  for (const int32_t band : pyramid.GetBands())
    bands.push_back(band);
  return bands;
}

// The technology is a pointer because luabind passes nil as a null pointer but finds no match for
// nil where a reference is asked. The script thus gets false instead of an error. The wrappers
// down to EconomyBuildingAvailable follow the same pattern, each with its own answer for nil.
bool StatusCanResearch(const CTechnologyStatus& status, const CTechnology* technology)
{
  return technology != nullptr && status.CanResearch(*technology);
}
// nil reads as level 0, so a script cannot tell it from a technology that stands at 0.
int32_t StatusLevel(const CTechnologyStatus& status, const CTechnology* technology)
{
  return technology != nullptr ? status.GetLevel(technology->GetIndex()) : 0;
}
// The level is not read: the cost is that of the technology's next level.
CFixedPoint StatusCost(const CTechnologyStatus& status, const CTechnology* technology, int32_t)
{
  // At level 2 this is the cost of level 3, whatever number the script passes. nil costs zero, so
  // a script looking for the cheapest technology has to rule nil out first. The unnamed parameter
  // must stay, because luabind matches calls by their arguments and scripts that pass a level
  // would no longer fit.
  return technology != nullptr ? status.GetNextCostBasis(*technology) : CFixedPoint();
}
bool UnitAvailable(const CTechnologyStatus& status, const CSubUnitDefinition* type)
{
  return type != nullptr && status.IsUnitAvailable(*type);
}
bool BuildingAvailable(const CTechnologyStatus& status, const CBuilding* building)
{
  return building != nullptr && status.IsBuildingAvailable(*building);
}
bool EconomyBuildingAvailable(const CTechnologyStatus& status, const CEconomyBuildingTemplate* buildingTemplate)
{
  return buildingTemplate != nullptr && status.IsEconomyBuildingAvailable(*buildingTemplate);
}

bool IsOneLevelOnly(const CTechnology& technology) { return !technology.IsMultilevel(); }
// The array type has no Lua class: the scripts get a table of the unit types, from 1.
luabind::object EnabledUnits(const CTechnology& technology, lua_State* state)
{
  // luabind fills in the state parameter itself, so scripts call GetEnableUnit without an
  // argument. Each call builds a new table.
  luabind::object units = luabind::newtable(state);
  int32_t index = 1;
  // Three types land at 1, 2 and 3, as Lua's ipairs expects; from 0 on, ipairs would skip the
  // first. Without enabled types the script gets an empty table, not nil.
  for (const CSubUnitDefinition* type : technology.GetEnabledUnitTypes())
    units[index++] = type;
  return units;
}
bool EconomyTemplateAffordable(const CEconomyBuildingTemplate* buildingTemplate, const CCountryTag& tag, float amount)
{
  return buildingTemplate != nullptr && CanAfford(*buildingTemplate, tag, amount);
}
} // namespace
// The wrappers above stand in where a script's argument needs a check, where a result needs
// another form, or where a change must go by command; the rest binds member functions directly. On
// a getter, copy(result) gives Lua a value of its own, which stays as it was at the call when the
// game object changes or goes.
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
                       .def("IsNaval", &CMilitaryConstruction::IsNaval)
                       .def("GetBrigades", &CMilitaryConstruction::GetBrigades, kestrel_iterator_policy));
  declarations.Add(class_<CBrigadeConstructionDefinition>("CBrigadeConstructionDefinition")
                       .def("GetType", &CBrigadeConstructionDefinition::GetType));
  declarations.Add(class_<CGoodsPool>("CGoodsPool").def("GetFloat", &GoodsFloatOf).def("Get", &GoodsOf));
  declarations.Add(class_<CTradeRoute>("CTradeRoute")
                       .def("GetTradedFromOf", &CTradeRoute::GetTradedFromOf)
                       .def("GetTradedToOf", &CTradeRoute::GetTradedToOf)
                       .def("GetFrom", &CTradeRoute::GetFrom, copy(result))
                       .def("GetTo", &CTradeRoute::GetTo, copy(result))
                       .def("IsValid", &CTradeRoute::IsValid)
                       .def("IsInactive", &CTradeRoute::IsInactive)
                       .def("GetConvoyResponsible", &CTradeRoute::GetConvoyResponsible, copy(result))
                       .def("GetLastInactive", &CTradeRoute::GetLastInactive, copy(result))
                       .scope[luabind::def("GetCost", &TradeCost)]);
  declarations.Add(class_<CResearchDistribution>("CResearchDistribution")
                     .def("GetAIMoneyPct", &CResearchDistribution::GetAIMoneyPct)
                     .def("IsAIChangeSpeed", &CResearchDistribution::IsAIChangeSpeed)
                     .def("IsAINonGoals", &CResearchDistribution::IsAINonGoals));
  declarations.Add(class_<CDistributionSetting>("CDistributionSetting")
                       .def("GetNeeded", &CDistributionSetting::GetNeeded)
                       .def("GetPercentage", &CDistributionSetting::GetPercentage)
                       .def("GetAIFocus", &CDistributionSetting::GetAIFocus));
  declarations.Add(
      class_<CBuilding>("CBuilding").def("GetName", &CBuilding::GetName, copy(result)).def("GetIndex", &CBuilding::GetIndex));
  declarations.Add(class_<CProvinceBuilding>("CProvinceBuilding")
                       .def("GetCurrent", &CProvinceBuilding::GetCurrent)
                       .def("GetMax", &CProvinceBuilding::GetMax));
  // The inner parentheses make the comma luabind's operator that chains definitions into one
  // scope. A bare comma within a subscript is deprecated in C++20 and separates arguments from
  // C++23 on. The same holds for the other scopes with several functions.
  declarations.Add(class_<CBuildingDataBase>("CBuildingDataBase")
                       .scope[(luabind::def("GetBuilding", &BuildingByKey),
                               luabind::def("GetBuildingFromIndex", &GetBuildingFromIndex))]);
  declarations.Add(class_<CTechnologyCategory>("CTechnologyCategory")
                       .def("GetKey", &CTechnologyCategory::GetKey, copy(result))
                       .def("GetIndex", &CTechnologyCategory::GetIndex));
  declarations.Add(class_<CTechnologyStatus>("CTechnologyStatus")
                       .def("CanResearch", &StatusCanResearch)
                       .def("GetLevel", &StatusLevel)
                       .def("GetCost", &StatusCost)
                       .def("IsUnitAvailable", &UnitAvailable)
                       .def("IsSubUnitAvailable", &CTechnologyStatus::IsSubUnitAvailable)
                       .def("IsBuildingAvailable", &BuildingAvailable)
                       .def("IsEconomyBuildingAvailable", &EconomyBuildingAvailable));
  declarations.Add(class_<CTechnologyFolder>("CTechnologyFolder")
                       .def("GetKey", &CTechnologyFolder::GetKey, copy(result))
                       .def("GetIndex", &CTechnologyFolder::GetIndex)
                       .def("IsValid", &CTechnologyFolder::IsValid));
  // CanResearch and GetCost here are the technology's own members, apart from the methods of the
  // same names on CTechnologyStatus, which go through the nil wrappers.
  declarations.Add(class_<CTechnology>("CTechnology")
                       .def("GetKey", &CTechnology::GetKey, luabind::copy(luabind::result))
                       .def("GetName", &CTechnology::GetName, luabind::copy(luabind::result))
                       .def("GetIndex", &CTechnology::GetIndex)
                       .def("IsValid", &CTechnology::IsValid)
                       .def("IsOneLevelOnly", &IsOneLevelOnly)
                       .def("CanUpgrade", &CTechnology::CanUpgrade)
                       .def("GetFolder", &CTechnology::GetFolder)
                       .def("GetEnableUnit", &EnabledUnits)
                       .def("CanResearch", &CTechnology::CanResearch)
                       .def("GetCost", &CTechnology::GetCost));
  // Declares no member of its own: scripts use it through what CTechnology gives, such as IsValid.
  declarations.Add(class_<CNullTechnology, bases<CTechnology>>("CNullTechnology"));
  declarations.Add(class_<CTechnologyDataBase>("CTechnologyDataBase")
                       .scope[(luabind::def("GetTechnologies", &GetTechnologies, kestrel_iterator_policy),
                               luabind::def("GetTechnology", &GetTechnology),
                               luabind::def("GetFolderIndex", &GetFolderIndex),
                               luabind::def("GetCategories", &GetCategories, kestrel_iterator_policy))]);
  declarations.Add(class_<CConvoy>("CConvoy")
                     .def("GetDesiredTransports", &CConvoy::GetDesiredTransports)
                     .def("GetDesiredEscorts", &CConvoy::GetDesiredEscorts)
                     .def("GetEfficiency", &CConvoy::GetEfficiency)
                     .def("IsForTradeRoute", &CConvoy::IsInTrade));
  declarations.Add(class_<CPopulationPyramid>("CPopulationPyramid")
                       .def("GetTemplate", &CPopulationPyramid::GetTemplate)
                       .def("GetAgeData", &AgeData)
                       .def("GetWorkers", &CPopulationPyramid::GetWorkers)
                       .def("GetTotalPopulation", &CPopulationPyramid::GetTotalPopulation)
                       .def("GetEpidemic", &CPopulationPyramid::GetEpidemic));
  declarations.Add(class_<CProvinceEconomy>("CProvinceEconomy")
                       .def("GetDVI", &CProvinceEconomy::GetDVI)
                       .def("SetDVI", &SetDVI)
                       .def("ConstructBuilding", &Construct<CProvinceEconomyCommand::CONSTRUCT_BUILDING>)
                       .def("ConstructSpecialBuilding", &Construct<CProvinceEconomyCommand::CONSTRUCT_SPECIAL_BUILDING>));
  declarations.Add(
      class_<CEconomyBuilding>("CEconomyBuilding").def("GetTemplate", &CEconomyBuilding::GetTemplate));
  declarations.Add(class_<CEconomyBuildingTemplate>("CEconomyBuildingTemplate")
                       .def("GetName", &CEconomyBuildingTemplate::GetName, copy(result))
                       .def("GetIndex", &CEconomyBuildingTemplate::GetIndex)
                       .def("GetTag", &CEconomyBuildingTemplate::GetTag)
                       .def("GetInitialMoneyCost", &CEconomyBuildingTemplate::GetInitialMoneyCost));
  // The Lua name leaves out the "Template" of the C++ type. Scripts and LUA_CLASS_ORDER go by the
  // string, so changing it to match the type would break both.
  declarations.Add(class_<CEconomyBuildingTemplateDataBase>("CEconomyBuildingDataBase")
                       .scope[(luabind::def("GetBuilding", &EconomyTemplateByKey),
                               luabind::def("CanAfford", &EconomyTemplateAffordable))]);
}
} // namespace kestrel_lua
