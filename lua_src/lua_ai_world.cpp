// The game state, the map, units and their types, decisions, strategic warfare and nuclear forces.
#include "iteratorpolicy.h"
#include "lua_ai_local.h"
#include "placeholders.h"
#include "wrappers_databases.h"
#include "wrappers_gamestate.h"
#include "wrappers_values.h"

#include "espionage/strategicwarfare.h"
#include "events/decision.h"
#include "map/continent.h"
#include "map/region.h"
#include "nuclear/nuclearforces.h"
#include "province/nuclearbuild.h"
#include "province/province.h"
#include "province/surroundings.h"
#include "economy/provinceeconomy.h"
#include "country/country.h"
#include "economy/building.h"
#include "events/eventscope.h"
#include "politics/faction.h"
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
  // The number is cast as it comes, without a range test. Scripts have the values 0 to 3 for it
  // under NuclearTargetType, where NUCLEAR_STRIKE_ECONOMY is 1. The three percentages are passed
  // on in the order ICBM, SLBM, bomber, and their sum isn't looked at here.
  forces.NuclearAILaunch(target, static_cast<NuclearTargetType>(selection), icbmPercent, slbmPercent, bomberPercent);
}

// The range is returned by value as a CFixedPoint, so a script reads the number with Get.
CFixedPoint BestICBMRange(const CNuclearForces& forces) { return GetBestICBMRange(forces); }

// The pointer is to const, so luabind gives scripts a constant object. The functions bound for
// this class are static and don't need the instance.
const CCurrentGameState* GameStateInstance() { return CCurrentGameState::GetInstance(); }
// Null, nil to the script, for a tag of no country.
CCountry* CountryOfTag(const CCountryTag& tag) { return tag.GetCountry(); }

// The province's front and war tests are the map's, which the AI's province weights use too.
bool ProvinceIsFront(const CProvince& province, bool armies) { return IsFrontProvince(province, armies); }
// The object comes first and the tag second, so a script calls province:HasAdjacentEnemyOrCB(tag).
bool ProvinceHasAdjacentEnemy(const CProvince& province, const CCountryTag& tag)
{
  return HasAdjacentEnemyOrCB(province, tag);
}
// The value is worked out again at each call and nothing is kept here, so a script that needs it
// several times does better to store it.
int32_t ProvinceWarValue(const CProvince& province) { return CalcWarValue(province); }
// Returns the address of the province's own economy, not a copy, so a script sees its current
// state. luabind doesn't take ownership of a plain pointer; the province keeps it, and the script
// must not use it longer than the province exists. The province has to be non-const here.
CProvinceEconomy* ProvinceEconomyOf(CProvince& province) { return &province.GetProvinceEconomy(); }
// Returns a reference so that the iterator policy gets the unit's own list. A list returned by
// value would be a temporary, gone once the call is over.
const CList<CUnit*>& ChildrenOf(const CUnit& unit) { return unit.GetChildren(); }
// Each continent of the map is one object.
bool SameContinent(const CContinent& first, const CContinent& second) { return &first == &second; }
// Gives the slot's component under the script name GetSubUnit. The definition is constant to the
// script.
const CSubUnitDefinition* SlotSubUnit(const CSlotData& slot) { return slot.GetComponent(); }
} // namespace

