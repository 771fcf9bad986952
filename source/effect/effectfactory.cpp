/*
 * Turns a key met in an effect block into the effect object that stands for it, by two routes. A
 * key that is a keyword indexes a table of rows, each holding a maker and the form, value or
 * block, of what follows the key. A key that is the name of a game definition, such as a building
 * or a region, goes through an ordered list of lookups, whose makers also receive the definition
 * found. The keyword list is the source of the table: the table is filled from it on first use and
 * lives until the program ends. Single rows can be swapped afterwards, and the next search sees
 * the change.
 */
#include "effect/effectfactory.h"

#include "effect/changetageffect.h"
#include "effect/countryvalueeffects.h"
#include "effect/diplomaticeffects.h"
#include "effect/effect.h"
#include "effect/floweffects.h"
#include "effect/militaryeffects.h"
#include "effect/ministereffects.h"
#include "effect/modifiereffects.h"
#include "effect/nucleareffects.h"
#include "effect/organisationeffects.h"
#include "effect/politicseffects.h"
#include "effect/provinceeffects.h"
#include "effect/scopeeffects.h"
#include "effect/spyeffects.h"
#include "effect/treatyeffects.h"
#include "effect/wareffects.h"
#include "economy/building.h"
#include "economy/economybuildings.h"
#include "map/region.h"
#include "politics/rebeltype.h"
#include "technology/technology.h"
#include "unit/subunitdefinition.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/politicschoice.h"
#include "script/keywords.h"
#include "script/scripttoken.h"

#include <cstring>
#include <vector>

