/*
 * Checks and carries out one country's recognition of another, and words it for the player.
 * IsAllowed starts from level 3 and gives 0 when a party is missing or the actor already
 * recognises the recipient. Execute raises the actor's relation value by 1, clears the withheld
 * recognition and files the record, then sends the result and refreshes both countries.
 */
#include "diplomacy/recognitionaction.h"

#include "country/country.h"
#include "diplomacy/actionresult.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

int32_t CRecognitionAction::IsAllowed(CString* reason) const
{
  int32_t level = 3;
  if (!HasParties())
    return 0;
  const CCountry* actor = GetActor().GetCountry();
  if (actor == nullptr || GetRecipient().GetCountry() == nullptr || actor->GetRelation(GetRecipient()).RecognisesTarget())
    return 0;
  // The diplomat check runs only when CheckNotSelf returns false; both work on the same level and
  // reason.
  if (!CheckNotSelf(&level, reason))
    CheckDiplomatNotEnroute(&level, reason);
  return level;
}

void CRecognitionAction::Execute()
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return;
  actor->AddRelationValue(GetRecipient(), CFixedPoint(1));
  // The register keeps the recognition, saved as given, while neither status holds it.
  auto recognition = std::make_unique<CRecognise>();
  recognition->Init(GetActor(), GetRecipient(), GetDate());
  // Has to precede the std::move below, which leaves this pointer null.
  recognition->Revoke();
  CCurrentGameState::GetInstance()->GetDiplomacy().AddRelation(std::move(recognition));
  SendActionResult(*this, {"WERECOGNISE", nullptr, "RECOGNISEOTHER"}, MakeChancelleryVariables(*this));
  UpdateAfterDiplomaticChange(__FILE__, __LINE__);
  actor->UpdateKnowledge();
  recipient->UpdateKnowledge();
}

CString CRecognitionAction::GetDescription() const { return LocaliseKey("RECOGNITION_DESC"); }

CString CRecognitionAction::GetRequestText() const
{
  LocalisedText request = GetText(TEXT_TAG, "RECOGNEWDESC");
  request.SetArgument(CString("COUNTRY"), LocalisedCountryName(GetRecipient()));
  return request.ToString(GetDisplayGrammar()) + "\n" + LocaliseKey("RECOGDESC") + "\n";
}