// Three ways of returning a result are used here. Names, tags and dates that the game returns by
// reference are copied with copy(result), so the script owns its value. Lists go through
// kestrel_iterator_policy. Other objects are returned as pointers or references that stay the
// game's. Results such as CString, CCountryTag and CFixedPoint have their classes in
// DeclareValueClasses, which must also be registered before a script makes such a call.
void DeclareWorldClasses(CLuaDeclarations& declarations)
{
  using luabind::class_;
  using luabind::copy;
  using luabind::def;
  using luabind::result;
  // Functions in the scope belong to the class table and take no object, so scripts call them with
  // a dot, as in CSubUnitDataBase.GetNumberOfSubUnits(). The inner parentheses join the
  // definitions with luabind's comma operator into the single argument that the brackets take.
  declarations.Add(class_<CSubUnitDataBase>("CSubUnitDataBase")
                       .scope[(def("GetSubUnitList", &GetSubUnitList, kestrel_iterator_policy),
                               def("GetNumberOfSubUnits", &GetNumberOfSubUnits), def("GetSubUnit", &GetSubUnit),
                               def("GetSubUnitByIndex", &GetSubUnitByIndex))]);
  // Several script names differ from the methods behind them: IsShip asks IsNaval, IsRegiment asks
  // IsLand, and GetDefaultStrength reads the maximum manpower strength. GetBuildCostIC and
  // GetMoneyCost both read GetUnitMoneyCost, so they give the same figure. GetDefensivness must
  // keep its spelling, because scripts find methods by the exact text. The key is copied, so the
  // script's text doesn't depend on the definition.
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
  // The children are units themselves, so a script can walk a whole hierarchy by calling
  // GetChildren again on each one; a unit with an empty list ends the descent.
  declarations.Add(class_<CUnit>("CUnit")
                       .def("GetName", &CUnit::GetName)
                       .def("IsMoving", &CUnit::IsMoving)
                       .def("GetChildren", &ChildrenOf, kestrel_iterator_policy));
  // luabind wraps a pointer in a new Lua object each time it's returned, and Lua treats two such
  // objects as different. With __eq, the continents of two provinces compare equal when both wrap
  // the same CContinent.
  declarations.Add(class_<CContinent>("CContinent")
                       .def("GetName", &CContinent::GetName)
                       .def("GetTag", &CContinent::GetTag)
                       .def("__eq", &SameContinent));
  // Read-only to scripts. No __eq is declared, so two regions obtained separately are compared
  // through GetID.
  declarations.Add(class_<CRegion>("CRegion")
                       .def("GetName", &CRegion::GetName)
                       .def("GetID", &CRegion::GetID)
                       .def("GetNumOfEcoBuildings", &CRegion::GetNumOfEcoBuildings)
                       .def("GetNumOfFactories", &CRegion::GetNumOfFactories)
                       .def("GetNumOfSpecBuildings", &CRegion::GetNumOfSpecBuildings)
                       .def("GetRegionGDP", &CRegion::GetRegionGDP)
                       .def("GetEconomyRank", &CRegion::GetEconomyRank));
  // The cast on GetEffectiveInfrastructure names the const form without arguments, which fixes the
  // overload that is bound. Controller and owner are copied: a script that keeps the tag still
  // holds the old country after the province changes hands and has to ask again.
  // GetProvinceEconomy, by contrast, leads to the province's own object.
  declarations.Add(class_<CProvince>("CProvince")
                       .def("GetProvinceID", &CProvince::GetProvinceID)
                       .def("GetUnits", &CProvince::GetUnits, kestrel_iterator_policy)
                       .def("GetNumberOfUnits", &CProvince::GetNumberOfUnits)
                       .def("GetContinent", &CProvince::GetContinent)
                       .def("GetInfrastructure",
                            static_cast<CFixedPoint (CProvince::*)() const>(&CProvince::GetEffectiveInfrastructure))
                       .def("GetMaxInfrastructure", &CProvince::GetMaxInfrastructure)
                       .def("GetBuilding", &CProvince::GetBuilding)
                       .def("HasBuilding", &CProvince::HasBuilding)
                       .def("GetCurrentConstructionLevel", &CProvince::GetCurrentConstructionLevel)
                       .def("IsFrontProvince", &ProvinceIsFront)
                       .def("HasAdjacentEnemyOrCB", &ProvinceHasAdjacentEnemy)
                       .def("GetController", &CProvince::GetController, copy(result))
                       .def("GetOwner", &CProvince::GetOwner, copy(result))
                       .def("GetIntelLevel", &CProvince::GetIntelLevel)
                       .def("GetFortLevel", &CProvince::GetFortLevel)
                       .def("GetCoastalFortLevel", &CProvince::GetCoastalFortLevel)
                       .def("GetDistanceWeight", &CProvince::GetDistanceWeight)
                       .def("GetDistance", &CProvince::GetDistance)
                       .def("IsHQPresent", &CProvince::IsHQPresent)
                       .def("GetProvinceEconomy", &ProvinceEconomyOf)
                       .def("HasSpecialBuilding", &CProvince::HasSpecialBuilding)
                       .def("IsCoastal", &CProvince::IsCoastal)
                       .def("IsIsland", &CProvince::IsIsland)
                       .def("GetWarValue", &ProvinceWarValue)
                       .def("GetRegion", &CProvince::GetRegion));
  // Everything here is called with a dot on the class, as in CCurrentGameState.GetCountry(tag).
  // That call gives nil for a tag of no country, just as tag:GetCountry() does, so scripts must
  // test the result. The date and the player's tag are copies, so a date stored on one day doesn't
  // move on with the game.
  declarations.Add(class_<CCurrentGameState>("CCurrentGameState")
                       .scope[(def("GetInstance", &GameStateInstance),
                               def("GetCurrentDate", &GetCurrentDate, copy(result)),
                               def("GetCountry", &CountryOfTag),
                               def("GetCountries", &GetCountries, kestrel_iterator_policy),
                               def("GetNuclearPowers", &GetNuclearPowers, kestrel_iterator_policy),
                               def("GetFactions", &GetFactions, kestrel_iterator_policy),
                               def("GetFaction", &GetFaction), def("GetAIRand", &GetAIRand),
                               def("GetProvince", &GetProvince), def("GetPlayer", &GetPlayer, copy(result)),
                               def("IsGlobalFlagSet", &IsGlobalFlagSet))]);
  // Scripts can read the key and put the two tests to a decision, but this class gives them no
  // method to take it. The key is a copy.
  declarations.Add(class_<CDecision>("CDecision")
                       .def("GetKey", &CDecision::GetKey, copy(result))
                       .def("IsPotential", &CDecision::IsPotential)
                       .def("IsAllowed", &CDecision::IsAllowed));
  // Each source of impact has its own getter and no total is bound, so a script that wants one
  // adds them up itself.
  declarations.Add(class_<CStrategicWarfare>("CStrategicWarfare")
                       .def("GetConvoyImpact", &CStrategicWarfare::GetConvoyImpact)
                       .def("GetAlliesImpact", &CStrategicWarfare::GetAlliesImpact)
                       .def("GetBombingImpact", &CStrategicWarfare::GetBombingImpact)
                       .def("GetGuerrillaImpact", &CStrategicWarfare::GetGuerrillaImpact)
                       .def("GetNukeImpact", &CStrategicWarfare::GetNukeImpact));
  // A launch reads forces:NuclearAILaunch(target, 1, 50, 30, 20): the object fills the first
  // parameter of the local function, 1 becomes the target type, and 50, 30 and 20 are the ICBM,
  // SLBM and bomber percentages. The launch needs a non-const object, while GetBestICBMRange also
  // accepts a constant one.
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
  // A slot pairs a unit definition with a level, and both can only be read.
  declarations.Add(
      class_<CSlotData>("CSlotData").def("GetSubUnit", &SlotSubUnit).def("GetLevel", &CSlotData::GetLevel));
  // The script name is written CModelDataBase, with a capital B that the C++ type lacks; scripts
  // depend on that spelling. Both functions are called on the class with a dot.
  declarations.Add(class_<CModelDatabase>("CModelDataBase")
                       .scope[(def("GetNumOfSlots", &GetNumOfSlots), def("GetSlot", &GetSlot))]);
}
} // namespace kestrel_lua
