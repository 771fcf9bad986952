// The keys of the defines, section by section in slot order: the slot order is the order of the keyword
// form and of the enums below; the Lua table is searched by key name. KEY(name) is a slot read from the
// Lua key of that name, NONE(name) a slot without a key, which stays 0.
#pragma once

#include <cstdint>

// Keeps one name list per defines section and expands it into an enum, so slot numbers, slot count
// and the array sizes in CDefines come from the same lines. A list is a macro that takes two
// macros as arguments and applies one of them to the names in turn, so it holds no numbers itself.
// The enums pass one macro for both arguments, which gives keyed and unkeyed lines a number alike.
// The lists must stand above the enums, because the preprocessor has to know them before it can
// expand them. Dates and texts are separate members of CDefines and have no slot here.
#define KESTREL_DEFINES_COUNTRY(KEY, NONE)                                                                             \
  KEY(CORE_LOSE)                                                                                                       \
  KEY(CORE_GAIN)                                                                                                       \
  KEY(YEARS_OF_NATIONALISM)                                                                                            \
  KEY(YEARS_UNTIL_BROKEN)                                                                                              \
  KEY(REBEL_ACCEPTANCE_MONTHS)                                                                                         \
  KEY(ELECTION_RANDOMNESS)                                                                                             \
  KEY(ELECTION_MINISTER_DISSENT_PENALTY)                                                                               \
  KEY(MAX_NUMBER_OF_SPIES)                                                                                             \
  KEY(SPY_DETECTION_CHANCE)                                                                                            \
  KEY(SPY_MISSION_CHANGE_DAYS)                                                                                         \
  KEY(SPY_CONNECTION_DETECTION_CHANCE)                                                                                 \
  KEY(SPY_BASE_CONNECTION_DETECTION_CHANCE)                                                                            \
  KEY(SPY_UNIT_DETECTION_CHANCE)                                                                                       \
  KEY(SPY_INTEL_MISSION_BONUS)                                                                                         \
  KEY(SPY_PARTY_ORGANIZATION_BOOST)                                                                                    \
  KEY(NO_MISSION_SPY_DETECTION_MULTIPLIER)                                                                             \
  KEY(SPY_MISSION_LENGTH)                                                                                              \
  KEY(SPY_SKILL_ADD_CHANCE)                                                                                            \
  KEY(BASE_TECH_DECAY)                                                                                                 \
  KEY(MAX_TECH_ABILITY)                                                                                                \
  KEY(NUKE_DISSENT_IMPACT)                                                                                             \
  KEY(NUKE_IMPACT_SCALE)                                                                                               \
  KEY(MOBILIZE_THREAT_IMPACT)                                                                                          \
  KEY(SPY_THREAT_INCREASE_ACTION)                                                                                      \
  KEY(POPULARITIY_RANDOMNESS)                                                                                          \
  KEY(PARTY_POP_CHANGE_RATE)                                                                                           \
  KEY(MOBILIZATION_BONUS_DAYS)                                                                                         \
  KEY(DEMOBILIZATION_FACTOR)                                                                                           \
  KEY(NUMBER_OF_VICTORY_CONDITIONS)                                                                                    \
  KEY(VICTORY_CONDITIONS_TO_WIN)                                                                                       \
  KEY(VALHALLA_DISSENT_RATIO)                                                                                          \
  KEY(DISSENT_NONLINEAR_OFFSET)                                                                                        \
  KEY(DISSENT_NONLINEAR_VALUE)                                                                                         \
  KEY(DISSENT_INCREASE_MAX)                                                                                            \
  KEY(DISSENT_DECREASE_MAX)                                                                                            \
  KEY(SPY_POINT_ANNUAL_GAIN)                                                                                           \
  KEY(MAX_SPY_CARDS)                                                                                                   \
  KEY(SPY_CARD_COST)                                                                                                   \
  KEY(SPY_DEPLOYMENT_COOLDOWN)                                                                                         \
  KEY(SPY_CARDS_COUNTRY_COOLDOWN)                                                                                      \
  KEY(SPY_CARDS_ACTION_COOLDOWN)                                                                                       \
  KEY(GUERRILLAS_RR_DURATION)                                                                                          \
  KEY(GUERRILLAS_BASE_REBEL_DURATION)                                                                                  \
  KEY(GUERRILLAS_ESTIMATE_REBEL_TIME)                                                                                  \
  KEY(SPYLEVEL_VISIBLE)                                                                                                \
  KEY(SPYLEVEL_NAME)                                                                                                   \
  KEY(SPYLEVEL_MISSION)                                                                                                \
  KEY(SPYLEVEL_PROGRESS)                                                                                               \
  KEY(SPYLEVEL_SENDER)                                                                                                 \
  KEY(MAXLEVEL_TECHNOLOGY)

