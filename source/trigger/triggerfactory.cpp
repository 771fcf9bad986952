/*
 * Turns one member of a condition block in script into a condition object and hangs it into its
 * parent. Two tables built on first use drive this: one indexed by static keyword id, and an
 * ordered list of look-ups for keys that name a definition, a scope word or a unit count.
 * ReadTriggerMember asks the keyword table first and turns to the look-ups only when the id has no
 * row, then checks the written form against the row's form and lets the new child read its
 * content. The setters swap entries of these same tables, so a replacement acts on whatever is
 * read afterwards.
 */
#include "trigger/triggerfactory.h"

#include "core/log.h"
#include "economy/building.h"
#include "events/eventscope.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "technology/technology.h"
#include "unit/subunitdatabase.h"
#include "trigger/battletriggers.h"
#include "trigger/buildingtriggers.h"
#include "trigger/definitionfinders.h"
#include "trigger/economytriggers.h"
#include "trigger/espionagetriggers.h"
#include "trigger/factiontriggers.h"
#include "trigger/forcetriggers.h"
#include "trigger/geographytriggers.h"
#include "trigger/governmenttriggers.h"
#include "trigger/grouptrigger.h"
#include "trigger/leadershiptriggers.h"
#include "trigger/moodtriggers.h"
#include "trigger/nucleartriggers.h"
#include "trigger/organisationtriggers.h"
#include "trigger/ownershiptriggers.h"
#include "trigger/presencetriggers.h"
#include "trigger/relationtriggers.h"
#include "trigger/scopetriggers.h"
#include "trigger/statetriggers.h"
#include "trigger/vassaltriggers.h"
#include "trigger/wartriggers.h"

#include <array>
#include <cstring>

