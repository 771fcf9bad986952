/*
 * Lists the kinds of command the program knows in one constant table and fills the shared
 * prototype table from it. A row holds the class name, the keyword as text and as a number, a
 * flag, and a function that makes an empty command of the kind. RegisterCommandPrototypes walks
 * the rows in order, calls each function that is there and hands the new object to the table from
 * GetCommandPrototypeTable; ClearCommandPrototypes empties that table again. The order of the rows
 * matters where two kinds share a keyword, and the rows themselves are never changed at run time.
 */
#include "commands/commandprototypes.h"

#include "commands/alliedobjectivecommand.h"
#include "commands/buildingcommands.h"
#include "commands/combatcommands.h"
#include "commands/chatmessage.h"
#include "commands/consolecommand.h"
#include "commands/controlcommands.h"
#include "commands/convoycommands.h"
#include "commands/countrycommands.h"
#include "commands/deploymentcommands.h"
#include "commands/economyautomationcommands.h"
#include "commands/economycommands.h"
#include "commands/espionagecommands.h"
#include "commands/flagcommands.h"
#include "commands/disbandcommands.h"
#include "commands/hqcommands.h"
#include "commands/leadercommands.h"
#include "commands/militiacommands.h"
#include "commands/missioncommand.h"
#include "commands/nuclearcommands.h"
#include "commands/occupationcommands.h"
#include "commands/plancommands.h"
#include "commands/policycommands.h"
#include "commands/politicscommands.h"
#include "commands/preparewarcommand.h"
#include "commands/productioncommands.h"
#include "commands/provincecommands.h"
#include "commands/provinceeconomycommand.h"
#include "commands/redeploycommand.h"
#include "commands/researchcommands.h"
#include "commands/setupcommands.h"
#include "commands/startaicommand.h"
#include "commands/statechecksumcommand.h"
#include "commands/structurecommands.h"
#include "commands/templatecommand.h"
#include "commands/templateunitcommand.h"
#include "commands/theatrecommands.h"
#include "commands/unitcommands.h"
#include "commands/unitordercommands.h"
#include "commands/vassalcommands.h"
#include "diplomacy/diplomaticactioncommand.h"
#include "diplomacy/organisationcommands.h"
#include "events/decisioncommand.h"
#include "events/eventcommands.h"
#include "events/victorycommand.h"
#include "lobby/banuser.h"
#include "lobby/channelcommands.h"
#include "lobby/chatreplies.h"
#include "lobby/gamecommands.h"
#include "lobby/gamelaunch.h"
#include "lobby/gameownership.h"
#include "lobby/gamelistreply.h"
#include "lobby/keepalive.h"
#include "lobby/listrequest.h"
#include "lobby/logincommands.h"
#include "lobby/servernotices.h"
#include "lobby/storedgames.h"
#include "lobby/updategamestatus.h"
#include "lobby/userlists.h"
#include "net/largefile.h"
#include "orders/battleplancommands.h"
#include "script/keywords.h"

#include <array>