#define KESTREL_DEFINES_ECONOMY(KEY, NONE)                                                                             \
  KEY(CONVOY_BUILD_COST)                                                                                               \
  KEY(CONVOY_BUILD_TIME)                                                                                               \
  KEY(ESCORT_BUILD_COST)                                                                                               \
  KEY(ESCORT_BUILD_TIME)                                                                                               \
  KEY(BUILDING_REPAIR_SPEED)                                                                                           \
  KEY(THREAT_FROM_CONVOYS_MODIFIER)                                                                                    \
  KEY(CONVOY_CONSTRUCTION_SIZE)                                                                                        \
  KEY(MAX_DAILY_TRADE)                                                                                                 \
  KEY(CONVOY_PATH_LENGTH_MULT)                                                                                         \
  KEY(CONVOY_TRADE_WEIGHT_MULT)                                                                                        \
  KEY(CONVOY_LEASING_COST)                                                                                             \
  KEY(GLOBAL_TRANSPORT_CAPACITY)                                                                                       \
  KEY(OWNED_PROVINCE_REPAIR)                                                                                           \
  KEY(CONTROLLED_PROVINCE_REPAIR)                                                                                      \
  KEY(MP_MONEY_COST)                                                                                                   \
  KEY(EQP_MONEY_COST)                                                                                                  \
  KEY(TECHCOST_A)                                                                                                      \
  KEY(TECHCOST_B)                                                                                                      \
  KEY(TECHCOST_PERCENT)                                                                                                \
  KEY(RESEARCH_STEP_BELOW_AVERAGE)                                                                                     \
  KEY(RESEARCH_STEP_NORMAL)                                                                                            \
  KEY(RESEARCH_STEP_ABOVE_AVERAGE)                                                                                     \
  KEY(RESEARCH_STEP_FAST)                                                                                              \
  KEY(SPIES_DAILY)                                                                                                     \
  KEY(MONEY_SUPPLY_COST)                                                                                               \
  KEY(FACTORIES_PER_REGION)                                                                                            \
  KEY(FUEL_DECAY)                                                                                                      \
  KEY(URANIUM_DECAY)                                                                                                   \
  KEY(SPIES_DECAY)                                                                                                     \
  KEY(FUEL_STOCKPILE_FACTOR)                                                                                           \
  KEY(URANIUM_STOCKPILE_FACTOR)                                                                                        \
  KEY(SPIES_STOCKPILE_FACTOR)                                                                                          \
  KEY(UNITS_GOODS_USAGE)                                                                                               \
  KEY(MAX_STOCK_FUEL_FACTOR)                                                                                           \
  KEY(MAX_STOCK_SUPPLIES_FACTOR)                                                                                       \
  KEY(STOCK_DECAY_ABOVE_LIMIT)                                                                                         \
  KEY(UPKEEP_COST)                                                                                                     \
  KEY(MARKET_TRANSACTIONS_FACTOR)                                                                                      \
  KEY(DEFAULT_DI_VALUE)                                                                                                \
  KEY(DEFAULT_TAX_PCT)                                                                                                 \
  KEY(SERVICES_INCOME_SCALE)                                                                                           \
  KEY(DI_SCALE)                                                                                                        \
  KEY(TAX_DI_EFFECT)                                                                                                   \
  KEY(PROVINCE_UPKEEP_FACTOR)                                                                                          \
  KEY(IMPORT_PRICE_FACTOR)                                                                                             \
  KEY(CONSUMPTION_FACTOR)                                                                                              \
  KEY(INFRA_BUDGET)                                                                                                    \
  KEY(INFRA_DAMAGE_TIME)                                                                                               \
  KEY(DVI_BASE_TIME)                                                                                                   \
  KEY(DVI_UPDATE_DAYS)                                                                                                 \
  KEY(ECONOMYAI_MONEY_LIMIT)                                                                                           \
  KEY(PRICE_TWEAKER_WORKFORCE)                                                                                         \
  KEY(LOCAL_SUPPLY_PRICE_FACTOR)                                                                                       \
  KEY(WORKERS_MIGRATION_RATE)                                                                                          \
  KEY(RESEARCH_COST_CAP)                                                                                               \
  KEY(RESEARCH_TIME_CAP)                                                                                               \
  KEY(POP_DEATH_RATE)                                                                                                  \
  KEY(POP_TIMEBASE)                                                                                                    \
  KEY(POP_NSTEPSIZE)                                                                                                   \
  KEY(POP_BABY)

