// Diplomacy, wars, diplomatic actions and espionage.
#include "lua_ai_local.h"
#include "iteratorpolicy.h"
#include "placeholders.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/traderoute.h"
#include "diplomacy/war.h"
#include "diplomacy/peaceaction.h"
#include "map/region.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "script/keywords.h"
#include "trigger/grouptrigger.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "wrappers_actions.h"

#include <luabind/copy_policy.hpp>
#include <luabind/function.hpp>

namespace kestrel_lua
{
namespace
{
// This and the next two put Lua names on the expedition's getters: GetUnit is answered by FindUnit
// and GetTag by GetShortName, while GetClaimType keeps its name. They take the action as first
// parameter because luabind passes the script's object there when a free function is bound as a
// method.
int32_t GetExpeditionClaimType(const CSendExpeditionaryForceAction& action) { return action.GetClaimType(); }
// The pointer goes to Lua with no adopt policy, so Lua does not own the unit, and collecting the
// script's value leaves the unit alone.
CUnit* GetExpeditionUnit(const CSendExpeditionaryForceAction& action) { return action.FindUnit(); }
// Returned by value, so the text stays good after the action is gone. Scripts read it as GetTag,
// but it is a CString and not a CCountryTag.
CString GetExpeditionTag(const CSendExpeditionaryForceAction& action) { return action.GetShortName(); }
// The proposal, refusal or acceptance as its number.
int32_t GetActionType(const CDiplomaticAction& action) { return static_cast<int32_t>(action.GetType()); }
} // namespace

// Hands each class of this group to declarations.Add, which joins it with its constants and files
// it under its Lua name. Nothing is registered with Lua here: the chain is put together later by
// LUA_CLASS_ORDER, so the order of the calls below is free. The string names are not: one outside
// the order, or added twice, is kept as a fault. A new class needs its entry in the order and a
// higher LUA_CLASS_COUNT as well.
void DeclareDiplomacyClasses(CLuaDeclarations& declarations)
{
  using luabind::bases;
  using luabind::class_;
  using luabind::def;
  using Action = bases<CDiplomaticAction>;
  using luabind::copy;
  using luabind::result;
  // GetTarget returns with a copy policy, so the script owns its tag and can keep it after the
  // status has changed or gone. Trade routes pass through the iterator policy, to be walked in a
  // loop.
  declarations.Add(class_<CDiplomacyStatus>("CDiplomacyStatus")
                       .def("GetValue", &CDiplomacyStatus::GetValue)
                       .def("GetFloatValue", &CDiplomacyStatus::GetFloatValue)
                       .def("HasAlliance", &CDiplomacyStatus::HasAlliance)
                       .def("HasMilitaryAccess", &CDiplomacyStatus::HasMilitaryAccess)
                       .def("HasWar", &CDiplomacyStatus::HasWar)
                       .def("IsGuaranting", &CDiplomacyStatus::IsGuaranting)
                       .def("IsGuaranteed", &CDiplomacyStatus::IsGuaranteed)
                       .def("HasNap", &CDiplomacyStatus::HasNap)
                       .def("HasEmbargo", &CDiplomacyStatus::HasEmbargo)
                       .def("IsBeingInfluenced", &CDiplomacyStatus::IsBeingInfluenced)
                       .def("GetThreat", &CDiplomacyStatus::GetThreat)
                       .def("IsFightingWarTogether", &CDiplomacyStatus::IsFightingWarTogether)
                       .def("HasTruce", &CDiplomacyStatus::HasTruce)
                       .def("AllowDebts", &CDiplomacyStatus::AllowDebts)
                       .def("HasAnyAgreement", &CDiplomacyStatus::HasAnyAgreement)
                       .def("HasFriendlyAgreement", &CDiplomacyStatus::HasFriendlyAgreement)
                       .def("HasHostileAgreement", &CDiplomacyStatus::HasHostileAgreement)
                       .def("GetTarget", &CDiplomacyStatus::GetTarget, copy(result))
                       .def("GetWar", &CDiplomacyStatus::GetWar)
                       .def("GetTradeRoutes", &CDiplomacyStatus::GetTradeRoutes, kestrel_iterator_policy));
  declarations.Add(class_<CWar>("CWar")
                       .def("IsLimited", &CWar::IsLimited)
                       .def("GetAttackers", &CWar::GetAttackers, kestrel_iterator_policy)
                       .def("GetDefenders", &CWar::GetDefenders, kestrel_iterator_policy)
                       .def("IsPartOfWar", &CWar::IsPartOfWar)
                       .def("GetStartDate", &CWar::GetStartDate)
                       .def("GetWarScore", &CWar::GetWarScore)
                       .def("GetCurrentRunningTimeInMonths", &CWar::GetCurrentRunningTimeInMonths));
  // Declares the members the action classes below take over through the Action bases. GetType goes
  // through GetActionType, so the enum arrives as a plain number that scripts can compare. No
  // constructor or Create is bound, so a script cannot make a bare action of this class.
  declarations.Add(class_<CDiplomaticAction>("CDiplomaticAction")
                       .def("GetValue", &CDiplomaticAction::GetValue)
                       .def("SetValue", &CDiplomaticAction::SetValue)
                       .def("GetType", &GetActionType)
                       .def("IsValid", &CDiplomaticAction::IsValid)
                       .def("IsSelectable", &CDiplomaticAction::IsSelectable)
                       .def("GetAIAcceptance", &CDiplomaticAction::GetAIAcceptance));
  // Create sits in the class's scope, so it is called on the class, as CDeclareWarAction.Create,
  // and not on an object. War has a creator of its own instead of the shared CreateAction
  // template.
  declarations.Add(class_<CDeclareWarAction, Action>("CDeclareWarAction")
                       .def("SetLimitedDefensive", &CDeclareWarAction::SetLimitedDefensive)
                       .def("GenerateLimitedDefendedList", &CDeclareWarAction::GenerateLimitedDefendedList)
                       .scope[def("Create", &CreateDeclareWarAction)]);
  // CreateAction takes the action's keyword as template argument, so scripts do not have to name
  // it. Keyword and class are paired by hand here and in the declarations like it; a wrong keyword
  // would make Create build another kind of action than the class says.
  declarations.Add(class_<CGuaranteeAction, Action>("CGuaranteeAction")
                       .scope[def("Create", &CreateAction<KEYWORD_GUARANTEEACTION>)]);
  declarations.Add(class_<CInfluenceNation, Action>("CInfluenceNation")
                       .scope[def("Create", &CreateAction<KEYWORD_INFLUENCE>)]);
  declarations.Add(class_<CMilitaryAccessAction, Action>("CMilitaryAccessAction")
                       .scope[def("Create", &CreateAction<KEYWORD_MILACCESS>)]);
  declarations.Add(class_<CAllianceAction, Action>("CAllianceAction")
                       .scope[def("Create", &CreateAction<KEYWORD_ALLIANCEACTION>)]);
  declarations.Add(class_<COfferMilitaryAccessAction, Action>("COfferMilitaryAccessAction")
                       .scope[def("Create", &CreateAction<KEYWORD_OFFERMILACCESS>)]);
  // GetVersus gives the script a copy, so changing that value does not change the action;
  // SetVersus has to be called for that.
  declarations.Add(class_<CCallAllyAction, Action>("CCallAllyAction")
                       .def("GetVersus", &CCallAllyAction::GetVersus, copy(result))
                       .def("SetVersus", &CCallAllyAction::SetVersus)
                       .scope[def("Create", &CreateCallAllyAction)]);
  declarations.Add(class_<CNapAction, Action>("CNapAction").scope[def("Create", &CreateAction<KEYWORD_NAP>)]);
  declarations.Add(class_<CInfluenceAllianceLeader, Action>("CInfluenceAllianceLeader")
                       .scope[def("Create", &CreateAction<KEYWORD_INFLUENCE_LEADERS>)]);
  declarations.Add(class_<CEmbargoAction, Action>("CEmbargoAction")
                       .scope[def("Create", &CreateAction<KEYWORD_EMBARGO_ACTION>)]);
  declarations.Add(class_<CFactionAction, Action>("CFactionAction")
                       .scope[def("Create", &CreateAction<KEYWORD_FACTION_ACTION>)]);
  // Declared as a class only to carry the mission values.
  declarations.Add(class_<SpyMission>("SpyMission"));
  // GetCard and GetSpyCards are methods, so a script first takes the instance and then asks it, as
  // in CSpyCardDatabase.AccessInstance():GetCard(...). The building and technology databases
  // differ: their functions are all bound on the class.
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
  // MissionAllowed is bound in the scope, so a script can ask about a mission without holding a
  // presence. GetCards carries no iterator policy, unlike GetSpyCards above; adding one would
  // change how scripts have to use the result.
  declarations.Add(class_<CSpyPresence>("CSpyPresence")
                       .def("GetLevel", &CSpyPresence::GetLevel)
                       .def("GetPriority", &CSpyPresence::GetPriority)
                       .def("GetMission", &CSpyPresence::GetMission)
                       .def("GetCards", &GetSpyPresenceCards)
                       .def("GetLastMissionChangeDate", &CSpyPresence::GetLastMissionChangeDate)
                       .scope[def("MissionAllowed", &CSpyPresence::MissionAllowed)]);
  // The terms are walked, not edited, by the scripts.
  using Peace = CPeaceAction;
  // An action made in a script as CPeaceAction(a, b) is owned by Lua and freed by its collector.
  // The casts on the term getters spell out the const member type, which picks one overload where
  // the name alone could mean several. The Lua names differ from the C++ ones:
  // GetDemandedProvinces, for example, is GetProvinceTerms.
  declarations.Add(
      class_<CPeaceAction, Action>("CPeaceAction")
          .def(luabind::constructor<const CCountryTag&, const CCountryTag&>())
          .def("GetMode", &Peace::GetMode)
          .def("SetMode", &Peace::SetMode)
          .def("GetDemandedProvinces", static_cast<const CList<int32_t>& (Peace::*)() const>(&Peace::GetProvinceTerms),
               kestrel_iterator_policy)
          .def("GetAbolishedProvinces",
               static_cast<const CList<int32_t>& (Peace::*)() const>(&Peace::GetAbolishCoreTerms),
               kestrel_iterator_policy)
          .def("GetReleasedNations",
               static_cast<const CList<CString>& (Peace::*)() const>(&Peace::GetReleasePuppetTerms),
               kestrel_iterator_policy)
          .def("GetLiberatedNations",
               static_cast<const CList<CString>& (Peace::*)() const>(&Peace::GetLiberateCountryTerms),
               kestrel_iterator_policy)
          .def("GetRegions", static_cast<const CList<CRegion*>& (Peace::*)() const>(&Peace::GetRegionTerms),
               kestrel_iterator_policy)
          .def("SetGoal", &Peace::SetGoal)
          .def("GetGoal", &Peace::GetGoal)
          .def("SetWarscore", &Peace::SetWarscore));
  declarations.Add(class_<CSendExpeditionaryForceAction, Action>("CSendExpeditionaryForceAction")
                       .def(luabind::constructor<const CCountryTag&, const CCountryTag&>())
                       .def("GetClaimType", &GetExpeditionClaimType)
                       .def("GetUnit", &GetExpeditionUnit)
                       .def("GetTag", &GetExpeditionTag));
  // With neither a constructor nor a Create, this class lets scripts read a licence action but not
  // make one. Scripts look up GetParalell by that exact string, so its spelling is part of the Lua
  // API.
  declarations.Add(class_<CLicenceTechnologyAction, Action>("CLicenceTechnologyAction")
                       .def("GetSubunit", &CLicenceTechnologyAction::GetSubunit)
                       .def("GetSerial", &CLicenceTechnologyAction::GetSerial)
                       .def("GetParalell", &CLicenceTechnologyAction::GetParalell)
                       .def("GetMoney", &CLicenceTechnologyAction::GetMoney));
  // Adds only the constructor; what a script can then do with the action comes from
  // CDiplomaticAction.
  declarations.Add(class_<CDebtAction, Action>("CDebtAction")
                       .def(luabind::constructor<const CCountryTag&, const CCountryTag&>()));
}
} // namespace kestrel_lua
