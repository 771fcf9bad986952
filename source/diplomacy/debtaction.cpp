/*
 * Decides whether a request for debt permission, or its withdrawal, may be made, then carries it
 * out and words it for the player. The value picks the kind throughout: true asks for the
 * permission, false takes it back. IsAllowed is the gate and Execute does not run it again,
 * testing only that both countries exist. The action type then separates the proposal from the
 * answer to it.
 */
#include "diplomacy/debtaction.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/actionresult.h"
#include "diplomacy/aijudgement.h"
#include "diplomacy/diplomacydialogs.h"
#include "diplomacy/diplomacystatus.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

int32_t CDebtAction::IsAllowed(CString* reason) const
{
  // The level starts at 3 and is handed to the checks at the end. The tests before them answer 0
  // and leave the reason untouched.
  int32_t level = 3;
  if (!HasParties())
    return 0;
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return 0;
  const CDiplomacyStatus& status = actor->GetRelation(GetRecipient());
  if (status.GetWar() != nullptr || actor->IsGovernmentInExile() || recipient->IsGovernmentInExile())
    return 0;
  // A puppet cannot act here at all, and a puppet as recipient can be approached only by its own
  // overlord.
  if (actor->IsPuppet() || (recipient->IsPuppet() && recipient->GetOverlord() != GetActor()))
    return 0;
  // With the permission already set only value false gets past this, and without it only value
  // true.
  if (status.AllowDebts() == GetValue())
    return 0;
  // The first check that answers true ends the chain, so the influence check runs only when the
  // other three have passed.
  if (!CheckNotSelf(&level, reason) && !CheckRecognised(&level, reason) && !CheckDiplomatNotEnroute(&level, reason))
    CheckInfluence(&level, reason,
                   GetValue() ? DEFINE_DIPLOMACY_ALLOW_DEBT_DIPLO_COST : DEFINE_DIPLOMACY_REVOKE_DEBT_DIPLO_COST);
  return level;
}

void CDebtAction::Execute()
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return;
  const TextVariableList variables = MakeMessageVariables();
  if (GetType() == PROPOSE && !GetValue())
  {
    recipient->GetRelation(GetActor()).SetAllowDebts(false);
    recipient->ChangeDiplomaticInfluence(-GetDefine(DEFINE_DIPLOMACY_REVOKE_DEBT_DIPLO_COST));
    SendActionResult(*this, {nullptr, "DEBTREVOKE", nullptr}, variables, EMessagePlace::RECIPIENT);
  }
  else if (GetType() == PROPOSE)
    actor->ChangeDiplomaticInfluence(-GetDefine(DEFINE_DIPLOMACY_ALLOW_DEBT_DIPLO_COST));
  else if (GetType() == ACCEPT)
  {
    // The influence was taken at the proposal, so neither answer charges again and a declined
    // request gives nothing back here.
    if (GetValue())
      actor->GetRelation(GetRecipient()).SetAllowDebts(true);
    SendActionResult(*this, {"DEBTALLOWACCEPT", nullptr, nullptr}, variables, EMessagePlace::RECIPIENT,
                     "diplomaticsuccess");
  }
  else if (GetType() == DECLINE)
    SendActionResult(*this, {"DEBTALLOWDECLINE", nullptr, nullptr}, variables, EMessagePlace::RECIPIENT,
                     "diplomaticfailure");
}

CString CDebtAction::GetDescription() const { return LocaliseKey(GetValue() ? "ALLOWDEBTDESC" : "REVOKEDEBTDESC"); }

CString CDebtAction::GetRequestText() const
{
  if (GetValue())
  {
    LocalisedText text = GetText(TEXT_TAG, "ALLOWDEBTNEWDESC");
    text.SetArgument(CString("NAME"), GetFactionNameOf(GetRecipient()));
    text.SetArgument(CString("YEAR"), CString(GetDefine(DEFINE_DIPLOMACY_YEARS_TO_REPAY_DEBT), 0));
    text.SetArgument(CString("COST"), CString(GetDefine(DEFINE_DIPLOMACY_ALLOW_DEBT_DIPLO_COST), 0));
    return text.ToString(GetDisplayGrammar());
  }
  LocalisedText text = GetText(TEXT_TAG, "REVOKEDEBTNEWDESC");
  text.SetArgument(CString("NAME"), GetRecipient().GetName());
  text.SetArgument(CString("COST"), CString(GetDefine(DEFINE_DIPLOMACY_REVOKE_DEBT_DIPLO_COST), 0));
  return text.ToString(GetDisplayGrammar());
}

int32_t CDebtAction::GetAIAcceptance() const
{
  const CCountryTag actor = GetActor();
  const CCountryTag recipient = GetRecipient();
  // The score comes from a script function, so its name and the order of these arguments must stay
  // in step with the script.
  return CallCountryAI(recipient, "DiploScore_Debt", &actor, &recipient, &recipient);
}

void CDebtAction::AskRecipient(CInGameIdler* idler) { AskThroughRequestDialog(idler, *this); }