// With 185 names this is the longest list, and its related groups are not laid out alike. For air
// combat the critical hit multiplier comes before the chance (slots 116 and 117), while for naval
// combat the chance comes first (127 and 128). Land combat has organisation before strength for
// the dice sizes (108, 109) but strength first for the damage modifiers (112, 113). No fixed
// offset leads from an entry of one group to its counterpart in another, so take slots by
// enumerator. When sorting or tidying, remember that a moved line is a renumbered slot.
#define KESTREL_DEFINES_MILITARY(KEY, NONE)                                                                            \
  KEY(POPULATION_MANPOWER)                                                                                             \
  KEY(MAX_MANPOWER)                                                                                                    \
  KEY(HISTORICAL_MODEL_MAX)                                                                                            \
  KEY(HISTORICAL_AIR_MODEL_MAX)                                                                                        \
  KEY(HISTORICAL_LAND_MODEL_MAX)                                                                                       \
  KEY(HISTORICAL_NAVY_MODEL_MAX)                                                                                       \
  KEY(BASE_CHANCE_TO_AVOID_HIT)                                                                                        \
  KEY(CHANCE_TO_AVOID_HIT_AT_NO_DEF)                                                                                   \
  KEY(RIVER_CROSSING_PENALTY)                                                                                          \
  KEY(AMPHIBIOUS_LANDING_PENALTY)                                                                                      \
  KEY(PARADROP_PENALTY)                                                                                                \
  KEY(MULTIPLE_COMBATS_PENALTY)                                                                                        \
  KEY(ENVELOPMENT_PENALTY)                                                                                             \
  KEY(ENCIRCLED_PENALTY)                                                                                               \
  KEY(DIG_IN_FACTOR)                                                                                                   \
  KEY(COMBAT_SUPPLY_LACK_IMPACT)                                                                                       \
  KEY(COMBAT_DISSENT_IMPACT)                                                                                           \
  KEY(COMBINED_ARMS_BONUS)                                                                                             \
  KEY(SUPPLY_TAX)                                                                                                      \
  KEY(SUPPLYPOOL_DAYS)                                                                                                 \
  KEY(SUPPLY_SAME_AREA_DIST_CUTOFF)                                                                                    \
  KEY(PARASUPPLYPOOL_DAYS)                                                                                             \
  KEY(RADAR_RANGE)                                                                                                     \
  KEY(BASE_RADIO_STRENGTH)                                                                                             \
  KEY(EXP_GAIN_LAND)                                                                                                   \
  KEY(EXP_GAIN_NAVAL)                                                                                                  \
  KEY(EXP_GAIN_AIR)                                                                                                    \
  KEY(EXP_GAIN_DIV)                                                                                                    \
  KEY(EXP_GAIN_LEADER)                                                                                                 \
  KEY(PRIDE_BONUS_EXP)                                                                                                 \
  KEY(PRIDE_BASE_REDESIGNATION_DISSENT)                                                                                \
  KEY(LAND_SPEED_MODIFIER)                                                                                             \
  KEY(NAVAL_SPEED_MODIFIER)                                                                                            \
  KEY(AIR_SPEED_MODIFIER)                                                                                              \
  KEY(MINIMUM_STRENGTH)                                                                                                \
  KEY(BRIGADES_IN_DIVISION)                                                                                            \
  KEY(MINIMUM_DEPLOY)                                                                                                  \
  KEY(COMBAT_LEADER_IMPACT)                                                                                            \
  KEY(COMBAT_MOVEMENT_SPEED)                                                                                           \
  KEY(COMBAT_PUSHBACK_DAMAGE)                                                                                          \
  KEY(COMBAT_PUSHBACK_CHANCE_FOR_DAMAGE)                                                                               \
  KEY(UNIT_ATTACK_DELAY)                                                                                               \
  KEY(UNIT_ATTACK_DELAY_MODIFY)                                                                                        \
  KEY(PARATROOP_MISSION_DELAY)                                                                                         \
  KEY(PARATROOP_DROP_ORG_MULT)                                                                                         \
  KEY(PARATROOP_MISSION_ORG_REQ)                                                                                       \
  KEY(UNIT_DIGIN_CAP)                                                                                                  \
  KEY(BOMB_STRATEGIC_RESOURCES)                                                                                        \
  KEY(BOMB_STRATEGIC_PRODUCTION)                                                                                       \
  KEY(BOMB_STRATEGIC_BUILDINGS)                                                                                        \
  KEY(OFFICER_COMBAT_LOSS)                                                                                             \
  KEY(AGGRESSIVE_ORGANISATION_LIMIT)                                                                                   \
  KEY(DEFENSIVE_ORGANISATION_LIMIT)                                                                                    \
  KEY(PASSIVE_ORGANISATION_LIMIT)                                                                                      \
  KEY(AGGRESSIVE_STRENGTH_LIMIT)                                                                                       \
  KEY(DEFENSIVE_STRENGTH_LIMIT)                                                                                        \
  KEY(PASSIVE_STRENGTH_LIMIT)                                                                                          \
  KEY(LAND_COMBAT_THREAT_IMPACT)                                                                                       \
  KEY(NAVAL_COMBAT_THREAT_IMPACT)                                                                                      \
  KEY(AIR_COMBAT_THREAT_IMPACT)                                                                                        \
  KEY(BOMBING_THREAT_IMPACT)                                                                                           \
  KEY(LAND_DOCTRINE_INCREASE)                                                                                          \
  KEY(NAVAL_DOCTRINE_INCREASE)                                                                                         \
  KEY(AIR_DOCTRINE_INCREASE)                                                                                           \
  KEY(BOMBING_DOCTRINE_INCREASE)                                                                                       \
  KEY(MOMENTUM_BATTLES_WON)                                                                                            \
  KEY(MOMENTUM_EFFECT_DAYS)                                                                                            \
  KEY(MORALE_SCALE0)                                                                                                   \
  KEY(MORALE_SCALE1)                                                                                                   \
  KEY(MORALE_SCALE2)                                                                                                   \
  KEY(MORALE_SCALE3)                                                                                                   \
  KEY(MORALE_SCALE4)                                                                                                   \
  KEY(INTERBRANCH_SCALE1)                                                                                              \
  KEY(SUPPLYSTOCK_REPLENISH_RATE)                                                                                      \
  KEY(MAX_UNIT_SUPPLY_STOCK)                                                                                           \
  KEY(MILITIA_DRAFT_NATIONAL_UNITY_LOST)                                                                               \
  KEY(MILITIA_DRAFT_SUPPLY_COST)                                                                                       \
  KEY(MILITIA_DRAFT_MIN_MP)                                                                                            \
  KEY(MILITIA_POP_PER_UNIT)                                                                                            \
  KEY(MILITIA_MAX_UNITS_FACTOR)                                                                                        \
  KEY(GUERRILLA_SUPPORT_MONEY_COST)                                                                                    \
  KEY(REVOLT_CHANCE_RR_DIVISOR)                                                                                        \
  KEY(REVOLT_CHANCE_DIVISOR)                                                                                           \
  KEY(REVOLT_CHECKING_DISTANCE)                                                                                        \
  KEY(OFFENSIVE_SUPPLY_RATE)                                                                                           \
  KEY(OFFENSIVE_FUEL_RATE)                                                                                             \
  KEY(EQP_LOSS_SCALE)                                                                                                  \
  KEY(MP_LOSS_SCALE)                                                                                                   \
  KEY(ORG_LOSS_SCALE)                                                                                                  \
  KEY(AIR_INTELLIGENCE_EFFICIENCY)                                                                                     \
  KEY(MOMENTUM_INACTIVITY_DAYS)                                                                                        \
  KEY(LAND_DIMISHING_RETURN)                                                                                           \
  KEY(COMBAT_DIFFICULTY_IMPACT)                                                                                        \
  KEY(BASE_COMBAT_WIDTH)                                                                                               \
  KEY(ADDITIONAL_COMBAT_WIDTH)                                                                                         \
  KEY(RETREAT_PROGRESS)                                                                                                \
  KEY(BASE_NIGHT_PENALTY)                                                                                              \
  KEY(BASE_FORT_PENALTY)                                                                                               \
  KEY(BASE_STACKING_PENALTY)                                                                                           \
  KEY(RADAR_COMBAT_IMPACT)                                                                                             \
  KEY(COMBAT_EVENT_DURATION)                                                                                           \
  KEY(STRAT_RAIDER_FOUGHT_IMPACT)                                                                                      \
  KEY(STRAT_BOMBER_FOUGHT_IMPACT)                                                                                      \
  KEY(STRAT_AIR_RAIDER_FOUGHT_IMPACT)                                                                                  \
  KEY(STRAT_NO_ALLIES_HELP_PENALTY)                                                                                    \
  KEY(STRAT_ALLIES_HELP)                                                                                               \
  KEY(STRAT_BOMBING_PENALTY)                                                                                           \
  KEY(STRAT_CONVOY_DAMAGE)                                                                                             \
  KEY(LAND_COMBAT_ORG_DICE_SIZE)                                                                                       \
  KEY(LAND_COMBAT_STR_DICE_SIZE)                                                                                       \
  KEY(LAND_COMBAT_STR_ARMOR_ON_SOFT_DICE_SIZE)                                                                         \
  KEY(LAND_COMBAT_ORG_ARMOR_ON_SOFT_DICE_SIZE)                                                                         \
  KEY(LAND_COMBAT_STR_DAMAGE_MODIFIER)                                                                                 \
  KEY(LAND_COMBAT_ORG_DAMAGE_MODIFIER)                                                                                 \
  KEY(AIR_COMBAT_ORG_DICE_SIZE)                                                                                        \
  KEY(AIR_COMBAT_STR_DICE_SIZE)                                                                                        \
  KEY(AIR_COMBAT_CRITICAL_HIT_DAMAGE_MUL)                                                                              \
  KEY(AIR_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE)                                                                           \
  KEY(AIR_COMBAT_ORG_DAMAGE_MODIFIER)                                                                                  \
  KEY(AIR_COMBAT_STR_DAMAGE_MODIFIER)                                                                                  \
  KEY(AIR_COMBAT_NAV_SURPRISE_CHANCE)                                                                                  \
  KEY(AIR_COMBAT_NAV_SURPRISE_BONUS)                                                                                   \
  KEY(AIR_COMBAT_NAV_SURPRISE_ROUNDS)                                                                                  \
  KEY(AIR_COMBAT_CAG_ORG_DAMAGE_MOD)                                                                                   \
  KEY(AIR_COMBAT_CAG_STR_DAMAGE_MOD)                                                                                   \
  KEY(NAVAL_COMBAT_ORG_DICE_SIZE)                                                                                      \
  KEY(NAVAL_COMBAT_STR_DICE_SIZE)                                                                                      \
  KEY(NAVAL_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE)                                                                         \
  KEY(NAVAL_COMBAT_CRITICAL_HIT_DAMAGE_MUL)                                                                            \
  KEY(NAVAL_COMBAT_ORG_DAMAGE_MODIFIER)                                                                                \
  KEY(NAVAL_COMBAT_STR_DAMAGE_MODIFIER)                                                                                \
  KEY(NAVAL_COMBAT_SUB_SURPRISE_CHANCE)                                                                                \
  KEY(NAVAL_COMBAT_SUB_SURPRISE_BONUS)                                                                                 \
  KEY(NAVAL_COMBAT_SUB_SURPRISE_ROUNDS)                                                                                \
  KEY(AIR_COMBAT_ON_BOMBING)                                                                                           \
  KEY(BASE_PROXIMITY_BONUS)                                                                                            \
  KEY(INTERCEPT_ATTACK_BONUS)                                                                                          \
  KEY(AIR_SUP_DEFEND_BONUS)                                                                                            \
  KEY(SHORE_BOMBARDMENT_MOD)                                                                                           \
  KEY(SHORE_BOMBARDMENT_CAP)                                                                                           \
  KEY(AIR_STACKING_PENALTY)                                                                                            \
  KEY(NAVAL_STACKING_PENALTY)                                                                                          \
  KEY(NAVAL_STACK_POS_HULL_LIMIT)                                                                                      \
  KEY(NAVAL_STACK_POS_PENALTY_HULL_MULT)                                                                               \
  KEY(STRAT_REDEP_BASE_SPEED)                                                                                          \
  KEY(STRAT_REDEP_SUPPLY_MOD)                                                                                          \
  KEY(STRAT_REDEP_ORG_LOSS)                                                                                            \
  KEY(AIR_RANK_1)                                                                                                      \
  KEY(AIR_RANK_2)                                                                                                      \
  KEY(AIR_RANK_3)                                                                                                      \
  KEY(AIR_RANK_4)                                                                                                      \
  KEY(NAVAL_RANK_1)                                                                                                    \
  KEY(NAVAL_RANK_2)                                                                                                    \
  KEY(NAVAL_RANK_3)                                                                                                    \
  KEY(NAVAL_RANK_4)                                                                                                    \
  KEY(RADIO_CORPS_LEADER_DISTANCE)                                                                                     \
  KEY(RADIO_ARMY_LEADER_DISTANCE)                                                                                      \
  KEY(RADIO_ARMYGROUP_LEADER_DISTANCE)                                                                                 \
  KEY(RADIO_THEATHRE_LEADER_DISTANCE)                                                                                  \
  KEY(OWNED_AND_CONTROLLED_THROUGHPUT_CAP_BONUS)                                                                       \
  KEY(INFRA_THROUGHPUT_IMPACT)                                                                                         \
  KEY(SURPRISE_BONUS)                                                                                                  \
  KEY(AIR_SUPPLY_FACTOR)                                                                                               \
  KEY(UNIT_UPGRADE_COST)                                                                                               \
  KEY(UNIT_UPGRADE_TIME)                                                                                               \
  KEY(MAX_OFFICERS)                                                                                                    \
  KEY(LOW_ORG_REGAIN_BONUS)                                                                                            \
  KEY(INITIAL_UNIT_MANPOWER_STRENGTH)                                                                                  \
  KEY(WALHALLA_DAMAGE_SCALE)                                                                                           \
  KEY(SURV_INTEL_HOURS)                                                                                                \
  KEY(PARTISAN_BASED_ATTRITION)                                                                                        \
  KEY(BUILDING_REDEPLOYMENT_TIME)                                                                                      \
  KEY(UNIT_BACKTOPOOL_TIME)                                                                                            \
  KEY(AWACS_BONUS)                                                                                                     \
  KEY(SILO_RELOADING_TIME)                                                                                             \
  KEY(GREATBATTLE_MP)                                                                                                  \
  KEY(GREATBATTLE_EQ)                                                                                                  \
  KEY(SUPPLYTRANSPORT_MININFRA)                                                                                        \
  KEY(UNIT_MANPOWER_REPLENISH)                                                                                         \
  KEY(EXP_NAVAL_FORCE_MAX_HULL)                                                                                        \
  KEY(MOTHBALL_NAVY_ORG)                                                                                               \
  KEY(MOTHBALL_AIR_ORG)                                                                                                \
  KEY(MOTHBALL_UPKEEP)                                                                                                 \
  KEY(MOTHBALL_SUPPLY)                                                                                                 \
  KEY(NAVAL_BASE_LOG_FACTOR)

