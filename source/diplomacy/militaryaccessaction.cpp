/*
 * Requests, offers and withdraws the right of one country's troops to enter another's land, held
 * as a flag in the status of the country that enjoys it. A request works on the actor's status
 * towards the recipient, an offer on the recipient's status towards the actor, and mixing up the
 * two gives access to the wrong side. Execute runs for the proposal and again for the answer, and
 * the flag is granted only on acceptance. A value of false withdraws access whatever the type is.
 */
#include "diplomacy/militaryaccessaction.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/actionresult.h"
#include "diplomacy/aijudgement.h"
#include "diplomacy/diplomacystatus.h"
#include "politics/faction.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/unit.h"

namespace
{
bool ShareFaction(const CCountry& actor, const CCountry& recipient)
{
  const CFaction* faction = actor.GetFaction();
  // Validity is tested as well as identity, so two countries without a real faction do not count
  // as partners even if they hold the same object.
  return faction != nullptr && faction->IsValid() && recipient.GetFaction() == faction;
}

bool BothComputerRun(const CDiplomaticAction& action)
{
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  return state.IsAIControlled(action.GetActor()) && state.IsAIControlled(action.GetRecipient());
}

CString RequestText(const char* key, const CCountryTag& recipient)
{
  LocalisedText text = GetText(TEXT_TAG, key);
  text.SetArgument(CString("COUNTRY"), LocalisedCountryName(recipient));
  return text.ToString(GetDisplayGrammar());
}

// The recipient is the one who judges, so its AI is called; it also fills the last two tag
// arguments.
int32_t Score(const CDiplomaticAction& action, const char* function)
{
  const CCountryTag actor = action.GetActor();
  const CCountryTag recipient = action.GetRecipient();
  return CallCountryAI(recipient, function, &actor, &recipient, &recipient);
}

constexpr SActionMessages GIVEN_UP = {"WECANMIL", "CANCMILUS", "CANMILOTHE"};
} // namespace

// --- Request ---

int32_t CMilitaryAccessAction::IsAllowed(CString* reason) const
{
  int32_t level = 3;
  if (!HasParties())
    return 0;
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  // Partners in a faction can neither ask for access nor give it up through this action.
  if (actor == nullptr || recipient == nullptr || ShareFaction(*actor, *recipient))
    return 0;
  // A request needs the flag unset, giving up needs it set; any other pairing would change nothing
  // and is refused with 0.
  if (actor->GetRelation(GetRecipient()).HasMilitaryAccess() != !GetValue())
    return 0;
  // The value comes last, so a request is settled here and only giving up access goes on to the
  // troops.
  if (CheckNotSelf(&level, reason) || CheckRecognised(&level, reason) || CheckDiplomatNotEnroute(&level, reason) ||
      CheckInfluence(&level, reason, DEFINE_DIPLOMACY_MILACCESS_DIPLO_COST) ||
      CheckActorNeutrality(&level, reason, DEFINE_DIPLOMACY_NEUTRALITY_CHANCE_ACCESS) ||
      CheckNotAtWar(&level, reason) || GetValue())
    return level;
  // Access cannot be given up while a unit of the actor stands in a province the recipient owns,
  // as the unit would be left there without the right. One such unit is enough; units without a
  // location are passed over.
  for (const CUnit* unit : actor->GetUnits())
  {
    const CProvince* location = unit->GetLocation();
    if (location != nullptr && location->GetOwner() == GetRecipient())
    {
      if (reason != nullptr)
        *reason = LocaliseKey("CANCELMILACCDESC_NOPES_TROOPS");
      return 1;
    }
  }
  return level;
}

void CMilitaryAccessAction::Execute()
{
  CCountry* actor = GetActor().GetCountry();
  if (actor == nullptr || GetRecipient().GetCountry() == nullptr)
    return;
  const TextVariableList variables = MakeChancelleryVariables(*this);
  CDiplomacyStatus& status = actor->GetRelation(GetRecipient());
  if (!GetValue())
  {
    // Giving up access uses the same relation change as a refusal, but applies it even between two
    // computer-run countries.
    actor->AddRelationValue(GetRecipient(), GetDefine(DEFINE_DIPLOMACY_MILACC_DECLINE_RELATION_CHANGE));
    status.SetMilitaryAccess(false);
    SendActionResult(*this, GIVEN_UP, variables, EMessagePlace::RECIPIENT, "diplomaticfailure");
  }
  else if (GetType() == PROPOSE)
    actor->ChangeDiplomaticInfluence(-GetDefine(DEFINE_DIPLOMACY_MILACCESS_DIPLO_COST));
  else if (GetType() == ACCEPT)
  {
    // The flag goes on the actor's side: it is the actor that may now enter.
    status.SetMilitaryAccess(true);
    actor->AddRelationValue(GetRecipient(), GetDefine(DEFINE_DIPLOMACY_MILACC_ACCEPT_RELATION_CHANGE));
    SendActionResult(*this, {"ACCMILUS", "WEACCMIL", "ACCMILOTHER"}, variables, EMessagePlace::RECIPIENT,
                     "diplomaticsuccess");
  }
  else if (GetType() == DECLINE)
  {
    // A refusal between two computer-run countries leaves their relations alone; one human party
    // is enough for the change to apply.
    if (!BothComputerRun(*this))
      actor->AddRelationValue(GetRecipient(), GetDefine(DEFINE_DIPLOMACY_MILACC_DECLINE_RELATION_CHANGE));
    // Gives back what the proposal took. At a cost of 2, a refused request ends at -2 + 2 = 0,
    // while an accepted one stays at -2.
    actor->ChangeDiplomaticInfluence(GetDefine(DEFINE_DIPLOMACY_MILACCESS_DIPLO_COST));
    SendActionResult(*this, {"DECMILUS", "WEDECMIL", "DECMILOTHER"}, variables, EMessagePlace::RECIPIENT,
                     "diplomaticfailure");
  }
  UpdateAfterDiplomaticChange(__FILE__, __LINE__);
}

