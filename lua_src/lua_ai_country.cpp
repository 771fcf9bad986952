// The country and its table.
#include "lua_ai_local.h"

#include "iteratorpolicy.h"
#include "wrappers_checks.h"
#include "wrappers_databases.h"

#include "ai/aistrategy.h"
#include "config/rule.h"
#include "country/country.h"
#include "country/countryvalues.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/traderoute.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/convoy.h"
#include "economy/distributionsetting.h"
#include "espionage/strategicwarfare.h"
#include "modifier/modifier.h"
#include "net/command.h"
#include "nuclear/nuclearforces.h"
#include "politics/alignment.h"
#include "politics/faction.h"
#include "politics/governmentdatabase.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/ideologydata.h"
#include "politics/law.h"
#include "politics/minister.h"
#include "politics/nationalidea.h"
#include "politics/policy.h"
#include "province/province.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <luabind/copy_policy.hpp>
#include <luabind/function.hpp>
#include <luabind/object.hpp>

namespace kestrel_lua
{
namespace
{
// Turns the reference to the country's nuclear forces into a pointer, so the script works on that
// object itself and not on a copy, and Lua does not become its owner. The country is taken as
// non-const, so luabind matches this method only on a country the script holds as mutable.
CNuclearForces* GetCountryNuclearForces(CCountry& country) { return &country.GetNuclearForces(); }

// A goods category outside the goods raises the script's error.
template <CFixedPoint (CCountry::*daily)(EGoods) const>
CFixedPoint DailyFigure(const CCountry& country, int32_t goods)
{
  // The check has to come before the cast below. The script passes a plain number, and once that
  // is an EGoods its type no longer hints that it may lie outside the goods. The country's member
  // is therefore reached only with an index that has passed.
  CheckWrapperIndex("daily figure", goods, GOODS_COUNT);
  return (country.*daily)(static_cast<EGoods>(goods));
}
// The counterpart of DailyFigure for the members that take the goods as int32_t and not as EGoods;
// the different member signature is why a second template is needed. The member is a template
// argument, so each binding gets a function of its own with the check built in, and a new bound
// needs one more line in the table below and no new wrapper.
template <CFixedPoint (CCountry::*stock)(int32_t) const>
CFixedPoint StockpileBound(const CCountry& country, int32_t goods)
{
  // No cast follows here, yet the check is still what keeps a number made up by a script from
  // reaching the country. The label is the same for the minimum and the maximum, so it does not
  // tell by itself which of the two was asked.
  CheckWrapperIndex("stockpile", goods, GOODS_COUNT);
  return (country.*stock)(goods);
}

// Scripts name a country by its tag, while the country's own method wants the index behind it, so
// the conversion sits here. The tag is a reference parameter: nil does not match it, and luabind
// rejects such a call before the body runs.
CFixedPoint MaxNeutralityForWarWith(const CCountry& country, const CCountryTag& other)
{
  return country.GetMaxNeutralityForWarWith(other.GetIndex());
}

// The null minister stands in a position the country has not filled and outside the positions.
const CMinister* MinisterIn(const CCountry& country, const CGovernmentPosition* position)
{
  // A null position becomes index -1, which lies outside the positions and so leads to the null
  // minister, where reading its index would go through a null pointer. The address is taken of a
  // reference, so the script gets an object in both cases and not nil. A test against nil in a
  // script therefore cannot tell an empty position from a filled one.
  return &country.GetMinister(position != nullptr ? position->GetIndex() : -1);
}

// The pointer leads to the very object GetRelation refers to, so what a script changes through it
// is changed for the game as well. Lua does not own it and will not delete it when the script lets
// go. The non-const country is needed because the result is mutable.
CDiplomacyStatus* RelationTowards(CCountry& country, const CCountryTag& other) { return &country.GetRelation(other); }
// Const on both sides: a script can ask for the status on a const country, and on the result
// luabind matches just the methods that accept a const object. Dropping the const here would open
// the status to changes from scripts.
const CTechnologyStatus* TechnologyStatusOf(const CCountry& country) { return &country.GetTechnologyStatus(); }
// Follows the same pattern as TechnologyStatusOf. The pointer comes from a reference, so scripts
// can use the ideology without testing it for nil first.
const CIdeology* RulingIdeologyOf(const CCountry& country) { return &country.GetRulingIdeology(); }
// The date is returned by value, so Lua owns its own CTorDate and the script can keep it whatever
// later happens to the country's date. This is also why its binding carries no copy policy, unlike
// GetOverlord or GetHighestThreat, which are bound directly with copy(result).
CTorDate LastElectionOf(const CCountry& country) { return country.GetLastElection(); }
// What the country stores and what scripts see are two different figures: the stored value goes
// through DefconLevelFromValue first. A script has to compare the result of GetDefconLevel with
// levels and not with stored values.
int32_t DefconOf(const CCountry& country) { return DefconLevelFromValue(country.GetDefcon()); }

// The point type has no Lua class: the scripts get a table {x, y}.
luabind::object AlignmentPoint(const CCountry& country, lua_State* state)
{
  // luabind supplies the lua_State parameter itself, so a script calls GetAlignmentCord with no
  // argument. Each call makes a new table: writing to its fields does not move the country, and
  // two results are unequal under Lua's == even when their coordinates are the same.
  luabind::object point = luabind::newtable(state);
  // These keys are what scripts read as point.x and point.y. They are plain table keys, so a
  // renamed one would come back as nil in the script, with no error at the place where it is read.
  point["x"] = country.GetAlignmentCord().x;
  point["y"] = country.GetAlignmentCord().y;
  return point;
}

// The script keeps its command: a copy goes out.
void SessionPostScriptCommand(const CCountry& country, const CCommand* command)
{
  // Lua may collect a command the script built as soon as the script no longer refers to it, so
  // the session cannot be handed the script's pointer. It gets the clone, which this function
  // neither keeps nor deletes. A null command is dropped without an error, so the script is not
  // told that nothing was sent.
  if (command != nullptr)
    country.SessionPost(command->Clone(CString()));
}
} // namespace

// The quoted names are what scripts call, apart from the C++ names behind them. Renaming a member
// stops the build here, while changing a string shows up only when a script that uses it runs.
// Free functions that take the country as their first parameter are bound beside real members and
// look the same from Lua: country:GetRelation(tag) runs RelationTowards(country, tag).
void DeclareCountryClasses(CLuaDeclarations& declarations)
{
  using luabind::class_;
  using luabind::copy;
  using luabind::def;
  using luabind::result;
  // The scope brackets make GetTag a function of the class and not of an object, so a script
  // writes CCountryDataBase.GetTag with a dot and needs no instance. Neither a constructor nor a
  // method is bound, so this declaration gives scripts that one function and no hold on the table
  // itself.
  declarations.Add(class_<CCountryDataBase>("CCountryDataBase").scope[def("GetTag", &GetTag)]);
  // A static_cast picks one signature, and the constness of its result decides what a script may
  // do with it. kestrel_iterator_policy goes with the lists a script walks over, and copy(result)
  // gives Lua a copy of its own. Some Lua names differ from their member: GetTransports calls
  // GetConvoys, while the Lua name GetConvoys walks GetConvoyList. IsSubject and IsPuppet ask the
  // same member, and GetUnits and GetUnitsIterator share one member and differ only in the policy.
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
                       .def("GetDissent", &CCountry::GetDissent)
                       .def("GetNationalUnity", &CCountry::GetNationalUnity)
                       .def("GetOfficerRatio", &CCountry::GetOfficerRatio)
                       .def("GetDiplomaticInfluence", &CCountry::GetDiploInfluence)
                       .def("GetManpower", &CCountry::GetManpower)
                       .def("GetMaxManpower", &CCountry::GetMaxManpower)
                       .def("GetDiplomacyRating", &CCountry::GetDiplomacyRating)
                       .def("GetEconomyRating", &CCountry::GetEconomyRating)
                       .def("GetMilitaryRating", &CCountry::GetMilitaryRating)
                       .def("GetMajorRating", &CCountry::GetMajorRating)
                       .def("GetAvailableBudget", &CCountry::GetAvailableBudget)
                       .def("GetSurrenderLevel", &CCountry::GetSurrenderLevel)
                       .def("GetConvoyBuildCost", &CCountry::GetConvoyBuildCost)
                       .def("GetConvoyBuildTime", &CCountry::GetConvoyBuildTime)
                       .def("GetEscortBuildCost", &CCountry::GetEscortBuildCost)
                       .def("GetEscortBuildTime", &CCountry::GetEscortBuildTime)
                       .def("GetNeutrality", &CCountry::GetNeutrality)
                       .def("GetEffectiveNeutrality", &CCountry::GetEffectiveNeutrality)
                       .def("CalculateReinforcementMultiplier", &CCountry::CalculateReinforcementMultiplier)
                       .def("GetReinfManpowerNeeded", &CCountry::GetReinfManpowerNeeded)
                       .def("GetPrestige", &CCountry::GetPrestige)
                       .def("GetSupplyBalanceAverage", &CCountry::GetSupplyBalanceAverage)
                       .def("GetMoneyBalanceAverage", &CCountry::GetMoneyBalanceAverage)
                       .def("GetGetConsumerRateInGDP", &CCountry::GetConsumerRateInGDP)
                       .def("GetServicesRateInGDP", &CCountry::GetServicesRateInGDP)
                       .def("GetFactoryRateInGDP", &CCountry::GetFactoryRateInGDP)
                       .def("GetRequiredManpowerForQueue", &CCountry::GetRequiredManpowerForQueue)
                       .def("GetRequiredManpowerForPool", &CCountry::GetRequiredManpowerForPool)
                       .def("GetDailyNeed", &DailyFigure<&CCountry::GetDailyNeed>)
                       .def("GetDailyExpense", &DailyFigure<&CCountry::GetDailyExpense>)
                       .def("GetDailyBalance", &DailyFigure<&CCountry::GetDailyBalance>)
                       .def("GetDailyIncome", &DailyFigure<&CCountry::GetDailyIncome>)
                       .def("GetMinStockpile", &StockpileBound<&CCountry::GetMinStockpile>)
                       .def("GetMaxStockpile", &StockpileBound<&CCountry::GetMaxStockpile>)
                       .def("GetNumOfAllies", &CCountry::GetNumOfAllies)
                       .def("GetCapital", &CCountry::GetCapital)
                       .def("GetNumberOfControlledProvinces", &CCountry::GetNumberOfControlledProvinces)
                       .def("GetNumberOfOwnedProvinces", &CCountry::GetNumberOfOwnedProvinces)
                       .def("GetTotalConvoyTransports", &CCountry::GetTotalConvoyTransports)
                       .def("GetTotalNeededConvoyTransports", &CCountry::GetTotalNeededConvoyTransports)
                       .def("GetNumOfPorts", &CCountry::GetNumOfPorts)
                       .def("GetNumOfAirfields", &CCountry::GetNumOfAirfields)
                       .def("CalculateNumberOfActiveInfluences", &CCountry::CalculateNumberOfActiveInfluences)
                       .def("GetTotalPopulation", &CCountry::GetTotalPopulation)
                       .def("GetNumberOfFreeSpies", &CCountry::GetNumberOfFreeSpies)
                       .def("GetAllowedResearchSlots", &CCountry::GetAllowedResearchSlots)
                       .def("GetNumberOfCurrentResearch", &CCountry::GetNumberOfCurrentResearch)
                       .def("GetDefconLevel", &DefconOf)
                       .def("HasFaction", &CCountry::HasFaction)
                       .def("IsFactionLeader", &CCountry::IsFactionLeader)
                       .def("HasConstruction", &CCountry::HasConstruction)
                       .def("IsGovernmentInExile", &CCountry::IsGovernmentInExile)
                       .def("IsMobilized", &CCountry::IsMobilized)
                       .def("IsSubject", &CCountry::IsPuppet)
                       .def("IsPuppet", &CCountry::IsPuppet)
                       .def("HasExtraManpowerLeft", &CCountry::HasExtraManpowerLeft)
                       .def("MayLiberateCountries", &CCountry::MayLiberateCountries)
                       .def("CanCreatePuppet", &CCountry::CanCreatePuppet)
                       .def("HasIncomingTradeOffer", &CCountry::HasIncomingTradeOffer)
                       .def("IsHighSpyActivity", &CCountry::IsHighSpyActivity)
                       .def("IsNeighbour", &CCountry::IsNeighbour)
                       .def("HasDiplomatEnroute", &CCountry::HasDiplomatEnroute)
                       .def("CalculateIsAllied", &CCountry::CalculateIsAllied)
                       .def("CanBreakNAPWith", &CCountry::CanBreakNAPWith)
                       .def("IsEnemy", &CCountry::IsEnemy)
                       .def("IsFriend", &CCountry::IsFriend)
                       .def("NeedConvoyToTradeWith", &CCountry::NeedConvoyToTradeWith)
                       .def("GetAreActingCapitalsOnSameContinent", &CCountry::GetAreActingCapitalsOnSameContinent)
                       .def("HasNeighborInFaction", &CCountry::HasNeighborInFaction)
                       .def("IsNeighbourToFactionHostile", &CCountry::IsNeighbourToFactionHostile)
                       .def("GetDiplomaticDistance", &CCountry::GetDiplomaticDistance)
                       .def("GetMaxNeutralityForWarWith", &MaxNeutralityForWarWith)
                       .def("GetRelation", &RelationTowards)
                       .def("GetPool", static_cast<CGoodsPool& (CCountry::*)()>(&CCountry::GetPool))
                       .def("GetTotalProduced", &CCountry::GetTotalProduced)
                       .def("GetHomeProduced", &CCountry::GetHomeProduced)
                       .def("GetConvoyedIn", &CCountry::GetConvoyedIn)
                       .def("GetConvoyedOut", &CCountry::GetConvoyedOut)
                       .def("GetConvoyLeasing", &CCountry::GetConvoyLeasing)
                       .def("GetTradedAway", &CCountry::GetTradedAway)
                       .def("GetTradedFor", &CCountry::GetTradedFor)
                       .def("GetTradedAwaySansAlliedSupply", &CCountry::GetTradedAwaySansAlliedSupply)
                       .def("GetTradedForSansAlliedSupply", &CCountry::GetTradedForSansAlliedSupply)
                       .def("GetDeployedSubUnitCounts", &CCountry::GetDeployedSubUnitCounts)
                       .def("GetPooledSubUnitCounts", &CCountry::GetPooledSubUnitCounts)
                       .def("GetProductionSubUnitCounts", &CCountry::GetProductionSubUnitCounts)
                       .def("GetTheatreSubUnitNeedCounts", &CCountry::GetTheatreSubUnitNeedCounts)
                       .def("GetSpyingOnUs", &CCountry::GetSpyingOnUs, kestrel_iterator_policy)
                       .def("GetAllies", static_cast<CList<CCountryTag>& (CCountry::*)()>(&CCountry::GetAllies), kestrel_iterator_policy)
                       .def("GetVassals", static_cast<CList<CCountryTag>& (CCountry::*)()>(&CCountry::GetVassals), kestrel_iterator_policy)
                       .def("GetPossibleLiberations", &CCountry::GetPossibleLiberations, kestrel_iterator_policy)
                       .def("GetPossiblePuppets", &CCountry::GetPossiblePuppets, kestrel_iterator_policy)
                       .def("GetOwnedProvinces", &CCountry::GetOwnedProvinces, kestrel_iterator_policy)
                       .def("GetControlledProvinces", &CCountry::GetControlledProvinces, kestrel_iterator_policy)
                       .def("GetCoreProvinces", static_cast<const CList<int32_t>& (CCountry::*)() const>(&CCountry::GetCoreProvinces), kestrel_iterator_policy)
                       .def("GetUnitsIterator", &CCountry::GetUnits, kestrel_iterator_policy)
                       .def("GetNavalBases", static_cast<CList<CProvince*>& (CCountry::*)()>(&CCountry::GetNavalBases), kestrel_iterator_policy)
                       .def("GetAirBases", static_cast<CList<CProvince*>& (CCountry::*)()>(&CCountry::GetAirBases), kestrel_iterator_policy)
                       .def("GetConvoys", &CCountry::GetConvoyList, kestrel_iterator_policy)
                       .def("GetDiplomacy", &CCountry::GetDiplomacyList, kestrel_iterator_policy)
                       .def("GetConstructions", static_cast<const CList<CConstruction*>& (CCountry::*)() const>(&CCountry::GetConstructions), kestrel_iterator_policy)
                       .def("GetPossibleMinisters", &CCountry::GetPossibleMinisters, kestrel_iterator_policy)
                       .def("GetHistoricalMinisters", &CCountry::GetHistoricalMinisters, kestrel_iterator_policy)
                       .def("GetMinisters", &CCountry::GetMinisters, kestrel_iterator_policy)
                       .def("AIGetTradeRoutes", &CCountry::AIGetTradeRoutes, kestrel_iterator_policy)
                       .def("GetUnits", &CCountry::GetUnits)
                       .def("GetAlignment", static_cast<const CAlignment& (CCountry::*)() const>(&CCountry::GetAlignment))
                       .def("GetAlignmentCord", &AlignmentPoint)
                       .def("GetTechnologyStatus", &TechnologyStatusOf)
                       .def("GetStrategicWarfare", static_cast<CStrategicWarfare& (CCountry::*)()>(&CCountry::GetStrategicWarfare))
                       .def("GetFlags", &CCountry::GetFlags)
                       .def("GetVariables", &CCountry::GetVariables)
                       .def("AccessIdeologyPopularity", static_cast<CIdeologyData& (CCountry::*)()>(&CCountry::GetPopularity))
                       .def("AccessIdeologyOrganization", static_cast<CIdeologyData& (CCountry::*)()>(&CCountry::GetOrganization))
                       .def("GetFaction", &CCountry::GetFaction)
                       .def("GetRulingIdeology", &RulingIdeologyOf)
                       .def("GetActingCapitalLocation", &CCountry::GetActingCapitalLocation)
                       .def("GetCapitalLocation", &CCountry::GetCapitalLocation)
                       .def("GetHighestThreat", &CCountry::GetHighestThreat, copy(result))
                       .def("GetOverlord", &CCountry::GetOverlord, copy(result))
                       .def("GetLastElectionDate", &LastElectionOf)
                       .def("GetMinister", &MinisterIn)
                       .def("GetBuildCostIC", &CCountry::GetBuildCostIC)
                       .def("GetBuildCost", &CCountry::GetBuildCost)
                       .def("GetPeaceTermTotalValue", &CCountry::GetPeaceTermTotalValue)
                       .def("SessionPost", &SessionPostScriptCommand));
}
} // namespace kestrel_lua