// The two NONE lines hold slots 76 and 77, between NEUTRALITY_CHANCE_DEFENSIVE_WAR at 75 and
// YEARLY_DIPLO_POINT at 78. They take up two places in the keyword list, so the value of
// YEARLY_DIPLO_POINT is the 79th there. If the two lines were deleted, the seven names after them
// would move down by two, and a list written in the present order would put its 77th value into
// YEARLY_DIPLO_POINT. Turning a NONE into a KEY keeps the numbers and makes the Lua read look for
// a key of that name.
#define KESTREL_DEFINES_DIPLOMACY(KEY, NONE)                                                                           \
  KEY(WARDEC_BELIGERENCY)                                                                                              \
  KEY(WARDEC_WAR_DIPLOMACY_HIT)                                                                                        \
  KEY(WARDEC_DIPLO_COST)                                                                                               \
  KEY(JOIN_ALLIANCE_DIPLO_COST)                                                                                        \
  KEY(LEAVE_ALLIANCE_DIPLO_COST)                                                                                       \
  KEY(GUARANTEE_DIPLO_COST)                                                                                            \
  KEY(REVOKE_GUARANTEE_DIPLO_COST)                                                                                     \
  KEY(CALLALLY_DIPLO_COST)                                                                                             \
  KEY(NAP_INFLUENCE_COST)                                                                                              \
  KEY(PURCHASE_INFLUENCE_COST)                                                                                         \
  KEY(EMBARGO_DIPLO_COST)                                                                                              \
  KEY(MILACCESS_DIPLO_COST)                                                                                            \
  KEY(INFLUENCE_DIPLO_COST)                                                                                            \
  KEY(RELATION_INFLUENCE_COST)                                                                                         \
  KEY(JOINBLOCK_INFLUENCE_COST)                                                                                        \
  KEY(ALLIANCE_NEUTRALITY_LIMIT)                                                                                       \
  KEY(ALLIANCE_RELATION_CHANGE)                                                                                        \
  KEY(ALLIANCE_REJECT_RELATION_CHANGE)                                                                                 \
  KEY(GUARANTEE_NEUTRALITY_LIMIT)                                                                                      \
  KEY(NAP_RELATION_CHANGE)                                                                                             \
  KEY(LEAVE_NAP_RELATION_CHANGE)                                                                                       \
  KEY(NAP_JOIN_DIPLO_COST)                                                                                             \
  KEY(NAP_REJECT_RELATION_CHANGE)                                                                                      \
  KEY(LEAVE_NAP_DIPLO_COST)                                                                                            \
  KEY(LEAVE_NAP_THREAT_COST)                                                                                           \
  KEY(MILACC_ACCEPT_RELATION_CHANGE)                                                                                   \
  KEY(MILACC_DECLINE_RELATION_CHANGE)                                                                                  \
  KEY(MILACC_CANCEL_RELATION_CHANGE)                                                                                   \
  KEY(REVOKE_GUARANTEE_RELATION_CHANGE)                                                                                \
  KEY(DAYS_OF_INFLUENCE_RELATION_CHANGE)                                                                               \
  KEY(DAYS_OF_ALIGN_RELATION_CHANGE)                                                                                   \
  KEY(ALIGN_DIPLO_COST)                                                                                                \
  KEY(EMBARGO_RELATION_CHANGE)                                                                                         \
  KEY(EMBARGO_NETRALITY)                                                                                               \
  KEY(EMBARGO_THREAT_COST)                                                                                             \
  KEY(JOIN_FACTION_DIPLO_COST)                                                                                         \
  KEY(INVITE_FACTION_DIPLO_COST)                                                                                       \
  KEY(JOIN_FACTION_NEUTRALITY)                                                                                         \
  KEY(INVITE_FACTION_NEUTRALITY)                                                                                       \
  KEY(TRADE_RELATION_CHANGES)                                                                                          \
  KEY(TRADE_DIPLO_COST)                                                                                                \
  KEY(TRADE_CANCEL_DIPLO_COST)                                                                                         \
  KEY(TRADE_CANCEL_RELATION_COST)                                                                                      \
  KEY(EXPEDITION_DIPLO_COST)                                                                                           \
  KEY(EXPEDITION_RETURN_TIME)                                                                                          \
  KEY(EXPEDITION_RECLAIM_TIME)                                                                                         \
  KEY(LICENCE_DIPLO_COST)                                                                                              \
  KEY(SHARE_TECH_INFLUENCE_COST)                                                                                       \
  KEY(ALLOW_DEBT_DIPLO_COST)                                                                                           \
  KEY(REVOKE_DEBT_DIPLO_COST)                                                                                          \
  KEY(YEARS_TO_REPAY_DEBT)                                                                                             \
  KEY(INFLUENCE_UPKEEP)                                                                                                \
  KEY(REGULAR_CONSTRUCTION_THREAT_IMPACT)                                                                              \
  KEY(NEUT_INCREASE_DIFF_CONTINENT)                                                                                    \
  KEY(NEUT_REDUCTION_AT_CLAIMS)                                                                                        \
  KEY(NAP_EXPIRY_MONTHS)                                                                                               \
  KEY(NAP_UNBREAKABLE_MONTHS)                                                                                          \
  KEY(NAP_FORCE_BALANCE_RULE_MONTHS)                                                                                   \
  KEY(NAP_BREAK_FORCE_BALANCE_1)                                                                                       \
  KEY(NAP_BREAK_FORCE_BALANCE_2)                                                                                       \
  KEY(NAP_BREAK_FORCE_BALANCE_3)                                                                                       \
  KEY(SUPPORT_PARTY_DISSENT)                                                                                           \
  KEY(SUPPORT_PARTY_PCT)                                                                                               \
  KEY(SUPPORT_PARTY_LIMIT)                                                                                             \
  KEY(PEACE_INFAMY_PROVINCE)                                                                                           \
  KEY(PEACEGOAL_ANNEX)                                                                                                 \
  KEY(PEACEGOAL_PUPPET)                                                                                                \
  KEY(PEACEGOAL_HUMILIATE)                                                                                             \
  KEY(PEACEGOAL_DISARM)                                                                                                \
  KEY(PEACEGOAL_MIL_ACCESS)                                                                                            \
  KEY(MAJOR_NATIONS)                                                                                                   \
  KEY(BASE_CHANCE_SPY_MISSION)                                                                                         \
  KEY(DIPLOMATIC_VOTING_SCALE)                                                                                         \
  KEY(NEUTRALITY_CHANCE_ACCESS)                                                                                        \
  KEY(NEUTRALITY_CHANCE_DOW)                                                                                           \
  KEY(NEUTRALITY_CHANCE_DEFENSIVE_WAR)                                                                                 \
  NONE(SLOT_76)                                                                                                        \
  NONE(SLOT_77)                                                                                                        \
  KEY(YEARLY_DIPLO_POINT)                                                                                              \
  KEY(PRESTIGE_POINT_SCALE)                                                                                            \
  KEY(NEGOTIATION_UNIT_MULTIPLIER)                                                                                     \
  KEY(VOTE_YES_NO_COST)                                                                                                \
  KEY(VOTE_ABSTAIN_COST)                                                                                               \
  KEY(VOTE_VETO_COST)                                                                                                  \
  KEY(TRUCE_DURATION)