namespace
{
// The master list of effect keywords. MakeTable visits these entries and nothing else, so a case
// in BuiltRow has no effect until its keyword is listed here too. An entry has the keyword, the
// class name and a letter for the value's form.
std::vector<SEffectKeyword> MakeKeywords()
{
  return {
      {KEYWORD_MANPOWER, "CManpowerEffect", 'N'},
      {KEYWORD_REVOLT_RISK, "CRevoltRiskEffect", 'N'},
      {KEYWORD_WAR_EXHAUSTION, "CWarexhaustionEffect", 'N'},
      {KEYWORD_CHANGE_MANPOWER, "CChangeManpowerEffect", 'N'},
      {KEYWORD_ORGANISATION, "COrganisationEffect", 'N'},
      {KEYWORD_POPULARITY, "CPopularityEffect", 'N'},
      {KEYWORD_SPLIT_TROOPS, "CSplitTroopsEffect", 'N'},
      {KEYWORD_DISSENT, "CDissentEffect", 'N'},
      {KEYWORD_NEUTRALITY, "CNeutralityEffect", 'N'},
      {KEYWORD_OFFICER_POOL, "COfficerPoolEffect", 'N'},
      {KEYWORD_PRESTIGE_CHANGE, "CChangePrestigeEffect", 'N'},
      {KEYWORD_PUBLIC_SECTOR, "CCPublicSectorEffect", 'N'},
      {KEYWORD_INFRA_LOSS_PERCENT, "CInfraChangeEffect", 'N'},
      {KEYWORD_DESTROY_NUKES, "CDestroyNukesEffect", 'N'},
      {KEYWORD_DESTROY_ICBM, "CDestroyICBMEffect", 'N'},
      {KEYWORD_DESTROY_SLBM, "CDestroySLBMEffect", 'N'},
      {KEYWORD_DESTROY_BOMBS, "CDestroyBombsEffect", 'N'},
      {KEYWORD_CAPITAL, "CCapitalEffect", 'I'},
      {KEYWORD_COUNTRY_EVENT, "CCountryEventEffect", 'I'},
      {KEYWORD_PROVINCE_EVENT, "CProvinceEventEffect", 'I'},
      {KEYWORD_CREATE_REVOLT, "CCreateRevoltEffect", 'I'},
      {KEYWORD_SUPPLIES, "CSuppliesPoolEffect", 'I'},
      {KEYWORD_MONEY, "CMoneyPoolEffect", 'I'},
      {KEYWORD_CRUDE_OIL, "COilPoolEffect", 'I'},
      {KEYWORD_FUEL, "CFuelPoolEffect", 'I'},
      {KEYWORD_METAL, "CMetalPoolEffect", 'I'},
      {KEYWORD_ENERGY, "CEnergyPoolEffect", 'I'},
      {KEYWORD_RARE_MATERIALS, "CRareMaterialsPoolEffect", 'I'},
      {KEYWORD_REMOVE_MINISTER, "CRemoveMinisterEffect", 'I'},
      {KEYWORD_KILL_LEADER, "CKillLeaderEffect", 'I'},
      {KEYWORD_REMOVE_FOW, "CRemoveFoWEffect", 'I'},
      {KEYWORD_NATIONAL_UNITY, "CNationalUnityEffect", 'I'},
      {KEYWORD_SET_DOOMSDAY_CLOCK, "CSetDoomsdayClockEffect", 'I'},
      {KEYWORD_CHANGE_DOOMSDAY_CLOCK, "CChangeDoomsdayClockEffect", 'I'},
      {KEYWORD_SET_DEFCON, "CSetDefconEffect", 'I'},
      {KEYWORD_SPY_CARD_SKILL, "CSpyCardMinSkillEffect", 'I'},
      {KEYWORD_KILL_RANDOM_LEADERS, "CKillRandomLeadersEffect", 'I'},
      {KEYWORD_FORM_GOVERNMENT_IN_EXILE, "CFormGovernmentInExileAction", 'B'},
      {KEYWORD_FIXED_AI_STRATEGY, "CFixedAIStrategyEffect", 'B'},
      {KEYWORD_LOAD_OOB, "CLoadOOBEffect", 'W'},
      {KEYWORD_ELECTION, "CSuspendElectionEffect", 'W'},
      {KEYWORD_OUTLAW_PARTY, "COutLawPartyEffect", 'W'},
      {KEYWORD_RECALL_PARTY, "CRecallPartyEffect", 'W'},
      {KEYWORD_JOIN_ORGANISATION, "CJoinOrganisationEffect", 'W'},
      {KEYWORD_LEAVE_ORGANISATION, "CLeaveOrganisationEffect", 'W'},
      {KEYWORD_REMOVE_TECH, "CRemoveTechnologyEffect", 'W'},
      {KEYWORD_SET_COUNTRY_FLAG, "CSetCountryFlagEffect", 'F'},
      {KEYWORD_CLR_COUNTRY_FLAG, "CClrCountryFlagEffect", 'F'},
      {KEYWORD_SET_PROVINCE_FLAG, "CSetProvinceFlagEffect", 'F'},
      {KEYWORD_CLR_PROVINCE_FLAG, "CClrProvinceFlagEffect", 'F'},
      {KEYWORD_SET_GLOBAL_FLAG, "CSetGlobalFlagEffect", 'F'},
      {KEYWORD_CLR_GLOBAL_FLAG, "CClrGlobalFlagEffect", 'F'},
      {KEYWORD_CLR_GLOBAL_VAR, "CClrGlobalVariable", 'F'},
      {KEYWORD_GUARANTEE, "CGuaranteeEffect", 'T'},
      {KEYWORD_MILITARY_ACCESS, "CGrantMilitaryAccessEffect", 'T'},
      {KEYWORD_WAR, "CWarEffect", 'T'},
      {KEYWORD_CHANGE_CONTROLLER, "CChangeControllerEffect", 'T'},
      {KEYWORD_NON_AGGRESSION_PACT, "CStartNonAggressionEffect", 'T'},
      {KEYWORD_CREATE_VASSAL, "CCreateVassalEffect", 'T'},
      {KEYWORD_END_WAR, "CEndWarEffect", 'T'},
      {KEYWORD_LEAVE_ALLIANCE, "CLeaveAllianceEffect", 'T'},
      {KEYWORD_END_GUARANTEE, "CEndGuaranteeEffect", 'T'},
      {KEYWORD_END_MILITARY_ACCESS, "CRevokeMilitaryAccessEffect", 'T'},
      {KEYWORD_END_NON_AGGRESSION_PACT, "CEndNonAggressionEffect", 'T'},
      {KEYWORD_CREATE_ALLIANCE, "CCreateAllianceEffect", 'T'},
      {KEYWORD_JOIN_WAR, "CJoinWarEffect", 'T'},
      {KEYWORD_CASUS_BELLI, "CCasusBelliEffect", 'D'},
      {KEYWORD_SECEDE_PROVINCE, "CSecedeProvinceEffect", 'D'},
      {KEYWORD_INHERIT, "CInheritEffect", 'D'},
      {KEYWORD_RELEASE, "CReleaseEffect", 'D'},
      {KEYWORD_ADD_CASUS_BELLI, "CReversedCasusBelliEffect", 'D'},
      {KEYWORD_LIMITED_WAR, "CLimitedWarEffect", 'D'},
      {KEYWORD_EMBARGO, "CEmbargoEffect", 'D'},
      {KEYWORD_SURRENDER_INHERIT, "CSurrenderInheritEffect", 'D'},
      {KEYWORD_RECOGNIZE, "CRecogniseEffect", 'D'},
      {KEYWORD_LIBERATE, "CLiberateEffect", 'D'},
      {KEYWORD_LIMITED_DEFENSIVE_WAR, "CLimitedDefensiveWarEffect", 'D'},
      {KEYWORD_LIBERATE_PUPPET, "CLiberatePuppetEffect", 'D'},
      {KEYWORD_ASSASSINATE_HOG, "CSpyAssassinateHOGEffect", 'S'},
      {KEYWORD_ASSASSINATE_HOS, "CSpyAssassinateHOSEffect", 'S'},
      {KEYWORD_REVEAL_FOG, "CSpyRevealFogEffect", 'S'},
      {KEYWORD_STEAL_BLUEPRINT, "CSpyStealBlueprintEffect", 'S'},
      {KEYWORD_MAKE_DESERT, "CSpyMakeDesertEffect", 'S'},
      {KEYWORD_SHOW_NUCLEAR, "CSpyShowNuclearEffect", 'S'},
      {KEYWORD_SAT_REVEAL_FOG, "CSatelliteRevealFogEffect", 'S'},
      {KEYWORD_SAT_GLOBAL_VIEW, "CSatelliteGlobalViewEffect", 'S'},
      {KEYWORD_DETECT_SPY, "CDetectForeignSpyEffect", 'S'},
      {KEYWORD_EXPOSE_SPY, "CExposeForeignSpyEffect", 'S'},
      {KEYWORD_CONVIENCE_SPY, "CConvienceSpyEffect", 'S'},
      {KEYWORD_REDUCE_FUEL, "CReduceFuelEffect", 'S'},
      {KEYWORD_REDUCE_SUPPLY, "CReduceSupplyEffect", 'S'},
      {KEYWORD_SABOTAGE_EQUIPMENT, "CSpySabotageEquipmentEffect", 'S'},
      {KEYWORD_SUPPORT_GUERRILLA, "CSpySupportGuerrillaEffect", 'S'},
      {KEYWORD_RANDOM_PARTY_SUPPORT, "CSupportRandomPartyEffect", 'S'},
      {KEYWORD_FOIL_SPY, "CFoilSpyEffect", 'S'},
      {KEYWORD_SABOTAGE_BUILDING, "CSpySabotageBuildingEffect", 'S'},
      {KEYWORD_ADD_CORE, "CAddCoreEffect", 'O'},
      {KEYWORD_REMOVE_CORE, "CRemCoreEffect", 'O'},
      {KEYWORD_GOVERNMENT, "CGovernmentEffect", 'O'},
      {KEYWORD_CHANGE_TAG, "CChangeTagEffect", 'O'},
      {KEYWORD_INFLUENCE, "CFactionInfluenceEffect", 'O'},
      {KEYWORD_REMOVE_PROVINCE_MODIFIER, "CRemoveProvinceModifierEffect", 'O'},
      {KEYWORD_REMOVE_COUNTRY_MODIFIER, "CRemoveCountryModifierEffect", 'O'},
      {KEYWORD_RELEASE_VASSAL, "CReleaseVassalEffect", 'O'},
      {KEYWORD_CHANGE_PROVINCE_NAME, "CRenameProvinceEffect", 'O'},
      {KEYWORD_JOIN_FACTION, "CJoinFactionEffect", 'O'},
      {KEYWORD_LEAVE_FACTION, "CLeaveFactionEffect", 'O'},
      {KEYWORD_STOP_INFLUENCE, "CStopFactionInfluenceEffect", 'O'},
      {KEYWORD_KILL_SPY, "CKillSpyEffect", 'O'},
      {KEYWORD_TRADE_EMBARGO, "CTradeEmbargoEffect", 'O'},
      {KEYWORD_START_ELECTION, "CStartElectionEffect", 'O'},
      {KEYWORD_INVITE_FACTION, "CInviteFactionEffect", 'O'},
      {KEYWORD_ARMS_EMBARGO, "CArmsEmbargoEffect", 'O'},
      {KEYWORD_TRADE_EMBARGO_CANCEL, "CCancelTradeEmbargoEffect", 'O'},
      {KEYWORD_ARMS_EMBARGO_CANCEL, "CCancelArmsEmbargoEffect", 'O'},
      {KEYWORD_ADD_PROVINCE_MODIFIER, "CAddProvinceModifierEffect", 'K'},
      {KEYWORD_ADD_COUNTRY_MODIFIER, "CAddCountryModifierEffect", 'K'},
      {KEYWORD_ANY_NEIGHBOR_PROVINCE, "CAnyNeighborProvinceEffect", 'K'},
      {KEYWORD_ANY_NEIGHBOR_COUNTRY, "CAnyNeighborCountryEffect", 'K'},
      {KEYWORD_RELATION, "CRelationEffect", 'K'},
      {KEYWORD_ANY_COUNTRY, "CAnyCountryEffect", 'K'},
      {KEYWORD_RANDOM_COUNTRY, "CRandomCountryEffect", 'K'},
      {KEYWORD_RANDOM_OWNED, "CRandomOwnedEffect", 'K'},
      {KEYWORD_RANDOM_NEIGHBOR_PROVINCE, "CRandomNeighborProvinceEffect", 'K'},
      {KEYWORD_SET_VARIABLE, "CSetVariableEffect", 'K'},
      {KEYWORD_CHANGE_VARIABLE, "CChangeVariableEffect", 'K'},
      {KEYWORD_RANDOM_LIST, "CRandomListEffect", 'K'},
      {KEYWORD_RANDOM_EMPTY_NEIGHBOR_PROVINCE, "CRandomEmptyNeighborProvinceEffect", 'K'},
      {KEYWORD_RANDOM, "CRandomEffect", 'K'},
      {KEYWORD_ANY_OWNED, "CAnyOwnedEffect", 'K'},
      {KEYWORD_THREAT, "CThreatEffect", 'K'},
      {KEYWORD_ADD_AI_STRATEGY, "CAddAIStrategyEffect", 'K'},
      {KEYWORD_TECHNOLOGY_CHANGE, "CTechnologyChangeEffect", 'K'},
      {KEYWORD_START_VOTING, "CStartVotingEffect", 'K'},
      {KEYWORD_POPULATION_CHANGE, "CPopulationChangeEffect", 'K'},
      {KEYWORD_ANY_NEARBY, "CAnyNearbyProvinceEffect", 'K'},
      {KEYWORD_BRIBE_DIPLOMAT, "CBiasChangeEffect", 'K'},
      {KEYWORD_SURVEILLANCE_COUNTRY, "CSurvCountryEffect", 'K'},
      {KEYWORD_ANY_ORG_MEMBER, "CAnyOrgMemberEffect", 'K'},
      {KEYWORD_SET_GLOBAL_VAR, "CSetGlobalVariable", 'K'},
      {KEYWORD_CHG_GLOBAL_VAR, "CChangeGlobalVariable", 'K'},
      {KEYWORD_DIRECTION_POINTER, nullptr, 'K'},
      {KEYWORD_PROVINCE_HIGHLIGHT, nullptr, 'K'},
  };
}

// Just one distinction is drawn from the letters: 'K' is a block and every other letter a single
// value. KEYWORD_RANDOM with 'K' gives BLOCK, KEYWORD_MONEY with 'I' and KEYWORD_WAR with 'T' both
// give VALUE. A new letter therefore counts as a value unless it is added here.
EEffectForm FormOf(char valueForm) { return valueForm == 'K' ? EEffectForm::BLOCK : EEffectForm::VALUE; }

// The row of a class that needs nothing but its default constructor. T must derive from CEffect,
// since the maker returns it as a CEffect pointer; a class that takes arguments or must see the
// script first needs a maker of its own, as KEYWORD_CHANGE_TAG has.
template <typename T> SEffectRow Row(EEffectForm form)
{
  // The maker ignores the reader and leaves the effect empty: the value or block is still unread
  // when it returns, and reading it is the caller's next step. Each call makes a new object, which
  // the caller owns until it hands it on, for example to CEffect::AddChild.
  return {[](const ScriptReader&) -> std::unique_ptr<CEffect> { return std::make_unique<T>(); }, form};
}

// The class of a keyword, or its pending stand-in while the class is still to be built.
SEffectRow BuiltRow(const SEffectKeyword& keyword)
{
  // Taken once from the list entry and used by every return below, so a built class, a pending one
  // and an empty row all report the same form for the keyword. Giving a keyword its class never
  // changes how its value is read.
  const EEffectForm form = FormOf(keyword.valueForm);
  // Two cases of one value do not compile, so a keyword cannot be given two classes by mistake.
  // The pairing is by keyword alone and is not checked against the class name in the list.
  switch (keyword.keyword)
  {
  case KEYWORD_MANPOWER: return Row<CManpowerEffect>(form);
  case KEYWORD_WAR_EXHAUSTION: return Row<CWarexhaustionEffect>(form);
  case KEYWORD_PRESTIGE_CHANGE: return Row<CChangePrestigeEffect>(form);
  case KEYWORD_DISSENT: return Row<CDissentEffect>(form);
  case KEYWORD_NEUTRALITY: return Row<CNeutralityEffect>(form);
  case KEYWORD_NATIONAL_UNITY: return Row<CNationalUnityEffect>(form);
  case KEYWORD_OFFICER_POOL: return Row<COfficerPoolEffect>(form);
  case KEYWORD_ORGANISATION: return Row<COrganisationEffect>(form);
  case KEYWORD_POPULARITY: return Row<CPopularityEffect>(form);
  case KEYWORD_SUPPLIES: return Row<CSuppliesPoolEffect>(form);
  case KEYWORD_FUEL: return Row<CFuelPoolEffect>(form);
  case KEYWORD_MONEY: return Row<CMoneyPoolEffect>(form);
  case KEYWORD_CRUDE_OIL: return Row<COilPoolEffect>(form);
  case KEYWORD_METAL: return Row<CMetalPoolEffect>(form);
  case KEYWORD_ENERGY: return Row<CEnergyPoolEffect>(form);
  case KEYWORD_RARE_MATERIALS: return Row<CRareMaterialsPoolEffect>(form);
  case KEYWORD_ADD_CORE: return Row<CAddCoreEffect>(form);
  case KEYWORD_REMOVE_CORE: return Row<CRemCoreEffect>(form);
  case KEYWORD_CAPITAL: return Row<CCapitalEffect>(form);
  // Listed with 'K', so it is read as a block, while the neighbouring KEYWORD_CAPITAL ('I') and
  // KEYWORD_INFRA_LOSS_PERCENT ('N') take a single value. The case line looks the same for both
  // forms; the difference lies only in the list.
  case KEYWORD_POPULATION_CHANGE: return Row<CPopulationChangeEffect>(form);
  case KEYWORD_INFRA_LOSS_PERCENT: return Row<CInfraChangeEffect>(form);
  case KEYWORD_REVOLT_RISK: return Row<CRevoltRiskEffect>(form);
  case KEYWORD_CHANGE_MANPOWER: return Row<CChangeManpowerEffect>(form);
  case KEYWORD_PUBLIC_SECTOR: return Row<CCPublicSectorEffect>(form);
  case KEYWORD_CHANGE_PROVINCE_NAME: return Row<CRenameProvinceEffect>(form);
  // The two technology keywords differ in form: this one is a block ('K'), KEYWORD_REMOVE_TECH a
  // single value ('W'). A third route to a technology effect is the definition lookup, which makes
  // CTechnologyInvestmentEffect when the key itself is a technology's name.
  case KEYWORD_TECHNOLOGY_CHANGE: return Row<CTechnologyChangeEffect>(form);
  case KEYWORD_REMOVE_TECH: return Row<CRemoveTechnologyEffect>(form);
  case KEYWORD_REMOVE_FOW: return Row<CRemoveFoWEffect>(form);
  case KEYWORD_SET_DEFCON: return Row<CSetDefconEffect>(form);
  case KEYWORD_SET_DOOMSDAY_CLOCK: return Row<CSetDoomsdayClockEffect>(form);
  case KEYWORD_CHANGE_DOOMSDAY_CLOCK: return Row<CChangeDoomsdayClockEffect>(form);
  case KEYWORD_DESTROY_NUKES: return Row<CDestroyNukesEffect>(form);
  case KEYWORD_DESTROY_ICBM: return Row<CDestroyICBMEffect>(form);
  case KEYWORD_DESTROY_SLBM: return Row<CDestroySLBMEffect>(form);
  case KEYWORD_DESTROY_BOMBS: return Row<CDestroyBombsEffect>(form);
  case KEYWORD_SPY_CARD_SKILL: return Row<CSpyCardMinSkillEffect>(form);
  case KEYWORD_KILL_SPY: return Row<CKillSpyEffect>(form);
  // This keyword and KEYWORD_SURVEILLANCE_COUNTRY are blocks, unlike the spy keywords from
  // KEYWORD_SABOTAGE_BUILDING down to KEYWORD_RANDOM_PARTY_SUPPORT, which are all listed with 'S'
  // and take a value.
  case KEYWORD_BRIBE_DIPLOMAT: return Row<CBiasChangeEffect>(form);
  case KEYWORD_SURVEILLANCE_COUNTRY: return Row<CSurvCountryEffect>(form);
  case KEYWORD_SABOTAGE_BUILDING: return Row<CSpySabotageBuildingEffect>(form);
  case KEYWORD_ASSASSINATE_HOG: return Row<CSpyAssassinateHOGEffect>(form);
  case KEYWORD_ASSASSINATE_HOS: return Row<CSpyAssassinateHOSEffect>(form);
  case KEYWORD_STEAL_BLUEPRINT: return Row<CSpyStealBlueprintEffect>(form);
  case KEYWORD_REVEAL_FOG: return Row<CSpyRevealFogEffect>(form);
  case KEYWORD_SHOW_NUCLEAR: return Row<CSpyShowNuclearEffect>(form);
  case KEYWORD_SAT_REVEAL_FOG: return Row<CSatelliteRevealFogEffect>(form);
  case KEYWORD_SAT_GLOBAL_VIEW: return Row<CSatelliteGlobalViewEffect>(form);
  case KEYWORD_MAKE_DESERT: return Row<CSpyMakeDesertEffect>(form);
  case KEYWORD_SABOTAGE_EQUIPMENT: return Row<CSpySabotageEquipmentEffect>(form);
  case KEYWORD_REDUCE_SUPPLY: return Row<CReduceSupplyEffect>(form);
  case KEYWORD_REDUCE_FUEL: return Row<CReduceFuelEffect>(form);
  case KEYWORD_SUPPORT_GUERRILLA: return Row<CSpySupportGuerrillaEffect>(form);
  case KEYWORD_DETECT_SPY: return Row<CDetectForeignSpyEffect>(form);
  case KEYWORD_EXPOSE_SPY: return Row<CExposeForeignSpyEffect>(form);
  case KEYWORD_CONVIENCE_SPY: return Row<CConvienceSpyEffect>(form);
  case KEYWORD_FOIL_SPY: return Row<CFoilSpyEffect>(form);
  case KEYWORD_RANDOM_PARTY_SUPPORT: return Row<CSupportRandomPartyEffect>(form);
  case KEYWORD_LOAD_OOB: return Row<CLoadOOBEffect>(form);
  case KEYWORD_SPLIT_TROOPS: return Row<CSplitTroopsEffect>(form);
  case KEYWORD_KILL_LEADER: return Row<CKillLeaderEffect>(form);
  case KEYWORD_KILL_RANDOM_LEADERS: return Row<CKillRandomLeadersEffect>(form);
  case KEYWORD_CREATE_REVOLT: return Row<CCreateRevoltEffect>(form);
  case KEYWORD_WAR: return Row<CWarEffect>(form);
  case KEYWORD_LIMITED_WAR: return Row<CLimitedWarEffect>(form);
  case KEYWORD_LIMITED_DEFENSIVE_WAR: return Row<CLimitedDefensiveWarEffect>(form);
  case KEYWORD_JOIN_WAR: return Row<CJoinWarEffect>(form);
  case KEYWORD_END_WAR: return Row<CEndWarEffect>(form);
  case KEYWORD_CASUS_BELLI: return Row<CCasusBelliEffect>(form);
  // Not a synonym of KEYWORD_CASUS_BELLI: the two keywords make different classes, so swapping
  // them in a script changes the effect that runs.
  case KEYWORD_ADD_CASUS_BELLI: return Row<CReversedCasusBelliEffect>(form);
  case KEYWORD_CHANGE_CONTROLLER: return Row<CChangeControllerEffect>(form);
  case KEYWORD_GUARANTEE: return Row<CGuaranteeEffect>(form);
  case KEYWORD_END_GUARANTEE: return Row<CEndGuaranteeEffect>(form);
  case KEYWORD_NON_AGGRESSION_PACT: return Row<CStartNonAggressionEffect>(form);
  case KEYWORD_END_NON_AGGRESSION_PACT: return Row<CEndNonAggressionEffect>(form);
  case KEYWORD_CREATE_ALLIANCE: return Row<CCreateAllianceEffect>(form);
  case KEYWORD_LEAVE_ALLIANCE: return Row<CLeaveAllianceEffect>(form);
  case KEYWORD_MILITARY_ACCESS: return Row<CGrantMilitaryAccessEffect>(form);
  case KEYWORD_END_MILITARY_ACCESS: return Row<CRevokeMilitaryAccessEffect>(form);
  case KEYWORD_TRADE_EMBARGO: return Row<CTradeEmbargoEffect>(form);
  case KEYWORD_ARMS_EMBARGO: return Row<CArmsEmbargoEffect>(form);
  case KEYWORD_TRADE_EMBARGO_CANCEL: return Row<CCancelTradeEmbargoEffect>(form);
  case KEYWORD_ARMS_EMBARGO_CANCEL: return Row<CCancelArmsEmbargoEffect>(form);
  case KEYWORD_RELATION: return Row<CRelationEffect>(form);
  case KEYWORD_THREAT: return Row<CThreatEffect>(form);
  case KEYWORD_GOVERNMENT: return Row<CGovernmentEffect>(form);
  case KEYWORD_START_ELECTION: return Row<CStartElectionEffect>(form);
  case KEYWORD_JOIN_FACTION: return Row<CJoinFactionEffect>(form);
  case KEYWORD_LEAVE_FACTION: return Row<CLeaveFactionEffect>(form);
  case KEYWORD_ADD_AI_STRATEGY: return Row<CAddAIStrategyEffect>(form);
  case KEYWORD_FIXED_AI_STRATEGY: return Row<CFixedAIStrategyEffect>(form);
  case KEYWORD_SECEDE_PROVINCE: return Row<CSecedeProvinceEffect>(form);
  case KEYWORD_RELEASE: return Row<CReleaseEffect>(form);
  case KEYWORD_RELEASE_VASSAL: return Row<CReleaseVassalEffect>(form);
  case KEYWORD_JOIN_ORGANISATION: return Row<CJoinOrganisationEffect>(form);
  case KEYWORD_LEAVE_ORGANISATION: return Row<CLeaveOrganisationEffect>(form);
  case KEYWORD_FORM_GOVERNMENT_IN_EXILE: return Row<CFormGovernmentInExileAction>(form);
  case KEYWORD_INVITE_FACTION: return Row<CInviteFactionEffect>(form);
  case KEYWORD_INFLUENCE: return Row<CFactionInfluenceEffect>(form);
  case KEYWORD_STOP_INFLUENCE: return Row<CStopFactionInfluenceEffect>(form);
  case KEYWORD_OUTLAW_PARTY: return Row<COutLawPartyEffect>(form);
  case KEYWORD_RECALL_PARTY: return Row<CRecallPartyEffect>(form);
  // The bare election keyword makes the suspending class; starting an election has its own
  // keyword, KEYWORD_START_ELECTION, further up. The class cannot be told from the keyword's name
  // here.
  case KEYWORD_ELECTION: return Row<CSuspendElectionEffect>(form);
  case KEYWORD_CREATE_VASSAL: return Row<CCreateVassalEffect>(form);
  case KEYWORD_INHERIT: return Row<CInheritEffect>(form);
  case KEYWORD_SURRENDER_INHERIT: return Row<CSurrenderInheritEffect>(form);
  case KEYWORD_COUNTRY_EVENT: return Row<CCountryEventEffect>(form);
  case KEYWORD_PROVINCE_EVENT: return Row<CProvinceEventEffect>(form);
  // Removing a minister has a keyword, but CReplaceMinisterEffect has none: its key is the name of
  // a government position, so it is reached through the lookups.
  case KEYWORD_REMOVE_MINISTER: return Row<CRemoveMinisterEffect>(form);
  case KEYWORD_RANDOM: return Row<CRandomEffect>(form);
  case KEYWORD_RANDOM_LIST: return Row<CRandomListEffect>(form);
  case KEYWORD_SET_COUNTRY_FLAG: return Row<CSetCountryFlagEffect>(form);
  case KEYWORD_CLR_COUNTRY_FLAG: return Row<CClrCountryFlagEffect>(form);
  case KEYWORD_SET_PROVINCE_FLAG: return Row<CSetProvinceFlagEffect>(form);
  case KEYWORD_CLR_PROVINCE_FLAG: return Row<CClrProvinceFlagEffect>(form);
  case KEYWORD_SET_GLOBAL_FLAG: return Row<CSetGlobalFlagEffect>(form);
  case KEYWORD_CLR_GLOBAL_FLAG: return Row<CClrGlobalFlagEffect>(form);
  case KEYWORD_SET_VARIABLE: return Row<CSetVariableEffect>(form);
  case KEYWORD_CHANGE_VARIABLE: return Row<CChangeVariableEffect>(form);
  case KEYWORD_ANY_COUNTRY: return Row<CAnyCountryEffect>(form);
  case KEYWORD_ANY_NEIGHBOR_COUNTRY: return Row<CAnyNeighborCountryEffect>(form);
  case KEYWORD_ANY_ORG_MEMBER: return Row<CAnyOrgMemberEffect>(form);
  case KEYWORD_ANY_OWNED: return Row<CAnyOwnedEffect>(form);
  case KEYWORD_ANY_NEIGHBOR_PROVINCE: return Row<CAnyNeighborProvinceEffect>(form);
  case KEYWORD_ANY_NEARBY: return Row<CAnyNearbyProvinceEffect>(form);
  case KEYWORD_RANDOM_COUNTRY: return Row<CRandomCountryEffect>(form);
  case KEYWORD_RANDOM_OWNED: return Row<CRandomOwnedEffect>(form);
  case KEYWORD_RANDOM_NEIGHBOR_PROVINCE: return Row<CRandomNeighborProvinceEffect>(form);
  case KEYWORD_RANDOM_EMPTY_NEIGHBOR_PROVINCE: return Row<CRandomEmptyNeighborProvinceEffect>(form);
  case KEYWORD_ADD_PROVINCE_MODIFIER: return Row<CAddProvinceModifierEffect>(form);
  case KEYWORD_ADD_COUNTRY_MODIFIER: return Row<CAddCountryModifierEffect>(form);
  // The removing keywords take a single value ('O'), the modifier's name, while the adding ones
  // above are blocks ('K'), because they need a duration beside the name.
  case KEYWORD_REMOVE_PROVINCE_MODIFIER: return Row<CRemoveProvinceModifierEffect>(form);
  case KEYWORD_REMOVE_COUNTRY_MODIFIER: return Row<CRemoveCountryModifierEffect>(form);
  // Clearing needs just the variable's name, so this keyword is a value ('F'); setting and
  // changing, the next two, need a name and an amount and are blocks ('K').
  case KEYWORD_CLR_GLOBAL_VAR: return Row<CClrGlobalVariable>(form);
  case KEYWORD_SET_GLOBAL_VAR: return Row<CSetGlobalVariable>(form);
  case KEYWORD_CHG_GLOBAL_VAR: return Row<CChangeGlobalVariable>(form);
  case KEYWORD_LIBERATE: return Row<CLiberateEffect>(form);
  case KEYWORD_LIBERATE_PUPPET: return Row<CLiberatePuppetEffect>(form);
  case KEYWORD_RECOGNIZE: return Row<CRecogniseEffect>(form);
  case KEYWORD_EMBARGO: return Row<CEmbargoEffect>(form);
  case KEYWORD_START_VOTING: return Row<CStartVotingEffect>(form);
  case KEYWORD_CHANGE_TAG:
    return {[](const ScriptReader& reader) -> std::unique_ptr<CEffect>
            {
              // Of the makers built here this is the one that uses the reader. The check runs
              // before the effect exists and before its value is read, so it must stay ahead of
              // the construction; Row cannot be used for this class, as it would drop the check.
              CChangeTagEffect::CheckValue(reader);
              return std::make_unique<CChangeTagEffect>();
            },
            form};
  default: break;
  }
  if (keyword.className == nullptr)
    return {nullptr, form};
  // The maker keeps a copy of the pointer and not a reference to the entry. The names are string
  // literals, which live as long as the program, so the pointer stays valid for a maker that is
  // copied or swapped out of the table.
  const char* className = keyword.className;
  return {[className](const ScriptReader&) -> std::unique_ptr<CEffect>
          { return std::make_unique<CPendingEffect>(className); },
          form};
}

// Two arrays of one length, both indexed by keyword. The second is needed because an empty maker
// alone is ambiguous: it can mean a keyword that makes nothing or one that is no effect at all.
struct STable
{
  // Indexed directly by the keyword's number. The array is never resized after MakeTable, which
  // keeps the pointers handed out by FindEffectRow valid.
  std::vector<SEffectRow> rows;
  // The keyword has a row: a class, pending or built, or nothing to make.
  std::vector<bool> inTable;
};

STable MakeTable()
{
  STable table;
  // One more than the last keyword, so that the last keyword itself is a valid index. Slots the
  // loop does not reach keep an empty maker and a false flag, which FindEffectRow reports as no
  // row.
  table.rows.resize(TOKEN_LAST_KEYWORD + 1);
  table.inTable.resize(TOKEN_LAST_KEYWORD + 1);
  for (const SEffectKeyword& keyword : GetEffectKeywords())
  {
    // The index is not checked, so every listed keyword must lie between 0 and TOKEN_LAST_KEYWORD.
    table.rows[static_cast<size_t>(keyword.keyword)] = BuiltRow(keyword);
    table.inTable[static_cast<size_t>(keyword.keyword)] = true;
  }
  return table;
}

// Hands out the one table by a reference that can be written through, since SetEffectRow changes
// it in place. Being a local static, it is built on the first call, so it can also be used while
// other globals are still being initialised.
STable& Table()
{
  static STable table = MakeTable();
  return table;
}

// The effects whose key is no fixed keyword but the name of something defined in the game data.
// Each entry has the class name, the kind of definition to search, the letter of the value's form
// and a maker that receives the definition found.
std::vector<SEffectLookup> MakeLookups()
{
  // The order decides: FindEffectLookup takes the first kind that knows the key. The type in each
  // maker's cast must be the very type stored for its kind, because a pointer that has gone
  // through void is not adjusted or checked. The law, policy and idea kinds all share
  // CPoliticsGroup, and only their kind tells them apart.
  return {
      {"CReplaceMinisterEffect", DEFINITION_GOVERNMENT_POSITION, 'I',
       [](const void* found, const ScriptReader&) -> std::unique_ptr<CEffect>
       { return std::make_unique<CReplaceMinisterEffect>(static_cast<const CGovernmentPosition*>(found)->GetIndex()); }},
      {"CBuildingEffect", DEFINITION_BUILDING, 'I',
       [](const void* found, const ScriptReader&) -> std::unique_ptr<CEffect>
       { return std::make_unique<CBuildingEffect>(*const_cast<CBuilding*>(static_cast<const CBuilding*>(found))); }},
      {"CSpecialBuildingEffect", DEFINITION_ECONOMY_BUILDING_TEMPLATE, 'B',
       [](const void* found, const ScriptReader&) -> std::unique_ptr<CEffect>
       {
         // The definition arrives as const through the common maker signature and is passed on as
         // mutable, so the const has to be cast away. Makers whose class accepts a const
         // definition, such as the one for regions, do without this cast.
         return std::make_unique<CSpecialBuildingEffect>(
             *const_cast<CEconomyBuildingTemplate*>(static_cast<const CEconomyBuildingTemplate*>(found)));
       }},
      {"CAllOrganisationPopularityEffect", DEFINITION_IDEOLOGY, 'K',
       [](const void* found, const ScriptReader&) -> std::unique_ptr<CEffect>
       { return std::make_unique<CAllOrganisationPopularityEffect>(*static_cast<const CIdeology*>(found)); }},
      {"CTechnologyInvestmentEffect", DEFINITION_TECHNOLOGY, 'I',
       [](const void* found, const ScriptReader&) -> std::unique_ptr<CEffect>
       { return std::make_unique<CTechnologyInvestmentEffect>(*const_cast<CTechnology*>(static_cast<const CTechnology*>(found))); }},
      {"CCreateRebelsEffect", DEFINITION_REBEL_TYPE, 'I',
       [](const void* found, const ScriptReader&) -> std::unique_ptr<CEffect>
       { return std::make_unique<CCreateRebelsEffect>(*const_cast<CRebelType*>(static_cast<const CRebelType*>(found))); }},
      {"CRegionScopeEffect", DEFINITION_REGION, 'K',
       [](const void* found, const ScriptReader&) -> std::unique_ptr<CEffect>
       { return std::make_unique<CRegionScopeEffect>(*static_cast<const CRegion*>(found)); }},
      {"CAddSubUnitEffect", DEFINITION_SUB_UNIT, 'O',
       [](const void* found, const ScriptReader&) -> std::unique_ptr<CEffect>
       { return std::make_unique<CAddSubUnitEffect>(*const_cast<CSubUnitDefinition*>(static_cast<const CSubUnitDefinition*>(found))); }},
      {"CLawChangeEffect", DEFINITION_LAW_GROUP, 'W',
       [](const void* found, const ScriptReader&) -> std::unique_ptr<CEffect>
       { return std::make_unique<CLawChangeEffect>(*static_cast<const CPoliticsGroup*>(found)); }},
      {"CPolicyChangeEffect", DEFINITION_POLICY_GROUP, 'W',
       [](const void* found, const ScriptReader&) -> std::unique_ptr<CEffect>
       { return std::make_unique<CPolicyChangeEffect>(*static_cast<const CPoliticsGroup*>(found)); }},
      {"CNIdeaChangeEffect", DEFINITION_IDEA_GROUP, 'W',
       [](const void* found, const ScriptReader&) -> std::unique_ptr<CEffect>
       { return std::make_unique<CNIdeaChangeEffect>(*static_cast<const CPoliticsGroup*>(found)); }},
  };
}
} // namespace

