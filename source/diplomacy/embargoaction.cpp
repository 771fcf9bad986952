/*
 * Tests, applies and words the placing or lifting of an embargo, GetValue() being true for placing
 * and false for lifting. IsAllowed grades the action and may fill in a reason; Execute then
 * changes the world market and the relation register together and reports the result. Neither
 * keeps anything for the other, so the actor's embargo is searched for again when it is lifted.
 * Influence and neutrality are checked just for placing.
 */
#include "diplomacy/embargoaction.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/actionresult.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "economy/worldmarket.h"
#include "politics/faction.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

// Direction counts: an embargo the recipient made against the actor has the tags the other way
// round and is passed over, so the actor cannot lift it.
CRelation* CEmbargoAction::FindOwnEmbargo() const
{
  for (CRelation* relation : CCurrentGameState::GetInstance()->GetDiplomacy().GetRelations())
    if (relation->GetRelationType() == KEYWORD_EMBARGO && relation->GetFirst() == GetActor() &&
        relation->GetSecond() == GetRecipient())
      return relation;
  return nullptr;
}

int32_t CEmbargoAction::IsAllowed(CString* reason) const
{
  int32_t level = 3;
  if (!HasParties())
    return 0;
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return 0;
  const CDiplomacyStatus& status = actor->GetRelation(GetRecipient());
  // Placing needs a status without an embargo, lifting one with it. With GetValue() true and an
  // embargo in force this compares true with false and gives 0.
  if (status.HasEmbargo() != !GetValue())
    return 0;
  if (GetValue())
  {
    const CFaction* faction = actor->GetFaction();
    if (faction != nullptr && faction->IsValid() && recipient->GetFaction() == faction)
      return 0;
    // The actor's own puppet gets past this line; a puppet of a third country does not.
    if (status.GetAlliance() != nullptr || (recipient->IsPuppet() && recipient->GetOverlord() != GetActor()))
      return 0;
  }
  else if (FindOwnEmbargo() == nullptr)
    return 0;
  // The first check that returns true ends the chain, so its level and reason stand. Lifting stops
  // here in any case, as it costs no influence.
  if (CheckNotSubject(&level, reason) || CheckRecognised(&level, reason) || CheckDiplomatNotEnroute(&level, reason) ||
      CheckNotAtWar(&level, reason) || !GetValue())
    return level;
  if (!CheckInfluence(&level, reason, DEFINE_DIPLOMACY_EMBARGO_DIPLO_COST))
    CheckActorNeutrality(&level, reason, DEFINE_DIPLOMACY_EMBARGO_NETRALITY);
  return level;
}

void CEmbargoAction::Execute()
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return;
  // The local player's variables already name the monarch's title.
  const TextVariableList variables = MakeChancelleryVariables(*this);
  // Both directions use this amount: placing spreads it with the factor 1 and lifting with -1, so
  // that lifting counters the threat from placing.
  const CFixedPoint threat = GetDefine(DEFINE_DIPLOMACY_EMBARGO_THREAT_COST);
  if (GetValue())
  {
    if (CWorldMarket* market = CWorldMarket::GetInstance())
      market->SetEmbargo(GetActor(), GetRecipient(), true);
    auto embargo = std::make_unique<CEmbargo>();
    embargo->Init(GetActor(), GetRecipient(), GetDate());
    AddAppliedRelation(std::move(embargo));
    actor->AddRelationValue(GetRecipient(), GetDefine(DEFINE_DIPLOMACY_EMBARGO_RELATION_CHANGE));
    actor->ChangeDiplomaticInfluence(-GetDefine(DEFINE_DIPLOMACY_EMBARGO_DIPLO_COST));
    recipient->SpreadThreat(threat, CFixedPoint(1), recipient->GetActingCapitalLocation());
    SendActionResult(*this, {"WEEMBARGO", "THEYEMBARGO", "OTHEREMBARGO"}, variables, EMessagePlace::RECIPIENT);
  }
  else
  {
    recipient->SpreadThreat(threat, CFixedPoint(-1), recipient->GetActingCapitalLocation());
    EndAppliedRelation(FindOwnEmbargo());
    if (CWorldMarket* market = CWorldMarket::GetInstance())
      market->SetEmbargo(GetActor(), GetRecipient(), false);
    SendActionResult(*this, {"WECANCELEMBARGO", "THEYCANCELEMBARGO", "OTHERCANCELEMBARGO"}, variables,
                     EMessagePlace::RECIPIENT);
  }
  actor->UpdateKnowledge();
  recipient->UpdateKnowledge();
}

CString CEmbargoAction::GetDescription() const
{
  return LocaliseKey(GetValue() ? "EMBARGODESC" : "CANCELEMBARGODESC");
}

CString CEmbargoAction::GetRequestText() const
{
  if (!GetValue())
  {
    LocalisedText lift = GetText(TEXT_TAG, "CANCELEMBARGONEWDESC");
    lift.SetArgument(CString("RECIPIENT"), LocalisedCountryName(GetRecipient()));
    return lift.ToString(GetDisplayGrammar());
  }
  LocalisedText request = GetText(TEXT_TAG, "EMBARGONEWDESC");
  request.SetArgument(CString("RECIPIENT"), GetRecipient().GetName());
  LocalisedText threat = GetText(TEXT_TAG, "DIP_THREAT");
  threat.SetArgument(CString("AMOUNT"), CString(GetDefine(DEFINE_DIPLOMACY_EMBARGO_THREAT_COST), 2));
  const CCountry* recipient = GetRecipient().GetCountry();
  // Without a country or an acting capital the place becomes an empty string and the rest of the
  // text still stands.
  const CProvince* capital = recipient != nullptr ? recipient->GetActingCapitalLocation() : nullptr;
  threat.SetArgument(CString("PROV"), capital != nullptr ? capital->GetName() : CString());
  return request.ToString(GetDisplayGrammar()) + "\n" + CostLine(GetDefine(DEFINE_DIPLOMACY_EMBARGO_DIPLO_COST)) +
         "\n" + threat.ToString(GetDisplayGrammar());
}