// Eleven names, slots 0 to 10. Because the keyword form goes by position, the length of a list
// decides which slots it touches. One with nine values sets slots 0 to 8 and leaves
// LARGE_COUNTRY_IC and REPULSION_IC_FACTOR as they were, while one with thirteen fills the section
// and drops the last two values. A name added at the end is therefore harmless to older lists,
// which leave the new slot at the value it had. A name inserted higher up shifts the values of
// older lists by one from that point on.
#define KESTREL_DEFINES_ALIGNMENT(KEY, NONE)                                                                           \
  KEY(ALIGNMENT_INTERVAL)                                                                                              \
  KEY(RELATION_WEIGHT)                                                                                                 \
  KEY(IDEOLOGY_WEIGHT)                                                                                                 \
  KEY(PROXIMITY_WEIGHT)                                                                                                \
  KEY(REVANCHISM_WEIGHT)                                                                                               \
  KEY(THREAT_WEIGHT)                                                                                                   \
  KEY(REPULSION_WEIGHT)                                                                                                \
  KEY(FACTION_JOIN_DIST)                                                                                               \
  KEY(WAR_THREAT)                                                                                                      \
  KEY(LARGE_COUNTRY_IC)                                                                                                \
  KEY(REPULSION_IC_FACTOR)

// The slots of this section are whole province ids, kept in an int32_t array and not as
// fixed-point values like the other seven sections. CDefines::GetValue answers 0 for this section
// whatever the slot, so read them with GetMapProvince. The names come in pairs, a passage followed
// at once by its blocker: SUEZ is 0 and SUEZ_BLOCKER 1, GIBRALTAR is 8 and GIBRALTAR_BLOCKER 9. A
// new passage should be added at the end as a pair, which keeps the even and odd pattern and
// leaves the ten present numbers alone.
#define KESTREL_DEFINES_MAP(KEY, NONE)                                                                                 \
  KEY(SUEZ)                                                                                                            \
  KEY(SUEZ_BLOCKER)                                                                                                    \
  KEY(PANAMA)                                                                                                          \
  KEY(PANAMA_BLOCKER)                                                                                                  \
  KEY(BALTIC)                                                                                                          \
  KEY(BALTIC_BLOCKER)                                                                                                  \
  KEY(BLACKSEA)                                                                                                        \
  KEY(BLACKSEA_BLOCKER)                                                                                                \
  KEY(GIBRALTAR)                                                                                                       \
  KEY(GIBRALTAR_BLOCKER)