// The list is built once and then shared; callers get a reference to the same vector each time, so
// references to its entries stay valid.
const std::vector<SEffectKeyword>& GetEffectKeywords()
{
  static const std::vector<SEffectKeyword> keywords = MakeKeywords();
  return keywords;
}

// The row of a keyword, or null when the number is out of range or the keyword is no effect. A row
// that is returned may still have an empty maker. The pointer leads into the live table, so it
// shows whatever SetEffectRow puts there later.
const SEffectRow* FindEffectRow(int32_t keyword)
{
  // Must come before the conversion to size_t, which would turn -1 into a huge index.
  if (keyword < 0 || keyword > TOKEN_LAST_KEYWORD)
    return nullptr;
  const STable& table = Table();
  const size_t index = static_cast<size_t>(keyword);
  // The whole "or" is the condition. KEYWORD_PROVINCE_HIGHLIGHT has its flag set and an empty
  // maker, so its row is returned: known, but nothing to make. An unlisted keyword has neither and
  // gives null. An unlisted keyword given a maker by SetEffectRow has no flag but is found through
  // the maker.
  return table.inTable[index] || table.rows[index].create ? &table.rows[index] : nullptr;
}

// Puts a row in place of a keyword's present one and returns the old row, so a caller can restore
// it with a second call. Out of range nothing is stored and an empty row comes back.
SEffectRow SetEffectRow(int32_t keyword, SEffectRow row)
{
  if (keyword < 0 || keyword > TOKEN_LAST_KEYWORD)
    return {};
  // After the swap the parameter holds the previous row. The flags are left alone: an unlisted
  // keyword disappears again once its empty row is put back, while a listed one stays known even
  // with an empty maker.
  std::swap(Table().rows[static_cast<size_t>(keyword)], row);
  return row;
}

const std::vector<SEffectLookup>& GetEffectLookups()
{
  static const std::vector<SEffectLookup> lookups = MakeLookups();
  return lookups;
}

// Searches the kinds in list order for a definition named by the key. On success it returns the
// entry and leaves the definition in "found"; the two belong together, as the entry's maker casts
// that pointer to its own type. For a region's name the first six kinds miss and the seventh,
// CRegionScopeEffect, is returned.
const SEffectLookup* FindEffectLookup(const ScriptToken& key, const void*& found)
{
  // "found" is overwritten on every turn, so what the caller had in it is lost. A name that is
  // both a building and a technology gives CBuildingEffect, because the building entry comes
  // earlier.
  for (const SEffectLookup& lookup : GetEffectLookups())
    if ((found = FindDefinition(lookup.kind, key)) != nullptr)
      return &lookup;
  // No kind knows the key, and "found" is null from the last search.
  return nullptr;
}
