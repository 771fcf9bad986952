/*
 * Decides whether one country may propose or cancel a pact with another, applies the outcome and
 * words it for the player. GetValue picks the direction throughout: true joins, false cancels.
 * IsAllowed rules out impossible cases, runs the shared checks and hands a cancellation on to
 * CheckCancellation, which relies on a pact having been found. Execute tests only that both
 * countries exist, so the rules have to be checked before it runs.
 */
#include "diplomacy/napaction.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/actionresult.h"
#include "diplomacy/aijudgement.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

namespace
{
// Drops the fraction, since dates are moved by whole months: a define of 6.500 counts as 6.
int32_t WholeMonths(EDiplomacyDefine define) { return GetDefine(define).GetTruncated(); }

// The position matters: CheckCancellation moves its end date on by one window per entry, so entry
// n belongs to the nth window after the unbreakable months.
constexpr EDiplomacyDefine FORCE_BALANCE_LIMITS[] = {
    DEFINE_DIPLOMACY_NAP_BREAK_FORCE_BALANCE_1,
    DEFINE_DIPLOMACY_NAP_BREAK_FORCE_BALANCE_2,
    DEFINE_DIPLOMACY_NAP_BREAK_FORCE_BALANCE_3,
};
} // namespace

int32_t CNapAction::IsAllowed(CString* reason) const
{
  // 3 is the level of an action nothing objects to; the checks below lower it through the pointer.
  // The plain returns of 0 leave the reason untouched.
  int32_t level = 3;
  if (!HasParties())
    return 0;
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return 0;
  const CDiplomacyStatus& status = actor->GetRelation(GetRecipient());
  if (GetValue())
  {
    if (status.HasNap() || status.GetAlliance() != nullptr || status.GetWar() != nullptr)
      return 0;
    // A puppet cannot propose, and a puppet recipient can be asked only by its own overlord.
    // Cancelling does not pass through this test.
    if (actor->IsPuppet() || (recipient->IsPuppet() && recipient->GetOverlord() != GetActor()))
      return 0;
  }
  else if (!status.HasNap() || status.GetWar() != nullptr)
    return 0;
  // The chain stops at the first check that fails, so the level and the reason come from that one
  // alone. The influence asked for depends on the direction, and matches what Execute charges.
  if (CheckNotSelf(&level, reason) || CheckRecognised(&level, reason) || CheckDiplomatNotEnroute(&level, reason) ||
      CheckNotAtWar(&level, reason) || CheckNotSubject(&level, reason) ||
      CheckInfluence(&level, reason,
                     GetValue() ? DEFINE_DIPLOMACY_NAP_JOIN_DIPLO_COST : DEFINE_DIPLOMACY_LEAVE_NAP_DIPLO_COST))
    return level;
  return GetValue() ? level : CheckCancellation(level, reason);
}

// Expects the caller to have made sure that the actor exists and the pact is there, as both are
// dereferenced untested.
int32_t CNapAction::CheckCancellation(int32_t level, CString* reason) const
{
  const CNap& pact = *GetActor().GetCountry()->GetRelation(GetRecipient()).GetNap();
  const CTorDate today = CCurrentGameState::GetInstance()->GetCurrentDate();
  CTorDate end = pact.GetStartDate();
  const int32_t unbreakable = WholeMonths(DEFINE_DIPLOMACY_NAP_UNBREAKABLE_MONTHS);
  end.AddMonths(unbreakable);
  // The end day itself is free: with 6 months, a pact of 1 January is refused on 30 June and
  // passes this test on 1 July.
  if (end > today)
  {
    if (reason != nullptr)
    {
      LocalisedText text = GetText(TEXT_TAG, "CANCELNAP_TOO_SOON_DESC");
      // The text names the whole unbreakable period, not the months still left.
      text.SetArgument(CString("MONTHS"), CString(unbreakable));
      *reason = text.ToString(GetDisplayGrammar());
    }
    return 1;
  }
  CFixedPoint balance = pact.GetBalance();
  // The stored balance is the first party's view, so the second party gets the reciprocal in
  // thousandths: 2.000 is raw 2000, and 1000000 / 2000 = 500, or 0.500. A zero balance would
  // divide by zero and becomes -0.001 instead.
  if (pact.GetSecond() == GetActor())
    balance = balance.GetRaw() == 0 ? CFixedPoint::FromRaw(-1) : CFixedPoint::FromRaw(1000000 / balance.GetRaw());
  const int32_t window = WholeMonths(DEFINE_DIPLOMACY_NAP_FORCE_BALANCE_RULE_MONTHS);
  for (const EDiplomacyDefine limit : FORCE_BALANCE_LIMITS)
  {
    end.AddMonths(window);
    // A limit counts as long as its window's end lies ahead, so early on all three apply and later
    // ones drop away. With 6 unbreakable months and windows of 3, a pact of 1 January has ends on
    // 1 October, 1 January and 1 April: in November the first limit is skipped and the other two
    // still bind.
    if (!(end > today) || !(balance < GetDefine(limit)))
      continue;
    if (reason != nullptr)
    {
      LocalisedText text = GetText(TEXT_TAG, "CANCELNAP_TOO_LOW_BALANCE");
      text.SetArgument(CString("LIMIT_PERC"), CString(GetDefine(limit) * CFixedPoint(100)));
      text.SetArgument(CString("CURR_PERC"), CString(balance * CFixedPoint(100)));
      *reason = text.ToString(GetDisplayGrammar());
    }
    return 1;
  }
  return level;
}

