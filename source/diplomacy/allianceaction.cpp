/*
 * Decides whether an alliance can be offered or broken, carries out either, and supplies the texts
 * and the AI's score. The value flag splits nearly all of it: true is the offer, which Execute
 * handles by type as PROPOSE, ACCEPT or DECLINE, and false is the break, which it applies whatever
 * the type. IsAllowed answers 0 where the action makes no sense between the two countries, and
 * otherwise a level, with a reason text where something stands in the way. The influence for an
 * offer is taken at the proposal, and a refusal does not give it back.
 */
#include "diplomacy/allianceaction.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/actionresult.h"
#include "diplomacy/aijudgement.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "politics/faction.h"
#include "text/localisedtext.h"

namespace
{
// Null and an invalid faction both count as belonging to none.
bool IsRealFaction(const CFaction* faction) { return faction != nullptr && faction->IsValid(); }
} // namespace

int32_t CAllianceAction::IsAllowed(CString* reason) const
{
  // The level starts at 3 and is handed to the shared checks by pointer; the first check that
  // returns true ends the method with the level as it then stands.
  int32_t level = 3;
  if (!HasParties())
    return 0;
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return 0;
  const CDiplomacyStatus& status = actor->GetRelation(GetRecipient());
  const CFaction* ours = actor->GetFaction();
  const CFaction* theirs = recipient->GetFaction();
  if (GetValue())
  {
    // The validity test matters here: two countries without a faction may both hold null, which
    // compares equal and would otherwise rule out their alliance.
    if (IsRealFaction(ours) && theirs == ours)
      return 0;
    if (status.GetAlliance() != nullptr)
      return 0;
    // Members of two factions cannot ally.
    if (IsRealFaction(ours) && IsRealFaction(theirs))
      return 0;
    if (actor->IsPuppet() || actor->IsGovernmentInExile())
      return 0;
    // A puppet gets past this point only when the actor is its own overlord.
    if (recipient->IsPuppet() && recipient->GetOverlord() != GetActor())
      return 0;
  }
  else if (status.GetAlliance() == nullptr)
    return 0;
  if (CheckNotSelf(&level, reason) || CheckRecognised(&level, reason) || CheckDiplomatNotEnroute(&level, reason) ||
      CheckNotAtWar(&level, reason) || CheckNotSubject(&level, reason))
    return level;
  if (GetValue() && (CheckActorNeutrality(&level, reason, DEFINE_DIPLOMACY_ALLIANCE_NEUTRALITY_LIMIT) ||
                     CheckRecipientNeutrality(&level, reason, DEFINE_DIPLOMACY_ALLIANCE_NEUTRALITY_LIMIT)))
    return level;
  if (CheckInfluence(&level, reason,
                     GetValue() ? DEFINE_DIPLOMACY_JOIN_ALLIANCE_DIPLO_COST : DEFINE_DIPLOMACY_LEAVE_ALLIANCE_DIPLO_COST))
    return level;
  // Only a break goes on to the three tests below. The first match gives the reason, so with both
  // countries at war the text speaks of the actor.
  if (GetValue())
    return level;
  // The reasons of a break have no texts of their own.
  const char* blocked = actor->IsAtWar()       ? "MISSING LOC for actor is at war"
                        : recipient->IsAtWar() ? "MISSING LOC for recipient is at war"
                        : recipient->IsPuppet() ? "MISSING LOC for recipient is a subject"
                                                : nullptr;
  if (blocked == nullptr)
    return level;
  // The reason is optional: GetDiplomaticActionsTowards passes null because it needs the level
  // alone.
  if (reason != nullptr)
    *reason = CString(blocked);
  return 1;
}

void CAllianceAction::Execute()
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return;
  const TextVariableList variables = MakeChancelleryVariables(*this);
  if (GetValue())
  {
    // Only the proposal is charged; the later answer runs through this method again as ACCEPT or
    // DECLINE and must not charge a second time.
    if (GetType() == PROPOSE)
      actor->ChangeDiplomaticInfluence(-GetDefine(DEFINE_DIPLOMACY_JOIN_ALLIANCE_DIPLO_COST));
    else if (GetType() == ACCEPT)
    {
      // The alliance comes into being only on acceptance. AddAppliedRelation takes over ownership,
      // so the local pointer is empty after the call.
      auto alliance = std::make_unique<CAlliance>();
      alliance->Init(GetActor(), GetRecipient(), GetDate());
      AddAppliedRelation(std::move(alliance));
      actor->AddRelationValue(GetRecipient(), GetDefine(DEFINE_DIPLOMACY_ALLIANCE_RELATION_CHANGE));
      SendActionResult(*this, {"MILALLACCEPT", "MILALLWEACCEPT", "MILLALLINVACCEPTOTHER"}, variables,
                       EMessagePlace::OTHER_PARTY, "diplomaticsuccess");
      actor->UpdateKnowledge();
      recipient->UpdateKnowledge();
    }
    else if (GetType() == DECLINE)
      SendActionResult(*this, {"MILALLREJECT", "MILALLWEREJECT", "MILLALLJOINREJECTOTHER"}, variables,
                       EMessagePlace::OTHER_PARTY, "diplomaticfailure");
  }
  else
  {
    EndAppliedRelation(actor->GetRelation(GetRecipient()).GetAlliance());
    actor->AddRelationValue(GetRecipient(), GetDefine(DEFINE_DIPLOMACY_ALLIANCE_REJECT_RELATION_CHANGE));
    actor->ChangeDiplomaticInfluence(-GetDefine(DEFINE_DIPLOMACY_LEAVE_ALLIANCE_DIPLO_COST));
    SendActionResult(*this, {"MILALLWEBAN", "MILALLBAN", "MILALLBANOTHER"}, variables);
    // Comes on top of the defined change made above, so a break asks for that define and a further
    // -30.
    actor->AddRelationValue(GetRecipient(), CFixedPoint(-30));
    actor->UpdateKnowledge();
    recipient->UpdateKnowledge();
  }
  // Reached for a proposal and a refusal as well, not only when an alliance was made or ended.
  UpdateAfterDiplomaticChange(__FILE__, __LINE__);
}

CString CAllianceAction::GetDescription() const
{
  return LocaliseKey(GetValue() ? "OFFERALLIANCEDESC" : "CANCELALLIANCEDESC");
}

CString CAllianceAction::GetRequestText() const
{
  LocalisedText request = GetText(TEXT_TAG, GetValue() ? "ALLIANCENEWDESC" : "BREAKALLIANCENEWDESC");
  request.SetArgument(CString("COUNTRY"), LocalisedCountryName(GetRecipient()));
  // The cost line reads the same two defines that Execute charges, so a change of cost has to be
  // made in both places.
  return request.ToString(GetDisplayGrammar()) + "\n" +
         CostLine(GetDefine(GetValue() ? DEFINE_DIPLOMACY_JOIN_ALLIANCE_DIPLO_COST
                                       : DEFINE_DIPLOMACY_LEAVE_ALLIANCE_DIPLO_COST));
}

int32_t CAllianceAction::GetAIAcceptance() const
{
  const CCountryTag actor = GetActor();
  const CCountryTag recipient = GetRecipient();
  // The recipient is the owner, so its AI is the first choice as judge. The actor has to be the
  // first tag, since that is the one the "yesmen" switch compares with the local player.
  return CallCountryAIWithAction(recipient, "DiploScore_Alliance", &actor, &recipient, &recipient, this);
}

void CAllianceAction::AskRecipient(CInGameIdler* idler)
{
  AskThroughRequestDialog(idler, *this);
}