// The spelling of a name is part of the contract with the Lua script, as the table is searched by
// it and Lua keys are case-sensitive. Here the words are run together, as in MAXFROMEACHPRESSURE,
// except in the GFX_ names and their underscores. A name changed on one side alone makes the slot
// 0 after a Lua read, and so does a value written as a string in quotes. Neither case makes
// ReadFromLua answer false, so a reload still replaces the current defines, now with that 0 in
// them.
#define KESTREL_DEFINES_WEATHER(KEY, NONE)                                                                             \
  KEY(PRESSUREMIN)                                                                                                     \
  KEY(PRESSUREMAX)                                                                                                     \
  KEY(PRESSUREDEFAULT)                                                                                                 \
  KEY(PRESSURESTEP)                                                                                                    \
  KEY(PRESSUREREDUCTION)                                                                                               \
  KEY(PRESSUREPROPAGATION)                                                                                             \
  KEY(PRESSURETHRESHOLD)                                                                                               \
  KEY(MAXHUMIDITY)                                                                                                     \
  KEY(MINHUMIDITY)                                                                                                     \
  KEY(MAXFROMEACHPRESSURE)                                                                                             \
  KEY(HIGHTEMPERATUREATTRITIONTHRESHOLD)                                                                               \
  KEY(LOWTEMPERATUREATTRITIONTHRESHOLD)                                                                                \
  KEY(WINDATTRITIONTHRESHOLD)                                                                                          \
  KEY(CLOUDCOVERAGETEMPERATUREDROP)                                                                                    \
  KEY(LANDRAINIMPACTMODIFIER)                                                                                          \
  KEY(LANDRAINIMPACTCAP)                                                                                               \
  KEY(LANDLOWTEMPERATURETHRESHOLD)                                                                                     \
  KEY(LANDLOWTEMPERATUREIMPACT)                                                                                        \
  KEY(LANDHIGHTEMPERATURETHRESHOLD)                                                                                    \
  KEY(LANDHIGHTEMPERATUREIMPACT)                                                                                       \
  KEY(AIRLOWTEMPERATURETHRESHOLD)                                                                                      \
  KEY(AIRLOWTEMPERATUREIMPACT)                                                                                         \
  KEY(AIRHIGHTEMPERATURETHRESHOLD)                                                                                     \
  KEY(AIRHIGHTEMPERATUREIMPACT)                                                                                        \
  KEY(AIRWINDSPEEDMODIFIER)                                                                                            \
  KEY(AIRCLOUDMODIFIER)                                                                                                \
  KEY(AIRRAINMODIFIER)                                                                                                 \
  KEY(BOMBLOWTEMPERATURETHRESHOLD)                                                                                     \
  KEY(BOMBLOWTEMPERATUREIMPACT)                                                                                        \
  KEY(BOMBHIGHTEMPERATURETHRESHOLD)                                                                                    \
  KEY(BOMBHIGHTEMPERATUREIMPACT)                                                                                       \
  KEY(BOMBWINDSPEEDMODIFIER)                                                                                           \
  KEY(BOMBCLOUDMODIFIER)                                                                                               \
  KEY(BOMBRAINMODIFIER)                                                                                                \
  KEY(NAVALWINDSPEEDMODIFIER)                                                                                          \
  KEY(NAVALRAINMODIFIER)                                                                                               \
  KEY(MUDDYNESSMOVEMENTMODIFIER)                                                                                       \
  KEY(COLDMOVEMENTMODIFIER)                                                                                            \
  KEY(HOURLYFROZENINCREASE)                                                                                            \
  KEY(HOURLYTHAW)                                                                                                      \
  KEY(TEMPERATURECHANGESPEED)                                                                                          \
  KEY(WEATHERMOVEMENTDELAY)                                                                                            \
  KEY(LOWPRESSUREBASE)                                                                                                 \
  KEY(LOWPRESSUREOFFSET)                                                                                               \
  KEY(ALLOWEDTOFLYTHRESHOLD)                                                                                           \
  KEY(SPOTTINGCLOUDMODIFIER)                                                                                           \
  KEY(SPOTTINGRAINMODIFIER)                                                                                            \
  KEY(MUDDYNESSSUPPLYTAXMODIFIER)                                                                                      \
  KEY(FIRINGRANGEMODIFIER)                                                                                             \
  KEY(GFX_RAIN_LIMIT)                                                                                                  \
  KEY(GFX_SNOW_LIMIT)                                                                                                  \
  KEY(GFX_STORM_LIMIT)                                                                                                 \
  KEY(GFX_SNOW_STORM_LIMIT)                                                                                            \
  KEY(GFX_PARTIAL_CLOUD_LIMIT)                                                                                         \
  KEY(GFX_CLOUD_LIMIT)

// The order here is tied to the goods types, because CDefines::GetGoodsCost uses the goods type as
// the slot without converting it. Fuel is goods type 1, so FUEL must stay the second line. The
// four NONE lines keep the numbers 7 to 10 for goods that have no cost key in the Lua table.
// Deleting URANIUM, for example, would move SPIES from 9 to 8 and INCOMES from 10 to 9, and both
// would part from their goods types. Reordering needs the same change wherever the goods types are
// numbered.
#define KESTREL_DEFINES_GOODS_COST(KEY, NONE)                                                                          \
  KEY(SUPPLIES)                                                                                                        \
  KEY(FUEL)                                                                                                            \
  KEY(MONEY)                                                                                                           \
  KEY(CRUDE_OIL)                                                                                                       \
  KEY(METAL)                                                                                                           \
  KEY(ENERGY)                                                                                                          \
  KEY(RARE_MATERIALS)                                                                                                  \
  NONE(SATELLITES)                                                                                                     \
  NONE(URANIUM)                                                                                                        \
  NONE(SPIES)                                                                                                          \
  NONE(INCOMES)

