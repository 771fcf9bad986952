/*
 * Gathers the luabind declarations of the script classes, puts them into one fixed order and
 * registers them on a Lua state. DeclareAll lets eight topic functions fill a CLuaDeclarations;
 * Put files a declaration in the slot its name has in LUA_CLASS_ORDER, and Chain links the slots
 * from first to last. The table, not the order of the declaring calls, therefore decides when a
 * class is registered.
 */
#include "lua_ai.h"

#include "lua_ai_local.h"

#include <luabind/open.hpp>

namespace kestrel_lua
{
// luabind needs a base registered before the classes derived from it, so a base must stand earlier
// here: CCommand precedes the commands made from it. A new class needs its name here and
// LUA_CLASS_COUNT raised with it: a name too many does not compile, one too few leaves a null
// pointer that Put would compare.
const char* const LUA_CLASS_ORDER[LUA_CLASS_COUNT] = {
    "CID", "CArrayFloat", "CArrayFix", "CArrayFix64", "CArrayInt", "CList_CSubUnitConstructionEntry",
    "CResourceValues", "CSliderValues", "CGoodsValues", "CAI", "CFixedPoint", "CFixedPoint64", "CString", "CTorDate",
    "CCountryTag", "CNullTag", "CCountryDataBase", "CCountry", "CConstruction", "CMilitaryConstruction",
    "CBrigadeConstructionDefinition", "CVariables", "CFlags", "CLawGroup", "CLaw", "CPolicyGroup", "CPolicy",
    "CNIdeaGroup", "CNIdea", "CIdeologyData", "CGovernment", "CModifier", "CRule", "CCountryTagList", "CCountryList",
    "CAIStrategy", "CSubUnitDataBase", "CSubUnitDefinition", "CUnit", "CContinent", "CRegion", "CProvince",
    "CDiplomacyStatus", "CWar", "CIdeologyGroup", "CIdeology", "CFaction", "CAlignment", "CGoodsPool",
    "CCurrentGameState", "CTradeRoute", "CDiplomaticAction", "CDeclareWarAction", "CGuaranteeAction",
    "CInfluenceNation", "CMilitaryAccessAction", "CAllianceAction", "COfferMilitaryAccessAction", "CCallAllyAction",
    "CNapAction", "CInfluenceAllianceLeader", "CEmbargoAction", "CFactionAction", "CAISubscriber", "CAIAgent",
    "CAIForeignMinister", "CAIProductionMinister", "CAIEspionageMinister", "CAITechMinister", "CAIPoliticsMinister",
    "CAIEconomyMinister", "CAINuclearMinister", "CEventScope", "CDecision", "CSimpleRandom", "CAIIntel", "CUnitList",
    "CResearchDistribution", "CDistributionSetting", "CCommand", "CConstructSingleUnitCommand",
    "CConstructUnitCommand", "CConstructShipCommand", "CCancelUnitConstructionCommand", "CChangePriorityCommand",
    "CUpgradeRegimentCommand", "SubUnitList", "CSetFlagCommand", "CSetVariableCommand", "CChangeInvestmentCommand",
    "CChangeStockCommand", "CSubUnitConstructionEntry", "CBuilding", "CProvinceBuilding", "CConstructBuildingCommand",
    "CConstructEconomyBuildingCommand", "CBuildingDataBase", "CStrategicWarfare", "CChangeSpyPriority",
    "CChangeSpyMission", "SpyMission", "CSpyCardDatabase", "CSpyCard", "CSpyCardData", "CSpyAction", "CSpyPresence",
    "CTechnologyCategory", "CTechnologyStatus", "CTechnologyFolder", "CTechnology", "CNullTechnology",
    "CTechnologyDataBase", "CStartResearchCommand", "CLawDataBase", "CPolicyDataBase", "CNIdeaDataBase",
    "CChangeLawCommand", "CChangePolicyCommand", "CMinisterType", "CGovernmentPosition",
    "CGovernmentPositionDataBase", "CMinisterTypeDataBase", "CMinister", "CChangeMinisterCommand",
    "CLiberateCountryCommand", "CCreateVassalCommand", "CToggleMobilizationCommand", "CConstructConvoyCommand",
    "CConvoy", "CPeaceAction", "CSendExpeditionaryForceAction", "CLicenceTechnologyAction", "CDebtAction", "CTheatre",
    "CPopulationPyramid", "CProvinceEconomy", "CEconomyBuilding", "CEconomyBuildingTemplate", "CNuclearForces",
    "CSlotData", "CModelDataBase", "CEconomyBuildingDataBase", "CCountryWarTargetValue",
};

void CLuaDeclarations::Put(const char* name, const luabind::scope& declaration)
{
  for (size_t i = 0; i < LUA_CLASS_COUNT; ++i)
    if (std::strcmp(LUA_CLASS_ORDER[i], name) == 0)
    {
      // A second declaration under the same name still replaces the first, but the fault stays
      // set.
      m_Fault |= m_Names[i] != nullptr;
      // The table's own pointer is kept, so the caller's name need not outlive the call.
      m_Names[i] = LUA_CLASS_ORDER[i];
      m_Classes[i] = declaration;
      return;
    }
  // An unknown name has no slot: its declaration is dropped and the fault records it.
  m_Fault = true;
}

// A repeated name fails this even when every slot is filled.
bool CLuaDeclarations::IsComplete() const
{
  for (const char* name : m_Names)
    if (name == nullptr)
      return false;
  return !m_Fault;
}

luabind::scope CLuaDeclarations::Chain()
{
  luabind::scope chain;
  // luabind overloads the comma: it appends the declaration to the chain and takes it over,
  // leaving the slot empty, so the classes can be chained only once.
  for (luabind::scope& declaration : m_Classes)
    chain, declaration;
  return chain;
}

void DeclareAll(CLuaDeclarations& declarations)
{
  DeclareValueClasses(declarations);
  DeclareCountryAIClasses(declarations);
  DeclareCountryClasses(declarations);
  DeclareWorldClasses(declarations);
  DeclarePoliticsClasses(declarations);
  DeclareEconomyClasses(declarations);
  DeclareDiplomacyClasses(declarations);
  DeclareCommandClasses(declarations);
}
} // namespace kestrel_lua

void RegisterLuaInterface(lua_State* state)
{
  // luabind's own tables must exist in the state before module() can register a class.
  luabind::open(state);
  kestrel_lua::CLuaDeclarations declarations;
  kestrel_lua::DeclareAll(declarations);
  luabind::module(state)[declarations.Chain()];
}