namespace
{
// The form says how a member must be written: VALUE for a key, an equals sign and a single value,
// BLOCK for a key with a block in braces. ReadTriggerMember enforces it and picks ReadValue or
// ReadObject by it, so a row with the wrong form has its condition refused with a log line however
// the script writes it correctly.
constexpr ETriggerForm VALUE = ETriggerForm::VALUE;
constexpr ETriggerForm BLOCK = ETriggerForm::BLOCK;

// Keys of the unit count condition: the prefix, then the key of a sub-unit type.
constexpr char UNIT_COUNT_PREFIX[] = "num_of_units_";
// The array's size counts the terminating zero, so 14 - 1 = 13 characters are compared and
// skipped. With 14 the comparison would include the terminator and match nothing but the bare
// prefix.
constexpr size_t UNIT_COUNT_PREFIX_LENGTH = sizeof(UNIT_COUNT_PREFIX) - 1;

// For conditions that need nothing from the script when they are made: T must have a default
// constructor, and the reader is ignored. The content arrives afterwards, when ReadTriggerMember
// calls ReadValue or ReadObject on the child. A condition that needs its value in the constructor
// gets a creator of its own instead, as KEYWORD_HAS_BUILDING does.
template <typename T> TriggerCreator Make()
{
  // The stated return type makes the result a pointer to the base class, which is what the tables
  // and the parent block deal in.
  return [](const ScriptReader&) -> std::unique_ptr<CTrigger> { return std::make_unique<T>(); };
}

// A condition made with the definition the look-up found.
template <typename T, typename D> TriggerLookupCreator MakeWith()
{
  // The pointer has lost its type on the way through the look-up, so D must be exactly the type
  // the row's finder hands out; the compiler can't notice a wrong pairing. It is dereferenced
  // without a test, which holds because FindTriggerLookup names a row only when its finder
  // returned something other than null.
  return [](const void* found, const ScriptReader&) -> std::unique_ptr<CTrigger>
  { return std::make_unique<T>(*static_cast<const D*>(found)); };
}

// Builds the table in two steps: first the rows with keyword, class name and form, all with an
// empty creator, then a pass that fills in the creators by keyword. A new keyword therefore needs
// both a row and a case. With a row alone it is recognised but logged as unknown; with a case
// alone nothing happens, since the pass visits existing rows only.
std::vector<STriggerKeyword> MakeKeywords()
{
  // The order of the rows has no effect on reading, because RowOfKeyword indexes them by id. Each
  // keyword should stand here once: of two rows with the same id the index would keep the later
  // one, and the earlier could no longer be found.
  std::vector<STriggerKeyword> rows = {
      {KEYWORD_ACTIVE_MISSION, "CActiveMissionTrigger", VALUE, nullptr},
      {KEYWORD_AI, "CIsAiTrigger", VALUE, nullptr},
      {KEYWORD_AIR_BATTLES_FOUGHT, "CAirBattlesFoughtTrigger", VALUE, nullptr},
      {KEYWORD_ALIGNMENT, "CAlignmentTrigger", BLOCK, nullptr},
      {KEYWORD_ALLIANCE_WITH, "CAllianceWithTrigger", VALUE, nullptr},
      {KEYWORD_ALWAYS, "CAlwaysTrigger", VALUE, nullptr},
      {KEYWORD_AND, "CAndTrigger", BLOCK, nullptr},
      {KEYWORD_ANY_CORE, "CAnyCoreTrigger", BLOCK, nullptr},
      {KEYWORD_ANY_NEIGHBOR_COUNTRY, "CAnyNeighborCountryTrigger", BLOCK, nullptr},
      {KEYWORD_ANY_NEIGHBOR_PROVINCE, "CAnyNeighborProvinceTrigger", BLOCK, nullptr},
      {KEYWORD_ANY_OWNED_PROVINCE, "CAnyOwnedProvinceTrigger", BLOCK, nullptr},
      {KEYWORD_BIGGEST_AIR, "CBiggestAirTrigger", VALUE, nullptr},
      {KEYWORD_BIGGEST_ARMY, "CBiggestArmyTrigger", VALUE, nullptr},
      {KEYWORD_BIGGEST_NAVAL, "CBiggestNavalTrigger", VALUE, nullptr},
      {KEYWORD_BIGGEST_NUKE, "CBiggestNukeTrigger", VALUE, nullptr},
      {KEYWORD_BLOCKADE, "CBlockadeTrigger", VALUE, nullptr},
      {KEYWORD_CAN_CREATE_VASSALS, "CCanCreateVassalsTrigger", VALUE, nullptr},
      {KEYWORD_CAPITAL, "CCapitalTrigger", VALUE, nullptr},
      {KEYWORD_CASUS_BELLI, "CCasusBelliTrigger", VALUE, nullptr},
      {KEYWORD_CHECK_VARIABLE, "CVariableTrigger", BLOCK, nullptr},
      {KEYWORD_COMPARE_TOTAL_AMOUNT_OF_BRIGADES, "CCompareAmountOfBrigadesTrigger", BLOCK, nullptr},
      {KEYWORD_CONTINENT, "CContinentTrigger", VALUE, nullptr},
      {KEYWORD_CONTROLLED_BY, "CControlledByTrigger", VALUE, nullptr},
      {KEYWORD_CONTROLS, "CControlsTrigger", VALUE, nullptr},
      {KEYWORD_COUNTRY_UNITS_IN_PROVINCE, "CCountryUnitsInProvinceTrigger", VALUE, nullptr},
      {KEYWORD_DATE, "CDateTrigger", VALUE, nullptr},
      {KEYWORD_DEFCON, "CDefconTrigger", VALUE, nullptr},
      {KEYWORD_DISSENT, "CDissentTrigger", VALUE, nullptr},
      {KEYWORD_DOOMSDAY_CLOCK, "CDoomsdayClockTrigger", VALUE, nullptr},
      {KEYWORD_ECONOMY_RATING_GREATER, "CEconomyRatingTrigger", VALUE, nullptr},
      {KEYWORD_ECONOMY_UNBALANCED, "CNegativeEconomyTrigger", VALUE, nullptr},
      {KEYWORD_EMBARGOED_BY, "CEmbargoedTrigger", VALUE, nullptr},
      {KEYWORD_EMPTY, "CEmptyTrigger", VALUE, nullptr},
      {KEYWORD_EXISTS, "CExistsTrigger", VALUE, nullptr},
      {KEYWORD_FACTION, "CFactionTrigger", VALUE, nullptr},
      {KEYWORD_FACTION_MEMBER_AT_WAR, "CFactionMemberAtwarTrigger", VALUE, nullptr},
      {KEYWORD_FACTION_PROGRESS, "CFactionProgressTrigger", VALUE, nullptr},
      {KEYWORD_FUEL, "CFuelTrigger", VALUE, nullptr},
      {KEYWORD_GDP_GREATER, "CGDPValueTrigger", VALUE, nullptr},
      {KEYWORD_GOVERNMENT, "CGovernmentTrigger", VALUE, nullptr},
      {KEYWORD_GOVERNMENT_IN_EXILE, "CIsGovernmentInExileTrigger", VALUE, nullptr},
      {KEYWORD_GREATEST_NUCLEAR_PLATFORM_OWNER, "CBiggestNuclearPlatformOwner", VALUE, nullptr},
      {KEYWORD_GREATEST_WARHEAD_OWNER, "CBiggestNuclearWarheadOwner", VALUE, nullptr},
      {KEYWORD_GUARANTEE, "CGuaranteeTrigger", VALUE, nullptr},
      {KEYWORD_HAS_BUILDING, "CHasBuildingTrigger", VALUE, nullptr},
      {KEYWORD_HAS_COUNTRY_FLAG, "CHasCountryFlagTrigger", VALUE, nullptr},
      {KEYWORD_HAS_COUNTRY_MODIFIER, "CHasCountryModifierTrigger", VALUE, nullptr},
      {KEYWORD_HAS_EMPTY_ADJACENT_PROVINCE, "CHasEmptyAdjacentProvinceTrigger", VALUE, nullptr},
      {KEYWORD_HAS_FACTION_INFLUENCE, "CHasFactionInfluenceTrigger", VALUE, nullptr},
      {KEYWORD_HAS_FACTORY, "CHasFactoryTrigger", VALUE, nullptr},
      {KEYWORD_HAS_GLOBAL_FLAG, "CHasGlobalFlagTrigger", VALUE, nullptr},
      {KEYWORD_HAS_GLOBAL_VAR, "CHasGlobalVariableTrigger", VALUE, nullptr},
      {KEYWORD_HAS_GLOBAL_VAR_GT, "CHasGlobalVariableGtTrigger", BLOCK, nullptr},
      {KEYWORD_HAS_HOG, "CHasHOGTrigger", VALUE, nullptr},
      {KEYWORD_HAS_HOS, "CHasHOSTrigger", VALUE, nullptr},
      {KEYWORD_HAS_LEADER, "CHasLeaderTrigger", VALUE, nullptr},
      {KEYWORD_HAS_PROVINCE_FLAG, "CHasProvinceFlagTrigger", VALUE, nullptr},
      {KEYWORD_HAS_PROVINCE_MODIFIER, "CHasProvinceModifierTrigger", VALUE, nullptr},
      {KEYWORD_HAS_SPECIAL_BUILDING, "CHasSpecialBuildingTrigger", VALUE, nullptr},
      {KEYWORD_HAS_VASSAL, "CHasVassalTrigger", VALUE, nullptr},
      {KEYWORD_HIGHEST_SPY_LEVEL, "CHighestSpyLevelTrigger", VALUE, nullptr},
      {KEYWORD_IDEOLOGY, "CIsIdeologyEqualTrigger", VALUE, nullptr},
      {KEYWORD_IDEOLOGY_GROUP, "CIdeologyGroupTrigger", VALUE, nullptr},
      {KEYWORD_IS_BLOCKADED, "CIsBlockadedTrigger", VALUE, nullptr},
      {KEYWORD_IS_CAPITAL, "CIsCapitalTrigger", VALUE, nullptr},
      {KEYWORD_IS_CORE, "CIsCoreTrigger", VALUE, nullptr},
      {KEYWORD_IS_EMBARGOED, "CIsEmbargoedTrigger", VALUE, nullptr},
      {KEYWORD_IS_FACTION_LEADER, "CIsFactionLeaderTrigger", VALUE, nullptr},
      {KEYWORD_IS_FACTION_MEMBER, "CIsFactionMemberTrigger", VALUE, nullptr},
      {KEYWORD_IS_IN_ANY_FACTION, "CIsInAnyFactionTrigger", VALUE, nullptr},
      {KEYWORD_IS_MAJOR, "CIsMajorTrigger", VALUE, nullptr},
      {KEYWORD_IS_MISSION_COUNTRY, "CIsMissionCountryTrigger", VALUE, nullptr},
      {KEYWORD_IS_MISSION_PROVINCE, "CIsMissionProvinceTrigger", VALUE, nullptr},
      {KEYWORD_IS_ORG_COOLDOWN, "CIsOrganisationCooldownTrigger", VALUE, nullptr},
      {KEYWORD_IS_ORG_LEADER, "CIsOrganisationLeaderTrigger", VALUE, nullptr},
      {KEYWORD_IS_ORG_MEMBER, "CIsOrganisationMemberTrigger", VALUE, nullptr},
      {KEYWORD_IS_POSSIBLE_VASSAL, "CIsPossibleVassalTrigger", VALUE, nullptr},
      {KEYWORD_IS_SUBJECT, "CIsSubjectTrigger", VALUE, nullptr},
      {KEYWORD_IS_THREATEND, "CIsThreatendTrigger", VALUE, nullptr},
      {KEYWORD_LAND_BATTLES_FOUGHT, "CLandBattlesFoughtTrigger", VALUE, nullptr},
      {KEYWORD_LAST_AIR_BATTLE_LOSER_LOSSES, "CLastAirBattleLoserLossesTrigger", VALUE, nullptr},
      {KEYWORD_LAST_AIR_BATTLE_WINNER_LOSSES, "CLastAirBattleWinnerLossesTrigger", VALUE, nullptr},
      {KEYWORD_LAST_BATTLE_LOSER_LOSSES, "CLastBattleLoserLossesTrigger", VALUE, nullptr},
      {KEYWORD_LAST_BATTLE_WINNER_LOSSES, "CLastBattleWinnerLossesTrigger", VALUE, nullptr},
      {KEYWORD_LAST_MISSION, "CLastMissionTrigger", VALUE, nullptr},
      {KEYWORD_LAST_NAVAL_BATTLE_LOSER_LOSSES, "CLastNavalBattleLoserLossesTrigger", VALUE, nullptr},
      {KEYWORD_LAST_NAVAL_BATTLE_WINNER_LOSSES, "CLastNavalBattleWinnerLossesTrigger", VALUE, nullptr},
      {KEYWORD_LOST_NATIONAL, "CNationalProvinceTigger", VALUE, nullptr},
      {KEYWORD_MANPOWER, "CManpowerTrigger", VALUE, nullptr},
      {KEYWORD_MANPOWER_PERCENTAGE, "CManpowerPercentTrigger", VALUE, nullptr},
      {KEYWORD_MAX_MANPOWER, "CMaxManpowerTrigger", VALUE, nullptr},
      {KEYWORD_MAX_MANPOWER_GREATER_THAN, "CMaxManpowerGreaterThanTrigger", VALUE, nullptr},
      {KEYWORD_MILITARY_ACCESS, "CGrantsMilitaryAccessTrigger", VALUE, nullptr},
      {KEYWORD_MINISTER_ALIVE, "CIsMinisterAliveTrigger", VALUE, nullptr},
      {KEYWORD_MONEY, "CMoneyTrigger", VALUE, nullptr},
      {KEYWORD_MONTH, "CMonthTrigger", VALUE, nullptr},
      {KEYWORD_NATIONAL_UNITY, "CNationalUnityTrigger", VALUE, nullptr},
      {KEYWORD_NATIONALISM, "CNationalismTrigger", VALUE, nullptr},
      {KEYWORD_NAVAL_BATTLES_FOUGHT, "CNavalBattlesFoughtTrigger", VALUE, nullptr},
      {KEYWORD_NEIGHBOUR, "CNeighbourTrigger", VALUE, nullptr},
      {KEYWORD_NEUTRALITY, "CNeutralityTrigger", VALUE, nullptr},
      {KEYWORD_NON_AGGRESSION_PACT, "CNonAgggressionPactTrigger", VALUE, nullptr},
      {KEYWORD_NOT, "CNotTrigger", BLOCK, nullptr},
      {KEYWORD_NUKE_LAUNCHED, "CNukeLaunchedTrigger", VALUE, nullptr},
      {KEYWORD_NUM_IN_FACTION, "CNumInFactionTrigger", VALUE, nullptr},
      {KEYWORD_NUM_OF_ALLIES, "CNumOfAlliesTrigger", VALUE, nullptr},
      {KEYWORD_NUM_OF_CAPITAL_SHIPS, "CTotalAmountOfCapitalShipsTrigger", VALUE, nullptr},
      {KEYWORD_NUM_OF_CENTRIFUGES_GREATER, "CNumOfCentrifugesTrigger", VALUE, nullptr},
      {KEYWORD_NUM_OF_CITIES, "CNumOfCitiesTrigger", VALUE, nullptr},
      {KEYWORD_NUM_OF_CONVOYS, "CNumOfConvoysTrigger", VALUE, nullptr},
      {KEYWORD_NUM_OF_ICBMS_GREATER, "CGreaterThanNumofICBMs", VALUE, nullptr},
      {KEYWORD_NUM_OF_NUKES_GREATER, "CGreaterThanNumofNukes", VALUE, nullptr},
      {KEYWORD_NUM_OF_PORTS, "CNumOfPortsTrigger", VALUE, nullptr},
      {KEYWORD_NUM_OF_REVOLTS, "CNumOfRevoltsTrigger", VALUE, nullptr},
      {KEYWORD_NUM_OF_SLBMS_GREATER, "CGreaterThanNumofSLBMs", VALUE, nullptr},
      {KEYWORD_NUM_OF_SPIES, "CNumOfSpiesTrigger", VALUE, nullptr},
      {KEYWORD_NUM_OF_VASSALS, "CNumOfVassalsTrigger", VALUE, nullptr},
      {KEYWORD_NUM_OF_WARHEADS_GREATER, "CGreaterThanNumOfWarheads", VALUE, nullptr},
      {KEYWORD_OR, "COrTrigger", BLOCK, nullptr},
      {KEYWORD_ORGANISATION, "CRulingOrganisationTrigger", VALUE, nullptr},
      {KEYWORD_OUT_OF_SUPPLY_DAYS, "COutOfSupplyDaysTrigger", VALUE, nullptr},
      {KEYWORD_OWNED_BY, "COwnedByTrigger", VALUE, nullptr},
      {KEYWORD_OWNS, "COwnsTrigger", VALUE, nullptr},
      {KEYWORD_POPULARITY, "CRulingPopularityTrigger", VALUE, nullptr},
      {KEYWORD_PORT, "CPortTrigger", VALUE, nullptr},
      {KEYWORD_PRESTIGE, "CPrestigeTrigger", VALUE, nullptr},
      {KEYWORD_PROVINCE_ID, "CProvinceIdTrigger", VALUE, nullptr},
      {KEYWORD_PURE_REVOLT_RISK, "CPureRevoltRiskTrigger", VALUE, nullptr},
      {KEYWORD_RECOGNIZED, "CIsRecognisedTrigger", VALUE, nullptr},
      {KEYWORD_REGION, "CRegionTrigger", VALUE, nullptr},
      {KEYWORD_RELATION, "CRelationTrigger", BLOCK, nullptr},
      {KEYWORD_REMOVE_FOW, "CFoWRemovedTrigger", VALUE, nullptr},
      {KEYWORD_REVOLT_PERCENTAGE, "CNumOfRevoltsFractionTrigger", VALUE, nullptr},
      {KEYWORD_REVOLT_RISK, "CRevoltRiskTrigger", VALUE, nullptr},
      {KEYWORD_SAME_CULTURE, "CHasSameCultureTrigger", VALUE, nullptr},
      {KEYWORD_SAME_FACTION, "CHasSameFactionTrigger", VALUE, nullptr},
      {KEYWORD_SAME_PARTY, "CHasSamePartyTrigger", VALUE, nullptr},
      {KEYWORD_SAME_RELIGION, "CHasSameReligionTrigger", VALUE, nullptr},
      {KEYWORD_SPY_IN_COUNTRY, "CSpyInCountryTrigger", VALUE, nullptr},
      {KEYWORD_SPY_MISSION, "CSpyMissionTrigger", VALUE, nullptr},
      {KEYWORD_SPY_POINTS, "CSpyPointsTrigger", VALUE, nullptr},
      {KEYWORD_STRAT_ALLIES_IMPACT, "CStratAlliesImpactTrigger", VALUE, nullptr},
      {KEYWORD_STRAT_BOMB_IMPACT, "CStatBombImpactTrigger", VALUE, nullptr},
      {KEYWORD_STRAT_CONVOY_IMPACT, "CStratConvoyImpactTrigger", VALUE, nullptr},
      {KEYWORD_SUPPLIES, "CSuppliesTrigger", VALUE, nullptr},
      {KEYWORD_TAG, "CTagTrigger", VALUE, nullptr},
      {KEYWORD_THREAT, "CThreatTrigger", BLOCK, nullptr},
      {KEYWORD_TOTAL_AMOUNT_OF_BRIGADES, "CAmountOfBrigadesTrigger", VALUE, nullptr},
      {KEYWORD_TOTAL_AMOUNT_OF_DIVISIONS, "CAmountOfDivisionsTrigger", VALUE, nullptr},
      {KEYWORD_TOTAL_AMOUNT_OF_PLANES, "CTotalAmountOfPlanesTrigger", VALUE, nullptr},
      {KEYWORD_TOTAL_AMOUNT_OF_SHIPS, "CTotalAmountOfShipsTrigger", VALUE, nullptr},
      {KEYWORD_TOTAL_DEFENSIVES, "CTotalDefensivesTrigger", VALUE, nullptr},
      {KEYWORD_TOTAL_NUM_OF_PORTS, "CTotalNumOfPortsTrigger", VALUE, nullptr},
      {KEYWORD_TOTAL_OF_OURS_SUNK, "CTotalOfOursSunkTrigger", VALUE, nullptr},
      {KEYWORD_TOTAL_OFFENSIVES, "CTotalOffensivesTrigger", VALUE, nullptr},
      {KEYWORD_TOTAL_SEA_BATTLES, "CTotalSeaBattlesTrigger", VALUE, nullptr},
      {KEYWORD_TOTAL_SUNK_BY_US, "CTotalSunkByUsTrigger", VALUE, nullptr},
      {KEYWORD_TOTAL_WE_BOMB, "CTotalWeBombTrigger", VALUE, nullptr},
      {KEYWORD_TRUCE_WITH, "CTruceWithTrigger", VALUE, nullptr},
      {KEYWORD_UNIT_HAS_LEADER, "CUnitHasLeaderTrigger", VALUE, nullptr},
      {KEYWORD_UNIT_IN_BATTLE, "CUnitInBattleTrigger", VALUE, nullptr},
      {KEYWORD_UNITS_IN_PROVINCE, "CUnitsInProvinceTrigger", VALUE, nullptr},
      {KEYWORD_VASSAL_OF, "CVassalOfTrigger", VALUE, nullptr},
      {KEYWORD_VOTING_ACTIVE, "CVotingActiveTrigger", VALUE, nullptr},
      {KEYWORD_WAR, "CAtWarTrigger", VALUE, nullptr},
      {KEYWORD_WAR_EXHAUSTION, "CWarexhaustionTrigger", VALUE, nullptr},
      {KEYWORD_WAR_ON_CONTINENT, "CWarOnContinentTrigger", VALUE, nullptr},
      {KEYWORD_WAR_ON_CONTINENT_ADVANCED, "CWarOnContinentAdvancedTrigger", VALUE, nullptr},
      {KEYWORD_WAR_WITH, "CWarWithTrigger", VALUE, nullptr},
      {KEYWORD_WAR_WITH_FACTION, "CAtWarWithFactionTrigger", VALUE, nullptr},
      {KEYWORD_YEAR, "CYearTrigger", VALUE, nullptr},
  };
  // Goes by reference, since the creators have to end up in the rows that are returned and not in
  // copies of them.
  for (STriggerKeyword& row : rows)
    switch (row.keyword)
    {
    // The three logical conditions carry the BLOCK form, so they are filled through ReadObject and
    // a plain value after them is refused.
    case KEYWORD_AND: row.create = Make<CAndTrigger>(); break;
    case KEYWORD_OR: row.create = Make<COrTrigger>(); break;
    case KEYWORD_NOT: row.create = Make<CNotTrigger>(); break;
    case KEYWORD_TAG: row.create = Make<CTagTrigger>(); break;
    case KEYWORD_ALWAYS: row.create = Make<CAlwaysTrigger>(); break;
    case KEYWORD_YEAR: row.create = Make<CYearTrigger>(); break;
    case KEYWORD_WAR: row.create = Make<CAtWarTrigger>(); break;
    case KEYWORD_MONTH: row.create = Make<CMonthTrigger>(); break;
    case KEYWORD_DATE: row.create = Make<CDateTrigger>(); break;
    case KEYWORD_HAS_COUNTRY_FLAG: row.create = Make<CHasCountryFlagTrigger>(); break;
    case KEYWORD_HAS_GLOBAL_FLAG: row.create = Make<CHasGlobalFlagTrigger>(); break;
    case KEYWORD_HAS_GLOBAL_VAR: row.create = Make<CHasGlobalVariableTrigger>(); break;
    // Unlike KEYWORD_HAS_GLOBAL_VAR just above, which takes a single value, this one has the BLOCK
    // form. The two are not interchangeable in script: writing either in the other's form gets it
    // logged and left out.
    case KEYWORD_HAS_GLOBAL_VAR_GT: row.create = Make<CHasGlobalVariableGtTrigger>(); break;
    case KEYWORD_CHECK_VARIABLE: row.create = Make<CVariableTrigger>(); break;
    case KEYWORD_HAS_COUNTRY_MODIFIER: row.create = Make<CHasCountryModifierTrigger>(); break;
    case KEYWORD_ANY_NEIGHBOR_PROVINCE: row.create = Make<CAnyNeighborProvinceTrigger>(); break;
    case KEYWORD_ANY_OWNED_PROVINCE: row.create = Make<CAnyOwnedProvinceTrigger>(); break;
    case KEYWORD_ANY_NEIGHBOR_COUNTRY: row.create = Make<CAnyNeighborCountryTrigger>(); break;
    case KEYWORD_ANY_CORE: row.create = Make<CAnyCoreTrigger>(); break;
    case KEYWORD_GOVERNMENT: row.create = Make<CGovernmentTrigger>(); break;
    case KEYWORD_IDEOLOGY_GROUP: row.create = Make<CIdeologyGroupTrigger>(); break;
    case KEYWORD_ORGANISATION: row.create = Make<CRulingOrganisationTrigger>(); break;
    case KEYWORD_POPULARITY: row.create = Make<CRulingPopularityTrigger>(); break;
    case KEYWORD_DISSENT: row.create = Make<CDissentTrigger>(); break;
    case KEYWORD_NATIONAL_UNITY: row.create = Make<CNationalUnityTrigger>(); break;
    case KEYWORD_NEUTRALITY: row.create = Make<CNeutralityTrigger>(); break;
    case KEYWORD_PRESTIGE: row.create = Make<CPrestigeTrigger>(); break;
    case KEYWORD_NUM_OF_REVOLTS: row.create = Make<CNumOfRevoltsTrigger>(); break;
    case KEYWORD_REVOLT_PERCENTAGE: row.create = Make<CNumOfRevoltsFractionTrigger>(); break;
    case KEYWORD_REVOLT_RISK: row.create = Make<CRevoltRiskTrigger>(); break;
    case KEYWORD_PURE_REVOLT_RISK: row.create = Make<CPureRevoltRiskTrigger>(); break;
    case KEYWORD_NATIONALISM: row.create = Make<CNationalismTrigger>(); break;
    case KEYWORD_FACTION: row.create = Make<CFactionTrigger>(); break;
    case KEYWORD_IS_FACTION_LEADER: row.create = Make<CIsFactionLeaderTrigger>(); break;
    case KEYWORD_IS_FACTION_MEMBER: row.create = Make<CIsFactionMemberTrigger>(); break;
    case KEYWORD_HAS_FACTION_INFLUENCE: row.create = Make<CHasFactionInfluenceTrigger>(); break;
    case KEYWORD_WAR_WITH_FACTION: row.create = Make<CAtWarWithFactionTrigger>(); break;
    // Among the faction conditions around it, this is the one with the BLOCK form; the others here
    // read a single value.
    case KEYWORD_ALIGNMENT: row.create = Make<CAlignmentTrigger>(); break;
    case KEYWORD_FACTION_PROGRESS: row.create = Make<CFactionProgressTrigger>(); break;
    case KEYWORD_NUM_IN_FACTION: row.create = Make<CNumInFactionTrigger>(); break;
    case KEYWORD_IS_IN_ANY_FACTION: row.create = Make<CIsInAnyFactionTrigger>(); break;
    case KEYWORD_FACTION_MEMBER_AT_WAR: row.create = Make<CFactionMemberAtwarTrigger>(); break;
    case KEYWORD_HAS_HOS: row.create = Make<CHasHOSTrigger>(); break;
    case KEYWORD_HAS_HOG: row.create = Make<CHasHOGTrigger>(); break;
    case KEYWORD_SAME_FACTION: row.create = Make<CHasSameFactionTrigger>(); break;
    case KEYWORD_SAME_PARTY: row.create = Make<CHasSamePartyTrigger>(); break;
    case KEYWORD_SAME_CULTURE: row.create = Make<CHasSameCultureTrigger>(); break;
    case KEYWORD_SAME_RELIGION: row.create = Make<CHasSameReligionTrigger>(); break;
    case KEYWORD_MINISTER_ALIVE: row.create = Make<CIsMinisterAliveTrigger>(); break;
    case KEYWORD_AI: row.create = Make<CIsAiTrigger>(); break;
    case KEYWORD_IS_MAJOR: row.create = Make<CIsMajorTrigger>(); break;
    case KEYWORD_GOVERNMENT_IN_EXILE: row.create = Make<CIsGovernmentInExileTrigger>(); break;
    case KEYWORD_WAR_EXHAUSTION: row.create = Make<CWarexhaustionTrigger>(); break;
    case KEYWORD_NUM_OF_ALLIES: row.create = Make<CNumOfAlliesTrigger>(); break;
    case KEYWORD_WAR_ON_CONTINENT: row.create = Make<CWarOnContinentTrigger>(); break;
    case KEYWORD_WAR_ON_CONTINENT_ADVANCED: row.create = Make<CWarOnContinentAdvancedTrigger>(); break;
    case KEYWORD_WAR_WITH: row.create = Make<CWarWithTrigger>(); break;
    case KEYWORD_TRUCE_WITH: row.create = Make<CTruceWithTrigger>(); break;
    case KEYWORD_ALLIANCE_WITH: row.create = Make<CAllianceWithTrigger>(); break;
    case KEYWORD_NON_AGGRESSION_PACT: row.create = Make<CNonAgggressionPactTrigger>(); break;
    case KEYWORD_MILITARY_ACCESS: row.create = Make<CGrantsMilitaryAccessTrigger>(); break;
    case KEYWORD_GUARANTEE: row.create = Make<CGuaranteeTrigger>(); break;
    // KEYWORD_RELATION and KEYWORD_THREAT want a block, while KEYWORD_IS_THREATEND, close in name
    // to the latter, wants a value and builds another class.
    case KEYWORD_RELATION: row.create = Make<CRelationTrigger>(); break;
    case KEYWORD_THREAT: row.create = Make<CThreatTrigger>(); break;
    case KEYWORD_IS_THREATEND: row.create = Make<CIsThreatendTrigger>(); break;
    case KEYWORD_CASUS_BELLI: row.create = Make<CCasusBelliTrigger>(); break;
    case KEYWORD_NEIGHBOUR: row.create = Make<CNeighbourTrigger>(); break;
    // KEYWORD_EMBARGOED_BY and KEYWORD_IS_EMBARGOED differ in class though both take a value, so
    // exchanging them would raise no form error and would only show in how the condition
    // evaluates.
    case KEYWORD_EMBARGOED_BY: row.create = Make<CEmbargoedTrigger>(); break;
    case KEYWORD_IS_EMBARGOED: row.create = Make<CIsEmbargoedTrigger>(); break;
    case KEYWORD_RECOGNIZED: row.create = Make<CIsRecognisedTrigger>(); break;
    case KEYWORD_EXISTS: row.create = Make<CExistsTrigger>(); break;
    case KEYWORD_VASSAL_OF: row.create = Make<CVassalOfTrigger>(); break;
    case KEYWORD_HAS_VASSAL: row.create = Make<CHasVassalTrigger>(); break;
    case KEYWORD_IS_SUBJECT: row.create = Make<CIsSubjectTrigger>(); break;
    case KEYWORD_NUM_OF_VASSALS: row.create = Make<CNumOfVassalsTrigger>(); break;
    case KEYWORD_CAN_CREATE_VASSALS: row.create = Make<CCanCreateVassalsTrigger>(); break;
    case KEYWORD_IS_POSSIBLE_VASSAL: row.create = Make<CIsPossibleVassalTrigger>(); break;
    case KEYWORD_IS_ORG_MEMBER: row.create = Make<CIsOrganisationMemberTrigger>(); break;
    case KEYWORD_IS_ORG_LEADER: row.create = Make<CIsOrganisationLeaderTrigger>(); break;
    case KEYWORD_IS_ORG_COOLDOWN: row.create = Make<CIsOrganisationCooldownTrigger>(); break;
    case KEYWORD_VOTING_ACTIVE: row.create = Make<CVotingActiveTrigger>(); break;
    case KEYWORD_OWNED_BY: row.create = Make<COwnedByTrigger>(); break;
    case KEYWORD_CONTROLLED_BY: row.create = Make<CControlledByTrigger>(); break;
    case KEYWORD_OWNS: row.create = Make<COwnsTrigger>(); break;
    case KEYWORD_CONTROLS: row.create = Make<CControlsTrigger>(); break;
    case KEYWORD_IS_CORE: row.create = Make<CIsCoreTrigger>(); break;
    // Here too two similar keywords, KEYWORD_CAPITAL and KEYWORD_IS_CAPITAL, share the VALUE form
    // but build separate classes; a mix-up would pass the form check unnoticed.
    case KEYWORD_CAPITAL: row.create = Make<CCapitalTrigger>(); break;
    case KEYWORD_IS_CAPITAL: row.create = Make<CIsCapitalTrigger>(); break;
    case KEYWORD_LOST_NATIONAL: row.create = Make<CNationalProvinceTigger>(); break;
    case KEYWORD_PROVINCE_ID: row.create = Make<CProvinceIdTrigger>(); break;
    case KEYWORD_CONTINENT: row.create = Make<CContinentTrigger>(); break;
    case KEYWORD_REGION: row.create = Make<CRegionTrigger>(); break;
    case KEYWORD_PORT: row.create = Make<CPortTrigger>(); break;
    case KEYWORD_IS_BLOCKADED: row.create = Make<CIsBlockadedTrigger>(); break;
    case KEYWORD_EMPTY: row.create = Make<CEmptyTrigger>(); break;
    case KEYWORD_HAS_EMPTY_ADJACENT_PROVINCE: row.create = Make<CHasEmptyAdjacentProvinceTrigger>(); break;
    case KEYWORD_HAS_PROVINCE_FLAG: row.create = Make<CHasProvinceFlagTrigger>(); break;
    case KEYWORD_HAS_PROVINCE_MODIFIER: row.create = Make<CHasProvinceModifierTrigger>(); break;
    case KEYWORD_NUM_OF_PORTS: row.create = Make<CNumOfPortsTrigger>(); break;
    case KEYWORD_TOTAL_NUM_OF_PORTS: row.create = Make<CTotalNumOfPortsTrigger>(); break;
    // Not the same as KEYWORD_IS_BLOCKADED a few cases up, which has its own class and also takes
    // a value.
    case KEYWORD_BLOCKADE: row.create = Make<CBlockadeTrigger>(); break;
    case KEYWORD_HAS_FACTORY: row.create = Make<CHasFactoryTrigger>(); break;
    case KEYWORD_HAS_SPECIAL_BUILDING: row.create = Make<CHasSpecialBuildingTrigger>(); break;
    case KEYWORD_HAS_BUILDING:
      // A building no type has is reported as the factory reports an unknown key, and dropped.
      row.create = [](const ScriptReader& reader) -> std::unique_ptr<CTrigger>
      {
        // The building is needed by the constructor, so the value is looked at here, ahead of the
        // usual ReadValue call. ReadTriggerMember checks the form only after creating, so the
        // value token may still be the opening of a block at this point, and the look-up has to
        // cope with whatever text that token has.
        const CBuilding* building = CBuildingDataBase::GetInstance()->GetBuilding(reader.GetValueToken().GetString());
        // Returning null is how a creator refuses a member: ReadTriggerMember then logs the key as
        // unknown and adds no child.
        return building != nullptr ? std::make_unique<CHasBuildingTrigger>(*building) : nullptr;
      };
      break;
    case KEYWORD_MONEY: row.create = Make<CMoneyTrigger>(); break;
    case KEYWORD_SUPPLIES: row.create = Make<CSuppliesTrigger>(); break;
    case KEYWORD_FUEL: row.create = Make<CFuelTrigger>(); break;
    case KEYWORD_MANPOWER: row.create = Make<CManpowerTrigger>(); break;
    case KEYWORD_MAX_MANPOWER: row.create = Make<CMaxManpowerTrigger>(); break;
    case KEYWORD_MAX_MANPOWER_GREATER_THAN: row.create = Make<CMaxManpowerGreaterThanTrigger>(); break;
    case KEYWORD_MANPOWER_PERCENTAGE: row.create = Make<CManpowerPercentTrigger>(); break;
    case KEYWORD_GDP_GREATER: row.create = Make<CGDPValueTrigger>(); break;
    case KEYWORD_ECONOMY_RATING_GREATER: row.create = Make<CEconomyRatingTrigger>(); break;
    case KEYWORD_ECONOMY_UNBALANCED: row.create = Make<CNegativeEconomyTrigger>(); break;
    case KEYWORD_NUM_OF_CITIES: row.create = Make<CNumOfCitiesTrigger>(); break;
    case KEYWORD_TOTAL_AMOUNT_OF_DIVISIONS: row.create = Make<CAmountOfDivisionsTrigger>(); break;
    case KEYWORD_TOTAL_AMOUNT_OF_BRIGADES: row.create = Make<CAmountOfBrigadesTrigger>(); break;
    // The comparing variant takes a block, whereas KEYWORD_TOTAL_AMOUNT_OF_BRIGADES before it
    // takes a single value.
    case KEYWORD_COMPARE_TOTAL_AMOUNT_OF_BRIGADES: row.create = Make<CCompareAmountOfBrigadesTrigger>(); break;
    case KEYWORD_BIGGEST_ARMY: row.create = Make<CBiggestArmyTrigger>(); break;
    case KEYWORD_BIGGEST_NAVAL: row.create = Make<CBiggestNavalTrigger>(); break;
    case KEYWORD_BIGGEST_AIR: row.create = Make<CBiggestAirTrigger>(); break;
    case KEYWORD_TOTAL_AMOUNT_OF_SHIPS: row.create = Make<CTotalAmountOfShipsTrigger>(); break;
    case KEYWORD_NUM_OF_CAPITAL_SHIPS: row.create = Make<CTotalAmountOfCapitalShipsTrigger>(); break;
    case KEYWORD_TOTAL_AMOUNT_OF_PLANES: row.create = Make<CTotalAmountOfPlanesTrigger>(); break;
    case KEYWORD_NUM_OF_CONVOYS: row.create = Make<CNumOfConvoysTrigger>(); break;
    case KEYWORD_LAND_BATTLES_FOUGHT: row.create = Make<CLandBattlesFoughtTrigger>(); break;
    case KEYWORD_AIR_BATTLES_FOUGHT: row.create = Make<CAirBattlesFoughtTrigger>(); break;
    case KEYWORD_NAVAL_BATTLES_FOUGHT: row.create = Make<CNavalBattlesFoughtTrigger>(); break;
    case KEYWORD_LAST_BATTLE_WINNER_LOSSES: row.create = Make<CLastBattleWinnerLossesTrigger>(); break;
    case KEYWORD_LAST_BATTLE_LOSER_LOSSES: row.create = Make<CLastBattleLoserLossesTrigger>(); break;
    case KEYWORD_LAST_AIR_BATTLE_WINNER_LOSSES: row.create = Make<CLastAirBattleWinnerLossesTrigger>(); break;
    case KEYWORD_LAST_AIR_BATTLE_LOSER_LOSSES: row.create = Make<CLastAirBattleLoserLossesTrigger>(); break;
    case KEYWORD_LAST_NAVAL_BATTLE_WINNER_LOSSES: row.create = Make<CLastNavalBattleWinnerLossesTrigger>(); break;
    case KEYWORD_LAST_NAVAL_BATTLE_LOSER_LOSSES: row.create = Make<CLastNavalBattleLoserLossesTrigger>(); break;
    case KEYWORD_TOTAL_SEA_BATTLES: row.create = Make<CTotalSeaBattlesTrigger>(); break;
    case KEYWORD_TOTAL_OFFENSIVES: row.create = Make<CTotalOffensivesTrigger>(); break;
    case KEYWORD_TOTAL_DEFENSIVES: row.create = Make<CTotalDefensivesTrigger>(); break;
    case KEYWORD_TOTAL_WE_BOMB: row.create = Make<CTotalWeBombTrigger>(); break;
    case KEYWORD_TOTAL_SUNK_BY_US: row.create = Make<CTotalSunkByUsTrigger>(); break;
    case KEYWORD_TOTAL_OF_OURS_SUNK: row.create = Make<CTotalOfOursSunkTrigger>(); break;
    case KEYWORD_STRAT_CONVOY_IMPACT: row.create = Make<CStratConvoyImpactTrigger>(); break;
    case KEYWORD_STRAT_ALLIES_IMPACT: row.create = Make<CStratAlliesImpactTrigger>(); break;
    case KEYWORD_STRAT_BOMB_IMPACT: row.create = Make<CStatBombImpactTrigger>(); break;
    case KEYWORD_UNITS_IN_PROVINCE: row.create = Make<CUnitsInProvinceTrigger>(); break;
    case KEYWORD_COUNTRY_UNITS_IN_PROVINCE: row.create = Make<CCountryUnitsInProvinceTrigger>(); break;
    case KEYWORD_UNIT_HAS_LEADER: row.create = Make<CUnitHasLeaderTrigger>(); break;
    case KEYWORD_UNIT_IN_BATTLE: row.create = Make<CUnitInBattleTrigger>(); break;
    case KEYWORD_OUT_OF_SUPPLY_DAYS: row.create = Make<COutOfSupplyDaysTrigger>(); break;
    case KEYWORD_HAS_LEADER: row.create = Make<CHasLeaderTrigger>(); break;
    case KEYWORD_DOOMSDAY_CLOCK: row.create = Make<CDoomsdayClockTrigger>(); break;
    case KEYWORD_DEFCON: row.create = Make<CDefconTrigger>(); break;
    case KEYWORD_NUKE_LAUNCHED: row.create = Make<CNukeLaunchedTrigger>(); break;
    case KEYWORD_BIGGEST_NUKE: row.create = Make<CBiggestNukeTrigger>(); break;
    case KEYWORD_GREATEST_WARHEAD_OWNER: row.create = Make<CBiggestNuclearWarheadOwner>(); break;
    case KEYWORD_GREATEST_NUCLEAR_PLATFORM_OWNER: row.create = Make<CBiggestNuclearPlatformOwner>(); break;
    // The keywords ending in GREATER for missiles, nukes and warheads have the VALUE form like the
    // plain counts; the comparison belongs to the class and not to the syntax, so the script still
    // writes an equals sign.
    case KEYWORD_NUM_OF_ICBMS_GREATER: row.create = Make<CGreaterThanNumofICBMs>(); break;
    case KEYWORD_NUM_OF_SLBMS_GREATER: row.create = Make<CGreaterThanNumofSLBMs>(); break;
    case KEYWORD_NUM_OF_NUKES_GREATER: row.create = Make<CGreaterThanNumofNukes>(); break;
    case KEYWORD_NUM_OF_WARHEADS_GREATER: row.create = Make<CGreaterThanNumOfWarheads>(); break;
    case KEYWORD_NUM_OF_CENTRIFUGES_GREATER: row.create = Make<CNumOfCentrifugesTrigger>(); break;
    case KEYWORD_SPY_IN_COUNTRY: row.create = Make<CSpyInCountryTrigger>(); break;
    case KEYWORD_NUM_OF_SPIES: row.create = Make<CNumOfSpiesTrigger>(); break;
    case KEYWORD_SPY_POINTS: row.create = Make<CSpyPointsTrigger>(); break;
    case KEYWORD_HIGHEST_SPY_LEVEL: row.create = Make<CHighestSpyLevelTrigger>(); break;
    case KEYWORD_SPY_MISSION: row.create = Make<CSpyMissionTrigger>(); break;
    case KEYWORD_ACTIVE_MISSION: row.create = Make<CActiveMissionTrigger>(); break;
    case KEYWORD_LAST_MISSION: row.create = Make<CLastMissionTrigger>(); break;
    case KEYWORD_IS_MISSION_COUNTRY: row.create = Make<CIsMissionCountryTrigger>(); break;
    case KEYWORD_IS_MISSION_PROVINCE: row.create = Make<CIsMissionProvinceTrigger>(); break;
    case KEYWORD_REMOVE_FOW: row.create = Make<CFoWRemovedTrigger>(); break;
    case KEYWORD_IDEOLOGY:
      // Passes the text of the value on without looking it up, so in contrast to
      // KEYWORD_HAS_BUILDING this creator does not refuse a name nobody knows. The child is added
      // whenever the form is right, and ReadValue then gets the same token once more.
      row.create = [](const ScriptReader& reader) -> std::unique_ptr<CTrigger>
      { return std::make_unique<CIsIdeologyEqualTrigger>(reader.GetValueToken().GetString()); };
      break;
    // A row without a case keeps its empty creator. The keyword still counts as a keyword, so
    // ReadTriggerMember reports it as unknown instead of trying the look-ups with its text.
    default: break;
    }
  return rows;
}

// The one live copy of the table, built on the first call and shared by all the functions below.
// It is handed out for writing, but SetTriggerCreator is the only one that writes, and it
// exchanges creators alone. Rows must not be added, removed or reordered after that first call:
// RowOfKeyword stores their positions once and does not look again.
std::vector<STriggerKeyword>& Keywords()
{
  static std::vector<STriggerKeyword> rows = MakeKeywords();
  return rows;
}

// The row of each static keyword id, -1 for none: the factory decides on the id, never on the text.
const std::array<int16_t, TOKEN_LAST_KEYWORD + 1>& RowOfKeyword()
{
  // One element more than the highest id, because TOKEN_LAST_KEYWORD is itself a valid index. The
  // initialiser calls Keywords(), so building that table must never lead back here: entering a
  // static's initialisation again while it runs is undefined behaviour.
  static const std::array<int16_t, TOKEN_LAST_KEYWORD + 1> rows = []
  {
    std::array<int16_t, TOKEN_LAST_KEYWORD + 1> index{};
    // The zeros from the braces can't stand for "none", because 0 is a real row:
    // KEYWORD_ACTIVE_MISSION sits there. Without this fill every id that has no row would be taken
    // for that condition.
    index.fill(-1);
    const std::vector<STriggerKeyword>& keywords = Keywords();
    // Turns the table inside out, from row to id into id to row. KEYWORD_AND is the seventh row,
    // for instance, so the element at its id becomes 6. The access is unchecked, so each row's
    // keyword must lie between 0 and TOKEN_LAST_KEYWORD, and the row number must fit into 16 bits.
    for (size_t row = 0; row < keywords.size(); ++row)
      index[static_cast<size_t>(keywords[row].keyword)] = static_cast<int16_t>(row);
    return index;
  }();
  return rows;
}

// The shared finder of a kind, asked when the look-up runs.
std::function<const void*(const ScriptToken&)> Finder(EDefinitionKind kind)
{
  // The kind is captured by value because the function lives on in the look-up table long after
  // this call has returned. Only the kind is kept, not a definition, so each key is searched for
  // anew.
  return [kind](const ScriptToken& key) { return FindDefinition(kind, key); };
}

// Accepts a key that SScopeTarget recognises. The returned address merely says "matched": the
// row's creator ignores it and takes the key from the reader again. It points at the caller's
// token, so it must not be kept beyond the life of that token.
const void* FindScopeWord(const ScriptToken& key)
{
  return SScopeTarget(key).IsKnown() ? &key : nullptr;
}

// Tests the prefix alone. Whether the rest names a sub-unit type is left to the creator, so a key
// with the prefix and an unknown rest still counts as a match and ends the search. As with
// FindScopeWord, the address returned is only a sign of success.
const void* FindUnitCount(const ScriptToken& key)
{
  return std::strncmp(key.GetText(), UNIT_COUNT_PREFIX, UNIT_COUNT_PREFIX_LENGTH) == 0 ? &key : nullptr;
}

// Lists the look-ups in the order they are tried. The order is part of the behaviour: a key that
// is both a building and a technology becomes a CBuildingTrigger, since that row comes first. The
// number of rows must equal TRIGGER_LOOKUP_COUNT, as that value doubles as "no match" and as the
// limit in SetTriggerLookup.
std::vector<STriggerLookup> MakeLookups()
{
  // In rows using MakeWith, the finder's kind and the second template argument belong together and
  // have to be changed together. Policies, laws and ideas all use CPoliticsGroup, so there only
  // the kind tells the three rows apart.
  std::vector<STriggerLookup> lookups = {
      {"CGovernmentPositionTrigger", Finder(DEFINITION_GOVERNMENT_POSITION), VALUE,
       MakeWith<CGovernmentPositionTrigger, CGovernmentPosition>()},
      {"CBuildingTrigger", Finder(DEFINITION_BUILDING), VALUE, MakeWith<CBuildingTrigger, CBuilding>()},
      {"CAllOrganisationPopularityTrigger", Finder(DEFINITION_IDEOLOGY), BLOCK,
       MakeWith<CAllOrganisationPopularityTrigger, CIdeology>()},
      {"CPolicyTrigger", Finder(DEFINITION_POLICY_GROUP), VALUE, MakeWith<CPolicyTrigger, CPoliticsGroup>()},
      {"CTechnologyTrigger", Finder(DEFINITION_TECHNOLOGY), VALUE, MakeWith<CTechnologyTrigger, CTechnology>()},
      {"CRegionScopeTrigger", Finder(DEFINITION_REGION), BLOCK, MakeWith<CRegionScopeTrigger, CRegion>()},
      {"CSubUnitTrigger", Finder(DEFINITION_SUB_UNIT), VALUE, MakeWith<CSubUnitTrigger, CSubUnitDefinition>()},
      {"CLawTrigger", Finder(DEFINITION_LAW_GROUP), VALUE, MakeWith<CLawTrigger, CPoliticsGroup>()},
      {"CContextTrigger", FindScopeWord, BLOCK,
       [](const void*, const ScriptReader& reader) -> std::unique_ptr<CTrigger>
       { return std::make_unique<CContextTrigger>(reader.GetKeyToken()); }},
      {"CNIdeaTrigger", Finder(DEFINITION_IDEA_GROUP), VALUE, MakeWith<CNIdeaTrigger, CPoliticsGroup>()},
      // A prefix without the key of a type is reported as the factory reports an unknown key, and dropped.
      {"CTotalAmountOfUnitTrigger", FindUnitCount, VALUE,
       [](const void*, const ScriptReader& reader) -> std::unique_ptr<CTrigger>
       {
         // Skips the 13 characters of the prefix, so "num_of_units_abc" asks for the type "abc".
         // Moving the pointer stays within the text because FindUnitCount has already matched the
         // whole prefix.
         const CSubUnitDefinition* type =
             GetSubUnitDataBase()->GetSubUnit(CString(reader.GetKeyToken().GetText() + UNIT_COUNT_PREFIX_LENGTH));
         // Null here does not send the key on to another look-up. The search is over by now, so
         // the member is logged and dropped.
         return type != nullptr ? std::make_unique<CTotalAmountOfUnitTrigger>(*type) : nullptr;
       }},
  };
  return lookups;
}

// The shared table of look-ups, built on first use like the keywords. SetTriggerLookup replaces
// rows in place and the number of rows stays the same, so the index of a look-up keeps its meaning
// even when the row behind it has been exchanged.
std::vector<STriggerLookup>& Lookups()
{
  static std::vector<STriggerLookup> lookups = MakeLookups();
  return lookups;
}

// Joins the two pieces of text around the key and adds the place. With "Unknown trigger-type " and
// " in " the key abc gives "Unknown trigger-type abc in ", then the file name, " Line: " and the
// line number. The spaces come from the pieces, so callers must include them. It should run while
// the reader still stands on the member, since key and line are taken from it.
void LogAtMember(const ScriptReader& reader, const char* before, const char* after)
{
  KLOG(LOG_ERROR) << before << reader.GetKeyToken().GetText() << after << reader.GetFileName()
                  << " Line: " << reader.GetLine() << std::endl;
}
} // namespace