// Slots of the country section, in the order of its list. The enum is unscoped, so a slot converts
// to int32_t by itself and can be handed straight to GetValue or used as an array index. The
// conversion does not work the other way: GetCountry and the matching GetDefine take an
// ECountryDefine, and passing an economy slot or a bare number to GetCountry does not compile.
// GetValue has no such check, as it takes two plain integers and relies on the caller to pair
// section and slot correctly.
enum ECountryDefine : int32_t
{
// The ## joins the prefix and the name into one identifier, so CORE_LOSE becomes
// DEFINE_COUNTRY_CORE_LOSE. The prefix is needed because the enumerators of an unscoped enum land
// in the surrounding scope, here the global one, where short names such as MONEY, FUEL or SUEZ
// from the lists could easily collide with others. The comma belongs to the macro because the list
// has no separators between its entries; without it, neighbouring enumerators would run together
// and the enum would not compile.
#define KESTREL_DEFINE_SLOT(name) DEFINE_COUNTRY_##name,
  // No entry is given a value, so numbering starts at 0 and goes up by one per line of the list.
  // CORE_LOSE becomes 0, CORE_GAIN 1 and MAXLEVEL_TECHNOLOGY, the 50th line, 49. The count
  // enumerator follows the last comma and takes the next number, 50, which is exactly the size
  // m_Country needs. It must stay last and without a value of its own: an enumerator put after the
  // list but before it would add an array element that has no line in the list.
  KESTREL_DEFINES_COUNTRY(KESTREL_DEFINE_SLOT, KESTREL_DEFINE_SLOT)
#undef KESTREL_DEFINE_SLOT
      DEFINE_COUNTRY_COUNT
};

// Slots of the economy section, read through CDefines::GetEconomy or the GetDefine overload for
// this type. The overload is chosen by the enum type alone, so
// GetDefine(DEFINE_ECONOMY_UPKEEP_COST) needs no section argument. It answers 0 while no defines
// are loaded, which looks the same as a slot whose real value is 0. Code that divides by such a
// value, or that runs before LoadDefines or after DestroyDefines, has to allow for that.
// GetDefines tells the cases apart, as it is null while there are none.
enum EEconomyDefine : int32_t
{
// The same helper name is used again with another prefix, which works because the block above ends
// with #undef. Defining a macro a second time with a different body while the first is still in
// force is an error in C++, so the #undef in these blocks cannot be left out. It also has to come
// after the list has been expanded: the helper is looked up where the list is used, and not where
// the list was defined. CONVOY_BUILD_COST becomes DEFINE_ECONOMY_CONVOY_BUILD_COST here.
#define KESTREL_DEFINE_SLOT(name) DEFINE_ECONOMY_##name,
  // CONVOY_BUILD_COST becomes 0, POP_BABY 59 and the count 60. A name entered twice in the list
  // gives two enumerators with the same identifier, so the compiler rejects it and a duplicate
  // cannot quietly take a second slot. The whole expansion counts as one source line, so the error
  // may point here and not at the entry in the list; look for the name in the message. The same
  // name in two different sections is no conflict, as the prefixes differ.
  KESTREL_DEFINES_ECONOMY(KESTREL_DEFINE_SLOT, KESTREL_DEFINE_SLOT)
#undef KESTREL_DEFINE_SLOT
      DEFINE_ECONOMY_COUNT
};

// Slots of the military section. The numbers are compiled into the code that uses them, so a
// change to the list means rebuilding what includes this header, along with CDefines, whose array
// takes its size from the count. The numbered families sit together: MORALE_SCALE0 to
// MORALE_SCALE4 are slots 67 to 71, AIR_RANK_1 to AIR_RANK_4 are 147 to 150 and NAVAL_RANK_1 to
// NAVAL_RANK_4 are 151 to 154. Stepping past the end of a family lands in the next entry without
// an error, so AIR_RANK_4 plus one is NAVAL_RANK_1.
enum EMilitaryDefine : int32_t
{
// The pasted result has to be a single valid identifier, which limits what a list can hold.
// Letters, digits and underscores work, so AIR_RANK_1 becomes DEFINE_MILITARY_AIR_RANK_1. A Lua
// key with a space, a dot or a hyphen could not be listed this way, although Lua itself allows
// such keys in a table. A digit at the front would pass here because the prefix comes before it. A
// digit within a name is only text and says nothing about the slot, as MORALE_SCALE0 is slot 67.
#define KESTREL_DEFINE_SLOT(name) DEFINE_MILITARY_##name,
  // POPULATION_MANPOWER becomes 0, NAVAL_BASE_LOG_FACTOR 184 and the count 185. To find the slot
  // of an entry by hand, count the lines of the list from 0, unkeyed ones included; this list has
  // none of those. In a debugger the enumerator names give the same answer faster. Putting a new
  // line above MORALE_SCALE0 would move it from 67 to 68 and raise the 117 entries after it by one
  // as well, with the count going to 186.
  KESTREL_DEFINES_MILITARY(KESTREL_DEFINE_SLOT, KESTREL_DEFINE_SLOT)
#undef KESTREL_DEFINE_SLOT
      DEFINE_MILITARY_COUNT
};

// Slots of the diplomacy section. The two unkeyed slots have enumerators like the others, so
// GetDiplomacy(DEFINE_DIPLOMACY_SLOT_76) compiles and simply yields 0 after a Lua load. Nothing in
// the enum marks them; GetDefinesKey answers null for them, and code that walks the section by key
// has to check for that before it uses the text. A walk runs from 0 up to but not including
// DEFINE_DIPLOMACY_COUNT, the number GetDefinesSlotCount stands for when the section is known only
// at run time.
enum EDiplomacyDefine : int32_t
{
// The names SLOT_76 and SLOT_77 go through the same pasting and become DEFINE_DIPLOMACY_SLOT_76
// and DEFINE_DIPLOMACY_SLOT_77. Their digits agree with their values only because 76 lines stand
// above the first of them. The compiler does not check this: with one more line above them,
// SLOT_76 would have the value 77 and the name would mislead. Whoever inserts or removes an entry
// higher up in the list should rename the two as well, or add new entries at the end, after
// TRUCE_DURATION.
#define KESTREL_DEFINE_SLOT(name) DEFINE_DIPLOMACY_##name,
  // Passing the helper for both arguments matters here, since this list has NONE lines. If an
  // empty macro were passed for NONE, the two lines would vanish from the enum: YEARLY_DIPLO_POINT
  // would become 76 and not 78, TRUCE_DURATION 82 and not 84, and the count 83 and not 85. The
  // enum would then disagree with a key table that keeps a null for those places, and the last
  // seven names would read their neighbours' values. WARDEC_BELIGERENCY is 0 in either case.
  KESTREL_DEFINES_DIPLOMACY(KESTREL_DEFINE_SLOT, KESTREL_DEFINE_SLOT)
#undef KESTREL_DEFINE_SLOT
      DEFINE_DIPLOMACY_COUNT
};

