/*
 * Helpers that diplomatic actions call while they execute or are proposed. SendActionResult
 * compares the local player's country with both parties, so one action can give a different
 * message on each machine. The relation helpers pass relations to and from the game's diplomacy
 * register, and the request dialog goes to the idler's queue. Licensed construction leaves as
 * session commands and changes nothing directly.
 */
#include "diplomacy/actionresult.h"

#include "audio/sound.h"
#include "commands/productioncommands.h"
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacydialogs.h"
#include "ingame/ingameidler.h"
#include "diplomacy/diplomaticaction.h"
#include "messages/messagehandler.h"
#include "net/session.h"
#include "unit/subunitdefinition.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

CString LocaliseKey(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CString LocalisedCountryName(const CCountryTag& tag)
{
  return GetText(TEXT_TAG, tag.GetName()).ToString(GetDisplayGrammar());
}

CString CostLine(CFixedPoint cost)
{
  LocalisedText text = GetText(TEXT_TAG, "DIP_PRESTIGECOST");
  // The argument's name must match the placeholder in the text, here COST.
  text.SetArgument(CString("COST"), CString(cost, 2));
  return text.ToString(GetDisplayGrammar());
}

TextVariableList MakeChancelleryVariables(const CDiplomaticAction& action)
{
  TextVariableList variables;
  // Without a local country the list starts empty and holds only the three entries added below.
  if (CCountry* player = CCurrentGameState::GetInstance()->GetLocalCountry().GetCountry())
    variables = player->GetTextVariables();
  variables.push_back({CString("ACTOR"), action.GetActor().GetName()});
  variables.push_back({CString("RECIPIENT"), action.GetRecipient().GetName()});
  variables.push_back({CString("MESSENGER"), LocaliseKey("MESSAGE_HEAD_CHAN")});
  return variables;
}

void SendActionResult(const CDiplomaticAction& action, const SActionMessages& types, const TextVariableList& variables,
                      EMessagePlace place, const char* actorSound)
{
  const CCountryTag local = CCurrentGameState::GetInstance()->GetLocalCountry();
  // Acting is tested first, so a country that is both parties counts as the actor only. Without a
  // valid local country both tests fail and the message for others is chosen.
  const bool weAct = local.IsValid() && local == action.GetActor();
  const bool weReceive = !weAct && local.IsValid() && local == action.GetRecipient();
  const char* type = weAct ? types.asActor : weReceive ? types.asRecipient : types.asOther;
  // Comes before the test for a null type, so the actor's player hears the sound even when no
  // message is sent.
  if (weAct && actorSound != nullptr)
  {
    const CString sound(actorSound);
    if (CSound* device = GetSoundDevice(); device != nullptr && !device->IsPlayingByName(sound))
      device->PlayDefaultByName(sound);
  }
  if (type == nullptr)
    return;
  const bool atRecipient = weAct || place == EMessagePlace::RECIPIENT;
  const CCountry* placed = (atRecipient ? action.GetRecipient() : action.GetActor()).GetCountry();
  CMessageHandler& handler = CMessageHandler::Get();
  // A party without a country object still gets its message, only without a place to point to.
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(type)), variables, action.GetActor(),
                                 placed != nullptr ? placed->GetActingCapitalLocation() : nullptr,
                                 action.GetRecipient()));
}

void AddAppliedRelation(std::unique_ptr<CRelation> relation)
{
  // Must come before the hand-over: the move leaves this pointer empty.
  relation->Apply();
  CCurrentGameState::GetInstance()->GetDiplomacy().AddRelation(std::move(relation));
}

void EndAppliedRelation(CRelation* relation)
{
  CCurrentGameState::GetInstance()->GetDiplomacy().EndRelation(relation);
}

void AskThroughRequestDialog(CInGameIdler* idler, const CDiplomaticAction& action)
{
  if (idler == nullptr || action.GetType() != CDiplomaticAction::PROPOSE || !action.RequiresAnswer())
    return;
  // A null dialog means that nothing is queued for this action.
  if (std::unique_ptr<CDiplomacyDialog> dialog = CreateRequestDialog(idler, action))
  {
    // Read before the call below, because the dialog is moved there and the order in which
    // arguments are evaluated is not fixed.
    const int32_t code = dialog->GetCode();
    idler->QueueRequestDialog(std::move(dialog), code, action.GetActor());
  }
}

void PostLicensedConstruction(const CCountryTag& builder, const CCountryTag& designer,
                              const CSubUnitDefinition& type, int32_t serial, int32_t parallel)
{
  const CCountry* country = builder.GetCountry();
  CInGameIdler* idler = CCurrentGameState::GetInstance()->GetInGameIdler();
  CSession* session = idler != nullptr ? idler->GetSession() : nullptr;
  // Only a local session or the server goes on. If four machines each posted an order for 3
  // parallel lines, the builder would get 12 instead of 3.
  if (country == nullptr || session == nullptr ||
      (session->GetKind() != SESSION_KIND_LOCAL && !session->IsServer()))
    return;
  const std::vector<const CSubUnitDefinition*> types = {&type};
  // One command for each parallel order, each carrying the whole serial count: parallel 3 and
  // serial 5 post three commands of 5 units. A parallel count of 0 or less posts none.
  for (int32_t order = 0; order < parallel; ++order)
    session->PostCommand(std::make_unique<CConstructUnitCommand>(builder, types, country->GetCapital(), serial,
                                                                 type.IsLand(), designer, CID(), -1));
}