// Gives the live table and not a snapshot: a creator exchanged later through SetTriggerCreator
// shows up in a reference obtained earlier.
const std::vector<STriggerKeyword>& GetTriggerKeywords() { return Keywords(); }

// Finds a row in two steps, id to position and position to row, without searching. A null result
// means that the id is no keyword of the table. It does not tell whether the condition can be
// built, for which the row's creator has to be tested as well.
const STriggerKeyword* FindTriggerKeyword(int32_t keyword)
{
  // Ids outside the static range are an ordinary case and not an error, for example a key that
  // names a definition. They must be stopped here because the index below is not range-checked.
  if (keyword < 0 || keyword > TOKEN_LAST_KEYWORD)
    return nullptr;
  const int16_t row = RowOfKeyword()[static_cast<size_t>(keyword)];
  return row >= 0 ? &Keywords()[static_cast<size_t>(row)] : nullptr;
}

// Exchanges how a keyword is built and returns the previous creator, so the caller can put it back
// with a second call. An empty result is ambiguous: either the keyword has no row and nothing was
// changed, or the row had no creator before. Passing an empty creator switches the condition off,
// and its members are then logged as unknown. No lock guards the table, so this must not run while
// another thread reads script.
TriggerCreator SetTriggerCreator(int32_t keyword, TriggerCreator create)
{
  // Besides refusing unknown ids, this protects the next statement, which would otherwise use an
  // id out of range or turn the -1 of a missing row into a huge index.
  if (FindTriggerKeyword(keyword) == nullptr)
    return nullptr;
  // Looks the row up again through Keywords() because FindTriggerKeyword gives out a pointer to
  // const.
  STriggerKeyword& row = Keywords()[static_cast<size_t>(RowOfKeyword()[static_cast<size_t>(keyword)])];
  // After the swap the parameter holds the old creator, which is what gets returned.
  std::swap(row.create, create);
  return create;
}