CString CMilitaryAccessAction::GetDescription() const
{
  return LocaliseKey(GetValue() ? "MILACCDESC" : "CANCELMILACCDESC");
}

CString CMilitaryAccessAction::GetRequestText() const
{
  return RequestText(GetValue() ? "MILACCNEWDESC" : "CANCELMILACCNEWDESC", GetRecipient());
}

int32_t CMilitaryAccessAction::GetAIAcceptance() const { return Score(*this, "DiploScore_DemandMilitaryAccess"); }

void CMilitaryAccessAction::AskRecipient(CInGameIdler* idler) { AskThroughRequestDialog(idler, *this); }

// --- Offer ---

int32_t COfferMilitaryAccessAction::IsAllowed(CString* reason) const
{
  int32_t level = 3;
  if (!HasParties())
    return 0;
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr || ShareFaction(*actor, *recipient))
    return 0;
  // The same test as for a request with the countries swapped, since here the recipient is the one
  // who enjoys the access.
  if (recipient->GetRelation(GetActor()).HasMilitaryAccess() != !GetValue())
    return 0;
  if (CheckNotSelf(&level, reason) || CheckRecognised(&level, reason) || CheckDiplomatNotEnroute(&level, reason) ||
      CheckInfluence(&level, reason, DEFINE_DIPLOMACY_MILACCESS_DIPLO_COST) || CheckNotAtWar(&level, reason))
    return level;
  // The result can be ignored because no check follows; the level already holds the outcome. The
  // recipient's neutrality counts here, where a request looks at the actor's.
  CheckRecipientNeutrality(&level, reason, DEFINE_DIPLOMACY_NEUTRALITY_CHANCE_ACCESS);
  return level;
}

void COfferMilitaryAccessAction::Execute()
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return;
  const TextVariableList variables = MakeChancelleryVariables(*this);
  if (!GetValue())
  {
    // The amounts for an offer are fixed here and not taken from the defines. An accepted offer
    // adds 10 and its withdrawal takes 20, a net -10 unless both countries are computer-run.
    if (!BothComputerRun(*this))
      actor->AddRelationValue(GetRecipient(), CFixedPoint(-20));
    // Both directions are cleared, so access the actor itself held in the recipient's land ends as
    // well.
    recipient->GetRelation(GetActor()).SetMilitaryAccess(false);
    actor->GetRelation(GetRecipient()).SetMilitaryAccess(false);
    SendActionResult(*this, GIVEN_UP, variables, EMessagePlace::RECIPIENT);
  }
  else if (GetType() == ACCEPT)
  {
    // Only the recipient gains access; the actor's own flag is left as it was.
    recipient->GetRelation(GetActor()).SetMilitaryAccess(true);
    actor->AddRelationValue(GetRecipient(), CFixedPoint(10));
    SendActionResult(*this, {"OFFACCMILUS", "WEOFFACCMIL", "OFFACCMILOTHER"}, variables, EMessagePlace::RECIPIENT,
                     "diplomaticsuccess");
  }
  else if (GetType() == DECLINE)
    SendActionResult(*this, {"OFFDECMILUS", "WEDECOFFMIL", "DECOFFMILOTHER"}, variables, EMessagePlace::RECIPIENT,
                     "diplomaticfailure");
  // Reached by a bare proposal too, which matches none of the branches above and so changes
  // neither flags nor relations.
  UpdateAfterDiplomaticChange(__FILE__, __LINE__);
}

CString COfferMilitaryAccessAction::GetDescription() const
{
  return LocaliseKey(GetValue() ? "OFFERMILACCDESC" : "REVOKEMILACCTITLE");
}

CString COfferMilitaryAccessAction::GetRequestText() const
{
  return RequestText(GetValue() ? "OFFERMILACCNEWDESC" : "REVOKEMILACCNEWDESC", GetRecipient());
}

int32_t COfferMilitaryAccessAction::GetAIAcceptance() const { return Score(*this, "DiploScore_OfferMilitaryAccess"); }

void COfferMilitaryAccessAction::AskRecipient(CInGameIdler* idler) { AskThroughRequestDialog(idler, *this); }