// Slots of the alignment section. This is the last of the five sections with a GetDefine overload
// of its own; those for the map, weather and goods costs have none. An enum of one type does not
// convert to another, so GetDefine with a slot of those three does not compile, which is better
// than silently reading a wrong section. The six entries whose names end in WEIGHT are slots 1 to
// 6, between ALIGNMENT_INTERVAL at 0 and FACTORY-free FACTION_JOIN_DIST at 7.
enum EAlignmentDefine : int32_t
{
// The comma after the last entry is needed too, as it separates REPULSION_IC_FACTOR from the count
// enumerator written by hand below the expansion. That is why the count line has no comma in front
// of it. If the count were removed, the enum would still compile, because C++ allows a trailing
// comma in an enumerator list, but m_Alignment in CDefines would lose its size. The helper takes
// the bare name, so the list must not put quotes around its entries.
#define KESTREL_DEFINE_SLOT(name) DEFINE_ALIGNMENT_##name,
  // ALIGNMENT_INTERVAL becomes 0, REPULSION_IC_FACTOR 10 and the count 11. The count has the
  // enum's own type, so GetAlignment(DEFINE_ALIGNMENT_COUNT) compiles although it names no slot.
  // GetValue treats 11 as outside the section and answers 0, so such a slip shows up as a zero
  // constant and not as a crash. The same holds for a loop that runs one step too far, with <= in
  // place of <, through GetValue.
  KESTREL_DEFINES_ALIGNMENT(KESTREL_DEFINE_SLOT, KESTREL_DEFINE_SLOT)
#undef KESTREL_DEFINE_SLOT
      DEFINE_ALIGNMENT_COUNT
};

// Slots of the map section, for CDefines::GetMapProvince. That method takes a plain int32_t and
// not this type, so the compiler accepts a slot of any section there: DEFINE_WEATHER_PRESSUREMAX
// is 1 and would answer the province of SUEZ_BLOCKER. A number outside 0 to 9 gives 0, the same
// answer as for a key the Lua table does not have. Callers should therefore treat 0 as no province
// set, and not go on to use it as an id.
enum EMapDefine : int32_t
{
// The slot prefix DEFINE_MAP_ and the section name DEFINES_MAP differ by one S, and both kinds of
// enumerator turn into int32_t without a cast. Mixing them up in a call that takes plain integers
// compiles: DEFINES_MAP is 5, and so is the slot DEFINE_MAP_BALTIC_BLOCKER. In the arguments of
// GetValue, GetDefinesKey and the like, the section with the S comes first and the slot without it
// second. The same pairing of prefixes applies to the other sections.
#define KESTREL_DEFINE_SLOT(name) DEFINE_MAP_##name,
  // SUEZ becomes 0, PANAMA 2, BALTIC 4, BLACKSEA 6, GIBRALTAR 8 and the count 10. The blocker of a
  // passage is its slot plus one, so for BLACKSEA it is 7. Going through the passages alone means
  // steps of two, from 0 while below the count, which visits 0, 2, 4, 6 and 8. An entry without a
  // partner put anywhere but at the end would break this for the pairs after it, since passages
  // there would then sit on odd slots.
  KESTREL_DEFINES_MAP(KESTREL_DEFINE_SLOT, KESTREL_DEFINE_SLOT)
#undef KESTREL_DEFINE_SLOT
      DEFINE_MAP_COUNT
};

// Slots of the weather section, read with CDefines::GetWeather on the object GetDefines answers.
// That pointer is null before the first load and after DestroyDefines, so the caller has to check
// it itself, unlike with the GetDefine overloads, which answer 0 then. A successful reload puts
// new defines in place of the current ones, so fetch the pointer again when needed and do not keep
// it across a reload. The slots themselves stay the same, as they are fixed when the program is
// built.
enum EWeatherDefine : int32_t
{
// An operand of ## is taken as it is spelled and is not expanded first. If some other header had a
// macro with the name of an entry, say FIRINGRANGEMODIFIER, the enumerator would still come out as
// DEFINE_WEATHER_FIRINGRANGEMODIFIER. The protection depends on the list handing the name directly
// to this helper. A further macro put in between, which passes the name on without ##, would let
// it expand on the way and produce a different identifier.
#define KESTREL_DEFINE_SLOT(name) DEFINE_WEATHER_##name,
  // PRESSUREMIN becomes 0, PRESSUREMAX 1, GFX_CLOUD_LIMIT 54 and the count 55. Minimum and maximum
  // do not stand in the same order throughout: for pressure the minimum comes first, while
  // MAXHUMIDITY is 7 and MINHUMIDITY 8. Someone who writes the keyword list by hand has to follow
  // this order exactly, since swapped values are still valid numbers and raise no error. The six
  // GFX_ limits close the section as slots 49 to 54.
  KESTREL_DEFINES_WEATHER(KESTREL_DEFINE_SLOT, KESTREL_DEFINE_SLOT)
#undef KESTREL_DEFINE_SLOT
      DEFINE_WEATHER_COUNT
};

// Slots of the goods cost section, equal in number to the goods types. GetGoodsCost takes an
// int32_t, so a goods type from elsewhere works without a cast, and so does one of these
// enumerators. A 0 from it has several possible meanings: a goods type without a cost key, such as
// 8 for URANIUM, a key missing from the Lua table, or a number outside the section, such as -1 or
// 11. A caller that needs to tell them apart can ask GetDefinesKey, which is null for the first
// and the last.
enum EGoodsCostDefine : int32_t
{
// The enumerator does not show whether its line was a KEY or a NONE: DEFINE_GOODS_COST_METAL and
// DEFINE_GOODS_COST_SPIES are built alike, though the Lua read fills only the first. The long
// prefix also keeps these names apart from similar ones in other sections, such as
// DEFINE_ECONOMY_FUEL_DECAY or DEFINE_ECONOMY_SPIES_DAILY. These are settings about the goods,
// while DEFINE_GOODS_COST_FUEL is the cost of the goods type itself.
#define KESTREL_DEFINE_SLOT(name) DEFINE_GOODS_COST_##name,
  // SUPPLIES becomes 0, RARE_MATERIALS 6, SATELLITES 7, INCOMES 10 and the count 11. Counting the
  // KEY lines alone would give 7, one array element for each priced goods type, and m_GoodsCost
  // would then end before goods type 7. With the NONE lines counted, the array has an element for
  // the eleven goods types 0 to 10. After this expansion the helper is undefined for the last
  // time, so files that include the header do not inherit the name.
  KESTREL_DEFINES_GOODS_COST(KESTREL_DEFINE_SLOT, KESTREL_DEFINE_SLOT)
#undef KESTREL_DEFINE_SLOT
      DEFINE_GOODS_COST_COUNT
};