// The order of this list is the order of the search, and the positions in it are the indices that
// FindTriggerLookup returns and SetTriggerLookup takes.
const std::vector<STriggerLookup>& GetTriggerLookups() { return Lookups(); }

// Tries the look-ups from first to last and stops at the first that finds something, leaving that
// something in the output argument for the row's creator. A key that only the technology finder
// knows passes four rows in vain and returns 4. When none matches, the output is null and the
// result is TRIGGER_LOOKUP_COUNT, which is not a usable index and must be tested for before the
// table is accessed.
int32_t FindTriggerLookup(const ScriptToken& key, const void*& found)
{
  const std::vector<STriggerLookup>& lookups = Lookups();
  // The assignment inside the condition is intended: it stores the find and tests it at once. Each
  // failing row overwrites the output with null, so nothing from an earlier row is left behind.
  for (size_t lookup = 0; lookup < lookups.size(); ++lookup)
    if ((found = lookups[lookup].find(key)) != nullptr)
      return static_cast<int32_t>(lookup);
  return TRIGGER_LOOKUP_COUNT;
}

// Exchanges a whole row, with finder, form and creator, and returns the old one for putting back
// later. An index out of range changes nothing and returns an empty row. That empty row must not
// be installed elsewhere: FindTriggerLookup calls every finder it reaches without testing it, so a
// replacement needs one that can be called. An empty creator, on the other hand, is allowed and
// makes matching keys count as unknown.
STriggerLookup SetTriggerLookup(int32_t lookup, STriggerLookup replacement)
{
  if (lookup < 0 || lookup >= TRIGGER_LOOKUP_COUNT)
    return {};
  std::swap(Lookups()[static_cast<size_t>(lookup)], replacement);
  return replacement;
}