void CNapAction::Execute()
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return;
  const TextVariableList variables = MakeChancelleryVariables(*this);
  if (GetValue())
  {
    // The influence is spent when the proposal goes out, so the acceptance below charges nothing
    // more.
    if (GetType() == PROPOSE)
      actor->ChangeDiplomaticInfluence(-GetDefine(DEFINE_DIPLOMACY_NAP_JOIN_DIPLO_COST));
    else if (GetType() == ACCEPT)
    {
      auto pact = std::make_unique<CNap>();
      pact->Init(GetActor(), GetRecipient(), GetDate());
      // Ownership passes on here, so the local pointer must not be used afterwards.
      AddAppliedRelation(std::move(pact));
      actor->AddRelationValue(GetRecipient(), GetDefine(DEFINE_DIPLOMACY_NAP_RELATION_CHANGE));
      SendActionResult(*this, {"WENAP", "THEYNAP", "OTHERNAP"}, variables, EMessagePlace::OTHER_PARTY,
                       "diplomaticsuccess");
      actor->UpdateKnowledge();
      recipient->UpdateKnowledge();
    }
    else if (GetType() == DECLINE)
    {
      actor->AddRelationValue(GetRecipient(), GetDefine(DEFINE_DIPLOMACY_NAP_REJECT_RELATION_CHANGE));
      SendActionResult(*this, {"THEYREJECTNAP", "WEREJECTNAP", "OTHERREJECTNAP"}, variables,
                       EMessagePlace::OTHER_PARTY, "diplomaticfailure");
    }
  }
  else
  {
    EndAppliedRelation(actor->GetRelation(GetRecipient()).GetNap());
    recipient->SpreadThreat(GetDefine(DEFINE_DIPLOMACY_LEAVE_NAP_THREAT_COST), CFixedPoint(1),
                            recipient->GetCapitalLocation());
    actor->AddRelationValue(GetRecipient(), GetDefine(DEFINE_DIPLOMACY_LEAVE_NAP_RELATION_CHANGE));
    actor->ChangeDiplomaticInfluence(-GetDefine(DEFINE_DIPLOMACY_LEAVE_NAP_DIPLO_COST));
    SendActionResult(*this, {"WECANCELNAP", "THEYCANCELNAP", "OTHERCANCELNAP"}, variables);
    // Comes after the pact has ended, so both countries refresh from the new state.
    actor->UpdateKnowledge();
    recipient->UpdateKnowledge();
  }
  // Reached by every stage, a bare proposal included; only a missing country skips it.
  UpdateAfterDiplomaticChange(__FILE__, __LINE__);
}

CString CNapAction::GetDescription() const { return LocaliseKey(GetValue() ? "NAPEDESC" : "CANCELNAPDESC"); }

CString CNapAction::GetRequestText() const
{
  LocalisedText request = GetText(TEXT_TAG, GetValue() ? "NAPNEWDESC" : "BREAKNAPNEWDESC");
  request.SetArgument(CString("COUNTRY"), LocalisedCountryName(GetRecipient()));
  CString text = request.ToString(GetDisplayGrammar()) + "\n";
  if (GetValue())
    return text + CostLine(GetDefine(DEFINE_DIPLOMACY_NAP_JOIN_DIPLO_COST));
  LocalisedText threat = GetText(TEXT_TAG, "DIP_THREAT");
  threat.SetArgument(CString("AMOUNT"), CString(GetDefine(DEFINE_DIPLOMACY_LEAVE_NAP_THREAT_COST), 2));
  const CCountry* recipient = GetRecipient().GetCountry();
  // The place shown is the capital Execute passes to SpreadThreat; without a country or a capital
  // the name stays empty.
  const CProvince* capital = recipient != nullptr ? recipient->GetCapitalLocation() : nullptr;
  threat.SetArgument(CString("PROV"), capital != nullptr ? capital->GetName() : CString());
  return text + threat.ToString(GetDisplayGrammar()) + "\n" + CostLine(GetDefine(DEFINE_DIPLOMACY_LEAVE_NAP_DIPLO_COST));
}

int32_t CNapAction::GetAIAcceptance() const
{
  const CCountryTag actor = GetActor();
  const CCountryTag recipient = GetRecipient();
  return CallCountryAI(recipient, "DiploScore_NonAggression", &actor, &recipient, &recipient);
}

void CNapAction::AskRecipient(CInGameIdler* idler) { AskThroughRequestDialog(idler, *this); }