namespace
{
// Makes an empty command of one kind and returns it through its base. Every instantiation has the
// same function type, so one column of the table can hold the address for kinds as different as
// CRetreatCommand and CQuit. A kind named in a row needs an accessible default constructor and
// CCommand as a base, or the row does not compile. The object has only its members' defaults: a
// CRetreatCommand made here has province 0 and no units, a CConstructBuildingCommand has amount 0
// and province -1. Such an object is a blank to be filled, not an order ready to execute.
template <class Kind> std::unique_ptr<CCommand> Create() { return std::make_unique<Kind>(); }

// Two kinds share "construct_single_unit": the ship's, registered later, is the one a received command becomes.
constexpr std::array<SCommandKind, GAME_COMMAND_KIND_COUNT + PROJECT_COMMAND_KIND_COUNT> COMMAND_KINDS = {{
    // The game's kinds (1-143 and 145), among them those of other subsystems: battle plans, decisions,
    // diplomatic actions, votes, event options and the cancelled mission.
    {"CBattlePlanSendCommand", "battle_plan_send", KEYWORD_BATTLE_PLAN_SEND, false, &Create<CBattlePlanSendCommand>},
    {"CBattlePlanDeleteCommand", "battle_plan_delete", KEYWORD_BATTLE_PLAN_DELETE, false,
     &Create<CBattlePlanDeleteCommand>},
    {"CRemoveAllBuildingsCommand", "remove_all_province_buildings", KEYWORD_REMOVE_ALL_PROVINCE_BUILDINGS,
     false, &Create<CRemoveAllBuildingsCommand>},
    {"CRemoveDeploymentCommand", "remove_deployment", KEYWORD_REMOVE_DEPLOYMENT, false, &Create<CRemoveDeploymentCommand>},
    {"CConstructBuildingCommand", "constructbuilding", KEYWORD_CONSTRUCTBUILDING, false,
     &Create<CConstructBuildingCommand>},
    {"CConstructEconomyBuildingCommand", "constructeconomybuilding", KEYWORD_CONSTRUCTECONOMYBUILDING, false,
     &Create<CConstructEconomyBuildingCommand>},
    {"CDemolishEconomyBuildingCommand", "demolisheconomybuilding", KEYWORD_DEMOLISHECONOMYBUILDING, false,
     &Create<CDemolishEconomyBuildingCommand>},
    {"CCancelSpecBuildingConstructionCommand", "canceleconomybuilding", KEYWORD_CANCELECONOMYBUILDING, false,
     &Create<CCancelSpecBuildingConstructionCommand>},
    {"CExpandEconomyBuildingCommand", "expandeconomybuilding", KEYWORD_EXPANDECONOMYBUILDING, false,
     &Create<CExpandEconomyBuildingCommand>},
    {"CSuspendEconomyBuildingCommand", "suspendeconomybuilding", KEYWORD_SUSPENDECONOMYBUILDING, false,
     &Create<CSuspendEconomyBuildingCommand>},
    {"CConstructUnitCommand", "buildunit", KEYWORD_BUILDUNIT, false, &Create<CConstructUnitCommand>},
    {"CConstructSingleUnitCommand", "construct_single_unit", KEYWORD_CONSTRUCT_SINGLE_UNIT, false, &Create<CConstructSingleUnitCommand>},
    {"CConstructShipCommand", "construct_single_unit", KEYWORD_CONSTRUCT_SINGLE_UNIT, false, &Create<CConstructShipCommand>},
    {"CCreateUnitCommand", "create_unit", KEYWORD_CREATE_UNIT, false, &Create<CCreateUnitCommand>},
    {"CCancelUnitConstructionCommand", "cancel_unit", KEYWORD_CANCEL_UNIT, false, &Create<CCancelUnitConstructionCommand>},
    {"CChangePriorityCommand", "priority", KEYWORD_PRIORITY, false, &Create<CChangePriorityCommand>},
    {"CChangeSerialCommand", "change_serial", KEYWORD_CHANGE_SERIAL, false, &Create<CChangeSerialCommand>},
    {"CUpgradeSerialCommand", "upgrade_serial", KEYWORD_UPGRADE_SERIAL, false, &Create<CUpgradeSerialCommand>},
    {"CDeployUnitCommand", "deploy_unit", KEYWORD_DEPLOY_UNIT, false, &Create<CDeployUnitCommand>},
    {"CConstructConvoyCommand", "construct_convoy", KEYWORD_CONSTRUCT_CONVOY, false,
     &Create<CConstructConvoyCommand>},
    {"CSetCountryControllerCommand", "set_controller", KEYWORD_SET_CONTROLLER, true,
     &Create<CSetCountryControllerCommand>},
    {"CClearAllControllersCommand", "clear_all_controllers", KEYWORD_CLEAR_ALL_CONTROLLERS, true,
     &Create<CClearAllControllersCommand>},
    {"CCreateConvoyCommand", "create_convoy", KEYWORD_CREATE_CONVOY, false,
     &Create<CCreateConvoyCommand>},
    {"CCancelConvoyCommand", "cancel_convoy", KEYWORD_CANCEL_CONVOY, false,
     &Create<CCancelConvoyCommand>},
    {"CChangeEscortsInConvoyCommand", "modify_escorts", KEYWORD_MODIFY_ESCORTS, false,
     &Create<CChangeEscortsInConvoyCommand>},
    {"CChangeTransportsInConvoyCommand", "modify_transports", KEYWORD_MODIFY_TRANSPORTS, false,
     &Create<CChangeTransportsInConvoyCommand>},
    {"CChangeResourcesInConvoyCommand", "change_resources_in_convoy", KEYWORD_CHANGE_RESOURCES_IN_CONVOY,
     false, &Create<CChangeResourcesInConvoyCommand>},
    {"CToggleAutoSupplyConvoysCommand", "auto_supply_convoy", KEYWORD_AUTO_SUPPLY_CONVOY, false,
     &Create<CToggleAutoSupplyConvoysCommand>},
    {"CToggleAutoResourceConvoysCommand", "auto_resource_convoy", KEYWORD_AUTO_RESOURCE_CONVOY, false,
     &Create<CToggleAutoResourceConvoysCommand>},
    {"CToggleAutoMaintainConvoysCommand", "auto_maintain_convoy", KEYWORD_AUTO_MAINTAIN_CONVOY, false,
     &Create<CToggleAutoMaintainConvoysCommand>},
    {"CCreateVassalCommand", "createvassal", KEYWORD_CREATEVASSAL, false, &Create<CCreateVassalCommand>},
    {"CLiberateCountryCommand", "liberate_country", KEYWORD_LIBERATE_COUNTRY, false,
     &Create<CLiberateCountryCommand>},
    {"CChangeProvinceNameCommand", "change_province_name", KEYWORD_CHANGE_PROVINCE_NAME, false,
     &Create<CChangeProvinceNameCommand>},
    {"CChangeMinisterCommand", "change_minister", KEYWORD_CHANGE_MINISTER, false, &Create<CChangeMinisterCommand>},
    {"COutlawPartyCommand", "outlaw_party", KEYWORD_OUTLAW_PARTY, false, &Create<COutlawPartyCommand>},
    {"CRecallPartyCommand", "recall_party", KEYWORD_RECALL_PARTY, false, &Create<CRecallPartyCommand>},
    {"CAlterTheatreCommand", "alter_theatre_command", KEYWORD_ALTER_THEATRE_COMMAND, false,
     &Create<CAlterTheatreCommand>},
    {"CAddTheatreCommand", "add_theatre_command", KEYWORD_ADD_THEATRE_COMMAND, false, &Create<CAddTheatreCommand>},
    {"CRemoveTheatreCommand", "remove_theatre_command", KEYWORD_REMOVE_THEATRE_COMMAND, false,
     &Create<CRemoveTheatreCommand>},
    {"CChangeLawCommand", "change_law", KEYWORD_CHANGE_LAW, false, &Create<CChangeLawCommand>},
    {"CChangeNIdeaCommand", "change_idea", KEYWORD_CHANGE_IDEA, false, &Create<CChangeNIdeaCommand>},
    {"CChangePolicyCommand", "change_policy", KEYWORD_CHANGE_POLICY, false, &Create<CChangePolicyCommand>},
    {"CChangeOccupationPolicyCommand", "change_occupation_policy", KEYWORD_CHANGE_OCCUPATION_POLICY, false,
     &Create<CChangeOccupationPolicyCommand>},
    {"CToggleMobilizationCommand", "mobilize", KEYWORD_MOBILIZE, false, &Create<CToggleMobilizationCommand>},
    {"CChangeTemplateCommand", "change_template", KEYWORD_CHANGE_TEMPLATE, false, &Create<CChangeTemplateCommand>},
    {"CSetFlagCommand", "set_country_flag", KEYWORD_SET_COUNTRY_FLAG, false, &Create<CSetFlagCommand>},
    {"CSetVariableCommand", "set_variable", KEYWORD_SET_VARIABLE, false, &Create<CSetVariableCommand>},
    {"CChooseVictoryConditionsCommand", "choose_victory_conditions", KEYWORD_CHOOSE_VICTORY_CONDITIONS, false,
     &Create<CChooseVictoryConditionsCommand>},
    {"CSetAlliedObjectiveCommand", "set_allied_objective", KEYWORD_SET_ALLIED_OBJECTIVE, false,
     &Create<CSetAlliedObjectiveCommand>},
    {"CBuyRandomSpyCommand", "buy_random_spy_command", KEYWORD_BUY_RANDOM_SPY_COMMAND, false, &Create<CBuyRandomSpyCommand>},
    {"CDisbandSpyCommand", "disband_spycard_command", KEYWORD_DISBAND_SPYCARD_COMMAND, false, &Create<CDisbandSpyCommand>},
    {"CNuclearAttackCommand", "nuclear_attack_command", KEYWORD_NUCLEAR_ATTACK_COMMAND, false, &Create<CNuclearAttackCommand>},
    {"CExecuteDecisionCommand", "execute_decision_command", KEYWORD_EXECUTE_DECISION_COMMAND, false,
     &Create<CExecuteDecisionCommand>},
    {"CDiplomaticActionCommand", "diplomaticactioncommand", KEYWORD_DIPLOMATICACTIONCOMMAND, false,
     &Create<CDiplomaticActionCommand>},
    {"CVoteCommand", "vote_command", KEYWORD_VOTE_COMMAND, false, &Create<CVoteCommand>},
    {"CVotingFinishedCommand", "voting_finished_command", KEYWORD_VOTING_FINISHED_COMMAND, false,
     &Create<CVotingFinishedCommand>},
    {"CCreateOrganisationActionCommand", "create_organisation_action_command",
     KEYWORD_CREATE_ORGANISATION_ACTION_COMMAND, false, &Create<CCreateOrganisationActionCommand>},
    {"CChangeInvestmentCommand", "change_investment", KEYWORD_CHANGE_INVESTMENT, false,
     &Create<CChangeInvestmentCommand>},
    {"CChangeStockCommand", "change_stock", KEYWORD_CHANGE_STOCK, false,
     &Create<CChangeStockCommand>},
    {"CStartResearchCommand", "start_research", KEYWORD_START_RESEARCH, false, &Create<CStartResearchCommand>},
    {"CStopResearchCommand", "stop_research", KEYWORD_STOP_RESEARCH, false, &Create<CStopResearchCommand>},
    {"CDraftMilitiaCommand", "draft_militia_command", KEYWORD_DRAFT_MILITIA_COMMAND, false,
     &Create<CDraftMilitiaCommand>},
    {"CSupportGuerrillasCommand", "send_guerrillas_command", KEYWORD_SEND_GUERRILLAS_COMMAND, false,
     &Create<CSupportGuerrillasCommand>},
    {"CChangeResearchInvestmentCommand", "change_research_investment", KEYWORD_CHANGE_RESEARCH_INVESTMENT,
     false, &Create<CChangeResearchInvestmentCommand>},
    {"CChangeResourceCommand", "change_resource_command", KEYWORD_CHANGE_RESOURCE_COMMAND, false,
     &Create<CChangeResourceCommand>},
    {"CChangeFinanceCommand", "change_finance_command", KEYWORD_CHANGE_FINANCE_COMMAND, false,
     &Create<CChangeFinanceCommand>},
    {"CSubsidizeCommand", "subsidize_command", KEYWORD_SUBSIDIZE_COMMAND, false,
     &Create<CSubsidizeCommand>},
    {"CChangeSpyPriority", "spy_priority", KEYWORD_SPY_PRIORITY, false, &Create<CChangeSpyPriority>},
    {"CChangeSpyMission", "spy_mission", KEYWORD_SPY_MISSION, false, &Create<CChangeSpyMission>},
    {"CChangeSatelliteMission", "satellite_mission", KEYWORD_SATELLITE_MISSION, false,
     &Create<CChangeSatelliteMission>},
    {"CSelectEventOptionCommand", "select_event_option", KEYWORD_SELECT_EVENT_OPTION, false,
     &Create<CSelectEventOptionCommand>},
    {"CStartGame", "startgame", KEYWORD_STARTGAME, true, &Create<CStartGame>},
    {"CLobbyStartGame", "lobby_startgame", KEYWORD_LOBBY_STARTGAME, true, &Create<CLobbyStartGame>},
    {"CQuit", "quit", KEYWORD_QUIT, true, &Create<CQuit>},
    {"CSelectBookmark", "selectbookmark", KEYWORD_SELECTBOOKMARK, true, &Create<CSelectBookmark>},
    {"CClearBookmark", "clearbookmark", KEYWORD_CLEARBOOKMARK, true, &Create<CClearBookmark>},
    {"CResetGame", "resetgame", KEYWORD_RESETGAME, true, &Create<CResetGame>},
    {"CSetGamePlayOptions", "setgameplayoptions", KEYWORD_SETGAMEPLAYOPTIONS, true,
     &Create<CSetGamePlayOptions>},
    {"CSetHistoryDate", "sethistoricaldate", KEYWORD_SETHISTORICALDATE, true, &Create<CSetHistoryDate>},
    {"CAddPlayer", "addplayer", KEYWORD_ADDPLAYER, true, &Create<CAddPlayer>},
    {"CStartAICommand", "ai_will_do", KEYWORD_AI_WILL_DO, false, &Create<CStartAICommand>},
    {"CSetArmyTheatrePrioritisedProvinces", "set_prioritised_provinces_armyai",
     KEYWORD_SET_PRIORITISED_PROVINCES_ARMYAI, false, nullptr},
    {"CPlayerConnected", "playerconnected", KEYWORD_PLAYERCONNECTED, true, &Create<CPlayerConnected>},
    {"CSetRandomSeed", "setrandom", KEYWORD_SETRANDOM, true, &Create<CSetRandomSeed>},
    {"CPauseGame", "pausegame", KEYWORD_PAUSEGAME, true, &Create<CPauseGame>},
    {"CAutosave", "doautosave", KEYWORD_DOAUTOSAVE, false, &Create<CAutosave>},
    {"CCreateLeaderCommand", "create_leader", KEYWORD_CREATE_LEADER, false, &Create<CCreateLeaderCommand>},
    {"CAssignLeaderCommand", "assign_leader", KEYWORD_ASSIGN_LEADER, false, &Create<CAssignLeaderCommand>},
    {"CPromoteLeaderCommand", "promote_leader", KEYWORD_PROMOTE_LEADER, false, &Create<CPromoteLeaderCommand>},
    {"CToggleLeaderMomentumCommand", "toggle_leader_momentum_command", KEYWORD_TOGGLE_LEADER_MOMENTUM_COMMAND,
     false, &Create<CToggleLeaderMomentumCommand>},
    {"CToggleAutoAssignLeadersCommand", "auto_assign_leaders", KEYWORD_AUTO_ASSIGN_LEADERS, false, &Create<CToggleAutoAssignLeadersCommand>},
    {"CConquerProvinceCommand", "conquercommand", KEYWORD_CONQUERCOMMAND, false,
     &Create<CConquerProvinceCommand>},
    {"CCancelMissionCommand", "cancel_mission_command", KEYWORD_CANCEL_MISSION_COMMAND, false,
     &Create<CCancelMissionCommand>},
    {"CChangeFoG", "changefog", KEYWORD_CHANGEFOG, false, &Create<CChangeFoG>},
    {"CExecuteRebelAcceptanceCommand", "execute_rebel_acceptance_command", KEYWORD_EXECUTE_REBEL_ACCEPTANCE_COMMAND,
     false, &Create<CExecuteRebelAcceptanceCommand>},
    {"CHourlyTickCommand", "daily_tick", KEYWORD_DAILY_TICK, false, &Create<CHourlyTickCommand>},
    {"CIncreaseGameSpeedCommand", "increase_game_speed", KEYWORD_INCREASE_GAME_SPEED, false,
     &Create<CIncreaseGameSpeedCommand>},
    {"CDecreaseGameSpeedCommand", "decrease_game_speed", KEYWORD_DECREASE_GAME_SPEED, false,
     &Create<CDecreaseGameSpeedCommand>},
    {"CClientPingCommand", "client_ping", KEYWORD_CLIENT_PING, false, &Create<CClientPingCommand>},
    {"CMoveCommand", "move_order", KEYWORD_MOVE_ORDER, false, &Create<CMoveCommand>},
    {"CCancelMovementCommand", "cancel_movement", KEYWORD_CANCEL_MOVEMENT, false, &Create<CCancelMovementCommand>},
    {"CDisbandCommand", "disband_unit", KEYWORD_DISBAND_UNIT, false, &Create<CDisbandCommand>},
    {"CDisbandRegimentCommand", "disband_regiment", KEYWORD_DISBAND_REGIMENT, false, &Create<CDisbandRegimentCommand>},
    {"CUpgradeRegimentCommand", "upgrade_regiment", KEYWORD_UPGRADE_REGIMENT, false, &Create<CUpgradeRegimentCommand>},
    {"CMakePrideCommand", "make_pride", KEYWORD_MAKE_PRIDE, false, &Create<CMakePrideCommand>},
    {"CMergeCommand", "merge_units", KEYWORD_MERGE_UNITS, false, &Create<CMergeCommand>},
    {"CReinforceCommand", "reinforce", KEYWORD_REINFORCE, false, &Create<CReinforceCommand>},
    {"CTransferSubUnitCommand", "transfer_subunit", KEYWORD_TRANSFER_SUBUNIT, false, &Create<CTransferSubUnitCommand>},
    {"CRenameUnitCommand", "rename_unit", KEYWORD_RENAME_UNIT, false, &Create<CRenameUnitCommand>},
    {"CRenameSubUnitCommand", "rename_sub_unit", KEYWORD_RENAME_SUB_UNIT, false, &Create<CRenameSubUnitCommand>},
    {"CAttachUnitCommand", "attach_unit", KEYWORD_ATTACH_UNIT, false, &Create<CAttachUnitCommand>},
    {"CDetachUnitCommand", "detach_unit", KEYWORD_DETACH_UNIT, false, &Create<CDetachUnitCommand>},
    {"CCreateHigherCommand", "create_higher", KEYWORD_CREATE_HIGHER, false, &Create<CCreateHigherCommand>},
    {"CCreateNewHQCommand", "create_new_hq", KEYWORD_CREATE_NEW_HQ, false, &Create<CCreateNewHQCommand>},
    {"CSetCommandLevel", "set_command_level", KEYWORD_SET_COMMAND_LEVEL, false, &Create<CSetCommandLevel>},
    {"CSetOrderCommand", "set_order", KEYWORD_SET_ORDER, false, &Create<CSetOrderCommand>},
    {"CMoveNavalOrAirToPoolCommand", "move_naval_or_air_to_pool", KEYWORD_MOVE_NAVAL_OR_AIR_TO_POOL, false, &Create<CMoveNavalOrAirToPoolCommand>},
    {"CMoveToPoolCommand", "move_to_pool", KEYWORD_MOVE_TO_POOL, false, &Create<CMoveToPoolCommand>},
    {"CStrategicReserveCommand", "strategic_reserve", KEYWORD_STRATEGIC_RESERVE, false, &Create<CStrategicReserveCommand>},
    {"CToggleScorchedEarthCommand", "toggle_scorched_earth_command", KEYWORD_TOGGLE_SCORCHED_EARTH_COMMAND,
     false, &Create<CToggleScorchedEarthCommand>},
    {"CToggleVictoryOrWalhallaCommand", "toggle_victory_or_walhalla", KEYWORD_TOGGLE_VICTORY_OR_WALHALLA,
     false, &Create<CToggleVictoryOrWalhallaCommand>},
    {"CToggleReinforceCommand", "toggle_reinforce", KEYWORD_TOGGLE_REINFORCE, false, &Create<CToggleReinforceCommand>},
    {"CToggleUpgradeCommand", "toggle_upgrade", KEYWORD_TOGGLE_UPGRADE, false, &Create<CToggleUpgradeCommand>},
    {"CTogglePrioritizeCommand", "toggle_prioritize", KEYWORD_TOGGLE_PRIORITIZE, false, &Create<CTogglePrioritizeCommand>},
    {"CUnloadArmyCommand", "unload_unit", KEYWORD_UNLOAD_UNIT, false, &Create<CUnloadArmyCommand>},
    {"CLoadArmyCommand", "load_unit", KEYWORD_LOAD_UNIT, false, &Create<CLoadArmyCommand>},
    {"CUnloadFromPlaneCommand", "unload_from_plane", KEYWORD_UNLOAD_FROM_PLANE, false, &Create<CUnloadFromPlaneCommand>},
    {"CLoadOnPlaneCommand", "load_on_plane", KEYWORD_LOAD_ON_PLANE, false, &Create<CLoadOnPlaneCommand>},
    {"CUnitPlanCommand", "unit_plan_command", KEYWORD_UNIT_PLAN_COMMAND, false, &Create<CUnitPlanCommand>},
    {"CActivateUnitPlanCommand", "activate_unit_plan_command", KEYWORD_ACTIVATE_UNIT_PLAN_COMMAND,
     false, &Create<CActivateUnitPlanCommand>},
    {"CSetPlanOpsAreaCommand", "set_plan_ops_area_command", KEYWORD_SET_PLAN_OPS_AREA_COMMAND,
     false, &Create<CSetPlanOpsAreaCommand>},
    {"CSetPlanObjectivesCommand", "set_plan_objectives_command", KEYWORD_SET_PLAN_OBJECTIVES_COMMAND,
     false, &Create<CSetPlanObjectivesCommand>},
    {"CTogglePlanObjectiveCommand", "toggle_plan_objective_command", KEYWORD_TOGGLE_PLAN_OBJECTIVE_COMMAND,
     false, &Create<CTogglePlanObjectiveCommand>},
    {"CDeletePlanObjectives", "delete_plan_objectives", KEYWORD_DELETE_PLAN_OBJECTIVES,
     false, &Create<CDeletePlanObjectives>},
    {"CSetPlanAttributesCommand", "set_plan_attributes_command", KEYWORD_SET_PLAN_ATTRIBUTES_COMMAND,
     false, &Create<CSetPlanAttributesCommand>},
    {"CSetPlanAxisCommand", "set_plan_axis_command", KEYWORD_SET_PLAN_AXIS_COMMAND,
     false, &Create<CSetPlanAxisCommand>},
    {"CSetPlanForcesCommand", "set_plan_forces_command", KEYWORD_SET_PLAN_FORCES_COMMAND,
     false, &Create<CSetPlanForcesCommand>},
    {"CSetPlanTransportStateCommand", "set_plan_transport_state_command", KEYWORD_SET_PLAN_TRANSPORT_STATE_COMMAND,
     false, &Create<CSetPlanTransportStateCommand>},
    {"CSetAIParamCommand", "set_ai_param_command", KEYWORD_SET_AI_PARAM_COMMAND, false, &Create<CSetAIParamCommand>},
    {"CSendExpeditionCommand", "send_expedition_command", KEYWORD_SEND_EXPEDITION_COMMAND, false, &Create<CSendExpeditionCommand>},
    {"CUpdateTheatreCommand", "update_theatre_command", KEYWORD_UPDATE_THEATRE_COMMAND, false, &Create<CUpdateTheatreCommand>},
    {"CCreateNuclearMissileStrikeCommand", "create_nuclear_missile_strike", KEYWORD_CREATE_NUCLEAR_MISSILE_STRIKE,
     false, &Create<CCreateNuclearMissileStrikeCommand>},
    {"CToggleNuclearOptionCommand", "toggle_nuclear_option", KEYWORD_TOGGLE_NUCLEAR_OPTION, false, &Create<CToggleNuclearOptionCommand>},
    // The session's chat message (144) and file transfer (146-148) kinds.
    {"CChatMessageCommand", "chatmessage", KEYWORD_CHATMESSAGE, false, &Create<CChatMessageCommand>},
    {"CChatBuffer::CWriteToChatBuffer", "writetochatbuffer", KEYWORD_WRITETOCHATBUFFER, true,
     &Create<CChatBuffer::CWriteToChatBuffer>},
    {"CStartFileTransfer", "starttransfer", KEYWORD_STARTTRANSFER, true, &Create<CStartFileTransfer>},
    {"CSendChunk", "sendchunk", KEYWORD_SENDCHUNK, true, &Create<CSendChunk>},
    {"CChunkReceived", "chunkreceived", KEYWORD_CHUNKRECEIVED, true, &Create<CChunkReceived>},
    // The lobby server's kinds.
    {"CRegisterUser", "registeruser", KEYWORD_REGISTERUSER, true, &Create<CRegisterUser>},
    {"CRegisterResponse", "registerresponce", KEYWORD_REGISTERRESPONCE, true, &Create<CRegisterResponse>},
    {"CRequestLogin", "requestlogin", KEYWORD_REQUESTLOGIN, true, &Create<CRequestLogin>},
    {"CInGameLogin", "ingamelogin", KEYWORD_INGAMELOGIN, true, &Create<CInGameLogin>},
    {"CLoginResponse", "loginresponce", KEYWORD_LOGINRESPONCE, true, &Create<CLoginResponse>},
    {"CLogout", "logout", KEYWORD_LOGOUT, true, &Create<CLogout>},
    {"CRequestUserList", "request", KEYWORD_REQUEST, true, &Create<CRequestUserList>},
    {"CChannelListReply", "channellistreply", KEYWORD_CHANNELLISTREPLY, true, &Create<CChannelListReply>},
    {"CChannelUserList", "channeluserlist", KEYWORD_CHANNELUSERLIST, true, &Create<CChannelUserList>},
    {"CJoinChannel", "joinchannel", KEYWORD_JOINCHANNEL, true, &Create<CJoinChannel>},
    {"CChannelMessage", "message", KEYWORD_MESSAGE, true, &Create<CChannelMessage>},
    {"CDistributeChat", "distributechat", KEYWORD_DISTRIBUTECHAT, true, &Create<CDistributeChat>},
    {"CChatUsersChange", "chatuserschange", KEYWORD_CHATUSERSCHANGE, true, &Create<CChatUsersChange>},
    {"CGameListReply", "gamelist", KEYWORD_GAMELIST, true, &Create<CGameListReply>},
    {"CAnnounceGame", "announce", KEYWORD_ANNOUNCE, true, &Create<CAnnounceGame>},
    {"CAnnounceDone", "announcedone", KEYWORD_ANNOUNCEDONE, true, &Create<CAnnounceDone>},
    {"CRemoveGame", "removegame", KEYWORD_REMOVEGAME, true, &Create<CRemoveGame>},
    {"CJoinGame", "joingame", KEYWORD_JOINGAME, true, &Create<CJoinGame>},
    {"CLaunchGame", "launch", KEYWORD_LAUNCH, true, &Create<CLaunchGame>},
    {"CGameLaunched", "gamelaunched", KEYWORD_GAMELAUNCHED, true, &Create<CGameLaunched>},
    {"CKeepAlive", "keepalive", KEYWORD_KEEPALIVE, true, &Create<CKeepAlive>},
    {"CUpdateGame", "updategame", KEYWORD_UPDATEGAME, true, &Create<CUpdateGame>},
    {"CAllUserList", "alluserlist", KEYWORD_ALLUSERLIST, true, &Create<CAllUserList>},
    {"CFindUser", "finduser", KEYWORD_FINDUSER, true, &Create<CFindUser>},
    {"CFindUserResponse", "finduserresponce", KEYWORD_FINDUSERRESPONCE, true, &Create<CFindUserResponse>},
    {"CBanUser", "banuser", KEYWORD_BANUSER, true, &Create<CBanUser>},
    {"CNotConnected", "notconnected", KEYWORD_NOTCONNECTED, true, &Create<CNotConnected>},
    {"CMotd", "motd", KEYWORD_MOTD, true, &Create<CMotd>},
    {"CUpdateGameStatus", "updategamestatus", KEYWORD_UPDATEGAMESTATUS, true, &Create<CUpdateGameStatus>},
    {"CRequestStartOwnGame", "requeststartown", KEYWORD_REQUESTSTARTOWN, true, &Create<CRequestStartOwnGame>},
    {"CStartOwnGame", "startown", KEYWORD_STARTOWN, true, &Create<CStartOwnGame>},
    {"CChangeOwner", "changeowner", KEYWORD_CHANGEOWNER, true, &Create<CChangeOwner>},
    {"CRequestUsersGames", "requestusersgames", KEYWORD_REQUESTUSERSGAMES, true, &Create<CRequestUsersGames>},
    {"CRequestGame", "requestgame", KEYWORD_REQUESTGAME, true, &Create<CRequestGame>},
    {"CSendGame", "sendgame", KEYWORD_SENDGAME, true, &Create<CSendGame>},
    // The project's own kinds.
    {"CPrepareWarCommand", "prepare_war_command", KEYWORD_PREPARE_WAR_COMMAND, false, &Create<CPrepareWarCommand>},
    {"CSetStatisticsCompression", "statistics_compression", KEYWORD_STATISTICS_COMPRESSION, true,
     &Create<CSetStatisticsCompression>},
    {"CSetAutomationCommand", "ai", KEYWORD_AI, true, &Create<CSetAutomationCommand>},
    {"CStateChecksumsCommand", "checksum", KEYWORD_CHECKSUM, false, &Create<CStateChecksumsCommand>},
    {"CRetreatCommand", "retreat", KEYWORD_RETREAT, false, &Create<CRetreatCommand>},
    {"CSetTechGoalCommand", "change_tech_priority", KEYWORD_CHANGE_TECH_PRIORITY, false, &Create<CSetTechGoalCommand>},
    {"CSetResearchAiOptionCommand", "automatic", KEYWORD_AUTOMATIC, false, &Create<CSetResearchAiOptionCommand>},
    {"CEditProvinceCommand", "history", KEYWORD_HISTORY, false, &Create<CEditProvinceCommand>},
    {"CSetProvincePriorityCommand", "is_prioritized", KEYWORD_IS_PRIORITIZED, false,
     &Create<CSetProvincePriorityCommand>},
    {"CRedeployBuildingCommand", "building_deployment", KEYWORD_BUILDING_DEPLOYMENT, false,
     &Create<CRedeployBuildingCommand>},
    {"CSetAIFocusCommand", "economy_ai_focus", KEYWORD_ECONOMY_AI_FOCUS, false, &Create<CSetAIFocusCommand>},
    {"CSetEconomyAutomationCommand", "automate_sliders", KEYWORD_AUTOMATE_SLIDERS, false,
     &Create<CSetEconomyAutomationCommand>},
    {"CSupportPartyCommand", "popularity", KEYWORD_POPULARITY, false, &Create<CSupportPartyCommand>},
    {"CConsoleCommand", "console_command", KEYWORD_CONSOLE_COMMAND, false, &Create<CConsoleCommand>},
    {"CSetEconomyPriorityCommand", "economy_slider_priority", KEYWORD_ECONOMY_SLIDER_PRIORITY, false,
     &Create<CSetEconomyPriorityCommand>},
    {"CProvinceEconomyCommand", "province_economy", KEYWORD_PROVINCE_ECONOMY, false, &Create<CProvinceEconomyCommand>},
    {"CTemplateUnitCommand", "template_unit", KEYWORD_TEMPLATE_UNIT, false, &Create<CTemplateUnitCommand>},
}};
} // namespace