// Expects the reader to stand on a member whose key, equals sign and value tokens are already
// read; the id passed in is that of the key. The condition is made first, then the form is
// checked, and only then does the child join the block, so a refused member leaves the block as it
// was. Each failure writes one log line and returns normally, so the members after it can still be
// read.
void ReadTriggerMember(CGroupTrigger& block, ScriptReader& reader, int32_t key)
{
  // Only a starting value: whenever a condition gets built, the row that built it has set the form
  // before.
  ETriggerForm form = VALUE;
  std::unique_ptr<CTrigger> condition;
  // A keyword of the table is always the keyword, built or not.
  if (const STriggerKeyword* row = FindTriggerKeyword(key))
  {
    form = row->form;
    // A missing creator leaves the condition empty and leads to the "Unknown trigger-type" line
    // below. The look-ups are not tried as a substitute, even if a definition has the same name as
    // the keyword.
    if (row->create)
      condition = row->create(reader);
  }
  else
  {
    const void* found = nullptr;
    const int32_t lookup = FindTriggerLookup(reader.GetKeyToken(), found);
    // This test has to come before the table is accessed, since the value for "no match" lies one
    // past the last row.
    if (lookup < TRIGGER_LOOKUP_COUNT)
    {
      const STriggerLookup& match = Lookups()[static_cast<size_t>(lookup)];
      form = match.form;
      // The creator may still return null although the look-up matched, as happens for a unit
      // count prefix followed by an unknown type. That case and a missing creator both end in the
      // same log line as a key nobody recognises.
      if (match.create)
        condition = match.create(found, reader);
    }
  }
  // What is not read here, a block included, is passed over whole by the block's reading.
  if (!condition)
    return LogAtMember(reader, "Unknown trigger-type ", " in ");
  const bool isBlock = reader.GetValueToken().IsType(TOKEN_OPEN_BLOCK);
  // The condition already exists here but still belongs to the local pointer, so returning
  // destroys it and the block never sees it.
  if (form == BLOCK && !isBlock)
    return LogAtMember(reader, "Trigger-type ", " wants a block in ");
  // Two mistakes are caught together: a block where a single value belongs, and a key without an
  // equals sign, for which the equals token has the type TOKEN_NONE. The equals sign is asked for
  // with values only; for the BLOCK form the opening of the block is enough.
  if (form == VALUE && (isBlock || reader.GetEqualsToken().IsType(TOKEN_NONE)))
    return LogAtMember(reader, "Trigger-type ", " wants a value in ");
  // Ownership passes to the block, and the local pointer is empty from here on, so the child can
  // be reached only through the returned reference. It is added before its content is read, which
  // means a child whose content turns out to be faulty stays in the block.
  CTrigger& child = block.AddChild(std::move(condition));
  // Follows the form and not the token, though after the two checks above they agree. A block
  // condition consumes its members through the reader, while a value condition gets just the one
  // token that has already been read.
  if (form == BLOCK)
    reader.ReadObject(child);
  else
    child.ReadValue(reader.GetValueToken());
}
