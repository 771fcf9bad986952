// Diplomacy, wars, diplomatic actions and espionage.
#include "lua_ai_local.h"
#include "iteratorpolicy.h"
#include "placeholders.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/traderoute.h"
#include "diplomacy/war.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "script/keywords.h"
#include "trigger/grouptrigger.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "wrappers_actions.h"

#include <luabind/function.hpp>

namespace kestrel_lua
{
namespace
{
int32_t GetExpeditionClaimType(const CSendExpeditionaryForceAction& action) { return action.GetClaimType(); }
CUnit* GetExpeditionUnit(const CSendExpeditionaryForceAction& action) { return action.FindUnit(); }
CString GetExpeditionTag(const CSendExpeditionaryForceAction& action) { return action.GetShortName(); }
} // namespace

void DeclareDiplomacyClasses(CLuaDeclarations& declarations)
{
  using luabind::bases;
  using luabind::class_;
  using luabind::def;
  using Action = bases<CDiplomaticAction>;
  declarations.Add(class_<CDiplomacyStatus>("CDiplomacyStatus")
                       .def("GetValue", &CDiplomacyStatus::GetValue)
                       .def("GetFloatValue", &CDiplomacyStatus::GetFloatValue)
                       .def("HasAlliance", &CDiplomacyStatus::HasAlliance)
                       .def("HasMilitaryAccess", &CDiplomacyStatus::HasMilitaryAccess)
                       .def("HasWar", &CDiplomacyStatus::HasWar)
                       .def("GetTradeRoutes", &CDiplomacyStatus::GetTradeRoutes, kestrel_iterator_policy));
  declarations.Add(class_<CWar>("CWar"));
  declarations.Add(class_<CDiplomaticAction>("CDiplomaticAction")
                       .def("GetValue", &CDiplomaticAction::GetValue)
                       .def("SetValue", &CDiplomaticAction::SetValue)
                       .def("IsSelectable", &CDiplomaticAction::IsSelectable));
  declarations.Add(class_<CDeclareWarAction, Action>("CDeclareWarAction")
                       .scope[def("Create", &CreateDeclareWarAction)]);
  declarations.Add(class_<CGuaranteeAction, Action>("CGuaranteeAction"));
  declarations.Add(class_<CInfluenceNation, Action>("CInfluenceNation"));
  declarations.Add(class_<CMilitaryAccessAction, Action>("CMilitaryAccessAction")
                       .scope[def("Create", &CreateAction<KEYWORD_MILACCESS>)]);
  declarations.Add(class_<CAllianceAction, Action>("CAllianceAction")
                       .scope[def("Create", &CreateAction<KEYWORD_ALLIANCEACTION>)]);
  declarations.Add(class_<COfferMilitaryAccessAction, Action>("COfferMilitaryAccessAction"));
  declarations.Add(class_<CCallAllyAction, Action>("CCallAllyAction"));
  declarations.Add(class_<CNapAction, Action>("CNapAction").scope[def("Create", &CreateAction<KEYWORD_NAP>)]);
  declarations.Add(class_<CInfluenceAllianceLeader, Action>("CInfluenceAllianceLeader"));
  declarations.Add(class_<CEmbargoAction, Action>("CEmbargoAction"));
  declarations.Add(class_<CFactionAction, Action>("CFactionAction"));
  // Declared as a class only to carry the mission values.
  declarations.Add(class_<SpyMission>("SpyMission"));
  declarations.Add(class_<CSpyCardDatabase>("CSpyCardDatabase")
                       .def("GetCard", &CSpyCardDatabase::GetCard)
                       .def("GetSpyCards", &CSpyCardDatabase::GetSpyCards, kestrel_iterator_policy)
                       .scope[def("AccessInstance", &AccessSpyCardDatabase)]);
  declarations.Add(class_<CSpyCard>("CSpyCard")
                       .def("GetID", &CSpyCard::GetID)
                       .def("IsOnMission", &CSpyCard::IsOnMission)
                       .def("GetSkill", &CSpyCard::GetSkill)
                       .def("IsExposed", &CSpyCard::IsExposed)
                       .def("IsDetected", &CSpyCard::IsDetected)
                       .def("IsDone", &CSpyCard::IsDone)
                       .def("GetFinishedMissionDate", &CSpyCard::GetFinishedMissionDate));
  declarations.Add(class_<CSpyCardData>("CSpyCardData")
                       .def("GetSpyActions", &GetSpyCardActions, kestrel_iterator_policy)
                       .def("GetID", &CSpyCardData::GetID)
                       .def("GetValue", &GetSpyCardValue));
  declarations.Add(class_<CSpyAction>("CSpyAction")
                       .def("GetAllowedTrigger", &CSpyAction::GetAllowedTrigger)
                       .def("GetDuration", &CSpyAction::GetDuration)
                       .def("GetCost", &CSpyAction::GetCost)
                       .def("GetTime", &CSpyAction::GetTime)
                       .def("GetSkillMin", &CSpyAction::GetSkillMin)
                       .def("GetChance", &CSpyAction::GetChance)
                       .def("IsOffensive", &CSpyAction::IsOffensive));
  declarations.Add(class_<CSpyPresence>("CSpyPresence")
                       .def("GetLevel", &CSpyPresence::GetLevel)
                       .def("GetPriority", &CSpyPresence::GetPriority)
                       .def("GetMission", &CSpyPresence::GetMission)
                       .def("GetCards", &GetSpyPresenceCards)
                       .def("GetLastMissionChangeDate", &CSpyPresence::GetLastMissionChangeDate)
                       .scope[def("MissionAllowed", &CSpyPresence::MissionAllowed)]);
  declarations.Add(class_<CPeaceAction, Action>("CPeaceAction")
                       .def(luabind::constructor<const CCountryTag&, const CCountryTag&>()));
  declarations.Add(class_<CSendExpeditionaryForceAction, Action>("CSendExpeditionaryForceAction")
                       .def(luabind::constructor<const CCountryTag&, const CCountryTag&>())
                       .def("GetClaimType", &GetExpeditionClaimType)
                       .def("GetUnit", &GetExpeditionUnit)
                       .def("GetTag", &GetExpeditionTag));
  declarations.Add(class_<CLicenceTechnologyAction, Action>("CLicenceTechnologyAction")
                       .def("GetSubunit", &CLicenceTechnologyAction::GetSubunit)
                       .def("GetSerial", &CLicenceTechnologyAction::GetSerial)
                       .def("GetParalell", &CLicenceTechnologyAction::GetParalell)
                       .def("GetMoney", &CLicenceTechnologyAction::GetMoney));
  declarations.Add(class_<CDebtAction, Action>("CDebtAction")
                       .def(luabind::constructor<const CCountryTag&, const CCountryTag&>()));
}
} // namespace kestrel_lua