// Gives a view of the constant rows, not a copy; the array lives as long as the program, so the
// view may be kept. Callers must expect a row without a create function, as
// CSetArmyTheatrePrioritisedProvinces has, and test before calling it. A keyword does not always
// name one row: a search that stops at the first "construct_single_unit" finds
// CConstructSingleUnitCommand and not CConstructShipCommand, which stands after it. The array's
// length is the sum of two counts, so a new row needs the matching count raised with it; one row
// too many does not compile.
std::span<const SCommandKind> GetCommandKinds() { return COMMAND_KINDS; }

// Makes one blank object for each row that has a create function and registers it. The class, the
// keyword text and the keyword number of a row are written by hand and not compared here, so they
// must be kept in step when a row is added or a keyword changes. The default constructors run, not
// the ones that issue an order: a blank CConstructBuildingCommand or
// CConstructEconomyBuildingCommand therefore does not reserve the run-time ids that their
// constructors with arguments take, 3 for an amount of 1 and 15 for an amount of 5.
void RegisterCommandPrototypes()
{
  // Held by reference, so the objects go into the shared table that ClearCommandPrototypes later
  // empties and not into a local copy.
  CCommandPrototypeTable& table = GetCommandPrototypeTable();
  // The rows must be taken from first to last. CConstructSingleUnitCommand and
  // CConstructShipCommand both register under KEYWORD_CONSTRUCT_SINGLE_UNIT, and the ship's kind
  // has to come second to be the one a received command becomes; sorting the rows or walking them
  // backwards could turn that round. The test for null comes before the call because calling a
  // null function pointer is undefined: the row of CSetArmyTheatrePrioritisedProvinces is passed
  // over, so it stays in the list of kinds but puts no object into the table. Each object is
  // handed over as a temporary unique_ptr, and nothing here keeps a pointer to it.
  for (const SCommandKind& kind : GetCommandKinds())
    if (kind.create != nullptr)
      table.Register(kind.create());
}

// Acts on the same shared table that RegisterCommandPrototypes fills. The constant rows are not
// touched, so GetCommandKinds gives the same list afterwards, and a later
// RegisterCommandPrototypes makes new objects from it instead of reusing the old ones. Code that
// holds a pointer or reference to a registered prototype must be done with it before this call.
void ClearCommandPrototypes() { GetCommandPrototypeTable().DeleteAll(); }
